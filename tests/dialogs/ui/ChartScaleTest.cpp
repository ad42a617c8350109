// The chart's geometry: round scale steps, bar sizes and the scale marks.

#include <gtest/gtest.h>

#include "dialogs/ChartScale.h"
#include "dialogs/ui/FChart.h"

#include <QFont>
#include <QFontMetrics>
#include <cmath>
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

TEST(ChartScaleTest, SplitDecimalGivesExponentAndMantissa) {
  struct Case {
    double x;
    int exponent;
    double mantissa;
  } cases[] = {{250, 2, 2.5}, {9.03, 0, 9.03}, {10, 1, 1}, {0.45, -1, 4.5}, {0.05, -2, 5}, {-300, 2, -3}};
  for (const Case& c : cases) {
    int exponent = 99;
    double mantissa = 0;
    SplitDecimal(c.x, exponent, mantissa);
    EXPECT_EQ(exponent, c.exponent) << c.x;
    EXPECT_NEAR(mantissa, c.mantissa, 1e-6) << c.x;
  }
}

TEST(ChartScaleTest, NiceStepsAllowFewerStepsUntilACandidateFits) {
  // 108,33 in twelve steps fits no candidate; eleven neither; ten accepts 10.
  const QList<double> steps = ComputeNiceSteps(12, 12, kStepCandidates, false, 0, 100.0 / 12 * 13);
  ASSERT_FALSE(steps.isEmpty());
  EXPECT_DOUBLE_EQ(steps.first(), 10);

  // A wide range lists every candidate that fits, candidates first, exponents ascending.
  EXPECT_EQ(ComputeNiceSteps(2, 20, {1, 5}, false, 0, 100), (QList<double>{10, 5, 50}));
  // Integers only when no candidate fits.
  EXPECT_EQ(ComputeNiceSteps(3, 3, {1}, true, 0, 9), (QList<double>{3}));
}

