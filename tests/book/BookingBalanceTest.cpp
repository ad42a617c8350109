/*
 * Tests how refreshing a booking list computes the running balances, today's balance, the income
 * and expense totals and the sorted, filtered index. The first tests call RefreshBookingList on an
 * account and check its "Bestand" fields, the returned summary and the captions made from it. The
 * later ones drive TBookingListCache, which keeps facts between refreshes, and measure it against
 * a full build on a copy of the same records. A refresh also puts the stored records in date
 * order, so record numbers in the checks are positions after the refresh.
 */
#include <gtest/gtest.h>

#include <functional>
#include "book/BookingBalance.h"
#include "book/BookingFixture.h"
#include "store/data.h"

namespace {

// A fixed day, because the expected texts contain it ("15.05.2024", "Mai 2024") and because it
// separates the bookings that count in the saldo from the future ones.
const QDate kToday(2024, 5, 15);

QString D(QDate d) {
  return d.toString("dd.MM.yyyy");
}

TEST(BookingBalance, TodaysBalanceAndFutureRunningBalance) {
  StandOn(kToday);
  // The refresh writes CurrentSaldo into the shared data state; starting from a fresh one keeps a
  // value of an earlier test from satisfying the check below.
  ResetData();
  auto konto = MakeKonto({{"1", D(kToday.addDays(-1)), "", "", "100", ""},
                          {"2", D(kToday), "", "", "", "30"},
                          {"3", D(kToday.addMonths(1)), "", "", "500", ""}});
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  // The saldo stops at today: 100 - 30 = 70,00. The running balance goes on to next month's
  // booking, 70 + 500 = 570,00, and the income total counts that booking too: 100 + 500 = 600,00.
  EXPECT_EQ(s.Saldo.Cents(), 7000);
  EXPECT_EQ(SaldoText(kToday, s.Saldo), "Saldo (15.05.2024): 70,00 €");
  EXPECT_EQ(konto->gfc("Bestand", 0), "100,00");
  EXPECT_EQ(konto->gfc("Bestand", 1), "70,00");
  EXPECT_EQ(konto->gfc("Bestand", 2), "570,00");
  EXPECT_EQ(Data().CurrentSaldo, TMoney::FromCents(7000));
  EXPECT_EQ(s.RowCount, 3);
  EXPECT_EQ(s.Income.Cents(), 60000);
  EXPECT_EQ(s.Expense.Cents(), 3000);
}

// An account of `count` incomes of the same amount, numbered from 1.
std::unique_ptr<TCSVTableList> KontoOfIncomes(int count, const QString& ein) {
  // NewKontoTable hands over a raw pointer; the unique_ptr takes ownership at once and passes it
  // on to the caller.
  std::unique_ptr<TCSVTableList> konto(NewKontoTable("Giro.konto"));
  for (int k = 0; k < count; ++k) {
    const int i = konto->AddNewRecord();
    konto->sfc("Datum", "01.01.2020", i);
    konto->sfc("Beleg", QString::number(k + 1), i);
    konto->sfc("Ein", ein, i);
  }
  return konto;
}

TEST(BookingBalance, HundredThousandDimesAreExactlyTenThousand) {
  StandOn(kToday);
  // 100000 times 10 cents is 1000000 cents, exactly 10.000,00 €. Adding 0.1 as a binary
  // floating-point number this often would drift, so this holds only with sums in whole cents.
  const std::unique_ptr<TCSVTableList> konto = KontoOfIncomes(100000, "0,10");
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  EXPECT_EQ(SaldoText(kToday, s.Saldo), "Saldo (15.05.2024): 10.000,00 €");
  EXPECT_EQ(konto->gfc("Bestand", 99999), "10000,00");
  EXPECT_EQ(InOutText(s, {}), "EIN : 10.000,00 €  /  AUS : 0,00 €");
}

// The list's balance and EIN/AUS beyond the range of the money type: a note, never a figure with
// the wrong sign; the running balance says so from the booking on where it leaves the range.
TEST(BookingBalance, SumsBeyondTheRangeShowANoteInsteadOfAWrongFigure) {
  StandOn(kToday);
  // Each amount is 99999999999999 cents, and a signed 64-bit number holds the sum of 92233 of
  // them. With 92300 bookings the total lies beyond that, while the first 92000 or so balances
  // still fit.
  const std::unique_ptr<TCSVTableList> konto = KontoOfIncomes(92300, "999999999999,99");
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  EXPECT_EQ(SaldoText(kToday, s.Saldo), "Saldo (15.05.2024): Summe zu groß");
  EXPECT_EQ(InOutText(s, {}), "EIN : Summe zu groß  /  AUS : 0,00 €");
  // Record 92000 is the 92001st booking: 92001 times 999999999999,99 is 92000999999999079,99,
  // still exact to the cent.
  EXPECT_EQ(konto->gfc("Bestand", 92000), "92000999999999079,99");
  EXPECT_EQ(konto->gfc("Bestand", 92299), "Summe zu groß");
}

TEST(BookingBalance, BlankIncomeCountsTheExpenseInBalanceAndTotals) {
  StandOn(kToday);
  // The first record counts as -30. The second has an unreadable income, which still displaces its
  // expense of 99, so it adds 0. The third is a negative expense and adds 5, which leaves -25,00.
  auto konto = MakeKonto({{"1", "01.05.2024", "", "", "  ", "30"},
                          {"2", "02.05.2024", "", "", "abc", "99"},
                          {"3", "03.05.2024", "", "", "", "-5"}});
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  // A blank "Ein" is no income; an unreadable one is an income of 0.
  EXPECT_EQ(konto->gfc("Bestand", 2), "-25,00");
  EXPECT_EQ(s.Income.Cents(), 0);
  // The negative expense lowers the expense total instead of becoming income: 30 - 5 = 25,00.
  EXPECT_EQ(s.Expense.Cents(), 2500);
}

TEST(BookingBalance, EmptyListStillWritesEveryBalanceAndCaptionsCountAllRecords) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "10.01.2023", "", "", "50", ""},
                          {"2", "", "", "", "", "20"},
                          {"3", "03.03.2025", "", "", "", "5"}});
  TBookingPeriod period;
  // No booking falls in this period, so nothing is listed and both totals are 0, but balances and
  // caption must still come from the whole account.
  period.Quartal = qiJanuar;
  period.Year = 1999;
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", period, QString());
  EXPECT_EQ(s.RowCount, 0);
  // The undated record counts as today: stored between the other two.
  EXPECT_EQ(konto->gfc("Bestand", 1), "30,00");
  // The balances run 50, then 50 - 20 = 30, then 30 - 5 = 25. The saldo below is 30,00 because the
  // last booking lies after today.
  EXPECT_EQ(konto->gfc("Bestand", 2), "25,00");
  EXPECT_EQ(s.Saldo.Cents(), 3000);
  EXPECT_EQ(BuchungCaption(s), "Buchungen - Jan 2023 bis Mär 2025");
  EXPECT_EQ(InOutText(s, period), "EIN : 0,00 €  /  AUS : 0,00 €");
}

