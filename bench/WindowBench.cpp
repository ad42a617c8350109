// The steps a user takes in the main window on a large account, each as a ratio to reading and
// inflating the compressed database with C zlib in the same run: the start up to the first painted
// list, one booking stored, switching the account, sorting, the evaluation page, the search for
// "*" and the export of its hits, a statement import of 20,000 rows step by step, and the opening
// of the database, as CPU time of the window thread; and the memory the window process holds after
// its first painted list. Runs under the offscreen platform.
//
// tallibo_window_bench [--quick] [bookings ...]   (default 10000 100000 300000; --quick runs the
// largest size once instead of the best of three)
// tallibo_window_bench --write bookings file      (the database alone, to profile
// tallibo_window_bench --open-once, --open-in-window or --start-once file)
//
// The opening is timed in fresh processes, each opening once as a user meets it (the median of
// five, of one with --quick at the largest size); the other steps take the best of their runs.

#include "AccountDatabaseGenerator.h"
#include "BenchSupport.h"

#include "book/BookingBalance.h"
#include "book/BookingEntry.h"
#include "book/BookingSearch.h"
#include "book/DatabaseFiles.h"
#include "book/ImportContexts.h"
#include "book/StatementBookings.h"
#include "book/StatementImport.h"
#include "dialogs/ui/fSearch.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/ImportReport.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/fMain.h"
#include "output/TableExport.h"
#include "output/ui/ImportGrid.h"
#include "rtl/IniFile.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kWindowRuns = 3;
constexpr int kImportRows = 20000;

int runs = kWindowRuns;

double Best(const std::function<void()>& setUp, const std::function<void()>& work) {
  return MeasureCpu(setUp, work, runs);
}

// The steps of one size, printed when it is done: the baseline is measured before and after
// them and the faster of the two counts, so that a busy machine disturbs the ratios less.
struct TStep {
  QString what;
  double ms;
  double aim;
};
std::vector<TStep> steps;
QString notes;  // figures printed after the steps

void Row(const QString& what, double ms, double /*baseline*/, double aim) {
  steps.push_back({what, ms, aim});
}

// The resident memory of this process in bytes (VmRSS of /proc/self/status; 0 when unknown).
qint64 ResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
  return 0;
}

// What the user waits for after a step: the events are handled and the widget painted.
void Paint(QWidget* widget) {
  QApplication::processEvents();
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  widget->render(&image);
}

// The start of the program up to the first painted list: the window made, shown and painted.
// Before each run the window before goes and prepare readies the file.
double TimeStart(std::unique_ptr<Tfrm_Main>& window, const std::function<void()>& prepare) {
  return Best(
      [&] {
        window.reset();
        FinishPendingSave();
        prepare();
      },
      [&] {
        window = std::make_unique<Tfrm_Main>();
        window->resize(1200, 800);
        window->show();
        Paint(window.get());
      });
}

// The compressed database the window opens: one large current account ("Girokonto") and a small
// second one, with categories, payees and planned payments. Written by the program, its accounts
// are in store order with their running balances; a file of another program has neither.
bool WriteCompressedDatabase(const QString& fn, int bookings, qsizetype& textSize, bool byProgram = true) {
  AccountDatabaseShape shape;
  shape.accounts = 2;
  shape.currentShare = 95;
  shape.bookings = bookings;
  const QString plain = fn + ".txt";
  TCSVTableFile file;
  if (!WriteAccountDatabase(plain, shape) || !file.LoadFromFile(plain, QString()))
    return false;
  QFile::remove(plain);
  for (TCSVTableList* t : file.TheTableList)
    if (t->TableName != "Zahlungen" && t->TableName != "Empfaenger" && t->TableName != "Kategorien") {
      t->TableName += ".konto";
      // In store order with its running balance, as every saved account is.
      if (byProgram)
        RefreshBookingList(*t, "Datum", TBookingPeriod{}, QString());
    }
  textSize = file.GetPlainText().size();
  const bool saved = file.SaveToFile(fn, true);
  qDeleteAll(file.TheTableList);
  return saved;
}

// A bank statement as German banks export it: 20,000 rows, half of them new, semicolons.
QByteArray StatementCsv(int rows) {
  QByteArray csv = "Datum;Buchungstext;Empfänger;Kategorie;Betrag\n";
  const QDate first(2023, 1, 1);
  for (int r = 0; r < rows; ++r) {
    const QDate date = first.addDays(r % 700);
    const qint64 cents = -(100 + (r * 7919) % 50000);
    csv += date.toString("dd.MM.yyyy").toUtf8() + ";Kartenzahlung " + QByteArray::number(r) + ";Großmarkt " +
           QByteArray::number(r % 300) + ";Lebensmittel;" + TMoney::FromCents(cents).Text().toUtf8() + "\n";
  }
  return csv;
}

