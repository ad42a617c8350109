#include "dialogs/ChartScale.h"

#include <algorithm>
#include <cmath>

#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

namespace {

constexpr int kScaleMarks = 12;

// In double precision: single precision turned steps of 10^11 and above into odd numbers.
double PowerOfTen(int exponent) {
  return std::pow(10.0, exponent);
}

// The caption of a bar: its value as it is, without decimals when it has no cents.
QString ValueCaption(double value) {
  const double cents = std::round(value * 100);
  return FormatNumber(value, std::fmod(cents, 100) == 0 ? 0 : 2);
}

struct StepSearch {
  double Lowest = 0;
  double Highest = 0;
  QList<double> Steps;
};

void AddScaleStep(StepSearch& search, int exponent, double mantissa) {
  const double value = mantissa * PowerOfTen(exponent);
  if (search.Lowest <= value && value <= search.Highest)
    search.Steps << value;
}

// Decimals a scale caption needs to show the step exactly (up to four).
int DecimalsOf(double step) {
  for (int decimals = 0; decimals < 4; ++decimals) {
    const double scaled = step * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
      return decimals;
  }
  return 4;
}

}  // namespace

void SplitDecimal(double x, int& exponent, double& mantissa) {
  const double a = std::abs(x);
  const double logarithm = std::log10(a);
  exponent = static_cast<int>(std::trunc(logarithm));
  if (a < 1)
    exponent -= 1;
  mantissa = x / PowerOfTen(exponent);
}

QList<double> ComputeNiceSteps(int fewestSteps, int mostSteps, const QList<double>& candidates,
                               bool allowIntegers, double min, double max) {
  const double range = max - min;
  if (!(range > 0))
    throw Exception(QStringLiteral("Maximum ") + FloatToStr(max) +
                    QStringLiteral(" nicht größer als Minimum ") + FloatToStr(min));
  StepSearch search;
  for (;;) {
    search.Lowest = range / mostSteps;
    search.Highest = range / fewestSteps;
    int e1 = 0, e2 = 0;
    double mantissa = 0;
    SplitDecimal(search.Lowest, e1, mantissa);
    SplitDecimal(search.Highest, e2, mantissa);
    for (double candidate : candidates)
      for (int e = e1; e <= e2; ++e) AddScaleStep(search, e, candidate);
    if (search.Steps.isEmpty() && allowIntegers)
      for (int m = 1; m <= 9; ++m)
        for (int e = e1; e <= e2; ++e) AddScaleStep(search, e, m);
    if (!search.Steps.isEmpty() || fewestSteps < 2)
      return search.Steps;
    --fewestSteps;
  }
}

ChartLayout LayoutChart(const QList<double>& values, int width, int height) {
  ChartLayout layout;
  const int n = values.size();
  if (n == 0)
    return layout;
  // Bars cannot go below the axis.
  QList<double> shown;
  double top = 0;
  for (double value : values) {
    shown << std::max(0.0, value);
    top = std::max(top, shown.last());
  }
  const double t = top / kScaleMarks * (kScaleMarks + 1);
  const int plot = height - kValueRoom;
  int gap = kBarGap;
  int barWidth = std::clamp(static_cast<int>(Round(double(width - n * gap) / (n + 1))), 1, kMaxBarWidth);
  // Many bars: narrower gaps and bars, so that the last categories do not fall off the right edge.
  if (n * (barWidth + gap) > width) {
    gap = std::max(1, width / (2 * n));
    barWidth = std::max(1, (width - n * gap) / (n + 1));
  }

  for (int i = 1; i <= n; ++i) {
    const double v = shown[i - 1];
    int h = t > 0 ? static_cast<int>(Round(plot * v / t)) : 0;
    if (h <= 1 && v > 0)
      h = 2;
    ChartBar bar;
    bar.Bar = QRect((i - 1) * barWidth + i * gap, height - h, barWidth, h);
    bar.Caption = QRect(bar.Bar.left() - gap / 2, bar.Bar.top() - 20, barWidth + gap, 18);
    // A negative sum keeps its sign in the caption although its bar stays flat.
    bar.ValueText = ValueCaption(values[i - 1]);
    layout.Bars << bar;
  }

  // With nothing above 0 there is no range to divide; the bars stay flat without a scale.
  if (top <= 0 || plot <= 0)
    return layout;
  const double s1 = ComputeNiceSteps(kScaleMarks, kScaleMarks, kStepCandidates, false, 0, t).first();
  const int k = static_cast<int>(Round(t / s1)) + 1;
  layout.Step = ComputeNiceSteps(k, k, kStepCandidates, false, 0, top).first();
  layout.Cell = std::max(1, static_cast<int>(Round(plot * layout.Step / t)));
  const int decimals = DecimalsOf(layout.Step);
  for (int index = 1; index <= std::min(k - 1, kScaleMarks); ++index) {
    const double value = layout.Step * index;
    if (value > t)
      break;
    layout.Scale << ChartScaleMark{height - static_cast<int>(Round(plot * value / t)),
                                   FormatNumber(value, decimals)};
  }
  return layout;
}

const QList<ChartColor>& ChartBarColors() {
  // Olive instead of yellow, darker shades of orange, light blue and cyan, grey instead of cream
  // (lighter colours vanish on white), and brown to keep apart from the orange.
  static const QList<ChartColor> colors = {{0xA0, 0x80, 0x00}, {0xFF, 0x00, 0x00}, {0x00, 0x00, 0xFF},
                                           {0xDD, 0x66, 0x00}, {0x80, 0x80, 0x80}, {0x46, 0x82, 0xB4},
                                           {0xFF, 0x00, 0xFF}, {0x00, 0x80, 0x00}, {0x80, 0x00, 0x80},
                                           {0x8B, 0x45, 0x13}, {0x00, 0x80, 0x80}};
  return colors;
}
