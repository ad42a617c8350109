// Split bookings driven through the main window: a new one, a conversion of an expense (cancelled
// and done), a change of date — each saved once and shown in the refreshed list.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <functional>

#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "book/SplitBookings.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// One part of a split booking as typed into the part dialog. kat holds the category and, after the
// first colon, the subcategory: "Haushalt:Putzmittel" fills cbKat with "Haushalt" and cbUKat with
// "Putzmittel", while "Garten" leaves cbUKat empty.
struct Part {
  QString person, kat, betrag;
};

// Answer installs one handler for both dialog types, since the part dialogs open while the split
// dialog is still being filled. Giro and Find look the account up anew on each call, so they stay
// usable after the data is reset, but they need a database with a "Girokonto" loaded.
class MainWindowSplitTest : public LedgerFixture {
 protected:
  // The split dialog is handed to `fill`; every part dialog it opens takes the next of `parts`.
  void Answer(std::function<void(Tf_Splittbuchung&)> fill, QList<Part> parts = {}) {
    // The lambda is mutable because it uses up its own copy of parts across the calls.
    TestUi().DialogHandler = [this, fill, parts](QDialog& d) mutable -> int {
      if (auto* split = dynamic_cast<Tf_Splittbuchung*>(&d)) {
        seen << split->windowTitle();
        fill(*split);
        // The result was set by the button that fill pressed, so fill has to end with OK or
        // Abbrechen.
        return split->result();
      }
      // The reference cast throws std::bad_cast for any other dialog, so an unexpected one cannot
      // pass unnoticed.
      auto& part = dynamic_cast<Tf_Beleg&>(d);
      // Taking the part before testing for emptiness decides the button: of two parts the first
      // clicks bnMore, which asks for another, and the last clicks bnOK. There must be a part left
      // for every dialog that opens.
      const Part p = parts.takeFirst();
      Tf_Beleg::SelectText(part.cbPerson, p.person);
      part.cbKat->setEditText(p.kat.section(':', 0, 0));
      part.cbUKat->setEditText(p.kat.section(':', 1));
      part.edBetrag->setText(p.betrag);
      (parts.isEmpty() ? part.bnOK : part.bnMore)->click();
      return part.result();
    };
  }
  // Titles of the split dialogs opened, collected over several Answer calls until a test clears
  // them.
  QStringList seen;
  static TCSVTableList* Giro() { return FindKonto(Data(), "Girokonto")->csvlKonto; }
  static int Find(const QString& text) { return Giro()->IndexOF("Buchungstext", text, false); }
};

}  // namespace

