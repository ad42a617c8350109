// Speed of the table engine on a realistic account database, and of the booking list on one
// account of 100,000 bookings. Every figure is printed next to a baseline measured in the same run
// and as a ratio to it, so that the figures compare across machines.

#include "AccountDatabaseGenerator.h"
#include "BenchSupport.h"
#include "SaveLoadBench.h"

#include "book/BookingBalance.h"
#include "ledger/ui/BookingListPanel.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One screenful of the booking list painted into an image, in milliseconds (best of the runs).
double Repaint(TBookingListPanel& panel) {
  QImage image(panel.sgBill->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  // Ten repaints form one timed run and the result is divided by ten, so a run of 25 ms is
  // reported as 2.5 ms.
  return Measure([] {},
                 [&] {
                   for (int i = 0; i < 10; ++i) panel.sgBill->viewport()->render(&image);
                 }) /
         10;
}

// The booking list of one account: the full refresh after a change (store order, running
// balance, sorted view, totals) and one repaint of the visible rows.
int BenchBookingList(const QTemporaryDir& dir) {
  // Both files are declared before the panel and therefore outlive it, which matters because the
  // panel is handed pointers to their tables.
  auto big = LoadAccount(dir.filePath("Konto100k.dbKonto"), 100000);
  auto small = LoadAccount(dir.filePath("Konto1k.dbKonto"), 1000);
  if (!big || !small) {
    std::fprintf(stderr, "cannot write or load the account files\n");
    return 1;
  }
  TCSVTableList& konto = *big->file.TheTableList.front();
  const int count = konto.DataList.Count();
  std::printf("\nBooking list: one account of %d bookings\n\n", count);

  const TCSVFieldDef2* datum = konto.FieldDef("Datum");
  const TCSVFieldDef2* aus = konto.FieldDef("Aus");
  qsizetype characters = 0;
  // The fields are looked up once beforehand, so this times reading by row alone. Resetting the
  // sum in the setup leaves the count of one pass, which the return value tests at the end.
  const double baseline = Measure([&] { characters = 0; },
                                  [&] {
                                    for (int i = 0; i < count; ++i)
                                      characters +=
                                          konto.FieldValue(datum, i).size() + konto.FieldValue(aus, i).size();
                                  });
  std::printf("%-44s %9.1f ms\n", "baseline: read Datum and Aus of every booking", baseline);

  const TBookingPeriod all;
  const double first = Measure([] {}, [&] { RefreshBookingList(konto, "Datum", all, QString()); });
  Report("refresh, nothing changed", first, baseline, 0);

  // An amount in the middle: half of the running balances change.
  int run = 0;
  // The counter gives each run another amount, 1001 cents, then 1002 and so on, so that no run
  // finds its value already in place.
  const double amount = Measure(
      [&] { konto.sfc("Aus", TMoney::FromCents(1000 + ++run).Text(TMoney::Style::Plain), count / 2); },
      [&] { RefreshBookingList(konto, "Datum", all, QString()); });
  Report("refresh after an amount change (middle)", amount, baseline, 5);

  // A date moved back by years: the store order changes, and most balances.
  const double date = Measure(
      [&] {
        // run goes on from the 5 amount runs: the first pass here takes row count - 6 and the year
        // 2001, the next row count - 7 and 2002. The remainders keep the rows within the last 100
        // and the years within 1995 to 2014.
        const int idx = count - 1 - (run++ % 100);
        konto.sfc("Datum", QStringLiteral("01.01.%1").arg(1995 + run % 20), idx);
      },
      [&] { RefreshBookingList(konto, "Datum", all, QString()); });
  Report("refresh after a date change (reorder)", date, baseline, 5);

  const double byText = Measure([] {}, [&] { RefreshBookingList(konto, "Empfänger", all, QString()); });
  Report("refresh sorted by payee (German collation)", byText, baseline, 0);
  const double filtered = Measure([] {}, [&] { RefreshBookingList(konto, "Datum", all, "markt"); });
  Report("refresh with a filter text", filtered, baseline, 0);

  // The size is fixed, and events are processed after show and after each SetTable, so that layout
  // and pending updates are handled before Repaint reads the viewport's size and paints. The same
  // panel shows both accounts in turn, so the two times differ by the data and not by the window.
  TBookingListPanel panel;
  panel.resize(1106, 669);
  panel.show();
  panel.SetTable(&konto);
  QApplication::processEvents();
  const double paintBig = Repaint(panel);
  panel.SetTable(small->file.TheTableList.front());
  QApplication::processEvents();
  const double paintSmall = Repaint(panel);
  Report("repaint one screenful, 100,000 bookings", paintBig, baseline, 0);
  Report("repaint one screenful, 1,000 bookings", paintSmall, baseline, 0);
  std::printf("%-44s %9.2fx (aim: about 1x, independent of the account's size)\n",
              "repaint 100,000 / repaint 1,000", paintBig / paintSmall);
  return characters > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  SetCurrentUserNameForTests(QStringLiteral("bench"));
  // Serves the child process that LoadMemoryInChild starts. It has to branch off before a database
  // is generated here, or the heap would already have been used when the load is measured.
  if (argc == 3 && qstrcmp(argv[1], kLoadMemoryOption) == 0)
    return PrintLoadMemory(QString::fromLocal8Bit(argv[2]));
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
  // Opening, reading, decoding and splitting are all inside the timed part; the load, save and
  // sort figures below are ratios to this time.
  const double baseline = Measure([] {},
                                  [&] {
                                    QFile file(fn);
                                    file.open(QIODevice::ReadOnly);
                                    lines = SplitLines(DecodeUtf8OrWin1252(file.readAll())).size();
                                  });
  std::printf("%-44s %9.1f ms  (%lld lines)\n", "baseline: read file and split into lines", baseline,
              qlonglong(lines));

  auto loaded = std::make_unique<LoadedFile>();
  // Each run loads into a new object, and the previous one is freed outside the timer. The object
  // of the last run stays and serves the save, sort and read figures.
  const double load = Measure([&] { loaded = std::make_unique<LoadedFile>(); },
                              [&] { loaded->file.LoadFromFile(fn, QString()); });
  Report("load the text form (all tables)", load, baseline, 3);

  const QString out = dir.filePath("Kopie.dbKonto");
  const double save = Measure([] {}, [&] { loaded->file.SaveToFile(out, false); });
  Report("save the text form", save, baseline, 3);

  std::vector<TCSVTableList*> accounts;
  // Zahlungen has both fields as well and is excluded by name; the payee and category tables drop
  // out because they have no Datum.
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
  // Ends the date setting made for the figure above, so that it does not carry over into those
  // below.
  for (TCSVTableList* t : accounts) t->FieldDef("Datum")->Typ = 0;

  const double byText = Measure([] {},
                                [&] {
                                  for (TCSVTableList* t : accounts) t->SetSortedList("Empfänger");
                                });
  Report("sorted view on a text key (German, no case)", byText, baseline, 3);

  qsizetype characters = 0;
  // Passes the field names with each call, whereas the baseline in BenchBookingList looks its two
  // fields up once and reuses them.
  const double read = Measure([&] { characters = 0; },
                              [&] {
                                for (TCSVTableList* t : accounts)
                                  for (int i = 0; i < t->DataList.Count(); ++i)
                                    characters += t->gfc("Datum", i).size() + t->gfc("Aus", i).size();
                              });
  Report("read two fields of every booking by name", read, baseline, 0);
  if (characters == 0)
    return 1;
  // A failure of the booking list ends the program with its code before the save and load figures
  // are run.
  const int bookingList = BenchBookingList(dir);
  return bookingList != 0 ? bookingList : BenchSaveAndLoad();
}
