#include "fuzz/FuzzEntryPoints.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "book/AssetOverview.h"
#include "book/BookingBalance.h"
#include "book/BookingFacts.h"
#include "book/BookingIndex.h"
#include "book/DatabaseFiles.h"
#include "book/DuePayments.h"
#include "book/Evaluation.h"
#include "book/ImportContexts.h"
#include "book/KontenDB.h"
#include "book/PaymentEntry.h"
#include "book/PaymentPlan.h"
#include "book/Persons.h"
#include "book/StatementBookings.h"
#include "book/StatementImport.h"
#include "ledger/MainSettings.h"
#include "ledger/ReopenList.h"
#include "output/BackupRestore.h"
#include "output/HelpContainer.h"
#include "output/HelpText.h"
#include "output/OptionsSettings.h"
#include "output/UpdateCheck.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/IniFile.h"
#include "store/AutoBackup.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"
#include "store/WindowPlacement.h"
#include "store/data.h"

namespace {

// Answers every question with "Abbrechen" and shows nothing: a loader's message is no finding.
class QuietUi : public UiServices {
 public:
  void ShowMessage(const QString&) override {}
  int MessageDlg(const QString&, MsgKind, int, const QString&) override { return mrCancel; }
  bool InputQuery(const QString&, const QString&, QString&) override { return false; }
  bool PasswordQuery(const QString&, const QString&, QString&) override { return false; }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString ExistingDirectory(const QString&, const QString&) override { return {}; }
  bool OpenUrl(const QString&) override { return false; }
  int ExecDialog(QDialog&) override { return mrCancel; }
};

// The loaders read files: each input is written to one file of a folder kept for the run.
QString WriteInput(const QString& name, const QByteArray& bytes) {
  static QTemporaryDir dir;
  const QString path = dir.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(bytes);
  return path;
}

// A property that does not hold: the fuzzer takes the abort as a finding, the replay test fails.
[[noreturn]] void Violated(const char* what) {
  std::fprintf(stderr, "fuzz property violated: %s\n", what);
  std::abort();
}

void FreeTables(TCSVTableFile& tf) {
  qDeleteAll(tf.TheTableList);
  tf.TheTableList.clear();
}

// What a loaded file saves as loads again and saves as the same text: the program never writes a
// file its own loader refuses or reads differently.
void CheckRoundTrip(TCSVTableFile& tf) {
  const QByteArray text = tf.GetPlainText();
  TCSVTableFile again;
  bool loaded = false;
  try {
    loaded = again.LoadFromFile(WriteInput(QStringLiteral("Wieder.dbKonto"), text), QString());
  } catch (const Exception&) {
  }
  if (!loaded)
    Violated("the saved text does not load");
  const bool sameTables = again.TheTableList.size() == tf.TheTableList.size();
  const bool sameText = again.GetPlainText() == text;
  FreeTables(again);
  if (!sameTables)
    Violated("the saved text loads with another number of tables");
  if (!sameText)
    Violated("the saved text loads and saves differently");
}

// What the pages compute from an open database: the booking list with its balance, the overview,
// the evaluation of each account, the due list and the year plan of the planned payments.
void ComputePages(TDataState& data) {
  const QDate today = TheClock().today();
  for (TKonto* konto : data.KontoList) {
    TCSVTableList& table = *konto->csvlKonto;
    RefreshBookingList(table, QStringLiteral("Datum"), TBookingPeriod{}, QStringLiteral("a"));
    TBookingPeriod year;
    year.Quartal = qiAktuellesJahr;
    year.Year = today.year();
    RefreshBookingList(table, QStringLiteral("Aus"), year, QString());
    const KatWahlRows rows = MainCategoryRows(EvaluationCategories(data.KategorieList, &table), true);
    EvaluationOptions options;
    options.Period = PeriodOfTime(etGanzerZeitraum, Now());
    EvaluateAccount(table, rows, options);
  }
  std::vector<TOverviewRow> overview = CalcOverview(data.KontoList, today);
  SumOverview(overview);
  if (TCSVTableList* payments = data.ZahlungenTable) {
    CountDuePayments(*payments, today);
    SetSortedFaelligList(*payments, QStringLiteral("Fällige Zahlungen + 30 Tage"), today);
    SetSortedFilterList(*payments, QStringLiteral("Datum"), ZtRegelAusgaben, today);
    QList<int> records;
    for (int i = 0; i < payments->SortList().Count(); ++i) records << payments->SortList().Objects(i);
    BuildYearPlan(*payments, records, today.year());
    PaymentAnnualSum(*payments, ZtRegelAusgaben);
  }
}

// The database file: its plain, compressed and encrypted layers, the tables, the booking facts
// every account list is built from, the round trip of a save, and the opening of the file as a
// database with what its pages compute.
void RunTableFile(const QByteArray& bytes) {
  const QString path = WriteInput(QStringLiteral("Fuzz.dbKonto"), bytes);
  TCSVTableFile tf;
  bool loaded = false;
  try {
    loaded = tf.LoadFromFile(path, QString());
  } catch (const Exception&) {
  }
  if (loaded) {
    for (const TCSVTableList* table : tf.TheTableList)
      if (table->FieldDef(QStringLiteral("Datum")))
        ReadBookingFacts(*table, QDate(2024, 5, 15));
    CheckRoundTrip(tf);
  }
  FreeTables(tf);

  TDataState& data = Data();
  TCSVTableFile database;
  data.TF = &database;
  try {
    if (LoadKontenDB(database, data, path))
      ComputePages(data);
  } catch (const Exception&) {
  }
  ReleaseDatabase(database, data);
  data.TF = nullptr;
}

// The help viewer on a container: the table of contents, the caption list, every page as the pane
// shows it (the contents' topics and every entry of the directory), the contents filter and the
// full-text search.
void RunHelpContainer(const QByteArray& bytes) {
  std::optional<THelpContainer> help;
  try {
    help.emplace(WriteInput(QStringLiteral("Fuzz.cHelp"), bytes));
  } catch (const Exception&) {
    return;
  }
  // An entry that cannot be read is reported by the viewer and the others still open.
  const auto read = [&help](const QString& name) -> std::optional<QString> {
    try {
      return help->ReadHelpText(name);
    } catch (const Exception&) {
      return std::nullopt;
    }
  };
  THelpToc toc;
  const QString tocName = help->TocEntryName();
  if (!tocName.isEmpty())
    if (const std::optional<QString> text = read(tocName))
      toc = ParseHelpToc(SplitHelpLines(*text));
  ApplyHelpCaptionList(read(HelpCaptionListName));
  for (int node = 0; node < toc.Nodes.size(); ++node) {
    const QString link = toc.LinkOf(node);
    if (IsWebLink(link))
      continue;
    const QString topic = LinkTopicName(link);
    if (const std::optional<QString> page = read(topic))
      HelpPageHtml(*page);
    FindTocNodeForTopic(toc, topic);
  }
  for (const QString& line : help->DirectoryLines())
    if (const std::optional<QString> page = read(line.section(QChar(1), 0, 0)))
      HelpPageHtml(*page);
  const auto pageText = [&read](const QString& topic) -> std::optional<QString> {
    const std::optional<QString> page = read(topic);
    return page ? std::optional<QString>(HtmlToText(*page)) : std::nullopt;
  };
  for (const QString& text : {QStringLiteral("an"), QStringLiteral("Buchung"), QStringLiteral("ü")}) {
    FilterTocNodes(toc, text);
    FullTextSearch(toc, text, pageText);
  }
}

// Above this many cells the check per import context is skipped: a small damaged XLS file can ask
// for millions of cells, and copying those for every context would slow the fuzzer a hundredfold
// without reaching any other code.
constexpr qint64 kCheckedGridCells = 4096;

// What the import window does with a grid: every context, the column check and the plan of the
// bookings it would make in an account; the first plan that passes the check is committed into a
// fresh account, and planned and committed again, when every row is a duplicate.
void CheckGrid(const TImportGrid& grid) {
  if (qint64(grid.ColCount()) * grid.RowCount() > kCheckedGridCells)
    return;
  static const std::unique_ptr<TCSVTableList> empty(NewKontoTable(QStringLiteral("Giro.konto")));
  bool committed = false;
  for (const QString& context : ImportContexts()) {
    TImportGrid copy = grid;
    ApplyImportContext(copy, context, 2024);
    if (!ImportColumnsProblem(copy, context).isEmpty())
      continue;
    const TStatementPlan plan = PlanStatementBookings(copy, QStringLiteral("Anna"), *empty, 2024);
    if (committed)
      continue;
    committed = true;
    const std::unique_ptr<TCSVTableList> konto(NewKontoTable(QStringLiteral("Giro.konto")));
    AddOpeningRecord(*konto, EncodeDate(2024, 1, 1));
    CommitStatementBookings(*konto, plan);
    CommitStatementBookings(*konto, PlanStatementBookings(copy, QString(), *konto, 2024));
  }
}

void RunCsvStatement(const QByteArray& bytes) {
  const QStringList lines = ImportTextLines(bytes);
  if (lines.isEmpty())
    return;
  const QChar separator = DetectImportSeparator(lines);
  for (bool isHeader : {true, false}) {
    TImportGrid grid;
    if (ReadDelimitedLines(grid, lines, separator, isHeader))
      CheckGrid(grid);
  }
}

void RunXlsStatement(const QByteArray& bytes) {
  for (bool isHeader : {true, false}) {
    TImportGrid grid;
    if (ReadExcelPreview(grid, bytes, isHeader))
      CheckGrid(grid);
  }
}

// Every reader of the settings: the file itself, the main and database settings, the options, the
// reopen list, the persons, the update settings and the window positions of every section.
void RunIniFile(const QByteArray& bytes) {
  const QString path = WriteInput(QStringLiteral("Fuzz.cfg"), bytes);
  TMemIniFile ini(path);
  const QVector<TScreenRect> screens{{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                                     {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)}};
  for (const QString& section : ini.ReadSections()) {
    for (const QString& key : ini.ReadSection(section)) {
      const QString value = ini.ReadString(section, key, QString());
      ini.ReadInteger(section, key, 0);
      ini.ReadBool(section, key, false);
      WindowPosFromText(value, screens);
      ScreenKeyedPosFromText(value, screens);
    }
    ini.ReadSectionValues(section);
  }
  TDataState& data = Data();
  ReadDatabaseSettings(ini, data);
  MainWindowSettings window;
  ReadMainSettings(ini, data, window);
  ReadOptionsSettings(ini, data, QStringLiteral("/tmp"));
  ReadReopenList(ini);
  // The readers that open the settings file themselves.
  QvToolsState& tools = QvTools();
  const QString iniPath = std::exchange(tools.IniPath, path);
  ReadPersonData();
  ReadUpdateInterval();
  ReadUpdateType();
  ReadLastCheck();
  tools.IniPath = iniPath;

  ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("a\nb"));
  ini.Text();
}

