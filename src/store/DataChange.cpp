#include "store/DataChange.h"

#include <exception>

#include "store/data.h"

namespace {
// The innermost open change; the window thread is the only one that changes data.
TDataChange* openChange = nullptr;

std::function<void()>& CommitFailure() {
  static std::function<void()> fail;
  return fail;
}
}  // namespace

TDataChange::TDataChange(TDataState& data)
    : data_(data),
      outer_(openChange),
      tablesBefore_(TCSVTableList::SerialsSoFar()),
      kategorieList_(data.KategorieList),
      empfaengerList_(data.EmpfaengerList),
      exceptionsAtOpen_(std::uncaught_exceptions()) {
  openChange = this;
}

TDataChange::TDataChange() : TDataChange(Data()) {}

TDataChange::~TDataChange() {
  // Closed first: what puts back and what the windows rebuild then is no part of this change.
  openChange = outer_;
  if (committed_)
    return;
  const bool tablesChanged = !kept_.empty();
  PutBack();
  // A refusal that changed no table keeps the lists as they are; a failure puts them back.
  if (tablesChanged || std::uncaught_exceptions() > exceptionsAtOpen_) {
    data_.KategorieList = kategorieList_;
    data_.EmpfaengerList = empfaengerList_;
  }
  if (!tablesChanged || !data_.TablesPutBack)
    return;
  try {
    data_.TablesPutBack();
  } catch (...) {
    // The tables are back; a window that cannot show them yet is refreshed by the next command.
  }
}

void TDataChange::Keep(TCSVTableList* table) {
  if (committed_ || table == lastKept_ || table->Serial() > tablesBefore_)
    return;
  for (const Kept& kept : kept_)
    if (kept.table == table) {
      lastKept_ = table;
      return;
    }
  const bool inFile = data_.TF && data_.TF->TheTableList.contains(table);
  kept_.push_back({table, inFile, table->KeptState()});
  lastKept_ = table;
}

void TDataChange::Forget(TCSVTableList* table) {
  std::erase_if(kept_, [table](const Kept& kept) { return kept.table == table; });
  if (lastKept_ == table)
    lastKept_ = nullptr;
}

TCSVTableList* TDataChange::Touch(TCSVTableList* table) {
  if (table)
    NoteTableWrite(table);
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
    kept.table->PutBackState(kept.state);
  }
  kept_.clear();
  lastKept_ = nullptr;
}

void TDataChange::Commit() {
  if (committed_)
    return;
  if (CommitFailure())
    CommitFailure()();
  committed_ = true;
  kept_.clear();
  lastKept_ = nullptr;
  if (outer_)
    return;  // joined: the outer change marks and saves once, at its end
  if (data_.TF)
    data_.TF->IsChanged = true;
  // A failed save is reported by the save routine and leaves the mark set for the next try.
  SaveDataFile(data_);
}

void TDataChange::SetCommitFailure(std::function<void()> fail) {
  CommitFailure() = std::move(fail);
}

void NoteTableWrite(TCSVTableList* table) {
  // The outer changes keep it too: when they fail, they put back what the inner ones did.
  for (TDataChange* change = openChange; change; change = change->outer_) change->Keep(table);
}

void NoteTableGone(TCSVTableList* table) {
  for (TDataChange* change = openChange; change; change = change->outer_) change->Forget(table);
}

bool DataChangeOpen() {
  return openChange != nullptr;
}
