#include "store/data.h"

#include <QDir>
#include <exception>
#include <memory>

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#if __has_include("store/QV_Table.h")
#include "store/QV_Table.h"
#define TALLIBO_HAS_TABLE_FILE 1
#endif

namespace {
std::unique_ptr<TDataState>& State() {
  static std::unique_ptr<TDataState> state = std::make_unique<TDataState>();
  return state;
}

QString WithoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// Runs the registered backup and reports a failure once per cause; never stops the save.
[[maybe_unused]] void RunAutoBackup(TDataState& data, const QString& fileName) {
  if (!data.AutoBackup)
    return;
  QString cause;
  try {
    cause = data.AutoBackup(fileName);
  } catch (const Exception& error) {
    cause = error.Message().isEmpty() ? QStringLiteral("Unbekannter Fehler") : error.Message();
  } catch (const std::exception& error) {
    cause = QString::fromLocal8Bit(error.what());
  }
  if (cause.isEmpty()) {
    data.ReportedBackupFailures.clear();  // a later failure is news again
    return;
  }
  if (data.ReportedBackupFailures.contains(cause))
    return;
  data.ReportedBackupFailures.insert(cause);
  Ui().ShowMessage(QStringLiteral("Die automatische Sicherung ist fehlgeschlagen:\n%1\n\n"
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

bool SaveDataFile(const QString& /*fileName: the table file's own name is used*/) {
  TDataState& data = Data();
#ifdef TALLIBO_HAS_TABLE_FILE
  if (!data.TF || data.TF->FileName.isEmpty())
    return false;
  const TDateTime now = Now();
  if (data.BackupDone && now > data.LastBackupTime) {
    data.BackupDone = false;
    data.LastBackupTime = now;
  }
  RunAutoBackup(data, data.TF->FileName);
  return data.TF->SaveToFile(data.TF->FileName, true);
#else
  // The table file is not part of this build yet: nothing can be saved.
  (void)data;
  return false;
#endif
}