// The register of the automatic backup, read as the backup and the restore read it.
void RunBackupRegister(const QByteArray& bytes) {
  const QString path = WriteInput(BackupRegisterName, bytes);
  LoadBackupRegister(path);
  FindBackupCopies(QStringLiteral("Haushalt.dbKonto"), QFileInfo(path).absolutePath());
}

}  // namespace

void InstallQuietUi() {
  InstallUiServices(std::make_unique<QuietUi>());
}

const std::vector<FuzzEntryPoint>& FuzzEntryPoints() {
  // An encrypted-looking input is tried with a password, so the decryption runs too.
  static const bool prompt = [] {
    SetDefaultPasswordPrompt([](const QString&) { return std::optional<QString>(QStringLiteral("Geheim")); });
    // Due lists, periods and balances depend on the day: one fixed day repeats every finding.
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 5, 15), QTime(12, 0))));
    return true;
  }();
  (void)prompt;
  static const std::vector<FuzzEntryPoint> entries{
      {QStringLiteral("tablefile"), RunTableFile},
      {QStringLiteral("helpcontainer"), RunHelpContainer},
      {QStringLiteral("csvstatement"), RunCsvStatement},
      {QStringLiteral("xlsstatement"), RunXlsStatement},
      {QStringLiteral("inifile"), RunIniFile},
      {QStringLiteral("backupregister"), RunBackupRegister},
  };
  return entries;
}

const FuzzEntryPoint* FindFuzzEntryPoint(const QString& name) {
  for (const FuzzEntryPoint& entry : FuzzEntryPoints())
    if (entry.Name == name)
      return &entry;
  return nullptr;
}
