#include "book/ImportColumns.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "rtl/Text.h"

namespace {

// "2024-03-15", "2025-11-26 18:02:11", "2025-11-26T18:02:11+01:00": year first, perhaps a time.
const QRegularExpression& YearFirstDate() {
  static const QRegularExpression date(
      QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"
                     "(?:[ T]\\d{1,2}:\\d\\d(?::\\d\\d(?:\\.\\d+)?)?"
                     "(?:Z|[+-]\\d\\d:?\\d\\d)?)?$"));
  return date;
}

// "28.11.2025", "28-11-2025", "5.3.24", "28.11.2025 18:02": day first, one separator, perhaps a time.
const QRegularExpression& DayFirstDate() {
  static const QRegularExpression date(QStringLiteral(
      "^(\\d{1,2})([.-])(\\d{1,2})\\2(\\d{4}|\\d\\d)(?:,?\\s+\\d{1,2}:\\d\\d(?::\\d\\d)?(?:\\s*Uhr)?)?$"));
  return date;
}

// An amount cell without blanks, currency and sign (in front or behind); "" when those are all.
QString AmountDigits(const QString& cell) {
  QString s = ImportAmountText(cell);
  if (s.startsWith(u'-') || s.startsWith(u'+'))
    s.remove(0, 1);
  if (s.endsWith(u'-') || s.endsWith(u'+'))
    s.chop(1);
  return s;
}

}  // namespace

QString ImportAmountText(const QString& cell) {
  QString s;
  for (QChar ch : cell) {
    if (ch.isSpace())
      continue;
    // The minus sign and the dash that word processors and spreadsheets write for "-".
    if (ch == QChar(0x2212) || ch == QChar(0x2013))
      ch = u'-';
    s += ch;
  }
  const auto dropCurrency = [&s] {
    for (const QString& currency : {QStringLiteral("€"), QStringLiteral("EUR")}) {
      if (s.endsWith(currency, Qt::CaseInsensitive))
        s.chop(currency.size());
      else if (s.startsWith(currency, Qt::CaseInsensitive))
        s.remove(0, currency.size());
    }
  };
  dropCurrency();
  // Accounting writes an amount paid in parentheses: "(12,50)" is -12,50.
  if (s.size() > 2 && s.startsWith(u'(') && s.endsWith(u')')) {
    s = s.mid(1, s.size() - 2);
    dropCurrency();
    s.prepend(u'-');
  }
  // "50,-" and "50,--" are whole euros, as prices are written: the dash is no sign behind.
  static const QRegularExpression wholeEuros(QStringLiteral("^([+-]?[\\d.]*\\d),--?$"));
  if (const QRegularExpressionMatch m = wholeEuros.match(s); m.hasMatch())
    s = m.captured(1) + QStringLiteral(",00");
  return s;
}

bool ImportAmountHasSign(const QString& cell) {
  const QString s = ImportAmountText(cell);
  return s.startsWith(u'-') || s.startsWith(u'+') || s.endsWith(u'-') || s.endsWith(u'+');
}

bool LooksLikeImportDate(const QString& cell) {
  const QString t = Trim(cell);
  return YearFirstDate().match(t).hasMatch() || DayFirstDate().match(t).hasMatch();
}

QString ImportDateText(const QString& cell) {
  const QString t = Trim(cell);
  const auto twoDigits = [](const QString& n) { return n.rightJustified(2, u'0'); };
  if (const QRegularExpressionMatch m = YearFirstDate().match(t); m.hasMatch())
    return twoDigits(m.captured(3)) + u'.' + twoDigits(m.captured(2)) + u'.' + m.captured(1);
  if (const QRegularExpressionMatch m = DayFirstDate().match(t); m.hasMatch())
    return m.captured(1) + u'.' + m.captured(3) + u'.' + m.captured(4);
  return t;
}

bool LooksLikeImportAmount(const QString& cell) {
  // Two decimals behind a comma (thousands points) or behind a point (thousands commas).
  static const QRegularExpression amount(
      QStringLiteral("^(\\d{1,3}(\\.?\\d{3})*,\\d\\d|\\d{1,3}(,?\\d{3})*\\.\\d\\d)$"));
  const QString t = Trim(cell);
  const QString digits = AmountDigits(t);
  // One sign at most: "-12,00-" is no amount.
  const int signs = int(t.count(u'-') + t.count(u'+'));
  return signs <= 1 && amount.match(digits).hasMatch();
}

