#pragma once
// What the page layouts draw on: a sheet measured in tenths of a millimetre, written in "Arial"
// in black. The preview draws on an image, printing on the printer's or a PDF's page (both in
// output/ui/PainterCanvas), the tests on a recording canvas with fixed metrics.

#include <QList>
#include <QRect>
#include <QString>

class TPrintCanvas {
 public:
  virtual ~TPrintCanvas() = default;

  // The printer's (or a PDF's) page, which starts white; the preview's image is filled first.
  virtual bool IsPrinter() const = 0;
  // Fills the area white.
  virtual void Fill(const QRect& area) = 0;
  // The font height is the height of a text line (ascent and descent), not the letters' size.
  virtual void SetFont(int height, bool bold) = 0;
  virtual int FontHeight() const = 0;
  // The text with its left top corner at (x, y).
  virtual void Text(int x, int y, const QString& text) = 0;
  // The text right-aligned in the box, at its top.
  virtual void TextRight(const QRect& box, const QString& text) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual int TextWidth(const QString& text) = 0;
};

// Records what is drawn. A character is half as wide as the font is high.
class TRecordingCanvas : public TPrintCanvas {
 public:
  struct Op {
    enum Kind { Fill, Text, TextRight, Line } kind;
    QRect rect;  // Fill: the area; Text: (x, y) and the text's size; TextRight: the box; Line: the two ends
    QString text;
    int fontHeight = 0;
    bool bold = false;
  };
  QList<Op> Ops;
  bool Printer = false;

  bool IsPrinter() const override { return Printer; }
  void Fill(const QRect& area) override;
  void SetFont(int height, bool bold) override;
  int FontHeight() const override { return height_; }
  void Text(int x, int y, const QString& text) override;
  void TextRight(const QRect& box, const QString& text) override;
  void Line(int x1, int y1, int x2, int y2) override;
  int TextWidth(const QString& text) override;

  // The texts written, in order; the lines drawn.
  QStringList Texts() const;
  QList<Op> Lines() const;
  // The first text op whose text is `text`; nullptr when none.
  const Op* Find(const QString& text) const;

 private:
  int height_ = 10;
  bool bold_ = false;
};
