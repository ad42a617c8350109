/*
 * Checks the calendar helpers against a fixed clock. The previous year is one less in any month,
 * while the previous month wraps from 1 to 12.
 */
#include "store/uDT.h"

#include <gtest/gtest.h>

#include "rtl/Clock.h"

namespace {
TEST(uDT, YearAndMonthRoutinesFollowTheClockAcrossTheTurnOfTheYear) {
  struct Case {
    QDate today;
    int year, month, previousYear, previousMonth;
  } cases[] = {
      {QDate(2024, 1, 1), 2024, 1, 2023, 12},
      {QDate(2024, 1, 31), 2024, 1, 2023, 12},
      {QDate(2023, 12, 31), 2023, 12, 2022, 11},
      {QDate(2024, 3, 31), 2024, 3, 2023, 2},
  };
  for (const auto& c : cases) {
    InstallClock(std::make_unique<FixedClock>(QDateTime(c.today, QTime(23, 59, 59))));
    EXPECT_EQ(CurrentYear(), c.year) << c.today.toString().toStdString();
    EXPECT_EQ(CurrentMonth(), c.month) << c.today.toString().toStdString();
    EXPECT_EQ(PreviousYear(), c.previousYear) << c.today.toString().toStdString();
    EXPECT_EQ(PreviousMonth(), c.previousMonth) << c.today.toString().toStdString();
  }
  // The installed clock outlives the loop, so the last fixed one is taken out before other tests
  // run.
  InstallClock(nullptr);
}
}  // namespace