void SetUpHome(const QTemporaryDir& home, const QString& database) {
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Dokumente").toUtf8());
  ResetData();
  InitQvTools();
  InitData();
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteString("Optionen", "IsConvertedToVersion3", "1");
  ini.WriteString("Optionen", "LastKontenDBFile", database);
  ini.WriteString("Optionen", "LastKonto", "Girokonto");
  ini.UpdateFile();
}

// The number a child process of this program prints when started with option and the database;
// with several processes, the median of their numbers (one fresh process can differ from the
// next by a quarter and more).
std::optional<double> FigureOfFreshProcess(const QString& option, const QString& fn,
                                           const QString& more = QString(), int processes = 1) {
  std::vector<double> figures;
  for (int i = 0; i < processes; ++i) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                QStringList{option, fn} + (more.isEmpty() ? QStringList() : QStringList{more}));
    child.waitForFinished(-1);
    bool read = false;
    figures.push_back(child.readAllStandardOutput().trimmed().toDouble(&read));
    if (!read)
      return std::nullopt;
  }
  if (figures.empty())
    return std::nullopt;
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

int BenchOneSize(int bookings) {
  QTemporaryDir home;
  const QString fn = home.filePath("Konten.dbKonto");
  qsizetype textSize = 0;
  if (!WriteCompressedDatabase(fn, bookings, textSize)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(fn));
    return 1;
  }
  SetUpHome(home, fn);
  const auto inflate = [&] { return Best([] {}, [&] { ReadAndInflate(fn, textSize); }); };
  const double baseline = inflate();
  steps.clear();
  std::printf("\n%d bookings (%lld bytes text, %lld compressed, best of %d)\n", bookings, qlonglong(textSize),
              qlonglong(QFile(fn).size()), runs);

  // Opening the database: load, bind, category and payee lists; the first open of a fresh process.
  const int processes = 2 * runs - 1;
  const std::optional<double> open =
      FigureOfFreshProcess(QStringLiteral("--open-once"), fn, QString(), processes);
  // The memory the window process holds after the first painted list, minus before the load, as
  // a multiple of the text: a fresh process whose window is up (on the new database of a first
  // start) opens the database. And the whole start on it, the window's own memory included.
  const std::optional<double> grown = FigureOfFreshProcess(QStringLiteral("--open-in-window"), fn);
  const std::optional<double> whole = FigureOfFreshProcess(QStringLiteral("--start-once"), fn);
  if (!open || !grown || !whole) {
    std::fprintf(stderr, "a child process failed\n");
    return 1;
  }
  Row("open a database (LoadKontenDB), fresh process", *open, baseline, 1.5);
  // The baseline above is taken in this process, where the memory it fills was filled before; in
  // a fresh process the system first provides that memory as well.
  const std::optional<double> freshInflate =
      FigureOfFreshProcess(QStringLiteral("--inflate-once"), fn, QString::number(textSize), processes);
  const auto megabytes = [&](double bytes) {
    return QStringLiteral("%1 MB, %2x the text")
        .arg(bytes / 1e6, 0, 'f', 1)
        .arg(bytes / double(textSize), 0, 'f', 2);
  };
  if (freshInflate)
    notes = QStringLiteral("open in a fresh process over read and inflate in a fresh process (%1 ms): %2x\n")
                .arg(*freshInflate, 0, 'f', 1)
                .arg(*open / *freshInflate, 0, 'f', 2);
  notes += QStringLiteral(
               "memory after the first paint minus before the load: %1 (aim <= 3x)\n"
               "memory of the whole start, the window's own included: %2")
               .arg(megabytes(*grown), megabytes(*whole));

  // The start on a file that another program wrote: every balance is new to the program.
  {
    const QString foreign = home.filePath("Fremd.dbKonto");
    const QString pristine = home.filePath("Fremd.original");
    qsizetype foreignSize = 0;
    if (!WriteCompressedDatabase(pristine, bookings, foreignSize, false)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(pristine));
      return 1;
    }
    SetUpHome(home, foreign);
    std::unique_ptr<Tfrm_Main> window;
    const double start = TimeStart(window, [&] {
      QFile::remove(foreign);
      QFile::copy(pristine, foreign);
    });
    window.reset();
    FinishPendingSave();
    Row("start to first painted list, another program's file", start, baseline, 6);
    SetUpHome(home, fn);
  }

  std::unique_ptr<Tfrm_Main> window;
  const double start = TimeStart(window, [] {});
  Row("start to first painted list", start, baseline, 6);
  TCSVTableList* konto = Data().CurrentKontoTable;
  if (!konto || konto->DataList.Count() < bookings / 2) {
    std::fprintf(stderr, "the large account is not current\n");
    return 1;
  }
  TBookingsPage* page = window->Buchungen;
  QWidget* list = page->BookingList->sgBill->viewport();
  // What follows a change of the bookings: the save, the refresh and the painted list.
  const auto saveAndShow = [&] {
    window->TF->IsChanged = true;
    SaveDataFile();
    window->RefreshBookings();
    Paint(list);
  };

  // What OK in "Beleg buchen" does: the booking is stored (and saved) by the dialog's command, the
  // page shows the list anew and selects it.
  int booking = 0;
  const double store = Best([&] { FinishPendingSave(); },
                            [&] {
                              BelegRequest request;
                              request.Mode = {BelegKind::Ausgabe, BelegSetup::Neu};
                              request.Input = {.Datum = EncodeDate(2024, 6, 15),
                                               .Buchungstext = QStringLiteral("Einkauf %1").arg(++booking),
                                               .Empfaenger = QStringLiteral("Großmarkt Nord"),
                                               .Kategorie = QStringLiteral("Lebensmittel"),
                                               .Betrag = QStringLiteral("12,34")};
                              request.KontoText = QStringLiteral("Girokonto");
                              const BelegOutcome outcome = StoreBeleg(Data(), request);
                              page->Refresh();
                              page->BookingList->SelectRecord(konto->RecordIndexOfID(outcome.RecordID));
                              Paint(list);
                            });
  FinishPendingSave();
  Row("one booking stored (save, refresh, paint)", store, baseline, 1);

  const double switchAccount = Best([&] { window->LoadkontofileEx("Bargeld"); },
                                    [&] {
                                      window->LoadkontofileEx("Girokonto");
                                      Paint(list);
                                    });
  Row("switch account", switchAccount, baseline, 2);

  TSortHeaderView* header = page->BookingList->sghc1;
  const double sort = Best([&] { emit header->captionClicked(1, "Datum"); },
                           [&] {
                             emit header->captionClicked(5, "Empfänger");
                             Paint(list);
                           });
  emit header->captionClicked(1, "Datum");
  Row("sort by another column (payee)", sort, baseline, 2);

  const double evaluation = Best([&] { window->ShowPage("Buchungen"); },
                                 [&] {
                                   window->ShowPage("Auswertung");
                                   Paint(window.get());
                                 });
  window->ShowPage("Buchungen");
  Row("open the evaluation page", evaluation, baseline, 2);

  window->Suchen1->trigger();
  Tf_Search* search = window->f_Search;
  search->edFind->setText("*");
  const double find = Best([] {},
                           [&] {
                             search->bnStartClick();
                             Paint(search);
                           });
  const QList<SearchHit> hits = search->Hits();
  Row(QStringLiteral("search \"*\" (%1 hits)").arg(hits.size()), find, baseline, 2);

  QList<int> columns;
  for (int c = 0; c < SearchColumnTitles().size() - 1; ++c) columns << c;
  const QString exported = home.filePath("Export.csv");
  const double csv = Best([] {},
                          [&] {
                            QString notice;
                            const QByteArray bytes = ExportHitsBytes(hits, columns, {}, &notice);
                            WriteExportFile(exported, bytes);
                          });
  Row("export all hits as CSV", csv, baseline, 2);
  search->close();

  // The statement import, step by step.
  const QByteArray statement = StatementCsv(kImportRows);
  TImportGrid grid;
  const double read = Best([&] { grid = TImportGrid(); },
                           [&] {
                             const QStringList lines = ImportTextLines(statement);
                             ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true);
                             ApplyImportContext(grid, ImportContexts().first(), 2024);
                           });
  Row("import 20,000 rows: read the file", read, baseline, 2);
  TImportGridView gridView;
  gridView.resize(800, 500);
  gridView.show();
  const double showGrid = Best([] {},
                               [&] {
                                 gridView.SetGrid(grid);
                                 AutoSizeGridColumns(gridView);
                                 Paint(&gridView);
                               });
  gridView.hide();
  Row("import 20,000 rows: show the grid", showGrid, baseline, 2);
  TStatementPlan plan;
  const double planning = Best([] {}, [&] { plan = PlanStatementBookings(grid, QString(), *konto, 2024); });
  Row(QStringLiteral("import 20,000 rows: plan (%1 bookable)").arg(plan.BookableCount()), planning, baseline,
      2);
  const double report = Best([] {},
                             [&] {
                               TF_ImportReport dialog(plan, "Girokonto", window.get());
                               dialog.show();
                               Paint(&dialog);
                             });
  Row("import 20,000 rows: report", report, baseline, 2);
  const TRecordLines before = konto->DataList;
  const double commit = Best(
      [&] {
        FinishPendingSave();
        konto->DataList = before;
        konto->SetKeyData();
        window->RefreshBookings();
      },
      [&] {
        CommitStatementBookings(*konto, plan);
        saveAndShow();
      });
  FinishPendingSave();
  Row("import 20,000 rows: book, save, refresh", commit, baseline, 2);
  window.reset();
  FinishPendingSave();
  ResetData();
  const double fastest = std::min(baseline, inflate());
  std::printf("%-44s %9.1f ms\n", "baseline: read and inflate with zlib", fastest);
  for (const TStep& step : steps) Report(qPrintable(step.what), step.ms, fastest, step.aim);
  std::printf("%s\n", qPrintable(notes));
  std::fflush(stdout);
  return 0;
}

}  // namespace

