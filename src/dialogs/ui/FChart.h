#pragma once
// The evaluation chart: one bar per row of the data grid (name, value), with its value above it,
// its name below it, a scale with round steps and a raster of squares behind. The evaluation page
// holds it in its tab "Diagramm", fills sgData and calls UpdateChart.

#include <QList>
#include <QWidget>

class QCheckBox;
class QFontMetrics;
struct ChartLayout;
class QLabel;
class QTableWidget;
class TChartPlot;

// The width of the scale left of the plot: the usual 67 pixels, or more when a caption needs it,
// so that no caption loses its leading digits.
int ChartScaleWidth(const ChartLayout& layout, const QFontMetrics& metrics);

class TF_Chart : public QWidget {
  Q_OBJECT
 public:
  explicit TF_Chart(QWidget* parent = nullptr);

  // Not used by the program; kept for the chart's callers.
  bool PrintProportional = false;
  // Each bar takes the next colour of the colour table instead of the common bar colour.
  bool RandomColor = false;

  QTableWidget* sgData;  // column 0 the name, column 1 the value as text
  QLabel* ChartHeader;
  TChartPlot* rtChartOuter;
  QCheckBox* cbShowDatalist;

  // Fills the data grid with one row per name and value text.
  void SetData(const QList<QPair<QString, QString>>& rows);

 public slots:
  // Rebuilds the bars from sgData.
  void UpdateChart();
  void cbShowDatalistClick();
};
