// The booking commands driven through the main window as a user would: book, transfer, edit,
// delete, duplicate, go to — then close, reopen and find everything on disk.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/FMyMsgDlg.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"
#include "support/HeldWriter.h"
#include "support/ScriptedUiServices.h"

namespace {

// Each test opens a real main window on the fixture's data and calls its booking commands. Since a
// command opens its dialog itself, a test first installs a handler in TestUi().DialogHandler and
// then triggers the command. The handler stays in place until another replaces it, so a test that
// expects a different dialog next must set a new one first.
class MainWindowBookingsTest : public LedgerFixture {
 protected:
  // The next booking dialogs are filled by `fill` and closed with OK (or "weitere" when more).
  void AnswerBeleg(std::function<void(Tf_Beleg&)> fill, bool more = false) {
    // `fill` is captured by value because the handler runs after this helper has returned. Locals
    // that `fill` itself holds by reference must still be alive when the command opens the dialog.
    TestUi().DialogHandler = [fill, more](QDialog& d) {
      // Casting to a reference throws when another kind of dialog opens, so a wrong dialog cannot
      // pass as a booking dialog.
      auto& dlg = dynamic_cast<Tf_Beleg&>(d);
      fill(dlg);
      (more ? dlg.bnMore : dlg.bnOK)->click();
      // Qt ignores click() on a disabled button. If `fill` leaves OK disabled, the dialog is not
      // accepted here and the command gets its untouched result; the test of a transfer without a
      // partner relies on that.
      return dlg.result();
    };
  }
  // Builds a `fill` for AnswerBeleg. The values are copied into the closure, so temporaries may be
  // passed. Amounts are typed the German way, "2.500,00" being two thousand five hundred.
  static std::function<void(Tf_Beleg&)> Values(const QString& kat, const QString& betrag, const QString& text,
                                               const QDate& date = QDate(2024, 3, 1)) {
    return [=](Tf_Beleg& dlg) {
      dlg.dtp->setDate(date);
      // The category is typed only where the box takes free text; otherwise the dialog's own
      // choice stands.
      if (dlg.cbKat->isEditable())
        dlg.cbKat->setEditText(kat);
      dlg.edBuchung->setPlainText(text);
      dlg.edBetrag->setText(betrag);
    };
  }
  // The account must exist, as the result of the search is dereferenced at once. The table belongs
  // to the current Data(), so it has to be fetched again after ResetData() and InitData().
  static TCSVTableList* Table(const QString& konto) { return FindKonto(Data(), konto)->csvlKonto; }
  // A second account beside Girokonto, which is shown.
  static void AddAccount(Tfrm_Main& window, const QString& name) {
    // An ASSERT in a helper leaves just the helper. A test that must stop as well wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(window.MakeNewKontoFile(name + ".konto", true));
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  }
  // Gives the record's index in the table, or -1 when no booking has the text. Deleting a record
  // shifts those behind it, so look the index up again after a change.
  static int Find(TCSVTableList* t, const QString& text) { return t->IndexOF("Buchungstext", text, false); }
  // A new account "Kasse" and a transfer "Bargeld" of 50 into it from the current Girokonto.
  void BookCashTransfer(Tfrm_Main& window) {
    // The new account is made first and Girokonto loaded afterwards, because the transfer leaves
    // from the account that is shown. The other order could book it out of Kasse.
    ASSERT_TRUE(window.MakeNewKontoFile("Kasse.konto", true));
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
    // The date is left as the dialog proposes it. The handler remains installed after the booking,
    // so callers replace it before their next command.
    AnswerBeleg([](Tf_Beleg& dlg) {
      Tf_Beleg::SelectText(dlg.cbUKat, "Kasse");
      dlg.edBuchung->setPlainText("Bargeld");
      dlg.edBetrag->setText("50");
    });
    window.Buchungen->bnUmbuchungClick();
  }
};

}  // namespace

