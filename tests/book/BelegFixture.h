#pragma once
// An open database for the booking tests: the accounts Sparbuch and Girokonto (current), the payee
// table, a data folder and a file name in a temporary folder; every save is counted.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "book/BookingEntry.h"
#include "book/KontenDB.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"
#include "store/data.h"

class BelegTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TCSVTableFile tf;
  std::vector<std::unique_ptr<TCSVTableList>> tables;
  TCSVTableList* spar = nullptr;
  TCSVTableList* giro = nullptr;
  TCSVTableList* empf = nullptr;
  int saves = 0;

  void SetUp() override {
    ResetData();
    spar = Add(NewKontoTable("Sparbuch.konto"));
    giro = Add(NewKontoTable("Girokonto.konto"));
    empf = Add(NewEmpfaengerTable());
    tf.Filename = dir.path() + "/Haushalt.dbKonto";
    TDataState& data = Data();
    BindDatabaseTables(tf, data);
    data.TF = &tf;
    data.Datapath = dir.path();
    data.CurrentSaldo = TMoney::FromCents(10000);
    data.AutoBackup = [this](const QString&) {
      ++saves;
      return BackupStep();
    };
  }

  void TearDown() override {
    ReleaseDatabaseBindings(Data());
    Data().TF = nullptr;
    Data().AutoBackup = nullptr;
  }

  TCSVTableList* Add(TCSVTableList* table) {
    tables.emplace_back(table);
    tf.AddTable(table);
    return table;
  }

  // Appends a booking with the given fields; returns its index.
  static int AddRecord(TCSVTableList& table, const QList<std::pair<QString, QString>>& fields) {
    const int idx = table.AddNewRecord();
    for (const auto& [name, value] : fields) table.sfc(name, value, idx);
    return idx;
  }

  // One field as the record line holds it: SepFields, number, SepCont, value.
  static QString F(int nr, const QString& value) { return QChar(4) + QString::number(nr) + QChar(5) + value; }

  QByteArray FileBytes(const QString& name) const {
    QFile file(dir.path() + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// The same database with the planned payments, a fixed clock (15.03.2024, 15:00), the last booking
// date and two persons.
class ZahlungTest : public BelegTest {
 protected:
  TCSVTableList* zahlungen = nullptr;

  void SetUp() override {
    BelegTest::SetUp();
    zahlungen = Add(NewZahlungenTable());
    BindDatabaseTables(tf, Data());
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 15), QTime(15, 0))));
    Data().LastDate = EncodeDate(2024, 3, 15);
    Data().PersonenNamen = QString("Ben") + QChar(3) + "Anna";
  }
  void TearDown() override {
    InstallClock(nullptr);
    BelegTest::TearDown();
  }
};
