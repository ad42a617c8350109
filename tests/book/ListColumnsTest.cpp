// The columns of the main window's lists: how the flexible columns share the window's width.

#include "book/ListColumns.h"

#include <gtest/gtest.h>

TEST(ListColumns, FlexibleColumnsShareTheWidthAndNeverGoNegative) {
  QVector<int> widths = StartWidths(BookingListColumns());
  LayoutFlexibleColumns(widths, 1100, 3, true, true, 16);
  // 1100 - (65+80+80+80+80+120) - 16 + 2 = 581
  EXPECT_EQ(widths.mid(3, 3), (QVector<int>{187, 187, 193}));
  LayoutFlexibleColumns(widths, 1100, 3, false, true, 16);
  EXPECT_EQ(widths.mid(3, 3), (QVector<int>{284, 284, 0}));
  LayoutFlexibleColumns(widths, 200, 3, true, true, 16);
  EXPECT_EQ(widths.mid(3, 3), (QVector<int>{0, 0, 0}));
  QVector<int> due = StartWidths(DueListColumns());
  LayoutFlexibleColumns(due, 1000, 2, false, false, 16);
  EXPECT_EQ(due[4], 200);
}

TEST(ListColumns, ShareByContentCutsNoTextWhileAnotherColumnHasRoom) {
  const struct {
    QVector<int> wanted;
    int room;
    QVector<int> shares;
  } cases[] = {
      {{50, 300, 80}, 600, {220, 300, 80}},  // all fit: the stretching column takes the rest
      {{50, 300, 80}, 430, {50, 300, 80}},   // exactly
      {{50, 300, 80}, 300, {50, 170, 80}},   // only the widest is cut
      {{200, 200, 200}, 300, {100, 100, 100}}, {{10, 500}, 100, {10, 90}},
      {{50, 300, 80}, -20, {0, 0, 0}},  // no room at all
  };
  for (const auto& c : cases) EXPECT_EQ(ShareByContent(c.wanted, c.room, 0), c.shares) << c.room;
}

// A window too narrow for the booking list: the amount columns give up the excess evenly, none
// below the narrowest width; the other columns keep theirs.
TEST(ListColumns, AmountColumnsGiveUpTheExcessEvenly) {
  const QVector<int> start{65, 80, 80, 100, 100, 100, 80, 80, 120};  // 805 in all
  const struct {
    int width;
    QVector<int> amounts;  // "Ein", "Aus", "Bestand"
  } cases[] = {
      {805, {80, 80, 120}},  // fits
      {775, {70, 70, 110}},
      {774, {69, 70, 110}},  // the pixel left over comes off the first
      {100, {40, 40, 40}},   // never below the narrowest width
  };
  for (const auto& c : cases) {
    QVector<int> widths = start;
    SqueezeAmountColumns(widths, BookingListColumns(), c.width, 40);
    EXPECT_EQ(widths.mid(0, 6), start.mid(0, 6)) << c.width;
    EXPECT_EQ(widths.mid(6), c.amounts) << c.width;
  }
}
