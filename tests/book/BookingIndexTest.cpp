/*
 * Builds small account and payment tables in memory, has the booking index sort or filter them,
 * and compares the listed texts with an expected order. SetSortedList fills the table's sort list
 * from a field, a period and a filter text, and Listed reads that list back, so the stored order
 * stays out of the comparison. SortDataList is the exception: it moves the stored records
 * themselves. Today's date is handed in as an argument, which keeps the results independent of the
 * day of the run. The last tests read bookings into facts and check damaged and very large values.
 */
#include <gtest/gtest.h>

#include "book/BookingFacts.h"
#include "book/BookingFixture.h"
#include "book/BookingIndex.h"

namespace {

// Stands for today wherever a booking has no readable date. It lies in May 2024, outside the
// February and January-to-March ranges used below, so an undated booking cannot slip into them.
const QDate kToday(2024, 5, 15);

// Sets just the period entry and the year. The two date texts keep their defaults, so a test of
// qiZeitraum has to fill them in afterwards.
TBookingPeriod Period(int quartal, int year) {
  TBookingPeriod p;
  p.Quartal = quartal;
  p.Year = year;
  return p;
}

// Keys are compared as text, so numbers need leading zeros: "9" becomes "00000009" and sorts
// before "00000010". A receipt longer than eight digits is kept whole, not cut. The date key is
// year, month, day followed by the receipt key, here 20211129 and 00000042, which orders bookings
// of one day by receipt.
TEST(BookingSortKey, DateAndReceiptKeys) {
  EXPECT_EQ(DateSortKey(QDate(2021, 11, 29)), "20211129");
  EXPECT_EQ(BelegSortKey("42"), "00000042");
  EXPECT_EQ(BelegSortKey("123456789"), "123456789");
  auto konto = MakeKonto({{"42", "29.11.2021", "", "", "", "1"}, {"7", "", "", "", "", "1"}});
  EXPECT_EQ(SortKey(*konto, "Datum", 0, kToday), "2021112900000042");
  // No date: dated today.
  EXPECT_EQ(SortKey(*konto, "Datum", 1, kToday), "2024051500000007");
  EXPECT_EQ(SortKey(*konto, "Beleg", 1, kToday), "00000007");
}

TEST(BookingSortKey, ListOrderByField) {
  // The stored order b, a, c, d, e matches none of the expected orders, so a sort that leaves the
  // list alone fails every case.
  auto konto = MakeKonto({{"10", "03.02.2024", "b", "Zoo", "", "12,50"},
                          {"9", "03.02.2024", "a", "apfel", "", "5,00"},
                          {"3", "01.01.2024", "c", "Birne", "", "-100"},
                          {"4", "01.01.2023", "d", "Äpfel", "", "-5"},
                          {"5", "01.01.2022", "e", "birnen", "", "0,10"}});
  struct Case {
    QString field;
    QStringList order;  // "Buchungstext" of the listed records, ascending
  };
  const Case cases[] = {
      {"Datum", {"e", "d", "c", "a", "b"}},  // same day: receipt 9 before receipt 10
      {"Beleg", {"c", "d", "e", "a", "b"}},
      {"Aus", {"c", "d", "e", "a", "b"}},        // -100, -5, 0,10, 5,00, 12,50
      {"Kategorie", {"a", "d", "c", "e", "b"}},  // German collation, case ignored
  };
  for (const Case& c : cases) {
    // The default period and an empty filter leave nothing out: bookings from 2022 to 2024 are all
    // listed.
    SetSortedList(*konto, c.field, {}, QString(), kToday);
    EXPECT_EQ(Listed(*konto, "Buchungstext"), c.order) << c.field.toStdString();
  }
}

TEST(BookingSortKey, EqualKeysAndSingleAdditionsKeepTheListOrdered) {
  auto konto = MakeKonto({{"1", "01.01.2024", "first", "K", "", "1"},
                          {"2", "01.01.2024", "second", "K", "", "1"},
                          {
                              "3",
                              "01.01.2024",
                              "third",
                              "A",
                              "",
                              "",
                          }});
  // "third" has category A and leads; the two K bookings then appear in reverse of their stored
  // order.
  SetSortedList(*konto, "Kategorie", {}, QString(), kToday);
  // A later record goes before equal keys, as one addition after another places it.
  EXPECT_EQ(Listed(*konto, "Buchungstext"), (QStringList{"third", "second", "first"}));

  const int i = konto->AddNewRecord();
  konto->sfc("Kategorie", "B", i);
  konto->sfc("Buchungstext", "new", i);
  // AddSortKey places one record in the list already sorted by the same field and returns its
  // position. B belongs between A and the two K entries, hence 1.
  EXPECT_EQ(AddSortKey(*konto, "Kategorie", i, kToday), 1);
  // The list is sorted anew by "Aus" before the next single addition, because a position is
  // meaningful only in a list ordered by the same field. Two records have no amount here, and
  // -0,01 still goes ahead of them.
  SetSortedList(*konto, "Aus", {}, QString(), kToday);
  const int j = konto->AddNewRecord();
  konto->sfc("Aus", "-0,01", j);
  EXPECT_EQ(AddSortKey(*konto, "Aus", j, kToday), 0);
}

// The flag tells whether the rows run in the direction of the sort list. If not, the position is
// count - 1 - row: row 0 of 5 gives 5 - 1 - 0 = 4.
TEST(BookingRows, RowToSortListPosition) {
  EXPECT_EQ(BillRowToIndex(0, 5, true), 0);
  EXPECT_EQ(BillRowToIndex(4, 5, true), 4);
  EXPECT_EQ(BillRowToIndex(0, 5, false), 4);
  EXPECT_EQ(BillRowToIndex(4, 5, false), 0);
}

TEST(BookingPeriod, RangesOfThePeriodList) {
  struct Case {
    int quartal, year;
    QDate first, last;
  };
  // The year is taken as passed, even for qiVorjahr: 2023 gives 2023 and is not lowered once more.
  // The two February cases differ by the leap day, and qiAlleQuartale spans the one given year.
  const Case cases[] = {
      {qiJanuar + 1, 2024, {2024, 2, 1}, {2024, 2, 29}},
      {qiJanuar + 1, 2023, {2023, 2, 1}, {2023, 2, 28}},
      {qiJanuar + 11, 2024, {2024, 12, 1}, {2024, 12, 31}},
      {qiQuartal1, 2024, {2024, 1, 1}, {2024, 3, 31}},
      {qiQuartal1 + 1, 2024, {2024, 4, 1}, {2024, 6, 30}},
      {qiQuartal1 + 2, 2024, {2024, 7, 1}, {2024, 9, 30}},
      {qiQuartal1 + 3, 2024, {2024, 10, 1}, {2024, 12, 31}},
      {qiAktuellesJahr, 2024, {2024, 1, 1}, {2024, 12, 31}},
      {qiVorjahr, 2023, {2023, 1, 1}, {2023, 12, 31}},
      {qiAlleQuartale, 2021, {2021, 1, 1}, {2021, 12, 31}},
  };
  for (const Case& c : cases) {
    const auto range = PeriodRange(Period(c.quartal, c.year));
    // Has to stop the test on failure, since the next lines dereference the range.
    ASSERT_TRUE(range) << QuartalItems()[c.quartal].toStdString();
    EXPECT_EQ(range->first, c.first) << QuartalItems()[c.quartal].toStdString();
    EXPECT_EQ(range->last, c.last) << QuartalItems()[c.quartal].toStdString();
  }
  // Neither entry yields a range from entry and year: one has no bounds, the other takes them from
  // its own date texts.
  EXPECT_FALSE(PeriodRange(Period(qiAlleJahre, 2024)));
  EXPECT_FALSE(PeriodRange(Period(qiZeitraum, 2024)));
  // The qi constants serve as positions in this list, so an item added or moved without its
  // constant would shift the captions against the ranges.
  EXPECT_EQ(QuartalItems().size(), 21);
  EXPECT_EQ(QuartalItems()[qiZeitraum], "Zeitraum");
  EXPECT_EQ(QuartalItems()[qiJanuar + 2], "März");
}

TEST(BookingPeriod, ListedBookingsIncludeBothEnds) {
  auto konto = MakeKonto({{"1", "31.01.2024", "jan", "", "", "1"},
                          {"2", "01.02.2024", "feb1", "", "", "1"},
                          {"3", "29.02.2024", "feb29", "", "", "1"},
                          {"4", "01.03.2024", "mar", "", "", "1"},
                          {"5", "", "undated", "", "", "1"}});
  SetSortedList(*konto, "Datum", Period(qiJanuar + 1, 2024), QString(), kToday);
  EXPECT_EQ(Listed(*konto, "Buchungstext"), (QStringList{"feb1", "feb29"}));

  // Here the year plays no part in the result; the two date texts are the bounds, and the bookings
  // dated exactly on them are listed.
  TBookingPeriod range = Period(qiZeitraum, 2024);
  range.vonZeitBuchung = "31.01.2024";
  range.BisZeitBuchung = "01.03.2024";
  SetSortedList(*konto, "Datum", range, QString(), kToday);
  EXPECT_EQ(Listed(*konto, "Buchungstext"), (QStringList{"jan", "feb1", "feb29", "mar"}));

  // A booking without a date counts as dated today.
  SetSortedList(*konto, "Datum", Period(qiJanuar + 4, 2024), QString(), kToday);
  EXPECT_EQ(Listed(*konto, "Buchungstext"), QStringList{"undated"});
  SetSortedList(*konto, "Datum", Period(qiAlleJahre, 2024), QString(), kToday);
  EXPECT_EQ(konto->SortList().Count(), 5);
}

TEST(BookingFilter, MatchesValuesOnly) {
  auto konto = MakeKonto({{"1", "01.01.2023", "Miete Mai", "Wohnen:Miete", "", "700"},
                          {"2", "02.01.2023", "Brot", "Lebensmittel", "", "3,40"},
                          {"3", "03.01.2023", "Kino", "Freizeit", "", "12"}});
  // Puts "abcdef" and many fours into the link of the "Kino" booking, so a filter that also read
  // links would list it. The rows are dated 2023 because a 2024 date would itself match "4".
  konto->sfc("Buchungslink", "{ABCDEF01-4444-4444-4444-444444444444}", 2);
  struct Case {
    QString filter;
    QStringList found;
  };
  // The filter is trimmed and ignores case, and an empty one lists everything. A term may also run
  // across the colon of a category, as "wohnen:m" does.
  const Case cases[] = {
      {"miete", {"Miete Mai"}},
      {"  MIETE  ", {"Miete Mai"}},
      {"4", {"Brot"}},  // the amount 3,40; never field numbers, identifiers or links
      {"abcdef", {}},
      {"", {"Miete Mai", "Brot", "Kino"}},
      {"wohnen:m", {"Miete Mai"}},
  };
  for (const Case& c : cases) {
    SetSortedList(*konto, "Datum", {}, c.filter, kToday);
    EXPECT_EQ(Listed(*konto, "Buchungstext"), c.found) << c.filter.toStdString();
  }
}

TEST(BookingStoreOrder, SortsByDateAndReceiptAndIsStable) {
  auto konto = MakeKonto({{"2", "02.01.2024", "b", "", "", "1"},
                          {"1", "02.01.2024", "x1", "", "", "1"},
                          {"1", "02.01.2024", "x2", "", "", "1"},
                          {"10", "01.01.2024", "c10", "", "", "1"},
                          {"9", "01.01.2024", "c9", "", "", "1"},
                          {"5", "kein Datum", "today", "", "", "1"},
                          {"5", "01.06.2024", "june", "", "", "1"}});
  // "today" has an unreadable date and counts as 15.05.2024, between January and June. x1 and x2
  // share date and receipt and keep their stored order, unlike equal keys in SetSortedList.
  const QStringList expected = {"c9", "c10", "x1", "x2", "b", "today", "june"};
  // The result tells whether any record was moved, so a second call on sorted data returns false.
  EXPECT_TRUE(SortDataList(*konto, kToday));
  // An empty field name lists the records as they are stored, which makes the new stored order
  // visible to Listed.
  konto->SetSortedList("");
  EXPECT_EQ(Listed(*konto, "Buchungstext"), expected);
  // Equal keys never swap on a later call.
  EXPECT_FALSE(SortDataList(*konto, kToday));
  konto->SetSortedList("");
  EXPECT_EQ(Listed(*konto, "Buchungstext"), expected);
  // The identifier index follows the new positions.
  const QString id = konto->RecordID(konto->DataList[6]);
  EXPECT_EQ(konto->RecordIndexOfID(id), 6);
}

// Both variables are read and changed by the call, so the clicks build on each other: down goes
// from true to false, stays false on the new column, then returns to true.
TEST(BookingHeader, SameColumnFlipsAnotherKeepsTheDirection) {
  QString sortBy = "Datum";
  bool down = true;
  ApplyHeaderClick("Datum", sortBy, down);
  EXPECT_EQ(sortBy, "Datum");
  EXPECT_FALSE(down);
  ApplyHeaderClick("Kategorie", sortBy, down);
  EXPECT_EQ(sortBy, "Kategorie");
  EXPECT_FALSE(down);
  ApplyHeaderClick("Kategorie", sortBy, down);
  EXPECT_TRUE(down);
}

// A row is read by position: payment type, date, text, income, expense, repetition. It needs all
// six entries, as row[5] is read without a check. The caller owns the table.
std::unique_ptr<TCSVTableList> Zahlungen(const QList<QStringList>& rows) {
  std::unique_ptr<TCSVTableList> table(NewZahlungenTable());
  for (const QStringList& row : rows) {
    const int i = table->AddNewRecord();
    table->sfc("Zahlungstyp", row[0], i);
    table->sfc("Datum", row[1], i);
    table->sfc("Buchungstext", row[2], i);
    table->sfc("Ein", row[3], i);
    table->sfc("Aus", row[4], i);
    table->sfc("Wiederholung", row[5], i);
  }
  return table;
}

TEST(PaymentIndex, DueHorizonAndSums) {
  auto table = Zahlungen({{"Regelmäßige Ausgaben", "01.02.2024", "feb", "", "10", "Monatlich"},
                          {"Regelmäßige Ausgaben", "31.01.2024", "jan31", " ", "20,50", "Alle 2 Wochen"},
                          {"Einmalige Einnahme", "15.01.2024", "income", "100", "", "Einmalig"},
                          {"Regelmäßige Ausgaben", "", "undated", "", "99", "Monatlich"}});
  const QDate jan31(2024, 1, 31);
  // The blanks around the choice do not matter. The horizon is the last day of January, so the
  // February payment drops out, as does the undated one. The payment due on the horizon itself
  // still counts, and its blank income adds nothing to the sum.
  TFaelligSummary s = SetSortedFaelligList(*table, "  Fällige Zahlungen bis Monatsende ", jan31);
  EXPECT_EQ(s.Horizon, jan31);
  EXPECT_EQ(Listed(*table, "Buchungstext"), (QStringList{"income", "jan31"}));
  EXPECT_EQ(s.Income.Cents(), 10000);
  EXPECT_EQ(s.Expense.Cents(), 2050);
  EXPECT_EQ(FaelligTimeInfoText(s),
            "Zahlungen bis 31.01.2024 (Bei wöchentl. Zahlg. wird nur der nächste Zahlungstermin angezeigt!)");
  EXPECT_EQ(FaelligSumText(s), "Ein: 100,00 €, Aus: 20,50 €");

  // The horizon is now the given day, which leaves out the payment of 31 January. With just a
  // one-off income listed, the text carries no note on weekly payments.
  s = SetSortedFaelligList(*table, "Nur fällige Zahlungen", QDate(2024, 1, 20));
  EXPECT_EQ(Listed(*table, "Buchungstext"), QStringList{"income"});
  EXPECT_EQ(FaelligTimeInfoText(s), "Zahlungen bis 20.01.2024");
  EXPECT_EQ(FaelligHorizon("Fällige Zahlungen + 14 Tage", jan31), QDate(2024, 2, 14));

  // This list is chosen by payment type and has no horizon: February and the undated payment
  // return, ordered by the amounts 10, 20,50 and 99.
  SetSortedFilterList(*table, "Aus", "Regelmäßige Ausgaben", jan31);
  EXPECT_EQ(Listed(*table, "Buchungstext"), (QStringList{"feb", "jan31", "undated"}));
}

TEST(BookingFacts, OverlongFieldNumbersAndReceiptsAreReadWithoutOverflow) {
  const QString receipt = "123456789012345678901234567890";
  auto konto = MakeKonto({{receipt, "02.01.2024", "a", "", "", "12,50"}});
  // A damaged file: a field number of twenty digits and one with letters after the digits.
  const QString line = konto->DataList[0];
  // Both damaged entries carry the value 7. 4294967297 is 2^32 + 1 and would wrap to field number
  // 1 in 32 bits, so a careless reader would take the 7 for a real field.
  for (const char* nr : {"99999999999999999999", "4294967297x"})
    konto->DataList.Put(0, konto->DataList[0] + konto->SepFields + nr + konto->SepCont + "7");
  // Makes sure the damage really reached the stored line; otherwise the checks below would pass on
  // an intact record.
  ASSERT_NE(konto->DataList[0], line);
  const std::vector<TBookingFacts> facts = ReadBookingFacts(*konto, kToday);
  ASSERT_EQ(facts.size(), 1u);
  // Thirty digits fit no 64-bit number, so the number is given as -1 while the text keeps the
  // receipt in full.
  EXPECT_EQ(facts[0].BelegNumber, -1);
  EXPECT_EQ(facts[0].BelegText, receipt);
  EXPECT_EQ(facts[0].Amount.Cents(), 1250);
  EXPECT_EQ(facts[0].Day, QDate(2024, 1, 2).toJulianDay());
}

TEST(BookingFacts, TheListCountsAmountsUpToTheSameLimitAsEverySum) {
  auto konto = MakeKonto({{"1", "02.01.2024", "a", "", "", "1234567890123,00"},
                          {"2", "03.01.2024", "b", "", "", "999999999999,99"}});
  const std::vector<TBookingFacts> facts = ReadBookingFacts(*konto, kToday);
  ASSERT_EQ(facts.size(), 2u);
  // Thirteen whole digits are beyond what the sums count: the list drops it as they do.
  EXPECT_EQ(facts[0].Amount.Cents(), 0);
  // Twelve whole digits are still counted, down to the last cent.
  EXPECT_EQ(facts[1].Amount.Cents(), 99'999'999'999'999);
}

}  // namespace
