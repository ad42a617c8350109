/*
 * Serves a table's sorted view to list views without holding any values. A row is turned into a
 * position in SortList, that into a record index, and the cell is then read through the field
 * definition looked up for its column. SetColumns, SetTable and Reload renew those definitions
 * within a model reset. SetDownSort only stores the flag, so Reload has to follow before views
 * notice a new order.
 */
#include "ledger/ui/SortedTableModel.h"

#include "book/BookingIndex.h"
#include "book/KontenDB.h"
#include "book/ListColumns.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// A value as a cell shows it: amounts with thousands separators, as the sums count them (an
// unreadable amount as 0,00), a category's ":" spaced out, stored line breaks as blanks.
QString DisplayText(const QString& field, const QString& value) {
  // A blank amount stays blank instead of becoming 0,00. In the category column "Haus:Strom" is
  // shown as "Haus : Strom".
  if (IsAmountColumn(field))
    return Trim(value).isEmpty() ? QString() : TMoney::FromStored(value).Text();
  QString text = value;
  text.replace(QChar(2), u' ');
  if (field == Field::Kategorie)
    text.replace(u":"_qs, u" : "_qs);
  return text;
}

}  // namespace

TSortedTableModel::TSortedTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TSortedTableModel::SetColumns(const QStringList& fields) {
  beginResetModel();
  columns_ = fields;
  LookUpFields();
  endResetModel();
}

void TSortedTableModel::SetTable(TCSVTableList* table) {
  beginResetModel();
  table_ = table;
  LookUpFields();
  endResetModel();
}

void TSortedTableModel::Reload() {
  beginResetModel();
  LookUpFields();
  endResetModel();
}

void TSortedTableModel::LookUpFields() {
  // One entry per column, null without a table; Value() answers a null definition with an empty
  // string.
  defs_.assign(columns_.size(), nullptr);
  bildliste_ = nullptr;
  if (!table_)
    return;
  for (int c = 0; c < columns_.size(); ++c) defs_[c] = table_->FieldDef(columns_[c]);
  bildliste_ = table_->FieldDef(Field::Bildliste);
}

int TSortedTableModel::SortPosition(int row) const {
  const int count = rowCount();
  if (row < 0 || row >= count)
    return -1;
  // With four entries and DownSort off, row 0 shows position 3 and row 3 position 0.
  return BillRowToIndex(row, count, downSort_);
}

int TSortedTableModel::RecordIndex(int row) const {
  const int position = SortPosition(row);
  if (position < 0)
    return -1;
  const int record = table_->SortList().Objects(position);
  // An entry that points outside DataList counts as no record, so data() leaves its cells empty.
  return record >= 0 && record < table_->DataList.Count() ? record : -1;
}

int TSortedTableModel::RowOfRecord(int recordIndex) const {
  if (!table_ || recordIndex < 0)
    return -1;
  const int position = table_->SortList().IndexOfObject(recordIndex);
  // Mirroring is its own inverse, so the call that maps rows to positions also maps positions back
  // to rows.
  return position < 0 ? -1 : BillRowToIndex(position, rowCount(), downSort_);
}

int TSortedTableModel::rowCount(const QModelIndex& parent) const {
  // A table has no child rows, so a valid parent gets 0.
  return parent.isValid() || !table_ ? 0 : table_->SortList().Count();
}

int TSortedTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_.size();
}

QString TSortedTableModel::Value(int column, int record) const {
  const TCSVFieldDef2* def = defs_[column];
  return def ? table_->FieldValue(def, record) : QString();
}

QVariant TSortedTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columns_.size())
    return {};
  const int record = RecordIndex(index.row());
  if (record < 0)
    return {};
  const int column = index.column();
  const QString& field = columns_[column];
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(field, Value(column, record));
    case Qt::TextAlignmentRole:
      return int((IsAmountColumn(field) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    case FieldNameRole:
      return field;
    case RecordIndexRole:
      return record;
    case AmountRole:
      return IsAmountColumn(field);
    case NegativeRole:
      return IsAmountColumn(field) && TMoney::FromStored(Value(column, record)) < TMoney();
    case UnderlineRole:
      return field == Field::Kategorie && MainCategory(Value(column, record)) == KatUmbuchungNach;
    case MarkerRole: {
      const QString& marker = Data().MarkerID;
      // Without a marker no row is marked, not even one whose record ID is empty.
      return !marker.isEmpty() && table_->RecordID(table_->DataList[record]) == marker;
    }
    case AttachmentRole:
      // The files are looked up in Bildliste, which need not be one of the shown columns.
      return field == Field::Beleg && bildliste_ && !table_->FieldValue(bildliste_, record).isEmpty();
    default:
      return {};
  }
}

QVariant TSortedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
    return columns_[section];
  return {};
}
