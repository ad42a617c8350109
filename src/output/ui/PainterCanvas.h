#pragma once
// The page layouts drawn with a QPainter: on the preview's image (one pixel a tenth of a
// millimetre) or on a printer's or PDF's page, scaled uniformly from tenths of a millimetre to the
// page's printable area. Text is drawn as text and lines as lines, never as a picture.

#include <QFont>
#include <QImage>
#include <functional>

#include "output/PrintCanvas.h"
#include "rtl/Progress.h"

class QPainter;
class QPagedPaintDevice;
class TPrintDocument;

class TPainterCanvas : public TPrintCanvas {
 public:
  TPainterCanvas(QPainter& painter, bool printer);

  bool IsPrinter() const override { return printer_; }
  void Fill(const QRect& area) override;
  void SetFont(int height, bool bold) override;
  int FontHeight() const override { return height_; }
  void Text(int x, int y, const QString& text) override;
  void TextRight(const QRect& box, const QString& text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  int TextWidth(const QString& text) override;

 private:
  QPainter& painter_;
  bool printer_;
  int height_ = 0;
  QFont font_;
};

// The page drawn into an image of the drawing area's size.
QImage PageImageOf(const TPrintDocument& document, int page);
// Told after every page: the pages done and the pages in all; false stops the print.
using PrintProgress = TProgress;
enum class PaintResult { Done, Cancelled, NotOpened };
// Prints pages from..to (both included) on the device, turned as the document's mode asks, each
// page one job page. A stopped print on a printer aborts its job.
PaintResult PaintPages(const TPrintDocument& document, QPagedPaintDevice& device, int from, int to,
                       const PrintProgress& progress = {});
