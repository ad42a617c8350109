/*
 * Turns search hits or a ready table of texts into the bytes of a CSV, RTF, XLS or HTML file and
 * writes them to disk. ExportBytes picks the writer by format. ExportHitsBytes first builds a
 * table with ExportTableOfHits for that, except for CSV, where CsvBytes takes its cells straight
 * from the hits. The writers only return bytes, and WriteExportFile alone puts them on disk. It
 * does not ask RefusedExportTarget itself, so a caller has to do that first, with the final name
 * from ExportFileName. The position of the amount column travels with the table, because amounts
 * skip the formula guard and are styled differently.
 */
#include "output/TableExport.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

#include "book/BookingSearch.h"
#include "output/BackupRestore.h"
#include "rtl/HugePages.h"
#include "rtl/Numbers.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"

namespace {

// A cell as the word processor and the spreadsheet show it: no blanks or control characters at
// the ends, a line break inside as ", ".
QString CleanCell(const QString& text) {
  // Trimming comes first, so a line break at either end disappears instead of leaving a stray ",
  // ".
  return Trim(text).replace(SepLine, QStringLiteral(", "));
}

// ------------------------------------------------------------------------------------ RTF

// Text inside an RTF group: the three special characters escaped, Windows-1252 as the header
// declares, every other character as \uN with "?" for readers without Unicode.
QByteArray RtfText(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += '\\';
      out += char(u);
    } else if (u < 32) {
      // A raw CR or LF is skipped by RTF readers and would run two words together, so control
      // characters become a blank.
      out += ' ';
    } else if (u < 128) {
      out += char(u);
    } else if (FitsWin1252(QString(ch))) {
      out += EncodeWin1252(QString(ch));
    } else {
      out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
    }
  }
  return out;
}

// Each \cellx gives the right edge of a cell measured from the row's start, not a width, so three
// cells get 1200, 2400 and 3600. There must be as many \cellx as \cell, and the edges come before
// the texts.
QByteArray RtfRow(const QStringList& cells) {
  QByteArray row = "\\trowd\\trgaph108\\trleft-108\\trqc";
  for (int k = 1; k <= cells.size(); ++k) row += "\\cellx" + QByteArray::number(k * 1200);
  row += "\\intbl";
  for (const QString& cell : cells) row += ' ' + RtfText(cell) + "\\cell";
  return row + "\\row";
}

// ------------------------------------------------------------------------------------ XLS

void AppendWord(QByteArray& bytes, int value) {
  // Low byte first, as the format stores its words: 0x0204 becomes 04 02. Bits above the sixteenth
  // are dropped, so a larger value would wrap.
  bytes += char(value & 0xff);
  bytes += char((value >> 8) & 0xff);
}

// The cell text as the XLS file stores it, one byte per character. If cut is given, it goes up by
// one for each shortened text, however much was lost. The title row passes none, so shortened
// titles are not counted.
QByteArray XlsText(QString text, int* cut = nullptr) {
  static const std::pair<QString, QString> spelled[] = {
      {QStringLiteral("Ä"), QStringLiteral("Ae")}, {QStringLiteral("Ü"), QStringLiteral("Ue")},
      {QStringLiteral("Ö"), QStringLiteral("Oe")}, {QStringLiteral("ä"), QStringLiteral("ae")},
      {QStringLiteral("ü"), QStringLiteral("ue")}, {QStringLiteral("ö"), QStringLiteral("oe")},
      {QStringLiteral("ß"), QStringLiteral("ss")}};
  // Every replacement adds a character, so this runs before the length is measured: 250 characters
  // with ten umlauts become 260 bytes and are cut to 255.
  for (const auto& [from, to] : spelled) text.replace(from, to);
  QByteArray bytes = EncodeWin1252(text);
  // The cast matters where char is signed: bytes from 0x80 up would be negative, count as less
  // than 32 and be blanked.
  for (char& c : bytes)
    if (static_cast<unsigned char>(c) < 32)
      c = ' ';
  // The record length is 16 bits; readers of the format expect at most 255 characters.
  if (bytes.size() > MaxXlsText && cut)
    ++*cut;
  bytes.truncate(MaxXlsText);
  return bytes;
}

