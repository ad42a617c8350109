#include "book/SplitBookings.h"

#include "book/BookingIndex.h"
#include "book/KontenDB.h"
#include "rtl/Clock.h"
#include "rtl/Money.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

int AddSplitBooking(TCSVTableList& table, const SplitBookingValues& values) {
  const int idx = table.AddNewRecord();
  WriteSplitBooking(table, idx, values);
  return idx;
}

void WriteSplitBooking(TCSVTableList& table, int idx, const SplitBookingValues& values) {
  // The total is stored exactly as the parts were checked against it: in whole cents.
  const std::pair<QString, QString> fields[] = {
      {Field::Beleg, values.Beleg},
      {Field::Datum, DateToStr(values.Datum)},
      {Field::Buchungstext, values.Buchungstext},
      {Field::Empfaenger, values.Empfaenger},
      {Field::Person, SplittPerson},
      {Field::Kategorie, KatSplittbuchung},
      {Field::Aus, SplitPartAmount(values.Summe).Text(TMoney::Style::Plain)},
      {Field::Splittbuchung, JoinSplitField(values.Parts)},
  };
  for (const auto& [name, value] : fields) table.sfc(name, value, idx);
}

SplitBookingValues ReadSplitBooking(const TCSVTableList& table, int idx) {
  SplitBookingValues v;
  v.Beleg = table.gfc(Field::Beleg, idx);
  // An empty or unreadable date opens as today, the day the list counts it on, so it can be fixed.
  v.Datum = FromQDate(BookingDate(table.gfc(Field::Datum, idx), TheClock().today()));
  v.Buchungstext = table.gfc(Field::Buchungstext, idx);
  v.Empfaenger = table.gfc(Field::Empfaenger, idx);
  v.Summe = table.gfc(Field::Aus, idx);
  v.Parts = ParseSplitField(table.gfc(Field::Splittbuchung, idx, false));
  return v;
}
