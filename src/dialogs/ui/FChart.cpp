/*
 * Draws a bar chart from a two-column grid. The grid is the store of the data: SetData writes
 * names and value texts into it, and UpdateChart reads them back, turns the values into numbers
 * and hands both lists to the plot widget, which keeps copies and repaints. SetData alone leaves
 * the picture as it was, so UpdateChart has to follow it. Each paint lays out bars, scale and
 * raster afresh from the current widget size, so a resize needs no extra code.
 */
#include "dialogs/ui/FChart.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/ChartScale.h"
#include "rtl/Numbers.h"
#include "store/ui/Qv_toolsUi.h"

namespace {

constexpr int kScaleWidth = 67;
constexpr int kNameHeight = 29;
constexpr int kRightMargin = 30;
constexpr int kTopMargin = 6;
constexpr int kDataWidth = 185;

QColor BarColor(const ChartColor& color) {
  return QColor(color.Red, color.Green, color.Blue);
}

QString ScaleCaption(const ChartScaleMark& mark) {
  return mark.Text + QStringLiteral(" -");
}

}  // namespace

int ChartScaleWidth(const ChartLayout& layout, const QFontMetrics& metrics) {
  int width = kScaleWidth;
  // The 4 pixels match the gap that paintEvent leaves between caption and plot (scaleWidth - 4). A
  // caption 80 pixels wide gives 84; one of 50 needs 54 and the scale stays at 67.
  for (const ChartScaleMark& mark : layout.Scale)
    width = std::max(width, metrics.horizontalAdvance(ScaleCaption(mark)) + 4);
  return width;
}

// The drawing surface: scale at the left, names at the bottom, the plot in between.
class TChartPlot : public QWidget {
 public:
  explicit TChartPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rtChartOuter"));
    setMinimumSize(200, 150);
  }

  void SetBars(const QStringList& names, const QList<double>& values, bool randomColor) {
    names_ = names;
    values_ = values;
    randomColor_ = randomColor;
    // Only schedules a repaint; paintEvent then works from the stored copies.
    update();
  }

  // The plot area inside the widget, right of a scale of the given width.
  QRect Plot(int scaleWidth = kScaleWidth) const {
    // A widget of 400 x 300 with the usual scale leaves a plot of 303 x 265: 400 - 67 - 30 and 300
    // - 6 - 29.
    return QRect(scaleWidth, kTopMargin, width() - scaleWidth - kRightMargin,
                 height() - kTopMargin - kNameHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    QRect plot = Plot();
    // A width up to 97 or a height up to 35 pixels leaves no plot; then only the background is
    // painted and LayoutChart is not asked.
    if (plot.width() <= 0 || plot.height() <= 0)
      return;
    QFont small = font();
    small.setPointSize(8);
    painter.setFont(small);
    const QFontMetrics metrics(small);
    // This first layout assumes the usual scale width; its captions are needed to measure how wide
    // the scale really has to be.
    ChartLayout layout = LayoutChart(values_, plot.width(), plot.height());
    // The scale marks depend on the height only; a wider scale just leaves the bars less room.
    const int scaleWidth = ChartScaleWidth(layout, metrics);
    // The bars were laid out for a plot of another width, so they are computed again for the room
    // that is left now.
    if (scaleWidth != kScaleWidth) {
      plot = Plot(scaleWidth);
      if (plot.width() <= 0)
        return;
      layout = LayoutChart(values_, plot.width(), plot.height());
    }

    // Raster of squares, one scale step high, from the axis upwards.
    painter.setPen(QColor(0xE4, 0xE4, 0xE4));
    // A cell of 0 would keep both loops on the same spot for ever.
    if (layout.Cell > 0) {
      for (int y = plot.bottom() - layout.Cell; y > plot.top(); y -= layout.Cell)
        painter.drawLine(plot.left(), y, plot.right(), y);
      for (int x = plot.left() + layout.Cell; x < plot.right(); x += layout.Cell)
        painter.drawLine(x, plot.top(), x, plot.bottom());
    }
    painter.setPen(palette().color(QPalette::Mid));
    // drawRect paints one pixel beyond the width and height it is given, so the rectangle is
    // reduced by one to keep the frame inside the plot.
    painter.drawRect(plot.adjusted(0, 0, -1, -1));

    painter.setPen(palette().color(QPalette::Text));
    for (const ChartScaleMark& mark : layout.Scale)
      painter.drawText(QRect(0, plot.top() + mark.Y - 9, scaleWidth - 4, 18),
                       Qt::AlignRight | Qt::AlignVCenter, ScaleCaption(mark));

    for (int i = 0; i < layout.Bars.size(); ++i) {
      const ChartBar& bar = layout.Bars[i];
      // The layout counts from the plot's top left corner, the painter from the widget's.
      const QRect shape = bar.Bar.translated(plot.topLeft());
      const QList<ChartColor>& colors = ChartBarColors();
      // The colour depends on the bar's position alone, so it stays the same at each repaint;
      // after the last colour of the table the first one follows again.
      const QColor colour = BarColor(randomColor_ ? colors[i % colors.size()] : kChartBarColor);
      // A bar without extent gets no shape, but its value and name are still written.
      if (shape.width() > 0 && shape.height() > 0) {
        painter.fillRect(shape, colour);
        painter.setPen(colour.darker(160));
        painter.drawRect(shape.adjusted(0, 0, -1, -1));
      }
      painter.setPen(palette().color(QPalette::Text));
      painter.drawText(bar.Caption.translated(plot.topLeft()), Qt::AlignCenter, bar.ValueText);
      // Names are 5 pixels narrower than the value captions, which keeps neighbours apart, and are
      // centred below the bar.
      const int nameWidth = bar.Caption.width() - 5;
      const QRect name(shape.center().x() - nameWidth / 2, plot.bottom() + 5, nameWidth, kNameHeight - 6);
      // names_.value(i) gives an empty text when there are fewer names than bars, where an index
      // access would be out of range.
      painter.drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                       ShortenToWidth(nameWidth, metrics, names_.value(i)));
    }
  }

 private:
  QStringList names_;
  QList<double> values_;
  bool randomColor_ = false;
};

