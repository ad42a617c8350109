// The asset overview's rows: today's balance of every account whatever the order its records are
// stored in, the groups, their sums in whole cents and the saldo, accounts taken out of the sums.

#include "book/AssetOverview.h"

#include <gtest/gtest.h>

#include <memory>

#include "book/BookingBalance.h"
#include "book/BookingFixture.h"
#include "store/data.h"

namespace {

const QDate kToday(2024, 3, 4);

struct Accounts {
  std::vector<std::unique_ptr<TCSVTableList>> tables;
  std::vector<std::unique_ptr<TKonto>> konten;
  QList<TKonto*> list;

  void Add(const QString& name, const std::vector<BookingRow>& rows) {
    tables.push_back(MakeKonto(rows));
    auto konto = std::make_unique<TKonto>();
    konto->csvlKonto = tables.back().get();
    konto->KontoName = konto->FileName = name;
    list << konto.get();
    konten.push_back(std::move(konto));
  }
};

// One line per row: kind letter, column 0, name, amount.
QStringList Shown(const std::vector<TOverviewRow>& rows) {
  QStringList lines;
  for (const TOverviewRow& row : rows) {
    const char* kind = "HASB$";
    lines << QString(QChar::fromLatin1(kind[int(row.Kind)])) + "|" + row.IncludedText() + "|" + row.Name +
                 "|" + row.AmountText();
  }
  return lines;
}

}  // namespace

TEST(AssetOverview, BalanceTodayCountsEveryRecordUpToTodayWhateverItsPlace) {
  struct Case {
    const char* what;
    std::vector<BookingRow> rows;
    qint64 cents;
  };
  const Case cases[] = {
      {"only booking tomorrow", {{"1", "05.03.2024", "Zins", "", "10,00", ""}}, 0},
      // A counter-booking appended after a future booking still counts, the future one does not.
      {"stored out of date order",
       {{"1", "01.03.2024", "Lohn", "", "100,00", ""},
        {"2", "10.03.2024", "Miete", "", "", "50,00"},
        {"3", "02.03.2024", "Umbuchung", "", "", "30,00"}},
       7000},
      {"today counts", {{"1", "04.03.2024", "Brot", "", "", "2,50"}}, -250},
      {"empty and unreadable dates count as today",
       {{"1", "", "A", "", "5,00", ""}, {"2", "31.02.2024", "B", "", "", "1,00"}},
       400},
      {"income wins over expense", {{"1", "01.03.2024", "X", "", "3,00", "9,00"}}, 300},
  };
  for (const Case& c : cases) {
    auto konto = MakeKonto(c.rows);
    EXPECT_EQ(BalanceToday(*konto, kToday).Cents(), c.cents) << c.what;
    // The booking list's balance of the same account agrees once it has put the records in order.
    StandOn(kToday);
    EXPECT_EQ(RefreshBookingList(*konto, "Datum", {}, {}).Saldo.Cents(), c.cents) << c.what;
  }
}

TEST(AssetOverview, GroupsSumsAndSaldoWithAnAccountTakenOut) {
  Accounts a;
  a.Add("Girokonto", {{"1", "01.03.2024", "Lohn", "", "500,00", ""}});
  a.Add("Sparbuch", {{"1", "05.03.2024", "Zins", "", "10,00", ""}});  // balance 0: in neither group
  a.Add("Kredit", {{"1", "01.01.2024", "Auto", "", "", "1234,56"}});
  std::vector<TOverviewRow> rows = CalcOverview(a.list, kToday);
  EXPECT_EQ(Shown(rows),
            (QStringList{"H||GUTHABEN|", "A|Ja|Girokonto|500,00", "S||Summe|500,00", "B|||", "H||SCHULDEN|",
                         "A|Ja|Kredit|-1.234,56", "S||Summe|-1.234,56", "B|||", "$||SALDO|-734,56"}));

  // Only account rows toggle; the row stays listed and the sums follow.
  for (int row : {0, 2, 3, 8, -1, 99}) EXPECT_FALSE(ToggleOverviewRow(rows, row)) << row;
  ASSERT_TRUE(ToggleOverviewRow(rows, 1));
  EXPECT_EQ(Shown(rows),
            (QStringList{"H||GUTHABEN|", "A|Nein|Girokonto|500,00", "S||Summe|0,00", "B|||", "H||SCHULDEN|",
                         "A|Ja|Kredit|-1.234,56", "S||Summe|-1.234,56", "B|||", "$||SALDO|-1.234,56"}));
  ASSERT_TRUE(ToggleOverviewRow(rows, 1));
  EXPECT_EQ(rows.back().Amount.Cents(), -73456);
}

// Computed anew after a change, every account keeps its choice: also one renamed meanwhile, and
// of two accounts of one name (an older file) each its own.
TEST(AssetOverview, ChoicesStayWithTheirAccountsWhenComputedAnew) {
  Accounts a;
  a.Add("Giro", {{"1", "01.03.2024", "Lohn", "", "500,00", ""}});
  a.Add("Kredit", {{"1", "01.03.2024", "Auto", "", "", "20,00"}});
  a.Add("Giro", {{"1", "01.03.2024", "Zins", "", "3,00", ""}});
  std::vector<TOverviewRow> previous = CalcOverview(a.list, kToday);
  ASSERT_TRUE(ToggleOverviewRow(previous, 2));  // the second Giro
  ASSERT_TRUE(ToggleOverviewRow(previous, 6));  // Kredit
  a.list[1]->KontoName = "Autokredit";
  std::vector<TOverviewRow> rows = CalcOverview(a.list, kToday);
  KeepOverviewChoices(rows, previous);
  EXPECT_EQ(Shown(rows), (QStringList{"H||GUTHABEN|", "A|Ja|Giro|500,00", "A|Nein|Giro|3,00",
                                      "S||Summe|500,00", "B|||", "H||SCHULDEN|", "A|Nein|Autokredit|-20,00",
                                      "S||Summe|0,00", "B|||", "$||SALDO|500,00"}));
}

TEST(AssetOverview, NoAccountsGiveEmptyGroups) {
  EXPECT_EQ(Shown(CalcOverview({}, kToday)),
            (QStringList{"H||GUTHABEN|", "S||Summe|0,00", "B|||", "H||SCHULDEN|", "S||Summe|0,00", "B|||",
                         "$||SALDO|0,00"}));
}
