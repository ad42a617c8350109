// The booking and the payment dialog driven the way a user drives them: keys typed into whatever
// has the focus, Tab to go on, clicks into fields.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "book/BelegFixture.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fZahlung.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "support/ScriptedUiServices.h"

namespace {

class EntryKeyboardTest : public ZahlungTest {
 protected:
  void SetUp() override {
    ZahlungTest::SetUp();
    // Listed names: leaving a box that holds one is what used to move the focus on its own.
    Data().KategorieList.Add("Lebensmittel:Obst");
    Data().KategorieList.Add("Kommunikation:Handy");
    Data().EmpfaengerList.Add("Aldi");
    Data().EmpfaengerList.Add("Telekom");
  }

  static void ShowActive(QDialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // Types into whatever has the focus now, as the keyboard does.
  static void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // Each field typed, then Tab to the next one.
  static void TypeFields(const QStringList& fields) {
    for (const QString& field : fields) {
      Type(field);
      Press(Qt::Key_Tab);
    }
  }
};

}  // namespace

TEST_F(EntryKeyboardTest, AWholeBookingTypedWithKeysOnly) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  ASSERT_EQ(QApplication::focusWidget(), dialog.cbKat);
  TypeFields({"Lebensmittel", "Obst", "Wochenmarkt", "Aldi", "A", "12,5"});
  Type("77");
  EXPECT_EQ(QApplication::focusWidget(), dialog.edBeleg);
  Press(Qt::Key_Return);

  EXPECT_EQ(dialog.result(), mrOk);
  ASSERT_EQ(giro->DataList.Count(), 1);
  const QString fields[][2] = {{"Kategorie", "Lebensmittel:Obst"},
                               {"Buchungstext", "Wochenmarkt"},
                               {"Empfänger", "Aldi"},
                               {"Person", "Anna"},
                               {"Aus", "12,50"},
                               {"Beleg", "77"}};
  for (const auto& [field, value] : fields) EXPECT_EQ(giro->gfc(field, 0), value) << field.toStdString();
}

TEST_F(EntryKeyboardTest, AWholePlannedPaymentTypedWithKeysOnly) {
  Tf_Zahlung dialog;
  dialog.SetupNew("Regelmäßige Ausgaben");
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  ASSERT_EQ(QApplication::focusWidget(), dialog.cbKonto);
  TypeFields({"S", "M", "01.12.2026", "Kommunikation", "Handy", "Vertrag", "Telekom", "B", "39,99"});
  Type("12");
  EXPECT_EQ(QApplication::focusWidget(), dialog.edBeleg);
  Press(Qt::Key_Return);

  EXPECT_EQ(dialog.result(), mrOk);
  ASSERT_EQ(zahlungen->DataList.Count(), 1);
  const QString fields[][2] = {{"Konto", "Sparbuch"},
                               {"Wiederholung", "Monatlich"},
                               {"Datum", "01.12.2026"},
                               {"Kategorie", "Kommunikation:Handy"},
                               {"Buchungstext", "Vertrag"},
                               {"Empfänger", "Telekom"},
                               {"Person", "Ben"},
                               {"Aus", "39,99"},
                               {"Beleg", "12"}};
  for (const auto& [field, value] : fields) EXPECT_EQ(zahlungen->gfc(field, 0), value) << field.toStdString();
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
}

// Enter leaves the category for the sub-category, as Tab does, without booking anything.
TEST_F(EntryKeyboardTest, EnterInTheCategoryGoesOnToTheSubCategory) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  dialog.edBetrag->setText("3");
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  dialog.cbKat->setFocus();
  Type("Lebensmittel");
  Press(Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dialog.cbUKat);
  EXPECT_EQ(giro->DataList.Count(), 0);
}

