#pragma once
// The table export without widgets: the table of the chosen columns, the four writers (CSV, RTF,
// XLS, HTML) that return the file's bytes, the file-name rule and the one routine that writes an
// export file. The export dialog and the search window call these.

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

struct SearchHit;

// The columns to export and their cells, row by row in column order.
struct TExportTable {
  QStringList Titles;
  QList<QStringList> Rows;
  int AmountColumn = -1;  // the position of the amount among Titles; -1 when not exported
};

// The forms in the order of the dialog's list.
enum TExportFormat : int { efCsv = 0, efRtf, efWord, efExcel, efHtml };
// "CSV-Datei", "RTF-Datei", "Word-Datei", "Excel-Datei", "HTML-Datei".
const QStringList& ExportFormatNames();
// ".csv", ".rtf", ".doc", ".xls", ".htm".
QString ExportExtension(int format);

// The separators in the order of the dialog's list: "Komma", "Semikolon", "Tabulator", "Andere".
const QStringList& ExportSeparatorNames();
enum TExportSeparator : int { esKomma = 0, esSemikolon, esTabulator, esAndere };
// The separator character; for "Andere" the first character of other (QChar() when it is empty or a
// double quote, which would end the quoted values).
QChar ExportSeparator(int choice, const QString& other);

struct TExportOptions {
  int Format = efCsv;
  bool Header = true;      // first row: the column titles
  QChar Separator = u';';  // CSV only
  bool UseQuotes = false;  // CSV only: every value in double quotes
};

// The result list's columns (grid column numbers, in list order) for every hit.
TExportTable ExportTableOfHits(const QList<SearchHit>& hits, const QList<int>& columns);

// The name with the form's extension in place of its last one; ".html" stays for an HTML file.
QString WithExportExtension(const QString& name, int format);
// A name typed for a file to write: a relative name (bare or with folders) lies in folder, never in
// the program's working folder; "." and ".." are resolved.
QString FileInFolder(const QString& name, const QString& folder);
// The file an export writes: an empty name becomes "Datendatei", a relative name goes into folder
// (the user's documents folder, FileInFolder), and the extension is the form's (WithExportExtension).
QString ExportFileName(const QString& edited, int format, const QString& folder);

// A text cell as a spreadsheet program shows it, never reads as a formula: a text starting with
// "=", "+", "-" or "@" that is no number gets a leading apostrophe; anything else stays.
QString SpreadsheetText(const QString& text);

// A value for a delimited line: enclosed in double quotes (inner quotes doubled) when it holds one
// of the characters in specials, a double quote, CR or LF; otherwise unchanged.
QString DelimitedValue(const QString& value, QStringView specials);

// CSV: UTF-8 with byte-order mark, LF after every line. With UseQuotes every value is enclosed in
// double quotes and a double quote inside becomes an apostrophe; without, values that would break
// the line are quoted as DelimitedValue does. A line break inside a value becomes ", ". Cells
// other than the amount pass through SpreadsheetText.
QByteArray ExportGridCsv(const TExportTable& table, const TExportOptions& options);
// RTF: one table row per line of the table, as Windows-1252 with \uN? for other characters.
QByteArray ExportGridRtf(const TExportTable& table, bool header);
// The largest row number a cell of the minimal XLS file can carry.
inline constexpr int MaxXlsRow = 65535;
// The longest cell text written into the XLS file; longer texts are cut.
inline constexpr int MaxXlsText = 255;
// XLS: the minimal BIFF stream (beginning record, one text record per cell, end record). Texts are
// Windows-1252 with umlauts and "ß" spelled out. Rows past MaxXlsRow are left out; their number
// goes to *leftOut, the number of texts cut at MaxXlsText to *cut.
QByteArray ExportGridXls(const TExportTable& table, bool header, int* leftOut = nullptr, int* cut = nullptr);
// HTML: a styled table, UTF-8; cell texts escaped, line breaks as <br>, empty cells as &nbsp;.
QByteArray ExportGridHtml(const TExportTable& table, bool header);

// The bytes of the chosen form; *notice receives what the user should know about the result
// ("" when nothing).
QByteArray ExportBytes(const TExportTable& table, const TExportOptions& options, QString* notice);
// The same for the hits in the chosen columns (ExportTableOfHits); a CSV file is written from the
// hits without the table.
QByteArray ExportHitsBytes(const QList<SearchHit>& hits, const QList<int>& columns,
                           const TExportOptions& options, QString* notice);

// What is written: an export or the PDF file of a print; the refusal names it.
enum TExportTarget : int { etExport = 0, etPdf };
// Why an export or PDF file must not be written: it is the open database, it lies in the backup
// folder (whose copies a restore relies on), or it is a folder. The German message, "" when the
// file may be written.
QString RefusedExportTarget(const QString& fileName, const QString& database, const QString& backupFolder,
                            TExportTarget target = etExport);

// The message after a written export, with the file's whole path.
QString ExportDoneText(const QString& fileName);

// Writes an export file (a new file renamed over the old one); "" on success, else the German
// message.
QString WriteExportFile(const QString& fileName, const QByteArray& bytes);
