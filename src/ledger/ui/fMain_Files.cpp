// The commands of the file menu (open, new, save, save as, close, file properties) and the
// switching of the current account.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "book/DataCommands.h"
#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ReopenList.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/DuePanel.h"
#include "ledger/ui/EvaluationPanel.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/fMain.h"
#include "output/BackupRestore.h"
#include "output/FilePassword.h"
#include "output/ui/fileprop.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/IniFile.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"

namespace {
const QString OpenFilter = QStringLiteral("Kontendateien (*.dbKonto);;Alle Dateien (*)");
const QString SaveFilter = QStringLiteral("Kontendateien (*.dbKonto)");
const QString kLoadedHint = QStringLiteral("Aktuell geladen: ");

// The chosen name with the database extension in place of its own.
QString WithDatabaseExtension(const QString& fileName) {
  const QFileInfo file(fileName);
  const QString name = file.fileName();
  const int dot = name.lastIndexOf('.');
  const QString stem = dot > 0 ? name.left(dot) : name;
  return file.dir().filePath(stem + DatabaseExtension);
}
}  // namespace

QString Tfrm_Main::CategoriesFile() const {
  return DefaultCategoriesFile(Data().Datapath, QvTools().ResourcesDir, GetExeDir());
}

// Another database is about to replace the open one: a write under way is finished and unsaved
// changes are written first, or, where that failed, into a file the user chooses. False when
// neither was done; the open database then stays.
bool Tfrm_Main::SaveBeforeReplacing() {
  QString failure;
  if (WaitForSave(&failure))
    return true;
  return !failure.isEmpty() && SaveElsewhere(failure);
}

// The database about to be replaced leaves the reopen list when it is the one made at the first
// start and was never used: nobody means to open it again.
void Tfrm_Main::ForgetUnusedStartDatabase() {
  const QString file = TF->Filename;
  if (file.isEmpty() || !IsUnusedNewDatabase(Data()))
    return;
  if (file != startCreatedFile_ && QFileInfo(file) != QFileInfo(Data().Datapath + "/" + DefaultDatabaseName))
    return;
  ForgetReopen(WindowSettings.ReopenFiles, file);
  RebuildReopenMenu();
}

bool Tfrm_Main::OpenKontenDBFile(const QString& FN, const QString& password) {
  if (!SaveBeforeReplacing())
    return false;
  if (QFileInfo(FN) != QFileInfo(TF->Filename))
    ForgetUnusedStartDatabase();
  if (!OpenKontenDB(*TF, Data(), FN, password)) {
    // Another program has the file open: the database open here stays.
    if (TF->Filename.isEmpty())
      ShowClosedState();
    return false;
  }
  Data().LastKontenDBFile = FN;
  ShowOpenDatabase();
  ShowPage(QStringLiteral("Buchungen"));
  HandleReopenMenu(FN);
  StartSaveTimer();
  return true;
}

void Tfrm_Main::mnu_OpenClick() {
  const QString fileName = Ui().OpenFileName(QStringLiteral("Öffnen"), Data().Datapath, OpenFilter);
  if (!fileName.isEmpty())
    OpenKontenDBFile(fileName);
}

void Tfrm_Main::Neu1Click() {
  TDataState& data = Data();
  data.NewKontoName.clear();
  QString name;
  if (!InputDialog(
          QStringLiteral("Neue Datei"),
          QStringLiteral("Bitte Dateinamen eingeben (ohne Punkt und andere Zeichen, die in Dateinamen "
                         "nicht erlaubt sind)."),
          name, false, QString(), QStringLiteral("Dateiname:")))
    return;
  QString fileName;
  const QString refused = NewDatabaseNameError(name, data.Datapath, &fileName);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  if (!SaveBeforeReplacing())
    return;
  ForgetUnusedStartDatabase();
  NewKontenDB(*TF, data, fileName, CategoriesFile(), Date());
  // Written at once, so quitting right away keeps it.
  SaveDataFile();
  data.LastKontenDBFile = fileName;
  ShowOpenDatabase();
  ShowPage(QStringLiteral("Buchungen"));
  HandleReopenMenu(fileName);
  StartSaveTimer();
}

