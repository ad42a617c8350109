#pragma once
// Bank statements read into a table of text cells: the CSV and minimal XLS readers, the date
// repair, and the check that the table can become bookings. The import contexts are in
// ImportContexts.h. No widgets; the preview windows and the import window call these.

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
  // The first column whose row-0 title, trimmed (files pad their titles), equals title; -1 when none.
  int FindTitle(const QString& title, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
  // Every column whose row-0 title, trimmed, equals title (case ignored), from the left.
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
inline const QString ImportNoFileError = QStringLiteral(
    "Es wurde noch keine Datei gelesen. Bitte wählen Sie den Kontoauszug mit „Datei wählen...“.");
inline const QString ImportEmptyFileError =
    QStringLiteral("Die Datei enthält keine Zeilen, die importiert werden können.");
inline const QString ImportTooLargeError =
    QStringLiteral("Die Datei ist zu groß für den Import (zu viele Zeilen oder Spalten).");
// An .xls file that opens but is not of the plain form the table export writes (a spreadsheet
// program's own file, a text file named .xls): what to do instead.
inline const QString ImportExcelForeignError = QStringLiteral(
    "Datei existiert nicht oder es ist keine Original Excel-Datei.\n\nGelesen werden Excel-Dateien in der "
    "einfachen Form, die dieses Programm beim Export schreibt. Eine Tabelle aus einem Tabellenprogramm "
    "speichern Sie dort bitte als CSV-Datei und wählen dann diese.");
inline const QString ImportExcelCutError = QStringLiteral(
    "Die Excel-Datei ist unvollständig: sie bricht mitten in einer Zelle ab oder ihr fehlt das Dateiende. "
    "Es wurde nichts übernommen; bitte exportieren oder laden Sie die Datei erneut.");
inline const QString ImportExcelDamagedError = QStringLiteral(
    "Die Excel-Datei ist beschädigt oder stammt aus einem anderen Programm: sie enthält Einträge, die "
    "keine Textzellen sind (etwa Zahlen oder Formeln). Es wurde nichts übernommen. Bitte speichern Sie "
    "die Tabelle als CSV-Datei und wählen Sie diese.");

// Row 0 "Feld1".."FeldN", the titles of a file without a title line.
void SetImportFieldTitles(TImportGrid& grid);

// A value taken from a file: line breaks become #2, #4, #5 and #6 a blank, so it never breaks a
// record line.
QString ImportCellText(const QString& text);

// --- CSV -------------------------------------------------------------------------------------

// The file's lines: UTF-16 (or UTF-32) after its byte-order mark, UTF-8 (a byte-order mark
// skipped), else Windows-1252; CR, LF or CR LF end a line.
QStringList ImportTextLines(const QByteArray& bytes);
// Fields of one line: a field beginning with '"' runs to the next single '"' ("" stands for one),
// text after the closing quote is a field of its own; a separator at the end adds an empty field;
// an empty line has no fields.
QStringList SplitImportFields(const QString& line, QChar separator);
// The separator of the table, judged for Tab, ";" and "," by the table each would find
// (FindImportTableStart) in the file's first lines, not by the preamble above it: a title line
// naming a date and an amount in two fields first, then the number of the table's lines that share
// their most frequent field count (of two or more), then that count; "," when none splits any line.
QChar DetectImportSeparator(const QStringList& lines);
// Where the table of a statement begins: the first line, after any preamble (account, period,
// balance), one of whose fields names a date and another an amount; else the first line with the most fields
// (trailing empty fields not counted). 0 for no lines.
int FindImportTableStart(const QStringList& lines, QChar separator);
// The preview of the lines from the table's start (a quoted field that holds line breaks joins its
// lines into one row; the breaks become #2): row 0 that line (isHeader) or "Feld1".."FeldN";
// blank lines are left out; each row holds at most as many fields as the first. A row with more
// or fewer fields than the first line (trailing blank fields and the places of trailing empty
// titles not counted), with more fields than most rows have, or (below a title line) with an
// amount, a date or a field more than most rows behind the last title where most rows have none,
// gets a row problem: its values would land in the wrong columns. A later title line starts a
// further block: where it repeats the first title line its rows are read like the others, else
// they get a row problem naming the block (its caption line above the title line, else that title
// line); the title line and caption get one either way. False (grid untouched) when the table would be too
// large.
bool ReadDelimitedLines(TImportGrid& grid, const QStringList& lines, QChar separator, bool isHeader);

// --- XLS -------------------------------------------------------------------------------------

// The beginning-of-file record's size: the bytes IsPlainBiffStream needs.
inline constexpr qint64 kPlainBiffHeaderSize = 12;
// True when the bytes start with the beginning-of-file record the table export writes.
bool IsPlainBiffStream(const QByteArray& bytes);
// Reads the text cells after that record into the grid, rows moved down by rowOffset; the grid
// grows to hold them. Every record up to the end record must be a text cell whose record length
// fits its text. False (grid untouched, *problem the German reason) when the file is cut
// (ImportExcelCutError), holds other records or lengths that do not fit (ImportExcelDamagedError),
// or the cells would make the table too large (ImportTooLargeError).
bool ReadBiffTextCells(TImportGrid& grid, const QByteArray& bytes, int rowOffset, QString* problem = nullptr);
// The preview of an XLS file: a 2 x 1 grid, then the cells; row 0 "Feld1".."FeldN" when
// !isHeader. A stream of another form leaves the empty 2 x 1 grid. False as ReadBiffTextCells.
bool ReadExcelPreview(TImportGrid& grid, const QByteArray& bytes, bool isHeader, QString* problem = nullptr);

// --- Import window ---------------------------------------------------------------------------

// The file goes to the XLS reader when its name, lower-cased, contains ".xls".
bool IsExcelImportFile(const QString& fileName);
// The date repair: in the first column titled "Datum", cells are trimmed, 29.02/30.02 of an
// invalid date become 28.02 and a two-digit year gets its century (WidenImportDate).
void RepairImportDates(TImportGrid& grid, int currentYear);
// A date cell as a booking takes it, trimmed: "d.m.yy" and "dd.mm.yy" get the century that puts
// the year nearest the current one without passing next year ("31.12.99" is 1999 in 2024);
// everything else stays as it is.
QString WidenImportDate(const QString& cell, int currentYear);

// What the import window hands its caller after OK.
struct TImportResult {
  TImportGrid Grid;  // row 0: column titles; rows 1..: one imported line each
  QString Person;    // the default person of the new bookings; "" for "Keine"
};
