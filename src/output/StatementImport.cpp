/*
 * Turns an exported bank statement, delimited text or a plain BIFF stream, into a TImportGrid
 * whose row 0 holds the column titles and whose later rows hold the bookings. For text, the
 * separator is detected first, then the table's first line is located, then the fields are split
 * into cells. ApplyImportContext runs on the filled grid, bringing a bank's titles to the names
 * the import looks for and repairing the dates, and ImportColumnsProblem judges the titles that
 * result. The readers check the cell limit before they touch the caller's grid, so a refused file
 * leaves it as it was.
 */
#include "output/StatementImport.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "dialogs/BookingEntry.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

// colCount_ has to be set before SetRowCount, which sizes each row by it.
TImportGrid::TImportGrid(int colCount, int rowCount) : colCount_(std::max(colCount, 0)) {
  SetRowCount(rowCount);
}

// Keeps every row exactly colCount_ fields long, which Cell and SetCell rely on when they index.
// Narrowing drops the cells beyond the new width.
void TImportGrid::SetColCount(int count) {
  colCount_ = std::max(count, 0);
  for (QStringList& row : rows_) row.resize(colCount_);
}

void TImportGrid::SetRowCount(int count) {
  rows_.resize(std::max(count, 0));
  for (QStringList& row : rows_) row.resize(colCount_);
}

// Out-of-range reads give an empty text, so FindTitle may ask for row 0 even in a grid without
// rows.
QString TImportGrid::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_)
    return {};
  return rows_[row][col];
}

void TImportGrid::SetCell(int col, int row, const QString& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= colCount_)
    return;
  rows_[row][col] = text;
}

// With duplicate titles the leftmost column wins.
int TImportGrid::FindTitle(const QString& title, Qt::CaseSensitivity cs) const {
  for (int c = 0; c < colCount_; ++c)
    if (Cell(c, 0).compare(title, cs) == 0)
      return c;
  return -1;
}