TDecimalMark ImportDecimalMark(const QStringList& cells) {
  static const QRegularExpression comma(QStringLiteral(",\\d{1,2}$|\\.\\d{3},"));
  static const QRegularExpression point(QStringLiteral("\\.\\d{1,2}$|,\\d{3}\\."));
  bool byComma = false, byPoint = false;
  for (const QString& cell : cells) {
    const QString digits = AmountDigits(cell);
    byComma = byComma || comma.match(digits).hasMatch();
    byPoint = byPoint || point.match(digits).hasMatch();
  }
  return byComma && byPoint ? TDecimalMark::Unclear : byPoint ? TDecimalMark::Point : TDecimalMark::Comma;
}

std::optional<int> ImportDebitCreditSign(const QString& mark) {
  static const QHash<QString, int> signs{
      {"s", -1}, {"soll", -1}, {"d", -1}, {"dr", -1}, {"debit", -1}, {"-", -1},
      {"h", 1},  {"haben", 1}, {"c", 1},  {"cr", 1},  {"credit", 1}, {"+", 1},
  };
  const auto it = signs.constFind(Trim(mark).toLower());
  if (it == signs.constEnd())
    return std::nullopt;
  return *it;
}

std::optional<int> ImportTypeSign(const QString& type) {
  const QString t = FoldImportText(Trim(type));
  const auto has = [&t](const QStringList& parts) {
    return std::any_of(parts.cbegin(), parts.cend(), [&t](const QString& part) { return t.contains(part); });
  };
  // A return or refund reverses whatever it returns.
  static const QStringList returns{"rueck", "storno", "retour", "erstattung"};
  static const QStringList credits{"gutschr", "einzahlung", "eingang"};
  // Whole words only: "Rentenversicherung" and "Lohnsteuer" are paid.
  static const QStringList creditWords{"gehalt", "rente", "lohn"};
  static const QStringList debits{"lastschrift", "kartenzahlung", "auszahlung", "abhebung", "dauerauftrag",
                                  "abbuchung",   "entgelt",       "gebuehr",    "belastung"};
  static const QRegularExpression nonLetters(QStringLiteral("[^a-z]+"));
  if (t.isEmpty() || has(returns))
    return std::nullopt;
  const QStringList words = t.split(nonLetters, Qt::SkipEmptyParts);
  const bool credit = has(credits) || std::any_of(words.cbegin(), words.cend(), [](const QString& word) {
                        return creditWords.contains(word);
                      });
  const bool debit = has(debits);
  if (credit == debit)
    return std::nullopt;
  return credit ? 1 : -1;
}

bool IsImportBalanceLabel(const QString& cell) {
  static const QRegularExpression label(QStringLiteral(
      "^((alter|neuer|aktueller|alt|neu) )?(kontostand|[a-z]*saldo|(opening|closing|old|new) balance)"
      "( (alt|neu))?( (vom|am|per|zum|bis|zu)\\b.*| \\d{1,2}\\.\\d{1,2}\\.\\d{2,4})?:?$"));
  // Every cell of a statement passes here: most are ruled out without normalizing them.
  if (!cell.contains(u"saldo", Qt::CaseInsensitive) && !cell.contains(u"kontostand", Qt::CaseInsensitive) &&
      !cell.contains(u"balance", Qt::CaseInsensitive))
    return false;
  return label.match(NormalizeImportTitle(cell)).hasMatch();
}

namespace {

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
  // A payment service's report: the gross amount, its fee and the net amount that reached the
  // account; "Auswirkung auf Guthaben" is the net amount or its Soll/Haben mark.
  Net,
  Gross,
  Fee,
  BalanceImpact,
  Other,   // a known column that is no booking field (time, currency): never the purpose
  Status,  // "Gebucht" or "Vorgemerkt": never the counterparty, though its words look like names
};

bool IsDateRole(TColumnRole role) {
  return role == TColumnRole::BookingDate || role == TColumnRole::ValueDate;
}

bool IsAmountRole(TColumnRole role) {
  using R = TColumnRole;
  return role == R::Amount || role == R::Debit || role == R::Credit || role == R::Net || role == R::Gross;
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
        {u"s/h", R::DebitCredit},
        {u"soll-haben", R::DebitCredit},
        {u"haben/soll", R::DebitCredit},
        {u"soll-/haben-kennzeichen", R::DebitCredit},
        {u"soll/haben-kennzeichen", R::DebitCredit},
        {u"debit/credit", R::DebitCredit},
        {u"credit/debit", R::DebitCredit},
        {u"netto", R::Net},
        {u"nettobetrag", R::Net},
        {u"betrag netto", R::Net},
        {u"net", R::Net},
        {u"net amount", R::Net},
        {u"brutto", R::Gross},
        {u"bruttobetrag", R::Gross},
        {u"betrag brutto", R::Gross},
        {u"gross", R::Gross},
        {u"gebuehr", R::Fee},
        {u"gebuehren", R::Fee},
        {u"entgelt", R::Fee},
        {u"transaktionsgebuehr", R::Fee},
        {u"fee", R::Fee},
        {u"auswirkung auf guthaben", R::BalanceImpact},
        {u"balance impact", R::BalanceImpact},
        {u"guthaben", R::Balance},
        {u"typ", R::Type},
        {u"beschreibung", R::Purpose},
        {u"uhrzeit", R::Other},
        {u"zeitzone", R::Other},
        {u"status", R::Status},
        {u"buchungsstatus", R::Status},
        {u"umsatzstatus", R::Status},
        {u"waehrung", R::Other},
        {u"transaktionscode", R::Other},
        {u"absender e-mail-adresse", R::Other},
        {u"empfaenger e-mail-adresse", R::Other},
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
        {u"balance", R::Balance},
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
      {R::Category, u"Kategorie"},   {R::Gross, u"Brutto"},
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

// An IBAN, a creditor ID, a mandate reference, a BIC or an e-mail address: one word of digits and
// capitals, or an address, no text.
bool LooksLikeCode(const QString& cell) {
  static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
  const QString t = Trim(cell);
  if (t.contains(u' '))
    return false;
  return std::any_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); }) || t.contains(u'@') ||
         bic.match(t).hasMatch();
}