TEST(BookingBalance, CaptionOfAnEmptyAccountAndOfAFreeRange) {
  StandOn(kToday);
  auto konto = MakeKonto({});
  TBookingPeriod period;
  period.Quartal = qiZeitraum;
  period.vonZeitBuchung = "01.12.2023";
  period.BisZeitBuchung = "31.03.2024";
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", period, QString());
  // Without bookings there is no first or last date, so both ends of the caption fall back to the
  // current month and not to the chosen period.
  EXPECT_EQ(BuchungCaption(s), "Buchungen - Mai 2024 bis Mai 2024");
  EXPECT_EQ(InOutText(s, period), "EIN : 0,00 €  /  AUS : 0,00 € (Zeitraum: 01.12.2023 - 31.03.2024)");
  // The position passed in counts from 0 and the text from 1, so 2 is shown as 3.
  EXPECT_EQ(PositionText(2, 120), " Buchung 3 von 120");
}

TEST(BookingBalance, SortingByBalanceUsesTheNewBalances) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "01.01.2024", "a", "", "100", ""},
                          {"2", "02.01.2024", "b", "", "", "150"},
                          {"3", "03.01.2024", "c", "", "10", ""}});
  // The balances in date order are 100, -50 and -40, and they must be computed before the index
  // can be sorted by them. The order is numeric: as plain text, "-40,00" would come before
  // "-50,00".
  RefreshBookingList(*konto, "Bestand", {}, QString());
  EXPECT_EQ(Listed(*konto, "Buchungstext"), (QStringList{"b", "c", "a"}));  // -50, -40, 100
}