// The child process of the opening: opens the database once and prints the window thread's CPU
// milliseconds.
int OpenOnce(const QString& fn) {
  QTemporaryDir home;
  SetUpHome(home, fn);
  TCSVTableFile tf;
  const double start = ThreadCpuMs();
  const bool opened = LoadKontenDB(tf, Data(), fn);
  const double ms = ThreadCpuMs() - start;
  ReleaseDatabase(tf, Data());
  ResetData();
  if (!opened)
    return 1;
  std::printf("%.3f\n", ms);
  return 0;
}

// The child process of the baseline in a fresh process: reads and inflates the database once and
// prints the thread's CPU milliseconds.
int InflateOnce(const QString& fn, qsizetype textSize) {
  const double start = ThreadCpuMs();
  const qsizetype size = ReadAndInflate(fn, textSize);
  const double ms = ThreadCpuMs() - start;
  if (size != textSize)
    return 1;
  std::printf("%.3f\n", ms);
  return 0;
}

// The child processes of the memory figures: how many bytes the process grew by up to the first
// painted list. With `fromTheLoad` the window of a first start, painted, opens the database, and
// the growth counts from before the load; otherwise the window starts on the database, and it
// counts from before the window.
int WindowMemory(const QString& fn, bool fromTheLoad) {
  QTemporaryDir home;
  SetUpHome(home, fromTheLoad ? QString() : fn);
  qint64 before = ResidentBytes(), after = 0;
  {
    Tfrm_Main window;
    window.resize(1200, 800);
    window.show();
    Paint(&window);
    if (fromTheLoad) {
      before = ResidentBytes();
      if (!window.OpenKontenDBFile(fn))
        return 1;
      Paint(&window);
    }
    after = ResidentBytes();
  }
  FinishPendingSave();
  ResetData();
  std::printf("%lld\n", qlonglong(after - before));
  return 0;
}

