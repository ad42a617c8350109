/*
 * Checks how stored window positions become placements on the monitors attached now. One text form
 * joins x, y, width, height and state with "#"; the other joins left, top, right, bottom and state
 * with "^". The "#" form replaces unreadable fields with fallbacks, while the "^" form gives no
 * placement at all for them. Both then fit the rectangle to the screens, which the tests pass in
 * as data, so no real display takes part.
 */
#include "store/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {
// A 1920x1080 monitor with a 25-pixel menu bar and a 1280x1024 one to its right.
const QVector<TScreenRect> TwoScreens = {
    {QRect(0, 0, 1920, 1080), QRect(0, 25, 1920, 1055)},
    {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
};

// A field that is missing or not a whole number falls back to its part of 100, 100, 640, 480, so
// "8,5" becomes 640. A size outside the limits becomes the first monitor's size less 200: width
// 5000 gives 1920 - 200 = 1720, height 50 gives 1080 - 200 = 880. The first monitor counts even
// when x = 2000 lies on the second.
TEST(WindowPlacement, StoredTextIsReadWithFallbacksAndLimits) {
  struct Case {
    const char* text;
    QRect rect;
    int state;
  } cases[] = {
      {"100#100#640#480#0", QRect(100, 100, 640, 480), TWindowPlacement::KeepState},
      {"10#30#800#600#2", QRect(10, 30, 800, 600), TWindowPlacement::Maximized},
      {"10#30#800#600#1", QRect(10, 30, 800, 600), TWindowPlacement::Minimized},
      {"10#30#800#600#3", QRect(10, 30, 800, 600), TWindowPlacement::KeepState},
      {"2000#40#5000#600#0", QRect(2000, 40, 1720, 600), TWindowPlacement::KeepState},
      {"10#40#800#50#x", QRect(10, 40, 800, 880), TWindowPlacement::KeepState},
      {"abc#40#8,5#480", QRect(100, 40, 640, 480), TWindowPlacement::KeepState},
      {"20", QRect(20, 100, 640, 480), TWindowPlacement::KeepState},
      {"#", QRect(100, 100, 640, 480), TWindowPlacement::KeepState},
  };
  for (const auto& c : cases) {
    const auto placement = WindowPosFromText(c.text, TwoScreens);
    ASSERT_TRUE(placement) << c.text;
    EXPECT_EQ(placement->Rect(), c.rect) << c.text;
    EXPECT_EQ(placement->WindowState, c.state) << c.text;
  }
  // An empty text yields no placement, whereas a lone "#" still yields all the fallbacks.
  EXPECT_FALSE(WindowPosFromText("", TwoScreens));
}

// A window out of sight is pushed back just far enough to fit: x becomes 1920 - 800 = 1120, y
// becomes 1080 - 480 = 600. At x = 1800 a strip of 120 pixels still shows, so that window keeps
// even its negative top.
TEST(WindowPlacement, WindowOnADetachedMonitorMovesOntoTheNearestScreen) {
  struct Case {
    const char* text;
    QRect rect;
  } cases[] = {
      // The second monitor is gone: right of the remaining one.
      {"2500#200#800#600#0", QRect(1120, 200, 800, 600)},
      // Far below and left.
      {"-3000#5000#640#480#0", QRect(0, 600, 640, 480)},
      // Larger than the screen: shrunk to its work area.
      {"3000#0#3000#2000#0", QRect(0, 25, 1920, 1055)},
      // Enough of it shows: left alone.
      {"1800#-20#800#600#0", QRect(1800, -20, 800, 600)},
  };
  const QVector<TScreenRect> one = {TwoScreens.first()};
  for (const auto& c : cases) EXPECT_EQ(WindowPosFromText(c.text, one)->Rect(), c.rect) << c.text;
  // With both monitors attached the first window stays where it was.
  EXPECT_EQ(WindowPosFromText("2500#200#800#600#0", TwoScreens)->Rect(), QRect(2500, 200, 800, 600));
}

// Edge sums must not wrap around: 2147483000 + 2000 is beyond the int range, and so is the width
// 100 - (-2147483648) in the "^" form. A wrapped rectangle would have its right edge left of its
// left edge, which the comparisons catch along with a window off the work area.
TEST(WindowPlacement, ExtremeStoredNumbersEndOnTheScreen) {
  const QVector<TScreenRect> one = {TwoScreens.first()};
  const QRect area = one.first().WorkArea;
  const char* hashTexts[] = {"2147483647#2147483647#2147483647#2147483647#0",
                             "-2147483648#-2147483648#2147483647#1000#0", "2147483000#100#2000#600#0"};
  for (const char* text : hashTexts) {
    const QRect rect = WindowPosFromText(text, one)->Rect();
    EXPECT_TRUE(area.intersects(rect) && rect.right() > rect.left() && rect.bottom() > rect.top())
        << text << " gives " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
  }
  const char* keyedTexts[] = {"-2147483648^0^100^100^0", "0^-2147483648^100^100^0",
                              "-2147483648^-2147483648^2147483647^2147483647^3"};
  for (const char* text : keyedTexts) {
    const auto placement = ScreenKeyedPosFromText(text, one);
    ASSERT_TRUE(placement) << text;
    const QRect rect = placement->Rect();
    EXPECT_TRUE(area.intersects(rect) && rect.right() > rect.left() && rect.bottom() > rect.top())
        << text << " gives " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
  }
}

TEST(WindowPlacement, FormatIsFiveNumbersJoinedByHash) {
  EXPECT_EQ(FormatWindowPos(QRect(100, 100, 640, 480), 0), "100#100#640#480#0");
  EXPECT_EQ(FormatWindowPos(QRect(-8, -8, 1936, 1056), 2), "-8#-8#1936#1056#2");
}

// Sizes come from the edges: 900 - 100 = 800 wide, 800 - 200 = 600 high. Here 3 means maximized,
// where the "#" form uses 2. A top edge above the work area, which starts at 25, ends at 26. A
// right edge left of the left one is refused.
TEST(WindowPlacement, ScreenKeyedPositions) {
  EXPECT_EQ(ScreenKeyedSection(QSize(1920, 1080), "mac-mini"), "1920x1080:mac-mini:WinPos");
  struct Case {
    const char* text;
    std::optional<QRect> rect;
    int state;
  } cases[] = {
      {"100^200^900^800^1", QRect(100, 200, 800, 600), TWindowPlacement::Normal},
      {"100^200^900^800^3", QRect(100, 200, 800, 600), TWindowPlacement::Maximized},
      {"100^200^900^800^0", QRect(100, 200, 800, 600), TWindowPlacement::KeepState},
      // Right edge beyond the desktop: the monitor's width from 0.
      {"100^200^4000^800^0", QRect(0, 200, 1920, 600), TWindowPlacement::KeepState},
      // Bottom edge beyond the monitor: its height from 0, below the menu bar.
      {"100^200^900^1200^0", QRect(100, 26, 800, 1080), TWindowPlacement::KeepState},
      // Top far above the work area.
      {"100^-100^900^500^0", QRect(100, 26, 800, 600), TWindowPlacement::KeepState},
      {"100^200^x^800^0", std::nullopt, 0},
      {"100^200^900^800", std::nullopt, 0},
      {"900^200^100^800^0", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  const QVector<TScreenRect> one = {TwoScreens.first()};
  for (const auto& c : cases) {
    const auto placement = ScreenKeyedPosFromText(c.text, one);
    // Must stop the test on a mismatch, because *c.rect below is valid only when both sides hold a
    // value.
    ASSERT_EQ(placement.has_value(), c.rect.has_value()) << c.text;
    if (placement) {
      EXPECT_EQ(placement->Rect(), *c.rect) << c.text;
      EXPECT_EQ(placement->WindowState, c.state) << c.text;
    }
  }
}
}  // namespace
