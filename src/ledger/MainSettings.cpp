/*
 * Copies settings between an ini file and two objects in memory, the data state and the window
 * settings. A value missing from the file falls back either to a fixed default or to what the
 * object already holds, so the state before a read matters. The database values have their own
 * read and write functions; WriteMainSettings calls the latter, so both ways of saving store them
 * alike. The last function checks a restored row against the list it is meant for.
 */
#include "ledger/MainSettings.h"

#include "book/ListColumns.h"

#include "ledger/ReopenList.h"
#include "rtl/IniFile.h"
#include "store/data.h"

namespace {
// Two sections with nearly the same name are in use: "Options" is read here for the backup
// settings only, "Optionen" for most other values. A key looked up in the wrong one counts as
// missing and yields its default.
const QString Optionen = QStringLiteral("Optionen");
const QString Options = QStringLiteral("Options");
const QString Sort = QStringLiteral("Sort");
QString ColumnKey(int column) {
  return QStringLiteral("hcInfo%1").arg(column);
}
}  // namespace

QVector<int> DefaultBookingColumnWidths() {
  return StartWidths(BookingListColumns());
}

void ReadDatabaseSettings(const TMemIniFile& ini, TDataState& data) {
  data.IsConvertedToVersion3 = ini.ReadBool(Optionen, QStringLiteral("IsConvertedToVersion3"), false);
  data.LastKontenDBFile = ini.ReadString(Optionen, QStringLiteral("LastKontenDBFile"), QString());
  data.ClosedByUser = ini.ReadBool(Optionen, QStringLiteral("StartClosed"), false);
}

void ReadMainSettings(const TMemIniFile& ini, TDataState& data, MainWindowSettings& window) {
  data.LastKonto = ini.ReadString(Optionen, QStringLiteral("LastKonto"), QString());
  // The three backup values pass their present content as the default, so what data holds before
  // the call survives a file without these keys.
  data.BackupPath = ini.ReadString(Options, QStringLiteral("TalliboAutoBackupPath"), data.BackupPath);
  data.SevenDaysBackup = ini.ReadBool(Options, QStringLiteral("SevenDaysBackup"), data.SevenDaysBackup);
  data.TwentyfourHourBackup =
      ini.ReadBool(Options, QStringLiteral("TwentyfourHourBackup"), data.TwentyfourHourBackup);
  data.ShowEmpf = ini.ReadBool(Optionen, QStringLiteral("ShowEmpf"), true);
  data.AutoFill = ini.ReadBool(Optionen, QStringLiteral("AutoFill"), true);
  data.RestoreLastLine = ini.ReadBool(Optionen, QStringLiteral("RestoreLastLine"), false);
  data.PersonenNamen = ini.ReadString(QStringLiteral("Personen"), QStringLiteral("Namen"), QString());
  // RestoreLastLine has to be read before this test. When it is off, LastLine and LastTopLine keep
  // what data held before.
  if (data.RestoreLastLine) {
    data.LastLine = ini.ReadInteger(Optionen, QStringLiteral("LastLine"), 0);
    data.LastTopLine = ini.ReadInteger(Optionen, QStringLiteral("LastTopLine"), 0);
  }
  window.ReopenFiles = ReadReopenList(ini);
  // The size of this vector decides how many "hcInfo" keys the loop reads, so it must be filled
  // first; an empty one would read none.
  if (window.BookingColumnWidths.isEmpty())
    window.BookingColumnWidths = DefaultBookingColumnWidths();
  for (int c = 0; c < window.BookingColumnWidths.size(); ++c)
    window.BookingColumnWidths[c] = ini.ReadInteger(Optionen, ColumnKey(c), window.BookingColumnWidths[c]);
  window.LastFile = ini.ReadString(Optionen, QStringLiteral("Lastfile"), QString());
  data.DownSort = ini.ReadBool(Sort, QStringLiteral("DownSort"), true);
  data.GotoFaelligPage = ini.ReadBool(Optionen, QStringLiteral("GotoFaelligPage"), false);
  data.SortBy = ini.ReadString(Sort, QStringLiteral("SortBy"), Field::Datum);
}

void WriteOpenedDatabase(TMemIniFile& ini, const TDataState& data, const QString& openDatabase) {
  ini.WriteBool(Optionen, QStringLiteral("IsConvertedToVersion3"), data.IsConvertedToVersion3);
  ini.WriteString(Optionen, QStringLiteral("LastKontenDBFile"),
                  openDatabase.isEmpty() ? data.LastKontenDBFile : openDatabase);
  ini.WriteBool(Optionen, QStringLiteral("StartClosed"), openDatabase.isEmpty() && data.ClosedByUser);
}

void WriteMainSettings(TMemIniFile& ini, const TDataState& data, const MainWindowSettings& window,
                       const QString& openDatabase) {
  ini.WriteString(Sort, QStringLiteral("SortBy"), data.SortBy);
  ini.WriteBool(Sort, QStringLiteral("Downsort"), data.DownSort);
  ini.WriteString(Optionen, QStringLiteral("Lastfile"), data.KontoFileName);
  // The rows come from window, the list as it stands now, not from the LastLine read at the start.
  // With restoring off, rows stored earlier are not overwritten.
  if (data.RestoreLastLine) {
    ini.WriteInteger(Optionen, QStringLiteral("LastLine"), window.SelectedRow);
    ini.WriteInteger(Optionen, QStringLiteral("LastTopLine"), window.TopRow);
  }
  WriteOpenedDatabase(ini, data, openDatabase);
  ini.WriteString(Optionen, QStringLiteral("LastKonto"), data.LastKonto);
  for (int c = 0; c < window.BookingColumnWidths.size(); ++c)
    ini.WriteInteger(Optionen, ColumnKey(c), window.BookingColumnWidths[c]);
  WriteReopenList(ini, window.ReopenFiles);
}

// Rows count from 0: with rowCount 10, lastLine 9 is returned and 10 gives nullopt. An empty list
// gives nullopt for every stored row.
std::optional<int> RestoredBookingRow(bool restoreLastLine, int lastLine, int rowCount) {
  if (!restoreLastLine || lastLine < 0 || lastLine >= rowCount)
    return std::nullopt;
  return lastLine;
}
