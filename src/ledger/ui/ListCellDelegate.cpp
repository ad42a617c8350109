/*
 * Paints list cells from the roles a TSortedTableModel supplies, and shows a tooltip for amounts
 * that do not fit. paint() first settles background and text colour in a fixed order of
 * precedence, then takes one of two branches, left-aligned text or right-aligned amount.
 * helpEvent() repeats the font and width calculation of the amount branch, so the two must be
 * changed together.
 */
#include "ledger/ui/ListCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "ledger/ui/SortedTableModel.h"
#include "store/FieldNames.h"
#include "store/ui/Qv_toolsUi.h"

namespace {
const QColor kUnfocusedText(0x80, 0x80, 0x80);
}

TListCellDelegate::TListCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  // A cell without a record index is left entirely unpainted, background included.
  if (index.data(TSortedTableModel::RecordIndexRole).isNull())
    return;
  const QString field = index.data(TSortedTableModel::FieldNameRole).toString();
  const bool focused = option.widget && option.widget->hasFocus();
  const bool selected = option.state & QStyle::State_Selected;
  const bool marked = index.data(TSortedTableModel::MarkerRole).toBool();
  const QPalette& palette = option.palette;

  QColor background = palette.color(QPalette::Base);
  QColor color = palette.color(QPalette::Text);
  // Later steps override earlier ones: selection, then the mark, then grey for a list without
  // focus, then the cell's own colour.
  if (selected) {
    background = focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Midlight);
    color = palette.color(QPalette::HighlightedText);
  }
  if (marked) {
    background = Qt::yellow;
    color = Qt::black;
  }
  const bool grey = !focused;
  if (grey)
    color = kUnfocusedText;
  const QVariant own = index.data(Qt::ForegroundRole);
  // A cell's own colour replaces even the grey, but gives way on a selected row.
  if (own.isValid() && !selected)
    color = own.value<QColor>();

  painter->save();
  painter->fillRect(option.rect, background);
  QFont font = option.font;
  // Bold has to be set before the metrics are taken, since bold text is wider and would be
  // measured too short.
  if (index.data(TSortedTableModel::BoldRole).toBool())
    font.setBold(true);
  const QRect& r = option.rect;
  const QFontMetrics metrics(font);
  if (!index.data(TSortedTableModel::AmountRole).toBool()) {
    if (index.data(TSortedTableModel::UnderlineRole).toBool())
      font.setUnderline(true);
    painter->setFont(font);
    painter->setPen(color);
    // In a cell 100 pixels wide the text is shortened to 97 and drawn from 2 pixels in, where 98
    // are free.
    const QString shown = ShortenToWidth(r.width() - 3, metrics, text);
    painter->drawText(QRect(r.left() + 2, r.top() + 2, r.width() - 2, r.height() - 2),
                      Qt::AlignLeft | Qt::AlignTop, shown);
    if (index.data(TSortedTableModel::AttachmentRole).toBool()) {
      const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
      // Painted after the text, so the icon lies on top where both meet.
      icon.paint(painter, QRect(r.right() - 20, r.top() + 2, 16, 16));
    }
  } else {
    const int margin = AmountMargin(field);
    // Decided last, so the red of a negative balance also beats selection, mark and own colour,
    // though not while the list lacks focus.
    if (field == Field::Bestand && !grey && index.data(TSortedTableModel::NegativeRole).toBool())
      color = Qt::red;
    painter->setFont(font);
    painter->setPen(color);
    // Shortened to the room the text really gets: an amount cut at the left would lose its sign.
    const QString shown = ShortenToWidth(r.width() - margin - 1, metrics, text);
    // For Field::Bestand in a cell 120 pixels wide the margin is 32: the text is shortened to 87
    // and ends 32 pixels before the right edge.
    painter->drawText(QRect(r.left(), r.top() + 2, r.width() - margin, r.height() - 2),
                      Qt::AlignRight | Qt::AlignTop, shown);
  }
  // The view uses one painter for many cells; without the restore, font and pen would carry over
  // to the next.
  painter->restore();
}

int TListCellDelegate::AmountMargin(const QString& field) {
  return field == Field::Bestand ? 2 * kScrollBarWidth : 2;
}

bool TListCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event && event->type() == QEvent::ToolTip && index.data(TSortedTableModel::AmountRole).toBool()) {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString field = index.data(TSortedTableModel::FieldNameRole).toString();
    QFont font = option.font;
    if (index.data(TSortedTableModel::BoldRole).toBool())
      font.setBold(true);
    // The same room that paint() gives the text: width less margin less 1.
    if (QFontMetrics(font).horizontalAdvance(text) > option.rect.width() - AmountMargin(field) - 1) {
      QToolTip::showText(event->globalPos(), text, view, option.rect);
      return true;
    }
  }
  // Other columns, and amounts that fit, get the standard handling.
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize TListCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The width follows the content, while the height is fixed to match the rows of the list views.
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight);
}
