#pragma once
// The state that the main window and the dialogs share: the open database's tables and
// accounts, the current account, the list and backup options, the print settings, the field
// list of a new "Zahlungen" table; the initialisation that fixes the settings file and the data
// folder; and the save routine every saving caller uses.
//
// All of it lives in one object (Data()), so tests start from a clean state with ResetData().

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "rtl/DateTime.h"
#include "rtl/FileLock.h"
#include "rtl/Money.h"
#include "rtl/StringList.h"
#include "store/DataFileWriter.h"
#include "store/FieldNames.h"

class TCSVTableFile;
class TCSVTableList;

// One open account: its table (owned by the main window, like every table of the file) and its
// name.
class TKonto {
 public:
  TCSVTableList* csvlKonto = nullptr;
  QString FileName;   // the table title without ".konto"
  QString KontoName;  // the same; shown, stored as "LastKonto" and used by every lookup by name
};

inline const QString ProgTitle = QStringLiteral("Quorvelan - Tallibo 2020");
// Field names of a new "Zahlungen" table, separated by #1 (an account table's: KontoFieldList()).
// "Datum" twice: the second is never reached (fields are found by name), but stays in the format.
inline const QString ZahlungenFieldList =
    QStringList{Field::Zahlungstyp,  Field::Konto,        Field::Beleg,      Field::Datum,
                Field::Buchungstext, Field::Kategorie,    Field::Empfaenger, Field::Ein,
                Field::Aus,          Field::Jahresbetrag, Field::Datum,      Field::Wiederholung,
                Field::Buchungslink, Field::MWSt,         Field::Person}
        .join(QChar(1));

inline const QString SettingsFileName = QStringLiteral("Tallibo.cfg");
inline const QString OldZahlungenFileName = QStringLiteral("Zahlungen.dat");

// Copies the database file to the backup folders before it is saved (the automatic backup with the
// data state's settings, at most once per save, unless a test puts another in).
// Called on the window thread, where it reads the backup settings; the step it returns runs on the
// writer's thread just before the file is written (none: nothing to copy) and returns the German
// causes of whatever failed. An exception raised by either counts as a failure with its message.
using AutoBackupHook = std::function<BackupStep(const QString& fileName)>;

struct TDataState {
  TDataState();

  // The open database. The main window owns the table file, the tables and the accounts; these
  // are references only.
  TCSVTableFile* TF = nullptr;
  TCSVTableList* CurrentKontoTable = nullptr;
  TKonto* CurrentKonto = nullptr;
  QList<TKonto*> KontoList;
  TCSVTableList* ZahlungenTable = nullptr;
  TCSVTableList* EmpfaengerTable = nullptr;
  TCSVTableList* KategorienTable = nullptr;
  TStringList KategorieList;   // sorted: main names and "main:sub"
  TStringList EmpfaengerList;  // payee names, duplicates ignored

  // [Optionen]
  QString KontoFileName;
  QString LastKontenDBFile;
  // "StartClosed": the user closed the database and quit without opening another; the next start
  // opens nothing (the reopen list offers the files) instead of making a new database.
  bool ClosedByUser = false;
  QString LastKonto;
  bool IsConvertedToVersion3 = false;
  QString Datapath;  // the data folder, without a trailing "/"
  QString OldZahlungenFile;

  // Lists and their order.
  QString SortBy = Field::Datum;
  bool DownSort = true;
  QString PaySortBy = Field::Datum;
  bool PayDownSort = true;
  int HeaderClickCol = 0;
  bool ShowEmpf = true;
  bool AutoFill = true;
  bool RestoreLastLine = false;
  int LastLine = 0;
  int LastTopLine = 0;
  bool GotoFaelligPage = false;

  // Called by ReleaseDatabase before the tables are freed: whatever shows them (the main window's
  // pages) lets go of them first, so that nothing reads a freed table while the next database loads.
  std::function<void()> ReleasingTables;
  // Called when a change that failed has put its tables back: whatever shows them rebuilds its
  // view from what the tables hold now.
  std::function<void()> TablesPutBack;

  // Carried between the windows.
  QString PersonenNamen;  // person names separated by #3
  QString LastPerson;
  TDateTime LastDate = 0;
  TMoney CurrentSaldo;
  QString MarkerID;
  QString NewKontoName;
  QString KatWahl;
  QString BillRecordLine;

  // Backup.
  QString BackupPath;
  bool SevenDaysBackup = true;
  bool TwentyfourHourBackup = false;
  bool BackupDone = false;
  TDateTime LastBackupTime = 0;
  AutoBackupHook AutoBackup;
  QSet<QString> ReportedBackupFailures;  // each cause is reported once
  QSet<QString> ReportedSaveFailures;

  int UpdateInterval = 0;

  // The lock beside the open database file, while this program has it open (none where no lock
  // can be made there).
  std::unique_ptr<TFileLock> DatabaseLock;
  // Runs "Speichern unter" (set by the main window): offered when another program changed the file.
  std::function<void()> SaveAs;

  // Print settings.
  QString PaperFormat;
  TDateTime PrintFrom = 0;
  TDateTime PrintTo = 0;

  // Writes the database off the window thread; last, so that it finishes before the rest goes.
  std::unique_ptr<DataFileWriter> Writer;
};

TDataState& Data();
// A fresh state, as before the initialisation.
void ResetData();

// Runs once at program start, after InitQvTools() and before any window: fixes the settings file
// ("Tallibo.cfg" in ~/.config/Tallibo) and the data folder ([Optionen] "Datapath", by default the
// documents folder), creating both folders when missing.
void InitData();

enum class SaveFailureReport {
  Always,        // a save the user's change asked for: its failure is always shown
  OncePerCause,  // the timer's retries: a cause already shown is not shown again
};

// Saves the open database under the table file's own name: takes a snapshot of its text on the
// window thread and hands it to the writer, which lets the automatic backup copy the file as it is
// on disk and then writes it compressed (and encrypted when it has a password). The outcome comes back to the
// window thread (DeliverSaveOutcomes): a failed backup is reported once per cause and does not stop the save;
// a failed save is reported, leaves the old file intact and the data marked changed; a successful one clears
// the mark unless the data changed after the snapshot. A file that another program wrote since it was opened
// or saved here is not written over: the save fails, and "Speichern unter" is offered (TDataState::SaveAs).
// False when no database with a file name is open, or when the file was cut short when it was
// opened and the user did not answer "Ja" to writing over it (the timer's saves never ask); the
// data then stays marked changed.
bool SaveDataFile(SaveFailureReport report = SaveFailureReport::Always);
// The same for the database of `data`.
bool SaveDataFile(TDataState& data, SaveFailureReport report = SaveFailureReport::Always);

// True while the writer has a snapshot waiting or being written.
bool SavePending();
// Window thread: applies and reports the outcomes of finished writes (the writer wakes the event
// loop for this after every write).
void DeliverSaveOutcomes();
// Waits for the writer, then delivers its outcomes. True when every write waited for succeeded.
bool FinishPendingSave();
// What closes or replaces the database calls this: waits for the writer, saves whatever is still
// unsaved and waits for that too. True when the file on disk holds the data as it is now. A failure
// is shown, or, when `failure` is given, handed to the caller to show instead.
bool SaveAndWait(QString* failure = nullptr);
