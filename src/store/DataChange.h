#pragma once
// One change of the open database, whole or absent. A command opens a TDataChange and calls
// Commit() at its end: the database is marked changed and one save of that database is asked for.
// Every table tells the open change before it is first written (NoteTableWrite), so the change
// keeps each table it changes as it was; a change that ends without Commit (a refusal, an
// exception) puts every such table back, its sorted view included, and the category and payee
// lists as they were (a refusal that wrote no table keeps the lists), tells the windows
// (TDataState::TablesPutBack) and neither marks nor saves anything. Touch keeps a table ahead of
// time; it is never needed for the table to come back.
//
// A change opened while another is open joins it: its Commit saves nothing (the outer change saves
// once at its end), and when it ends without Commit it puts back what it changed, so the outer one
// can go on. A table deleted during a change cannot come back; one made during a change stays.

#include <QString>
#include <functional>
#include <vector>

#include "store/QV_Table.h"

struct TDataState;

class TDataChange {
 public:
  explicit TDataChange(TDataState& data);
  TDataChange();  // on Data()
  TDataChange(const TDataChange&) = delete;
  TDataChange& operator=(const TDataChange&) = delete;
  ~TDataChange();

  // Keeps the table as it is now, unless this change kept it already (nullptr is passed over).
  TCSVTableList* Touch(TCSVTableList* table);
  TCSVTableList& Touch(TCSVTableList& table) { return *Touch(&table); }
  // Every table of the open database.
  void TouchAll();

  // The change is whole: marks the database changed and asks for one save (the outermost change
  // does both, once). Throws when the commit fails (see SetCommitFailure); the change is then put
  // back when it ends.
  void Commit();

  // For tests: every Commit from now on calls fail first (nullptr: none), which may throw.
  static void SetCommitFailure(std::function<void()> fail);

 private:
  friend void NoteTableWrite(TCSVTableList* table);
  friend void NoteTableGone(TCSVTableList* table);
  struct Kept {
    TCSVTableList* table;
    bool inFile;  // a table of the open file (one deleted from it later stays deleted)
    TCSVTableList::TKeptState state;
  };
  void Keep(TCSVTableList* table);
  void Forget(TCSVTableList* table);
  void PutBack();

  TDataState& data_;
  TDataChange* outer_;
  quint64 tablesBefore_;  // tables made later are not kept
  // The name lists learnt from the tables, as they were when the change opened.
  TStringList kategorieList_;
  TStringList empfaengerList_;
  int exceptionsAtOpen_;  // more when the change ends: it failed
  std::vector<Kept> kept_;
  TCSVTableList* lastKept_ = nullptr;
  bool committed_ = false;
};

// True while a change is open: a save now would write half of it.
bool DataChangeOpen();