// The length word covers what follows it: four words (row, column, a zero, text length) and the
// text, so a text of 6 bytes gives 14. Row and column count from 0.
void AppendXlsCell(QByteArray& bytes, int row, int col, const QByteArray& text) {
  AppendWord(bytes, 0x0204);
  AppendWord(bytes, text.size() + 8);
  AppendWord(bytes, row);
  AppendWord(bytes, col);
  AppendWord(bytes, 0);
  AppendWord(bytes, text.size());
  bytes += text;
}

// ------------------------------------------------------------------------------------ HTML

const char* const kHtmlHead[] = {
    "<meta charset=\"utf-8\">",
    "<style>",
    ".c0 {background-color: #F0F0F0;color: #000000;font-size:8pt;font-weight: bold;font-family: "
    "Tahoma;vertical-align: top}",
    ".c1 {background-color: #F0F0F0;color: #000000;font-size:8pt;font-weight: bold;font-family: "
    "Tahoma;text-align: right;vertical-align: top}",
    ".c2 {background-color: #FFFFFF;color: #000000;font-size:8pt;font-family: Tahoma;vertical-align: top}",
    ".c3 {background-color: #FFFFFF;color: #000000;font-size:8pt;font-family: Tahoma;text-align: "
    "right;vertical-align: top}",
    "</style>",
    "<TABLE BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"5\"  WIDTH=\"100%\">",
};

// A spreadsheet program opening the page computes a cell that reads as a formula: texts are
// guarded as in the CSV file.
QString HtmlCell(const QString& text, bool amount) {
  const QString clean = Trim(text);
  if (clean.isEmpty())
    return QStringLiteral("&nbsp;");
  // The order is fixed. The guard looks at the plain text, escaping follows, and the <br> goes in
  // last because escaping would turn it into visible text. Amounts skip the guard.
  return (amount ? clean : SpreadsheetText(clean)).toHtmlEscaped().replace(SepLine, QStringLiteral("<br>"));
}

}  // namespace

// The position in this list is the TExportFormat value, so both must change together.
const QStringList& ExportFormatNames() {
  static const QStringList names = {QStringLiteral("CSV-Datei"), QStringLiteral("RTF-Datei"),
                                    QStringLiteral("Word-Datei"), QStringLiteral("Excel-Datei"),
                                    QStringLiteral("HTML-Datei")};
  return names;
}

// RTF and Word get identical bytes from ExportBytes and differ only in this extension. An unknown
// number yields ".csv", matching the default branch there.
QString ExportExtension(int format) {
  switch (format) {
    case efRtf:
      return QStringLiteral(".rtf");
    case efWord:
      return QStringLiteral(".doc");
    case efExcel:
      return QStringLiteral(".xls");
    case efHtml:
      return QStringLiteral(".htm");
    default:
      return QStringLiteral(".csv");
  }
}

const QStringList& ExportSeparatorNames() {
  // Same order as TExportSeparator, whose values ExportSeparator switches on.
  static const QStringList names = {QStringLiteral("Komma"), QStringLiteral("Semikolon"),
                                    QStringLiteral("Tabulator"), QStringLiteral("Andere")};
  return names;
}

QChar ExportSeparator(int choice, const QString& other) {
  switch (choice) {
    case esKomma:
      return u',';
    case esSemikolon:
      return u';';
    case esTabulator:
      return u'\t';
    default:
      // Only the first character counts, so "||" gives "|". The null QChar means there is no
      // usable separator, and the caller has to check for it before exporting.
      return other.isEmpty() || other.front() == u'"' ? QChar() : other.front();
  }
}

