// The reminder dates of a booking ("Mahndaten..." on the booking list's pop-up menu): the list is
// edited in its window; OK stores it in the booking and saves, Cancel changes nothing.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "book/LedgerFixture.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/InfoWindows.h"
#include "output/ui/fMInfo.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

using MainWindowRemindersTest = LedgerFixture;

// Selects the booking with that ID and runs the reminder window on it; `edit` drives the window
// and gives the modal result.
void RunReminders(Tfrm_Main& window, const QString& id, std::function<int(Tf_MInfo&)> edit) {
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Data().CurrentKontoTable->RecordIndexOfID(id)));
  TestUi().DialogHandler = [edit](QDialog& dialog) { return edit(dynamic_cast<Tf_MInfo&>(dialog)); };
  window.Buchungen->Mahndaten1->trigger();
}

}  // namespace

TEST_F(MainWindowRemindersTest, ReminderDatesAreEditedInTheirWindowAndStoredOnOkOnly) {
  auto window = std::make_unique<Tfrm_Main>();
  TCSVTableList* giro = Data().CurrentKontoTable;
  const int record = giro->AddNewRecord();
  giro->sfc("Datum", "01.03.2024", record);
  giro->sfc("Buchungstext", "Miete März", record);
  giro->sfc("Aus", "650,00", record);
  // The list keeps its bookings in date order: the booking is followed by its ID.
  const QString id = giro->gfc(kRecordIdField, record);
  auto reminders = [&] { return giro->gfc(Field::Mahndaten, giro->RecordIndexOfID(id), false); };
  window->TF->IsChanged = true;
  SaveDataFile();
  FinishPendingSave();
  window->RefreshBookings();
  EXPECT_TRUE(window->Buchungen->popBill->actions().contains(window->Buchungen->Mahndaten1));
  EXPECT_TRUE(window->Buchungen->Mahndaten1->isEnabled());
  ASSERT_EQ(giro->FieldDef(Field::Mahndaten), nullptr) << "a new account table has no such field";
  const QString file = window->TF->Filename;
  const QByteArray saved = ReadBytes(file);

  // Cancel: whatever was edited, the booking and the table stay as they were.
  TestUi().InputAnswers << QString("04.3.2024 : erste Mahnung");
  RunReminders(*window, id, [](Tf_MInfo& form) {
    EXPECT_EQ(form.windowTitle(), "Mahndaten...");
    EXPECT_EQ(form.lbData->count(), 0);
    form.bnAdd->click();
    EXPECT_EQ(form.Items(), QStringList{"04.3.2024 : erste Mahnung"});
    form.bnCancel->click();
    return form.result();
  });
  EXPECT_EQ(TestUi().Texts("input"), QStringList{"Eintrag hinzufügen|Neuer Text:"});
  EXPECT_EQ(giro->FieldDef(Field::Mahndaten), nullptr);
  EXPECT_FALSE(window->TF->IsChanged);
  EXPECT_EQ(ReadBytes(file), saved);

  // OK: added items are stored, each followed by ","; the field is added to the table.
  TestUi().InputAnswers << QString("04.3.2024 : erste Mahnung") << QString("18.3.2024 : zweite Mahnung")
                        << std::nullopt;  // a cancelled prompt adds nothing
  RunReminders(*window, id, [](Tf_MInfo& form) {
    form.bnAdd->click();
    form.bnAdd->click();
    form.bnAdd->click();
    form.bnOK->click();
    return form.result();
  });
  EXPECT_NE(giro->FieldDef(Field::Mahndaten), nullptr);
  EXPECT_EQ(reminders(), "04.3.2024 : erste Mahnung,18.3.2024 : zweite Mahnung,");
  FinishPendingSave();
  EXPECT_FALSE(window->TF->IsChanged) << "saved";
  EXPECT_NE(ReadBytes(file), saved);

  // The window lists the stored items; edit the first, delete the second, nothing without a selection.
  TestUi().InputAnswers << QString("05.3.2024 : erste Mahnung (Brief)");
  RunReminders(*window, id, [](Tf_MInfo& form) {
    EXPECT_EQ(form.Items(), (QStringList{"04.3.2024 : erste Mahnung", "18.3.2024 : zweite Mahnung"}));
    form.lbData->setCurrentRow(-1);
    form.bnDel->click();
    form.bnEdit->click();
    EXPECT_EQ(form.lbData->count(), 2);
    form.lbData->setCurrentRow(0);
    form.bnEdit->click();
    form.lbData->setCurrentRow(1);
    form.bnDel->click();
    form.bnOK->click();
    return form.result();
  });
  EXPECT_EQ(reminders(), "05.3.2024 : erste Mahnung (Brief),");
  EXPECT_EQ(giro->gfc("Buchungstext", giro->RecordIndexOfID(id), false), "Miete März")
      << "the rest of the booking stays";

  // What was saved is what opens again.
  FinishPendingSave();
  window.reset();
  window = std::make_unique<Tfrm_Main>();
  giro = Data().CurrentKontoTable;
  const int again = giro->RecordIndexOfID(id);
  ASSERT_GE(again, 0);
  EXPECT_EQ(ReminderItems(*giro, again), QStringList{"05.3.2024 : erste Mahnung (Brief)"});
}

TEST_F(MainWindowRemindersTest, TheWindowNamesItsBookingAndEnterAfterAddingReachesOk) {
  auto window = std::make_unique<Tfrm_Main>();
  TCSVTableList* giro = Data().CurrentKontoTable;
  const int record = giro->AddNewRecord();
  giro->sfc("Beleg", "12", record);
  giro->sfc("Datum", "01.03.2024", record);
  giro->sfc("Buchungstext", "Miete März", record);
  giro->sfc("Aus", "650,00", record);
  const QString id = giro->gfc(kRecordIdField, record);
  window->RefreshBookings();

  TestUi().InputAnswers << QString("1. Mahnung, Gebühr 5,00 €");
  RunReminders(*window, id, [](Tf_MInfo& form) {
    EXPECT_EQ(form.lbBooking->text(), "Beleg 12 vom 01.03.2024: Miete März");
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    // Clicked with the mouse, as the user does: the button takes the focus.
    QTest::mouseClick(form.bnAdd, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return form.result();
  });
  EXPECT_EQ(TestUi().Texts("input").size(), 1) << "Enter did not add a second item";
  const int idx = giro->RecordIndexOfID(id);
  EXPECT_EQ(ReminderItems(*giro, idx), QStringList{"1. Mahnung, Gebühr 5,00 €"});

  // Deleting nothing and confirming leaves the note as it is.
  const QString line = giro->DataList[idx];
  RunReminders(*window, id, [](Tf_MInfo& form) {
    EXPECT_EQ(form.Items(), QStringList{"1. Mahnung, Gebühr 5,00 €"});
    form.bnOK->click();
    return form.result();
  });
  EXPECT_EQ(giro->DataList[giro->RecordIndexOfID(id)], line);
}
