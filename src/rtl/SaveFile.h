#pragma once
// Finishing a QSaveFile. QSaveFile keeps small writes in a buffer and writes it out only when
// it commits; if that last write fails (a full disk, a quota), Qt 6.4 still renames the short
// file over the old one and reports success. So the buffer is flushed first, and a failure
// there discards the new file and keeps the old one. Qt reports such a failure as "Unknown
// error", so the cause is taken from the system's error number, in German.

#include <QFileDevice>

class QByteArray;
class QSaveFile;
class QString;

// Flushes and commits; on any failure the temporary file is discarded and false returned, with
// the German cause in `cause` when given. After the rename the folder is synced as well, so the
// new file is still there after a power loss right after the save.
bool CommitSaveFile(QSaveFile& file, QString* cause = nullptr);

// Writes bytes as the whole content of fileName through a temporary file beside it; the old file
// stays unless everything was written. False on any failure, with the German cause in `cause`.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* cause = nullptr);

// The German text for a system error number of a failed file operation; for numbers without one,
// the text for Qt's kind of error. Qt's own texts are English and never shown.
QString FileErrorCause(int error, QFileDevice::FileError fileError = QFileDevice::UnspecifiedError);
// The German cause of a failed write of file, error being errno right after it: a name that
// is a folder or a write-protected file is said as such (Qt fails those without an error number).
QString WriteErrorCause(const QFileDevice& file, int error);