namespace {
// The amounts of expenses are listed without sign: their column is titled "Aus", so the
// statement import reads them back as the expenses they are, not as income.
QStringList HitTitles(const QList<SearchHit>& hits, const QList<int>& columns) {
  // The first hit decides the amount title for the whole column; without hits the usual title
  // stays.
  QStringList titles;
  for (const int column : columns)
    titles << (column == SearchAmountColumn && !hits.isEmpty() && hits.first().Expense
                   ? QStringLiteral("Aus")
                   : SearchColumnTitles().value(column));
  return titles;
}
}  // namespace

TExportTable ExportTableOfHits(const QList<SearchHit>& hits, const QList<int>& columns) {
  TExportTable table;
  table.Titles = HitTitles(hits, columns);
  // This is the position within the chosen columns, not the grid's column number. The value -1
  // matches no column in the writers' loops, so no cell is then treated as an amount.
  table.AmountColumn = columns.indexOf(SearchAmountColumn);
  table.Rows.reserve(hits.size());
  for (const SearchHit& hit : hits) {
    QStringList row;
    row.reserve(columns.size());
    for (const int column : columns) row << SearchCellText(hit, column);
    table.Rows << row;
  }
  return table;
}

QString WithExportExtension(const QString& name, int format) {
  // Without this exception "liste.html" would be renamed to "liste.htm". The case of the extension
  // is ignored and the name is returned as typed.
  if (format == efHtml && ExtractFileExt(name).compare(QStringLiteral(".html"), Qt::CaseInsensitive) == 0)
    return name;
  return ChangeFileExt(name, ExportExtension(format));
}

QString FileInFolder(const QString& name, const QString& folder) {
  // An absolute name ignores folder. Otherwise the two are joined and then cleaned: "a/../b.csv"
  // in "/docs" gives "/docs/b.csv".
  return QDir::cleanPath(QDir::isAbsolutePath(name) ? name : IncludeTrailingSlash(folder) + name);
}

QString ExportFileName(const QString& edited, int format, const QString& folder) {
  // The extension is set last, so it also reaches the default name: an empty name exported as
  // Excel ends in "Datendatei.xls", and "umsatz.txt" becomes "umsatz.xls".
  return WithExportExtension(FileInFolder(edited.isEmpty() ? QStringLiteral("Datendatei") : edited, folder),
                             format);
}

QString SpreadsheetText(const QString& text) {
  if (text.isEmpty() || !QStringView(u"=+-@").contains(text.front()))
    return text;
  // Only whether the text parses matters, and the value is discarded. A negative number therefore
  // stays a number, while "=A1+1" becomes "'=A1+1".
  double number = 0;
  return TryStrToFloat(text, number) ? text : u'\'' + text;
}

namespace {

// Double quotes and line ends always force quoting; specials adds the separator in use.
bool NeedsQuotes(QStringView value, QStringView specials) {
  for (const QChar ch : value)
    if (ch == u'"' || ch == u'\r' || ch == u'\n' ||
        std::find(specials.begin(), specials.end(), ch) != specials.end())
      return true;
  return false;
}

// Appends value as DelimitedValue gives it.
void AppendDelimited(QString& out, QStringView value, QStringView specials) {
  // Writes onto the end of out, so CsvBytes can build a whole line in one string. With ";" as
  // special character, a;"b" becomes "a;""b""".
  if (!NeedsQuotes(value, specials)) {
    out += value;
    return;
  }
  out += u'"';
  for (const QChar ch : value) {
    out += ch;
    if (ch == u'"')
      out += ch;
  }
  out += u'"';
}

}  // namespace

QString DelimitedValue(const QString& value, QStringView specials) {
  if (!NeedsQuotes(value, specials))
    return value;
  QString quoted;
  AppendDelimited(quoted, value, specials);
  return quoted;
}

