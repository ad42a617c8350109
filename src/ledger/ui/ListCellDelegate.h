#pragma once
// Draws the cells of a list over TSortedTableModel as the program's lists look: text 2 pixels in
// and shortened with "...", amounts right-aligned (shortened on the right, so the sign stays), a
// negative balance in red, an outgoing transfer underlined, the marked record on yellow, grey text
// while the list has no focus. A list may ask for bold text (BoldRole) and for a colour of its own
// (Qt::ForegroundRole), which stays while the list has no focus.

#include <QStyledItemDelegate>

class TListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TListCellDelegate(QObject* parent = nullptr);

  // Width of the (hidden) vertical scroll bar of the original layout; "Bestand" keeps twice of it
  // free on the right.
  static constexpr int kScrollBarWidth = 16;
  static constexpr int kRowHeight = 20;

  // Pixels an amount cell keeps free on the right; its text needs this plus one more.
  static int AmountMargin(const QString& field);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // An amount too wide for its cell shows whole as the tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
