#include "store/data.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <exception>
#include <memory>

#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "store/AutoBackup.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"

namespace {

// The automatic backup as the save routine runs it by default: at most once per save (BackupDone),
// with the data state's backup settings, the program data folder and the clock's time, all read on
// the window thread. The step it returns copies on the writer's thread and returns the causes of
// what failed; none when the latch is set.
BackupStep AutoBackupOfDataState(const QString& fileName) {
  TDataState& data = Data();
  // With both kinds of backup switched off there is nothing to copy, and no folder to make.
  if (data.BackupDone || (!data.SevenDaysBackup && !data.TwentyfourHourBackup))
    return {};
  const BackupSettings settings{data.BackupPath, data.SevenDaysBackup, data.TwentyfourHourBackup};
  const QString progDataDir = QvTools().ProgDataDir;
  const QDateTime now = TheClock().now();
  const QString password = data.TF ? data.TF->PassWord : QString();
  data.BackupDone = true;
  return [fileName, settings, progDataDir, now, password] {
    return AutoBackup(fileName, settings, progDataDir, now, password).Errors;
  };
}

std::unique_ptr<TDataState>& State() {
  static std::unique_ptr<TDataState> state = std::make_unique<TDataState>();
  return state;
}

QString WithoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// Shows a failure the first time its cause comes up: the save timer retries every few seconds and
// must not pile up message boxes. A success forgets the causes, so a new failure is news again.
void ReportOnce(QSet<QString>& reported, const QString& message) {
  if (reported.contains(message))
    return;
  reported.insert(message);
  Ui().ShowMessage(message);
}

// One message for everything a backup run failed at: a full disk fails every copy of the run.
void ReportBackupFailures(TDataState& data, const QStringList& causes) {
  if (causes.isEmpty()) {
    data.ReportedBackupFailures.clear();
    return;
  }
  ReportOnce(data.ReportedBackupFailures,
             QStringLiteral("Die automatische Sicherung ist fehlgeschlagen:\n%1\n\n"
                            "Die Datei wird trotzdem gespeichert.")
                 .arg(causes.join(QLatin1Char('\n'))));
}

// Asks the registered backup what to copy; a failure is reported and never stops the save.
BackupStep PrepareAutoBackup(TDataState& data, const QString& fileName) {
  if (!data.AutoBackup)
    return {};
  try {
    return data.AutoBackup(fileName);
  } catch (...) {
    ReportBackupFailures(data, {ExceptionText(std::current_exception())});
    return {};
  }
}

// The writer calls this from its own thread; the outcomes are taken on the window thread.
void WakeWindowThread() {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &DeliverSaveOutcomes, Qt::QueuedConnection);
}

bool HasFileName(const TCSVTableFile* tf) {
  // A database that failed to open, or none at all, has no file name and is never written; nor is
  // a table file that never got one (its placeholder name has no folder and would land wherever
  // the program was started).
  return tf && !tf->Filename.isEmpty() && tf->Filename.contains(QLatin1Char('/'));
}

// A database that was cut short when it was opened is written over only after the user's "Ja":
// what stood after the cut is then gone for good. The timer never asks; it leaves the data marked.
bool MayWriteOverIncompleteFile(TCSVTableFile& tf, SaveFailureReport report) {
  if (tf.IncompleteFile.isEmpty() || tf.IncompleteFile != tf.Filename)
    return true;
  if (report == SaveFailureReport::OncePerCause)
    return false;
  const int answer = Ui().MessageDlg(
      QStringLiteral(
          "Die Datei \"%1\" war beim Öffnen unvollständig. Soll sie jetzt mit dem gelesenen Stand "
          "und Ihren Änderungen überschrieben werden? Was nach der Abbruchstelle stand, ist dann "
          "endgültig verloren.\n\nMit \"Nein\" bleibt die Datei unverändert; Ihre Änderungen bleiben "
          "erhalten und lassen sich mit \"Speichern unter\" in eine andere Datei speichern.")
          .arg(QDir::toNativeSeparators(tf.Filename)),
      MsgKind::Confirmation, mbYes | mbNo);
  if (answer != mrYes) {
    tf.LastSaveError = QStringLiteral(
                           "Die Datei \"%1\" wurde nicht überschrieben, weil sie beim Öffnen "
                           "unvollständig war.")
                           .arg(QDir::toNativeSeparators(tf.Filename));
    return false;
  }
  tf.IncompleteFile.clear();
  return true;
}

