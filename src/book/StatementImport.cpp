#include "book/StatementImport.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <tuple>

#include "book/BookingEntry.h"
#include "book/ImportColumns.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

TImportGrid::TImportGrid(int colCount, int rowCount) : colCount_(std::max(colCount, 0)) {
  SetRowCount(rowCount);
}

void TImportGrid::SetColCount(int count) {
  colCount_ = std::max(count, 0);
  for (QStringList& row : rows_) row.resize(colCount_);
}

void TImportGrid::SetRowCount(int count) {
  rows_.resize(std::max(count, 0));
  rowProblems_.resize(rows_.size());
  for (QStringList& row : rows_) row.resize(colCount_);
}

void TImportGrid::InsertRow(int row) {
  row = std::clamp(row, 0, RowCount());
  rows_.insert(row, QStringList(colCount_));
  rowProblems_.insert(row, QString());
}

QString TImportGrid::RowProblem(int row) const {
  return rowProblems_.value(row);
}

void TImportGrid::SetRowProblem(int row, const QString& problem) {
  if (row >= 0 && row < rowProblems_.size())
    rowProblems_[row] = problem;
}

QList<int> TImportGrid::FindTitles(const QString& title) const {
  QList<int> cols;
  for (int c = 0; c < colCount_; ++c)
    if (Trim(Cell(c, 0)).compare(title, Qt::CaseInsensitive) == 0)
      cols << c;
  return cols;
}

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

int TImportGrid::FindTitle(const QString& title, Qt::CaseSensitivity cs) const {
  for (int c = 0; c < colCount_; ++c)
    if (Trim(Cell(c, 0)).compare(title, cs) == 0)
      return c;
  return -1;
}

namespace {

bool FitsImportLimit(qint64 cols, qint64 rows) {
  return cols * rows <= MaxImportCells;
}

bool IsBlank(const QStringList& fields) {
  for (const QString& field : fields)
    if (!Trim(field).isEmpty())
      return false;
  return true;
}

// Fields up to the last one that holds more than blanks.
int FilledFieldCount(const QStringList& fields) {
  int count = static_cast<int>(fields.size());
  while (count > 0 && Trim(fields[count - 1]).isEmpty()) --count;
  return count;
}

quint16 Word(const QByteArray& bytes, qsizetype pos) {
  return static_cast<quint16>(static_cast<quint8>(bytes[pos]) | (static_cast<quint8>(bytes[pos + 1]) << 8));
}

const QByteArray& BiffBeginning() {
  static const QByteArray bof("\x09\x08\x08\x00\x00\x00\x10\x00\x00\x00\x00\x00", 12);
  return bof;
}

// A record begins with its type and its length; a text cell's header goes on with row, column,
// format and the text's length.
constexpr qsizetype kBiffRecordHeaderSize = 4;
constexpr qsizetype kBiffHeaderSize = 12;
constexpr quint16 kBiffTextCell = 0x0204;
constexpr quint16 kBiffEndRecord = 0x000A;

}  // namespace

void SetImportFieldTitles(TImportGrid& grid) {
  for (int c = 0; c < grid.ColCount(); ++c)
    grid.SetCell(c, 0, QStringLiteral("Feld") + QString::number(c + 1));
}

QString ImportCellText(const QString& text) {
  QString clean = StoredText(text);
  for (const QChar sep : {QChar(4), QChar(5), QChar(6)}) clean.replace(sep, u' ');
  return clean;
}

QStringList ImportTextLines(const QByteArray& bytes) {
  // Spreadsheet programs save "Unicode text" as UTF-16 with a byte-order mark.
  if (const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
      encoding && *encoding != QStringConverter::Utf8) {
    QStringDecoder decoder(*encoding);
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
      text.remove(0, 1);
    return SplitLines(text);
  }
  return DecodeLines(bytes);
}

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