void Tfrm_Main::Speichern1Click() {
  SaveDataFile();
}

void Tfrm_Main::Speichernunter1Click() {
  // The database's own name is proposed, in its own folder.
  const QString chosen = Ui().SaveFileName(QStringLiteral("Speichern unter"), TF->Filename, SaveFilter);
  if (chosen.isEmpty())
    return;
  const QString fileName = WithDatabaseExtension(chosen);
  if (const QString refused =
          RefusedSaveAsTarget(fileName, BackupFolder(Data().BackupPath, QvTools().ProgDataDir));
      !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  // The chooser asked only about the name typed; another existing file is asked about here.
  if (QFileInfo(fileName) != QFileInfo(chosen) && QFileInfo(fileName) != QFileInfo(TF->Filename) &&
      !MayReplaceFile(fileName, QStringLiteral("Speichern unter")))
    return;
  // What is still being written belongs to the old file; what is not saved yet goes into the new
  // one (the old file may be refused: another program changed it).
  FinishPendingSave();
  TDatabaseFileSwitch fileSwitch;
  if (!fileSwitch.Begin(Data(), fileName))
    return;
  const QString oldFile = TF->Filename;
  const bool changed = TF->IsChanged;
  TF->Filename = fileName;
  TF->IsChanged = true;
  QString failure;
  if (!WaitForSave(&failure)) {
    // The work stays with the file it came from; the new name holds nothing of it.
    TF->Filename = oldFile;
    TF->IsChanged = changed;
    TF->LastSaveError.clear();
    Ui().ShowMessage(
        (failure.isEmpty() ? QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden.").arg(fileName)
                           : failure) +
        QStringLiteral("\n\nDie Kontendatei bleibt \"%1\"; Ihre Änderungen werden weiter dort gespeichert.")
            .arg(oldFile));
    return;
  }
  // From now on the work goes into the new file: everything that names the file says so.
  fileSwitch.Commit(Data());
  Data().LastKontenDBFile = fileName;
  ShowDatabaseFile();
  HandleReopenMenu(fileName);
}

void Tfrm_Main::Schliessen1Click() {
  if (!SaveBeforeReplacing())
    return;
  SaveTimer->stop();
  ReleaseDatabase(*TF, Data());
  Data().LastKontenDBFile.clear();
  // Closed on purpose: the next start stays closed instead of making a new database.
  Data().ClosedByUser = true;
  TMemIniFile ini(QvTools().IniPath);
  WriteOpenedDatabase(ini, Data(), QString());
  SaveSettingsFile(ini);
  ShowClosedState();
}

void Tfrm_Main::EigenschaftenPassword1Click() {
  if (TF->Filename.isEmpty())
    return;
  // The password takes effect on disk before the user goes on.
  WaitForSave();
  const QString before = TF->PassWord;
  Tf_fileprop dialog(PasswordAccessOf(*TF), this);
  Ui().ExecDialog(dialog);
  if (TF->IsChanged)
    WaitForSave();
  // The copies the backup holds of the file need the password from now on too.
  QStringList failures;
  {
    const TBusyCursor busy;
    failures = EncryptBackupCopies(TF->Filename, BackupFolder(Data().BackupPath, QvTools().ProgDataDir),
                                   before, TF->PassWord);
  }
  if (!failures.isEmpty())
    Ui().ShowMessage(QStringLiteral("Nicht alle Sicherungskopien der Kontendatei sind mit dem Passwort "
                                    "geschützt:\n") +
                     failures.join(QLatin1Char('\n')));
}

// The window after a database was opened or created.
void Tfrm_Main::ShowOpenDatabase() {
  ShowDatabaseFile();
  EnableDisableButtons(true);
  ShowCurrentKonto();
}

// The open database's file: in the settings (for the next start), the caption and the status bar.
void Tfrm_Main::ShowDatabaseFile() {
  Data().ClosedByUser = false;
  TMemIniFile ini(QvTools().IniPath);
  WriteOpenedDatabase(ini, Data(), TF->Filename);
  SaveSettingsFile(ini);
  ShowFileSize();
  setWindowTitle(GetProgCaption());
  ShowFileLine();
  // The account panel's hint follows the file to its new name.
  ShowLoadedHint();
}

// The account panel's hint names the database of the account shown, however it came to be shown.
void Tfrm_Main::ShowLoadedHint() {
  pnKonto->setToolTip(Data().CurrentKonto && TF ? kLoadedHint + TF->Filename : QString());
}

void Tfrm_Main::ShowFileLine() {
  osbPanels2->setText(QStringLiteral(" Datei: ") + (TF ? TF->Filename : QString()));
}

// No database: nothing refers to tables, no file name, the commands that need one are off.
void Tfrm_Main::ShowClosedState() {
  SaveTimer->stop();
  Data().KontoFileName.clear();
  setWindowTitle(ProgTitle);
  osbpanels1->setText(QStringLiteral("0"));
  EnableDisableButtons(false);
  ShowPage(QStringLiteral("Buchungen"));
  ShowCurrentKonto();
}

void Tfrm_Main::ReleaseTables() {
  categoriesCollected_ = false;
  Faellig->Detach();
  Zahlungen->SetTable(nullptr);
  Auswertung->Detach();
  Buchungen->BookingList->SetTable(nullptr);
}

void Tfrm_Main::TablesPutBack() {
  // A failed change put its tables back: the lists show what the tables hold again.
  RefreshBookings();
  nbAktionPageChanged();
}

void Tfrm_Main::ShowCurrentKonto() {
  const TDataState& data = Data();
  const TKonto* konto = data.CurrentKonto;
  pnKonto->setText(konto ? QStringLiteral("  ") + CaptionText(konto->KontoName) : QString());
  ShowLoadedHint();
  const KontoInfoText info = konto && konto->csvlKonto ? KontoInfo(*konto->csvlKonto) : KontoInfoText{};
  lbKontoInfo->setText(info.Caption);
  lbKontoInfo->setToolTip(info.Hint);
  ShowFileLine();
  Buchungen->BookingList->SetTable(data.CurrentKontoTable);
  ShowPositionText(QStringLiteral("Buchungen"), Buchungen->BookingList->PositionText());
  emit CurrentKontoChanged();
}

bool Tfrm_Main::LoadkontofileEx(const QString& AName) {
  if (!SelectKonto(Data(), AName))
    return false;
  EnableDisableButtons(true);
  ShowCurrentKonto();
  return true;
}

bool Tfrm_Main::MakeNewKontoFile(const QString& S, bool DoSave) {
  const QString refused = KontoNameError(Data(), KontoNameFromTitle(S));
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return false;
  }
  AddNewKontoCommand(*TF, Data(), S, Date(), DoSave);
  setWindowTitle(GetProgCaption());
  EnableDisableButtons(true);
  ShowCurrentKonto();
  return true;
}

void Tfrm_Main::pnKontoMouseUp() {
  PopKonten->clear();
  for (const TKonto* konto : Data().KontoList) {
    const QString name = konto->KontoName;
    QAction* entry = PopKonten->addAction(CaptionText(name), this, [this, name] { LoadkontofileEx(name); });
    entry->setToolTip(name);
    entry->setCheckable(true);
    entry->setChecked(konto == Data().CurrentKonto);
  }
  PopKonten->addSeparator();
  PopKonten->addAction(Kontenverwaltung1);
}

void Tfrm_Main::ShowFileSize() {
  osbpanels1->setText(TF && QFileInfo::exists(TF->Filename) ? FormatFileSize(FileSizeOf(TF->Filename))
                                                            : QStringLiteral("0"));
}
