#include "rtl/FileLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace {

struct ThisProcess {
  QByteArray contents;  // the lock file's text: process, program, computer
  QString host;
};

const ThisProcess& Me() {
  static const ThisProcess me = [] {
    ThisProcess p;
    p.host = QSysInfo::machineHostName();
    // The program as the system names the process, which is what Qt compares a running process
    // with to tell a reused process number.
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    QByteArray program = length > 0 ? QByteArray(path, length) : QCoreApplication::applicationName().toUtf8();
    program = program.mid(program.lastIndexOf('/') + 1);
    p.contents = QByteArray::number(qint64(::getpid())) + '\n' + program + '\n' + p.host.toUtf8() + '\n';
    return p;
  }();
  return me;
}

bool ParseHolder(const QByteArray& text, TFileLock::Holder& holder) {
  const QList<QByteArray> lines = text.split('\n');
  bool ok = false;
  holder.pid = lines.value(0).trimmed().toLongLong(&ok);
  if (!ok || holder.pid <= 0)
    return false;
  holder.application = QString::fromUtf8(lines.value(1));
  holder.host = QString::fromUtf8(lines.value(2));
  return true;
}

QByteArray ReadAll(int fd) {
  QByteArray text;
  char chunk[512];
  for (off_t at = 0; text.size() < 4096;) {
    const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    text.append(chunk, n);
    at += n;
  }
  return text;
}

bool WriteAll(int fd, const QByteArray& text) {
  for (qsizetype done = 0; done < text.size();) {
    const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), off_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    done += n;
  }
  return true;
}

enum class SystemLock { Taken, Held, Unsupported };

SystemLock TakeSystemLock(int fd) {
  int result;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result == 0)
    return SystemLock::Taken;
  return errno == EWOULDBLOCK ? SystemLock::Held : SystemLock::Unsupported;
}

// Whether the name still leads to the open file: a lock file removed or replaced meanwhile is
// not the lock any more.
bool StillNamed(int fd, const QByteArray& name) {
  struct stat held {
  }, named{};
  return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Whether the holder named in a lock file whose system lock this process could take is gone. On
// this computer it is (the system lock goes with the process); a program on another computer
// sharing the folder may hold it without its system lock reaching here. Where the folder knows no
// system locks, a holder on this computer is gone once its process is.
bool HolderGone(const QByteArray& text, bool systemLockTaken) {
  TFileLock::Holder holder;
  // Nothing readable, with the system lock had: its writer is gone (a computer that went down
  // before the text reached the disk).
  if (!ParseHolder(text, holder))
    return systemLockTaken;
  if (!holder.host.isEmpty() && holder.host != Me().host)
    return false;
  if (systemLockTaken)
    return true;
  return ::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

TFileLock::TFileLock(const QString& fileName) : fileName_(fileName) {}

TFileLock::~TFileLock() {
  Unlock();
}

TFileLock::Result TFileLock::TryLock() {
  if (fd_ >= 0)
    return Result::Locked;
  const QByteArray name = QFile::encodeName(fileName_);
  const QByteArray& contents = Me().contents;
  // A few rounds at most: a lock file may go or come between two looks.
  for (int round = 0; round < 3; ++round) {
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Another program looking at the fresh, still empty file may have taken it over first.
      if (TakeSystemLock(fd) == SystemLock::Held) {
        ::close(fd);
        return Result::HeldElsewhere;
      }
      if (!WriteAll(fd, contents)) {
        ::unlink(name.constData());
        ::close(fd);
        return Result::CannotLock;
      }
      fd_ = fd;
      return Result::Locked;
    }
    if (errno != EEXIST)
      return Result::CannotLock;

    // The name is taken: is its holder still there?
    fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT)
        continue;
      // Another user's lock, which cannot be judged from here.
      return Result::HeldElsewhere;
    }
    const SystemLock system = TakeSystemLock(fd);
    if (system == SystemLock::Held || !HolderGone(ReadAll(fd), system == SystemLock::Taken)) {
      ::close(fd);
      return Result::HeldElsewhere;
    }
    if (!StillNamed(fd, name)) {
      ::close(fd);
      continue;
    }
    // Taken over: the file now names this process.
    if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, contents)) {
      ::close(fd);
      return Result::CannotLock;
    }
    fd_ = fd;
    return Result::Locked;
  }
  return Result::HeldElsewhere;
}

void TFileLock::Unlock() {
  if (fd_ < 0)
    return;
  // Removed while still held, and only if it is still this lock's file: a program that opened it
  // meanwhile finds it gone once it has the system lock, and makes its own.
  const QByteArray name = QFile::encodeName(fileName_);
  if (StillNamed(fd_, name))
    ::unlink(name.constData());
  ::close(fd_);
  fd_ = -1;
}

bool TFileLock::ReadHolder(Holder& holder) const {
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  return ParseHolder(file.read(4096), holder);
}