namespace {

QStringList JoinQuotedLineBreaks(const QStringList& lines, QChar separator);

// A title line: one field names a date, another an amount.
bool NamesDateAndAmount(const QStringList& fields) {
  for (int i = 0; i < fields.size(); ++i) {
    if (!NamesImportDate(fields[i]))
      continue;
    for (int j = 0; j < fields.size(); ++j)
      if (j != i && NamesImportAmount(fields[j]))
        return true;
  }
  return false;
}

// Lines enough to know a statement's separator by, whatever its length.
constexpr int kSeparatorSampleLines = 1000;

}  // namespace

QChar DetectImportSeparator(const QStringList& fileLines) {
  // What stands above the table (account, balance, a note with a comma) does not count: each
  // separator is judged by the table it would find, its title line first.
  const QStringList sample = fileLines.mid(0, kSeparatorSampleLines);
  QChar best = u',';
  bool bestTitled = false;
  int bestLines = 0, bestFields = 0;
  for (const QChar separator : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
    const QStringList lines = JoinQuotedLineBreaks(sample, separator);
    const int start = FindImportTableStart(lines, separator);
    const bool titled =
        start < lines.size() && NamesDateAndAmount(SplitImportFields(lines[start], separator));
    QHash<int, int> linesByCount;
    for (int i = start; i < lines.size(); ++i) {
      const int count = SeparatedFieldCount(lines[i], separator);
      if (count >= 2)
        ++linesByCount[count];
    }
    for (auto it = linesByCount.cbegin(); it != linesByCount.cend(); ++it) {
      if (std::tuple(titled, it.value(), it.key()) > std::tuple(bestTitled, bestLines, bestFields)) {
        best = separator;
        bestTitled = titled;
        bestLines = it.value();
        bestFields = it.key();
      }
    }
  }
  return best;
}

int FindImportTableStart(const QStringList& lines, QChar separator) {
  int widest = 0, widestCount = -1;
  QList<std::pair<int, int>> bookings;  // line, fields
  QHash<int, int> bookingsByFields;
  for (int i = 0; i < lines.size(); ++i) {
    QStringList fields = SplitImportFields(lines[i], separator);
    if (NamesDateAndAmount(fields))
      return i;
    if (HoldsImportDateAndAmount(fields)) {
      bookings.push_back({i, int(fields.size())});
      ++bookingsByFields[int(fields.size())];
    }
    while (!fields.isEmpty() && Trim(fields.last()).isEmpty()) fields.removeLast();
    if (fields.size() > widestCount) {
      widest = i;
      widestCount = fields.size();
    }
  }
  // Never after the first booking (a line with a date and an amount and as many fields as most
  // such lines, so no balance line of the preamble): a row widened by a separator in a name would
  // drop the rows above it. A line of unknown titles right above it, as wide, belongs to the table.
  int firstBooking = -1, most = 0;
  for (const auto& [line, fields] : bookings) {
    if (bookingsByFields[fields] > most) {  // on a tie the earlier line
      firstBooking = line;
      most = bookingsByFields[fields];
    }
  }
  if (firstBooking >= 0 && widest > firstBooking) {
    const auto filled = [&](int i) { return FilledFieldCount(SplitImportFields(lines[i], separator)); };
    return firstBooking > 0 && filled(firstBooking - 1) >= filled(firstBooking) ? firstBooking - 1
                                                                                : firstBooking;
  }
  return widest;
}

namespace {

// Whether a line of the file ends inside a quoted field, when it starts inside one (quoted) or not;
// the field rules of SplitImportFields.
bool EndsInQuotes(const QString& line, QChar separator, bool quoted) {
  bool fieldStart = !quoted;
  const qsizetype n = line.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = line[i];
    if (quoted) {
      if (ch != u'"')
        continue;
      if (i + 1 < n && line[i + 1] == u'"') {
        ++i;
        continue;
      }
      quoted = false;
      fieldStart = true;  // text after the closing quote is a field of its own
    } else if (ch == separator) {
      fieldStart = true;
    } else {
      quoted = fieldStart && ch == u'"';
      fieldStart = false;
    }
  }
  return quoted;
}

