#pragma once
// Finishing a QSaveFile. QSaveFile keeps small writes in a buffer and writes it out only when
// it commits; if that last write fails (a full disk, a quota), Qt 6.4 still renames the short
// file over the old one and reports success. So the buffer is flushed first, and a failure
// there discards the new file and keeps the old one. Qt reports such a failure as "Unknown
// error", so the cause is taken from the system's error number, in German.

#include <QFileDevice>
#include <QString>

class QByteArray;
class QSaveFile;

// Flushes and commits; on any failure the temporary file is discarded and false returned, with
// the German cause in `cause` when given. After the rename the folder is synced as well, so the
// new file is still there after a power loss right after the save.
bool CommitSaveFile(QSaveFile& file, QString* cause = nullptr);

// One version of a file on disk: a save by rename gives a new file (another inode), a write in
// place changes its size or time. Two stamps are equal when no one wrote the file in between.
struct FileStamp {
  bool exists = false;
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file fileName names (links followed); exists is false when there is none.
FileStamp StampOf(const QString& fileName);

// Writes bytes as the whole content of fileName through a temporary copy beside it (named by
// TemporaryCopyName), renamed over the old file only when complete; the old file stays unless
// everything was written. False on any failure, with the German cause in `cause`. `written`
// receives the stamp of the new file.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* cause = nullptr,
                     FileStamp* written = nullptr);

// The name of a temporary copy of fileName that WriteFileSafely writes: hidden, beside it,
// ".<name>.tallibo-temp-" plus six letters or digits. No user names a file so.
QString TemporaryCopyName(const QString& fileName, const QString& sixCharacters);
// Removes the temporary copies WriteFileSafely left beside fileName when it was stopped before
// the rename: only names of that form, and only those older than fileName itself (a newer one may
// belong to a write under way). Nothing else is touched. Returns how many went.
int RemoveStaleTemporaryCopies(const QString& fileName);

// The German text for a system error number of a failed file operation; for numbers without one,
// the text for Qt's kind of error. Qt's own texts are English and never shown.
QString FileErrorCause(int error, QFileDevice::FileError fileError = QFileDevice::UnspecifiedError);
// The German cause of a failed read of file, error being errno right after it: a folder, a file
// that is gone or may not be read is said as such.
QString ReadErrorCause(const QFileDevice& file, int error);
// The German cause of a failed write of file, error being errno right after it: a name that
// is a folder or a write-protected file is said as such (Qt fails those without an error number).
QString WriteErrorCause(const QFileDevice& file, int error);
