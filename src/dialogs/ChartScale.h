#pragma once
// The geometry of the evaluation's bar chart without widgets: round scale steps for a value
// range, and where bars, their value captions and the scale captions go in a plot of a given size.

#include <QList>
#include <QRect>
#include <QString>

// Decimal exponent and mantissa of x (x = mantissa * 10^exponent); below 1 the exponent is one
// lower than the integer part of the logarithm, so 0,5 splits into 50 and -2.
void SplitDecimal(double x, int& exponent, double& mantissa);

// The mantissas tried for a step, in order of preference.
inline const QList<double> kStepCandidates{1, 5, 2, 2.5, 7.5};

// Every step size from the candidates (and, with allowIntegers, the mantissas 1 to 9 when no
// candidate fits) that divides max - min into fewestSteps to mostSteps parts; candidates first,
// exponents ascending within one. When nothing fits, one step fewer is allowed, down to one.
// Raises Exception when max is not greater than min.
QList<double> ComputeNiceSteps(int fewestSteps, int mostSteps, const QList<double>& candidates,
                               bool allowIntegers, double min, double max);

inline constexpr int kBarGap = 20;
inline constexpr int kMaxBarWidth = 100;
inline constexpr int kValueRoom = 40;  // kept free above the highest bar for its caption

struct ChartBar {
  QRect Bar;          // in plot coordinates; height 0 for values of 0 or below
  QRect Caption;      // the value caption above the bar, as wide as the bar and its gap
  QString ValueText;  // the exact value with thousands separators; decimals only for cents
};

struct ChartScaleMark {
  int Y = 0;  // in plot coordinates
  QString Text;
};

struct ChartLayout {
  QList<ChartBar> Bars;
  QList<ChartScaleMark> Scale;  // empty when no value is above 0
  double Step = 0;              // the value between two scale marks
  int Cell = 0;                 // pixels between two scale marks: the side of a raster square
};

// Lays out one bar per value in a plot of width x height: bars 20 apart (closer when that would
// push the last ones out of the plot), 1 to 100 pixels wide,
// the largest value at 12/13 of the height less the room for captions; up to twelve scale marks
// at round steps, written with as many decimals as the step needs.
ChartLayout LayoutChart(const QList<double>& values, int width, int height);

// A bar colour as red, green and blue (0 to 255).
struct ChartColor {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};
// The bars' colours in order, each dark enough to stand out on the chart's white background.
const QList<ChartColor>& ChartBarColors();
// The one colour of every bar when the colours are not varied.
inline constexpr ChartColor kChartBarColor{0x00, 0x8B, 0x8B};
