// The payee list and the payee table: filling, adding, renaming, deleting and collecting.

#include "book/Payees.h"

#include <gtest/gtest.h>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// Each test works on the global Data(), so SetUp and TearDown both reset it to keep names or
// tables from leaking between tests.
class PayeesTest : public ::testing::Test {
 protected:
  TCSVTableFile tf;
  TCSVTableList* giro = nullptr;

  void SetUp() override {
    ResetData();
    giro = NewKontoTable("Girokonto.konto");
    tf.AddTable(giro);
    CreateDefaultTables(tf, Data());
    BindDatabaseTables(tf, Data());
    Data().TF = &tf;
    // Cleared last, so a true seen later comes from the calls a test makes and not from the setup.
    tf.IsChanged = false;
  }
  void TearDown() override {
    // ReleaseDatabase is handed the bound Data(), so the reset has to come after it.
    ReleaseDatabase(tf, Data());
    ResetData();
  }

  static void Record(TCSVTableList* table, const QString& field, const QString& value) {
    table->sfc(field, value, table->AddNewRecord());
  }
  static QStringList Names() {
    QStringList names;
    for (int i = 0; i < Data().EmpfaengerTable->DataList.Count(); ++i)
      names << Data().EmpfaengerTable->gfc("Name", i);
    return names;
  }
  static QStringList Shown() { return PayeeDisplayList(Data().EmpfaengerList); }
};

TEST_F(PayeesTest, AnEmptyListIsFilledFromTheTableOnceAndShownInGermanOrder) {
  // Six records give four names: the blank one is skipped, and "aldi" counts as a repeat of "Aldi"
  // because case is ignored. The list keeps record order, while the display sorts "ä" like "a".
  for (const char* name : {"Zahnarzt", "äpfelhof", "  ", "Aldi", "aldi", "Bäcker"})
    Record(Data().EmpfaengerTable, "Name", QString::fromUtf8(name));
  FillPayeeList(Data());
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(),
            (QStringList{"Zahnarzt", QString::fromUtf8("äpfelhof"), "Aldi", QString::fromUtf8("Bäcker")}));
  EXPECT_EQ(Shown(),
            (QStringList{"Aldi", QString::fromUtf8("äpfelhof"), QString::fromUtf8("Bäcker"), "Zahnarzt"}));

  Record(Data().EmpfaengerTable, "Name", "Später");
  FillPayeeList(Data());
  EXPECT_EQ(Data().EmpfaengerList.Count(), 4) << "a list that holds names is not filled again";
}

TEST_F(PayeesTest, AddRenameAndDeleteWorkOnTheShownOrderAndTheFirstMatchingRecord) {
  AddPayee(Data(), "Netto");
  AddPayee(Data(), "Aldi");
  AddPayee(Data(), "Aldi");  // taken as entered
  EXPECT_EQ(Shown(), (QStringList{"Aldi", "Aldi", "Netto"}));
  EXPECT_EQ(Names(), (QStringList{"Netto", "Aldi", "Aldi"}));
  EXPECT_TRUE(tf.IsChanged);

  // The index counts in the shown order, where 1 is the second "Aldi". Among the records the first
  // one of that name, record 1, takes the new name.
  ASSERT_TRUE(RenamePayee(Data(), 1, "Bäckerei Schön"));
  EXPECT_EQ(Shown(), (QStringList{"Aldi", "Bäckerei Schön", "Netto"}));
  EXPECT_EQ(Names(), (QStringList{"Netto", "Bäckerei Schön", "Aldi"}));

  ASSERT_TRUE(DeletePayee(Data(), 0));
  EXPECT_EQ(Shown(), (QStringList{"Bäckerei Schön", "Netto"}));
  EXPECT_EQ(Names(), (QStringList{"Netto", "Bäckerei Schön"}));
  // Two names are left, so index 2 is just past the end. Bad indexes are answered with false.
  EXPECT_FALSE(DeletePayee(Data(), 2));
  EXPECT_FALSE(RenamePayee(Data(), -1, "x"));
}

TEST_F(PayeesTest, RenamingAPayeeWithoutRecordChangesOnlyTheList) {
  // Added straight to the list, so no record of that name exists and the rename must not create
  // one.
  Data().EmpfaengerList.Add("Post");
  ASSERT_TRUE(RenamePayee(Data(), 0, "Deutsche Post"));
  EXPECT_EQ(Shown(), QStringList{"Deutsche Post"});
  EXPECT_TRUE(Names().isEmpty());
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
}

TEST_F(PayeesTest, CollectingTakesNewPayeesOfBookingsAndPaymentsOnceAndAlwaysMarksChanged) {
  // The booking's "aldi" matches this entry despite its case, so no record is made for it.
  // "Stadtwerke" is taken once from two bookings, and the blank payee is dropped.
  Data().EmpfaengerList.Add("ALDI");
  Record(giro, "Empfänger", "aldi");
  Record(giro, "Empfänger", "Stadtwerke");
  Record(giro, "Empfänger", "Stadtwerke");
  Record(giro, "Empfänger", " ");
  Record(Data().ZahlungenTable, "Empfänger", "Vermieter");
  CollectPayees(Data());
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(), (QStringList{"ALDI", "Stadtwerke", "Vermieter"}));
  EXPECT_EQ(Names(), (QStringList{"Stadtwerke", "Vermieter"}));
  EXPECT_TRUE(tf.IsChanged);

  tf.IsChanged = false;
  CollectPayees(Data());
  EXPECT_EQ(Names().size(), 2);
  EXPECT_TRUE(tf.IsChanged) << "even when nothing new was found";
  // The position is zero-based and shown from one: 2 becomes 3.
  EXPECT_EQ(PayeePositionText(2, 17), QString::fromUtf8(" Empfänger: 3 von 17"));
}

}  // namespace