// Runs one session from the first booking to a restart. The inner block ends the first window's
// life before the data is reset, and the second half compares what was read back with what the
// first half booked.
TEST_F(MainWindowBookingsTest, ANewUsersDayWithTheBookingCommands) {
  // Kept outside the block so that the restarted window can be checked for having opened the same
  // file.
  QString dbFile;
  {
    Tfrm_Main window;
    dbFile = window.TF->Filename;
    ASSERT_TRUE(window.MakeNewKontoFile("Sparbuch.konto", true));
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
    TCSVTableList* giro = Table("Girokonto");
    TCSVTableList* spar = Table("Sparbuch");

    // The amount is typed with a thousands point and stored without it: "2.500,00" reads back as
    // "2500,00" at the end of the test.
    AnswerBeleg(Values("Gehalt", "2.500,00", "Lohn März"));
    window.Buchungen->sbInClick();
    AnswerBeleg(Values("Haushalt", "45,90", "Wocheneinkauf"));
    window.Buchungen->sbOutClick();
    // A transfer needs its own answer, since the partner account is chosen in cbUKat and the
    // category box already holds the direction.
    AnswerBeleg([](Tf_Beleg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Neue Umbuchung erfassen...");
      EXPECT_EQ(dlg.cbKat->currentText(), "Umbuchung nach");
      dlg.dtp->setDate(QDate(2024, 3, 2));
      Tf_Beleg::SelectText(dlg.cbUKat, "Sparbuch");
      dlg.edBuchung->setPlainText("Sparrate");
      dlg.edBetrag->setText("300");
    });
    window.Buchungen->bnUmbuchungClick();

    ASSERT_EQ(giro->DataList.Count(), 4);  // opening record, income, expense, transfer
    ASSERT_EQ(spar->DataList.Count(), 2);  // opening record, counter-booking
    // Both sides carry the same text, so one search in each table finds the pair.
    const int out = Find(giro, "Sparrate");
    const int in = Find(spar, "Sparrate");
    ASSERT_GE(out, 0);
    ASSERT_GE(in, 0);
    // The two sides point at each other: the Buchungslink of one holds the XIDX of the other.
    // Editing and deleting a transfer depend on this pair of links.
    EXPECT_EQ(giro->gfc("Buchungslink", out), spar->gfc("XIDX", in));
    EXPECT_EQ(spar->gfc("Buchungslink", in), giro->gfc("XIDX", out));
    // In cents: 2500,00 income less 45,90 expense less 300,00 transfer leaves 215410. The opening
    // record adds nothing.
    EXPECT_EQ(window.Buchungen->BookingList->Summary().Saldo.Cents(), 250000 - 4590 - 30000);

    // Editing the outgoing side moves the counter-booking along.
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(out));
    // Changing just the amount shows that the partner was filled in from the stored booking; the
    // counter-booking must go from 300 to 350,00 without being opened itself.
    AnswerBeleg([](Tf_Beleg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Umbuchung bearbeiten...");
      EXPECT_EQ(dlg.cbUKat->currentText(), "Sparbuch");
      dlg.edBetrag->setText("350");
    });
    window.Buchungen->sbEditClick();
    EXPECT_EQ(spar->gfc("Ein", Find(spar, "Sparrate")), "350,00");

    // Deleting the expense asks first; "Nein" keeps it, "Ja" removes it.
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, "Wocheneinkauf")));
    // The question's result is produced by clicking its real buttons, so the test also covers what
    // they are wired to. The static_cast is unchecked: this handler must meet no other kind of
    // dialog.
    TestUi().DialogHandler = [](QDialog& d) {
      static_cast<TF_MyMsgDlg&>(d).bnESC->click();
      return d.result();
    };
    window.Buchungen->sbDeleteClick();
    EXPECT_GE(Find(giro, "Wocheneinkauf"), 0);
    // The record is still selected after the refusal, so the same command can be given again
    // without another SelectRecord.
    TestUi().DialogHandler = [](QDialog& d) {
      static_cast<TF_MyMsgDlg&>(d).bnOK->click();
      return d.result();
    };
    window.Buchungen->sbDeleteClick();
    EXPECT_EQ(Find(giro, "Wocheneinkauf"), -1);

    // Go to a receipt number and to a date.
    TestUi().DialogHandler = [](QDialog& d) {
      // Day and month are typed without leading zeros and must still match. The expense of the
      // same day is already deleted, which leaves the salary as the booking to land on.
      dynamic_cast<TqvInput&>(d).edInput->setEditText("1.3.2024");
      return int(mrOk);
    };
    window.Buchungen->GehezuDatum1Click();
    EXPECT_EQ(giro->gfc("Buchungstext", window.Buchungen->GetBillDataPos()), "Lohn März");
    TestUi().DialogHandler = [](QDialog& d) {
      // February has no 31st day, so the input looks like a date but must be answered with a
      // message.
      dynamic_cast<TqvInput&>(d).edInput->setEditText("31.02.2024");
      return int(mrOk);
    };
    window.Buchungen->GehezuDatum1Click();
    EXPECT_TRUE(TestUi().Texts("message").contains("Eingegebenes Datum ist ungültig!"));
    // Closing comes before ResetData(): from here on the bookings can come only from the file.
    window.close();
  }

  // Everything is on disk and reads back after a restart.
  ResetData();
  // Stands in for a program start. The table pointers from the first half are out of use now, and
  // both are fetched anew below.
  InitData();
  Tfrm_Main again;
  EXPECT_EQ(again.TF->Filename, dbFile);
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* spar = Table("Sparbuch");
  // Four records less the deleted expense: opening record, salary and transfer.
  EXPECT_EQ(giro->DataList.Count(), 3);
  EXPECT_EQ(spar->DataList.Count(), 2);
  EXPECT_EQ(giro->gfc("Ein", Find(giro, "Lohn März")), "2500,00");
  EXPECT_EQ(giro->gfc("Aus", Find(giro, "Sparrate")), "350,00");
  EXPECT_EQ(spar->gfc("Ein", Find(spar, "Sparrate")), "350,00");
  ASSERT_TRUE(again.LoadkontofileEx("Girokonto"));
  // 2500,00 less the edited transfer of 350,00 gives 215000 cents; the deleted expense no longer
  // counts.
  EXPECT_EQ(again.Buchungen->BookingList->Summary().Saldo.Cents(), 250000 - 35000);
}

