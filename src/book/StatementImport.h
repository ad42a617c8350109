#pragma once
// Bank statements read into a table of text cells: the CSV and minimal XLS readers, the import
// contexts with their column titles, the date repair, and the check that every row can become a
// booking. No widgets; the preview windows and the import window call these.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A table of text cells, addressed (column, row) like a string grid. Cells outside read as "".
class TImportGrid {
 public:
  explicit TImportGrid(int colCount = 1, int rowCount = 2);

  int ColCount() const { return colCount_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Resizing keeps the cells that stay inside.
  void SetColCount(int count);
  void SetRowCount(int count);
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);  // ignored outside the table
  // The first column whose row-0 title equals title; -1 when none.
  int FindTitle(const QString& title, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  // Every column whose row-0 title equals title (case ignored), from the left.
  QList<int> FindTitles(const QString& title) const;
  // A row put in before row (the rows from there move down by one); row 0 makes a new title row.
  void InsertRow(int row);
  // Why a row of the file cannot be taken as it stands (its fields do not match the title line);
  // "" when it can. Travels with the row.
  QString RowProblem(int row) const;
  void SetRowProblem(int row, const QString& problem);

  bool operator==(const TImportGrid& other) const = default;

 private:
  int colCount_;
  QList<QStringList> rows_;
  QStringList rowProblems_;
};

// Tables larger than this are refused: no bank statement comes close, and a damaged XLS record
// could otherwise ask for 65536 x 65536 cells.
inline constexpr qint64 MaxImportCells = 2'000'000;

// Files larger than this are refused before they are read: a bank statement of years is a few
// megabytes.
inline constexpr qint64 MaxImportFileBytes = 50LL * 1024 * 1024;
inline const QString ImportFileTooLargeError = QStringLiteral(
    "Die Datei ist größer als 50 MB und wird nicht importiert. Ein Kontoauszug ist weit kleiner; bitte "
    "prüfen Sie, ob Sie die richtige Datei gewählt haben.");
inline const QString ImportExcelError =
    QStringLiteral("Datei existiert nicht oder es ist keine Original Excel-Datei");
inline const QString ImportEmptyFileError =
    QStringLiteral("Die Datei enthält keine Zeilen, die importiert werden können.");
inline const QString ImportNoDateColumnError = QStringLiteral(
    "Die Tabelle enthält keine Spalte \"Datum\". Bitte wählen Sie den passenden Importkontext und lesen "
    "Sie die Datei erneut ein.");
inline const QString ImportNoAmountColumnError = QStringLiteral(
    "Die Tabelle enthält keine Spalte \"Betrag\", \"Ein\" oder \"Aus\". Bitte wählen Sie den passenden "
    "Importkontext und lesen Sie die Datei erneut ein.");
inline const QString ImportTooLargeError =
    QStringLiteral("Die Datei ist zu groß für den Import (zu viele Zeilen oder Spalten).");

// A value taken from a file: line breaks become #2, #4, #5 and #6 a blank, so it never breaks a
// record line.
QString ImportCellText(const QString& text);

// --- CSV -------------------------------------------------------------------------------------

// The file's lines: UTF-8 (a byte-order mark skipped), else Windows-1252; CR, LF or CR LF end a line.
QStringList ImportTextLines(const QByteArray& bytes);
// Fields of one line: a field beginning with '"' runs to the next single '"' ("" stands for one),
// text after the closing quote is a field of its own; a separator at the end adds an empty field;
// an empty line has no fields.
QStringList SplitImportFields(const QString& line, QChar separator);
// The separator that splits the most lines alike: for Tab, ";" and "," the number of lines that
// share their most frequent field count (of two or more) decides, then that count; "," when none
// splits any line.
QChar DetectImportSeparator(const QStringList& lines);
// Whether a column title names a booking date or an amount as bank statements title them
// ("Buchungstag", "Valutadatum", "Betrag (EUR)", "Soll", "Haben", ...).
bool NamesImportDate(const QString& title);
bool NamesImportAmount(const QString& title);
// Whether a column title names the booking's state ("Status", "Buchungsstatus": booked or pending).
bool NamesImportStatus(const QString& title);
// Where the table of a statement begins: the first line, after any preamble (account, period,
// balance), whose fields name a date and an amount; else the first line with the most fields
// (trailing empty fields not counted). 0 for no lines.
int FindImportTableStart(const QStringList& lines, QChar separator);
// The preview of the lines from the table's start (a quoted field that holds line breaks joins its
// lines into one row; the breaks become #2): row 0 that line (isHeader) or "Feld1".."FeldN";
// blank lines are left out; each row holds at most as many fields as the first. A row with more
// or fewer fields than the first line (trailing blank fields and the places of trailing empty
// titles not counted), or with more fields than most rows have, gets a row problem: its values
// would land in the wrong columns. False (grid untouched) when the table would be too large.
bool ReadDelimitedLines(TImportGrid& grid, const QStringList& lines, QChar separator, bool isHeader);

// --- XLS -------------------------------------------------------------------------------------

// The beginning-of-file record's size: the bytes IsPlainBiffStream needs.
inline constexpr qint64 kPlainBiffHeaderSize = 12;
// True when the bytes start with the beginning-of-file record the table export writes.
bool IsPlainBiffStream(const QByteArray& bytes);
// Reads the text cells after that record into the grid, rows moved down by rowOffset; the grid
// grows to hold them. False (grid untouched) when the cells would make the table too large.
bool ReadBiffTextCells(TImportGrid& grid, const QByteArray& bytes, int rowOffset);
// The preview of an XLS file: a 2 x 1 grid, then the cells; row 0 "Feld1".."FeldN" when
// !isHeader. A stream of another form leaves the empty 2 x 1 grid. False when too large.
bool ReadExcelPreview(TImportGrid& grid, const QByteArray& bytes, bool isHeader);

// --- Import window ---------------------------------------------------------------------------

// The file goes to the XLS reader when its name, lower-cased, contains ".xls".
bool IsExcelImportFile(const QString& fileName);
// The import contexts in the order of the choice list (index 0 "Ohne").
const QStringList& ImportContexts();
// A column title as the contexts compare it: trimmed, lower case, umlauts written
// "ae", "oe", "ue" and "ß" "ss", without gender forms ("*in", "*r", ":innen") and currency suffixes
// ("(€)", "(EUR)", "in EUR"), blanks around "/" dropped, runs of blanks one blank.
QString NormalizeImportTitle(const QString& title);
// Fixed titles or renames of the context's row 0 (titles compared by NormalizeImportTitle), then
// the date repair of the "Datum" column.
// Where a rename gives "Buchungstext" (the purpose), the file's own "Buchungstext" (the
// transaction type) becomes "Umsatzart". "Sonstige" titles the columns of German bank exports
// with the booking fields: by their titles, else by their content (dates, amounts or a Soll/Haben
// pair, the longest texts as the purpose, a column of names as the counterparty; codes such as
// IBANs and a balance column are neither); a first row of data gets a title row above it. Beside
// the booking fields it may give "Wertstellung" (a value date beside the booking date),
// "Umsatzart" (the transaction type), "Auftraggeber" (the payer beside a payee column) and
// "Soll/Haben". Its dates written year first ("2024-03-15") are rewritten "15.03.2024".
void ApplyImportContext(TImportGrid& grid, const QString& context, int currentYear);
// The date repair: in the first column titled "Datum", cells are trimmed, 29.02/30.02 of an
// invalid date become 28.02 and a two-digit year gets its century (WidenImportDate).
void RepairImportDates(TImportGrid& grid, int currentYear);
// A date cell as a booking takes it, trimmed: "d.m.yy" and "dd.mm.yy" get the century that puts
// the year nearest the current one without passing next year ("31.12.99" is 1999 in 2024);
// everything else stays as it is.
QString WidenImportDate(const QString& cell, int currentYear);
// Why the table cannot be imported at all (no date column, no amount column among "Ein", "Aus"
// and "Betrag", titles compared without regard to case); "" when it can.
QString ImportColumnsProblem(const TImportGrid& grid);

// What the import window hands its caller after OK.
struct TImportResult {
  TImportGrid Grid;  // row 0: column titles; rows 1..: one imported line each
  QString Person;    // the default person of the new bookings; "" for "Keine"
};
