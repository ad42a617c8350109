// Saving and loading a compressed account database at 10,000, 100,000 and 300,000 bookings: the
// time the window thread spends in one save after one booking (against deflating the same text at
// level 9), the load of the compressed file (against reading and inflating it with zlib) and the
// memory a loaded database holds (against its text size).

#include "SaveLoadBench.h"

#include "AccountDatabaseGenerator.h"
#include "BenchSupport.h"
#include "store/QV_Table.h"
#include "store/data.h"

#include <zlib.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSaveLoadRuns = 3;

double BestOf(const std::function<void()>& setUp, const std::function<void()>& work) {
  return Measure(setUp, work, kSaveLoadRuns);
}

// The value and its baseline must be in the same unit, as only their quotient is compared with the
// aim. Unlike the Report in BenchSupport.h, it treats an aim of 0 as a real limit.
void Report(const QString& what, double value, double baseline, double aim, const char* unit = "ms") {
  const double ratio = value / baseline;
  std::printf("%-44s %9.1f %s  %7.3fx baseline  (aim <= %gx)%s\n", qPrintable(what), value, unit, ratio, aim,
              ratio <= aim ? "" : "  ABOVE AIM");
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  // /proc files report no size, so they are read line by line.
  std::ifstream status("/proc/self/status");
  // With the colon the key has to match the whole name. stol then skips the blanks before the
  // number and stops at the unit; 0 is returned when no line matches.
  const std::string prefix = std::string(key) + ':';
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0)
      return std::stol(line.substr(prefix.size()));
  return 0;
}

// Both figures stay at zero when the child process fails or prints something other than two
// figures.
struct LoadMemory {
  double heldMb = 0;
  double peakMb = 0;
};

// Runs the bench once more with kLoadMemoryOption and reads what it prints.
LoadMemory LoadMemoryInChild(const QString& fileName) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kLoadMemoryOption), fileName});
  // Waits up to ten minutes. PrintLoadMemory in the child prints two kB figures and nothing else,
  // so 204800 becomes 200 MB here.
  if (!child.waitForFinished(600000) || child.exitCode() != 0)
    return {};
  const QStringList figures =
      QString::fromLatin1(child.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
  if (figures.size() != 2)
    return {};
  return {figures[0].toDouble() / 1024.0, figures[1].toDouble() / 1024.0};
}

struct OpenFile {
  TCSVTableFile file;
  ~OpenFile() { qDeleteAll(file.TheTableList); }
};

// bookings stays 0 when a size could not be prepared; BenchSaveAndLoad stops on that.
struct SizeFigures {
  int bookings = 0;
  double loadRatio = 0;
};

SizeFigures BenchOneSize(const QTemporaryDir& dir, int bookings) {
  const QString plain = dir.filePath(QStringLiteral("plain%1.dbKonto").arg(bookings));
  const QString compressed = dir.filePath(QStringLiteral("Konten%1.dbKonto").arg(bookings));
  AccountDatabaseShape shape;
  shape.bookings = bookings;
  auto open = std::make_unique<OpenFile>();
  if (!WriteAccountDatabase(plain, shape) || !open->file.LoadFromFile(plain, QString()))
    return {};
  QFile::remove(plain);
  // The save calls take no arguments and work on the state behind Data(), so that is pointed at
  // this database and the database at the compressed path.
  open->file.Filename = compressed;
  TDataState& data = Data();
  data.TF = &open->file;
  data.AutoBackup = nullptr;
  open->file.IsChanged = true;
  SaveAndWait();
  const QByteArray text = open->file.GetPlainText();
  std::printf("\n%d bookings: text %lld bytes, compressed %lld bytes\n\n", bookings, qlonglong(text.size()),
              qlonglong(QFile(compressed).size()));

  const double deflate = BestOf([] {},
                                [&] {
                                  // compressBound gives room for the worst case; compress2 takes
                                  // the capacity in size and returns the written length there.
                                  uLongf size = compressBound(static_cast<uLong>(text.size()));
                                  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
                                  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                                            reinterpret_cast<const Bytef*>(text.constData()),
                                            static_cast<uLong>(text.size()), 9);
                                });
  std::printf("%-44s %9.1f ms\n", "baseline: zlib deflate level 9 of the text", deflate);
  TCSVTableList& konto = *open->file.TheTableList.front();
  int booking = 0;
  const double windowThread = BestOf(
      [&] {
        // Waits for the previous run's writing outside the timer, then makes a real change, so the
        // timed part is SaveDataFile alone.
        FinishPendingSave();
        const int row = konto.AddNewRecord();
        konto.sfc(QStringLiteral("Buchungstext"), QStringLiteral("Buchung %1").arg(++booking), row);
        open->file.IsChanged = true;
      },
      [&] { SaveDataFile(); });
  // The last save must be finished before the file is read below and before the tables it came
  // from are freed.
  FinishPendingSave();
  Report(QStringLiteral("save after a booking, window thread"), windowThread, deflate, 0.05);

  const double inflate = BestOf([] {}, [&] { ReadAndInflate(compressed, text.size()); });
  std::printf("%-44s %9.1f ms\n", "baseline: read and inflate with zlib", inflate);
  // Cleared first, or the global state would keep a pointer to the database freed in the next
  // line.
  data.TF = nullptr;
  open.reset();
  const LoadMemory memory = LoadMemoryInChild(compressed);
  std::unique_ptr<OpenFile> loaded;
  // Replacing the object in the setup gives each run an empty file and keeps the freeing of the
  // previous run's tables out of the time.
  const double load = BestOf([&] { loaded = std::make_unique<OpenFile>(); },
                             [&] { loaded->file.LoadFromFile(compressed, QString()); });
  Report(QStringLiteral("load the compressed file"), load, inflate, 2.5);
  const double textMb = text.size() / 1048576.0;
  Report(QStringLiteral("memory held after the load"), memory.heldMb, textMb, 3, "MB");
  std::printf("%-44s %9.1f MB  %7.3fx the text\n", "memory at the peak of the load", memory.peakMb,
              memory.peakMb / textMb);
  return {bookings, load / inflate};
}

}  // namespace

int PrintLoadMemory(const QString& fileName) {
  // Taken before the load, so that the differences leave out what the process already held. open
  // lives until after the print, so its tables count as held.
  const long before = StatusKb("VmRSS");
  OpenFile open;
  if (!open.file.LoadFromFile(fileName, QString()))
    return 1;
  std::printf("%ld %ld\n", StatusKb("VmRSS") - before, StatusKb("VmHWM") - before);
  return 0;
}

int BenchSaveAndLoad() {
  QTemporaryDir dir;
  std::printf("\nSaving and loading a compressed database of 10 accounts (best of %d runs)\n", kSaveLoadRuns);
  std::vector<SizeFigures> figures;
  for (const int bookings : {10000, 100000, 300000}) {
    figures.push_back(BenchOneSize(dir, bookings));
    if (figures.back().bookings == 0) {
      std::fprintf(stderr, "cannot write or load %d bookings\n", bookings);
      return 1;
    }
  }
  // Both ratios are already relative to zlib on the same size, so a load of 2.2x at 300,000 and
  // 2.0x at 10,000 prints 1.10x. A missed aim is only printed and does not change the return
  // value.
  std::printf("\n%-44s %9.2fx (aim: about 1x, the load grows linearly)\n",
              "load ratio at 300k / load ratio at 10k", figures.back().loadRatio / figures.front().loadRatio);
  return 0;
}