// Follows the record counts of both accounts through a duplicate and a deletion. They have to move
// in step, from 2 to 3 and back to 2, because each transfer has one record on either side.
TEST_F(MainWindowBookingsTest, DeletingATransferWithItsCounterBookingAndDuplicating) {
  Tfrm_Main window;
  BookCashTransfer(window);
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* kasse = Table("Kasse");
  // The opening record and the counter-booking.
  ASSERT_EQ(kasse->DataList.Count(), 2);

  // A duplicate is a transfer of its own; the edit dialog it opens is cancelled.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, "Bargeld")));
  // Cancels whatever dialog opens next. The copy exists before its edit dialog is answered, so
  // cancelling does not take it back.
  TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
  window.Buchungen->Duplizieren1Click();
  EXPECT_EQ(giro->DataList.Count(), 3);
  EXPECT_EQ(kasse->DataList.Count(), 3);

  // "Ja" to the question as it opens removes the partner too ("Gegenbuchung löschen" starts
  // ticked), and only the partner of this one.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, "Bargeld")));
  // The link must be read before the deletion, while the booking still exists; afterwards it
  // serves to ask for exactly that partner.
  const QString link = giro->gfc("Buchungslink", window.Buchungen->GetBillDataPos());
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = static_cast<TF_MyMsgDlg&>(d);
    // isVisible() would also depend on the dialog being on the screen, whereas isHidden() asks
    // about the check box itself.
    EXPECT_FALSE(dlg.cbOption->isHidden());
    EXPECT_TRUE(dlg.cbOption->isChecked());
    dlg.bnOK->click();
    return d.result();
  };
  window.Buchungen->sbDeleteClick();
  EXPECT_EQ(giro->DataList.Count(), 2);
  EXPECT_EQ(kasse->DataList.Count(), 2);
  // The counts alone would not show which of the two equal counter-bookings went. This looks for
  // the deleted one by its id, and the lines below check that the remaining transfer still finds
  // its own.
  EXPECT_EQ(kasse->RecordIndexOfID(link), -1);
  const int remaining = Find(giro, "Bargeld");
  ASSERT_GE(remaining, 0);
  EXPECT_GE(kasse->RecordIndexOfID(giro->gfc("Buchungslink", remaining)), 0);

  // A transfer is never turned into a split booking.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(remaining));
  window.Buchungen->InSplittbuchungumwandeln1Click();
  EXPECT_TRUE(TestUi().Texts("message").contains(
      "Eine Umbuchung kann nicht in eine Splittbuchung umgewandelt werden."));
}

TEST_F(MainWindowBookingsTest, ADuplicateWhoseEditIsCancelledIsStillSavedWithItsCounterBooking) {
  {
    // The block ends the window before the restart, so that the counts checked below come from the
    // file and not from memory.
    Tfrm_Main window;
    BookCashTransfer(window);
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(Table("Girokonto"), "Bargeld")));
    TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
    window.Buchungen->Duplizieren1Click();
    ASSERT_EQ(Table("Girokonto")->DataList.Count(), 3);
    // No save command is given; the cancelled duplicate has to reach the disk through closing
    // alone.
    window.close();
  }
  ResetData();
  InitData();
  Tfrm_Main again;
  EXPECT_EQ(Table("Girokonto")->DataList.Count(), 3) << "the copy the list showed";
  EXPECT_EQ(Table("Kasse")->DataList.Count(), 3) << "and its counter-booking";
}

// A duplicate whose change fails at its end leaves no phantom row: the list shows what the tables
// hold, and the file is as it was.
TEST_F(MainWindowBookingsTest, ADuplicateWhoseChangeFailsLeavesTheListAsTheTablesHoldIt) {
  Tfrm_Main window;
  BookCashTransfer(window);
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* kasse = Table("Kasse");
  // Saving first gives a clean start. IsChanged is false from here, so if it is still false at the
  // end, the failed change did not mark the file as changed.
  ASSERT_TRUE(SaveAndWait());
  const int giroRows = giro->DataList.Count(), kasseRows = kasse->DataList.Count();
  const int listRows = window.Buchungen->BookingList->RowCount();
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, "Bargeld")));
  TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
  // Makes the change throw at its commit, when the copy and its counter-booking have already been
  // made and must be taken back.
  TDataChange::SetCommitFailure([] { throw std::runtime_error("Die Änderung ist fehlgeschlagen."); });
  EXPECT_THROW(window.Buchungen->Duplizieren1Click(), std::runtime_error);
  // The failure is set on the class and not on one change, so it has to be removed or later
  // changes would fail too.
  TDataChange::SetCommitFailure(nullptr);
  EXPECT_EQ(giro->DataList.Count(), giroRows);
  EXPECT_EQ(kasse->DataList.Count(), kasseRows);
  EXPECT_EQ(window.Buchungen->BookingList->RowCount(), listRows);
  EXPECT_EQ(giro->SortList().Count(), giroRows);
  // The list's order refers to records by index. With giroRows records the highest valid index is
  // giroRows - 1; anything above would be a row for the copy that was taken back.
  for (int i = 0; i < giro->SortList().Count(); ++i) EXPECT_LT(giro->SortList().Objects(i), giroRows);
  EXPECT_FALSE(Data().TF->IsChanged);
}

// OK on an opened booking without any change stores the category as it was, deeper levels too.
TEST_F(MainWindowBookingsTest, AnEditWithoutChangesKeepsTheCategoryAsStored) {
  Tfrm_Main window;
  TCSVTableList* giro = Table("Girokonto");
  // Three depths: three levels, two levels and a plain name. An edit that split the category and
  // put back just part of it would fail on the first two.
  const QStringList categories{"Auto:Benzin:Super", "Versicherung:Auto", "Essen"};
  for (const QString& category : categories) {
    const int idx = giro->AddNewRecord();
    giro->sfc("Datum", "01.03.2024", idx);
    // The category doubles as the booking text, so each record can be found again by it.
    giro->sfc("Buchungstext", category, idx);
    giro->sfc("Kategorie", category, idx);
    giro->sfc("Aus", "10,00", idx);
  }
  // The records were written straight into the table, past the commands, so the list has to be
  // rebuilt before they can be selected.
  window.RefreshBookings();
  for (const QString& category : categories) {
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, category)));
    // Nothing is filled in; the dialog is just confirmed with OK.
    AnswerBeleg([](Tf_Beleg&) {});
    window.Buchungen->sbEditClick();
    EXPECT_EQ(giro->gfc("Kategorie", Find(giro, category)), category);
  }
}

