#pragma once
// What the benchmarks share: the best of several timed runs, a figure reported as a ratio to its
// baseline, and a generated account database loaded into memory.

#include "AccountDatabaseGenerator.h"

#include "store/QV_Table.h"

#include <zlib.h>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

constexpr int kRuns = 5;

// Before the application is made: the offscreen platform unless another one is asked for.
inline void UseOffscreenPlatform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The best of several runs, in milliseconds.
inline double Measure(const std::function<void()>& setUp, const std::function<void()>& work,
                      int runs = kRuns) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    setUp();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

// The CPU time of the calling thread, in milliseconds: steady on a shared machine, where the
// wall time is not; what a window thread spends, without the writer thread's save.
inline double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The best of several runs, in milliseconds of the calling thread's CPU time.
inline double MeasureCpu(const std::function<void()>& setUp, const std::function<void()>& work,
                         int runs = kRuns) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    setUp();
    const double start = ThreadCpuMs();
    work();
    best = std::min(best, ThreadCpuMs() - start);
  }
  return best;
}

// aim 0: no aim, the figure is for comparison only.
inline void Report(const char* what, double ms, double baseline, double aim) {
  const double ratio = ms / baseline;
  std::printf("%-44s %9.1f ms  %6.2fx baseline", what, ms, ratio);
  if (aim > 0)
    std::printf("  (aim <= %gx)%s", aim, ratio <= aim ? "" : "  ABOVE AIM");
  std::printf("\n");
}

struct LoadedFile {
  TCSVTableFile file;
  ~LoadedFile() { qDeleteAll(file.TheTableList); }
};

inline std::unique_ptr<LoadedFile> LoadAccount(const QString& fn, int bookings) {
  AccountDatabaseShape shape;
  shape.accounts = 1;
  shape.bookings = bookings;
  auto loaded = std::make_unique<LoadedFile>();
  if (!WriteAccountDatabase(fn, shape) || !loaded->file.LoadFromFile(fn, QString()))
    return nullptr;
  return loaded;
}

inline QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reading and inflating with zlib into a buffer of the known size: the least any load has to do,
// and the baseline of every figure that starts from a compressed database.
inline qsizetype ReadAndInflate(const QString& fileName, qsizetype textSize) {
  const QByteArray compressed = ReadAll(fileName);
  QByteArray text(textSize, Qt::Uninitialized);
  uLongf size = static_cast<uLongf>(text.size());
  uncompress(reinterpret_cast<Bytef*>(text.data()), &size,
             reinterpret_cast<const Bytef*>(compressed.constData()), static_cast<uLong>(compressed.size()));
  return static_cast<qsizetype>(size);
}
