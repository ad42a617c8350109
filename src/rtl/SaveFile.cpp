/*
 * Replaces files on disk so that a failed or stopped save leaves the old content in place, and
 * puts failures into German texts. WriteFileSafely works with plain system calls: it follows
 * links, writes a hidden copy in the target's folder, syncs it, renames it over the target and
 * syncs the folder. CommitSaveFile finishes a caller's own QSaveFile by flush, commit and folder
 * sync. RemoveStaleTemporaryCopies recognises leftover copies by the name pattern they were
 * written with. The texts depend on errno being taken before another call changes it.
 */
#include "rtl/SaveFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
  // A folder that cannot be opened is not reported: the new file already stands under its name, so
  // the save counts as done.
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

// The file a name stands for once links are followed: a save replaces the file the link points
// to, never the link itself.
QString LinkTarget(const QString& fileName) {
  QFileInfo info(fileName);
  // The limit of 64 steps ends a circle of links; a name that is still a link then is returned as
  // it came. A link to a missing file yields the missing name, so the save creates it there.
  for (int depth = 0; depth < 64 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? fileName : info.filePath();
}

FileStamp StampOfStat(const struct stat& st) {
  // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
  return {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
          qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString SixRandomCharacters() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString text;
  // bounded(62) gives 0 to 61, which covers the 62 characters and leaves out the closing zero
  // byte.
  for (int i = 0; i < 6; ++i) text += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
  return text;
}

// Shared by naming and removal of the copies; after a change, leftovers with the old mark are no
// longer found.
const QString kTemporaryMark = QStringLiteral(".tallibo-temp-");

QString NoResources() {
  return QStringLiteral("Das System hat gerade zu wenig freien Speicher oder zu viele offene Dateien.");
}

}  // namespace

// The system's number decides first; fileError counts only when error has no case here. Error 0
// with WriteError passes the first switch by its default and gets the text of the second.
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

QString ReadErrorCause(const QFileDevice& file, int error) {
  const QFileInfo info(file.fileName());
  if (info.isDir())
    return FileErrorCause(EISDIR);
  if (!info.exists())
    return QStringLiteral("Es gibt sie nicht (mehr).");
  // EACCES and EPERM are caught here because FileErrorCause's text for them speaks of writing.
  if (!info.isReadable() || error == EACCES || error == EPERM)
    return QStringLiteral("Sie haben keine Berechtigung, sie zu lesen.");
  return FileErrorCause(error, file.error());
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
  // Cleared so that an old number is not taken for the cause: if commit fails without setting
  // errno, WriteErrorCause gets 0 and falls back on Qt's kind of error.
  errno = 0;
  if (!file.commit()) {
    if (cause)
      *cause = WriteErrorCause(file, errno);
    return false;
  }
  SyncFolderOf(file.fileName());
  return true;
}

FileStamp StampOf(const QString& fileName) {
  struct stat st {};
  // Any failure of stat, not just a missing file, gives the stamp with exists false.
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
    return {};
  return StampOfStat(st);
}

// The copy must lie in the folder of fileName, because rename cannot cross file systems.
QString TemporaryCopyName(const QString& fileName, const QString& sixCharacters) {
  const QFileInfo file(fileName);
  return file.absolutePath() + QStringLiteral("/.") + file.fileName() + kTemporaryMark + sixCharacters;
}

// Not through QSaveFile: its temporary copy is "<name>." plus six letters, a name a user may well
// give a copy of his own, so leftovers of a stopped save could not be told from it.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* cause, FileStamp* written) {
  const auto fail = [cause](const QString& text) {
    if (cause)
      *cause = text;
    return false;
  };
  const QString target = LinkTarget(fileName);
  const QFileInfo existing(target);
  if (existing.isDir())
    return fail(FileErrorCause(EISDIR));
  if (existing.exists() && !existing.isWritable())
    return fail(QStringLiteral("Die Datei ist schreibgeschützt."));
  struct stat old {};
  const bool replaces = ::stat(QFile::encodeName(target).constData(), &old) == 0;

  QByteArray temporary;
  int fd = -1;
  // O_EXCL makes open fail on a name already taken, so no other file is overwritten; only that
  // failure (EEXIST) draws a new name, up to 100 times.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = QFile::encodeName(TemporaryCopyName(target, SixRandomCharacters()));
    // Nobody else may read the new file before it has the old one's permissions.
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0)
    return fail(FileErrorCause(errno, QFileDevice::OpenError));
  // Captures fd and temporary by reference, so it sees their state when called. The error is
  // passed in, as close and unlink may change errno.
  const auto discard = [&](int error) {
    if (fd >= 0)
      ::close(fd);
    ::unlink(temporary.constData());
    return fail(FileErrorCause(error, QFileDevice::WriteError));
  };
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0 && errno == EINTR)
      continue;
    // A write may take only part of the data, so the loop goes on with the rest. A result of 0
    // brings no errno, hence EIO.
    if (n <= 0)
      return discard(n < 0 ? errno : EIO);
    data += n;
    left -= n;
  }
  // fchmod ignores the umask, unlike the mode given to open; 07777 drops the file type from
  // st_mode.
  if (replaces)
    ::fchmod(fd, old.st_mode & 07777);
  // Some file systems cannot sync; the rename is still whole there.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
    return discard(errno);
  // Taken from the open copy: rename keeps inode, size and modification time, so the stamp
  // describes these bytes even if someone replaces the file straight afterwards.
  struct stat now {};
  const bool stamped = ::fstat(fd, &now) == 0;
  const int closed = ::close(fd);
  // Marks the descriptor as gone, so that discard does not close the same number again, which may
  // by then belong to another open file.
  fd = -1;
  if (closed != 0)
    return discard(errno);
  if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
    return discard(errno);
  SyncFolderOf(target);
  if (written)
    *written = stamped ? StampOfStat(now) : StampOf(target);
  return true;
}

int RemoveStaleTemporaryCopies(const QString& fileName) {
  // Links are followed as in WriteFileSafely, whose copies lie beside the target, not beside the
  // link.
  const QFileInfo file(LinkTarget(fileName));
  if (!file.exists())
    return 0;
  const QDateTime saved = file.lastModified();
  const QByteArray folder = QFile::encodeName(file.absolutePath());
  const QByteArray prefix = QFile::encodeName(QStringLiteral(".") + file.fileName() + kTemporaryMark);
  const auto sixLettersOrDigits = [](const char* suffix) {
    return std::strlen(suffix) == 6 && std::all_of(suffix, suffix + 6, [](char c) {
             return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
  };
  DIR* dir = ::opendir(folder.constData());
  if (!dir)
    return 0;
  // Only the names are read of a folder's entries: a folder of many files is passed over quickly,
  // and only a name of a temporary copy is looked at more closely.
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    // The prefix test comes first: only when it holds is the name long enough for the suffix to
    // start inside it.
    if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) != 0 ||
        !sixLettersOrDigits(entry->d_name + prefix.size()))
      continue;
    const QFileInfo copy(QFile::decodeName(folder + '/' + entry->d_name));
    // A copy with the same time as the file is kept too.
    if (!copy.isFile() || copy.isSymLink() || copy.lastModified() >= saved)
      continue;
    if (QFile::remove(copy.absoluteFilePath()))
      ++removed;
  }
  ::closedir(dir);
  return removed;
}
