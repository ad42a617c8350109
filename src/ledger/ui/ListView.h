#pragma once
// What the main window's lists share as views: a table view over a TSortedTableModel with its
// header and cell delegate, whole-row single selection, fixed row height; selecting a row.

#include <QVector>

class QTableView;
class QAbstractItemModel;
class QHeaderView;
class QStyledItemDelegate;

// Sets the view up with its header, model and delegate as every list of the main window looks.
void SetUpListView(QTableView* view, QHeaderView* header, QAbstractItemModel* model,
                   QStyledItemDelegate* delegate);
// The same for a view that already has its header, model and delegate.
void SetUpListView(QTableView* view);
// The width each column needs to show its header caption and its texts whole, measured in the
// view's font (bold where a cell is bold) over the list's rows; a long list is measured on an even
// sample of at most `sampledRows` rows, so that filling it stays quick.
QVector<int> ContentWidths(const QTableView* view, int sampledRows = 1000);
// Widens widths (from ContentWidths) to the texts of the rows the view shows now: a list measured
// once keeps fitting what is in sight after its rows changed.
void WidenToVisibleRows(const QTableView* view, QVector<int>& widths);
// Columns that are not shared by content grow to show their texts whole.
void WidenToContents(QVector<int>& widths, const QVector<int>& contentWidths);
// The selected row; -1 when none is selected.
int SelectedListRow(const QTableView* view);
// Selects the row and scrolls to it; a row outside the list clears the selection.
void SelectListRow(QTableView* view, int row);
