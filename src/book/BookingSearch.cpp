#include "book/BookingSearch.h"

#include "book/BookingFacts.h"
#include "book/BookingFields.h"
#include "book/BookingIndex.h"
#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "rtl/Clock.h"
#include "rtl/HugePages.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

namespace {

// The values only, as the booking list's filter: field numbers and record identifiers would
// make "1" or "{" find every booking.
bool RecordMatches(const TCSVTableList& table, int idx, const QString& term) {
  return term == QLatin1String("*") || RecordMatchesFilter(table, idx, term);
}

// The hit's text columns of the search window, in order.
const QStringList& HitFields() {
  static const QStringList fields = BookingFieldNames(&TBookingField::Column, &TBookingField::SearchHit);
  return fields;
}

QString HitText(const SearchHit& hit, const QString& field) {
  if (field == Field::Beleg)
    return hit.Beleg;
  if (field == Field::Datum)
    return hit.Datum;
  if (field == Field::Person)
    return hit.Person;
  if (field == Field::Buchungstext)
    return hit.Buchungstext;
  if (field == Field::Kategorie)
    return hit.Kategorie;
  if (field == Field::Empfaenger)
    return hit.Empfaenger;
  return QString();
}

}  // namespace

SearchResult SearchBookings(const TCSVTableList& table, const SearchOptions& options) {
  SearchResult result;
  const QString term = options.Term.toLower();
  if (term.isEmpty())
    return result;
  const QDate today = TheClock().today();
  const auto inPeriod = [&options, today](QStringView datum) {
    // An empty or unreadable date counts as today, as in the booking list and the evaluation.
    const TDateTime date = FromQDate(BookingDate(datum, today));
    return date >= options.Period.From && date <= options.Period.To;
  };
  const auto add = [&result](SearchHit hit, const QString& amount) {
    hit.Amount = TMoney::FromStored(amount);
    result.Sum += hit.Amount;
    result.Hits.append(std::move(hit));
  };

  // Every field a hit needs, read in one pass over each record line. A split booking counts in
  // its parts (when resolved): each with its own person, text, category and amount.
  const auto def = [&table](const QString& name) { return table.FieldDef(name); };
  enum { kBeleg, kDatum, kPerson, kText, kKategorie, kEmpfaenger, kAmount, kParts, kFields };
  const TFieldScanner scanner(
      table, {def(Field::Beleg), def(Field::Datum), def(Field::Person), def(Field::Buchungstext),
              def(Field::Kategorie), def(Field::Empfaenger), def(options.Income ? Field::Ein : Field::Aus),
              def(Field::Splittbuchung)});
  QStringView values[kFields];
  // "*" lists about every booking: the list is made once at its size, not grown hit by hit, in
  // room that large pages can back (the part no hit fills takes no memory).
  if (term == QLatin1String("*")) {
    const qsizetype count = table.DataList.Count();
    result.Hits.reserve(HugePageCount<SearchHit>(count));
    AdviseHugePages(result.Hits.constData(), count * qsizetype(sizeof(SearchHit)));
  }
  const auto hitOf = [&values, &table, &options](int k) {
    SearchHit hit;
    hit.Expense = !options.Income;
    hit.Beleg = values[kBeleg].toString();
    hit.Datum = values[kDatum].toString();
    hit.Person = values[kPerson].toString();
    hit.Buchungstext = values[kText].toString();
    hit.Kategorie = values[kKategorie].toString();
    hit.Empfaenger = values[kEmpfaenger].toString();
    hit.RecordID = table.RecordID(k);
    return hit;
  };
  for (int k = 0; k < table.DataList.Count(); ++k) {
    scanner.Scan(table, k, values);
    const bool resolve = options.ResolveSplits && values[kKategorie] == KatSplittbuchung;
    // The date and the term belong to the booking: checked once for all its parts.
    if ((!resolve && values[kAmount].isEmpty()) || !inPeriod(values[kDatum]) ||
        !RecordMatches(table, k, term))
      continue;
    if (resolve) {
      const SplitParts parts = ParseSplitField(values[kParts].toString());
      for (int r = 0; r < parts.size(); ++r) {
        const SplitPart& part = parts[r];
        const QString amount = options.Income ? values[kAmount].toString() : StoredPartAmount(part);
        if (amount.isEmpty())
          continue;
        SearchHit hit = hitOf(k);
        hit.Person = part.Person;
        hit.Buchungstext = part.Text;
        hit.Kategorie = part.Kategorie;
        hit.Split = true;
        hit.SplittID = r + 1;
        add(std::move(hit), amount);
      }
      continue;
    }
    SearchHit hit = hitOf(k);
    hit.Split = !values[kParts].isEmpty();
    add(std::move(hit), values[kAmount].toString());
  }
  return result;
}

QString SearchAmountText(const SearchHit& hit) {
  return hit.Amount.Text(TMoney::Style::Plain);
}

const QStringList& SearchColumnTitles() {
  static const QStringList titles = HitFields() + QStringList{QStringLiteral("Betrag"), QString()};
  return titles;
}

QString SearchCellText(const SearchHit& hit, int column) {
  if (column == SearchAmountColumn)
    return SearchAmountText(hit);
  if (column >= 0 && column < HitFields().size())
    return HitText(hit, HitFields()[column]);
  return hit.Split ? QStringLiteral("S") : QString();
}

QString SearchCellDisplay(const SearchHit& hit, int column) {
  return column == SearchAmountColumn ? hit.Amount.Text(TMoney::Style::Grouped, true)
                                      : SearchCellText(hit, column);
}

QString SearchCountText(int count) {
  return QStringLiteral("Gefunden: ") + QString::number(count);
}

QString SearchSumText(TMoney sum) {
  return QStringLiteral("Summe: ") + sum.Text(TMoney::Style::Grouped, true);
}