TEST_F(MainWindowBookingsTest, ABookingWithoutAReadableDateOpensOnTodaySoItsDateCanBeFixed) {
  Tfrm_Main window;
  TCSVTableList* giro = Table("Girokonto");
  // Two ways to have no readable date: an empty field and text that is not a date. The text is
  // part of the booking text, which keeps the two records apart.
  for (const QString& datum : {QString(), QString("kein Datum")}) {
    const int idx = giro->AddNewRecord();
    giro->sfc("Datum", datum, idx);
    giro->sfc("Buchungstext", "ohne Datum " + datum, idx);
    giro->sfc("Kategorie", "Essen", idx);
    giro->sfc("Aus", "10,00", idx);
  }
  window.RefreshBookings();
  for (const QString& datum : {QString(), QString("kein Datum")}) {
    const QString text = "ohne Datum " + datum;
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, text)));
    // The checks inside the handler run only if the dialog opens. Without this flag a refused edit
    // would skip them silently.
    bool opened = false;
    AnswerBeleg([&opened](Tf_Beleg& dlg) {
      opened = true;
      // Today is 4 March 2024 for these tests, and the date box falls back to it when the stored
      // date cannot be read.
      EXPECT_EQ(dlg.dtp->date(), QDate(2024, 3, 4));
      dlg.dtp->setDate(QDate(2024, 2, 1));
    });
    window.Buchungen->sbEditClick();
    EXPECT_TRUE(opened) << datum.toStdString();
    EXPECT_TRUE(TestUi().Texts("message").isEmpty());
    EXPECT_EQ(giro->gfc("Datum", Find(giro, text)), "01.02.2024");
  }
}

TEST_F(MainWindowBookingsTest, ADeletionWhoseSaveFailsIsSavedLater) {
  Tfrm_Main window;
  AnswerBeleg(Values("Haushalt", "45,90", "Wocheneinkauf"));
  window.Buchungen->sbOutClick();
  const QString file = window.TF->Filename;
  // The save of the booking itself is completed first, so the only change pending later is the
  // deletion.
  FinishPendingSave();
  ASSERT_FALSE(window.TF->IsChanged);

  // The folder is gone for a moment: the save after the deletion fails.
  window.TF->Filename = DataDir() + "/fehlt/Kontendatei.dbKonto";
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(Table("Girokonto"), "Wocheneinkauf")));
  TestUi().DialogHandler = [](QDialog& d) {
    static_cast<TF_MyMsgDlg&>(d).bnOK->click();
    return d.result();
  };
  window.Buchungen->sbDeleteClick();
  ASSERT_EQ(Find(Table("Girokonto"), "Wocheneinkauf"), -1);
  // This save is expected to fail, so its return value is not checked; what counts is that the
  // change stays marked as unsaved.
  FinishPendingSave();
  EXPECT_TRUE(window.TF->IsChanged) << "the timer tries again";

  window.TF->Filename = file;
  // The timer's slot is called directly, so the test need not wait for the interval.
  window.SaveTimerTimer();
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  // A second, independent reader loads the file, so the answer comes from the disk and not from
  // the window's tables.
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(file, QString()));
  EXPECT_FALSE(QString::fromUtf8(reread.GetPlainText()).contains("Wocheneinkauf"));
  // The test frees the tables that the reader loaded.
  qDeleteAll(reread.TheTableList);
}

// Bookings made while the disk is slow keep the window going; the file then holds all of them.
TEST_F(MainWindowBookingsTest, TwoQuickBookingsEndInOneFileHoldingBoth) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  // Holds writes back until Release(), which makes a slow disk repeatable without any waiting
  // times.
  HeldWriter held;
  window.Speichern1->trigger();
  // The first write must have started before the bookings are made; otherwise they could still end
  // up in its snapshot and the count below would mean nothing.
  held.WaitForWrites(1);
  AnswerBeleg(Values("Haushalt", "12,00", "Bäcker"));
  window.Buchungen->sbOutClick();
  AnswerBeleg(Values("Auto", "60,00", "Tankstelle"));
  window.Buchungen->sbOutClick();
  EXPECT_TRUE(SavePending());
  held.Release();
  EXPECT_TRUE(FinishPendingSave());
  // One write is the held one, the other covers both bookings. Three would mean that each booking
  // was written separately.
  EXPECT_EQ(held.Writes(), 2) << "the second booking's snapshot replaced the first's";
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(file, QString()));
  const QString text = QString::fromUtf8(reread.GetPlainText());
  EXPECT_TRUE(text.contains("Bäcker") && text.contains("Tankstelle"));
  qDeleteAll(reread.TheTableList);
}

TEST_F(MainWindowBookingsTest, ATransferWithoutPartnerIsRepairedByItsEdit) {
  Tfrm_Main window;
  ASSERT_NO_FATAL_FAILURE(AddAccount(window, "Sparbuch"));
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* spar = Table("Sparbuch");

  // A new transfer waits for its partner before OK is offered.
  AnswerBeleg([](Tf_Beleg& dlg) {
    // Text and amount are given but no partner. OK stays disabled, so the click that follows does
    // nothing and no booking is made.
    dlg.edBuchung->setPlainText("Sparrate");
    dlg.edBetrag->setText("100");
    EXPECT_FALSE(dlg.bnOK->isEnabled());
  });
  window.Buchungen->bnUmbuchungClick();
  EXPECT_EQ(Find(giro, "Sparrate"), -1);

  // One stored one-sided by an older version: its edit offers the accounts and OK waits for one.
  const int lone = giro->AddNewRecord();
  // Neither a Buchungslink nor an account name after the category: nothing in the record says
  // where the money went.
  for (const auto& [field, value] : {std::pair<QString, QString>{"Datum", "01.03.2024"},
                                     {"Buchungstext", "Sparrate"},
                                     {"Kategorie", KatUmbuchungNach},
                                     {"Aus", "100,00"}})
    giro->sfc(field, value, lone);
  // The record is followed by its id, which stays the same when the edit moves or rewrites it.
  const QString id = giro->gfc(kRecordIdField, lone);
  window.RefreshBookings();
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(id)));
  AnswerBeleg([](Tf_Beleg& dlg) {
    EXPECT_TRUE(dlg.cbUKat->isEnabled());
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    Tf_Beleg::SelectText(dlg.cbUKat, "Sparbuch");
    EXPECT_TRUE(dlg.bnOK->isEnabled());
  });
  window.Buchungen->sbEditClick();
  const int out = giro->RecordIndexOfID(id);
  const int in = Find(spar, "Sparrate");
  ASSERT_GE(in, 0);
  // The chosen account completes the category on this side, and the new counter-booking names
  // Girokonto in return. The links are then set in both directions, as for a transfer booked
  // normally.
  EXPECT_EQ(giro->gfc("Kategorie", out), "Umbuchung nach:Sparbuch");
  EXPECT_EQ(spar->gfc("Kategorie", in), "Umbuchung von:Girokonto");
  EXPECT_EQ(spar->gfc("Ein", in), "100,00");
  EXPECT_EQ(giro->gfc("Buchungslink", out), spar->gfc(kRecordIdField, in));
  EXPECT_EQ(spar->gfc("Buchungslink", in), id);
}

