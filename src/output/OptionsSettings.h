#pragma once
// What the options dialog shows and stores: the list, start-up and backup options, the standard
// printer, the data folder and the page last shown, read from the settings file and written back
// together with the matching values of the data state.

#include <QString>
#include <QStringList>

class TMemIniFile;
struct TDataState;

struct OptionsSettings {
  bool ShowEmpf = true;
  bool AutoFill = true;
  bool RestoreLastLine = false;
  bool GotoFaelligPage = false;
  QString ActivePrinter;
  QString BackupPath;
  bool SevenDaysBackup = true;
  bool TwentyfourHourBackup = false;
  QString LastOption;
};

// The pages the dialog offers, in list order.
QStringList OptionPages();
// The notebook page of a list entry: "ä" written "ae".
QString OptionPageName(const QString& entry);

// The data folder in the documents folder: documentsDir + "/Tallibo".
QString DocumentsDataFolder(const QString& documentsDir);
// Whether the current data folder is that one, without regard to letter case.
bool IsDocumentsDataFolder(const QString& documentsDir, const QString& datapath);
// The backup folder the automatic backup uses when none is set (the "Standard" button).
QString StandardBackupFolder(const QString& progDataDir);

// Reads the options; the backup folder defaults to the one in use.
OptionsSettings ReadOptionsSettings(const TMemIniFile& ini, const TDataState& data,
                                    const QString& progDataDir);
// Writes the options and sets the matching values of the data state.
void WriteOptionsSettings(TMemIniFile& ini, TDataState& data, const OptionsSettings& options);
// Makes the data folder (with all missing parents) and, when it exists then, stores it in the
// settings and the data state. False (nothing changed) when it is empty or cannot be made.
bool ApplyDataFolder(TMemIniFile& ini, TDataState& data, const QString& folder);
// Why the backup copies cannot go into the folder entered (German), or an empty text: a folder
// that cannot be made or written, a path that is not a full one, or a folder in which the data
// folder or the open database lies (a file saved or exported there would count as lying among the
// copies and be refused). An empty entry stands for the standard folder. inUse: the folder the
// copies go to now, which stays. backupOn: a backup is switched on (else the folder is not made).
QString BackupFolderRefusal(const QString& entry, const QString& inUse, const QString& dataFolder,
                            const QString& openDatabase, const QString& progDataDir, bool backupOn);
// [Options] "LastOption".
void WriteLastOption(TMemIniFile& ini, const QString& page);

inline const QString DataFolderFailedMessage =
    QStringLiteral("Zielverzeichnis konnte nicht erstellt werden. Aktion abgebrochen.");