int main(int argc, char** argv) {
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  SetCurrentUserNameForTests(QStringLiteral("bench"));
  if (argc == 3 && qstrcmp(argv[1], "--open-once") == 0)
    return OpenOnce(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && qstrcmp(argv[1], "--start-once") == 0)
    return WindowMemory(QString::fromLocal8Bit(argv[2]), false);
  if (argc == 4 && qstrcmp(argv[1], "--inflate-once") == 0)
    return InflateOnce(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
  if (argc == 3 && qstrcmp(argv[1], "--open-in-window") == 0)
    return WindowMemory(QString::fromLocal8Bit(argv[2]), true);
  // The database of a size, kept for a profiler run of --open-once or --start-once.
  qsizetype textSize = 0;
  if (argc == 4 && qstrcmp(argv[1], "--write") == 0)
    return WriteCompressedDatabase(QString::fromLocal8Bit(argv[3]), QByteArray(argv[2]).toInt(), textSize)
               ? 0
               : 1;
  std::vector<int> sizes;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (qstrcmp(argv[i], "--quick") == 0)
      quick = true;
    else
      sizes.push_back(QByteArray(argv[i]).toInt());
  }
  if (sizes.empty())
    sizes = {10000, 100000, 300000};
  std::printf("The main window's steps, as ratios to reading and inflating the database with zlib\n");
  for (const int bookings : sizes) {
    runs = quick && bookings >= 300000 ? 1 : kWindowRuns;
    if (BenchOneSize(bookings) != 0)
      return 1;
  }
  return 0;
}
