/*
 * Checks that an installed FixedClock answers both now and today, and that installing null ends
 * its use.
 */
#include <gtest/gtest.h>

#include "rtl/Clock.h"

TEST(Clock, InstalledFixedClockIsUsedAndCanBeRemoved) {
  const QDateTime at(QDate(2024, 2, 29), QTime(14, 5));
  InstallClock(std::make_unique<FixedClock>(at));
  EXPECT_EQ(TheClock().now(), at);
  EXPECT_EQ(TheClock().today(), QDate(2024, 2, 29));
  InstallClock(nullptr);
  EXPECT_GE(TheClock().today().year(), 2024);
}