TEST_F(MainWindowBookingsTest, ADuplicateIsEditedItselfAndShownWhereverItsDateFalls) {
  Tfrm_Main window;
  TCSVTableList* giro = Table("Girokonto");
  // Dated in 2023, so the filter for last year shows it while a copy dated 4 March 2024 falls
  // outside.
  AnswerBeleg(Values("Haushalt", "45,90", "Wocheneinkauf", QDate(2023, 11, 20)));
  window.Buchungen->sbOutClick();
  const QString original = giro->gfc(kRecordIdField, Find(giro, "Wocheneinkauf"));
  // Last year only: the copy, dated today, falls outside.
  window.Buchungen->BookingList->lbQuartal->setCurrentIndex(qiVorjahr);
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(original)));

  // Changes the amount alone. If the edit opened the original instead of the copy, the original's
  // 45,90 would become 12,00.
  AnswerBeleg([](Tf_Beleg& dlg) { dlg.edBetrag->setText("12,00"); });
  window.Buchungen->Duplizieren1Click();
  ASSERT_EQ(giro->DataList.Count(), 3);  // opening record, original, copy
  EXPECT_EQ(giro->gfc("Aus", giro->RecordIndexOfID(original)), "45,90");
  // The position is that of the selected booking, so the copy has to be selected and shown in
  // spite of the filter.
  const int copy = window.Buchungen->GetBillDataPos();
  EXPECT_NE(giro->gfc(kRecordIdField, copy), original);
  EXPECT_EQ(giro->gfc("Aus", copy), "12,00");
  EXPECT_EQ(giro->gfc("Datum", copy), "04.03.2024");
}

// A series that moves to another account numbers each booking from the account it goes into.
TEST_F(MainWindowBookingsTest, ASeriesOnAnotherAccountTakesThatAccountsReceiptNumbers) {
  Tfrm_Main window;
  ASSERT_NO_FATAL_FAILURE(AddAccount(window, "Sparbuch"));
  TCSVTableList* spar = Table("Sparbuch");
  TCSVTableList* giro = Table("Girokonto");
  // Receipt numbers 20 to 24 push Girokonto's next number away from that of Sparbuch. The
  // assertion below makes sure they differ, as equal numbers could not show which account was
  // asked.
  for (int i = 0; i < 5; ++i) giro->sfc("Beleg", QString::number(20 + i), giro->AddNewRecord());
  const int sparNext = NextBelegNr(*spar);
  ASSERT_NE(sparNext, NextBelegNr(*giro));

  QStringList proposed;
  int dialogs = 0;
  // AnswerBeleg would treat both dialogs alike. Here the first one changes the account and goes on
  // with "weitere", and the second one ends the series with OK.
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Beleg&>(d);
    if (dialogs++ == 0) {
      // The user moves the first booking to the savings account.
      Tf_Beleg::SelectText(dlg.cbKonto, "Sparbuch");
      // Called explicitly so that the change of account has been handled before the proposed
      // number is read.
      dlg.cbKontoClick();
    }
    // Recorded before the values are filled in, so this is what the dialog proposed by itself.
    proposed << dlg.cbKonto->currentText() + " " + dlg.edBeleg->text();
    // The counter is already raised at this point: the texts are "Zins 1" and "Zins 2".
    Values("Zinsen", "1,00", "Zins " + QString::number(dialogs))(dlg);
    (dialogs == 1 ? dlg.bnMore : dlg.bnOK)->click();
    return dlg.result();
  };
  window.Buchungen->sbInClick();
  ASSERT_EQ(dialogs, 2);
  EXPECT_EQ(proposed, (QStringList{"Sparbuch " + QString::number(sparNext),
                                   "Sparbuch " + QString::number(sparNext + 1)}));
  EXPECT_EQ(spar->gfc("Beleg", Find(spar, "Zins 2")), QString::number(sparNext + 1));
}

TEST_F(MainWindowBookingsTest, ASplitBookingLearnsItsPayee) {
  Tfrm_Main window;
  // The payee must be unknown at first, or finding it afterwards would prove nothing.
  ASSERT_EQ(Data().EmpfaengerList.IndexOf("Wochenmarkt"), -1);
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Splittbuchung&>(d);
    dlg.edInhalt->setText("Einkauf");
    dlg.cbSplittEmpfaenger->setEditText("Wochenmarkt");
    dlg.edSumme->setText("30");
    // The parts add up to the total of 30 entered above.
    dlg.SetParts({{"", "Obst", "Essen", "10"}, {"", "Brot", "Essen", "20"}});
    dlg.bnOK->click();
    return dlg.result();
  };
  window.Buchungen->bnSplittbuchungClick();
  ASSERT_GE(Find(Table("Girokonto"), "Einkauf"), 0);
  // The payee has to arrive in the list in memory and in the table behind it.
  EXPECT_GE(Data().EmpfaengerList.IndexOf("Wochenmarkt"), 0);
  ASSERT_TRUE(Data().EmpfaengerTable);
  EXPECT_GE(Data().EmpfaengerTable->IndexOF("Name", "Wochenmarkt", true), 0);
}

