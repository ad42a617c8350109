#include "book/BookingBalance.h"

#include "book/BookingFacts.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

QString MonthYear(QDate date) {
  static const TFormatSettings german = TFormatSettings::German();
  return FormatDateTime(QStringLiteral("mmm yyyy"), FromQDate(date), german);
}

}  // namespace

TBookingSummary CalcBalance(TCSVTableList& csvl, QDate today) {
  return CalcBalance(csvl, ReadBookingFacts(csvl, today), today);
}

TBookingSummary CalcBalance(TCSVTableList& csvl, const std::vector<TBookingFacts>& facts, QDate today) {
  TBookingSummary summary;
  const qint64 now = today.toJulianDay();
  qint64 first = now, last = QDate(1900, 1, 1).toJulianDay();
  const TCSVFieldDef2* bestand = csvl.FieldDef(Field::Bestand);
  const TFieldScanner scanner(csvl, {bestand});
  TMoney running;
  for (int i = 0; i < int(facts.size()); ++i) {
    const TBookingFacts& f = facts[i];
    first = std::min(first, f.Day);
    last = std::max(last, f.Day);
    running += f.Income ? f.Amount : -f.Amount;
    summary.LowestAmount = std::min(summary.LowestAmount, f.Amount);
    summary.HighestAmount = std::max(summary.HighestAmount, f.Amount);
    summary.LowestBalance = std::min(summary.LowestBalance, running);
    summary.HighestBalance = std::max(summary.HighestBalance, running);
    if (bestand) {
      // Rewriting a line costs more than reading it; most balances stay as they were.
      QStringView stored;
      scanner.Scan(csvl, i, &stored);
      if (!stored.data() || !running.IsPlainText(stored))
        csvl.SetFieldValue(bestand, running.Text(TMoney::Style::Plain), i);
    }
    if (f.Day <= now)
      summary.Saldo = running;
  }
  summary.FirstDate = QDate::fromJulianDay(first);
  summary.LastDate = QDate::fromJulianDay(std::max(first, last));
  return summary;
}

void CalcListedTotals(const TCSVTableList& csvl, const std::vector<TBookingFacts>& facts,
                      TBookingSummary& summary) {
  for (const TStringList::Entry& entry : csvl.SortList().Entries()) {
    if (entry.Object < 0 || entry.Object >= int(facts.size()))
      continue;
    const TBookingFacts& f = facts[entry.Object];
    (f.Income ? summary.Income : summary.Expense) += f.Amount;
  }
  summary.RowCount = csvl.SortList().Count();
}

QString SaldoText(QDate today, TMoney saldo) {
  return QStringLiteral("Saldo (") + DateToStr(FromQDate(today)) + QStringLiteral("): ") +
         saldo.Text(TMoney::Style::Grouped, true);
}

QString BuchungCaption(const TBookingSummary& summary) {
  return QStringLiteral("Buchungen - ") + MonthYear(summary.FirstDate) + QStringLiteral(" bis ") +
         MonthYear(summary.LastDate);
}

QString InOutText(const TBookingSummary& summary, const TBookingPeriod& period) {
  QString text = QStringLiteral("EIN : ") + summary.Income.Text(TMoney::Style::Grouped, true) +
                 QStringLiteral("  /  AUS : ") + summary.Expense.Text(TMoney::Style::Grouped, true);
  if (!period.vonZeitBuchung.isEmpty())
    text += QStringLiteral(" (Zeitraum: ") + period.vonZeitBuchung + QStringLiteral(" - ") +
            period.BisZeitBuchung + QStringLiteral(")");
  return text;
}

QString PositionText(int row, int count) {
  return QStringLiteral(" Buchung ") + QString::number(row + 1) + QStringLiteral(" von ") +
         QString::number(count);
}

TBookingSummary RefreshBookingList(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                                   const QString& filterText) {
  const QDate today = TheClock().today();
  std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, today);
  SortDataList(csvl, facts);
  TBookingSummary summary = CalcBalance(csvl, facts, today);
  SetSortedList(csvl, SortBy, period, filterText, facts);
  CalcListedTotals(csvl, facts, summary);
  Data().CurrentSaldo = summary.Saldo;
  return summary;
}
