// Speed of the table engine on a realistic account database. Every figure is printed next to a
// baseline measured in the same run (reading the file and splitting it into lines) and as a
// ratio to it, so that the figures compare across machines.

#include "AccountDatabaseGenerator.h"

#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;

// The best of several runs, in milliseconds.
double Measure(const std::function<void()>& setUp, const std::function<void()>& work) {
  double best = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    setUp();
    QElapsedTimer timer;
    timer.start();
    work();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

// aim 0: no aim, the figure is for comparison only.
void Report(const char* what, double ms, double baseline, double aim) {
  const double ratio = ms / baseline;
  std::printf("%-44s %9.1f ms  %6.2fx baseline", what, ms, ratio);
  if (aim > 0)
    std::printf("  (aim <= %.0fx)%s", aim, ratio <= aim ? "" : "  ABOVE AIM");
  std::printf("\n");
}

struct LoadedFile {
  TCSVTableFile file;
  ~LoadedFile() { qDeleteAll(file.TheTableList); }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  SetCurrentUserNameForTests(QStringLiteral("bench"));
  QTemporaryDir dir;
  const QString fn = dir.filePath("Kontendatei.dbKonto");
  AccountDatabaseShape shape;
  if (!WriteAccountDatabase(fn, shape)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(fn));
    return 1;
  }
  std::printf("Account database: %d accounts, %d bookings, %lld bytes (best of %d runs)\n\n", shape.accounts,
              shape.bookings, qlonglong(QFile(fn).size()), kRuns);

  qsizetype lines = 0;
  const double baseline = Measure([] {},
                                  [&] {
                                    QFile file(fn);
                                    file.open(QIODevice::ReadOnly);
                                    lines = SplitLines(DecodeUtf8OrWin1252(file.readAll())).size();
                                  });
  std::printf("%-44s %9.1f ms  (%lld lines)\n", "baseline: read file and split into lines", baseline,
              qlonglong(lines));

  auto loaded = std::make_unique<LoadedFile>();
  const double load = Measure([&] { loaded = std::make_unique<LoadedFile>(); },
                              [&] { loaded->file.LoadFromFile(fn, QString()); });
  Report("load the text form (all tables)", load, baseline, 3);

  const QString out = dir.filePath("Kopie.dbKonto");
  const double save = Measure([] {}, [&] { loaded->file.SaveToFile(out, false); });
  Report("save the text form", save, baseline, 3);

  std::vector<TCSVTableList*> accounts;
  for (TCSVTableList* t : loaded->file.TheTableList)
    if (t->FieldDef("Datum") && t->FieldDef("Empfänger") && t->TableName != "Zahlungen")
      accounts.push_back(t);

  // "Datum" holds dates: read as a date-type field its keys are yyyymmddhhnn.
  const double byDate = Measure(
      [&] {
        for (TCSVTableList* t : accounts) t->FieldDef("Datum")->Typ = 3;
      },
      [&] {
        for (TCSVTableList* t : accounts) t->SetSortedList("Datum");
      });
  Report("sorted view on a date key", byDate, baseline, 1);
  for (TCSVTableList* t : accounts) t->FieldDef("Datum")->Typ = 0;

  const double byText = Measure([] {},
                                [&] {
                                  for (TCSVTableList* t : accounts) t->SetSortedList("Empfänger");
                                });
  Report("sorted view on a text key (German, no case)", byText, baseline, 3);

  qsizetype characters = 0;
  const double read = Measure([&] { characters = 0; },
                              [&] {
                                for (TCSVTableList* t : accounts)
                                  for (int i = 0; i < t->DataList.Count(); ++i)
                                    characters += t->gfc("Datum", i).size() + t->gfc("Aus", i).size();
                              });
  Report("read two fields of every booking by name", read, baseline, 0);
  return characters > 0 ? 0 : 1;
}
