#include "ledger/BookingBalance.h"

#include "platform/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

struct AmountFields {
  const TCSVFieldDef2* ein;
  const TCSVFieldDef2* aus;
  explicit AmountFields(const TCSVTableList& csvl)
      : ein(csvl.FieldDef(QStringLiteral("Ein"))), aus(csvl.FieldDef(QStringLiteral("Aus"))) {}

  // "Ein" counts when it is not blank, else "Aus" as an expense; the same rule for the running
  // balance and for the totals.
  bool Income(const TCSVTableList& csvl, int index, qint64& cents) const {
    const QString in = ein ? Trim(csvl.FieldValue(ein, index)) : QString();
    if (!in.isEmpty()) {
      cents = AmountCents(in);
      return true;
    }
    cents = aus ? AmountCents(csvl.FieldValue(aus, index)) : 0;
    return false;
  }
};

QString MonthYear(QDate date) {
  static const TFormatSettings german = TFormatSettings::German();
  return FormatDateTime(QStringLiteral("mmm yyyy"), FromQDate(date), german);
}

QString Euro(qint64 cents) {
  return CentsToDisplay(cents) + QStringLiteral(" €");
}

}  // namespace

TBookingSummary CalcBalance(TCSVTableList& csvl, QDate today) {
  TBookingSummary summary;
  summary.FirstDate = today;
  summary.LastDate = QDate(1900, 1, 1);
  const AmountFields amounts(csvl);
  const TCSVFieldDef2* datum = csvl.FieldDef(QStringLiteral("Datum"));
  const TCSVFieldDef2* bestand = csvl.FieldDef(QStringLiteral("Bestand"));
  qint64 running = 0;
  for (int i = 0; i < csvl.DataList.Count(); ++i) {
    const QDate date = BookingDate(datum ? csvl.FieldValue(datum, i) : QString(), today);
    summary.FirstDate = std::min(summary.FirstDate, date);
    summary.LastDate = std::max(summary.LastDate, date);
    qint64 cents = 0;
    running += amounts.Income(csvl, i, cents) ? cents : -cents;
    if (bestand) {
      // Rewriting a line costs more than reading it; most balances stay as they were.
      const QString text = CentsToStr(running);
      if (csvl.FieldValue(bestand, i) != text)
        csvl.sfc(bestand->Feldname, text, i);
    }
    if (date <= today)
      summary.SaldoCents = running;
  }
  if (summary.LastDate < summary.FirstDate)
    summary.LastDate = summary.FirstDate;
  return summary;
}

void CalcListedTotals(const TCSVTableList& csvl, TBookingSummary& summary) {
  const AmountFields amounts(csvl);
  for (const TStringList::Entry& entry : csvl.SortList.Entries()) {
    qint64 cents = 0;
    (amounts.Income(csvl, entry.Object, cents) ? summary.IncomeCents : summary.ExpenseCents) += cents;
  }
  summary.RowCount = csvl.SortList.Count();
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
  return QStringLiteral(" Buchung ") + QString::number(row + 1) + QStringLiteral(" von ") +
         QString::number(count);
}

TBookingSummary RefreshBookingList(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                                   const QString& filterText) {
  const QDate today = TheClock().today();
  SortDataList(csvl, today);
  TBookingSummary summary = CalcBalance(csvl, today);
  SetSortedList(csvl, SortBy, period, filterText, today);
  CalcListedTotals(csvl, summary);
  Data().CurrentSaldo = double(summary.SaldoCents) / 100.0;
  return summary;
}
