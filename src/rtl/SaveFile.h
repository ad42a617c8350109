#pragma once
// Finishing a QSaveFile. QSaveFile keeps small writes in a buffer and writes it out only when
// it commits; if that last write fails (a full disk, a quota), Qt 6.4 still renames the short
// file over the old one and reports success. So the buffer is flushed first, and a failure
// there discards the new file and keeps the old one.

class QByteArray;
class QSaveFile;
class QString;

// Flushes and commits; on any failure the temporary file is discarded and false returned.
bool CommitSaveFile(QSaveFile& file);

// Writes bytes as the whole content of fileName through a temporary file beside it; the old file
// stays unless everything was written. False on any failure.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes);