namespace {

// Counted in 64 bits: BIFF coordinates can reach 65536 columns by 65537 rows, whose product no
// longer fits in 32 bits.
bool FitsImportLimit(qint64 cols, qint64 rows) {
  return cols * rows <= MaxImportCells;
}

// Row 0 titles for a file without a header line.
void SetFieldTitles(TImportGrid& grid) {
  for (int c = 0; c < grid.ColCount(); ++c)
    grid.SetCell(c, 0, QStringLiteral("Feld") + QString::number(c + 1));
}

bool IsBlank(const QStringList& fields) {
  for (const QString& field : fields)
    if (!Trim(field).isEmpty())
      return false;
  return true;
}

// Little-endian. The caller makes sure pos + 1 lies inside the bytes; the quint8 casts keep bytes
// from 0x80 up from turning negative.
quint16 Word(const QByteArray& bytes, qsizetype pos) {
  return static_cast<quint16>(static_cast<quint8>(bytes[pos]) | (static_cast<quint8>(bytes[pos + 1]) << 8));
}

// The length is given explicitly because the bytes contain zeros, at which a plain C string would
// end.
const QByteArray& BiffBeginning() {
  static const QByteArray bof("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
  return bof;
}

constexpr qsizetype kBiffHeaderSize = 12;

}  // namespace

QString ImportCellText(const QString& text) {
  QString clean = StoredText(text);
  for (const QChar sep : {QChar(4), QChar(5), QChar(6)}) clean.replace(sep, u' ');
  return clean;
}

QStringList ImportTextLines(const QByteArray& bytes) {
  return DecodeLines(bytes);
}

// With ';' the line "a""b";c gives a"b and c, and a; gives a and an empty field. An empty line
// gives no fields at all. A quote counts as an opening one only at the start of a field; without a
// closing quote the field takes the rest of the line, separators included.
QStringList SplitImportFields(const QString& line, QChar separator) {
  QStringList fields;
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (i < n) {
    QString field;
    if (line[i] == u'"') {
      ++i;
      while (i < n) {
        if (line[i] == u'"') {
          if (i + 1 < n && line[i + 1] == u'"') {
            field += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      fields << field;
      // Text after the closing quote up to the separator is a field of its own.
      if (i < n && line[i] != separator)
        continue;
    } else {
      const qsizetype end = line.indexOf(separator, i);
      const qsizetype stop = end < 0 ? n : end;
      fields << line.mid(i, stop - i);
      i = stop;
    }
    // The loop ends at the line's end, so the empty field after a trailing separator has to be
    // added here.
    if (i < n) {  // at a separator
      ++i;
      if (i == n)
        fields << QString();
    }
  }
  return fields;
}

namespace {

// Fields a separator makes of a line: separators outside quotes, plus one. (The field rules
// would also count text after a closing quote as a field, whatever the separator.)
int SeparatedFieldCount(const QString& line, QChar separator) {
  // A doubled quote flips the state twice and so changes nothing.
  int count = 1;
  bool quoted = false;
  for (const QChar ch : line) {
    if (ch == u'"')
      quoted = !quoted;
    else if (ch == separator && !quoted)
      ++count;
  }
  return count;
}

}  // namespace

// Chooses the separator for which the most lines agree on one field count of at least two. For
// lines like 01.01.2024;Text;-1,50 the comma also splits each line evenly, into 2 fields, but the
// semicolon makes 3 and wins the tie. On a complete tie the one tried first stays; if no line
// splits, it is the comma.
QChar DetectImportSeparator(const QStringList& lines) {
  QChar best = u',';
  int bestLines = 0, bestFields = 0;
  for (const QChar separator : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
    QHash<int, int> linesByCount;
    for (const QString& line : lines) {
      const int count = SeparatedFieldCount(line, separator);
      if (count >= 2)
        ++linesByCount[count];
    }
    for (auto it = linesByCount.cbegin(); it != linesByCount.cend(); ++it) {
      if (it.value() > bestLines || (it.value() == bestLines && it.key() > bestFields)) {
        best = separator;
        bestLines = it.value();
        bestFields = it.key();
      }
    }
  }
  return best;
}

// The short words must match whole: searched for inside a title, "wert" would also hit
// "Gegenwert".
bool NamesImportDate(const QString& title) {
  const QString t = Trim(title).toLower();
  return t.contains(u"datum") || t.startsWith(u"buchungstag") || t.contains(u"valuta") ||
         t.contains(u"wertstellung") || t == u"buchung" || t == u"wert" || t == u"tag";
}

bool NamesImportAmount(const QString& title) {
  const QString t = Trim(title).toLower();
  return t.contains(u"betrag") || t.contains(u"umsatz") || t == u"soll" || t == u"haben" || t == u"ein" ||
         t == u"aus" || t == u"einnahme" || t == u"ausgabe";
}

// The first line naming both a date and an amount starts the table. Failing that it is the widest
// line, the first among equals. Trailing empty fields don't count, so Kontostand;100,00;;; has a
// width of 2, not 5. An empty list gives 0.
int FindImportTableStart(const QStringList& lines, QChar separator) {
  int widest = 0, widestCount = -1;
  for (int i = 0; i < lines.size(); ++i) {
    QStringList fields = SplitImportFields(lines[i], separator);
    if (std::any_of(fields.cbegin(), fields.cend(), NamesImportDate) &&
        std::any_of(fields.cbegin(), fields.cend(), NamesImportAmount))
      return i;
    while (!fields.isEmpty() && Trim(fields.last()).isEmpty()) fields.removeLast();
    if (fields.size() > widestCount) {
      widest = i;
      widestCount = fields.size();
    }
  }
  return widest;
}

bool ReadDelimitedLines(TImportGrid& grid, const QStringList& lines, QChar separator, bool isHeader) {
  // Whatever stands above the table (account, period, balance) is not part of it.
  const QStringList table = lines.mid(FindImportTableStart(lines, separator));
  // The table's first line fixes the width: later lines lose the fields beyond it, and shorter
  // ones leave empty cells.
  const int cols = table.isEmpty() ? 1 : std::max<int>(1, SplitImportFields(table.first(), separator).size());
  if (!FitsImportLimit(cols, table.size() + 1))
    return false;
  TImportGrid result(cols, 2);
  // Without a header line the data starts in row 1, which leaves row 0 free for the generated
  // titles.
  const int offset = isHeader ? 0 : 1;
  int row = offset;
  result.SetRowCount(std::max<int>(table.size() + offset, 2));
  for (const QString& line : table) {
    const QStringList fields = SplitImportFields(line, separator);
    if (IsBlank(fields))
      continue;
    for (int c = 0; c < std::min<int>(cols, fields.size()); ++c)
      result.SetCell(c, row, ImportCellText(fields[c]));
    ++row;
  }
  // Blank lines leave no rows.
  result.SetRowCount(std::max(row, 1));
  if (!isHeader)
    SetFieldTitles(result);
  grid = result;
  return true;
}

bool IsPlainBiffStream(const QByteArray& bytes) {
  return bytes.startsWith(BiffBeginning());
}

// Each record is a 12-byte header, with row, column and text length at offsets 4, 6 and 10,
// followed by the text. A length of 5 in the record at 12 puts its text at 24 and the next record
// at 29. The grid only grows, and where two records name the same cell the later one stands.
bool ReadBiffTextCells(TImportGrid& grid, const QByteArray& bytes, int rowOffset) {
  // First pass: the size the cells need, so a damaged file is refused before anything changes.
  struct TextCell {
    int row, col;
    QByteArray text;
  };
  QList<TextCell> cells;
  int cols = grid.ColCount(), rows = grid.RowCount();
  // The stream's beginning is as long as a record header, so the one constant skips both.
  qsizetype pos = kBiffHeaderSize;
  while (pos + kBiffHeaderSize <= bytes.size()) {
    const int row = Word(bytes, pos + 4) + rowOffset;
    const int col = Word(bytes, pos + 6);
    const qsizetype length = Word(bytes, pos + 10);
    pos += kBiffHeaderSize;
    cells.push_back({row, col, bytes.mid(pos, length)});
    pos += length;
    cols = std::max(cols, col + 1);
    rows = std::max(rows, row + 1);
    if (!FitsImportLimit(cols, rows))
      return false;
  }
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  for (const TextCell& cell : cells)
    grid.SetCell(cell.col, cell.row, ImportCellText(DecodeWin1252(cell.text)));
  return true;
}

// Bytes that are no plain BIFF stream also return true, with a grid of one column and two empty
// rows; false means only that the cell limit was exceeded.
bool ReadExcelPreview(TImportGrid& grid, const QByteArray& bytes, bool isHeader) {
  TImportGrid result(1, 2);
  if (IsPlainBiffStream(bytes)) {
    if (!ReadBiffTextCells(result, bytes, isHeader ? 0 : 1))
      return false;
    if (!isHeader)
      SetFieldTitles(result);
  }
  grid = result;
  return true;
}

bool IsExcelImportFile(const QString& fileName) {
  return fileName.toLower().contains(QStringLiteral(".xls"));
}

// ApplyImportContext compares these texts literally, so a changed name must be changed there too.
// "Ohne" matches no branch and gets only the date repair.
const QStringList& ImportContexts() {
  static const QStringList contexts{"Ohne",
                                    "WISO - Mein Geld",
                                    "Sparkasse (KölnBonn)",
                                    "Landesbank Berlin (LBB)",
                                    "Erste Bank (Österreich)",
                                    "PSK Bank (Österreich)",
                                    "Sonstige"};
  return contexts;
}

namespace {

struct Rename {
  const char16_t* from;
  const char16_t* to;
  bool sparkasse, wiso;  // "Sonstige" applies them all
};

// The last ones serve "Sonstige" alone: the titles of other German banks' exports.

constexpr Rename kRenames[] = {
    {u"Valutadatum", u"Datum", true, false},
    {u"Wertstellung", u"Datum", false, true},
    {u"Verwendungszweck", u"Buchungstext", true, true},
    {u"Begünstigter/Zahlungspflichtiger", u"Empfänger", true, false},
    {u"Empfänger/Auftraggeber", u"Empfänger", false, true},
    {u"Betrag [€]", u"Betrag", false, true},
    {u"Buchungstag", u"Datum", false, false},
    {u"Betrag (EUR)", u"Betrag", false, false},
    {u"Soll", u"Aus", false, false},
    {u"Haben", u"Ein", false, false},
    {u"Auftraggeber / Begünstigter", u"Empfänger", false, false},
};

// SetCell ignores columns outside the grid, so the width must be set before the titles are
// written.
void WriteTitles(TImportGrid& grid, const QString& titles) {
  const QStringList list = titles.split(u';');
  for (int c = 0; c < list.size(); ++c) grid.SetCell(c, 0, list[c]);
}

}  // namespace

// The three fixed layouts cut or widen the grid to their column count and overwrite row 0, so no
// booking may stand there. The other contexts rename titles where they find them.
void ApplyImportContext(TImportGrid& grid, const QString& context, int currentYear) {
  if (grid.RowCount() < 1)
    grid.SetRowCount(1);
  if (context == QStringLiteral("Landesbank Berlin (LBB)")) {
    grid.SetColCount(7);
    WriteTitles(grid, QStringLiteral("Nummer;Datum;Wert;Buchungstext;Brutto;Umrechnung;Betrag"));
  }
  if (context == QStringLiteral("Erste Bank (Österreich)")) {
    grid.SetColCount(6);
    WriteTitles(grid, QStringLiteral("Datum;Ort;Beleg;Buchungstext;Doppel;Betrag"));
  }
  if (context == QStringLiteral("PSK Bank (Österreich)")) {
    // Five titles; the sixth column keeps the title it had.
    grid.SetColCount(6);
    WriteTitles(grid, QStringLiteral("Beleg;Buchungstext;Nummer;Datum;Betrag"));
  }
  const bool sparkasse = context == QStringLiteral("Sparkasse (KölnBonn)");
  const bool wiso = context == QStringLiteral("WISO - Mein Geld");
  const bool all = context == QStringLiteral("Sonstige");
  if (sparkasse || wiso || all) {
    for (int c = 0; c < grid.ColCount(); ++c) {
      for (const Rename& rename : kRenames) {
        if ((all || (sparkasse && rename.sparkasse) || (wiso && rename.wiso)) &&
            grid.Cell(c, 0) == QString::fromUtf16(rename.from)) {
          grid.SetCell(c, 0, QString::fromUtf16(rename.to));
          // A title is renamed at most once, by the first entry that applies.
          break;
        }
      }
    }
  }
  // Must come last: the repair finds its column by the title "Datum", which the steps above may
  // only just have written.
  RepairImportDates(grid, currentYear);
}

// Places a two-digit year between 98 years back and one year ahead. For 2024, "25" becomes 2025
// while "26" first gives 2026 and falls back to 1926; in 2099, "00" becomes 2100. Any other text
// comes back merely trimmed.
QString WidenImportDate(const QString& cell, int currentYear) {
  static const QRegularExpression twoDigitYear(QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.)(\\d\\d)$"));
  const QString t = Trim(cell);
  const QRegularExpressionMatch match = twoDigitYear.match(t);
  if (!match.hasMatch())
    return t;
  int year = currentYear / 100 * 100 + match.captured(2).toInt();
  if (year > currentYear + 1)
    year -= 100;
  else if (year + 100 <= currentYear + 1)
    year += 100;
  return match.captured(1) + QString::number(year);
}

void RepairImportDates(TImportGrid& grid, int currentYear) {
  const int col = grid.FindTitle(QStringLiteral("Datum"));
  if (col < 0)
    return;
  for (int row = 1; row < grid.RowCount(); ++row) {
    QString t = Trim(grid.Cell(col, row));
    TDateTime date;
    // Some banks' 30-day months yield February days the calendar lacks: 29.02.2023 becomes
    // 28.02.2023. A real 29.02.2024 parses and stays.
    if (!TryStrToDate(t, date) &&
        (t.startsWith(QStringLiteral("29.02")) || t.startsWith(QStringLiteral("30.02"))))
      t = QStringLiteral("28.02") + Copy(t, 6, 5);
    t = WidenImportDate(t, currentYear);
    if (t != grid.Cell(col, row))
      grid.SetCell(col, row, t);
  }
}

// An empty result means the grid can be imported. One amount column is enough, and a missing date
// is reported first.
QString ImportColumnsProblem(const TImportGrid& grid) {
  if (grid.FindTitle(QStringLiteral("Datum"), Qt::CaseInsensitive) < 0)
    return ImportNoDateColumnError;
  for (const char* title : {"Ein", "Aus", "Betrag"})
    if (grid.FindTitle(QString::fromLatin1(title), Qt::CaseInsensitive) >= 0)
      return {};
  return ImportNoAmountColumnError;
}
