#include "ledger/SplitBookings.h"

#include "ledger/BookingIndex.h"
#include "ledger/KontenDB.h"
#include "platform/Clock.h"
#include "rtl/Money.h"
#include "store/QV_Table.h"

int AddSplitBooking(TCSVTableList& table, const SplitBookingValues& values) {
  const int idx = table.AddNewRecord();
  WriteSplitBooking(table, idx, values);
  return idx;
}

void WriteSplitBooking(TCSVTableList& table, int idx, const SplitBookingValues& values) {
  // The total is stored exactly as the parts were checked against it: in whole cents.
  const std::pair<QString, QString> fields[] = {
      {QStringLiteral("Beleg"), values.Beleg},
      {QStringLiteral("Datum"), DateToStr(values.Datum)},
      {QStringLiteral("Buchungstext"), values.Buchungstext},
      {QStringLiteral("Empfänger"), values.Empfaenger},
      {QStringLiteral("Person"), SplittPerson},
      {QStringLiteral("Kategorie"), KatSplittbuchung},
      {QStringLiteral("Aus"), SplitPartAmount(values.Summe).Text(TMoney::Style::Plain)},
      {QStringLiteral("Splittbuchung"), JoinSplitField(values.Parts)},
  };
  for (const auto& [name, value] : fields) table.sfc(name, value, idx);
}

SplitBookingValues ReadSplitBooking(const TCSVTableList& table, int idx) {
  SplitBookingValues v;
  v.Beleg = table.gfc(QStringLiteral("Beleg"), idx);
  // An empty or unreadable date opens as today, the day the list counts it on, so it can be fixed.
  v.Datum = FromQDate(BookingDate(table.gfc(QStringLiteral("Datum"), idx), TheClock().today()));
  v.Buchungstext = table.gfc(QStringLiteral("Buchungstext"), idx);
  v.Empfaenger = table.gfc(QStringLiteral("Empfänger"), idx);
  v.Summe = table.gfc(QStringLiteral("Aus"), idx);
  v.Parts = ParseSplitField(table.gfc(QStringLiteral("Splittbuchung"), idx, false));
  return v;
}
