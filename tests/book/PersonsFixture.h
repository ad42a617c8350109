/*
 * Gives each test a household database of its own in a temporary folder. SetUp points the global
 * settings and Data() at that folder, fills the tables and saves once; TearDown releases the
 * database before it resets the data and puts the settings path back. Tests reach the records
 * through giro, kasse and Data(), and the split booking through its index in giro.
 */
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "book/Persons.h"
#include "book/SplitBooking.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"

// An open database with two accounts and planned payments, bookings by Anna and Annabell, and a
// split booking whose parts belong to both.
class PersonsFixture : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Read while the fixture is constructed, before SetUp replaces the path.
  QString savedIniPath = QvTools().IniPath;
  TCSVTableFile tf;
  int saves = 0;
  TCSVTableList* giro = nullptr;
  TCSVTableList* kasse = nullptr;
  int split = -1;

  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    ResetData();
    TDataState& data = Data();
    data.TF = &tf;
    data.Datapath = dir.path();
    data.AutoBackup = [this](const QString&) {
      ++saves;
      return BackupStep();
    };
    const TDateTime today = EncodeDate(2024, 3, 4);
    NewKontenDB(tf, data, dir.path() + "/Haushalt.dbKonto", QString(), today);
    AddNewKonto(tf, data, "Kasse.konto", today);
    giro = data.KontoList[0]->csvlKonto;
    kasse = data.KontoList[1]->csvlKonto;
    Add(*giro, "Anna");
    Add(*giro, "Annabell");
    Add(*kasse, "Anna");
    Add(*data.ZahlungenTable, "Anna");
    Add(*data.ZahlungenTable, "anna");
    split = Add(*giro, SplittPerson);
    giro->sfc("Splittbuchung",
              JoinSplitField({{"Anna", "Brot", "Essen:", "3,00"}, {"Annabell", "Kino", "Freizeit:", "7,00"}}),
              split);
    // Written as the program writes it: a file written around it would count as another program's.
    tf.IsChanged = true;
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    // The save made above does not count for the tests.
    saves = 0;
    // The list is kept twice, in the settings file and in the open data, and both start out equal.
    IniWriteString("Personen", "Namen", PersonNamesValue({"Anna", "Annabell"}));
    data.PersonenNamen = PersonNamesValue({"Anna", "Annabell"});
  }
  void TearDown() override {
    ReleaseDatabase(tf, Data());
    ResetData();
    QvTools().IniPath = savedIniPath;
  }
  static int Add(TCSVTableList& table, const QString& person) {
    const int r = table.AddNewRecord();
    table.sfc("Person", person, r);
    return r;
  }
  QStringList Persons(const TCSVTableList& table) const {
    QStringList persons;
    // Records without a person are skipped, so a position in the result need not be the record's
    // index.
    for (int i = 0; i < table.DataList.Count(); ++i)
      if (!table.gfc("Person", i).isEmpty())
        persons << table.gfc("Person", i);
    return persons;
  }
};
