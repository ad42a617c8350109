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
    *cause = WriteErrorCause(file, error);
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

QString NoResources() {
  return QStringLiteral("Das System hat gerade zu wenig freien Speicher oder zu viele offene Dateien.");
}

}  // namespace

QString FileErrorCause(int error, QFileDevice::FileError fileError) {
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
    case EISDIR:
      return QStringLiteral("Unter diesem Namen liegt ein Ordner, keine Datei.");
    case EEXIST:
      return QStringLiteral("Unter diesem Namen liegt bereits eine Datei.");
    case EIO:
      return QStringLiteral("Der Datenträger meldet einen Lese- oder Schreibfehler.");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
      return NoResources();
    default:
      break;
  }
  switch (fileError) {
    case QFileDevice::ReadError:
      return QStringLiteral("Die Datei kann nicht gelesen werden.");
    case QFileDevice::WriteError:
      return QStringLiteral("Die Datei kann nicht geschrieben werden.");
    case QFileDevice::OpenError:
      return QStringLiteral("Die Datei kann nicht geöffnet werden.");
    case QFileDevice::PermissionsError:
      return QStringLiteral("Sie haben keine Berechtigung, dort zu schreiben.");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
      return QStringLiteral("Die neue Datei kann nicht an die Stelle der alten treten.");
    case QFileDevice::RemoveError:
      return QStringLiteral("Die Datei kann nicht gelöscht werden.");
    case QFileDevice::ResourceError:
      return NoResources();
    default:
      return QStringLiteral("Unbekannter Fehler");
  }
}

QString WriteErrorCause(const QFileDevice& file, int error) {
  const QFileInfo info(file.fileName());
  if (info.isDir())
    return FileErrorCause(EISDIR);
  if (info.exists() && !info.isWritable())
    return QStringLiteral("Die Datei ist schreibgeschützt.");
  return FileErrorCause(error, file.error());
}

bool CommitSaveFile(QSaveFile& file, QString* cause) {
  if (!file.flush() || file.error() != QFileDevice::NoError)
    return Fail(file, cause);
  errno = 0;
  if (!file.commit()) {
    if (cause)
      *cause = WriteErrorCause(file, errno);
    return false;
  }
  SyncFolderOf(file.fileName());
  return true;
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* cause) {
  QSaveFile file(fileName);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    return Fail(file, cause);
  return CommitSaveFile(file, cause);
}