// ---------------------------------------------------------------- refresh in place

struct InPlaceCase {
  const char* what;
  QString sortBy;
  TBookingPeriod period;
  QString filter;
  // Edits the account between two refreshes; the cache is not told what changed and has to find it
  // out from the records.
  std::function<void(TCSVTableList&)> change;
  bool inPlace;  // whether the refresh may change the list in place
};

// Adds the booking without regard to its date; putting it in its place is left to the next
// refresh.
void AddBooking(TCSVTableList& konto, const QString& beleg, const QString& datum, const QString& text,
                const QString& ein, const QString& aus) {
  const int i = konto.AddNewRecord();
  konto.sfc("Beleg", beleg, i);
  konto.sfc("Datum", datum, i);
  konto.sfc("Buchungstext", text, i);
  konto.sfc("Ein", ein, i);
  konto.sfc("Aus", aus, i);
}

// Copies the index into plain pairs, so that EXPECT_EQ compares sort text, record reference and
// order in one step.
std::vector<std::pair<QString, int>> IndexOf(const TCSVTableList& konto) {
  std::vector<std::pair<QString, int>> entries;
  for (const auto& e : konto.SortList().Entries()) entries.emplace_back(e.Text, e.Object);
  return entries;
}

// Every case fills the cache, changes the account and then compares the cache's refresh with a
// full build. Records, index and summary must be equal on both ways; the flag inPlace tells which
// way the cache has to take.
TEST(BookingBalance, RefreshInPlaceGivesWhatAFreshBuildGives) {
  TBookingPeriod year2023;
  year2023.Quartal = qiAlleQuartale;
  year2023.Year = 2023;
  const InPlaceCase cases[] = {
      {"new booking, latest",
       "Datum",
       {},
       "",
       [](auto& k) { AddBooking(k, "20", "01.05.2024", "x", "", "5"); },
       true},
      {"new booking, first",
       "Datum",
       {},
       "",
       [](auto& k) { AddBooking(k, "1", "01.01.2020", "x", "7", ""); },
       true},
      {"new booking, same key as another",
       "Datum",
       {},
       "",
       [](auto& k) { AddBooking(k, "3", "05.02.2023", "x", "", "1"); },
       true},
      {"new booking, middle, listed by text",
       "Buchungstext",
       {},
       "",
       [](auto& k) { AddBooking(k, "9", "10.03.2023", "miete", "", "400"); },
       true},
      {"new booking, listed by amount",
       "Aus",
       {},
       "",
       [](auto& k) { AddBooking(k, "9", "10.03.2023", "x", "", "40"); },
       true},
      {"new booking hidden by the period", "Datum", year2023, "",
       [](auto& k) { AddBooking(k, "9", "10.03.2022", "x", "", "40"); }, true},
      {"new booking in the period", "Datum", year2023, "",
       [](auto& k) { AddBooking(k, "9", "10.03.2023", "x", "", "40"); }, true},
      {"amount changed", "Datum", {}, "", [](auto& k) { k.sfc("Aus", "99,99", 3); }, true},
      {"date changed to the last", "Datum", {}, "", [](auto& k) { k.sfc("Datum", "31.12.2024", 1); }, true},
      {"date changed to the first",
       "Buchungstext",
       {},
       "",
       [](auto& k) { k.sfc("Datum", "01.01.2019", 6); },
       true},
      {"date changed out of the period", "Datum", year2023, "",
       [](auto& k) { k.sfc("Datum", "01.01.2024", 4); }, true},
      {"first deleted", "Datum", {}, "", [](auto& k) { k.DeleteRecord(0); }, true},
      {"last deleted", "Buchungstext", {}, "", [](auto& k) { k.DeleteRecord(k.DataList.Count() - 1); }, true},
      {"one changed, one added",
       "Datum",
       {},
       "",
       [](auto& k) {
         // The filled income wins over the record's expense, so an expense turns into an income of
         // 1,00. The booking added next has the same date and receipt number as "Gehalt", which
         // also tests the order of equal keys.
         k.sfc("Ein", "1,00", 2);
         AddBooking(k, "2", "05.02.2023", "Miete", "", "3");
       },
       true},
      {"nothing changed", "Datum", {}, "", [](auto&) {}, true},
      {"a text receipt number among digit keys",
       "Datum",
       {},
       "",
       [](auto& k) { AddBooking(k, "R7", "05.02.2023", "x", "", "3"); },
       false},
      {"listed by balance", "Bestand", {}, "", [](auto& k) { k.sfc("Aus", "1", 0); }, false},
      {"filtered", "Datum", {}, "miete", [](auto& k) { k.sfc("Aus", "1", 0); }, false},
      {"many new bookings",
       "Datum",
       {},
       "",
       [](auto& k) {
         // Forty additions to eight records are too many to fit in one by one: the cache has to
         // build anew and still arrive at the same result.
         for (int n = 0; n < 40; ++n) AddBooking(k, QString::number(n), "03.03.2023", "x", "", "1");
       },
       false},
  };
  for (const InPlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    StandOn(kToday);
    auto konto = MakeKonto({{"1", "01.01.2023", "Miete", "", "", "500"},
                            {"2", "05.02.2023", "Gehalt", "", "2000", ""},
                            {"3", "05.02.2023", "miete", "", "", "20"},
                            {"3", "05.02.2023", "Strom", "", "", "30"},
                            {"4", "10.06.2023", "Strom", "", "", "35"},
                            {"5", "", "ohne Datum", "", "1", ""},
                            {"6", "01.02.2024", "Zins", "", "3,5", ""},
                            {"7", "01.03.2024", "Gehalt", "", "2000", ""}});
    // A new cache per case, so that its first refresh is a full build and nothing is carried over
    // from the case before.
    TBookingListCache cache;
    cache.Refresh(*konto, c.sortBy, c.period, c.filter);
    c.change(*konto);
    auto fresh = MakeKonto({});
    // Copied after the change and before either refresh, so that both start from the same records
    // in the same order.
    fresh->DataList = konto->DataList;
    const TBookingSummary expected = RefreshBookingList(*fresh, c.sortBy, c.period, c.filter);
    const TBookingSummary s = cache.Refresh(*konto, c.sortBy, c.period, c.filter);
    // Equal results alone would not show which way was taken, so the flag is checked separately.
    EXPECT_EQ(cache.LastWasInPlace(), c.inPlace);
    EXPECT_EQ(konto->DataList.ToQStringList(), fresh->DataList.ToQStringList());
    EXPECT_EQ(IndexOf(*konto), IndexOf(*fresh));
    EXPECT_EQ(konto->SortList().CompareMode(), fresh->SortList().CompareMode());
    EXPECT_EQ(s.Saldo, expected.Saldo);
    EXPECT_EQ(s.Income, expected.Income);
    EXPECT_EQ(s.Expense, expected.Expense);
    EXPECT_EQ(s.RowCount, expected.RowCount);
    EXPECT_EQ(s.FirstDate, expected.FirstDate);
    EXPECT_EQ(s.LastDate, expected.LastDate);
    EXPECT_EQ(s.LowestBalance, expected.LowestBalance);
    EXPECT_EQ(s.HighestBalance, expected.HighestBalance);
    EXPECT_EQ(s.LowestAmount, expected.LowestAmount);
    EXPECT_EQ(s.HighestAmount, expected.HighestAmount);
    // A second change after an in-place refresh still comes out right.
    AddBooking(*konto, "8", "15.05.2023", "Gehalt", "10", "");
    fresh->DataList = konto->DataList;
    RefreshBookingList(*fresh, c.sortBy, c.period, c.filter);
    // This refresh works on what the previous one left in the cache; a position or sum not carried
    // forward there would show up here, even though the first comparison passed.
    cache.Refresh(*konto, c.sortBy, c.period, c.filter);
    EXPECT_EQ(konto->DataList.ToQStringList(), fresh->DataList.ToQStringList());
    EXPECT_EQ(IndexOf(*konto), IndexOf(*fresh));
  }
}

