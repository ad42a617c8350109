#include "book/StatementImport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "book/BookingEntry.h"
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
    if (Cell(c, 0).compare(title, Qt::CaseInsensitive) == 0)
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
    if (Cell(c, 0).compare(title, cs) == 0)
      return c;
  return -1;
}

namespace {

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

namespace {
enum class TColumnRole;
TColumnRole RoleOfTitle(const QString& title);
bool IsDateRole(TColumnRole role);
bool IsAmountRole(TColumnRole role);
bool HoldsDateAndAmount(const QStringList& fields);
}  // namespace

bool NamesImportDate(const QString& title) {
  // Most fields of a wide file are empty: they name nothing, and cost nothing.
  if (title.isEmpty())
    return false;
  const QString t = Trim(title).toLower();
  return t.contains(u"datum") || t.startsWith(u"buchungstag") || t.contains(u"valuta") ||
         t.contains(u"wertstellung") || t == u"tag" || IsDateRole(RoleOfTitle(title));
}

bool NamesImportAmount(const QString& title) {
  if (title.isEmpty())
    return false;
  const QString t = Trim(title).toLower();
  return t.contains(u"betrag") || t.contains(u"umsatz") || IsAmountRole(RoleOfTitle(title));
}

int FindImportTableStart(const QStringList& lines, QChar separator) {
  int widest = 0, widestCount = -1;
  QList<std::pair<int, int>> bookings;  // line, fields
  QHash<int, int> bookingsByFields;
  for (int i = 0; i < lines.size(); ++i) {
    QStringList fields = SplitImportFields(lines[i], separator);
    if (std::any_of(fields.cbegin(), fields.cend(), NamesImportDate) &&
        std::any_of(fields.cbegin(), fields.cend(), NamesImportAmount))
      return i;
    if (HoldsDateAndAmount(fields)) {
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
  for (const QString& line : table) {
    const QStringList fields = SplitImportFields(line, separator);
    if (IsBlank(fields))
      continue;
    for (int c = 0; c < std::min<int>(cols, fields.size()); ++c)
      result.SetCell(c, row, ImportCellText(fields[c]));
    shapes.push_back({int(fields.size()), FilledFieldCount(fields)});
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
  for (int i = 0; i < shapes.size(); ++i) {
    const auto [size, filled] = shapes[i];
    if (filled > cols || size < fewest || size > std::max(cols, usual))
      result.SetRowProblem(i + offset, QStringLiteral("die Zeile hat %1 Felder, die Titelzeile %2 (etwa ein "
                                                      "Trennzeichen im Text ohne Anführungszeichen)")
                                           .arg(size)
                                           .arg(first.size()));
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

bool ReadBiffTextCells(TImportGrid& grid, const QByteArray& bytes, int rowOffset) {
  // First pass: the size the cells need, so a damaged file is refused before anything changes.
  struct TextCell {
    int row, col;
    QByteArray text;
  };
  QList<TextCell> cells;
  int cols = grid.ColCount(), rows = grid.RowCount();
  qsizetype pos = kPlainBiffHeaderSize;  // after the beginning-of-file record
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
  bool sparkasse, wiso;
};

constexpr Rename kRenames[] = {
    {u"Valutadatum", u"Datum", true, false},
    {u"Wertstellung", u"Datum", false, true},
    {u"Verwendungszweck", u"Buchungstext", true, true},
    {u"Begünstigter/Zahlungspflichtiger", u"Empfänger", true, false},
    {u"Empfänger/Auftraggeber", u"Empfänger", false, true},
    {u"Betrag [€]", u"Betrag", false, true},
};

void WriteTitles(TImportGrid& grid, const QString& titles) {
  const QStringList list = titles.split(u';');
  for (int c = 0; c < list.size(); ++c) grid.SetCell(c, 0, list[c]);
}

// What a column of a bank's export holds, by its title or its content.
enum class TColumnRole {
  None,
  BookingDate,
  ValueDate,
  Amount,
  Debit,        // "Soll": expenses
  Credit,       // "Haben": income
  DebitCredit,  // "S" or "H" beside an amount without sign
  Purpose,
  TextOrType,  // "Buchungstext": the purpose, or the transaction type beside a purpose column
  Type,
  Party,  // the other side, whichever way the money goes
  Payee,
  Payer,
  Category,
  Balance,  // "Saldo": never the amount, though every row holds one
  Status,   // "Gebucht" or "Vorgemerkt": never the counterparty, though its words look like names
};

bool IsDateRole(TColumnRole role) {
  return role == TColumnRole::BookingDate || role == TColumnRole::ValueDate;
}

bool IsAmountRole(TColumnRole role) {
  return role == TColumnRole::Amount || role == TColumnRole::Debit || role == TColumnRole::Credit;
}

// Titles as the big German banks' exports write them (and other home-accounting programs), in
// the form NormalizeImportTitle gives them.
const QHash<QString, TColumnRole>& KnownTitles() {
  static const QHash<QString, TColumnRole> titles = [] {
    using R = TColumnRole;
    const std::pair<const char16_t*, R> list[] = {
        {u"buchungstag", R::BookingDate},
        {u"buchungsdatum", R::BookingDate},
        {u"buchung", R::BookingDate},
        {u"datum", R::BookingDate},
        {u"valuta", R::ValueDate},
        {u"valutadatum", R::ValueDate},
        {u"wertstellung", R::ValueDate},
        {u"wertstellungsdatum", R::ValueDate},
        {u"wertstellung (valuta)", R::ValueDate},
        {u"wert", R::ValueDate},
        {u"betrag", R::Amount},
        {u"umsatz", R::Amount},
        {u"buchungsbetrag", R::Amount},
        {u"soll", R::Debit},
        {u"ausgang", R::Debit},
        {u"ausgabe", R::Debit},
        {u"aus", R::Debit},
        {u"haben", R::Credit},
        {u"eingang", R::Credit},
        {u"einnahme", R::Credit},
        {u"ein", R::Credit},
        {u"soll/haben", R::DebitCredit},
        {u"verwendungszweck", R::Purpose},
        {u"vorgang/verwendungszweck", R::Purpose},
        {u"buchungsdetails", R::Purpose},
        {u"buchungstext", R::TextOrType},
        {u"umsatzart", R::Type},
        {u"umsatztyp", R::Type},
        {u"buchungsart", R::Type},
        {u"vorgang", R::Type},
        {u"transaktionstyp", R::Type},
        {u"auftraggeber/empfaenger", R::Party},
        {u"empfaenger/auftraggeber", R::Party},
        {u"auftraggeber/beguenstigter", R::Party},
        {u"beguenstigter/auftraggeber", R::Party},
        {u"beguenstigter/zahlungspflichtiger", R::Party},
        {u"zahlungspflichtiger/beguenstigter", R::Party},
        {u"name zahlungsbeteiligter", R::Party},
        {u"zahlungsbeteiligter", R::Party},
        {u"name", R::Party},
        {u"empfaenger", R::Payee},
        {u"zahlungsempfaenger", R::Payee},
        {u"beguenstigter", R::Payee},
        {u"auftraggeber", R::Payer},
        // The classic export of the cooperative banks: the payer, then the payee, whichever is the
        // account holder.
        {u"auftraggeber/zahlungsempfaenger", R::Payer},
        {u"empfaenger/zahlungspflichtiger", R::Payee},
        {u"zahlungspflichtige", R::Payer},
        {u"zahlungspflichtiger", R::Payer},
        {u"auftraggeber name", R::Payer},
        {u"empfaenger name", R::Payee},
        {u"zahlungsempfaenger name", R::Payee},
        {u"text", R::TextOrType},
        {u"kategorie", R::Category},
        {u"saldo", R::Balance},
        {u"saldo nach buchung", R::Balance},
        {u"kontostand", R::Balance},
        {u"status", R::Status},
        {u"buchungsstatus", R::Status},
        {u"umsatzstatus", R::Status},
        // A direct bank exports its statements with English titles.
        {u"booking date", R::BookingDate},
        {u"value date", R::ValueDate},
        {u"amount", R::Amount},
        {u"partner name", R::Party},
        {u"payment reference", R::Purpose},
        {u"transaction type", R::Type},
    };
    QHash<QString, TColumnRole> hash;
    for (const auto& [title, role] : list) hash.insert(QString::fromUtf16(title), role);
    return hash;
  }();
  return titles;
}

// The booking field a column of this role always stands for; "" for the roles that depend on the
// other columns, and for none.
QString FixedTitle(TColumnRole role) {
  using R = TColumnRole;
  static const std::pair<R, const char16_t*> titles[] = {
      {R::Amount, u"Betrag"},        {R::Debit, u"Aus"},
      {R::Credit, u"Ein"},           {R::DebitCredit, u"Soll/Haben"},
      {R::Purpose, u"Buchungstext"}, {R::Type, u"Umsatzart"},
      {R::Party, u"Empfänger"},      {R::Payee, u"Empfänger"},
      {R::Category, u"Kategorie"},
  };
  for (const auto& [r, title] : titles)
    if (r == role)
      return QString::fromUtf16(title);
  return {};
}

TColumnRole RoleOfTitle(const QString& title) {
  const QString t = NormalizeImportTitle(title);
  // "Verwendungszweck 1", "Verwendungszweck2", ...: parts of one purpose.
  static const QRegularExpression purposePart(QStringLiteral("^verwendungszweck ?\\d+$"));
  if (purposePart.match(t).hasMatch())
    return TColumnRole::Purpose;
  return KnownTitles().value(t, TColumnRole::None);
}

bool LooksLikeDate(const QString& cell) {
  static const QRegularExpression date(
      QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.(\\d\\d|\\d{4})|\\d{4}-\\d\\d-\\d\\d)$"));
  return date.match(Trim(cell)).hasMatch();
}

// "2024-03-15", as the export with English titles writes its dates, in the form bookings take.
QString GermanDate(const QString& cell) {
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d\\d)-(\\d\\d)$"));
  const QRegularExpressionMatch match = iso.match(Trim(cell));
  if (!match.hasMatch())
    return cell;
  return match.captured(3) + u'.' + match.captured(2) + u'.' + match.captured(1);
}

// An IBAN, a creditor ID, a mandate reference or a BIC: one word of digits and capitals, no text.
bool LooksLikeCode(const QString& cell) {
  static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
  const QString t = Trim(cell);
  if (t.contains(u' '))
    return false;
  return std::any_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); }) || bic.match(t).hasMatch();
}

// An amount as statements write it: a decimal comma and two decimals, perhaps a sign (in front or
// behind), thousands points and a currency.
bool LooksLikeAmount(const QString& cell) {
  static const QRegularExpression amount(
      QStringLiteral(
          "^([+-]?\\s*[+-]?\\d{1,3}(\\.?\\d{3})*,\\d\\d|\\d{1,3}(\\.?\\d{3})*,\\d\\d\\s*[+-])\\s*(€|EUR)?$"),
      QRegularExpression::CaseInsensitiveOption);
  return amount.match(Trim(cell)).hasMatch();
}

// "S" (Soll) or "H" (Haben) beside an amount without sign.
bool LooksLikeDebitCredit(const QString& cell) {
  const QString t = Trim(cell).toUpper();
  return t == u"S" || t == u"H";
}

// A name of a person or a firm: letters, a few digits at most (no account number), not too long.
bool LooksLikeName(const QString& cell) {
  const QString t = Trim(cell);
  if (t.isEmpty() || t.size() > 70 || LooksLikeCode(t))
    return false;
  int letters = 0, digits = 0;
  for (const QChar ch : t) {
    if (ch.isLetter())
      ++letters;
    else if (ch.isDigit())
      ++digits;
  }
  return letters >= 2 && digits <= 4;
}

// Every data row of the column passes the test (at least one row).
template <typename Test>
bool EveryRow(const TImportGrid& grid, int col, Test test) {
  if (grid.RowCount() < 2)
    return false;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (!test(grid.Cell(col, r)))
      return false;
  return true;
}

class TColumnFinder {
 public:
  explicit TColumnFinder(TImportGrid& grid) : grid_(grid), roles_(grid.ColCount(), TColumnRole::None) {}

  void FromTitles() {
    for (int c = 0; c < grid_.ColCount(); ++c) roles_[c] = RoleOfTitle(grid_.Cell(c, 0));
  }

  // Roles the titles did not give, from what the rows hold.
  void FromContent() {
    using R = TColumnRole;
    if (!Has(R::BookingDate) && !Has(R::ValueDate)) {
      for (int c = 0; c < grid_.ColCount() && !Has(R::ValueDate); ++c)
        if (roles_[c] == R::None && EveryRow(grid_, c, LooksLikeDate))
          roles_[c] = Has(R::BookingDate) ? R::ValueDate : R::BookingDate;
    }
    if (!Has(R::Amount) && !Has(R::Debit) && !Has(R::Credit))
      FindAmountByContent();
    // An amount without sign takes it from a column of "S" and "H", whose title may be blank.
    if (Has(R::Amount) && !Has(R::DebitCredit)) {
      for (int c = 0; c < grid_.ColCount(); ++c) {
        if (roles_[c] == R::None && EveryRow(grid_, c, LooksLikeDebitCredit)) {
          roles_[c] = R::DebitCredit;
          break;
        }
      }
    }
    if (!Has(R::Purpose) && !Has(R::TextOrType))
      FindPurposeByContent();
    if (!Has(R::Party) && !Has(R::Payee) && !Has(R::Payer))
      FindPartyByContent();
  }

  // Row 0 receives the booking field each column stands for; other titles stay.
  void WriteTitles() {
    using R = TColumnRole;
    const bool bookingDate = Has(R::BookingDate);
    const bool purpose = Has(R::Purpose);
    const bool payee = Has(R::Payee) || Has(R::Party);
    bool dateGiven = false, valueGiven = false;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      QString title;
      switch (roles_[c]) {
        case R::BookingDate:
          if (!dateGiven)
            title = QStringLiteral("Datum");
          dateGiven = true;
          break;
        case R::ValueDate:
          // A value date is the booking's date only where the statement has no booking date.
          if (!bookingDate && !dateGiven) {
            title = QStringLiteral("Datum");
            dateGiven = true;
          } else if (bookingDate && !valueGiven) {
            title = QStringLiteral("Wertstellung");
            valueGiven = true;
          }
          break;
        case R::TextOrType:
          title = purpose ? QStringLiteral("Umsatzart") : QStringLiteral("Buchungstext");
          break;
        case R::Payer:
          // Beside a payee column the payer names the other side of income only.
          title = payee ? QStringLiteral("Auftraggeber") : QStringLiteral("Empfänger");
          break;
        default:
          title = FixedTitle(roles_[c]);
          break;
      }
      if (!title.isEmpty())
        grid_.SetCell(c, 0, title);
    }
  }

  // Dates in the form bookings take and the duplicate check compares.
  void WriteGermanDates() {
    for (int c = 0; c < grid_.ColCount(); ++c)
      if (IsDateRole(roles_[c]))
        for (int r = 1; r < grid_.RowCount(); ++r) grid_.SetCell(c, r, GermanDate(grid_.Cell(c, r)));
  }

 private:
  TImportGrid& grid_;
  QList<TColumnRole> roles_;

  bool Has(TColumnRole role) const { return roles_.contains(role); }

  void FindAmountByContent() {
    using R = TColumnRole;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_[c] == R::None && EveryRow(grid_, c, LooksLikeAmount)) {
        roles_[c] = R::Amount;
        return;
      }
    }
    // A pair in which every row fills exactly one column with an amount: first Soll, then Haben.
    for (int a = 0; a < grid_.ColCount(); ++a) {
      for (int b = a + 1; b < grid_.ColCount(); ++b) {
        if (roles_[a] != R::None || roles_[b] != R::None || grid_.RowCount() < 2)
          continue;
        bool pair = true;
        for (int r = 1; r < grid_.RowCount() && pair; ++r) {
          const QString x = Trim(grid_.Cell(a, r)), y = Trim(grid_.Cell(b, r));
          pair = x.isEmpty() != y.isEmpty() && LooksLikeAmount(x.isEmpty() ? y : x);
        }
        if (pair) {
          roles_[a] = R::Debit;
          roles_[b] = R::Credit;
          return;
        }
      }
    }
  }

  // The longest texts are the purpose; codes (IBANs, references) are no text.
  void FindPurposeByContent() {
    int best = -1;
    qint64 bestLength = 0;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_[c] != TColumnRole::None)
        continue;
      qint64 length = 0;
      for (int r = 1; r < grid_.RowCount(); ++r) {
        const QString cell = Trim(grid_.Cell(c, r));
        if (!LooksLikeCode(cell) &&
            std::any_of(cell.cbegin(), cell.cend(), [](QChar ch) { return ch.isLetter(); }))
          length += cell.size();
      }
      if (length > bestLength) {
        best = c;
        bestLength = length;
      }
    }
    if (best >= 0)
      roles_[best] = TColumnRole::Purpose;
  }

  // Names: most cells look like one, and they vary more than the few words of a transaction type
  // ("Lastschrift", "Gutschrift") do.
  void FindPartyByContent() {
    int best = -1;
    qsizetype bestDistinct = 1;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_[c] != TColumnRole::None)
        continue;
      QSet<QString> names;
      int named = 0, filled = 0;
      for (int r = 1; r < grid_.RowCount(); ++r) {
        const QString cell = Trim(grid_.Cell(c, r));
        if (cell.isEmpty())
          continue;
        ++filled;
        if (LooksLikeName(cell)) {
          ++named;
          names.insert(cell.toLower());
        }
      }
      if (filled > 0 && named * 2 > filled && names.size() > bestDistinct) {
        best = c;
        bestDistinct = names.size();
      }
    }
    if (best >= 0)
      roles_[best] = TColumnRole::Party;
  }
};