// The first window lives in an inner block, so that the second one can only know the booking from
// the file.
TEST_F(MainWindowSplitTest, NewSplitBookingIsStoredSavedAndSelected) {
  QString dbFile;
  {
    Tfrm_Main window;
    // QChar(3) separates the names, which makes two persons the part dialogs can select.
    Data().PersonenNamen = QString("Anna") + QChar(3) + "Ben";
    dbFile = window.TF->Filename;
    EXPECT_TRUE(window.mBuchung->actions().contains(window.Buchungen->mnu_Splitt));
    EXPECT_TRUE(window.mBuchung->actions().contains(window.Buchungen->InSplittbuchungumwandeln1));
    EXPECT_EQ(window.Buchungen->mnu_Splitt->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    Answer(
        [](Tf_Splittbuchung& dlg) {
          dlg.edInhalt->setText("Wocheneinkauf");
          dlg.edSumme->setText("100");
          dlg.dtp->setDate(QDate(2024, 3, 2));
          dlg.cbSplittEmpfaenger->setEditText("Markt");
          // Opens the part dialogs, which come back to the same handler. Their 60 and 40 add up to
          // the 100 entered above before OK is pressed.
          dlg.bnAddClick();
          dlg.bnOKClick();
        },
        {{"Anna", "Lebensmittel", "60"}, {"Ben", "Haushalt:Putzmittel", "40"}});
    window.Buchungen->bnSplittbuchung->click();
    EXPECT_EQ(seen, QStringList{"Neue Splittbuchung..."});
    const int idx = Find("Wocheneinkauf");
    ASSERT_GE(idx, 0);
    EXPECT_EQ(window.Buchungen->GetBillDataPos(), idx);
    EXPECT_EQ(Giro()->gfc("Person", idx), "Splitt");
    EXPECT_EQ(Giro()->gfc("Kategorie", idx), "Splittbuchung");
    EXPECT_EQ(Giro()->gfc("Aus", idx), "100,00");
    // No receipt number was entered, so the 2 was supplied by the program.
    EXPECT_EQ(Giro()->gfc("Beleg", idx), "2");
    const QString c5(QChar(5));
    // QChar(5) separates the five fields of a part, here person, an empty field, category, amount
    // and an empty field. QChar(6) stands only between parts, so two parts contain one. The
    // amounts stay as typed, unlike "Aus", which became "100,00".
    EXPECT_EQ(Giro()->gfc("Splittbuchung", idx, false), "Anna" + c5 + c5 + "Lebensmittel" + c5 + "60" + c5 +
                                                            QChar(6) + "Ben" + c5 + c5 +
                                                            "Haushalt:Putzmittel" + c5 + "40" + c5);
    // IsChanged tells nothing certain until the pending write has finished.
    FinishPendingSave();
    EXPECT_FALSE(window.TF->IsChanged);
    EXPECT_EQ(window.Buchungen->BookingList->Summary().Saldo.Cents(), -10000);

    // Cancel of a new one stores nothing.
    const int count = Giro()->DataList.Count();
    Answer([](Tf_Splittbuchung& dlg) { dlg.bnEsc->click(); });
    window.Buchungen->mnu_Splitt->trigger();
    EXPECT_EQ(Giro()->DataList.Count(), count);
    window.close();
  }
  // Dropping and rebuilding the shared data plays a program restart.
  ResetData();
  InitData();
  Tfrm_Main again;
  EXPECT_EQ(again.TF->Filename, dbFile);
  const int idx = Find("Wocheneinkauf");
  ASSERT_GE(idx, 0);
  EXPECT_EQ(Giro()->gfc("Splittbuchung", idx, false).count(QChar(6)), 1);
}

TEST_F(MainWindowSplitTest, ConvertingAnExpenseAndChangingTheSplitBooking) {
  Tfrm_Main window;
  TCSVTableList* giro = Giro();
  // Writes an expense straight into the table, past the dialogs. That is why the change mark is
  // set and the list refreshed by hand below.
  auto add = [&](const QString& datum, const QString& text, const QString& aus) {
    const int i = giro->AddNewRecord();
    giro->sfc("Datum", datum, i);
    giro->sfc("Buchungstext", text, i);
    giro->sfc("Beleg", "7", i);
    giro->sfc("Kategorie", "Haushalt", i);
    giro->sfc("Aus", aus, i);
    giro->sfc("Bildliste", "beleg.jpg", i);
  };
  add("01.03.2024", "Baumarkt", "80,00");
  add("03.03.2024", "Tanken", "50,00");
  window.TF->IsChanged = true;
  window.Speichern1->trigger();
  window.RefreshBookings();
  // Record positions can shift when a booking changes its date, so the booking is followed by its
  // ID.
  const QString id = giro->gfc("XIDX", Find("Baumarkt"));

  // Cancel leaves it an ordinary expense, unsaved and unchanged.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find("Baumarkt")));
  // The whole record line is kept, so the comparison after the cancel covers all its fields.
  const QString line = giro->DataList[Find("Baumarkt")];
  Answer([](Tf_Splittbuchung& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Splittbuchung bearbeiten...");
    EXPECT_EQ(dlg.edSumme->text(), "80,00");
    EXPECT_EQ(dlg.edInhalt->text(), "Baumarkt");
    EXPECT_EQ(dlg.edBeleg->text(), "7");
    EXPECT_EQ(dlg.Parts(), InitialSplitRows());
    dlg.bnEsc->click();
  });
  window.Buchungen->InSplittbuchungumwandeln1->trigger();
  EXPECT_EQ(giro->DataList[Find("Baumarkt")], line);
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // OK turns it into a split booking that keeps its ID and attachment.
  Answer(
      [](Tf_Splittbuchung& dlg) {
        dlg.cbSplittEmpfaenger->setEditText("Baumarkt");
        dlg.bnAddClick();
        // The parts 30 and 50 match the 80,00 the dialog took over from the expense.
        dlg.bnOKClick();
      },
      {{"", "Garten", "30"}, {"", "Werkzeug", "50"}});
  window.Buchungen->InSplittbuchungumwandeln1->trigger();
  int idx = giro->RecordIndexOfID(id);
  EXPECT_EQ(giro->gfc("Kategorie", idx), "Splittbuchung");
  EXPECT_EQ(giro->gfc("Bildliste", idx), "beleg.jpg");
  EXPECT_EQ(giro->gfc("Aus", idx), "80,00");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // Editing opens the split dialog; a later date moves the booking after "Tanken".
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(idx));
  const int rowBefore = window.Buchungen->BookingList->SelectedRow();
  Answer([](Tf_Splittbuchung& dlg) {
    EXPECT_EQ(dlg.Parts().size(), 2);
    dlg.dtp->setDate(QDate(2024, 3, 4));
    dlg.bnOKClick();
  });
  window.Buchungen->sbEditClick();
  idx = giro->RecordIndexOfID(id);
  EXPECT_EQ(giro->gfc("Datum", idx), "04.03.2024");
  EXPECT_EQ(window.Buchungen->GetBillDataPos(), idx);
  EXPECT_NE(window.Buchungen->BookingList->SelectedRow(), rowBefore);
  // Both expenses count as negative cents: 80,00 and 50,00 give -13000.
  EXPECT_EQ(window.Buchungen->BookingList->Summary().Saldo.Cents(), -13000);
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // An income is not converted, also one that carries an "Aus" beside its "Ein" (older files): the
  // list counts it by its "Ein".
  for (const QString& aus : {QString(), QString("0,00"), QString("10,00")}) {
    const int in = giro->AddNewRecord();
    const QString text = "Zins " + aus;
    giro->sfc("Datum", "04.03.2024", in);
    giro->sfc("Ein", "10", in);
    giro->sfc("Aus", aus, in);
    giro->sfc("Buchungstext", text, in);
    window.RefreshBookings();
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(text)));
    // Answer would confirm a dialog if one opened, so a conversion would show both in seen and in
    // the category.
    seen.clear();
    Answer([](Tf_Splittbuchung& dlg) { dlg.bnOKClick(); });
    window.Buchungen->InSplittbuchungumwandeln1->trigger();
    EXPECT_TRUE(seen.isEmpty()) << aus.toStdString();
    EXPECT_EQ(giro->gfc("Kategorie", Find(text)), "") << aus.toStdString();
  }
}