namespace {

// The cells of a hit in the chosen columns, as a row of a table gives them.
struct THitCells {
  // Offers the same size() and [] as a QStringList, so CsvBytes handles both alike. It holds
  // references only, so hit and columns must outlive it. Each [] builds the text anew.
  const SearchHit& hit;
  const QList<int>& columns;
  qsizetype size() const { return columns.size(); }
  QString operator[](qsizetype col) const { return SearchCellText(hit, columns[col]); }
};

// The CSV of the lines that lines(line) hands to line, each a row of cells (see ExportGridCsv).
// It is written as UTF-8 line by line into room taken once (`room` bytes: lines that need more
// grow it), so a large export makes no second copy of itself. It starts with the byte-order mark.
template <typename Lines>
QByteArray CsvBytes(qsizetype room, int amountColumn, const TExportOptions& options, const Lines& lines) {
  const QChar separator = options.Separator;
  // The view points at the local separator and is valid only while that variable lives.
  const QStringView specials(&separator, 1);
  room += 3;
  QByteArray bytes;
  bytes.reserve(HugePageRoom(room));
  // The array gets its full size at once, and used tells how much of it is really written. The
  // rest is cut off at the end.
  bytes.resize(room);
  AdviseHugePages(bytes.constData(), room);
  std::memcpy(bytes.data(), "\xEF\xBB\xBF", 3);
  qsizetype used = 3;
  // By default the encoder writes no byte-order mark, which is why the three bytes are copied in
  // by hand.
  QStringEncoder encoder(QStringEncoder::Utf8);
  QString text;  // the line being made
  const auto field = [&](const QString& cell) {
    QString value = cell;
    // Done before the quoting decision, because the inserted comma may itself be the separator:
    // with "," a two-line text becomes "a, b" in quotes.
    if (std::find(value.cbegin(), value.cend(), SepLine) != value.cend())
      value.replace(SepLine, QStringLiteral(", "));
    if (!options.UseQuotes) {
      AppendDelimited(text, value, specials);
      return;
    }
    text += u'"';
    // Only the part added for this cell is searched for quotes; starting earlier would also change
    // the enclosing quotes of this and earlier cells.
    const qsizetype from = text.size();
    text += value;
    for (qsizetype i = from; i < text.size(); ++i)
      if (text[i] == u'"')
        text[i] = u'\'';
    text += u'"';
  };
  // The caller's function receives this row writer and calls it once per row, so table rows and
  // hits share the same code. The titles pass through it as well.
  lines([&](const auto& values) {
    for (qsizetype col = 0; col < values.size(); ++col) {
      if (col > 0)
        text += separator;
      field(col == amountColumn ? values[col] : SpreadsheetText(values[col]));
    }
    text += u'\n';
    // requiredSpace is an upper limit, so the buffer may grow although the real bytes would still
    // fit. Doubling keeps growth rare, and the maximum covers a very long line: with size 1000,
    // used 900 and needed 5000 it becomes 5900.
    const qsizetype needed = encoder.requiredSpace(text.size());
    if (bytes.size() - used < needed)
      bytes.resize(std::max(bytes.size() * 2, used + needed));
    // appendToBuffer returns the position after the last byte written; its distance from the start
    // is the new fill level.
    used = encoder.appendToBuffer(bytes.data() + used, text) - bytes.constData();
    // Unlike clear(), resize(0) keeps the memory for the next line.
    text.resize(0);
  });
  bytes.truncate(used);
  return bytes;
}

}  // namespace

QByteArray ExportGridCsv(const TExportTable& table, const TExportOptions& options) {
  // Room for the cells, their separators and quotes.
  qsizetype room = 0;
  // Counts characters rather than UTF-8 bytes and leaves out the titles. An estimate is enough,
  // since CsvBytes grows its buffer when needed.
  for (const QStringList& row : table.Rows)
    for (const QString& cell : row) room += cell.size() + 4;
  return CsvBytes(room, table.AmountColumn, options, [&](const auto& line) {
    if (options.Header)
      line(table.Titles);
    for (const QStringList& row : table.Rows) line(row);
  });
}