// A transfer whose partner account was deleted (its category still names it).
class MainWindowOrphanTransferTest : public MainWindowBookingsTest {
 protected:
  // Writes a complete outgoing transfer to "Weg", an account that the tests do not create, with a
  // link that leads to no record. Returns its index; the list must be refreshed before the record
  // can be selected.
  static int Orphan(TCSVTableList* giro) {
    const int idx = giro->AddNewRecord();
    const std::pair<const char*, const char*> fields[] = {{"Beleg", "7"},
                                                          {"Datum", "01.03.2024"},
                                                          {"Buchungstext", "Sparrate"},
                                                          {"Kategorie", "Umbuchung nach:Weg"},
                                                          {"Aus", "100,00"},
                                                          {"Buchungslink", "{WEG}"}};
    for (const auto& [field, value] : fields) giro->sfc(field, value, idx);
    return idx;
  }
};

TEST_F(MainWindowOrphanTransferTest, ItIsNotDuplicated) {
  Tfrm_Main window;
  TCSVTableList* giro = Table("Girokonto");
  Orphan(giro);
  window.RefreshBookings();
  // Adding the record by hand may have marked the file as changed. Clearing the flag leaves the
  // check below to the command alone.
  window.TF->IsChanged = false;
  const int before = giro->DataList.Count();
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(giro, "Sparrate")));
  window.Buchungen->Duplizieren1Click();
  EXPECT_EQ(giro->DataList.Count(), before);
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_TRUE(TestUi().Texts("exec").isEmpty()) << "no edit dialog";
  EXPECT_EQ(
      TestUi().Texts("message"),
      QStringList{"Diese Umbuchung kann nicht dupliziert werden: Das Konto \"Weg\" der Gegenbuchung gibt es "
                  "nicht mehr."});
}

TEST_F(MainWindowOrphanTransferTest, ItsSideIsCorrectedAndANewPartnerIsBookedOnlyAfterAsking) {
  Tfrm_Main window;
  AddAccount(window, "Kasse");
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* kasse = Table("Kasse");
  // The id is taken at once, because the index is not relied on after the edits.
  const QString id = giro->gfc(kRecordIdField, Orphan(giro));
  window.RefreshBookings();
  // Also the index that the next record of Kasse will get, which is used below to read the new
  // counter-booking.
  const int kasseBefore = kasse->DataList.Count();

  // The partner kept: OK is offered and changes this side only.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(id)));
  AnswerBeleg([](Tf_Beleg& dlg) {
    EXPECT_EQ(dlg.cbUKat->currentText(), "Weg");
    dlg.edBuchung->setPlainText("Sparrate März");
    dlg.edBetrag->setText("120");
    EXPECT_TRUE(dlg.bnOK->isEnabled());
  });
  window.Buchungen->sbEditClick();
  EXPECT_EQ(giro->gfc("Buchungstext", giro->RecordIndexOfID(id)), "Sparrate März");
  EXPECT_EQ(giro->gfc("Aus", giro->RecordIndexOfID(id)), "120,00");
  EXPECT_EQ(giro->gfc("Kategorie", giro->RecordIndexOfID(id)), "Umbuchung nach:Weg");
  EXPECT_EQ(kasse->DataList.Count(), kasseBefore);
  EXPECT_TRUE(TestUi().Texts("dialog").isEmpty());

  // Another partner: Nein keeps the dialog open and books nothing; Ja books the counter-booking.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(id)));
  // Answers to the two questions in order: the first click on OK gets "Nein", the second "Ja".
  TestUi().MessageAnswers = {mrNo, mrYes};
  bool openAfterNo = false;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Beleg&>(d);
    Tf_Beleg::SelectText(dlg.cbUKat, "Kasse");
    dlg.bnOK->click();
    // Must be measured between the two clicks: the dialog is not accepted yet, and Kasse has no
    // new record.
    openAfterNo = dlg.result() != mrOk && kasse->DataList.Count() == kasseBefore;
    dlg.bnOK->click();
    return dlg.result();
  };
  window.Buchungen->sbEditClick();
  EXPECT_TRUE(openAfterNo);
  ASSERT_EQ(TestUi().Texts("dialog").size(), 2);
  EXPECT_EQ(TestUi().Texts("dialog").first(),
            "Das Konto \"Weg\" der Gegenbuchung gibt es nicht mehr.\nDie Gegenbuchung wird jetzt im Konto "
            "\"Kasse\" mit dem Datum 01.03.2024 angelegt.\n\nFortfahren?");
  ASSERT_EQ(kasse->DataList.Count(), kasseBefore + 1);
  // The new record was appended, so it sits at the former count. It takes the 120,00 from the
  // first edit and links back to the kept id.
  EXPECT_EQ(kasse->gfc("Buchungslink", kasseBefore), id);
  EXPECT_EQ(kasse->gfc("Ein", kasseBefore), "120,00");
  EXPECT_EQ(giro->gfc("Kategorie", giro->RecordIndexOfID(id)), "Umbuchung nach:Kasse");
}