TF_Chart::TF_Chart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("F_Chart"));
  sgData = new QTableWidget(0, 2, this);
  sgData->setObjectName(QStringLiteral("sgData"));
  sgData->setFixedWidth(kDataWidth);
  sgData->horizontalHeader()->hide();
  sgData->verticalHeader()->hide();
  sgData->verticalHeader()->setDefaultSectionSize(20);
  sgData->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  sgData->setColumnWidth(1, 70);
  // The grid is for viewing only: disabled, it takes no edits from the user. It stays hidden until
  // the check box is ticked, and UpdateChart reads it while hidden too.
  sgData->setEnabled(false);
  sgData->hide();

  ChartHeader = new QLabel(QStringLiteral("Überschrift"), this);
  ChartHeader->setObjectName(QStringLiteral("ChartHeader"));
  QFont bold = ChartHeader->font();
  bold.setBold(true);
  ChartHeader->setFont(bold);
  ChartHeader->setAlignment(Qt::AlignCenter);
  ChartHeader->setWordWrap(true);
  ChartHeader->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  ChartHeader->setContentsMargins(0, 4, 0, 4);
  rtChartOuter = new TChartPlot(this);
  cbShowDatalist = new QCheckBox(QStringLiteral("Datenliste zeigen"), this);
  cbShowDatalist->setObjectName(QStringLiteral("cbShowDatalist"));

  auto* chart = new QVBoxLayout;
  chart->addWidget(ChartHeader);
  chart->addWidget(rtChartOuter, 1);
  chart->addWidget(cbShowDatalist);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(sgData);
  layout->addLayout(chart, 1);

  connect(cbShowDatalist, &QCheckBox::toggled, this, &TF_Chart::cbShowDatalistClick);
}

void TF_Chart::SetData(const QList<QPair<QString, QString>>& rows) {
  // Shrinking drops the surplus rows with their items; in the remaining rows setItem deletes the
  // old item and takes ownership of the new one.
  sgData->setRowCount(rows.size());
  for (int r = 0; r < rows.size(); ++r) {
    sgData->setItem(r, 0, new QTableWidgetItem(rows[r].first));
    auto* value = new QTableWidgetItem(rows[r].second);
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sgData->setItem(r, 1, value);
  }
}

void TF_Chart::UpdateChart() {
  QStringList names;
  QList<double> values;
  for (int r = 0; r < sgData->rowCount(); ++r) {
    const QTableWidgetItem* name = sgData->item(r, 0);
    const QTableWidgetItem* value = sgData->item(r, 1);
    // A cell that never got an item returns null, which can happen when the public grid is filled
    // without SetData. Its name counts as empty and its value is read from an empty text, so both
    // lists keep one entry per row.
    names << (name ? name->text() : QString());
    values << ReadNumber(value ? value->text() : QString());
  }
  rtChartOuter->SetBars(names, values, RandomColor);
}

void TF_Chart::cbShowDatalistClick() {
  sgData->setVisible(cbShowDatalist->isChecked());
}