// The records of the file: a quoted field that holds line breaks (a purpose over several lines)
// joins its lines into one. A quote that no later line closes runs to the end of its own line.
QStringList JoinQuotedLineBreaks(const QStringList& lines, QChar separator) {
  const qsizetype n = lines.size();
  // closedAt[i]: the line at whose end a quoted field open at the start of line i is closed; -1 for
  // none. From the end, so every line is read twice at most.
  QList<qsizetype> closedAt(n, -1);
  for (qsizetype i = n - 1; i >= 0; --i)
    closedAt[i] = !EndsInQuotes(lines[i], separator, true) ? i : i + 1 < n ? closedAt[i + 1] : -1;
  QStringList records;
  records.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype last = EndsInQuotes(lines[i], separator, false) && i + 1 < n ? closedAt[i + 1] : -1;
    if (last < 0) {
      records << lines[i];
      continue;
    }
    QString record = lines[i];
    for (qsizetype j = i + 1; j <= last; ++j) record += u'\n' + lines[j];
    records << record;
    i = last;
  }
  return records;
}

// A title line below the first one starts a block of its own (an account's card transactions
// below its bookings). Where it repeats the first title line, its rows are read as the others;
// where its columns are other ones, its rows are refused. Per line of the table, "" or the reason
// that refuses the line, naming the block by its caption line above its title line (else by that
// title line).
QStringList LaterBlocks(const QStringList& table, QChar separator) {
  const auto filledFields = [separator](const QString& line) {
    QStringList fields;
    for (const QString& field : SplitImportFields(line, separator))
      if (!Trim(field).isEmpty())
        fields << Trim(field);
    return fields;
  };
  const QStringList firstTitles = table.isEmpty() ? QStringList() : filledFields(table.first());
  QStringList reasons(table.size());
  QString block;  // the reason of the rows of a block whose columns are other ones
  for (int i = 1; i < table.size(); ++i) {
    const QString& line = table[i];
    // Cheap before the fields are compared: a title line names a date and an amount, and holds
    // hardly a digit, where a booking's line holds a date.
    const bool mayBeTitles =
        std::count_if(line.cbegin(), line.cend(), [](QChar ch) { return ch.isDigit(); }) < 4 &&
        (line.contains(u"dat", Qt::CaseInsensitive) || line.contains(u"tag", Qt::CaseInsensitive) ||
         line.contains(u"valuta", Qt::CaseInsensitive) || line.contains(u"wert", Qt::CaseInsensitive)) &&
        (line.contains(u"betrag", Qt::CaseInsensitive) || line.contains(u"umsatz", Qt::CaseInsensitive) ||
         line.contains(u"soll", Qt::CaseInsensitive) || line.contains(u"haben", Qt::CaseInsensitive) ||
         line.contains(u"amount", Qt::CaseInsensitive) || line.contains(u"ein", Qt::CaseInsensitive) ||
         line.contains(u"aus", Qt::CaseInsensitive) || line.contains(u"netto", Qt::CaseInsensitive) ||
         line.contains(u"brutto", Qt::CaseInsensitive));
    const QStringList fields = mayBeTitles ? SplitImportFields(line, separator) : QStringList();
    if (!mayBeTitles || !NamesDateAndAmount(fields) || HoldsImportDateAndAmount(fields)) {
      reasons[i] = block;
      continue;
    }
    // The caption: the nearest line above that is no booking, no balance and holds a word or two.
    int first = i;
    int above = i - 1;
    while (above > 0 && IsBlank(SplitImportFields(table[above], separator))) --above;
    const QStringList caption = above > 0 ? filledFields(table[above]) : QStringList();
    QString name;
    if (!caption.isEmpty() && caption.size() <= 2 && !HoldsImportDateAndAmount(caption) &&
        !IsImportBalanceLabel(caption.first()) && reasons[above].isEmpty()) {
      first = above;
      name = caption.join(u' ');
    }
    const QStringList titles = filledFields(line);
    if (name.isEmpty())
      name = titles.mid(0, 3).join(QStringLiteral("; ")) +
             (titles.size() > 3 ? QStringLiteral("; …") : QString());
    if (titles == firstTitles) {
      block.clear();
      for (int j = first; j <= i; ++j)
        reasons[j] = QStringLiteral("Kopfzeile des weiteren Blocks „%1“, keine Buchung").arg(name);
    } else {
      block =
          QStringLiteral("gehört zum weiteren Block „%1“ mit eigener Titelzeile, der nicht übernommen wird")
              .arg(name);
      for (int j = first; j <= i; ++j) reasons[j] = block;
    }
  }
  return reasons;
}

}  // namespace

