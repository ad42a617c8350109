/*
 * Runs SearchBookings over small account tables and checks which bookings are found, in what order
 * and with what sum. A search takes its term, period, kind of amount and handling of split
 * bookings from SearchOptions, and returns hits together with their total. A split booking gives
 * either one hit per part or a single marked hit. Bookings without a readable date depend on the
 * installed clock, so the last test sets that clock and takes it away again.
 */
#include <gtest/gtest.h>

#include "book/BookingFixture.h"
#include "book/BookingSearch.h"
#include "book/SplitBooking.h"
#include "rtl/Exceptions.h"

namespace {

// Defaults to the expenses of 2024 with split bookings resolved into their parts. Tests that need
// another period overwrite it afterwards.
SearchOptions Options(const QString& term, bool income = false, bool resolve = true) {
  SearchOptions o;
  o.Term = term;
  o.Period = {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)};
  o.Income = income;
  o.ResolveSplits = resolve;
  return o;
}

QStringList Texts(const SearchResult& result) {
  QStringList texts;
  for (const SearchHit& hit : result.Hits) texts << hit.Buchungstext;
  return texts;
}

// A split booking of three parts; only the second part's text names "Kino".
int AddSplit(TCSVTableList& konto) {
  const int i = konto.AddNewRecord();
  konto.sfc("Beleg", "7", i);
  konto.sfc("Datum", "10.02.2024", i);
  konto.sfc("Buchungstext", "Wochenende", i);
  konto.sfc("Kategorie", KatSplittbuchung, i);
  konto.sfc("Empfänger", "Stadt", i);
  konto.sfc("Person", SplittPerson, i);
  konto.sfc("Aus", "60,00", i);
  // Parts are given as person, text, category and amount. The amounts 25,50, 20 and 14,50 add up
  // to the 60,00 of the booking, so the sum is the same whether or not the parts are resolved.
  konto.sfc("Splittbuchung",
            JoinSplitField({{"Anna", "Essen", "Essen", "25,50"},
                            {"Ben", "Kino", "Freizeit", "20"},
                            {"", "Bus", "Auto", "14,50"}}),
            i);
  return i;
}

}  // namespace

TEST(BookingSearchTest, TermIsFoundInAnyValueOfTheRecordWithoutRegardToCase) {
  auto konto = MakeKonto({{"1", "01.05.2024", "Miete Mai", "Wohnung", "", "700,00"},
                          {"2", "02.05.2024", "Strom", "Wohnung", "", "40,00"},
                          {"3", "03.05.2024", "Brot", "Essen", "", "3,00"},
                          {"4", "04.05.2024", "Lohn", "Gehalt", "2000,00", ""},
                          {"5", "05.05.2023", "Miete alt", "Wohnung", "", "650,00"}});
  konto->sfc("Empfänger", "MIETE GmbH", 1);
  konto->sfc("MWSt", "Mietzins", 2);  // a field the list does not show

  // "Strom" is found through its payee, and the shorter term adds "Brot" through its hidden field.
  // "Miete alt" matches too but lies outside the period.
  EXPECT_EQ(Texts(SearchBookings(*konto, Options("miete"))), (QStringList{"Miete Mai", "Strom"}));
  EXPECT_EQ(Texts(SearchBookings(*konto, Options("miet"))), (QStringList{"Miete Mai", "Strom", "Brot"}));
  // An empty term finds nothing, whereas the filter of the booking list shows everything for it;
  // "*" is the way to list all here.
  EXPECT_TRUE(SearchBookings(*konto, Options("")).Hits.isEmpty());
  // Record identifiers and field numbers are no values: none of these finds a booking.
  for (const QString& term : {QString("{"), QString("-"), konto->RecordID(konto->DataList[0]).mid(1, 8)})
    EXPECT_TRUE(SearchBookings(*konto, Options(term)).Hits.isEmpty()) << term.toStdString();
  // "*" lists every expense in the period; the income and the booking of 2023 stay out.
  const SearchResult all = SearchBookings(*konto, Options("*"));
  EXPECT_EQ(Texts(all), (QStringList{"Miete Mai", "Strom", "Brot"}));
  EXPECT_EQ(SearchSumText(all.Sum), "Summe: 743,00 €");
  EXPECT_EQ(SearchCountText(all.Hits.size()), "Gefunden: 3");
  EXPECT_EQ(all.Hits[0].RecordID, konto->RecordID(konto->DataList[0]));
  // -1 marks a hit that stands for a whole booking rather than for one part.
  EXPECT_EQ(all.Hits[0].SplittID, -1);
  // With "Einnahmen" an expense is never listed.
  EXPECT_EQ(Texts(SearchBookings(*konto, Options("*", true))), QStringList{"Lohn"});
}