// A click into another field while in the category puts the cursor there, in both dialogs.
TEST_F(EntryKeyboardTest, AClickOutOfTheCategoryKeepsTheFocusWhereClicked) {
  Tf_Beleg beleg;
  beleg.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  Tf_Zahlung zahlung;
  zahlung.SetupNew("Regelmäßige Ausgaben");
  const struct {
    TEntryDialog* dialog;
    QWidget* target;
  } cases[] = {{&beleg, beleg.edBuchung},     {&beleg, beleg.edBetrag},     {&beleg, beleg.dtp},
               {&zahlung, zahlung.edBuchung}, {&zahlung, zahlung.edBetrag}, {&zahlung, zahlung.dtp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target->metaObject()->className() + std::string(" in ") +
                 c.dialog->objectName().toStdString());
    ASSERT_NO_FATAL_FAILURE(ShowActive(*c.dialog));
    c.dialog->cbKat->setFocus();
    c.dialog->cbKat->setEditText(QString());
    Type("Lebensmittel");
    QWidget* clicked = c.target == c.dialog->dtp ? c.dialog->dtp->findChild<QLineEdit*>() : c.target;
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(4, clicked->height() / 2));
    EXPECT_TRUE(c.target->hasFocus());
    EXPECT_FALSE(c.dialog->cbUKat->hasFocus());
    c.dialog->hide();
  }
}

// A date is typed over the one shown; a day the calendar does not have is refused, not corrected.
TEST_F(EntryKeyboardTest, ADateTypedOverTheShownOneIsTakenOrRefused) {
  const struct {
    QString typed;
    QDate expected;  // invalid: refused, the box keeps 15.03.2024
  } cases[] = {
      {"01.12.2026", QDate(2026, 12, 1)},
      {"1.2.2026", QDate(2026, 2, 1)},
      {"29.02.2024", QDate(2024, 2, 29)},
      {"01122026", QDate(2026, 12, 1)},
      {"3.4.", QDate(2024, 4, 3)},
      {"31.02.2026", QDate()},
      {"29.02.2025", QDate()},
      {"00.12.2026", QDate()},
      {"12.13.2026", QDate()},
  };
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    TestUi().Calls.clear();
    dialog.dtp->setDate(QDate(2024, 3, 15));
    dialog.cbKonto->setFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dialog.dtp);
    Type(c.typed);
    Press(Qt::Key_Tab);
    QCoreApplication::processEvents();
    if (c.expected.isValid()) {
      EXPECT_EQ(dialog.dtp->date(), c.expected);
      EXPECT_TRUE(TestUi().Texts("message").isEmpty());
    } else {
      EXPECT_EQ(dialog.dtp->date(), QDate(2024, 3, 15));
      EXPECT_EQ(dialog.dtp->text(), "15.03.2024");
      ASSERT_EQ(TestUi().Texts("message").size(), 1);
      EXPECT_TRUE(TestUi().Texts("message")[0].startsWith("Das Datum \"" + c.typed + "\" gibt es nicht."));
      EXPECT_EQ(QApplication::focusWidget(), dialog.dtp) << "the box asks again";
    }
  }
}

// A click on OK while a refused date is in the box stores nothing: the user is told, sees the
// date the box kept, and only the next OK books with it.
TEST_F(EntryKeyboardTest, OkClickedOverARefusedDateStoresNothing) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  TypeFields({"Lebensmittel", "Obst", "Wochenmarkt", "Aldi", "A", "12,5"});
  dialog.dtp->setDate(QDate(2024, 3, 15));
  dialog.dtp->setFocus();
  Type("31.02.2026");
  QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(giro->DataList.Count(), 0);
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(dialog.isVisible());

  QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
  ASSERT_EQ(giro->DataList.Count(), 1);
  EXPECT_EQ(giro->gfc("Datum", 0), "15.03.2024");
}

// A date refused when the user tabbed on was told already: the next OK books with the date kept.
TEST_F(EntryKeyboardTest, OkAfterADateRefusedOnTabBooksAtOnce) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  TypeFields({"Lebensmittel", "Obst", "Wochenmarkt", "Aldi", "A", "12,5"});
  dialog.dtp->setDate(QDate(2024, 3, 15));
  dialog.dtp->setFocus();
  Type("31.02.2026");
  Press(Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
  QTest::mouseClick(dialog.bnOK, Qt::LeftButton);
  ASSERT_EQ(giro->DataList.Count(), 1);
  EXPECT_EQ(giro->gfc("Datum", 0), "15.03.2024");
}

