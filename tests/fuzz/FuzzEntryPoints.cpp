#include "fuzz/FuzzEntryPoints.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "ledger/AutoBackup.h"
#include "ledger/BookingFacts.h"
#include "ledger/KontenDB.h"
#include "ledger/StatementBookings.h"
#include "output/BackupRestore.h"
#include "output/HelpContainer.h"
#include "output/StatementImport.h"
#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "rtl/IniFile.h"
#include "store/QV_Table.h"
#include "store/TableFileCodec.h"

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

// The database file: its plain, compressed and encrypted layers, the tables, and the booking
// facts every account list is built from.
void RunTableFile(const QByteArray& bytes) {
  TCSVTableFile tf;
  try {
    if (tf.LoadFromFile(WriteInput(QStringLiteral("Fuzz.dbKonto"), bytes), QString())) {
      for (const TCSVTableList* table : tf.TheTableList)
        if (table->FieldDef(QStringLiteral("Datum")))
          ReadBookingFacts(*table, QDate(2024, 5, 15));
      tf.GetPlainText();
    }
  } catch (const Exception&) {
  }
  qDeleteAll(tf.TheTableList);
  tf.TheTableList.clear();
}

void RunHelpContainer(const QByteArray& bytes) {
  try {
    const THelpContainer help(WriteInput(QStringLiteral("Fuzz.cHelp"), bytes));
    const QString toc = help.TocEntryName();
    if (!toc.isEmpty())
      if (const std::optional<QString> text = help.ReadHelpText(toc))
        ParseHelpToc(SplitHelpLines(*text));
    ApplyHelpCaptionList(help.ReadHelpText(HelpCaptionListName));
    for (const QString& line : help.DirectoryLines()) help.ReadHelpEntry(line.section(QChar(1), 0, 0));
  } catch (const Exception&) {
  }
}

// What the import window does with a grid: every context, the column check and the plan of the
// bookings it would make in an empty account.
void CheckGrid(const TImportGrid& grid) {
  static const std::unique_ptr<TCSVTableList> konto(NewKontoTable(QStringLiteral("Giro.konto")));
  for (const QString& context : ImportContexts()) {
    TImportGrid copy = grid;
    ApplyImportContext(copy, context, 2024);
    if (ImportColumnsProblem(copy).isEmpty())
      PlanStatementBookings(copy, QString(), *konto, 2024);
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
  TImportGrid grid;
  if (ReadExcelPreview(grid, bytes, true))
    CheckGrid(grid);
}

void RunIniFile(const QByteArray& bytes) {
  TMemIniFile ini(WriteInput(QStringLiteral("Fuzz.cfg"), bytes));
  for (const QString& section : ini.ReadSections()) {
    for (const QString& key : ini.ReadSection(section)) {
      ini.ReadString(section, key, QString());
      ini.ReadInteger(section, key, 0);
    }
    ini.ReadSectionValues(section);
  }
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
