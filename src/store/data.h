#pragma once
// The state that the main window and the dialogs share: the open database's tables and
// accounts, the current account, the list and backup options, the print settings, the field
// lists of new tables; the initialisation that fixes the settings file and the data folder; and
// the save routine every saving caller uses.
//
// All of it lives in one object (Data()), so tests start from a clean state with ResetData().

#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "rtl/DateTime.h"
#include "rtl/StringList.h"

class TCSVTableFile;
class TCSVTableList;

// One open account: its table (owned by the main window, like every table of the file), its
// name and its sum for the asset overview.
class TKonto {
 public:
  TCSVTableList* csvlKonto = nullptr;
  QString FileName;   // the table title without ".konto"
  QString KontoName;  // the same; shown, stored as "LastKonto" and used by every lookup by name
  double Summe = 0;
};

inline const QString ProgTitle = QStringLiteral("Quorvelan - Tallibo 2020");
inline const QString MoneyFormat = QStringLiteral("%.2m");
// Field names of a new account table and of a new "Zahlungen" table, separated by #1.
inline const QString KontoFieldList =
    QStringList{"Beleg",  "Datum",         "Buchungstext", "Kategorie",    "Empfänger",
                "Ein",    "Aus",           "Bestand",      "Buchungslink", "MWSt",
                "Person", "Splittbuchung", "Datalink",     "Bildliste"}
        .join(QChar(1));
inline const QString ZahlungenFieldList =
    QStringList{"Zahlungstyp", "Konto",        "Beleg",        "Datum", "Buchungstext",
                "Kategorie",   "Empfänger",    "Ein",          "Aus",   "Jahresbetrag",
                "Datum",       "Wiederholung", "Buchungslink", "MWSt",  "Person"}
        .join(QChar(1));

inline const QString SettingsFileName = QStringLiteral("Tallibo.cfg");
inline const QString OldZahlungenFileName = QStringLiteral("Zahlungen.dat");

// Copies the database file to the backup folders before it is saved (registered by the ledger).
// Returns the German causes of whatever failed (empty when all went well); an exception it raises
// counts as a failure with the exception's message.
using AutoBackupHook = std::function<QStringList(const QString& fileName)>;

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
  QString LastKonto;
  bool IsConvertedToVersion3 = false;
  QString Datapath;  // the data folder, without a trailing "/"
  QString OldZahlungenFile;

  // Lists and their order.
  QString SortBy = QStringLiteral("Datum");
  bool DownSort = true;
  QString PaySortBy = QStringLiteral("Datum");
  bool PayDownSort = true;
  int HeaderClickCol = 0;
  bool ShowEmpf = true;
  bool AutoFill = true;
  bool RestoreLastLine = false;
  int LastLine = 0;
  int LastTopLine = 0;
  bool GotoFaelligPage = false;

  // Carried between the windows.
  QString PersonenNamen;  // person names separated by #3
  QString LastPerson;
  TDateTime LastDate = 0;
  double CurrentSaldo = 0;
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

  // Print settings.
  quint8 PrintMode = 0;
  QString PaperFormat;
  TDateTime PrintFrom = 0;
  TDateTime PrintTo = 0;
};

TDataState& Data();
// A fresh state, as before the initialisation.
void ResetData();

// Runs once at program start, after InitQvTools() and before any window: fixes the settings file
// ("Tallibo.cfg" in ~/.config/Tallibo) and the data folder ([Optionen] "Datapath", by default the
// documents folder), creating both folders when missing.
void InitData();

// Saves the open database under the table file's own name (the argument is not used): lets the
// automatic backup copy the file as it is on disk, then writes it compressed (and encrypted when
// it has a password). A failed backup is reported once per cause and does not stop the save; a
// failed save is reported once per cause, leaves the old file intact and the data marked changed.
// False when no database with a file name is open or the file could not be written.
// With failure given, a failed save is not reported but its cause handed back there.
bool SaveDataFile(const QString& fileName = QString(), QString* failure = nullptr);
