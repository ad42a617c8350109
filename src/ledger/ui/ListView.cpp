#include "ledger/ui/ListView.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/SortedTableModel.h"

#include <algorithm>

void SetUpListView(QTableView* view, QHeaderView* header, QAbstractItemModel* model,
                   QStyledItemDelegate* delegate) {
  view->setHorizontalHeader(header);
  view->setModel(model);
  view->setItemDelegate(delegate);
  SetUpListView(view);
}

void SetUpListView(QTableView* view) {
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(true);
  view->setWordWrap(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(TListCellDelegate::kRowHeight);
  view->verticalHeader()->setMinimumSectionSize(TListCellDelegate::kRowHeight);
}

int SelectedListRow(const QTableView* view) {
  const QItemSelectionModel* selection = view->selectionModel();
  const QModelIndex current = selection->currentIndex();
  return current.isValid() && selection->isRowSelected(current.row(), QModelIndex()) ? current.row() : -1;
}

void SelectListRow(QTableView* view, int row) {
  if (row < 0 || row >= view->model()->rowCount()) {
    view->selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = view->model()->index(row, 0);
  view->selectionModel()->setCurrentIndex(index,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view->scrollTo(index);
}

namespace {

// Text widths in the view's font, plain and bold, measured once per distinct text: a list repeats
// its categories, payees, persons and dates many times.
class TTextWidths {
 public:
  explicit TTextWidths(const QFont& font) : plain_(font), bold_(Bold(font)) {}

  int Of(const QString& text, bool isBold) {
    QHash<QString, int>& known = isBold ? boldKnown_ : plainKnown_;
    const auto found = known.constFind(text);
    if (found != known.constEnd())
      return *found;
    const int width = (isBold ? bold_ : plain_).horizontalAdvance(text);
    known.insert(text, width);
    return width;
  }

 private:
  static QFont Bold(QFont font) {
    font.setBold(true);
    return font;
  }

  QFontMetrics plain_, bold_;
  QHash<QString, int> plainKnown_, boldKnown_;
};

// Widens widths (one per column) to the texts of rows first, first + step, ... up to last.
void MeasureRows(const QAbstractItemModel& model, QVector<int>& widths, int first, int last, int step,
                 TTextWidths& measure) {
  for (int r = std::max(0, first); r <= last && r < model.rowCount(); r += step)
    for (int c = 0; c < widths.size() && c < model.columnCount(); ++c) {
      const QModelIndex index = model.index(r, c);
      const QString text = index.data(Qt::DisplayRole).toString();
      if (text.isEmpty())
        continue;
      const QVariant font = index.data(Qt::FontRole);
      const bool isBold =
          index.data(TSortedTableModel::BoldRole).toBool() || (font.isValid() && font.value<QFont>().bold());
      // Texts start 2 pixels in and are shortened to the cell less 3; amounts keep their margin.
      const int room =
          index.data(TSortedTableModel::AmountRole).toBool()
              ? TListCellDelegate::AmountMargin(index.data(TSortedTableModel::FieldNameRole).toString()) + 6
              : 8;
      widths[c] = std::max(widths[c], measure.Of(text, isBold) + room);
    }
}

}  // namespace

QVector<int> ContentWidths(const QTableView* view, int sampledRows) {
  const QAbstractItemModel* model = view->model();
  QVector<int> widths;
  if (!model)
    return widths;
  // A header caption is drawn bold when it is the sort field, with the sort mark beside it.
  QFont headerFont = view->horizontalHeader()->font();
  headerFont.setBold(true);
  const QFontMetrics headerMetrics(headerFont);
  constexpr int kCaptionRoom = 2 + 2 + 15;
  for (int c = 0; c < model->columnCount(); ++c)
    widths << headerMetrics.horizontalAdvance(
                  TSortHeaderView::SectionText(model->headerData(c, Qt::Horizontal).toString())) +
                  kCaptionRoom;

  TTextWidths measure(view->font());
  const int rows = model->rowCount();
  MeasureRows(*model, widths, 0, rows - 1, std::max(1, rows / std::max(1, sampledRows)), measure);
  return widths;
}

void WidenToVisibleRows(const QTableView* view, QVector<int>& widths) {
  const QAbstractItemModel* model = view->model();
  // A view without height shows nothing (and rowAt(-1) would take in the whole list).
  if (!model || model->rowCount() == 0 || view->viewport()->height() <= 0)
    return;
  const int top = std::max(0, view->rowAt(0));
  int bottom = view->rowAt(view->viewport()->height() - 1);
  if (bottom < 0) {
    // The list ends above the bottom, or the rows are not laid out yet (just after a reset): no
    // more rows than fit.
    const int fit = view->viewport()->height() / std::max(1, view->verticalHeader()->minimumSectionSize());
    bottom = std::min(model->rowCount() - 1, top + fit);
  }
  TTextWidths measure(view->font());
  MeasureRows(*model, widths, top, bottom, 1, measure);
}

void WidenToContents(QVector<int>& widths, const QVector<int>& contentWidths) {
  for (int c = 0; c < widths.size() && c < contentWidths.size(); ++c)
    widths[c] = std::max(widths[c], contentWidths[c]);
}
