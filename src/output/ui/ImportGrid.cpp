/*
 * Shows a TImportGrid in a read-only table view. The view's SetGrid passes the grid to the model,
 * which stores it and resets, and the view then fetches its cells through data(). Column widths
 * are a separate step: AutoSizeGridColumns has to be called after the grid is set, since SetGrid
 * does not size anything.
 */
#include "output/ui/ImportGrid.h"

#include <QHeaderView>
#include <algorithm>

TImportGridModel::TImportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TImportGridModel::SetGrid(const TImportGrid& grid) {
  beginResetModel();
  // Assigned between the two reset calls, so the view drops its old indexes and selection along
  // with the old rows.
  grid_ = grid;
  endResetModel();
}

int TImportGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.RowCount();
}

int TImportGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_.ColCount();
}

QVariant TImportGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
    return {};
  // Cell takes the column first, the reverse of the model's index(row, column).
  QString text = grid_.Cell(index.column(), index.row());
  // A stored line break (#2) is shown as a blank in the one-line cell.
  if (role == Qt::DisplayRole)
    text.replace(QChar(2), u' ');
  return text;
}

TImportGridView::TImportGridView(QWidget* parent) : QTableView(parent), model_(new TImportGridModel(this)) {
  setModel(model_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(18);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
}

void TImportGridView::SetGrid(const TImportGrid& grid) {
  model_->SetGrid(grid);
}

void AutoSizeGridColumns(QTableView& grid) {
  const QAbstractItemModel* model = grid.model();
  if (!model)
    return;
  const QFontMetrics metrics(grid.font());
  const int rows = std::min(model->rowCount(), AutoSizeRows);
  for (int c = 0; c < model->columnCount(); ++c) {
    int w = 50;
    // Measuring stops at the first text of 250 or more. A widest text of 120 gives a column of
    // 136, one of 400 gives 250 + 16 = 266, and an empty column gets 50 + 16 = 66.
    for (int r = 0; r < rows && w < 250; ++r)
      w = std::max(w, metrics.horizontalAdvance(model->index(r, c).data().toString()));
    grid.setColumnWidth(c, std::min(w, 250) + 16);
  }
}
