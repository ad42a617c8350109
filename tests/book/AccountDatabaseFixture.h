#pragma once
// Two account tables, Girokonto and Sparbuch, in one table file bound to a fresh data state, so
// that transfers between them find their partner by name.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "book/KontenDB.h"
#include "store/QV_Table.h"
#include "store/data.h"

class AccountDatabaseFixture : public ::testing::Test {
 protected:
  TCSVTableFile tf;
  std::vector<std::unique_ptr<TCSVTableList>> tables;
  TCSVTableList* giro = nullptr;
  TCSVTableList* spar = nullptr;

  void SetUp() override {
    ResetData();
    giro = Add("Girokonto.konto");
    spar = Add("Sparbuch.konto");
    BindDatabaseTables(tf, Data());
  }
  void TearDown() override { ReleaseDatabaseBindings(Data()); }

  TCSVTableList* Add(const QString& title) {
    tables.emplace_back(NewKontoTable(title));
    tf.AddTable(tables.back().get());
    return tables.back().get();
  }
};
