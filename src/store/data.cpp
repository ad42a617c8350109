#include "store/data.h"

#include <QDir>
#include <exception>
#include <memory>

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"

namespace {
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

// Runs the registered backup; a failure is reported and never stops the save.
void RunAutoBackup(TDataState& data, const QString& fileName) {
  if (!data.AutoBackup)
    return;
  QStringList causes;
  try {
    causes = data.AutoBackup(fileName);
  } catch (const Exception& error) {
    causes << (error.Message().isEmpty() ? QStringLiteral("Unbekannter Fehler") : error.Message());
  } catch (const std::exception& error) {
    causes << QString::fromLocal8Bit(error.what());
  }
  if (causes.isEmpty())
    data.ReportedBackupFailures.clear();
  for (const QString& cause : causes)
    ReportOnce(data.ReportedBackupFailures,
               QStringLiteral("Die automatische Sicherung ist fehlgeschlagen:\n%1\n\n"
                              "Die Datei wird trotzdem gespeichert.")
                   .arg(cause));
}
}  // namespace

TDataState::TDataState()
    : KategorieList(true, TDuplicates::dupIgnore), EmpfaengerList(false, TDuplicates::dupIgnore) {}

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

bool SaveDataFile(const QString& /*fileName: the table file's own name is used*/, QString* failure) {
  TDataState& data = Data();
  // A database that failed to open, or none at all, has no file name and is never written; nor is
  // a table file that never got one (its placeholder name has no folder and would land wherever
  // the program was started).
  if (!data.TF || data.TF->Filename.isEmpty() || !data.TF->Filename.contains(QLatin1Char('/')))
    return false;
  const TDateTime now = Now();
  if (data.BackupDone && now > data.LastBackupTime) {
    data.BackupDone = false;
    data.LastBackupTime = now;
  }
  RunAutoBackup(data, data.TF->Filename);
  if (!data.TF->SaveToFile(data.TF->Filename, true)) {
    const QString cause =
        data.TF->LastSaveError.isEmpty()
            ? QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.").arg(data.TF->Filename)
            : data.TF->LastSaveError;
    if (failure)
      *failure = cause;
    else
      ReportOnce(data.ReportedSaveFailures, cause);
    return false;
  }
  data.ReportedSaveFailures.clear();
  return true;
}
