#pragma once
// The string grid of the import windows: a table view without headers over a TImportGrid, and
// the column sizing both previews and the import window use.

#include <QAbstractTableModel>
#include <QTableView>

#include "book/StatementImport.h"

class TImportGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TImportGridModel(QObject* parent = nullptr);

  const TImportGrid& Grid() const { return grid_; }
  void SetGrid(const TImportGrid& grid);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  TImportGrid grid_;
};

// A grid of text cells with no fixed rows or columns: row 0 is an ordinary row holding the titles.
class TImportGridView : public QTableView {
  Q_OBJECT
 public:
  explicit TImportGridView(QWidget* parent = nullptr);

  const TImportGrid& Grid() const { return model_->Grid(); }
  void SetGrid(const TImportGrid& grid);

 private:
  TImportGridModel* model_;
};

// Rows the column sizing measures: enough to show what a column holds; a statement of 100,000
// rows would otherwise be measured cell by cell.
inline constexpr int AutoSizeRows = 1000;
// Each column as wide as its longest text in the first AutoSizeRows rows, at least 50 and at
// most 250 pixels, plus 16.
void AutoSizeGridColumns(QTableView& grid);
