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

  bool operator==(const TImportGrid& other) const = default;

 private:
  int colCount_;
  QList<QStringList> rows_;
};

// Tables larger than this are refused: no bank statement comes close, and a damaged XLS record
// could otherwise ask for 65536 x 65536 cells.
inline constexpr qint64 MaxImportCells = 2'000'000;

inline const QString ImportExcelError =
    QStringLiteral("Datei existiert nicht oder es ist keine Original Excel-Datei");
inline const QString ImportEmptyFileError =
    QStringLiteral("Die Datei enthält keine Zeilen, die importiert werden können.");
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
// Tab when the first line has more Tab fields than ";" fields, else ";" when it has more ";"
// than "," fields, else ",".
QChar DetectImportSeparator(const QString& firstLine);
// The preview of the lines: row 0 the first line (isHeader) or "Feld1".."FeldN"; blank lines are
// left out; each row holds at most as many fields as the first line. False (grid untouched) when
// the table would be too large.
bool ReadDelimitedLines(TImportGrid& grid, const QStringList& lines, QChar separator, bool isHeader);

// --- XLS -------------------------------------------------------------------------------------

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
// Fixed titles or renames of the context's row 0, then the date repair of the "Datum" column.
void ApplyImportContext(TImportGrid& grid, const QString& context, int currentYear);
// The date repair: in the first column titled "Datum", 29.02/30.02 of an invalid date become
// 28.02 and a two-digit year gets the current century.
void RepairImportDates(TImportGrid& grid, int currentYear);
// A date cell as a booking takes it: "dd.mm.yy" gets the century of currentYear; a date with a
// four-digit year stays; other short texts are widened as the import always did.
QString WidenImportDate(const QString& cell, int currentYear);
// The first row that cannot become a booking: its date (column "Datum", case ignored) does not
// read, or one of its amounts ("Ein", "Aus", "Betrag") is filled but not a number. Blank rows and
// rows without any amount are passed over. The German message, or "" when every row is fine;
// badRow receives the grid row.
QString CheckImportRows(const TImportGrid& grid, int currentYear, int* badRow = nullptr);

// What the import window hands its caller after OK.
struct TImportResult {
  TImportGrid Grid;  // row 0: column titles; rows 1..: one imported line each
  QString Person;    // the default person of the new bookings; "" for "Keine"
};