TEST(BookingSearchTest, SumIsExactInCentsAndPeriodBoundsAreIncluded) {
  std::vector<BookingRow> rows;
  // Ten bookings from 1 to 10 March at 0,10 each. The period from 2 to 9 March keeps eight if both
  // ends count, and 8 x 10 cents is exactly 80; adding 0.1 as a binary fraction would not be
  // exact.
  for (int d = 1; d <= 10; ++d)
    rows.push_back(
        {QString::number(d), QString("%1.03.2024").arg(d, 2, 10, QChar('0')), "x", "K", "", "0,10"});
  auto konto = MakeKonto(rows);
  SearchOptions o = Options("*");
  o.Period = {EncodeDate(2024, 3, 2), EncodeDate(2024, 3, 9)};
  const SearchResult result = SearchBookings(*konto, o);
  EXPECT_EQ(result.Hits.size(), 8);
  EXPECT_EQ(result.Sum.Cents(), 80);
  EXPECT_EQ(SearchAmountText(result.Hits[0]), "0,10");
}

TEST(BookingSearchTest, SplitBookingIsListedPartByPartOrOnceWithItsMark) {
  auto konto = MakeKonto({{"1", "01.02.2024", "Brot", "Essen", "", "3,00"}});
  const int split = AddSplit(*konto);
  const QString id = konto->RecordID(konto->DataList[split]);

  // The term is matched against the record as a whole. One matching part therefore lists all
  // three, including those that do not contain it.
  const SearchResult parts = SearchBookings(*konto, Options("kino"));
  ASSERT_EQ(parts.Hits.size(), 3);
  EXPECT_EQ(Texts(parts), (QStringList{"Essen", "Kino", "Bus"}));
  QList<qint64> cents;
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(parts.Hits[r].RecordID, id);
    // Parts are numbered from 1 in stored order, and payee and record identifier come from the
    // booking they share.
    EXPECT_EQ(parts.Hits[r].SplittID, r + 1);
    EXPECT_TRUE(parts.Hits[r].Split);
    EXPECT_EQ(parts.Hits[r].Empfaenger, "Stadt");
    cents << parts.Hits[r].Amount.Cents();
  }
  EXPECT_EQ(cents, (QList<qint64>{2550, 2000, 1450}));
  EXPECT_EQ(parts.Hits[1].Person, "Ben");
  EXPECT_EQ(parts.Sum.Cents(), 6000);

  // Under "Einnahmen" every part counts with its booking's income, as the parts carry no income
  // of their own; without one no part is listed.
  EXPECT_TRUE(SearchBookings(*konto, Options("*", true)).Hits.isEmpty());
  konto->sfc("Ein", "1,5", split);
  const SearchResult income = SearchBookings(*konto, Options("*", true));
  ASSERT_EQ(income.Hits.size(), 3);
  EXPECT_EQ(Texts(income), (QStringList{"Essen", "Kino", "Bus"}));
  // The booking's income of 1,50 is counted once for each of the three parts: 3 x 150 = 450.
  EXPECT_EQ(income.Sum.Cents(), 450);
  EXPECT_EQ(income.Hits[2].Kategorie, "Auto");

  // Without resolving, the same term gives one hit with the booking's own category and total.
  const SearchResult whole = SearchBookings(*konto, Options("kino", false, false));
  ASSERT_EQ(whole.Hits.size(), 1);
  EXPECT_TRUE(whole.Hits[0].Split);
  EXPECT_EQ(whole.Hits[0].SplittID, -1);
  EXPECT_EQ(whole.Hits[0].Kategorie, KatSplittbuchung);
  EXPECT_EQ(whole.Hits[0].Amount.Cents(), 6000);
}

TEST(BookingSearchTest, DateThatDoesNotReadCountsAsTodayAsInTheListAndTheEvaluation) {
  auto konto = MakeKonto({{"1", "kein Datum", "Brot", "Essen", "", "3,00"},
                          {"2", "", "Milch", "Essen", "", "1,00"},
                          {"3", "05.05.2024", "Käse", "Essen", "", "2,00"}});
  AddSplit(*konto);
  // The split booking follows three rows, so its index is 3. Its parts have to take over the
  // missing date as well.
  konto->sfc("Datum", "", 3);
  StandOn(QDate(2024, 6, 1));
  for (const bool resolve : {true, false}) {
    const SearchResult inYear = SearchBookings(*konto, Options("*", false, resolve));
    // Counted as of June 2024, all four bookings fall into the year: 3,00 + 1,00 + 2,00 + 60,00 =
    // 66,00.
    EXPECT_EQ(inYear.Sum, TMoney::FromCents(6600)) << resolve;
    SearchOptions lastYear = Options("*", false, resolve);
    lastYear.Period = {EncodeDate(2023, 1, 1), EncodeDate(2023, 12, 31)};
    EXPECT_TRUE(SearchBookings(*konto, lastYear).Hits.isEmpty()) << resolve;
  }
  // With the clock in 2023 the undated bookings leave the 2024 period, and the 2,00 of "Käse"
  // remain.
  StandOn(QDate(2023, 6, 1));
  EXPECT_EQ(SearchBookings(*konto, Options("*")).Sum, TMoney::FromCents(200));
  // Removes the fixed clock, which is shared by the whole process; later tests would otherwise
  // still run in June 2023.
  InstallClock(nullptr);
}
