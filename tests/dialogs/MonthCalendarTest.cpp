/*
 * Checks the date arithmetic behind a month calendar: month lengths, captions, the sheet of days,
 * the date a click yields and the stepping of years. CalFillDays lays a month out by week and
 * weekday, and CalFindDay searches that sheet for a day. Columns count from 0 for Monday.
 */
#include <gtest/gtest.h>

#include "dialogs/MonthCalendar.h"

namespace {

TEST(MonthCalendarTest, DaysPerMonth) {
  // 2000 and 1900 cover the century rule: a year divisible by 100 is a leap year only if 400
  // divides it too.
  const std::pair<std::pair<int, int>, int> cases[] = {
      {{1, 2023}, 31}, {{2, 2023}, 28}, {{2, 2024}, 29}, {{2, 2000}, 29}, {{2, 1900}, 28},  {{4, 2024}, 30},
      {{6, 2024}, 30}, {{7, 2024}, 31}, {{8, 2024}, 31}, {{9, 2024}, 30}, {{11, 2024}, 30}, {{12, 2024}, 31},
  };
  for (const auto& [monthYear, days] : cases)
    EXPECT_EQ(CalDaysInMonth(monthYear.first, monthYear.second), days)
        << monthYear.first << "/" << monthYear.second;
}

TEST(MonthCalendarTest, CaptionsStartTheWeekOnMonday) {
  EXPECT_EQ(CalWeekdayCaptions(), (QStringList{"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
  // Weekday numbers run from 1 for Sunday to 7; outside that range the name is empty.
  EXPECT_EQ(WeekdayShortName(1), "So");
  EXPECT_EQ(WeekdayShortName(0), "");
  EXPECT_EQ(WeekdayShortName(8), "");
  EXPECT_EQ(CalMonthCaption(3), "Mär");
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(CalMonthOfCell(CalMonthCell(m)), m);
  // Six months stand in a row, so June is the last of row 0 and July opens row 1.
  EXPECT_EQ(CalMonthCell(6), (CalCell{0, 5}));
  EXPECT_EQ(CalMonthCell(7), (CalCell{1, 0}));
}

TEST(MonthCalendarTest, DaysStandInTheColumnOfTheirWeekday) {
  // February 2024 begins on a Thursday and ends on day 29.
  CalDaySheet feb24 = CalFillDays(2024, 2);
  EXPECT_EQ(CalFirstColumn(2024, 2), 3);
  EXPECT_EQ(feb24[0][3], "01");
  EXPECT_EQ(feb24[0][2], "");
  // The row found is one above the sheet's index: day 29 has offset 3 + 28 = 31, which is sheet
  // row 4, column 3, and comes back as row 5.
  EXPECT_EQ(CalFindDay(feb24, 29), (CalCell{5, 3}));
  EXPECT_FALSE(CalFindDay(feb24, 30));
  EXPECT_EQ(CalFirstColumn(2023, 2), 2);
  EXPECT_EQ(CalFindDay(CalFillDays(2023, 2), 28), (CalCell{5, 1}));

  // September 2024 begins on a Sunday: row 1 holds only day 1, and the month needs six rows.
  const CalDaySheet sep24 = CalFillDays(2024, 9);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(sep24[0][c], "");
  EXPECT_EQ(sep24[0][6], "01");
  EXPECT_EQ(sep24[1][0], "02");
  EXPECT_EQ(sep24[5][0], "30");
  EXPECT_EQ(sep24[5][1], "");
}

TEST(MonthCalendarTest, AClickPicksTheCellsDayOrKeepsTheShownOne) {
  EXPECT_EQ(CalClickedDate(2025, 2, 29, "10"), EncodeDate(2025, 2, 10));
  // An empty cell keeps the shown day, unless the month lacks it.
  EXPECT_EQ(CalClickedDate(2025, 3, 29, ""), EncodeDate(2025, 3, 29));
  EXPECT_FALSE(CalClickedDate(2025, 2, 29, ""));
  EXPECT_EQ(CalClickedDate(2024, 2, 29, ""), EncodeDate(2024, 2, 29));
}

TEST(MonthCalendarTest, YearButtonsStayWithinValidYears) {
  EXPECT_EQ(CalStepYear(2024, 1), 2025);
  EXPECT_EQ(CalStepYear(2024, -1), 2023);
  // At either limit the year stays put.
  EXPECT_EQ(CalStepYear(1, -1), 1);
  EXPECT_EQ(CalStepYear(9999, 1), 9999);
}

}  // namespace
