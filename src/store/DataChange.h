#pragma once
// One change of the open database, whole or absent. A command opens a TDataChange, touches every
// table before it changes it, and calls Commit() at its end: the database is marked changed and one
// save is asked for. A change that ends without Commit (a refusal, an exception) puts every table
// it touched back as it was and neither marks nor saves anything.
//
// A change opened while another is open joins it: its Commit saves nothing (the outer change saves
// once at its end), and when it ends without Commit it puts back what it touched, so the outer one
// can go on. A table deleted during a change cannot come back; one created during a change stays.

#include <QString>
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

  // Keeps the table as it is now, the first time this change touches it (nullptr is passed over).
  TCSVTableList* Touch(TCSVTableList* table);
  TCSVTableList& Touch(TCSVTableList& table) { return *Touch(&table); }
  // Every table of the open database: for commands that may change any account.
  void TouchAll();

  // The change is whole: marks the database changed and asks for one save (the outermost change
  // does both, once).
  void Commit();

 private:
  struct Kept {
    TCSVTableList* table;
    bool inFile;  // a table of the open file (one deleted from it later stays deleted)
    decltype(TCSVTableList::DataList) dataList;
    decltype(TCSVTableList::OrgList) orgList;
    QString tableName;
    size_t fieldCount;
  };
  void Keep(TCSVTableList* table);
  void PutBack();

  TDataState& data_;
  TDataChange* outer_;
  std::vector<Kept> kept_;
  bool committed_ = false;
};

// True while a change is open: a save now would write half of it.
bool DataChangeOpen();