// Another order, period or filter of unchanged records builds the index anew on the kept facts.
TEST(BookingBalance, AnotherOrderPeriodOrFilterOfTheSameRecordsGivesWhatAFreshBuildGives) {
  StandOn(kToday);
  // The undated record counts as today, 15.05.2024, and so falls outside this quarter, as does the
  // booking of 2023.
  TBookingPeriod q1;
  q1.Quartal = qiQuartal1;
  q1.Year = 2024;
  const struct {
    QString sortBy;
    TBookingPeriod period;
    QString filter;
  } views[] = {{"Datum", {}, ""},      {"Buchungstext", {}, ""}, {"Aus", q1, ""},
               {"Datum", {}, "miete"}, {"Bestand", {}, ""},      {"Beleg", q1, "GEHALT"}};
  auto konto = MakeKonto({{"1", "01.03.2024", "Miete", "", "", "500"},
                          {"2", "05.02.2024", "Gehalt", "", "2000", ""},
                          {"3", "05.02.2023", "miete", "", "", "20"},
                          {"4", "", "ohne Datum", "", "1", ""}});
  // Cache and account live through the whole loop, so each view meets what the view before left
  // behind. Only the order, period or filter differs from one pass to the next.
  TBookingListCache cache;
  for (const auto& view : views) {
    SCOPED_TRACE(view.sortBy.toStdString() + " " + view.filter.toStdString());
    auto fresh = MakeKonto({});
    fresh->DataList = konto->DataList;
    const TBookingSummary expected = RefreshBookingList(*fresh, view.sortBy, view.period, view.filter);
    const TBookingSummary s = cache.Refresh(*konto, view.sortBy, view.period, view.filter);
    EXPECT_EQ(konto->DataList.ToQStringList(), fresh->DataList.ToQStringList());
    EXPECT_EQ(IndexOf(*konto), IndexOf(*fresh));
    EXPECT_EQ(s.RowCount, expected.RowCount);
    EXPECT_EQ(s.Income, expected.Income);
    EXPECT_EQ(s.Expense, expected.Expense);
    EXPECT_EQ(s.Saldo, expected.Saldo);
    EXPECT_EQ(s.FirstDate, expected.FirstDate);
    EXPECT_EQ(s.HighestBalance, expected.HighestBalance);
  }
}

