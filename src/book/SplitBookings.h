#pragma once
// The parent record of a split booking: "Person" "Splitt", "Kategorie" "Splittbuchung", the total
// in "Aus" and the parts in "Splittbuchung".

#include <QString>

#include "book/SplitBooking.h"
#include "rtl/DateTime.h"

class TCSVTableList;

// What the split dialog hands over.
struct SplitBookingValues {
  QString Beleg;
  TDateTime Datum = 0;
  QString Buchungstext;
  QString Empfaenger;
  QString Summe;  // the total as typed
  SplitParts Parts;
};

// Appends a new split booking (new record ID; empty values are not written). Returns its index.
int AddSplitBooking(TCSVTableList& table, const SplitBookingValues& values);
// Turns record idx into the split booking: its ID, "Ein", "Bestand", "Buchungslink", attachments
// and every other field stay.
void WriteSplitBooking(TCSVTableList& table, int idx, const SplitBookingValues& values);
// The values of a stored record as the split dialog starts with them; an ordinary expense being
// converted gives no parts and its amount as total. An empty or unreadable date gives today.
SplitBookingValues ReadSplitBooking(const TCSVTableList& table, int idx);
