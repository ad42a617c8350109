#pragma once
// The header of a list: one section per field, " €" after the amount captions, the sort field in
// bold with a "v" (ascending from the top) or "^" mark. A click on a section reports its caption;
// the owner decides what it means for the order.

#include <QHeaderView>

class TSortHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  static constexpr int kHeaderHeight = 23;

  explicit TSortHeaderView(QWidget* parent = nullptr);

  void SetSortState(const QString& sortField, bool downSort);
  const QString& SortField() const { return sortField_; }
  // A list with a fixed order shows its key column in bold without the direction mark.
  void SetSortMarkShown(bool shown) { sortMarkShown_ = shown; }
  bool DownSort() const { return downSort_; }
  // The caption shown for a field.
  static QString SectionText(const QString& caption);

 signals:
  // A section was clicked (pressed and released on it without resizing).
  void captionClicked(int column, const QString& caption);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  QSize sizeHint() const override;

 private:
  QString sortField_;
  bool downSort_ = true;
  bool sortMarkShown_ = true;
};
