#include "ledger/ui/ListView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ledger/ui/ListCellDelegate.h"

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
