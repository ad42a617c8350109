/*
 * Moves the options between the settings file, the running program's data state and the dialog's
 * OptionsSettings value, and checks the folders a user enters. ReadOptionsSettings fills the
 * value, falling back to the data state for some missing keys, and WriteOptionsSettings puts it
 * back into both places. The data folder and the page last shown have their own functions, because
 * they are stored apart from the rest. BackupFolderRefusal stores nothing; it returns the reason
 * for a refusal as text.
 */
#include "output/OptionsSettings.h"

#include <QDir>
#include <QFileInfo>

#include "output/BackupRestore.h"
#include "rtl/IniFile.h"
#include "store/AutoBackup.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {
// "Optionen" and "Options" are two different sections of the settings file. A key has to be
// written to the section it is read from, or its value is lost at the next reading.
const QString Optionen = QStringLiteral("Optionen");
const QString Options = QStringLiteral("Options");
const QString Drucken = QStringLiteral("Drucken");
}  // namespace

QStringList OptionPages() {
  return {QStringLiteral("Allgemein"), QStringLiteral("Datensicherung"), QStringLiteral("Datenverzeichnis"),
          QStringLiteral("Drucker"), QStringLiteral("Programmstart")};
}

// Works on a copy, since replace changes the string it is called on.
QString OptionPageName(const QString& entry) {
  return QString(entry).replace(QStringLiteral("ä"), QStringLiteral("ae"));
}

QString DocumentsDataFolder(const QString& documentsDir) {
  return IncludeTrailingSlash(documentsDir) + QStringLiteral("Tallibo");
}

// Compares the spelling, not the folder on disk. ApplyDataFolder stores a cleaned path without a
// slash at the end, which is the form built here.
bool IsDocumentsDataFolder(const QString& documentsDir, const QString& datapath) {
  return DocumentsDataFolder(documentsDir).compare(datapath, Qt::CaseInsensitive) == 0;
}

QString StandardBackupFolder(const QString& progDataDir) {
  return DefaultBackupPath(progDataDir);
}

OptionsSettings ReadOptionsSettings(const TMemIniFile& ini, const TDataState& data,
                                    const QString& progDataDir) {
  OptionsSettings o;
  o.ShowEmpf = ini.ReadBool(Optionen, QStringLiteral("ShowEmpf"), true);
  o.AutoFill = ini.ReadBool(Optionen, QStringLiteral("AutoFill"), true);
  o.RestoreLastLine = ini.ReadBool(Optionen, QStringLiteral("RestoreLastLine"), false);
  o.GotoFaelligPage = ini.ReadBool(Optionen, QStringLiteral("GotoFaelligPage"), false);
  o.ActivePrinter = ini.ReadString(Drucken, QStringLiteral("ActivePrinter"), QString());
  // The stored entry comes first, then the folder in the data state, then the standard folder.
  const QString inUse = data.BackupPath.isEmpty() ? StandardBackupFolder(progDataDir) : data.BackupPath;
  o.BackupPath = ini.ReadString(Options, QStringLiteral("TalliboAutoBackupPath"), inUse);
  o.SevenDaysBackup = ini.ReadBool(Options, QStringLiteral("SevenDaysBackup"), true);
  o.TwentyfourHourBackup =
      ini.ReadBool(Options, QStringLiteral("TwentyfourHourBackup"), data.TwentyfourHourBackup);
  o.LastOption = ini.ReadString(Options, QStringLiteral("LastOption"), QStringLiteral("Allgemein"));
  return o;
}