TEST_F(MainWindowSplitTest, ASplitBookingWithoutAReadableDateOpensOnTodaySoItsDateCanBeFixed) {
  Tfrm_Main window;
  TCSVTableList* giro = Giro();
  for (const QString& datum : {QString(), QString("kein Datum")}) {
    SplitBookingValues values;
    values.Datum = EncodeDate(2024, 3, 1);
    values.Buchungstext = "Markt " + datum;
    values.Empfaenger = "Markt";
    values.Summe = "100";
    values.Parts = {{"Anna", "", "Lebensmittel", "60"}, {"Ben", "", "Haushalt", "40"}};
    // The booking is made with a valid date and its text overwritten afterwards, because
    // values.Datum takes a date and no free text.
    giro->sfc("Datum", datum, AddSplitBooking(*giro, values));
    window.RefreshBookings();
    ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(Find(values.Buchungstext)));
    // Without this flag the checks inside the handler would be skipped silently if no dialog
    // opened.
    bool opened = false;
    Answer([&opened](Tf_Splittbuchung& dlg) {
      opened = true;
      // The test clock stands at 4 March 2024, which is neither the date first given nor the one
      // set next.
      EXPECT_EQ(dlg.dtp->date(), QDate(2024, 3, 4));
      dlg.dtp->setDate(QDate(2024, 2, 1));
      dlg.bnOKClick();
    });
    window.Buchungen->sbEditClick();
    EXPECT_TRUE(opened) << datum.toStdString();
    EXPECT_EQ(giro->gfc("Datum", Find(values.Buchungstext)), "01.02.2024") << datum.toStdString();
  }
}
