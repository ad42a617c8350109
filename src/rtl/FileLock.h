#pragma once
// A lock file beside a file that a program keeps open for hours (a database): while it is held,
// other programs leave the file alone.
//
// The lock is the system's lock on the open lock file (flock), which goes with the process: a
// program that was killed or a computer that went down leaves no lock behind, whatever the file
// still says. The file names its holder the way Qt's QLockFile does (process, program, computer),
// so that each reads the other's lock, and so that a lock of a program on another computer
// sharing the folder, whose system lock may not reach here, is respected. Nothing is written
// through to the disk: a lock is worth nothing once the computer is down, and a write through
// holds the window for as long as the disk is busy.

#include <QString>
#include <QtGlobal>

class TFileLock {
 public:
  explicit TFileLock(const QString& fileName);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  enum class Result {
    Locked,         // held by this object now
    HeldElsewhere,  // another program holds it
    CannotLock,     // no lock file can be made there (a folder not writable)
  };
  // Takes the lock without waiting; a lock whose holder is gone is taken over.
  Result TryLock();
  // Gives it up: the lock file goes.
  void Unlock();
  bool IsLocked() const { return fd_ >= 0; }
  const QString& FileName() const { return fileName_; }

  // Who the lock file names as its holder; false when it names nobody readable.
  struct Holder {
    qint64 pid = 0;
    QString application;
    QString host;
  };
  bool ReadHolder(Holder& holder) const;

 private:
  QString fileName_;
  int fd_ = -1;
};