bool ReadDelimitedLines(TImportGrid& grid, const QStringList& fileLines, QChar separator, bool isHeader) {
  const QStringList lines = JoinQuotedLineBreaks(fileLines, separator);
  // Whatever stands above the table (account, period, balance) is not part of it.
  const QStringList table = lines.mid(FindImportTableStart(lines, separator));
  const QStringList first = table.isEmpty() ? QStringList() : SplitImportFields(table.first(), separator);
  const int cols = std::max<int>(1, first.size());
  if (!FitsImportLimit(cols, table.size() + 1))
    return false;
  // Rows may leave out the places of empty titles at the end of the title line.
  const int fewest = FilledFieldCount(first);
  TImportGrid result(cols, 2);
  const int offset = isHeader ? 0 : 1;
  int row = offset;
  result.SetRowCount(std::max<int>(table.size() + offset, 2));
  QList<std::pair<int, int>> shapes;  // per row from `offset` on: fields, filled fields
  const QStringList blocks = LaterBlocks(table, separator);
  QStringList rowBlocks;  // per row from `offset` on
  for (int i = 0; i < table.size(); ++i) {
    const QStringList fields = SplitImportFields(table[i], separator);
    if (IsBlank(fields))
      continue;
    for (int c = 0; c < std::min<int>(cols, fields.size()); ++c)
      result.SetCell(c, row, ImportCellText(fields[c]));
    shapes.push_back({int(fields.size()), FilledFieldCount(fields)});
    rowBlocks << blocks[i];
    ++row;
  }
  // The fields most data rows have (on a tie the fewer): a separator at the end of every line is
  // the export's habit, one more in a single row shifts its values, even where the last is empty.
  QHash<int, int> rowsByFields;
  for (int i = 1 - offset; i < shapes.size(); ++i) ++rowsByFields[shapes[i].first];
  int usual = cols, most = 0;
  for (auto it = rowsByFields.cbegin(); it != rowsByFields.cend(); ++it) {
    if (it.value() > most || (it.value() == most && it.key() < usual)) {
      usual = it.key();
      most = it.value();
    }
  }
  // A row filling a field behind the last title, where most rows do not, was shifted by a
  // separator in a text and kept the width of a title line that ends with separators: it has a
  // field more than most rows, or an amount or a date landed there. A mark there (the split mark
  // of our own table export) is a column of its own.
  const bool titled = isHeader && !HoldsImportDateAndAmount(first);
  int beyondTitles = 0;
  for (int i = 1 - offset; i < shapes.size(); ++i)
    if (shapes[i].second > fewest)
      ++beyondTitles;
  const bool shiftedBeyondTitles = titled && beyondTitles * 2 < int(shapes.size()) - (1 - offset);
  for (int i = 0; i < shapes.size(); ++i) {
    const auto [size, filled] = shapes[i];
    if (filled > cols || size < fewest || size > std::max(cols, usual))
      result.SetRowProblem(i + offset, QStringLiteral("die Zeile hat %1 Felder, die Titelzeile %2 (etwa ein "
                                                      "Trennzeichen im Text ohne Anführungszeichen)")
                                           .arg(size)
                                           .arg(first.size()));
    else if (i >= 1 - offset && shiftedBeyondTitles && filled > fewest &&
             (size > usual || LooksLikeImportAmount(result.Cell(filled - 1, i + offset)) ||
              LooksLikeImportDate(result.Cell(filled - 1, i + offset))))
      result.SetRowProblem(i + offset, QStringLiteral("die Zeile hat %1 gefüllte Felder, die Titelzeile %2 "
                                                      "Titel (etwa ein Trennzeichen im Text ohne "
                                                      "Anführungszeichen)")
                                           .arg(filled)
                                           .arg(fewest));
    if (!rowBlocks[i].isEmpty())
      result.SetRowProblem(i + offset, rowBlocks[i]);
  }
  // Blank lines leave no rows.
  result.SetRowCount(std::max(row, 1));
  if (!isHeader)
    SetImportFieldTitles(result);
  grid = result;
  return true;
}