// Most options go to the settings and the data state together, so that they act at once. The
// printer goes to the settings alone, and LastOption is left to WriteLastOption.
void WriteOptionsSettings(TMemIniFile& ini, TDataState& data, const OptionsSettings& o) {
  ini.WriteBool(Optionen, QStringLiteral("ShowEmpf"), o.ShowEmpf);
  data.ShowEmpf = o.ShowEmpf;
  ini.WriteBool(Optionen, QStringLiteral("RestoreLastLine"), o.RestoreLastLine);
  data.RestoreLastLine = o.RestoreLastLine;
  ini.WriteBool(Optionen, QStringLiteral("AutoFill"), o.AutoFill);
  data.AutoFill = o.AutoFill;
  ini.WriteString(Drucken, QStringLiteral("ActivePrinter"), o.ActivePrinter);
  // Acts at the next start only.
  ini.WriteBool(Optionen, QStringLiteral("GotoFaelligPage"), o.GotoFaelligPage);
  ini.WriteString(Options, QStringLiteral("TalliboAutoBackupPath"), o.BackupPath);
  data.BackupPath = o.BackupPath;
  ini.WriteBool(Options, QStringLiteral("SevenDaysBackup"), o.SevenDaysBackup);
  data.SevenDaysBackup = o.SevenDaysBackup;
  ini.WriteBool(Options, QStringLiteral("TwentyfourHourBackup"), o.TwentyfourHourBackup);
  data.TwentyfourHourBackup = o.TwentyfourHourBackup;
}

bool ApplyDataFolder(TMemIniFile& ini, TDataState& data, const QString& folder) {
  if (folder.trimmed().isEmpty())
    return false;
  QDir().mkpath(folder);
  // This test decides, not the result of mkpath: a folder that was there before is accepted, and a
  // file of the same name is refused before anything is stored.
  if (!QFileInfo(folder).isDir())
    return false;
  QString path = QDir::cleanPath(folder);
  ini.WriteString(Optionen, QStringLiteral("Datapath"), path);
  data.Datapath = path;
  return true;
}

// The tests run in order and the first reason found is the one reported. An empty result means the
// folder can be used.
QString BackupFolderRefusal(const QString& entry, const QString& inUse, const QString& dataFolder,
                            const QString& openDatabase, const QString& progDataDir, bool backupOn) {
  const QString folder = BackupFolder(entry, progDataDir);
  // With both backups off no folder is made.
  const auto unusable = [&] {
    // Runs only for a full path and with a backup switched on, as the conditions before it in the
    // chain are tested first. A relative entry therefore never creates a folder.
    QDir().mkpath(folder);
    const QFileInfo made(folder);
    return !made.isDir() || !made.isWritable();
  };
  QString why;
  if (!QDir::isAbsolutePath(folder)) {
    why = QStringLiteral("Das Sicherungsverzeichnis \"%1\" ist kein vollständiger Pfad.").arg(folder);
  } else if (backupOn && unusable()) {
    why = QStringLiteral("Das Sicherungsverzeichnis \"%1\" kann nicht angelegt oder beschrieben werden.")
              .arg(folder);
  } else if (!dataFolder.isEmpty() && InBackupFolder(dataFolder + "/", folder)) {
    why = QStringLiteral(
              "Im Sicherungsverzeichnis \"%1\" liegt das Datenverzeichnis \"%2\"; dorthin könnten "
              "Kontendateien dann nicht mehr gespeichert oder exportiert werden.")
              .arg(folder, dataFolder);
  } else if (!openDatabase.isEmpty() && InBackupFolder(openDatabase, folder)) {
    why = QStringLiteral(
              "Im Sicherungsverzeichnis \"%1\" liegt die geöffnete Kontendatei \"%2\"; dorthin könnte "
              "sie dann nicht mehr gespeichert werden.")
              .arg(folder, openDatabase);
  }
  if (why.isEmpty())
    return why;
  // Added once for whichever reason was found; it names the folder in use, resolved in the same
  // way as the entry.
  return why + QStringLiteral(" Die Sicherungskopien werden weiter in \"%1\" abgelegt.")
                   .arg(BackupFolder(inUse, progDataDir));
}

void WriteLastOption(TMemIniFile& ini, const QString& page) {
  ini.WriteString(Options, QStringLiteral("LastOption"), page);
}
