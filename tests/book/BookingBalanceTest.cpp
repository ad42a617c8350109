#include <gtest/gtest.h>

#include "book/BookingBalance.h"
#include "book/BookingFixture.h"
#include "store/data.h"

namespace {

const QDate kToday(2024, 5, 15);

QString D(QDate d) {
  return d.toString("dd.MM.yyyy");
}

TEST(BookingBalance, TodaysBalanceAndFutureRunningBalance) {
  StandOn(kToday);
  ResetData();
  auto konto = MakeKonto({{"1", D(kToday.addDays(-1)), "", "", "100", ""},
                          {"2", D(kToday), "", "", "", "30"},
                          {"3", D(kToday.addMonths(1)), "", "", "500", ""}});
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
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

TEST(BookingBalance, HundredThousandDimesAreExactlyTenThousand) {
  StandOn(kToday);
  std::unique_ptr<TCSVTableList> konto(NewKontoTable("Giro.konto"));
  for (int k = 0; k < 100000; ++k) {
    const int i = konto->AddNewRecord();
    konto->sfc("Datum", "01.01.2020", i);
    konto->sfc("Beleg", QString::number(k + 1), i);
    konto->sfc("Ein", "0,10", i);
  }
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  EXPECT_EQ(SaldoText(kToday, s.Saldo), "Saldo (15.05.2024): 10.000,00 €");
  EXPECT_EQ(konto->gfc("Bestand", 99999), "10000,00");
  EXPECT_EQ(InOutText(s, {}), "EIN : 10.000,00 €  /  AUS : 0,00 €");
}

TEST(BookingBalance, BlankIncomeCountsTheExpenseInBalanceAndTotals) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "01.05.2024", "", "", "  ", "30"},
                          {"2", "02.05.2024", "", "", "abc", "99"},
                          {"3", "03.05.2024", "", "", "", "-5"}});
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", {}, QString());
  // A blank "Ein" is no income; an unreadable one is an income of 0.
  EXPECT_EQ(konto->gfc("Bestand", 2), "-25,00");
  EXPECT_EQ(s.Income.Cents(), 0);
  EXPECT_EQ(s.Expense.Cents(), 2500);
}

TEST(BookingBalance, EmptyListStillWritesEveryBalanceAndCaptionsCountAllRecords) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "10.01.2023", "", "", "50", ""},
                          {"2", "", "", "", "", "20"},
                          {"3", "03.03.2025", "", "", "", "5"}});
  TBookingPeriod period;
  period.Quartal = qiJanuar;
  period.Year = 1999;
  const TBookingSummary s = RefreshBookingList(*konto, "Datum", period, QString());
  EXPECT_EQ(s.RowCount, 0);
  // The undated record counts as today: stored between the other two.
  EXPECT_EQ(konto->gfc("Bestand", 1), "30,00");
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
  EXPECT_EQ(BuchungCaption(s), "Buchungen - Mai 2024 bis Mai 2024");
  EXPECT_EQ(InOutText(s, period), "EIN : 0,00 €  /  AUS : 0,00 € (Zeitraum: 01.12.2023 - 31.03.2024)");
  EXPECT_EQ(PositionText(2, 120), " Buchung 3 von 120");
}

TEST(BookingBalance, SortingByBalanceUsesTheNewBalances) {
  StandOn(kToday);
  auto konto = MakeKonto({{"1", "01.01.2024", "a", "", "100", ""},
                          {"2", "02.01.2024", "b", "", "", "150"},
                          {"3", "03.01.2024", "c", "", "10", ""}});
  RefreshBookingList(*konto, "Bestand", {}, QString());
  EXPECT_EQ(Listed(*konto, "Buchungstext"), (QStringList{"b", "c", "a"}));  // -50, -40, 100
}

}  // namespace