// After a refresh in place the cache knows where each booking went: the list keeps the selected one.
TEST(BookingBalance, RefreshInPlaceTellsWhereARecordWent) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "01.01.2023", "a", "", "", "5"},
                          {"2", "02.01.2023", "b", "", "", "5"},
                          {"3", "03.01.2023", "c", "", "", "5"}});
  TBookingListCache cache;
  cache.Refresh(*konto, "Datum", {}, QString());
  // The ID is taken before anything moves; with the old position it is what RecordNow needs to
  // find the booking again.
  const QString idB = konto->RecordID(konto->DataList[1]);
  AddBooking(*konto, "0", "01.01.2020", "first", "", "1");
  cache.Refresh(*konto, "Datum", {}, QString());
  // The positions below are meant to test the refresh in place; after a full build they would test
  // something else, so the test stops here.
  ASSERT_TRUE(cache.LastWasInPlace());
  // The booking dated 2020 goes to position 0 and pushes the others down by one, so "b" moves from
  // 1 to 2.
  EXPECT_EQ(cache.RecordNow(*konto, 1, idB), 2);
  const QString idNew = konto->RecordID(konto->DataList[0]);
  // A booking that was not in the list before has no old position; -1 stands for that, and the ID
  // alone must lead to it.
  EXPECT_EQ(cache.RecordNow(*konto, -1, idNew), 0);
  konto->sfc("Buchungstext", "B", 2);  // the selected booking itself changed
  cache.Refresh(*konto, "Datum", {}, QString());
  // Only the text changed, so the booking keeps its place and must still be recognised as the same
  // one.
  EXPECT_EQ(cache.RecordNow(*konto, 2, idB), 2);
  konto->DeleteRecord(2);
  cache.Refresh(*konto, "Datum", {}, QString());
  // "c" has moved up to position 2, but it is another booking: the result must be -1 and not the
  // neighbour that took the place.
  EXPECT_EQ(cache.RecordNow(*konto, 2, idB), -1);
}

}  // namespace
