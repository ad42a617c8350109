#include "rtl/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Called right after the failing step, before anything else can change errno.
bool Fail(QSaveFile& file, QString* cause) {
  const int error = errno;
  if (cause)
    *cause = FileErrorCause(error, file.errorString());
  file.cancelWriting();
  return false;
}

// The rename is only durable once the folder's entry is on disk.
void SyncFolderOf(const QString& fileName) {
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

QString FileErrorCause(int error, const QString& fallback) {
  switch (error) {
    case ENOSPC:
      return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT:
      return QStringLiteral("Der Speicherplatz, der Ihnen auf dem Datenträger zusteht, ist aufgebraucht.");
    case EFBIG:
      return QStringLiteral("Die Datei ist zu groß für den Datenträger.");
    case EACCES:
    case EPERM:
      return QStringLiteral("Sie haben keine Berechtigung, dort zu schreiben.");
    case EROFS:
      return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("Der Ordner existiert nicht.");
    case EIO:
      return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    default:
      return fallback.isEmpty() ? QStringLiteral("Unbekannter Fehler") : fallback;
  }
}

bool CommitSaveFile(QSaveFile& file, QString* cause) {
  if (!file.flush() || file.error() != QFileDevice::NoError)
    return Fail(file, cause);
  errno = 0;
  if (!file.commit()) {
    if (cause)
      *cause = FileErrorCause(errno, file.errorString());
    return false;
  }
  SyncFolderOf(file.fileName());
  return true;
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* cause) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return Fail(file, cause);
  return CommitSaveFile(file, cause);
}