QByteArray ExportGridRtf(const TExportTable& table, bool header) {
  QByteArray rtf =
      "{\\rtf1\\fbidis\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil "
      "Tahoma;}{\\f1\\fnil\\fcharset0 "
      "Tahoma;}}"
      "{\\colortbl ;\\red0\\green0\\blue0;}"
      "\\viewkind4\\uc1\\pard\\ltrpar\\cf1\\f0\\fs24\\par";
  // A row without cells is no valid table row.
  if (!table.Titles.isEmpty()) {
    if (header)
      rtf += RtfRow(table.Titles);
    for (const QStringList& row : table.Rows) {
      QStringList cells;
      for (const QString& cell : row) cells << CleanCell(cell);
      rtf += RtfRow(cells);
    }
  }
  return rtf + "\\pard\\ltrpar\\par\\par}\n";
}

QByteArray ExportGridXls(const TExportTable& table, bool header, int* leftOut, int* cut) {
  // The length is passed explicitly because the record contains zero bytes, at which a plain C
  // string would end.
  QByteArray bytes("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
  int row = 0;
  if (header) {
    for (int col = 0; col < table.Titles.size(); ++col)
      AppendXlsCell(bytes, row, col, XlsText(table.Titles[col]));
    ++row;
  }
  int skipped = 0, cutCells = 0;
  for (const QStringList& cells : table.Rows) {
    // The title row uses up a row number. With titles and 70000 lines, rows 1 to 65535 are written
    // and 4465 lines are skipped. The loop goes on to the end just to count them.
    if (row > MaxXlsRow) {
      ++skipped;
      continue;
    }
    for (int col = 0; col < cells.size(); ++col)
      AppendXlsCell(bytes, row, col, XlsText(CleanCell(cells[col]), &cutCells));
    ++row;
  }
  if (leftOut)
    *leftOut = skipped;
  if (cut)
    *cut = cutCells;
  return bytes + QByteArray("\x0A\x00\x00\x00", 4);
}

QByteArray ExportGridHtml(const TExportTable& table, bool header) {
  QString html;
  for (const char* line : kHtmlHead) html += QLatin1String(line) + u'\n';
  const auto cellLine = [&](const QString& text, bool title, int col) {
    const bool amount = col == table.AmountColumn;
    const char* cls = title ? (amount ? "c1" : "c0") : (amount ? "c3" : "c2");
    // One arg call with all three values fills the places in a single pass, so a "%1" inside a
    // cell text stays as it is. Chained calls would replace it. The text must already have gone
    // through HtmlCell.
    return QStringLiteral("<TD class =\"%1\">%2</%3>\n")
        .arg(QLatin1String(cls), text, title ? QStringLiteral("td") : QStringLiteral("TD"));
  };
  if (header) {
    html += QStringLiteral("<TR>\n");
    for (int col = 0; col < table.Titles.size(); ++col)
      html += cellLine(HtmlCell(table.Titles[col], col == table.AmountColumn), true, col);
    html += QStringLiteral("</TR>\n");
  }
  for (const QStringList& row : table.Rows) {
    html += QStringLiteral("<TR>\n");
    for (int col = 0; col < row.size(); ++col)
      html += cellLine(HtmlCell(row[col], col == table.AmountColumn), false, col);
    html += QStringLiteral("</TR>\n");
  }
  html += QStringLiteral("</TABLE>\n");
  return html.toUtf8();
}

QByteArray ExportBytes(const TExportTable& table, const TExportOptions& options, QString* notice) {
  // Cleared up front, so formats without remarks leave "" and no message from an earlier export
  // remains.
  if (notice)
    notice->clear();
  switch (options.Format) {
    case efRtf:
    case efWord:
      return ExportGridRtf(table, options.Header);
    case efExcel: {
      int leftOut = 0, cut = 0;
      QByteArray bytes = ExportGridXls(table, options.Header, &leftOut, &cut);
      QStringList notes;
      // MaxXlsRow counts from 0, so the message names one more, 65536 rows. Both remarks can apply
      // and are then joined by a blank.
      if (leftOut > 0)
        notes << QStringLiteral("Eine Excel-Datei kann höchstens %1 Zeilen aufnehmen. ").arg(MaxXlsRow + 1) +
                     (leftOut == 1
                          ? QStringLiteral("Die letzte Zeile wurde nicht exportiert.")
                          : QStringLiteral("Die letzten %1 Zeilen wurden nicht exportiert.").arg(leftOut));
      if (cut > 0)
        notes
            << (cut == 1
                    ? QStringLiteral("Ein Text war länger als %1 Zeichen und wurde gekürzt.").arg(MaxXlsText)
                    : QStringLiteral("%1 Texte waren länger als %2 Zeichen und wurden gekürzt.")
                          .arg(cut)
                          .arg(MaxXlsText));
      if (notice)
        *notice = notes.join(u' ');
      return bytes;
    }
    case efHtml:
      return ExportGridHtml(table, options.Header);
    default:
      return ExportGridCsv(table, options);
  }
}

QByteArray ExportHitsBytes(const QList<SearchHit>& hits, const QList<int>& columns,
                           const TExportOptions& options, QString* notice) {
  if (options.Format != efCsv)
    return ExportBytes(ExportTableOfHits(hits, columns), options, notice);
  if (notice)
    notice->clear();
  // A CSV file is written from the hits straight away, without a table of their texts first.
  const int amountColumn = columns.indexOf(SearchAmountColumn);
  // This pass makes each text once just to measure it, and the writing pass makes it again; that
  // costs time but avoids holding all texts in memory. Amounts are assumed to take 16 characters,
  // since a wrong guess only makes the buffer grow.
  qsizetype room = 0;
  for (const SearchHit& hit : hits)
    for (const int column : columns)
      room += (column == SearchAmountColumn ? 16 : SearchCellText(hit, column).size()) + 4;
  const QStringList titles = HitTitles(hits, columns);
  return CsvBytes(room, amountColumn, options, [&](const auto& line) {
    if (options.Header)
      line(titles);
    for (const SearchHit& hit : hits) line(THitCells{hit, columns});
  });
}

QString RefusedExportTarget(const QString& fileName, const QString& database, const QString& backupFolder,
                            TExportTarget target) {
  const bool pdf = target == etPdf;
  // The checks run in this order and the first that applies supplies the message. Both names are
  // resolved before comparing, and with no database name the comparison is skipped.
  if (!database.isEmpty() && ResolvedPath(fileName) == ResolvedPath(database))
    return QStringLiteral(
               "Die Datei \"%1\" ist die geöffnete Kontendatei; %2 darf sie nicht "
               "überschreiben. Bitte wählen Sie einen anderen Dateinamen.")
        .arg(fileName, pdf ? QStringLiteral("eine PDF-Datei") : QStringLiteral("ein Export"));
  if (InBackupFolder(fileName, backupFolder))
    return QStringLiteral(
               "Der Ordner \"%1\" enthält die Sicherungskopien; dorthin wird %2. "
               "Bitte wählen Sie einen anderen Ordner.")
        .arg(backupFolder,
             pdf ? QStringLiteral("keine PDF-Datei geschrieben") : QStringLiteral("nicht exportiert"));
  if (QFileInfo(fileName).isDir())
    return QStringLiteral("\"%1\" ist ein Ordner, keine Datei. Bitte geben Sie einen Dateinamen ein.")
        .arg(fileName);
  return {};
}

QString ExportDoneText(const QString& fileName) {
  return QStringLiteral("Die Datensätze wurden erfolgreich in die Datei \n\n") + fileName +
         QStringLiteral("\n\nexportiert.");
}

QString WriteExportFile(const QString& fileName, const QByteArray& bytes) {
  // Filled in by WriteFileSafely and passed on as the reason at the end of the message.
  QString cause;
  if (WriteFileSafely(fileName, bytes, &cause))
    return {};
  return QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(fileName, cause);
}
