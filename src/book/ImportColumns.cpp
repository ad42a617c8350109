#include "book/ImportColumns.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "rtl/Text.h"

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

}  // namespace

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

// A booking's line: a date and an amount, which no title line holds.
bool HoldsImportDateAndAmount(const QStringList& fields) {
  return std::any_of(fields.cbegin(), fields.cend(), LooksLikeDate) &&
         std::any_of(fields.cbegin(), fields.cend(), LooksLikeAmount);
}

namespace {

// A file without a title line: its first row is a booking.
bool FirstRowIsData(const TImportGrid& grid) {
  QStringList first;
  for (int c = 0; c < grid.ColCount(); ++c) first << grid.Cell(c, 0);
  return HoldsImportDateAndAmount(first);
}

}  // namespace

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
