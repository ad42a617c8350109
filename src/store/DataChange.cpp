#include "store/DataChange.h"

#include <algorithm>

#include "store/data.h"

namespace {
// The innermost open change; the window thread is the only one that changes data.
TDataChange* openChange = nullptr;
}  // namespace

TDataChange::TDataChange(TDataState& data) : data_(data), outer_(openChange) {
  openChange = this;
}

TDataChange::TDataChange() : TDataChange(Data()) {}

TDataChange::~TDataChange() {
  if (!committed_)
    PutBack();
  openChange = outer_;
}

void TDataChange::Keep(TCSVTableList* table) {
  for (const Kept& kept : kept_)
    if (kept.table == table)
      return;
  const bool inFile = data_.TF && data_.TF->TheTableList.contains(table);
  kept_.push_back(
      {table, inFile, table->DataList, table->OrgList, table->TableName, table->Fieldlist.size()});
}

TCSVTableList* TDataChange::Touch(TCSVTableList* table) {
  if (!table)
    return table;
  // The outer changes keep it too: when they fail, they put back what this one did.
  for (TDataChange* change = this; change; change = change->outer_) change->Keep(table);
  return table;
}

void TDataChange::TouchAll() {
  if (data_.TF)
    for (TCSVTableList* table : data_.TF->TheTableList) Touch(table);
}

void TDataChange::PutBack() {
  for (Kept& kept : kept_) {
    // A table deleted meanwhile is gone for good; only the tables still in the file come back.
    if (kept.inFile && !(data_.TF && data_.TF->TheTableList.contains(kept.table)))
      continue;
    TCSVTableList& table = *kept.table;
    table.DataList = kept.dataList;
    table.OrgList = kept.orgList;
    table.TableName = kept.tableName;
    // Definitions are only ever appended: those added by the change go again.
    if (table.Fieldlist.size() > kept.fieldCount)
      table.Fieldlist.resize(kept.fieldCount);
    table.Datalistpos = std::clamp(table.Datalistpos, 0, std::max(0, int(table.DataList.Count()) - 1));
    table.SetKeyData();
  }
  kept_.clear();
}

void TDataChange::Commit() {
  if (committed_)
    return;
  committed_ = true;
  kept_.clear();
  if (outer_)
    return;  // joined: the outer change marks and saves once, at its end
  if (data_.TF)
    data_.TF->IsChanged = true;
  // A failed save is reported by the save routine and leaves the mark set for the next try.
  SaveDataFile();
}

bool DataChangeOpen() {
  return openChange != nullptr;
}