bool IsPlainBiffStream(const QByteArray& bytes) {
  return bytes.startsWith(BiffBeginning());
}

bool ReadBiffTextCells(TImportGrid& grid, const QByteArray& bytes, int rowOffset, QString* problem) {
  const auto refuse = [problem](const QString& reason) {
    if (problem)
      *problem = reason;
    return false;
  };
  // First pass: the size the cells need, so a damaged file is refused before anything changes.
  struct TextCell {
    int row, col;
    QByteArray text;
  };
  QList<TextCell> cells;
  int cols = grid.ColCount(), rows = grid.RowCount();
  qsizetype pos = kPlainBiffHeaderSize;  // after the beginning-of-file record
  // Each record says its type and length. The table export writes text cells and one end record;
  // a record of another type (a number, a formula) or a length that does not fit its text is a
  // file of another program, or damaged: read on, it would give cells of garbage.
  for (;;) {
    if (pos + kBiffRecordHeaderSize > bytes.size())
      return refuse(ImportExcelCutError);  // no end record: the rest of the file is missing
    const quint16 type = Word(bytes, pos), length = Word(bytes, pos + 2);
    if (type == kBiffEndRecord && length == 0)
      break;
    if (type != kBiffTextCell || length < kBiffHeaderSize - kBiffRecordHeaderSize)
      return refuse(ImportExcelDamagedError);
    if (pos + kBiffRecordHeaderSize + length > bytes.size())
      return refuse(ImportExcelCutError);
    const int row = Word(bytes, pos + 4) + rowOffset;
    const int col = Word(bytes, pos + 6);
    const qsizetype textLength = Word(bytes, pos + 10);
    if (textLength != length - (kBiffHeaderSize - kBiffRecordHeaderSize))
      return refuse(ImportExcelDamagedError);
    pos += kBiffHeaderSize;
    cells.push_back({row, col, bytes.mid(pos, textLength)});
    pos += textLength;
    cols = std::max(cols, col + 1);
    rows = std::max(rows, row + 1);
    if (!FitsImportLimit(cols, rows))
      return refuse(ImportTooLargeError);
  }
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  for (const TextCell& cell : cells)
    grid.SetCell(cell.col, cell.row, ImportCellText(DecodeWin1252(cell.text)));
  return true;
}

bool ReadExcelPreview(TImportGrid& grid, const QByteArray& bytes, bool isHeader, QString* problem) {
  TImportGrid result(1, 2);
  if (IsPlainBiffStream(bytes)) {
    if (!ReadBiffTextCells(result, bytes, isHeader ? 0 : 1, problem))
      return false;
    if (!isHeader)
      SetImportFieldTitles(result);
  }
  grid = result;
  return true;
}

bool IsExcelImportFile(const QString& fileName) {
  return fileName.toLower().contains(QStringLiteral(".xls"));
}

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
    if (!TryStrToDate(t, date) &&
        (t.startsWith(QStringLiteral("29.02")) || t.startsWith(QStringLiteral("30.02"))))
      t = QStringLiteral("28.02") + Copy(t, 6, 5);
    t = WidenImportDate(t, currentYear);
    if (t != grid.Cell(col, row))
      grid.SetCell(col, row, t);
  }
}