// A Soll/Haben mark in words, as a column without title holds them; "-", "+", "D" and "C" only
// count in a column titled for them (a column of "-" is often a column of nothing).
bool LooksLikeDebitCredit(const QString& cell) {
  const QString t = Trim(cell).toUpper();
  return ImportDebitCreditSign(t).has_value() && t != u"-" && t != u"+" && t != u"D" && t != u"C";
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

// Every data row of the column passes the test (at least one row). Rows the reader refused (a
// row shifted by a separator, a row of another block) say nothing about the column.
template <typename Test>
bool EveryRow(const TImportGrid& grid, int col, Test test) {
  bool any = false;
  for (int r = 1; r < grid.RowCount(); ++r) {
    if (!grid.RowProblem(r).isEmpty())
      continue;
    if (!test(grid.Cell(col, r)))
      return false;
    any = true;
  }
  return any;
}

// The cells of a column, from row 1, but those of rows the reader refused.
QStringList ColumnCells(const TImportGrid& grid, int col) {
  QStringList cells;
  for (int r = 1; r < grid.RowCount(); ++r)
    if (grid.RowProblem(r).isEmpty())
      cells << grid.Cell(col, r);
  return cells;
}

// A column of Soll/Haben marks in words: most rows hold a known mark, the others a short word that
// the booking then refuses as an unknown mark.
bool HoldsDebitCreditMarks(const TImportGrid& grid, int col) {
  const QStringList cells = ColumnCells(grid, col);
  qsizetype marks = 0;
  for (const QString& cell : cells) {
    const QString t = Trim(cell);
    if (LooksLikeDebitCredit(t))
      ++marks;
    else if (t.size() > 8 || std::any_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); }))
      return false;
  }
  return marks * 2 > cells.size();
}

class TColumnFinder {
 public:
  explicit TColumnFinder(TImportGrid& grid) : grid_(grid), roles_(grid.ColCount(), TColumnRole::None) {}