TEST(ChartScaleTest, NiceStepsRefuseAnEmptyRange) {
  try {
    ComputeNiceSteps(12, 12, kStepCandidates, false, 0, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Maximum 0 nicht größer als Minimum 0");
  }
  EXPECT_THROW(ComputeNiceSteps(12, 12, kStepCandidates, false, 5, 2.5), Exception);
}

TEST(ChartScaleTest, BarsAndScaleMarksShareOneScale) {
  const ChartLayout layout = LayoutChart({100, 50}, 400, 300);
  ASSERT_EQ(layout.Bars.size(), 2);
  // Width (400 - 2 * 20) / 3 capped at 100; bars 20 apart; the highest at 12/13 of 260.
  EXPECT_EQ(layout.Bars[0].Bar, QRect(20, 60, 100, 240));
  EXPECT_EQ(layout.Bars[1].Bar, QRect(140, 180, 100, 120));
  EXPECT_EQ(layout.Bars[0].ValueText, "100");
  EXPECT_EQ(layout.Bars[0].Caption, QRect(10, 40, 120, 18));

  EXPECT_DOUBLE_EQ(layout.Step, 10);
  ASSERT_EQ(layout.Scale.size(), 10);
  EXPECT_EQ(layout.Scale.first().Text, "10");
  EXPECT_EQ(layout.Scale.last().Text, "100");
  // The mark of 100 sits exactly at the top of the bar of 100, that of 50 at the other bar.
  EXPECT_EQ(layout.Scale[9].Y, layout.Bars[0].Bar.top());
  EXPECT_EQ(layout.Scale[4].Y, layout.Bars[1].Bar.top());
  EXPECT_EQ(layout.Cell, 24);
}

TEST(ChartScaleTest, SmallSumsGetScaleMarksWithDecimals) {
  const ChartLayout layout = LayoutChart({5, 0.01}, 400, 300);
  QStringList texts;
  for (const ChartScaleMark& mark : layout.Scale) texts << mark.Text;
  ASSERT_GE(texts.size(), 10);
  EXPECT_EQ(texts.mid(0, 3), (QStringList{"0,5", "1,0", "1,5"}));
  EXPECT_EQ(texts.removeDuplicates(), 0);
  // A tiny sum still shows a bar.
  EXPECT_EQ(layout.Bars[1].Bar.height(), 2);
}

TEST(ChartScaleTest, NegativeAndCrowdedValuesDrawWithoutFailing) {
  // Nothing above 0: flat bars without a scale instead of an error on every evaluation.
  const ChartLayout flat = LayoutChart({-50, -1234}, 400, 300);
  ASSERT_EQ(flat.Bars.size(), 2);
  EXPECT_EQ(flat.Bars[0].Bar.height(), 0);
  EXPECT_EQ(flat.Bars[1].ValueText, "-1.234");
  EXPECT_TRUE(flat.Scale.isEmpty());

  const ChartLayout mixed = LayoutChart({-50, 1234}, 400, 300);
  EXPECT_EQ(mixed.Bars[0].Bar.height(), 0);
  EXPECT_EQ(mixed.Bars[1].ValueText, "1.234");
  EXPECT_FALSE(mixed.Scale.isEmpty());

  // More bars than the usual gaps leave room for: every bar keeps at least one pixel and lies
  // within the plot, left of the next one, so none vanishes past the right edge.
  const struct {
    int count, width;
  } crowd[] = {{20, 432}, {40, 400}, {60, 400}, {150, 400}, {35, 740}, {12, 300}};
  for (const auto& c : crowd) {
    const ChartLayout crowded = LayoutChart(QList<double>(c.count, 10.0), c.width, 300);
    ASSERT_EQ(crowded.Bars.size(), c.count);
    for (int i = 0; i < c.count; ++i) {
      const QRect& bar = crowded.Bars[i].Bar;
      EXPECT_GE(bar.width(), 1) << c.count << " " << i;
      EXPECT_GT(bar.left(), 0) << c.count << " " << i;
      EXPECT_LE(bar.left() + bar.width(), c.width) << c.count << " " << i;
      if (i > 0) {
        EXPECT_GT(bar.left(), crowded.Bars[i - 1].Bar.right()) << c.count << " " << i;
      }
    }
  }
  EXPECT_TRUE(LayoutChart({}, 400, 300).Bars.isEmpty());
}

TEST(ChartScaleTest, CaptionsShowTheExactValuesOfLargeSums) {
  const ChartLayout layout = LayoutChart({100000000140.39, 25000000000, 1234.5, 17}, 800, 400);
  QStringList values;
  for (const ChartBar& bar : layout.Bars) values << bar.ValueText;
  EXPECT_EQ(values, (QStringList{"100.000.000.140,39", "25.000.000.000", "1.234,50", "17"}));
  ASSERT_FALSE(layout.Scale.isEmpty());
  // Every scale caption is a whole multiple of the step, written out in full.
  for (int i = 0; i < layout.Scale.size(); ++i)
    EXPECT_EQ(layout.Scale[i].Text, FormatNumber(layout.Step * (i + 1), 0));
  EXPECT_EQ(layout.Scale.last().Text, "100.000.000.000");

  // The scale is wide enough for its widest caption; small sums keep the usual width.
  QFont small;
  small.setPointSize(8);
  const QFontMetrics metrics(small);
  EXPECT_GE(ChartScaleWidth(layout, metrics), metrics.horizontalAdvance("100.000.000.000 -") + 4);
  EXPECT_EQ(ChartScaleWidth(LayoutChart({100, 50}, 400, 300), metrics), 67);
}

namespace {
// The relative luminance of a colour and its contrast ratio to white (1 to 21), as the common
// accessibility guidelines define them.
double Luminance(const ChartColor& c) {
  auto channel = [](int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.Red) + 0.7152 * channel(c.Green) + 0.0722 * channel(c.Blue);
}
double ContrastToWhite(const ChartColor& c) {
  return 1.05 / (Luminance(c) + 0.05);
}
}  // namespace

TEST(ChartScaleTest, EveryBarColourStandsOutOnWhiteAndFromTheOthers) {
  QList<ChartColor> colors = ChartBarColors();
  ASSERT_GE(colors.size(), 8);
  colors << kChartBarColor;
  for (const ChartColor& c : colors)
    EXPECT_GE(ContrastToWhite(c), 3.0) << c.Red << "," << c.Green << "," << c.Blue;
  // Bars side by side can be told apart.
  for (int i = 0; i < ChartBarColors().size(); ++i)
    for (int j = i + 1; j < ChartBarColors().size(); ++j) {
      const ChartColor& a = ChartBarColors()[i];
      const ChartColor& b = ChartBarColors()[j];
      EXPECT_GE(std::hypot(a.Red - b.Red, a.Green - b.Green, a.Blue - b.Blue), 60.0) << i << " " << j;
    }
}
