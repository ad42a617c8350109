/*
 * Records drawing calls as a list of operations instead of painting them, so that a layout can be
 * checked afterwards. SetFont changes the state that later operations carry with them, and
 * TextWidth depends on it too.
 */
#include "output/PrintCanvas.h"

#include <QStringList>

void TRecordingCanvas::Fill(const QRect& area) {
  Ops << Op{Op::Fill, area, QString(), height_, bold_};
}

void TRecordingCanvas::SetFont(int height, bool bold) {
  height_ = height;
  bold_ = bold;
}

void TRecordingCanvas::Text(int x, int y, const QString& text) {
  Ops << Op{Op::Text, QRect(x, y, TextWidth(text), height_), text, height_, bold_};
}

void TRecordingCanvas::TextRight(const QRect& box, const QString& text) {
  Ops << Op{Op::TextRight, box, text, height_, bold_};
}

void TRecordingCanvas::Line(int x1, int y1, int x2, int y2) {
  Ops << Op{Op::Line, QRect(QPoint(x1, y1), QPoint(x2, y2)), QString(), height_, bold_};
}

int TRecordingCanvas::TextWidth(const QString& text) {
  // Six characters at height 38 measure 6 * 38 / 2 = 114.
  return static_cast<int>(text.size()) * height_ / 2;
}

QStringList TRecordingCanvas::Texts() const {
  QStringList texts;
  for (const Op& op : Ops)
    if (op.kind == Op::Text || op.kind == Op::TextRight)
      texts << op.text;
  return texts;
}

QList<TRecordingCanvas::Op> TRecordingCanvas::Lines() const {
  QList<Op> lines;
  for (const Op& op : Ops)
    if (op.kind == Op::Line)
      lines << op;
  return lines;
}

// The pointer leads into Ops and holds only until that list is changed.
const TRecordingCanvas::Op* TRecordingCanvas::Find(const QString& text) const {
  for (const Op& op : Ops)
    if ((op.kind == Op::Text || op.kind == Op::TextRight) && op.text == text)
      return &op;
  return nullptr;
}