// A dialog freed while it is shown loses the focus field by field; its handlers must not run then.
TEST_F(EntryKeyboardTest, ADialogFreedWhileShownRunsNoHandler) {
  auto dialog = std::make_unique<Tf_Beleg>();
  ASSERT_NO_FATAL_FAILURE(ShowActive(*dialog));
  dialog->cbKat->setFocus();
  Type("Lebensmittel");
  dialog.reset();  // the sanitizer build stops here when a handler of the half-gone dialog runs
  SUCCEED();
}

// Strg+A selects the whole text of the booking, as in every text box; the completion of typed
// text (which finds the booking's own text) does not take the selection back.
TEST_F(EntryKeyboardTest, CtrlASelectsTheWholeTextOfTheBooking) {
  AddRecord(*giro, {{"Buchungstext", "Wochenmarkt Samstag"}, {"Aus", "5,00"}});
  Data().CurrentKontoTable = giro;
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Bearbeiten);
  dialog.edBuchung->setPlainText("Wochenmarkt Samstag");
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  dialog.edBuchung->setFocus();
  QTest::keyClick(dialog.edBuchung, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "Wochenmarkt Samstag");

  // Typing still completes from the account's texts.
  dialog.edBuchung->clear();
  QTest::keyClicks(dialog.edBuchung, "Woch");
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "Wochenmarkt Samstag");
  EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "enmarkt Samstag");
}

// Tab goes round every field of the dialog and comes back to the category: it leaves the date
// box at once (day, month and year are typed as one text, not stepped through with Tab), and a
// transfer, whose boxes are lists only, starts in its first box as the other kinds do.
TEST_F(EntryKeyboardTest, TabGoesRoundEveryFieldOfEachKind) {
  for (const BelegKind kind : {BelegKind::Einnahme, BelegKind::Ausgabe, BelegKind::Umbuchung}) {
    SCOPED_TRACE(int(kind));
    Tf_Beleg dialog;
    dialog.SetMode(kind, BelegSetup::Neu);
    if (kind == BelegKind::Umbuchung)
      dialog.Load(BelegInput{.Datum = Data().LastDate, .Kategorie = "Umbuchung nach", .Betrag = "5"});
    else
      dialog.edBetrag->setText("5");
    ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.cbKat);
    QList<QWidget*> order = {dialog.cbUKat, dialog.edBuchung, dialog.cbEmpfaenger, dialog.cbPerson,
                             dialog.edBetrag, dialog.edBeleg, dialog.cbBuchType};
    if (dialog.bnOK->isEnabled())
      order << dialog.bnOK;
    if (dialog.bnMore->isVisible() && dialog.bnMore->isEnabled())
      order << dialog.bnMore;
    order << dialog.bnESC << dialog.bnHelp << dialog.cbKonto << dialog.dtp << dialog.cbKat;
    for (QWidget* field : order) {
      Press(Qt::Key_Tab);
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus == field || field->isAncestorOf(focus))
          << "expected " << field->metaObject()->className() << ", not "
          << (focus ? focus->metaObject()->className() : "nothing");
    }
  }
}

// Enter in the booking text books once: a further Enter (a held key) after the dialog closed
// stores nothing more.
TEST_F(EntryKeyboardTest, AHeldEnterInTheTextBooksOnce) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  TypeFields({"Lebensmittel", "Obst"});
  Type("Wochenmarkt");
  dialog.edBetrag->setText("12,5");
  QTest::keyClick(dialog.edBuchung, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  QTest::keyClick(dialog.edBuchung, Qt::Key_Return);
  EXPECT_EQ(giro->DataList.Count(), 1);
}

// An edited transfer, whose word cannot be changed, starts in the partner account.
TEST_F(EntryKeyboardTest, AnEditedTransferStartsInThePartnerAccount) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Umbuchung, BelegSetup::Bearbeiten);
  dialog.Load(BelegInput{.Datum = Data().LastDate, .Kategorie = "Umbuchung nach", .Unterkategorie = "Sparbuch",
                         .Betrag = "5"});
  ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.cbUKat);
}