// The outcome concerns the open database only while it is still the file that was written.
TCSVTableFile* DatabaseOf(TDataState& data, const SaveOutcome& outcome) {
  return data.TF == outcome.owner && data.TF->Filename == outcome.fileName ? data.TF : nullptr;
}

// Applies what the writer finished to the open database: a write clears the changed mark (unless
// the data changed after its snapshot), a failure is kept as the last save error.
void ApplyOutcomes(TDataState& data, const std::vector<SaveOutcome>& outcomes) {
  for (const SaveOutcome& outcome : outcomes) {
    TCSVTableFile* current = DatabaseOf(data, outcome);
    if (!current)
      continue;
    if (outcome.Written()) {
      current->IsChanged.ClearIfUnchangedSince(outcome.changes);
      current->LastTimeSave = Now();
      current->LastSaveError.clear();
    } else {
      current->LastSaveError = outcome.error;
    }
  }
}

// Another program saved the file: the user may put the work into a file of its own right away.
void OfferSaveAs(TDataState& data, const SaveOutcome& outcome) {
  if (!data.SaveAs) {
    Ui().ShowMessage(outcome.error);
    return;
  }
  if (Ui().MessageDlg(outcome.error + QStringLiteral("\n\nJetzt \"Speichern unter\" aufrufen?"),
                      MsgKind::Warning, mbYes | mbNo) != mrYes)
    return;
  // After the event that brought the outcome: a close or a replacement may be waiting on it. The
  // window may be gone by then.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app,
        [] {
          if (Data().SaveAs)
            Data().SaveAs();
        },
        Qt::QueuedConnection);
}

// Reports what the writer finished, in order (ApplyOutcomes has applied it). A failure is shown
// unless the same file was written again after it; with `failure` given it is handed back instead
// of shown. False when a write failed.
bool ReportOutcomes(TDataState& data, const std::vector<SaveOutcome>& outcomes, QString* failure) {
  bool allWritten = true;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const SaveOutcome& outcome = outcomes[i];
    if (outcome.backupRan)
      ReportBackupFailures(data, outcome.backupFailures);
    if (outcome.Written()) {
      data.ReportedSaveFailures.clear();
      continue;
    }
    allWritten = false;
    // Only the last write of a file tells how it stands now.
    const bool writtenAgain =
        std::any_of(outcomes.begin() + i + 1, outcomes.end(),
                    [&](const SaveOutcome& later) { return later.owner == outcome.owner; });
    if (writtenAgain)
      continue;
    if (failure) {
      *failure = outcome.error;
      data.ReportedSaveFailures.insert(outcome.error);
    } else if (outcome.reportEveryFailure || !data.ReportedSaveFailures.contains(outcome.error)) {
      data.ReportedSaveFailures.insert(outcome.error);
      if (outcome.changedOnDisk && DatabaseOf(data, outcome))
        OfferSaveAs(data, outcome);
      else
        Ui().ShowMessage(outcome.error);
    }
  }
  return allWritten;
}

bool Deliver(TDataState& data, const std::vector<SaveOutcome>& outcomes, QString* failure) {
  ApplyOutcomes(data, outcomes);
  return ReportOutcomes(data, outcomes, failure);
}
}  // namespace

TDataState::TDataState()
    : KategorieList(true, TDuplicates::dupIgnore),
      EmpfaengerList(false, TDuplicates::dupIgnore),
      AutoBackup(AutoBackupOfDataState),
      Writer(std::make_unique<DataFileWriter>(WakeWindowThread)) {}

TDataState& Data() {
  return *State();
}

void ResetData() {
  State() = std::make_unique<TDataState>();
}

