#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "rtl/FileLock.h"

namespace {
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

QByteArray ThisComputer() {
  return QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n';
}
}  // namespace

// Whatever a lock file beside the database says, it counts as held while a program holds it, and
// is taken over once that program is gone: the system's lock goes with the process, the text
// stays. A program on another computer sharing the folder is respected by what the file says.
TEST(FileLock, ALockIsRefusedWhileItsHolderRunsAndTakenOverOnceItIsGone) {
  QTemporaryDir dir;
  const QString name = dir.filePath(".Haushalt.dbKonto.tallibo-lock");
  const QByteArray gone = "2147483646\ntallibo\n";
  const struct {
    const char* holder;
    std::function<std::shared_ptr<void>()> leave;
    TFileLock::Result expected;
  } cases[] = {
      {"a program with Qt's lock file",
       [&] {
         auto other = std::make_shared<QLockFile>(name);
         EXPECT_TRUE(other->tryLock(0));
         return other;
       },
       TFileLock::Result::HeldElsewhere},
      {"another program of ours",
       [&] {
         auto other = std::make_shared<TFileLock>(name);
         EXPECT_EQ(other->TryLock(), TFileLock::Result::Locked);
         return other;
       },
       TFileLock::Result::HeldElsewhere},
      {"a program on another computer",
       [&] {
         WriteBytes(name, "4242\nTallibo\nBuero-PC\nd41d8cd98f00b204e9800998ecf8427e\nboot\n");
         return nullptr;
       },
       TFileLock::Result::HeldElsewhere},
      {"a program on another computer, a lock of an older form",
       [&] {
         WriteBytes(name, "4242\nTallibo\nBuero-PC\n");
         return nullptr;
       },
       TFileLock::Result::HeldElsewhere},
      {"a program here that is gone",
       [&] {
         WriteBytes(name, gone + ThisComputer() + "boot\n");
         return nullptr;
       },
       TFileLock::Result::Locked},
      // The process number has been given to another process since.
      {"a program here that is gone, its number running again",
       [&] {
         WriteBytes(name, QByteArray::number(qint64(::getpid())) + "\ntallibo\n" + ThisComputer());
         return nullptr;
       },
       TFileLock::Result::Locked},
      {"a computer that went down before the text reached the disk",
       [&] {
         WriteBytes(name, QByteArray());
         return nullptr;
       },
       TFileLock::Result::Locked},
      {"nothing readable",
       [&] {
         WriteBytes(name, QByteArray("\0\0\0\0", 4));
         return nullptr;
       },
       TFileLock::Result::Locked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    {
      const std::shared_ptr<void> other = c.leave();
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray left = file.readAll();
      file.close();
      TFileLock lock(name);
      ASSERT_EQ(lock.TryLock(), c.expected);
      EXPECT_EQ(lock.IsLocked(), c.expected == TFileLock::Result::Locked);
      TFileLock::Holder holder;
      ASSERT_TRUE(lock.ReadHolder(holder));
      if (c.expected == TFileLock::Result::Locked) {
        EXPECT_EQ(holder.pid, qint64(::getpid()));
        EXPECT_EQ(holder.host, QSysInfo::machineHostName());
        // Qt's lock sees this one held, and the two agree on who holds it.
        QLockFile qt(name);
        EXPECT_FALSE(qt.tryLock(0));
        qint64 pid = 0;
        EXPECT_TRUE(qt.getLockInfo(&pid, nullptr, nullptr));
        EXPECT_EQ(pid, qint64(::getpid()));
      } else {
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(file.readAll(), left) << "the holder's lock stays as it is";
      }
    }
    QFile::remove(name);
  }
}

// Given up, the lock's file goes and the next program has it; a lock file that another program
// made in its place meanwhile (after the user removed this one) is left to that program.
TEST(FileLock, UnlockRemovesOnlyItsOwnFile) {
  QTemporaryDir dir;
  const QString name = dir.filePath(".Haushalt.dbKonto.tallibo-lock");
  {
    TFileLock lock(name);
    ASSERT_EQ(lock.TryLock(), TFileLock::Result::Locked);
    EXPECT_EQ(lock.TryLock(), TFileLock::Result::Locked) << "asked again, it is still held";
  }
  EXPECT_FALSE(QFileInfo::exists(name));
  QLockFile qt(name);
  ASSERT_TRUE(qt.tryLock(0));
  qt.unlock();

  TFileLock first(name);
  ASSERT_EQ(first.TryLock(), TFileLock::Result::Locked);
  ASSERT_TRUE(QFile::remove(name));
  TFileLock second(name);
  ASSERT_EQ(second.TryLock(), TFileLock::Result::Locked);
  first.Unlock();
  EXPECT_TRUE(QFileInfo::exists(name));
  EXPECT_EQ(TFileLock(name).TryLock(), TFileLock::Result::HeldElsewhere);

  // Where no lock file can be made, nobody is said to hold it.
  EXPECT_EQ(TFileLock(dir.filePath("fehlt/.Haushalt.dbKonto.tallibo-lock")).TryLock(),
            TFileLock::Result::CannotLock);
}