// A booking's line: a date and an amount, which no title line holds.
bool HoldsDateAndAmount(const QStringList& fields) {
  return std::any_of(fields.cbegin(), fields.cend(), LooksLikeDate) &&
         std::any_of(fields.cbegin(), fields.cend(), LooksLikeAmount);
}

// A file without a title line: its first row is a booking.
bool FirstRowIsData(const TImportGrid& grid) {
  QStringList first;
  for (int c = 0; c < grid.ColCount(); ++c) first << grid.Cell(c, 0);
  return HoldsDateAndAmount(first);
}

// "Sonstige": the columns of any German bank's export, found by their titles, else by content.
void FindStatementColumns(TImportGrid& grid) {
  if (FirstRowIsData(grid)) {
    grid.InsertRow(0);
    SetFieldTitles(grid);
  }
  TColumnFinder finder(grid);
  finder.FromTitles();
  finder.FromContent();
  finder.WriteTitles();
  finder.WriteGermanDates();
}

}  // namespace

bool NamesImportStatus(const QString& title) {
  return !title.isEmpty() && RoleOfTitle(title) == TColumnRole::Status;
}

QString NormalizeImportTitle(const QString& title) {
  QString t = Trim(title).toLower();
  t.replace(u'ä', QStringLiteral("ae"))
      .replace(u'ö', QStringLiteral("oe"))
      .replace(u'ü', QStringLiteral("ue"));
  t.replace(u'ß', QStringLiteral("ss"));
  // Gender forms: "Zahlungsempfänger*in", "Zahlungspflichtige*r", "Empfänger:innen", "(in)".
  static const QRegularExpression gender(QStringLiteral("[*:_](innen|in|r)\\b|\\((in|innen)\\)|/in\\b"));
  t.remove(gender);
  // Currency suffixes: "(€)", "[EUR]", "in EUR", "in Euro".
  static const QRegularExpression currency(QStringLiteral(
      "\\s*(\\(\\s*(€|eur|euro)\\s*\\)|\\[\\s*(€|eur|euro)\\s*\\]|\\bin\\s+(€|eur|euro)|€|\\beur|\\beuro)$"));
  t.remove(currency);
  static const QRegularExpression slash(QStringLiteral("\\s*/\\s*"));
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  t.replace(slash, QStringLiteral("/"));
  t.replace(blanks, QStringLiteral(" "));
  return t.trimmed();
}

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
  if (sparkasse || wiso) {
    const QString text = QStringLiteral("Buchungstext");
    const QList<int> ownText = grid.FindTitles(text);
    bool purpose = false;
    // Titles are compared as banks vary them: the savings banks' export writes
    // "Beguenstigter/Zahlungspflichtiger" without its umlaut.
    for (int c = 0; c < grid.ColCount(); ++c) {
      const QString title = NormalizeImportTitle(grid.Cell(c, 0));
      for (const Rename& rename : kRenames) {
        if (((sparkasse && rename.sparkasse) || (wiso && rename.wiso)) &&
            title == NormalizeImportTitle(QString::fromUtf16(rename.from))) {
          grid.SetCell(c, 0, QString::fromUtf16(rename.to));
          purpose = purpose || grid.Cell(c, 0) == text;
          break;
        }
      }
    }
    // Beside the purpose the bank's own "Buchungstext" is the transaction type ("FOLGELASTSCHRIFT"):
    // it stands in for an empty purpose only, as under "Sonstige".
    if (purpose)
      for (const int c : ownText) grid.SetCell(c, 0, QStringLiteral("Umsatzart"));
  }
  if (context == QStringLiteral("Sonstige"))
    FindStatementColumns(grid);
  RepairImportDates(grid, currentYear);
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

QString ImportColumnsProblem(const TImportGrid& grid) {
  if (grid.FindTitle(QStringLiteral("Datum"), Qt::CaseInsensitive) < 0)
    return ImportNoDateColumnError;
  for (const char* title : {"Ein", "Aus", "Betrag"})
    if (grid.FindTitle(QString::fromLatin1(title), Qt::CaseInsensitive) >= 0)
      return {};
  return ImportNoAmountColumnError;
}