void InitData() {
  TDataState& data = Data();
  data.KontoList.clear();
  data.KategorieList.Clear();
  data.EmpfaengerList.Clear();
  data.LastDate = Now();

  QvToolsState& tools = QvTools();
  tools.ProgDataDir = QDir::homePath() + QStringLiteral("/.config/Tallibo");
  tools.ConfigFile = tools.ProgDataDir + QLatin1Char('/') + SettingsFileName;
  tools.IniPath = tools.ConfigFile;
  tools.DefaultDataPath = tools.DocumentsDir;
  QDir().mkpath(tools.ProgDataDir);
  tools.IniDir = tools.ProgDataDir;

  const QString fallback = WithoutTrailingSlash(tools.DefaultDataPath);
  QString datapath = WithoutTrailingSlash(
      IniReadString(QStringLiteral("Optionen"), QStringLiteral("Datapath"), tools.DefaultDataPath));
  if (datapath.isEmpty())
    datapath = fallback;
  if (!QDir().mkpath(datapath) && datapath != fallback) {
    Ui().ShowMessage(QStringLiteral("Der Datenordner \"%1\" kann nicht angelegt werden.\n"
                                    "Stattdessen wird der Ordner \"%2\" verwendet.")
                         .arg(datapath, fallback));
    datapath = fallback;
    QDir().mkpath(datapath);
  }
  data.Datapath = datapath;
  data.OldZahlungenFile = datapath + QLatin1Char('/') + OldZahlungenFileName;
}

bool SaveDataFile(SaveFailureReport report) {
  return SaveDataFile(Data(), report);
}

bool SaveDataFile(TDataState& data, SaveFailureReport report) {
  if (!HasFileName(data.TF) || !MayWriteOverIncompleteFile(*data.TF, report))
    return false;
  const TDateTime now = Now();
  if (data.BackupDone && now > data.LastBackupTime) {
    data.BackupDone = false;
    data.LastBackupTime = now;
  }
  SaveSnapshot snapshot;
  snapshot.owner = data.TF;
  snapshot.fileName = data.TF->Filename;
  snapshot.password = data.TF->PassWord;
  snapshot.changes = data.TF->IsChanged.Changes();
  snapshot.reportEveryFailure = report == SaveFailureReport::Always;
  snapshot.backup = PrepareAutoBackup(data, snapshot.fileName);
  snapshot.plainText = data.TF->GetPlainText(data.Writer->TakeSpareBuffer());
  data.Writer->Submit(std::move(snapshot));
  return true;
}

bool SavePending() {
  return Data().Writer->Busy();
}

void DeliverSaveOutcomes() {
  TDataState& data = Data();
  Deliver(data, data.Writer->TakeOutcomes(), nullptr);
}

bool FinishPendingSave() {
  TDataState& data = Data();
  data.Writer->WaitUntilIdle();
  return Deliver(data, data.Writer->TakeOutcomes(), nullptr);
}

bool SaveAndWait(QString* failure) {
  TDataState& data = Data();
  data.Writer->WaitUntilIdle();
  std::vector<SaveOutcome> outcomes = data.Writer->TakeOutcomes();
  // A write that just finished has saved what it was given: only what it lacks is written again.
  ApplyOutcomes(data, outcomes);
  // Still changed: changed after the last snapshot, or its write failed. Either way, once more.
  QString declined;
  if (HasFileName(data.TF) && data.TF->IsChanged) {
    if (!SaveDataFile())
      declined = data.TF->LastSaveError;
    data.Writer->WaitUntilIdle();
    std::vector<SaveOutcome> again = data.Writer->TakeOutcomes();
    ApplyOutcomes(data, again);
    for (SaveOutcome& outcome : again) outcomes.push_back(std::move(outcome));
  }
  ReportOutcomes(data, outcomes, failure);
  // A save the user declined is a failure the caller handles like any other.
  if (failure && failure->isEmpty())
    *failure = declined;
  return !(HasFileName(data.TF) && data.TF->IsChanged);
}
