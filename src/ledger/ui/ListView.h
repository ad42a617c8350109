#pragma once
// What the main window's lists share as views: a table view over a TSortedTableModel with its
// header and cell delegate, whole-row single selection, fixed row height; selecting a row.

class QTableView;
class QAbstractItemModel;
class QHeaderView;
class QStyledItemDelegate;

// Sets the view up with its header, model and delegate as every list of the main window looks.
void SetUpListView(QTableView* view, QHeaderView* header, QAbstractItemModel* model,
                   QStyledItemDelegate* delegate);
// The same for a view that already has its header, model and delegate.
void SetUpListView(QTableView* view);
// The selected row; -1 when none is selected.
int SelectedListRow(const QTableView* view);
// Selects the row and scrolls to it; a row outside the list clears the selection.
void SelectListRow(QTableView* view, int row);
