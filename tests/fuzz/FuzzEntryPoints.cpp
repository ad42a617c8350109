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
  const QByteArray second = again.GetPlainText();
  const bool sameText = second == text;
  if (!sameText && std::getenv("TALLIBO_FUZZ_VERBOSE")) {
    // Where the two texts part, and their lines there.
    qsizetype at = 0;
    while (at < text.size() && at < second.size() && text[at] == second[at]) ++at;
    const qsizetype from = text.lastIndexOf('\n', at) + 1;
    if (const char* dump = std::getenv("TALLIBO_FUZZ_DUMP")) {
      QFile a(QString::fromLocal8Bit(dump) + ".1"), b(QString::fromLocal8Bit(dump) + ".2");
      if (a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly)) {
        a.write(text);
        b.write(second);
      }
    }
    std::fprintf(stderr, "saved texts part at byte %lld:\n  first:  %s\n  second: %s\n", (long long)at,
                 text.mid(from, text.indexOf('\n', at) - from).toPercentEncoding(" =").constData(),
                 second.mid(from, second.indexOf('\n', at) - from).toPercentEncoding(" =").constData());
  }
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

// What the pages show of a database: every table with its fields, its records and, for an
// account, the sums of "Ein" and "Aus". A save followed by an open must show the same.
struct ShownTable {
  QString Title;
  QStringList Fields;
  QStringList RecordIds;
  quint64 In = 0, Out = 0;  // cents, wrapping: only compared
  bool operator==(const ShownTable&) const = default;
};
using ShownDatabase = std::vector<ShownTable>;

ShownDatabase WhatPagesShow(const TCSVTableFile& tf) {
  ShownDatabase shown;
  for (const TCSVTableList* table : tf.TheTableList) {
    ShownTable t;
    t.Title = table->TableName;
    for (const auto& def : table->Fieldlist) t.Fields << def->Feldname;
    const TCSVFieldDef2* in = table->FieldDef(Field::Ein);
    const TCSVFieldDef2* out = table->FieldDef(Field::Aus);
    for (int i = 0; i < table->DataList.Count(); ++i) {
      t.RecordIds << table->RecordID(i);
      if (in)
        t.In += quint64(TMoney::FromStored(table->FieldValue(in, i, false)).Cents());
      if (out)
        t.Out += quint64(TMoney::FromStored(table->FieldValue(out, i, false)).Cents());
    }
    shown.push_back(std::move(t));
  }
  return shown;
}

// A plain file's table starts: every line that begins with the header mark, after a byte-order
// mark or blanks, starts a table; so does a mark that ends a line after other text (blanks may
// follow) when the next line is "@csv-fielddef" (a file joined behind one without its last line
// break). -1 when the bytes are not a plain table file.
int PlainTableStarts(const QByteArray& bytes) {
  static const QByteArray mark = QByteArrayLiteral("@csv-quorvelan-file");
  static const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
  // Lines end at LF, CR LF or a lone CR; a line starts a table after its byte-order marks and
  // then blanks.
  QByteArray text = bytes;
  text.replace("\r\n", "\n").replace('\r', '\n');
  const QList<QByteArray> lines = text.split('\n');
  int starts = 0;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QByteArrayView line(lines[i]);
    while (line.startsWith(bom)) line = line.sliced(bom.size());
    while (line.startsWith(' ') || line.startsWith('\t')) line = line.sliced(1);
    while (line.endsWith(' ') || line.endsWith('\t')) line.chop(1);
    if (line.startsWith(mark))
      ++starts;
    else if (i > 0 && line.endsWith(mark) && i + 1 < lines.size()) {
      QByteArrayView next(lines[i + 1]);
      while (next.startsWith(bom)) next = next.sliced(bom.size());
      if (next.compare(QByteArrayView("@csv-fielddef"), Qt::CaseInsensitive) == 0)
        ++starts;
    }
  }
  const QByteArrayView head =
      bytes.startsWith(bom) ? QByteArrayView(bytes).sliced(bom.size()) : QByteArrayView(bytes);
  return head.startsWith(mark) ? starts : -1;
}

// Opens path as the program opens a database and computes its pages. Nothing when it does not open.
std::optional<ShownDatabase> OpenAndShow(TCSVTableFile& database, TDataState& data, const QString& path) {
  try {
    if (!LoadKontenDB(database, data, path))
      return std::nullopt;
    ComputePages(data);
  } catch (const Exception&) {
    return std::nullopt;
  }
  return WhatPagesShow(database);
}