// The booking commands live on their page but answer the window's keys, wherever the focus is.
TEST_F(MainWindowBookingsTest, TheBookingKeysReachThePageCommands) {
  Tfrm_Main window;
  window.show();
  // Shortcuts are delivered to the active window, so the window must be shown and active before
  // any key is sent.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QStringList titles;
  TestUi().DialogHandler = [&](QDialog& d) {
    titles << d.windowTitle();
    // Every dialog is noted and cancelled, so the keys leave the data alone and the opening record
    // stays the only one.
    return mrCancel;
  };
  const struct {
    QKeyCombination key;
    const char* title;
  } cases[] = {{Qt::CTRL | Qt::Key_E, "Neue Einnahme buchen..."},
               {Qt::CTRL | Qt::Key_A, "Neue Ausgabe buchen..."},
               {Qt::CTRL | Qt::Key_T, "Neue Splittbuchung..."}};
  for (const auto& c : cases) {
    titles.clear();
    // The key goes to the list, not to the page or the window, to prove that the shortcut works
    // from there.
    QTest::keyClick(window.Buchungen->BookingList->sgBill, c.key.key(), c.key.keyboardModifiers());
    EXPECT_EQ(titles, QStringList{c.title}) << c.title;
  }

  // F5 sets the marker on the selected booking.
  TCSVTableList* giro = Table("Girokonto");
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(0));
  QTest::keyClick(window.Buchungen->BookingList->sgBill, Qt::Key_F5);
  EXPECT_EQ(Data().MarkerID, giro->gfc("XIDX", 0));

  // In the list, Enter edits the selected booking and Delete asks before it deletes.
  titles.clear();
  QTest::keyClick(window.Buchungen->BookingList->sgBill, Qt::Key_Return);
  QTest::keyClick(window.Buchungen->BookingList->sgBill, Qt::Key_Delete);
  EXPECT_EQ(titles, (QStringList{"Buchung bearbeiten...", "Rückfrage vor Löschen"}));
  EXPECT_EQ(giro->DataList.Count(), 1);

  // A held Delete key repeats its releases: only the keystroke's own release deletes.
  titles.clear();
  // The last argument marks the event as an auto-repeat. It is sent directly because keyClick
  // produces a normal press and release.
  QKeyEvent repeated(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(window.Buchungen->BookingList->sgBill, &repeated);
  EXPECT_TRUE(titles.isEmpty());
  EXPECT_EQ(giro->DataList.Count(), 1);
}

// A stored booking opened for editing and confirmed untouched stays byte for byte; an amount the
// box cannot show as stored is shown, and kept on a change, as its value with its sign.
TEST_F(MainWindowBookingsTest, StoredAmountFormsSurviveOpenAndOk) {
  Tfrm_Main window;
  TCSVTableList* giro = Table("Girokonto");
  // Each case gives the stored fields, what the amount box shows and what both columns hold after
  // an unrelated change. For example " 7,5 " is shown as "7,50" and stored as "7,50" once the text
  // changes, but keeps its blanks if the booking is just confirmed.
  const struct {
    const char* what;
    QList<std::pair<QString, QString>> fields;
    QString shown;     // the amount box
    QString ein, aus;  // after a change of the text
  } cases[] = {
      {"a negative expense", {{"Aus", "-5,00"}}, "-5,00", "", "-5,00"},
      {"an exponent", {{"Aus", "1e3"}}, "1000,00", "", "1000,00"},
      {"both sides: income as the list counts it",
       {{"Ein", "10,00"}, {"Aus", "4,00"}},
       "10,00",
       "10,00",
       "4,00"},
      {"a short form", {{"Aus", "5"}}, "5", "", "5,00"},
      {"blanks around", {{"Aus", " 7,5 "}}, "7,50", "", "7,50"},
      {"a negative income", {{"Ein", "-12,00"}}, "-12,00", "-12,00", ""},
      {"older category and date forms",
       {{"Kategorie", "Auto:"}, {"Datum", "1.3.2024"}, {"Aus", "2,00"}},
       "2,00",
       "",
       "2,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int record = giro->AddNewRecord();
    giro->sfc("Datum", "02.03.2024", record);
    giro->sfc("Buchungstext", "Form", record);
    giro->sfc("Kategorie", "Haushalt", record);
    giro->sfc("Person", "Anna", record);
    // Written after the defaults, so a case may replace the date or category set above.
    for (const auto& [field, value] : c.fields) giro->sfc(field, value, record);
    const QString id = giro->gfc("XIDX", record);
    window.RefreshBookings();
    // The whole stored record as text, so that a difference in any field shows, even a change of
    // form with the same value.
    const QString before = giro->DataList[giro->RecordIndexOfID(id)];

    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(id)));
    QString shown;
    AnswerBeleg([&shown](Tf_Beleg& dlg) { shown = dlg.edBetrag->text(); });
    window.Buchungen->sbEditClick();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(giro->DataList[giro->RecordIndexOfID(id)], before) << "confirmed untouched";

    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(giro->RecordIndexOfID(id)));
    // Only the text changes. The amount is nevertheless written anew, in its normal form and in
    // the column it came from.
    AnswerBeleg([](Tf_Beleg& dlg) { dlg.edBuchung->setPlainText("Form geändert"); });
    window.Buchungen->sbEditClick();
    const int after = giro->RecordIndexOfID(id);
    EXPECT_EQ(giro->gfc("Buchungstext", after), "Form geändert");
    EXPECT_EQ(giro->gfc("Ein", after), c.ein);
    EXPECT_EQ(giro->gfc("Aus", after), c.aus);
    // The next case uses the same booking text, so this record is removed first.
    giro->DeleteRecord(after);
  }
}

