/*
 * Draws print layouts with a QPainter. PageImageOf and PaintPages set up a painter on an image or
 * a paged device, wrap it in a TPainterCanvas and let the document's DrawPage call back into that
 * canvas. The canvas keeps the font set last, on which text placement and width depend. Scaling
 * lies in the painter's transform, so the canvas works in the same coordinates on both targets.
 */
#include "output/ui/PainterCanvas.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QtMath>
#include <algorithm>

#include "output/PrintLayouts.h"

namespace {

// The layouts give a font by its line height; Qt sizes it by its letters.
double LetterSizePerLineHeight() {
  // Measured once, on first use, at a large size so that rounding hardly matters. If a line were
  // 1150 high there, the ratio would be about 0.87 and a line height of 38 would give 33 pixel
  // letters.
  static const double ratio = [] {
    QFont probe(QStringLiteral("Arial"));
    probe.setPixelSize(1000);
    return 1000.0 / QFontMetricsF(probe).height();
  }();
  return ratio;
}

constexpr int kPenWidth = 2;  // 0.2 mm

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter, bool printer)
    : painter_(painter), printer_(printer), font_(QStringLiteral("Arial")) {
  font_.setStyleHint(QFont::SansSerif);
  font_.setHintingPreference(QFont::PreferNoHinting);
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.setRenderHint(QPainter::TextAntialiasing);
  painter_.setPen(QPen(Qt::black, kPenWidth));
  SetFont(38, false);
}

void TPainterCanvas::Fill(const QRect& area) {
  painter_.fillRect(area, Qt::white);
}

void TPainterCanvas::SetFont(int height, bool bold) {
  height_ = height;
  font_.setPixelSize(std::max(1, qRound(height * LetterSizePerLineHeight())));
  font_.setBold(bold);
  painter_.setFont(font_);
}

void TPainterCanvas::Text(int x, int y, const QString& text) {
  // drawText expects the baseline while y is the top of the line, so the ascent is added.
  painter_.drawText(QPointF(x, y + QFontMetricsF(font_).ascent()), text);
}

void TPainterCanvas::TextRight(const QRect& box, const QString& text) {
  painter_.drawText(QRectF(box), Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void TPainterCanvas::Line(int x1, int y1, int x2, int y2) {
  painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

int TPainterCanvas::TextWidth(const QString& text) {
  return qCeil(QFontMetricsF(font_).horizontalAdvance(text));
}

QImage PageImageOf(const TPrintDocument& document, int page) {
  const TSheet sheet = document.Sheet();
  QImage image(sheet.Width, sheet.Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TPainterCanvas canvas(painter, false);
  document.DrawPage(canvas, page);
  return image;
}

PaintResult PaintPages(const TPrintDocument& document, QPagedPaintDevice& device, int from, int to,
                       const PrintProgress& progress) {
  // Set before the painter begins, so that the first page already has it.
  device.setPageOrientation(document.Portrait() ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPainter painter;
  if (!painter.begin(&device))
    return PaintResult::NotOpened;
  const TSheet sheet = document.Sheet();
  // The printable area in the painter's coordinates, which start at its top left corner.
  const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
  // The smaller ratio keeps the whole sheet on the page in its proportions. A sheet of 2000 x 2800
  // on an area of 4000 x 6000 gets scale 2 and is centred by moving it down (6000 - 5600) / 2 =
  // 200.
  const double scale = std::min(double(area.width()) / sheet.Width, double(area.height()) / sheet.Height);
  for (int page = from; page <= to; ++page) {
    if (page > from)
      device.newPage();
    // Each page starts from the unscaled transform; without save and restore the scales would
    // multiply from page to page.
    painter.save();
    painter.translate((area.width() - sheet.Width * scale) / 2, (area.height() - sheet.Height * scale) / 2);
    painter.scale(scale, scale);
    TPainterCanvas canvas(painter, true);
    document.DrawPage(canvas, page);
    painter.restore();
    // Progress counts within the range: printing pages 3 to 5 reports (1, 3) first.
    if (progress && !progress(page - from + 1, to - from + 1)) {
      // The abort has to come before end(), which would otherwise complete the job. A device that
      // is no QPrinter is just ended.
      if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->abort();
      painter.end();
      return PaintResult::Cancelled;
    }
  }
  return painter.end() ? PaintResult::Done : PaintResult::NotOpened;
}