// An open database saved plain, compressed and encrypted opens again as it was shown: the program
// never writes a file that loses something the pages showed, once or later.
void CheckSavesKeepWhatIsShown(TCSVTableFile& database, TDataState& data, const ShownDatabase& shown) {
  struct Way {
    const char* file;
    bool compress;
    const char* password;
  };
  for (const Way way : {Way{"Plain.dbKonto", false, ""}, Way{"Packed.dbKonto", true, ""},
                        Way{"Locked.dbKonto", true, "Geheim"}}) {
    const QString path = WriteInput(QString::fromLatin1(way.file), QByteArray());
    database.PassWord = QString::fromLatin1(way.password);
    if (!database.SaveToFile(path, way.compress))
      Violated("an open database cannot be saved");
    TCSVTableFile again;
    data.TF = &again;
    const std::optional<ShownDatabase> reopened = OpenAndShow(again, data, path);
    ReleaseDatabase(again, data);
    data.TF = &database;
    if (!reopened)
      Violated("a saved database does not open");
    if (*reopened != shown) {
      if (std::getenv("TALLIBO_FUZZ_VERBOSE"))
        for (const ShownDatabase* db : {&shown, &*reopened}) {
          std::fprintf(stderr, "--\n");
          for (const ShownTable& t : *db)
            std::fprintf(stderr, "%s fields=%lld (%s) records=%lld in=%llu out=%llu\n", qPrintable(t.Title),
                         (long long)t.Fields.size(), qPrintable(t.Fields.join(u',')),
                         (long long)t.RecordIds.size(), (unsigned long long)t.In, (unsigned long long)t.Out);
        }
      if (std::getenv("TALLIBO_FUZZ_VERBOSE"))
        for (size_t t = 0; t < std::min(shown.size(), reopened->size()); ++t)
          for (const QString& id : shown[t].RecordIds)
            if ((*reopened)[t].RecordIds.count(id) != shown[t].RecordIds.count(id))
              std::fprintf(stderr, "%s: record %s shown %lld times, reopened %lld\n",
                           qPrintable(shown[t].Title), qPrintable(id),
                           (long long)shown[t].RecordIds.count(id),
                           (long long)(*reopened)[t].RecordIds.count(id));
      Violated("a saved database opens with other accounts, fields, records or sums than were shown");
    }
  }
}

// The database file: its plain, compressed and encrypted layers, the tables, the booking facts
// every account list is built from, the round trip of a save, and the opening of the file as a
// database with what its pages compute; what the pages show stays through a save in every form.
void RunTableFile(const QByteArray& bytes) {
  const QString path = WriteInput(QStringLiteral("Fuzz.dbKonto"), bytes);
  TCSVTableFile tf;
  bool loaded = false;
  try {
    loaded = tf.LoadFromFile(path, QString());
  } catch (const Exception&) {
  }
  if (loaded) {
    const int starts = PlainTableStarts(bytes);
    if (starts >= 0 && starts != tf.TheTableList.size()) {
      if (std::getenv("TALLIBO_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%d header lines, %lld tables\n", starts, (long long)tf.TheTableList.size());
      Violated("a plain file opens with another number of tables than header lines");
    }
    for (const TCSVTableList* table : tf.TheTableList)
      if (table->FieldDef(QStringLiteral("Datum")))
        ReadBookingFacts(*table, QDate(2024, 5, 15));
    CheckRoundTrip(tf);
  }
  FreeTables(tf);

  TDataState& data = Data();
  TCSVTableFile database;
  data.TF = &database;
  if (const std::optional<ShownDatabase> shown = OpenAndShow(database, data, path))
    CheckSavesKeepWhatIsShown(database, data, *shown);
  ReleaseDatabase(database, data);
  data.TF = nullptr;
}

// The data of an older version, converted as at the first start: the bytes stand for an account
// file and for the planned payments of such a folder. The database made of them keeps what its
// pages show through a save.
void RunOldVersion(const QByteArray& bytes) {
  QTemporaryDir folder;
  for (const QString& name : {QStringLiteral("Giro.konto"), OldZahlungenFileName}) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes);
  }
  TDataState& data = Data();
  TCSVTableFile database;
  data.TF = &database;
  try {
    ConvertOldData(database, data, folder.path(), QString(), EncodeDate(2024, 5, 15));
    ComputePages(data);
    CheckSavesKeepWhatIsShown(database, data, WhatPagesShow(database));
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
// without reaching any other code. A year of a busy account (1,000 rows of 12 columns) is checked.
constexpr qint64 kCheckedGridCells = 12'000;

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

// The register of the automatic backup, read as the backup and the restore read it, and used as
// a save uses it: the backup of two databases of the same name from different folders, once a
// day and once an hour, with the hostile register in place.
void RunBackupRegister(const QByteArray& bytes) {
  QTemporaryDir folder;
  const QString backupPath = folder.filePath(QStringLiteral("Sicherung"));
  QDir().mkpath(backupPath);
  const QString path = QDir(backupPath).filePath(BackupRegisterName);
  {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes);
  }
  LoadBackupRegister(path);
  FindBackupCopies(QStringLiteral("Haushalt.dbKonto"), backupPath);
  BackupSettings settings{backupPath, true, true};
  for (const QString& owner : {QStringLiteral("Anna"), QStringLiteral("Bert")}) {
    QDir(folder.path()).mkpath(owner);
    const QString database = folder.filePath(owner + QStringLiteral("/Haushalt.dbKonto"));
    QFile file(database);
    if (file.open(QIODevice::WriteOnly))
      file.write(owner.toUtf8());
    file.close();
    const BackupOutcome outcome =
        AutoBackup(database, settings, folder.path(), QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
    for (const QString& copy : outcome.Copies) {
      QFile written(copy);
      if (!written.open(QIODevice::ReadOnly) || written.readAll() != owner.toUtf8())
        Violated("a backup copy does not hold the database it was made of");
    }
  }
  FindBackupCopies(QStringLiteral("Haushalt.dbKonto"), backupPath);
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
      {QStringLiteral("oldversion"), RunOldVersion},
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
