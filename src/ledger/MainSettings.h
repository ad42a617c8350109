#pragma once
// What the main window reads from the settings file when it starts and writes back when it is
// destroyed, as plain functions over the data state and one settings object.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

class TMemIniFile;
struct TDataState;

// The booking list's column widths as the list starts, stored as [Optionen] "hcInfo0" ... "hcInfo8":
// "Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand".
QVector<int> DefaultBookingColumnWidths();

// What the main window keeps besides the data state.
struct MainWindowSettings {
  QStringList ReopenFiles;           // [Files], newest first
  QVector<int> BookingColumnWidths;  // "hcInfo" + column number
  int SelectedRow = 0;               // booking list, written when "RestoreLastLine" is on
  int TopRow = 0;
  QString LastFile;  // [Optionen] "Lastfile" as read
};

// [Optionen] "IsConvertedToVersion3", "LastKontenDBFile" and "StartClosed": read before the database
// is opened.
void ReadDatabaseSettings(const TMemIniFile& ini, TDataState& data);
// The options, backup settings, persons, sort order and the window's lists, read after the
// database is open. widths: the list's current widths, kept where nothing is stored.
void ReadMainSettings(const TMemIniFile& ini, TDataState& data, MainWindowSettings& window);

// Writes everything back. openDatabase: the open database's file name, empty when none is open;
// then [Optionen] "LastKontenDBFile" gets data.LastKontenDBFile, which a failed open leaves as it
// was, so the next start asks for that file again instead of replacing it. "StartClosed" is written
// true only while no database is open after the user closed one.
// The database to open at the next start and whether older data was converted. Written as soon
// as a database is open, so that a program that ends without closing its window (killed, power
// failure) opens the same database again instead of converting once more into a new file.
void WriteOpenedDatabase(TMemIniFile& ini, const TDataState& data, const QString& openDatabase);
void WriteMainSettings(TMemIniFile& ini, const TDataState& data, const MainWindowSettings& window,
                       const QString& openDatabase);

// The booking row to select again at start: the stored row when restoring is on and the row
// exists in a list of rowCount rows.
std::optional<int> RestoredBookingRow(bool restoreLastLine, int lastLine, int rowCount);
