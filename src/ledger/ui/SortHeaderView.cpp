/*
 * Draws a list's header itself and turns clicks into field names. Captions are read from the model
 * as plain field names, and that raw text is both sent with the click and compared with the sort
 * field, so the " €" is added only while drawing. A click leaves the marking as it is until the
 * owner calls SetSortState.
 */
#include "ledger/ui/SortHeaderView.h"

#include <QPainter>

#include "book/ListColumns.h"

TSortHeaderView::TSortHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(0);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  connect(this, &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
    if (model())
      emit captionClicked(logicalIndex, model()->headerData(logicalIndex, Qt::Horizontal).toString());
  });
}

void TSortHeaderView::SetSortState(const QString& sortField, bool downSort) {
  sortField_ = sortField;
  downSort_ = downSort;
  // A header view paints on its viewport, so that is what has to be updated.
  viewport()->update();
}

QString TSortHeaderView::SectionText(const QString& caption) {
  return IsEuroColumn(caption) ? caption + QStringLiteral(" €") : caption;
}

QSize TSortHeaderView::sizeHint() const {
  return QSize(QHeaderView::sizeHint().width(), kHeaderHeight);
}

void TSortHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid() || !model())
    return;
  const QString caption = model()->headerData(logicalIndex, Qt::Horizontal).toString();
  // The font and pen set below must not carry over to the next section drawn with this painter,
  // hence the matching restore() at the end.
  painter->save();
  painter->fillRect(rect, palette().color(QPalette::Button));
  painter->setPen(palette().color(QPalette::Mid));
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  QFont font = painter->font();
  const bool sorted = caption == sortField_;
  font.setBold(sorted);
  painter->setFont(font);
  painter->setPen(palette().color(QPalette::ButtonText));
  const QRect textRect = rect.adjusted(2, 3, -2, 0);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop, SectionText(caption));
  if (sorted && sortMarkShown_) {
    // The "v" sits one pixel higher than the "^": with rect.top() at 0 they start at 2 and 3.
    const int top = rect.top() + 3 - (downSort_ ? 1 : 0);
    painter->drawText(QRect(rect.right() - 13, top, 13, rect.height()), Qt::AlignLeft | Qt::AlignTop,
                      downSort_ ? QStringLiteral("v") : QStringLiteral("^"));
  }
  painter->restore();
}
