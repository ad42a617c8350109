/*
 * Finds the bookings of a table that match a term, lie in a period and have an amount in the
 * chosen direction, and turns the hits into cell texts. SearchBookings walks either the stored
 * records or, with ResolveSplits, an expanded list whose rows point back to their source record.
 * Both ways end in the same lambda, which adds hit and amount together, so that the sum always
 * belongs to the hits listed.
 */
#include "dialogs/BookingSearch.h"

#include "ledger/BookingIndex.h"
#include "ledger/KontenDB.h"
#include "platform/Clock.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"

namespace {

// The values only, as the booking list's filter: field numbers and record identifiers would
// make "1" or "{" find every booking.
bool RecordMatches(const TCSVTableList& table, int idx, const QString& term) {
  return term == QLatin1String("*") || RecordMatchesFilter(table, idx, term);
}

// Fills the text fields only; the caller still has to set RecordID, the split marks and the
// amount.
SearchHit HitOf(const TCSVTableList& table, int idx) {
  SearchHit hit;
  hit.Beleg = table.gfc(QStringLiteral("Beleg"), idx);
  hit.Datum = table.gfc(QStringLiteral("Datum"), idx);
  hit.Person = table.gfc(QStringLiteral("Person"), idx);
  hit.Buchungstext = table.gfc(QStringLiteral("Buchungstext"), idx);
  hit.Kategorie = table.gfc(QStringLiteral("Kategorie"), idx);
  hit.Empfaenger = table.gfc(QStringLiteral("Empfänger"), idx);
  return hit;
}

}  // namespace

SearchResult SearchBookings(const TCSVTableList& table, const SearchOptions& options) {
  SearchResult result;
  const QString term = options.Term.toLower();
  // An empty term finds nothing; "*" is the way to ask for every booking.
  if (term.isEmpty())
    return result;
  const QString amountField = options.Income ? QStringLiteral("Ein") : QStringLiteral("Aus");
  const QDate today = TheClock().today();
  const auto inPeriod = [&options, today](const QString& datum) {
    // An empty or unreadable date counts as today, as in the booking list and the evaluation.
    const TDateTime date = FromQDate(BookingDate(datum, today));
    // Both ends belong to the period.
    return date >= options.Period.From && date <= options.Period.To;
  };
  const auto add = [&result](SearchHit hit, const QString& amount) {
    hit.Cents = ReadAmountCents(amount);
    result.Sum += Currency::FromCents(hit.Cents);
    result.Hits << hit;
  };

  if (!options.ResolveSplits) {
    for (int k = 0; k < table.DataList.Count(); ++k) {
      const QString amount = table.gfc(amountField, k);
      // A booking without an amount in the chosen column is passed over, so a search for income
      // skips one that has only "Aus".
      if (amount.isEmpty() || !inPeriod(table.gfc(QStringLiteral("Datum"), k)) ||
          !RecordMatches(table, k, term))
        continue;
      SearchHit hit = HitOf(table, k);
      hit.Split = !table.gfc(QStringLiteral("Splittbuchung"), k).isEmpty();
      hit.RecordID = table.RecordID(table.DataList[k]);
      add(hit, amount);
    }
    return result;
  }

  const auto expanded = CreateExpandedList(table);
  for (int j = 0; j < expanded->DataList.Count(); ++j) {
    const QString amount = expanded->gfc(amountField, j);
    if (amount.isEmpty() || !inPeriod(expanded->gfc(QStringLiteral("Datum"), j)))
      continue;
    const int source = expanded->gfc(QStringLiteral("Datalink"), j).toInt();
    // The term is matched against the source booking, not the single part. If it occurs in one of
    // three parts, all three become hits, provided each has an amount and lies in the period.
    if (source < 0 || source >= table.DataList.Count() || !RecordMatches(table, source, term))
      continue;
    const QString part = expanded->gfc(QStringLiteral("SplittID"), j);
    SearchHit hit = HitOf(part.isEmpty() ? table : *expanded, part.isEmpty() ? source : j);
    // Parts of one split booking share the ID of their source record; SplittID tells them apart.
    hit.RecordID = table.RecordID(table.DataList[source]);
    if (part.isEmpty()) {
      hit.Split = !table.gfc(QStringLiteral("Splittbuchung"), source).isEmpty();
    } else {
      hit.Split = true;
      hit.SplittID = part.toInt();
    }
    add(hit, amount);
  }
  return result;
}

QString SearchAmountText(const SearchHit& hit) {
  return CentsToStr(hit.Cents);
}

const QStringList& SearchColumnTitles() {
  // The order must match the cases of SearchCellText. The last column has no title and shows the
  // "S" of a split booking or part.
  static const QStringList titles = {QStringLiteral("Beleg"),     QStringLiteral("Datum"),
                                     QStringLiteral("Person"),    QStringLiteral("Buchungstext"),
                                     QStringLiteral("Kategorie"), QStringLiteral("Empfänger"),
                                     QStringLiteral("Betrag"),    QString()};
  return titles;
}

QString SearchCellText(const SearchHit& hit, int column) {
  switch (column) {
    case 0:
      return hit.Beleg;
    case 1:
      return hit.Datum;
    case 2:
      return hit.Person;
    case 3:
      return hit.Buchungstext;
    case 4:
      return hit.Kategorie;
    case 5:
      return hit.Empfaenger;
    case SearchAmountColumn:
      return SearchAmountText(hit);
    default:
      return hit.Split ? QStringLiteral("S") : QString();
  }
}

QString SearchCellDisplay(const SearchHit& hit, int column) {
  // Only the amount differs from SearchCellText: it is formatted for display and gets the currency
  // sign.
  return column == SearchAmountColumn ? CentsToDisplay(hit.Cents) + QStringLiteral(" €")
                                      : SearchCellText(hit, column);
}

QString SearchCountText(int count) {
  return QStringLiteral("Gefunden: ") + QString::number(count);
}

QString SearchSumText(Currency sum) {
  return QStringLiteral("Summe: ") + CentsToDisplay(sum.ToCents()) + QStringLiteral(" €");
}