// "Belegnummern tauschen" needs two selected bookings: Shift+click selects the range between two
// rows, Strg+click adds one. The other commands act on the row clicked last.
TEST_F(MainWindowBookingsTest, ARangeIsSelectedByShiftClickAndItsReceiptNumbersSwapped) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  TCSVTableList* giro = Table("Girokonto");
  for (int k = 0; k < 3; ++k) {
    const int i = giro->AddNewRecord();
    giro->sfc("Beleg", QString::number(k + 1), i);
    giro->sfc("Datum", QStringLiteral("0%1.03.2024").arg(k + 1), i);
    giro->sfc("Buchungstext", QStringLiteral("Buchung %1").arg(k + 1), i);
    giro->sfc("Aus", "1,00", i);
  }
  window.RefreshBookings();
  QTableView* list = window.Buchungen->BookingList->sgBill;
  ASSERT_EQ(list->model()->rowCount(), 4);  // with the opening balance
  // Clicks on column 3, the booking text, through the viewport, so the view's own selection rules
  // apply as with a real mouse.
  const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualRect(list->model()->index(row, 3)).center());
  };
  const auto menuOffersSwap = [&] {
    // The menu is asked for by signal, without a right click that might change the selection. It
    // is closed again after the look at its entry, so it does not take the following clicks.
    emit list->customContextMenuRequested(list->visualRect(list->model()->index(0, 3)).center());
    const bool offered = window.Buchungen->pop_ChangeBeleg->isVisible();
    window.Buchungen->popBill->close();
    return offered;
  };
  const auto rowText = [list](int row) { return list->model()->index(row, 3).data().toString(); };
  // Tells which booking the edit command acts on by reading the text of the dialog it opens, then
  // cancels so that nothing changes.
  const auto edited = [&] {
    QString text;
    TestUi().DialogHandler = [&text](QDialog& d) {
      text = dynamic_cast<Tf_Beleg&>(d).edBuchung->toPlainText();
      return int(mrCancel);
    };
    window.Buchungen->mnu_Edit->trigger();
    return text;
  };

  // The receipt numbers of the first three rows, which are the range selected below; the fourth
  // row stays out.
  const auto belege = [list] {
    QStringList numbers;
    for (int row = 0; row < 3; ++row) numbers << list->model()->index(row, 0).data().toString();
    return numbers;
  };
  const QStringList before = belege();

  click(0, Qt::NoModifier);
  EXPECT_FALSE(menuOffersSwap());
  click(2, Qt::ShiftModifier);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 3);
  ASSERT_TRUE(menuOffersSwap());
  window.Buchungen->pop_ChangeBeleg->trigger();
  // The first and the last booking of the range swap their numbers.
  EXPECT_EQ(belege(), (QStringList{before[2], before[1], before[0]}));
  // With equal numbers the swap could not be seen.
  EXPECT_NE(before[0], before[2]);
  EXPECT_EQ(edited(), rowText(2)) << "the row clicked last";

  // Strg+click: rows apart; a row taken out again stays the one the commands act on.
  click(2, Qt::NoModifier);
  click(0, Qt::ControlModifier);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
  EXPECT_TRUE(menuOffersSwap());
  // The first click adds row 1 and the second takes it out again. Two rows stay selected, yet row
  // 1 was clicked last and is the one that edit opens.
  click(1, Qt::ControlModifier);
  click(1, Qt::ControlModifier);
  EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
  EXPECT_EQ(edited(), rowText(1));
}

// A booking deleted from elsewhere (the search window) leaves the list's selection on the booking
// the user had selected there, in either direction of the list; deleting the selected booking
// selects the one that took its row.
TEST_F(MainWindowBookingsTest, DeletingKeepsTheSelectedBookingOrItsRow) {
  // Descending, the rows read D, C, B, A: when the selected C goes, B moves into its row.
  // Ascending, deleting B brings up C. In the other cases the selection stays on its booking
  // although its row may move.
  const struct {
    bool downSort;
    const char* selected;
    const char* deleted;
    const char* selectedAfter;
  } cases[] = {{true, "C", "A", "C"},  {true, "A", "C", "A"}, {false, "B", "D", "B"},
               {false, "C", "A", "C"}, {true, "B", "B", "C"}, {false, "C", "C", "B"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.downSort ? "ascending" : "descending") + ", selected " + c.selected +
                 ", deleted " + c.deleted);
    // Every case starts with fresh data and a new window, so no selection or sort order carries
    // over.
    ResetData();
    InitData();
    Tfrm_Main window;
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
    TCSVTableList* giro = Table("Girokonto");
    while (giro->DataList.Count() > 0) giro->DeleteRecord(0);  // the cases before saved theirs
    for (const char* text : {"A", "B", "C", "D"}) {
      const int i = giro->AddNewRecord();
      giro->sfc("Beleg", QString::number(NextBelegNr(*giro)), i);
      // The letters become the days 1 to 4 of March, "A" giving 01.03.2024 and "D" 04.03.2024, so
      // the order by date is the order of the letters.
      giro->sfc("Datum", QStringLiteral("0%1.03.2024").arg(QChar(text[0]).unicode() - 'A' + 1), i);
      giro->sfc("Buchungstext", text, i);
      giro->sfc("Aus", "1,00", i);
    }
    // The direction has to be set before the refresh that builds the list.
    Data().DownSort = c.downSort;
    window.RefreshBookings();
    TBookingListPanel* list = window.Buchungen->BookingList;
    ASSERT_TRUE(list->SelectRecord(Find(giro, c.selected)));
    TestUi().DialogHandler = [](QDialog& d) {
      static_cast<TF_MyMsgDlg&>(d).bnOK->click();
      return d.result();
    };
    // Takes the record's index directly instead of the list's selection, which is how a booking
    // other than the selected one can be deleted.
    window.Buchungen->DeleteEntry(Find(giro, c.deleted));
    ASSERT_EQ(Find(giro, c.deleted), -1);
    ASSERT_GE(list->GetBillDataPos(), 0);
    EXPECT_EQ(giro->gfc("Buchungstext", list->GetBillDataPos()), c.selectedAfter);
  }
}