  void FromTitles() {
    using R = TColumnRole;
    for (int c = 0; c < grid_.ColCount(); ++c) roles_[c] = RoleOfTitle(grid_.Cell(c, 0));
    // A payment service's report: the net amount is what reached the account, never the gross.
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_[c] != R::BalanceImpact)
        continue;
      if (HoldsDebitCreditMarks(grid_, c) && !Has(R::DebitCredit))
        roles_[c] = R::DebitCredit;
      else if (EveryRow(grid_, c, LooksLikeImportAmount) && !Has(R::Net))
        roles_[c] = R::Net;
      else
        roles_[c] = R::None;
    }
    if (Has(R::Net)) {
      for (R& role : roles_)
        if (role == R::Amount)
          role = R::Gross;
      roles_[roles_.indexOf(R::Net)] = R::Amount;
    } else if (!Has(R::Amount) && !Has(R::Fee) && roles_.count(R::Gross) == 1) {
      // Without a fee the gross amount is what arrived.
      roles_[roles_.indexOf(R::Gross)] = R::Amount;
    }
  }

  // Roles the titles did not give, from what the rows hold.
  void FromContent() {
    using R = TColumnRole;
    if (!Has(R::BookingDate) && !Has(R::ValueDate)) {
      for (int c = 0; c < grid_.ColCount() && !Has(R::ValueDate); ++c)
        if (roles_[c] == R::None && EveryRow(grid_, c, LooksLikeImportDate))
          roles_[c] = Has(R::BookingDate) ? R::ValueDate : R::BookingDate;
    }
    if (!Has(R::Amount) && !Has(R::Debit) && !Has(R::Credit))
      FindAmountByContent();
    // An amount without sign takes it from a column of "S" and "H", whose title may be blank.
    // Amounts that carry their sign need none: a column of "S" beside them is another mark (the
    // split mark of our own table export).
    if (Has(R::Amount) && !Has(R::DebitCredit) && !AmountsCarrySigns()) {
      for (int c = 0; c < grid_.ColCount(); ++c) {
        if (roles_[c] == R::None && HoldsDebitCreditMarks(grid_, c)) {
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
        for (int r = 1; r < grid_.RowCount(); ++r) grid_.SetCell(c, r, ImportDateText(grid_.Cell(c, r)));
  }

 private:
  TImportGrid& grid_;
  QList<TColumnRole> roles_;

  bool Has(TColumnRole role) const { return roles_.contains(role); }

  // Whether an amount of the amount column is written with a minus sign, in front or behind.
  bool AmountsCarrySigns() const {
    const QStringList cells = ColumnCells(grid_, roles_.indexOf(TColumnRole::Amount));
    return std::any_of(cells.cbegin(), cells.cend(), [](const QString& cell) {
      const QString amount = ImportAmountText(cell);
      return amount.startsWith(u'-') || amount.endsWith(u'-');
    });
  }

  void FindAmountByContent() {
    using R = TColumnRole;
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_[c] == R::None && EveryRow(grid_, c, LooksLikeImportAmount) &&
          ImportDecimalMark(ColumnCells(grid_, c)) != TDecimalMark::Unclear) {
        roles_[c] = R::Amount;
        return;
      }
    }
    // A pair in which every row fills exactly one column with an amount: first Soll, then Haben.
    // The two columns' fillings are each other's complement; each column's filling is taken once,
    // so a sheet of many columns costs one pass over its cells, not one per pair of columns.
    QList<int> rows;
    for (int r = 1; r < grid_.RowCount(); ++r)
      if (grid_.RowProblem(r).isEmpty())
        rows << r;
    if (rows.isEmpty())
      return;
    std::vector<QByteArray> filled(grid_.ColCount());  // empty: holds something else than amounts
    QHash<QByteArray, QList<int>> columnsFilled;       // in column order
    for (int c = 0; c < grid_.ColCount(); ++c) {
      if (roles_.at(c) != R::None)
        continue;
      QByteArray pattern(rows.size(), '0');
      bool amounts = true;
      for (qsizetype i = 0; i < rows.size() && amounts; ++i) {
        const QString cell = Trim(grid_.Cell(c, rows[i]));
        if (!cell.isEmpty()) {
          amounts = LooksLikeImportAmount(cell);
          pattern[i] = '1';
        }
      }
      if (amounts) {
        columnsFilled[pattern] << c;
        filled[c] = std::move(pattern);
      }
    }
    for (int a = 0; a < grid_.ColCount(); ++a) {
      if (filled[a].isEmpty())
        continue;
      QByteArray complement = filled[a];
      for (char& f : complement) f = f == '1' ? '0' : '1';
      const auto partners = columnsFilled.constFind(complement);
      if (partners == columnsFilled.cend())
        continue;
      const auto b = std::upper_bound(partners->cbegin(), partners->cend(), a);
      if (b != partners->cend()) {
        roles_[a] = R::Debit;
        roles_[*b] = R::Credit;
        return;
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

}  // namespace

QString FoldImportText(const QString& text) {
  QString t = text.toLower();
  t.replace(u'ä', QStringLiteral("ae"))
      .replace(u'ö', QStringLiteral("oe"))
      .replace(u'ü', QStringLiteral("ue"));
  t.replace(u'ß', QStringLiteral("ss"));
  return t;
}

QString NormalizeImportTitle(const QString& title) {
  QString t = FoldImportText(Trim(title));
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

bool NamesImportStatus(const QString& title) {
  return !title.isEmpty() && RoleOfTitle(title) == TColumnRole::Status;
}

// A booking's line: a date and an amount, which no title line holds.
bool HoldsImportDateAndAmount(const QStringList& fields) {
  return std::any_of(fields.cbegin(), fields.cend(), LooksLikeImportDate) &&
         std::any_of(fields.cbegin(), fields.cend(), LooksLikeImportAmount);
}

bool FirstRowIsData(const TImportGrid& grid) {
  QStringList first;
  for (int c = 0; c < grid.ColCount(); ++c) first << grid.Cell(c, 0);
  return HoldsImportDateAndAmount(first);
}

// "Sonstige": the columns of any German bank's export, found by their titles, else by content.
void FindStatementColumns(TImportGrid& grid) {
  if (FirstRowIsData(grid)) {
    grid.InsertRow(0);
    SetImportFieldTitles(grid);
  }
  TColumnFinder finder(grid);
  finder.FromTitles();
  finder.FromContent();
  finder.WriteTitles();
  finder.WriteGermanDates();
}
