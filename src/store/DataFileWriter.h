#pragma once
// The one writer of the open database. The window thread hands it a snapshot of the file's text;
// a thread of its own runs the automatic backup of the file on disk, compresses, encrypts and
// writes the new file by atomic rename. One write at a time: a snapshot still waiting is replaced
// by a newer one of the same file, so a file never goes back to an older state. Outcomes are kept until the
// window thread takes them; the writer shows nothing itself.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "rtl/SaveFile.h"

// Runs on the writer's thread just before the file is written; returns the German causes of
// whatever failed.
using BackupStep = std::function<QStringList()>;

struct SaveSnapshot {
  const void* owner = nullptr;  // the table file it was taken from
  QString fileName;
  QByteArray plainText;  // UTF-8 with byte-order mark
  QString password;      // empty: not encrypted
  quint64 changes = 0;   // the changed mark's count when it was taken
  BackupStep backup;
  bool reportEveryFailure = true;  // false for the timer's retries: a cause is shown once
};

struct SaveOutcome {
  const void* owner = nullptr;
  QString fileName;
  quint64 changes = 0;
  bool reportEveryFailure = true;
  bool backupRan = false;
  QStringList backupFailures;
  QString error;               // German; empty when the file was written
  bool changedOnDisk = false;  // refused: another program wrote the file since it was read or written here
  bool Written() const { return error.isEmpty(); }
};

class DataFileWriter {
 public:
  // notify runs on the writer's thread after every write, to wake the window thread.
  explicit DataFileWriter(std::function<void()> notify = {});
  ~DataFileWriter();  // finishes what is pending
  DataFileWriter(const DataFileWriter&) = delete;
  DataFileWriter& operator=(const DataFileWriter&) = delete;

  void Submit(SaveSnapshot snapshot);
  bool Busy() const;  // a snapshot waiting or being written
  void WaitUntilIdle();
  std::vector<SaveOutcome> TakeOutcomes();
  // The text of the last snapshot written, for the next snapshot to write into: memory that is
  // mapped already is much cheaper to fill than fresh pages (empty when there is none).
  QByteArray TakeSpareBuffer();

  // Runs on the writer's thread before every write (tests hold a write in progress with it).
  void SetBeforeWrite(std::function<void()> hook);

  // The file fileName as this program read it (or found it, for a file it is about to create): a
  // write finds it so on disk, or is refused (changedOnDisk) rather than lose what another program
  // wrote there; every write of the file stamps it anew. A file without a stamp is not compared.
  // The first write after removes the temporary copies that a save stopped by a crash left beside
  // the file (RemoveStaleTemporaryCopies), here rather than on the window thread.
  void SetKnownStamp(const QString& fileName, const FileStamp& stamp);
  // The database was closed: what it looked like no longer matters.
  void ForgetKnownStamps();

 private:
  void Run();
  SaveOutcome Write(const SaveSnapshot& snapshot);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<SaveSnapshot> waiting_;  // at most one per file, in the order submitted
  bool writing_ = false;
  bool stop_ = false;
  std::vector<SaveOutcome> outcomes_;
  QByteArray spare_;
  std::map<QString, FileStamp> known_;
  std::set<QString> stampedNotWritten_;
  std::function<void()> notify_;
  std::function<void()> beforeWrite_;
  std::thread thread_;
};

// Writes bytes as the whole new content of the database file fileName: into a new file beside it,
// renamed over the old one only when complete. False with the German message naming the file and
// the cause when anything failed; the old file is then untouched.
bool WriteDataFile(const QString& fileName, const QByteArray& bytes, QString& error,
                   FileStamp* written = nullptr);

// The German message of a save refused because another program changed the file.
QString ChangedByAnotherProgramMessage(const QString& fileName);
