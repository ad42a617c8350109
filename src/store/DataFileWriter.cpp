#include "store/DataFileWriter.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "rtl/Exceptions.h"
#include "rtl/SaveFile.h"
#include "store/TableFileCodec.h"

bool WriteDataFile(const QString& fileName, const QByteArray& bytes, QString& error, FileStamp* written) {
  QString cause;
  if (WriteFileSafely(fileName, bytes, &cause, written))
    return true;
  error = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(fileName, cause);
  return false;
}

QString ChangedByAnotherProgramMessage(const QString& fileName) {
  return QStringLiteral(
             "Die Kontendatei \"%1\" wurde von einem anderen Programm geändert, seit Tallibo sie geöffnet "
             "oder gespeichert hat. Damit dessen Änderungen nicht verloren gehen, wird sie nicht "
             "überschrieben; Ihre Änderungen sind noch nicht gespeichert.\n\n"
             "Speichern Sie sie mit \"Speichern unter\" in eine andere Datei.")
      .arg(fileName);
}

DataFileWriter::DataFileWriter(std::function<void()> notify)
    : notify_(std::move(notify)), thread_([this] { Run(); }) {}

DataFileWriter::~DataFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DataFileWriter::Submit(SaveSnapshot snapshot) {
  {
    std::lock_guard lock(mutex_);
    // A snapshot of the same file not yet started is out of date now; its backup step still has
    // to run first, as it copies the file as it was before any of these saves. Another file's
    // snapshot keeps its turn.
    const auto sameFile = std::find_if(waiting_.begin(), waiting_.end(), [&](const SaveSnapshot& waiting) {
      return waiting.fileName == snapshot.fileName;
    });
    if (sameFile == waiting_.end()) {
      waiting_.push_back(std::move(snapshot));
    } else {
      if (!snapshot.backup)
        snapshot.backup = std::move(sameFile->backup);
      *sameFile = std::move(snapshot);
    }
  }
  wake_.notify_all();
}

bool DataFileWriter::Busy() const {
  std::lock_guard lock(mutex_);
  return writing_ || !waiting_.empty();
}

void DataFileWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !writing_ && waiting_.empty(); });
}

QByteArray DataFileWriter::TakeSpareBuffer() {
  std::lock_guard lock(mutex_);
  return std::exchange(spare_, {});
}

std::vector<SaveOutcome> DataFileWriter::TakeOutcomes() {
  std::lock_guard lock(mutex_);
  return std::exchange(outcomes_, {});
}

void DataFileWriter::SetBeforeWrite(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  beforeWrite_ = std::move(hook);
}

void DataFileWriter::SetKnownStamp(const QString& fileName, const FileStamp& stamp) {
  std::lock_guard lock(mutex_);
  known_[fileName] = stamp;
  stampedNotWritten_.insert(fileName);
}

void DataFileWriter::ForgetKnownStamps() {
  std::lock_guard lock(mutex_);
  known_.clear();
  stampedNotWritten_.clear();
}

void DataFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A pending snapshot is written before the writer stops: closing must not lose it.
    wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
    if (waiting_.empty())
      return;
    SaveSnapshot snapshot = std::move(waiting_.front());
    waiting_.pop_front();
    writing_ = true;
    const std::function<void()> beforeWrite = beforeWrite_;
    lock.unlock();
    if (beforeWrite)
      beforeWrite();
    SaveOutcome outcome = Write(snapshot);
    lock.lock();
    outcomes_.push_back(std::move(outcome));
    spare_ = std::move(snapshot.plainText);
    // Woken before it counts as idle: whoever waited for the writer may then let the application go.
    if (notify_) {
      lock.unlock();
      notify_();
      lock.lock();
    }
    writing_ = false;
    idle_.notify_all();
  }
}

SaveOutcome DataFileWriter::Write(const SaveSnapshot& snapshot) {
  SaveOutcome outcome;
  outcome.owner = snapshot.owner;
  outcome.fileName = snapshot.fileName;
  outcome.changes = snapshot.changes;
  outcome.reportEveryFailure = snapshot.reportEveryFailure;
  if (snapshot.backup) {
    outcome.backupRan = true;
    try {
      outcome.backupFailures = snapshot.backup();
    } catch (...) {
      outcome.backupFailures << ExceptionText(std::current_exception());
    }
  }
  try {
    // Compared here, right before the write: the window thread hands over snapshots faster than
    // their outcomes come back, and only the writer knows what it wrote last.
    std::optional<FileStamp> known;
    bool firstWrite = false;
    {
      std::lock_guard lock(mutex_);
      if (const auto found = known_.find(snapshot.fileName); found != known_.end())
        known = found->second;
      firstWrite = stampedNotWritten_.erase(snapshot.fileName) > 0;
    }
    if (firstWrite)
      RemoveStaleTemporaryCopies(snapshot.fileName);
    // A file that is gone holds nothing of anyone's: writing it anew loses nothing.
    const FileStamp onDisk = StampOf(snapshot.fileName);
    if (known && onDisk.exists && onDisk != *known) {
      outcome.error = ChangedByAnotherProgramMessage(snapshot.fileName);
      outcome.changedOnDisk = true;
      return outcome;
    }
    const QByteArray bytes = EncodeTableFileBytes(snapshot.plainText, true, snapshot.password);
    FileStamp written;
    if (WriteDataFile(snapshot.fileName, bytes, outcome.error, &written)) {
      std::lock_guard lock(mutex_);
      known_[snapshot.fileName] = written;
    }
  } catch (...) {
    outcome.error = ExceptionText(std::current_exception());
  }
  return outcome;
}
