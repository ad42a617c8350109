/*
 * Computes the running balance of the bookings in storage order, stores it in their "Bestand"
 * field and gathers the figures and captions shown around the list. The balance covers all
 * records, while income, expense and row count cover only the entries of the sorted list.
 * RefreshBookingList runs the whole chain on one set of facts, which must stay in step with the
 * records: facts[i] describes record i.
 */
#include "ledger/BookingBalance.h"

#include "ledger/BookingFacts.h"
#include "platform/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

QString MonthYear(QDate date) {
  static const TFormatSettings german = TFormatSettings::German();
  return FormatDateTime(QStringLiteral("mmm yyyy"), FromQDate(date), german);
}

QString Euro(qint64 cents) {
  return CentsToDisplay(cents) + QStringLiteral(" €");
}

}  // namespace

TBookingSummary CalcBalance(TCSVTableList& csvl, QDate today) {
  return CalcBalance(csvl, ReadBookingFacts(csvl, today), today);
}

TBookingSummary CalcBalance(TCSVTableList& csvl, const std::vector<TBookingFacts>& facts, QDate today) {
  TBookingSummary summary;
  const qint64 now = today.toJulianDay();
  // The starting values are today and 1900, so FirstDate is never later than today, even when
  // every booking lies in the future.
  qint64 first = now, last = QDate(1900, 1, 1).toJulianDay();
  const TCSVFieldDef2* bestand = csvl.FieldDef(QStringLiteral("Bestand"));
  const TFieldScanner scanner(csvl, {bestand});
  qint64 running = 0;
  for (int i = 0; i < int(facts.size()); ++i) {
    const TBookingFacts& f = facts[i];
    first = std::min(first, f.Day);
    last = std::max(last, f.Day);
    // An income of 100.00 followed by an expense of 30.00 takes running from 0 to 10000 and then
    // to 7000 cents.
    running += f.Income ? f.Cents : -f.Cents;
    summary.LowestAmountCents = std::min(summary.LowestAmountCents, f.Cents);
    summary.HighestAmountCents = std::max(summary.HighestAmountCents, f.Cents);
    summary.LowestBalanceCents = std::min(summary.LowestBalanceCents, running);
    summary.HighestBalanceCents = std::max(summary.HighestBalanceCents, running);
    // A table without "Bestand" still gets its summary; only the writing is left out.
    if (bestand) {
      // Rewriting a line costs more than reading it; most balances stay as they were.
      QStringView stored;
      scanner.Scan(csvl, i, &stored);
      if (!stored.data() || !IsCentsText(stored, running))
        csvl.SetFieldValue(bestand, CentsToStr(running), i);
    }
    // Later bookings go on changing running but not SaldoCents. If the 7000 above came from a
    // booking dated tomorrow, the balance shown today would be 100.00.
    if (f.Day <= now)
      summary.SaldoCents = running;
  }
  summary.FirstDate = QDate::fromJulianDay(first);
  // Without bookings last is still in 1900; the maximum lifts it to first, so both dates are
  // today.
  summary.LastDate = QDate::fromJulianDay(std::max(first, last));
  return summary;
}

void CalcListedTotals(const TCSVTableList& csvl, const std::vector<TBookingFacts>& facts,
                      TBookingSummary& summary) {
  // Object is the record's index in the store. Entries outside facts add no amount but still count
  // in RowCount.
  for (const TStringList::Entry& entry : csvl.SortList().Entries()) {
    if (entry.Object < 0 || entry.Object >= int(facts.size()))
      continue;
    const TBookingFacts& f = facts[entry.Object];
    (f.Income ? summary.IncomeCents : summary.ExpenseCents) += f.Cents;
  }
  summary.RowCount = csvl.SortList().Count();
}

QString SaldoText(QDate today, qint64 saldoCents) {
  return QStringLiteral("Saldo (") + DateToStr(FromQDate(today)) + QStringLiteral("): ") + Euro(saldoCents);
}

QString BuchungCaption(const TBookingSummary& summary) {
  return QStringLiteral("Buchungen - ") + MonthYear(summary.FirstDate) + QStringLiteral(" bis ") +
         MonthYear(summary.LastDate);
}

QString InOutText(const TBookingSummary& summary, const TBookingPeriod& period) {
  QString text = QStringLiteral("EIN : ") + Euro(summary.IncomeCents) + QStringLiteral("  /  AUS : ") +
                 Euro(summary.ExpenseCents);
  if (!period.vonZeitBuchung.isEmpty())
    text += QStringLiteral(" (Zeitraum: ") + period.vonZeitBuchung + QStringLiteral(" - ") +
            period.BisZeitBuchung + QStringLiteral(")");
  return text;
}

QString PositionText(int row, int count) {
  // row counts from 0: row 0 of 12 reads "Buchung 1 von 12".
  return QStringLiteral(" Buchung ") + QString::number(row + 1) + QStringLiteral(" von ") +
         QString::number(count);
}

TBookingSummary RefreshBookingList(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                                   const QString& filterText) {
  const QDate today = TheClock().today();
  std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, today);
  // Sorting comes before CalcBalance because the running balance depends on storage order, and
  // SetSortedList comes before CalcListedTotals, which sums the list it leaves.
  SortDataList(csvl, facts);
  TBookingSummary summary = CalcBalance(csvl, facts, today);
  SetSortedList(csvl, SortBy, period, filterText, facts);
  CalcListedTotals(csvl, facts, summary);
  Data().CurrentSaldo = double(summary.SaldoCents) / 100.0;
  return summary;
}
