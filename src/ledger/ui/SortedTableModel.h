#pragma once
// A table model over a table's sorted view (its SortList): one row per entry, one column per
// field. Cells are read from the record line when the view asks for them; nothing is copied.
// Used by the booking list and by the payment, due and month lists; other lists of the main window
// answer the same roles, so that one delegate draws them all.

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

class TCSVTableList;
class TCSVFieldDef2;

class TSortedTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role {
    FieldNameRole = Qt::UserRole + 1,  // the column's field name
    RecordIndexRole,                   // the row's record index
    AmountRole,                        // true in amount columns
    NegativeRole,                      // an amount below 0
    UnderlineRole,                     // an outgoing transfer in the column "Kategorie"
    MarkerRole,                        // the record is the marked one (MarkerID)
    AttachmentRole,                    // "Beleg" of a record with attached files
    BoldRole,                          // heads and sums of lists that have them
  };

  explicit TSortedTableModel(QObject* parent = nullptr);

  // The columns: the field names shown, in order; they are also the header captions.
  void SetColumns(const QStringList& fields);
  const QStringList& Columns() const { return columns_; }
  // The table whose SortList is shown (nullptr: none). Call Reload() after its view changed.
  void SetTable(TCSVTableList* table);
  TCSVTableList* Table() const { return table_; }
  // With DownSort on row r shows entry r, otherwise entry count - 1 - r.
  void SetDownSort(bool down) { downSort_ = down; }
  bool DownSort() const { return downSort_; }
  // The view was rebuilt: every row may have changed.
  void Reload();

  // SortList position and record index of a row; -1 when there is none.
  int SortPosition(int row) const;
  int RecordIndex(int row) const;
  // The row that shows the record; -1 when it is not listed.
  int RowOfRecord(int recordIndex) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void LookUpFields();
  QString Value(int column, int record) const;

  TCSVTableList* table_ = nullptr;
  QStringList columns_;
  std::vector<const TCSVFieldDef2*> defs_;
  const TCSVFieldDef2* bildliste_ = nullptr;
  bool downSort_ = true;
};
