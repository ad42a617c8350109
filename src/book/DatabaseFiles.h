#pragma once
// Opening, creating, converting and closing account databases, over the table file and the data
// state; no widgets. The main window owns the table file and calls these, then shows the result.
//
// A database that failed to open leaves the closed state: no table, no file name, no password,
// so nothing a later save could write over the file that failed.

#include <QString>
#include <QStringList>
#include <memory>

#include "rtl/DateTime.h"
#include "rtl/FileLock.h"

class TCSVTableFile;
class TCSVTableList;
class TKonto;
struct TDataState;

inline const QString DatabaseExtension = QStringLiteral(".dbKonto");
inline const QString DefaultDatabaseName = QStringLiteral("Kontendatei.dbKonto");
inline const QString FirstKontoTitle = QStringLiteral("Girokonto.konto");
inline const QString StdKatFileName = QStringLiteral("StdKat.dat");
inline const QString KatVorgabeFileName = QStringLiteral("KatVorgabe.dat");
inline const QString OldEmpfaengerFileName = QStringLiteral("Empfaenger.dat");

// Frees every table and account and forgets the file's name and password; the category and payee
// lists are emptied with them. Whatever shows the tables is told first (TDataState::ReleasingTables).
void ReleaseDatabase(TCSVTableFile& tf, TDataState& data);
// The category and payee lists of the database in tf: its category table and every category its
// bookings, split parts and planned payments use; the names of its payee table. Nothing of a
// database opened before stays.
void ReloadDatabaseLists(const TCSVTableFile& tf, TDataState& data);

// The lock beside a database file while a program has it open: ".<name>.tallibo-lock".
QString DatabaseLockFileName(const QString& fileName);
// Whether the data state holds the lock of fileName already.
bool HoldsDatabaseLock(const TDataState& data, const QString& fileName);
// Takes the lock of fileName. nullptr with the German message in *refusal when another program
// holds it (a lock whose program is gone on this computer is taken over); nullptr without a
// message where no lock can be made (a folder without write access: opening is allowed, a save
// there fails with its own message).
std::unique_ptr<TFileLock> LockDatabaseFile(const QString& fileName, QString* refusal);

// The German message when another program has fileName open; empty when it is free or open here.
// With hold given, a file free and not open here stays locked by the lock in *hold.
QString DatabaseInUseElsewhere(const TDataState& data, const QString& fileName,
                               std::unique_ptr<TFileLock>* hold = nullptr);

// "Speichern unter": the open database is written as another file from now on. Begin takes the
// new file's lock and notes the file as it is now (the user agreed to replace it); Commit, once the
// database was written there, lets the old file's lock go. Dropped without Commit, nothing changes.
class TDatabaseFileSwitch {
 public:
  // False, with the German message shown, when another program has fileName open.
  bool Begin(TDataState& data, const QString& fileName);
  void Commit(TDataState& data);

 private:
  std::unique_ptr<TFileLock> lock_;
  bool held_ = false;
};

// Releases the open database, then loads fn and binds its tables; with [Optionen] "LastKonto" set,
// that account (exact name) becomes current. The category and payee lists are then its own. The file
// is locked while it is open. False (closed state, the reason shown) when the file cannot be read, the
// password prompt was cancelled or wrong, or the file is damaged; false with the open database kept
// as it was (the reason shown) when another program has fn open. password: the file's password when
// known (it was open with it a moment ago); empty: asked for when the file needs one.
bool LoadKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fn,
                  const QString& password = QString());
// LoadKontenDB as every way of opening a database runs it (start, "Öffnen", "Wieder öffnen"): a
// wrong or empty password is said and asked again until the file opens or the prompt is cancelled.
// A known password is tried first, without asking.
bool OpenKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fn,
                  const QString& password = QString());

// A new account table `title` ("name.konto") with its opening record dated today, appended to the
// database and made current; KontoFileName := title.
TKonto* AddNewKonto(TCSVTableFile& tf, TDataState& data, const QString& title, TDateTime today);

// Adds and binds "Zahlungen", "Empfaenger" and "Kategorien".
void CreateDefaultTables(TCSVTableFile& tf, TDataState& data);

// The default category file: "StdKat.dat" of the data folder (what SaveStdCategories wrote), then
// of the resources folder, then "KatVorgabe.dat" next to the program. Empty when none exists.
QString DefaultCategoriesFile(const QString& dataDir, const QString& resourcesDir, const QString& programDir);
// KategorieList := the lines of file, without blank lines and transfer names. An empty or
// unreadable file name leaves the list as it is.
void LoadDefaultCategories(TDataState& data, const QString& file);
// One record per entry of KategorieList in the category table.
void FillCategoryTable(TDataState& data);
// Stores KategorieList and the categories the current account uses as "StdKat.dat" in the data
// folder; the stored list becomes KategorieList. False (reported) when it cannot be written.
bool SaveStdCategories(TDataState& data);

// A new database fileName (not written yet): "Girokonto" with its opening record, the special
// tables, the default categories.
void NewKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fileName, const QString& categoriesFile,
                 TDateTime today);

// The open database is still as NewKontenDB made it: its one account "Girokonto" holds only the
// opening record as made (amount 0), and there are no planned payments and no payees. Categories
// do not count.
bool IsUnusedNewDatabase(const TDataState& data);

// data folder + "/Kontendatei.dbKonto", or the first free numbered name when that exists.
QString DefaultDatabaseFileName(const QString& dataDir);

// The German message when name holds one of . \ / : (not allowed in a file name); else empty.
QString ForbiddenNameCharsError(const QString& name);

// Checks the name typed for a new database. Empty when it is fine, and *fileName is the database
// file in the data folder; else the German message to show.
QString NewDatabaseNameError(const QString& name, const QString& dataDir, QString* fileName);

// Builds a database from the data of older versions in dataDir (not written yet): every "*.konto"
// file in name order becomes an account, "Zahlungen.dat" the planned payments, "Empfaenger.dat"
// the payees; the default categories. The old files are only read.
void ConvertOldData(TCSVTableFile& tf, TDataState& data, const QString& dataDir,
                    const QString& categoriesFile, TDateTime today);

// The account files of older versions in dataDir, in name order.
QStringList OldKontoFiles(const QString& dataDir);

enum class StartupOpen { Opened, Created, Converted, Failed, Closed };
// The first opening at start: converts older data once; opens nothing (Closed) when the user closed
// the database before quitting (data.ClosedByUser); else opens [Optionen] "LastKontenDBFile"
// or, when it names nothing or a file that is gone (said so, with its path), creates the default
// database. A wrong or empty password asks again (OpenKontenDB) until the file opens or the prompt
// is cancelled. Created and converted databases are not written yet.
StartupOpen OpenDatabaseAtStart(TCSVTableFile& tf, TDataState& data, const QString& categoriesFile,
                                TDateTime today);

// Makes the account named like name (without ".konto", case ignored) current; LastKonto := its
// name. nullptr (nothing changed) when no account matches.
TKonto* SelectKonto(TDataState& data, const QString& name);

// The account's bank line for the label beside the account panel, and its hint.
struct KontoInfoText {
  QString Caption;
  QString Hint;
};
KontoInfoText KontoInfo(const TCSVTableList& konto);

// Start-up: KontoFileName := data folder + the file name of [Optionen] "Lastfile" (or, when that
// file is gone, the first old account file); then the account [Optionen] "LastKonto" becomes
// current, or with none stored the account named like KontoFileName. Without a match the current
// account stays.
void SelectStartKonto(TDataState& data, const QString& lastFile, const QStringList& oldKontoFiles);
