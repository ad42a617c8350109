/*
 * Drives the booking dialog Tf_Beleg through its widgets and handlers and checks what it shows,
 * how it closes and what reaches the account tables. BelegDialogTest fills the shared data first,
 * because a dialog reads its lists from there when it is created. A test then creates a dialog,
 * usually sets its mode, fills the fields and presses a button or calls a handler. Storing shows
 * in giro, spar and saves, messages show in TestUi(), and the outcome is one of mrOk, mrRetry and
 * mrCancel.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "book/BelegFixture.h"
#include "dialogs/ui/fBeleg.h"
#include "platform/UiServices.h"
#include "support/ScriptedUiServices.h"

namespace {

// sendEvent delivers at once and does not take ownership, so the event can live on the stack and a
// test can check the effect on the next line.
void Key(QWidget* widget, int key, const QString& text = QString(), QEvent::Type type = QEvent::KeyPress) {
  QKeyEvent event(type, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(widget, &event);
}

// Types letters as the keyboard would: a press and a release per key.
void Type(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    // Derives the key code from the distance to 'a': "m" is 12 letters on and gives Key_M. This
    // holds for the letters a to z only, so texts typed this way must not contain digits, blanks
    // or umlauts.
    const int key = Qt::Key_A + (ch.toLower().unicode() - u'a');
    Key(widget, key, QString(ch));
    Key(widget, key, QString(ch), QEvent::KeyRelease);
  }
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

class BelegDialogTest : public BelegTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the lines below write into the data and the giro
    // table it provides.
    BelegTest::SetUp();
    Data().LastDate = EncodeDate(2024, 3, 15);
    // Names are separated by QChar(3). Ben stands first on purpose for the check that the person
    // box lists Anna before Ben.
    Data().PersonenNamen = QString("Ben") + QChar(3) + "Anna";
    Data().KategorieList.Add("Lebensmittel:Obst");
    // A transfer word among the ordinary categories: creating a dialog is expected to take it out
    // of the list again.
    Data().KategorieList.Add("Umbuchung nach");
    Data().EmpfaengerList.Add("Selbst");
    // This row is why the tests count one giro record before they store anything. Its sub-category
    // is not in KategorieList, so seeing it in a box shows that bookings feed the lists too, and
    // its text is the one that typing completes.
    AddRecord(*giro, {{"Beleg", "41"}, {"Kategorie", "Lebensmittel:Gemüse"}, {"Buchungstext", "Miete Mai"}});
  }
  void TearDown() override {
    // The pickers are static and so shared by all dialogs. Left in place they would show the
    // template and calendar buttons in later tests that expect them hidden.
    Tf_Beleg::SetTemplatePicker(nullptr);
    Tf_Beleg::SetCalendarPicker(nullptr);
    BelegTest::TearDown();
  }
};

}  // namespace

TEST_F(BelegDialogTest, CreationFillsTheListsFromTheDataState) {
  Tf_Beleg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Beleg buchen");
  EXPECT_EQ(Items(dialog.cbKonto), (QStringList{"Girokonto", "Sparbuch"}));
  EXPECT_EQ(dialog.cbKonto->currentText(), "Girokonto");
  EXPECT_EQ(Items(dialog.cbPerson), (QStringList{"Anna", "Ben"}));
  EXPECT_EQ(dialog.cbPerson->currentIndex(), -1);
  // Only the part before the colon appears in this box; "Obst" belongs to the sub-category box.
  EXPECT_EQ(Items(dialog.cbKat), QStringList{"Lebensmittel"});
  EXPECT_EQ(dialog.cbKat->currentText(), "");
  // Creating the dialog has changed the shared list itself, not just the box: the transfer word is
  // gone.
  EXPECT_EQ(Data().KategorieList.ToQStringList(), QStringList{"Lebensmittel:Obst"});
  EXPECT_EQ(dialog.dtp->date(), QDate(2024, 3, 15));
  EXPECT_FALSE(dialog.bnOK->isEnabled());
  EXPECT_FALSE(dialog.bnMore->isEnabled());
  // No picker is set, so the button has nothing to open. isHidden reports the explicit hiding and
  // works although the dialog is not shown, whereas isVisible would be false for every widget
  // here.
  EXPECT_TRUE(dialog.bnSchablone->isHidden());
  EXPECT_TRUE(dialog.bnKalender->isHidden());
  EXPECT_TRUE(dialog.lbID->isHidden());
}

TEST_F(BelegDialogTest, NewIncomeSeriesStoresAndAsksForTheNextOne) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Einnahme, BelegSetup::Neu);
  EXPECT_EQ(dialog.windowTitle(), "Neue Einnahme buchen...");
  EXPECT_EQ(dialog.lbBuchung->text(), "Neue Einnahme");
  EXPECT_EQ(dialog.lbBuchung->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(dialog.cbKat->currentText(), "Einnahmen");
  EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Selbst");
  EXPECT_EQ(dialog.lbKonto->text(), "Auf Konto:");
  EXPECT_EQ(dialog.cbBuchType->currentText(), "Einnahme");
  EXPECT_FALSE(dialog.bnOK->isEnabled());

  dialog.edBetrag->setText("abc");
  EXPECT_EQ(dialog.edBetrag->text(), "");
  // Only the stray letter is dropped: "1.234,5x6" becomes "1.234,56". The thousands point stays in
  // the field and is gone in the stored "1234,56".
  dialog.edBetrag->setText("1.234,5x6");
  EXPECT_EQ(dialog.edBetrag->text(), "1.234,56");
  // The amount was the last thing lacking, since the mode has already proposed category, payee and
  // account.
  EXPECT_TRUE(dialog.bnOK->isEnabled());
  EXPECT_TRUE(dialog.bnMore->isEnabled());

  // Plays the user while the dialog runs modally, so it must be set before ExecDialog. The cast
  // holds because the dialog executed below is a Tf_Beleg.
  TestUi().DialogHandler = [](QDialog& d) {
    auto& beleg = static_cast<Tf_Beleg&>(d);
    beleg.bnMore->click();
    return beleg.result();
  };
  // mrRetry asks the caller for another dialog of the series; by then this booking is already
  // stored.
  EXPECT_EQ(Ui().ExecDialog(dialog), mrRetry);
  ASSERT_EQ(giro->DataList.Count(), 2);
  EXPECT_EQ(giro->gfc("Ein", 1), "1234,56");
  EXPECT_EQ(giro->gfc("Kategorie", 1), "Einnahmen");
  // The label receives the ID of the stored record, which lets the caller find it after the dialog
  // has closed.
  EXPECT_EQ(giro->RecordID(giro->DataList[1]), dialog.lbID->text());
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
}

TEST_F(BelegDialogTest, CaptionsAloneSetTheModeAndEnterInTheTextPressesOk) {
  Tf_Beleg dialog;
  // There is no SetMode call here: title, label and type box alone must lead to a new row with its
  // amount in Aus.
  dialog.setWindowTitle("Neue Ausgabe buchen...");
  dialog.lbBuchung->setText("Neue Ausgabe");
  dialog.cbBuchType->setCurrentIndex(1);
  dialog.show();
  dialog.cbKat->setEditText("Lebensmittel");
  dialog.edBuchung->setPlainText("Wochenmarkt");
  Key(dialog.edBuchung, Qt::Key_Return, "\r");
  EXPECT_TRUE(dialog.isVisible());  // no amount yet
  // Return must act as OK even while OK is disabled, so it leaves no line break in the text.
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "Wochenmarkt");
  dialog.edBetrag->setText("4,5");
  Key(dialog.edBuchung, Qt::Key_Return, "\r");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_EQ(giro->gfc("Aus", 1), "4,50");
  EXPECT_EQ(giro->gfc("Buchungstext", 1), "Wochenmarkt");
}

TEST_F(BelegDialogTest, EscapeAndClosingGiveCancelAndStoreNothing) {
  for (const bool viaClose : {false, true}) {
    Tf_Beleg dialog;
    dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
    // Category and amount are filled in so that the booking could be stored; an empty table
    // afterwards is then due to the cancelling and not to missing input.
    dialog.cbKat->setEditText("Lebensmittel");
    dialog.edBetrag->setText("3");
    // The dialog must be shown first, or the check that it is no longer visible would pass without
    // any closing.
    dialog.show();
    if (viaClose)
      dialog.close();
    else
      Key(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), mrCancel);
  }
  EXPECT_EQ(giro->DataList.Count(), 1);
  EXPECT_EQ(saves, 0);
}

TEST_F(BelegDialogTest, EditHidesTheSeriesButtonAndReplacesTheRecord) {
  // Bildliste is not among the fields the test fills in the dialog, so its value shows whether the
  // edit keeps what it does not touch.
  const int idx =
      AddRecord(*giro, {{"Beleg", "5"}, {"Kategorie", "Alt"}, {"Aus", "1,00"}, {"Bildliste", "/a.jpg"}});
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Bearbeiten);
  // SetMode does not say which record is edited: row and ID are handed over separately and must
  // belong to the same record.
  dialog.DataEditPos = idx;
  dialog.lbID->setText(giro->RecordID(giro->DataList[idx]));
  dialog.cbKat->setEditText("Lebensmittel");
  dialog.edBetrag->setText("2");
  EXPECT_EQ(dialog.windowTitle(), "Buchung bearbeiten...");
  EXPECT_EQ(dialog.lbBuchung->text(), "Ausgabe");
  EXPECT_TRUE(dialog.bnMore->isHidden());
  EXPECT_FALSE(dialog.cbKonto->isEnabled());

  // Switching the booking type of an edited booking changes title and colour only.
  dialog.cbBuchType->setCurrentIndex(0);
  // Setting the index in code is not a user's choice, so the test runs the click handler itself.
  dialog.cbBuchTypeClick();
  EXPECT_EQ(dialog.lbBuchung->text(), "Einnahme");
  // A new income would propose "Selbst" here; an edited booking must keep its own payee, even an
  // empty one.
  EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "");
  dialog.bnOKClick(dialog.bnOK);
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_EQ(giro->DataList.Count(), 2);
  EXPECT_EQ(giro->gfc("Ein", idx), "2,00");
  // The old amount has to be cleared from Aus, or the row would count as income and expense at
  // once.
  EXPECT_EQ(giro->gfc("Aus", idx), "");
  EXPECT_EQ(giro->gfc("Bildliste", idx), "/a.jpg");
}

TEST_F(BelegDialogTest, SplitPartClosesWithoutStoring) {
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Splitteil);
  // Captions can set the mode, so a remainder added to the title must not make the dialog lose its
  // split mode and store the part.
  dialog.setWindowTitle(dialog.windowTitle() + ", Rest = 3,00");
  EXPECT_FALSE(dialog.cbBuchType->isEnabled());
  dialog.cbKat->setEditText("Lebensmittel");
  dialog.cbEmpfaenger->setEditText("Neu GmbH");
  dialog.edBetrag->setText("3");
  // Both buttons share this handler and its argument decides the result: bnMore gives mrRetry,
  // bnOK gives mrOk.
  dialog.bnOKClick(dialog.bnMore);
  EXPECT_EQ(dialog.result(), mrRetry);
  EXPECT_EQ(giro->DataList.Count(), 1);
  // The payee typed above is not learnt either, because the part is handed back to the caller and
  // not stored.
  EXPECT_EQ(Data().EmpfaengerList.Count(), 1);
  EXPECT_EQ(saves, 0);
}

// A split part shows the whole booking's account, date and receipt number fixed, and its payee
// fixed when the booking has one or the part is a listed one being changed.
TEST_F(BelegDialogTest, ASplitPartSharesTheBookingsAccountDateAndPayee) {
  Data().LastPerson = "Ben";
  const struct {
    const char* name;
    BelegSplitPart part;
    // The listed part closes the box although its payee is empty, so an empty payee alone does not
    // leave it open.
    bool payeeOpen;
    const char* personLabel;
  } cases[] = {
      {"new part, no payee yet", {"Sparbuch", QDate(2024, 4, 2), false, "", false}, true, "Für Person:"},
      {"new part, payee given", {"Sparbuch", QDate(2024, 4, 2), true, "Markt", false}, false, "Für Person:"},
      {"listed part", {"Sparbuch", QDate(2024, 4, 2), true, "", true}, false, "&Für Person:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tf_Beleg dialog;
    dialog.SetupSplitPart(c.part);
    EXPECT_EQ(dialog.Mode().Setup, BelegSetup::Splitteil);
    EXPECT_EQ(dialog.Mode().Kind, BelegKind::Ausgabe);
    EXPECT_EQ(dialog.windowTitle(), "Neue Ausgabe buchen... (Splittbuchung)");
    EXPECT_EQ(dialog.SelectedKonto(), "Sparbuch");
    for (QWidget* fixed : std::initializer_list<QWidget*>{dialog.cbKonto, dialog.dtp, dialog.bnKalender,
                                                          dialog.edBeleg, dialog.cbBuchType})
      EXPECT_FALSE(fixed->isEnabled()) << fixed->metaObject()->className();
    EXPECT_EQ(dialog.cbEmpfaenger->isEnabled(), c.payeeOpen);
    // A listed part is changed one at a time, so the button for a further one disappears.
    EXPECT_EQ(dialog.bnMore->isHidden(), c.part.Bearbeiten);
    EXPECT_EQ(dialog.lbPerson->text(), c.personLabel);
    const BelegInput shown = dialog.Input();
    EXPECT_EQ(shown.Beleg, "1");  // the booking account's next receipt number
    EXPECT_EQ(ToQDate(shown.Datum), c.part.Datum);
    EXPECT_EQ(shown.Empfaenger, c.part.Empfaenger);
    // Comes from LastPerson, set at the start of the test; the part itself brings no person.
    EXPECT_EQ(shown.Person, "Ben");

    // The part's values, with a sub-category the list does not hold yet: offered in the list.
    BelegInput in = shown;
    in.Person = "Anna";
    in.Kategorie = "Lebensmittel";
    in.Unterkategorie = "Brot";
    in.Buchungstext = "eins\nzwei";
    in.Betrag = "12,50";
    dialog.Load(in);
    EXPECT_EQ(dialog.Input(), in);
    // The unknown "Brot" is appended behind the known entries and not sorted in, hence index 2
    // below.
    EXPECT_EQ(Items(dialog.cbUKat), (QStringList{"Gemüse", "Obst", "Brot"}));
    EXPECT_EQ(dialog.cbUKat->currentIndex(), 2);
  }
}

TEST_F(BelegDialogTest, CategoryBoxesFollowTheCategory) {
  Tf_Beleg dialog;
  // Typed before the category is chosen, to show that refilling the sub-category list keeps the
  // text in the box.
  dialog.cbUKat->setEditText("Obst");
  dialog.cbKat->setEditText("Lebensmittel");
  dialog.cbKatClick();
  EXPECT_EQ(Items(dialog.cbUKat), (QStringList{"Gemüse", "Obst"}));
  EXPECT_EQ(dialog.cbUKat->currentText(), "Obst");

  // Outside a transfer the transfer words offer no accounts (OK refuses them).
  dialog.cbKat->setEditText("Umbuchung nach");  // the change handler runs on every edit
  EXPECT_EQ(Items(dialog.cbUKat), (QStringList{"Gemüse", "Obst"}));
  dialog.cbKatClick();
  EXPECT_EQ(Items(dialog.cbUKat), (QStringList{"Gemüse", "Obst"}));
  // A transfer offers them.
  Tf_Beleg transfer;
  transfer.SetMode(BelegKind::Umbuchung, BelegSetup::Neu);
  transfer.SetupTransfer("Umbuchung nach", QString(), "Girokonto");
  // The booking account itself is offered as well; choosing it is refused only on storing.
  EXPECT_EQ(Items(transfer.cbUKat), (QStringList{"Girokonto", "Sparbuch"}));
  EXPECT_EQ(transfer.cbUKat->currentText(), "");

  // Leaving the boxes learns nothing (the sub-category box only lists what was typed): a
  // category is learnt when the booking is stored, and Cancel leaves the list as it was.
  const QStringList before = Data().KategorieList.ToQStringList();
  dialog.cbKat->setEditText("01.12.2026");
  dialog.cbKatExit();
  dialog.cbUKat->setEditText("Samen");
  dialog.cbUKatExit();
  // The category typed above has no sub-categories, so the typed word is the only entry.
  EXPECT_EQ(Items(dialog.cbUKat), QStringList{"Samen"});
  dialog.reject();
  EXPECT_EQ(Data().KategorieList.ToQStringList(), before);
}

TEST_F(BelegDialogTest, ChoosingAnAccountProposesItsNextReceiptNumber) {
  AddRecord(*spar, {{"Beleg", "9"}});
  Tf_Beleg dialog;
  dialog.cbKonto->setCurrentIndex(dialog.cbKonto->findText("Sparbuch"));
  dialog.cbKontoClick();
  // The highest number in Sparbuch is 9, so 10 is proposed. Number and target account must change
  // together, as the giro table counts on from 41.
  EXPECT_EQ(dialog.edBeleg->text(), "10");
  EXPECT_EQ(dialog.TargetKonto->csvlKonto, spar);
}

TEST_F(BelegDialogTest, TypingCompletesTheTextAndSelectsTheRest) {
  Tf_Beleg dialog;
  dialog.show();
  dialog.edBuchung->setFocus();
  Type(dialog.edBuchung, "mi");
  // Two letters complete nothing; the third one does, and it also replaces the typed "mie" by the
  // stored spelling with its capital.
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "mi");
  Type(dialog.edBuchung, "e");
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "Miete Mai");
  EXPECT_EQ(dialog.edBuchung->textCursor().selectedText(), "te Mai");
  // The cursor stays behind the three typed letters with the rest selected, so the next key
  // overwrites the proposal. Typing "x" therefore leaves "Miex", which no stored text begins with.
  EXPECT_EQ(dialog.edBuchung->textCursor().position(), 3);
  Type(dialog.edBuchung, "x");
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "Miex");
}

TEST_F(BelegDialogTest, ATypedFirstLetterBecomesACapital) {
  Tf_Beleg dialog;
  dialog.show();
  dialog.cbEmpfaenger->setFocus();
  Type(dialog.cbEmpfaenger, "aldi");
  EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Aldi");
}

TEST_F(BelegDialogTest, TemplateAndCalendarPickersFillTheDialog) {
  // The static picker below refers to this local and outlives the test body, so it must not run
  // after the body ends; TearDown removes it.
  QString askedKind;
  Tf_Beleg::SetTemplatePicker([&](QWidget*, const QString& findType) -> std::optional<QString> {
    askedKind = findType;
    // A template is one line of fields joined by QChar(1), in the order person, text, category,
    // payee, amount. The category is split at its colon into the two boxes.
    return QStringList{"Anna", "Obstkorb", "Lebensmittel:Obst", "Markt", "7,25"}.join(QChar(1));
  });
  Tf_Beleg::SetCalendarPicker(
      [](QWidget*, const QDate& date) -> std::optional<QDate> { return date.addDays(1); });
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  EXPECT_FALSE(dialog.bnSchablone->isHidden());
  EXPECT_FALSE(dialog.bnKalender->isHidden());
  dialog.bnSchabloneClick();
  // The picker is told the kind of booking, so it can offer matching templates.
  EXPECT_EQ(askedKind, "Ausgabe");
  EXPECT_EQ(dialog.cbKat->currentText(), "Lebensmittel");
  EXPECT_EQ(dialog.cbUKat->currentText(), "Obst");
  EXPECT_EQ(dialog.edBuchung->toPlainText(), "Obstkorb");
  EXPECT_EQ(dialog.cbEmpfaenger->currentText(), "Markt");
  EXPECT_EQ(dialog.edBetrag->text(), "7,25");
  EXPECT_TRUE(dialog.bnOK->isEnabled());

  // "Keine" leaves the categories as they are.
  dialog.ApplyTemplateLine(QStringList{"", "Rest", "Keine", "", "1"}.join(QChar(1)));
  EXPECT_EQ(dialog.cbKat->currentText(), "Lebensmittel");
  EXPECT_EQ(dialog.cbUKat->currentText(), "Obst");

  dialog.bnKalenderClick();
  // The picker adds one day to the date it is given, so the 16th shows both that it received the
  // shown 15th and that its answer was taken over.
  EXPECT_EQ(dialog.dtp->date(), QDate(2024, 3, 16));
}

TEST_F(BelegDialogTest, ATemplateKeepsItsWholeCategoryAlsoWhereTheListsDoNotKnowIt) {
  const struct {
    const char *kategorie, *kat, *ukat;
  } cases[] = {
      {"Lebensmittel:Obst", "Lebensmittel", "Obst"},
      {"Garten:Rosen", "Garten", "Rosen"},                    // neither part known
      {"Lebensmittel:Getränke", "Lebensmittel", "Getränke"},  // the sub-category unknown
      {"Lebensmittel", "Lebensmittel", ""},
      {"Garten", "Garten", ""},
  };
  // One dialog serves all cases, so each template must also clear what the one before left:
  // "Lebensmittel" alone has to empty the box that held "Getränke".
  Tf_Beleg dialog;
  dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  for (const auto& c : cases) {
    dialog.ApplyTemplateLine(QStringList{"", "Text", QString::fromUtf8(c.kategorie), "", "1"}.join(QChar(1)));
    EXPECT_EQ(dialog.cbKat->currentText(), QString::fromUtf8(c.kat)) << c.kategorie;
    EXPECT_EQ(dialog.cbUKat->currentText(), QString::fromUtf8(c.ukat)) << c.kategorie;
  }
  // Only the known main category offers its sub-categories.
  dialog.ApplyTemplateLine(QStringList{"", "Text", "Garten:Rosen", "", "1"}.join(QChar(1)));
  // findText gives -1 for an absent entry: the sub-categories of the former category must not
  // linger under an unknown one.
  EXPECT_EQ(dialog.cbUKat->findText("Obst"), -1);
}

TEST_F(BelegDialogTest, ARefusedBookingSaysWhyAndStaysOpen) {
  const struct {
    const char* konto;
    const char* kategorie;
    const char* message;
  } cases[] = {
      {"", "Lebensmittel", "Bitte wählen Sie ein Konto aus."},
      {"Girokonto", "Umbuchung von",
       "\"Umbuchung nach\" und \"Umbuchung von\" sind Umbuchungen vorbehalten und können nicht als "
       "Kategorie gewählt werden. Eine Umbuchung erfassen Sie mit \"Neue Umbuchung\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kategorie);
    // Drops the calls recorded in the case before, so that exactly one message can be expected
    // below.
    TestUi().Calls.clear();
    Tf_Beleg dialog;
    dialog.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
    Tf_Beleg::SelectText(dialog.cbKonto, c.konto);
    dialog.cbKat->setEditText(c.kategorie);
    dialog.cbUKat->setEditText("Sparbuch");
    dialog.edBetrag->setText("3");
    dialog.show();
    // A click on a disabled button does nothing, so the message also shows that OK was offered and
    // the refusal came on storing.
    dialog.bnOK->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(TestUi().Texts("message"), QStringList{c.message});
    EXPECT_EQ(giro->DataList.Count(), 1);
    EXPECT_EQ(spar->DataList.Count(), 0);
  }
}

// What Load shows, Input reads back: every kind of booking, new and edited, with each value set.
TEST_F(BelegDialogTest, LoadThenInputGivesTheBookingBack) {
  // Members left out of an input keep their defaults and must read back that way. The sub-category
  // "Obst:Äpfel" contains a colon itself and must not be cut there.
  const struct {
    const char* name;
    BelegKind kind;
    BelegSetup setup;
    BelegInput in;
  } cases[] = {
      {"new income", BelegKind::Einnahme, BelegSetup::Neu,
       BelegInput{.Beleg = "7",
                  .Datum = EncodeDate(2024, 4, 2),
                  .Buchungstext = "Lohn\nApril",
                  .Empfaenger = "Firma Kunz",
                  .Person = "Anna",
                  .Kategorie = "Arbeit",
                  .Unterkategorie = "Lohn",
                  .Betrag = "1200,50"}},
      {"edited expense", BelegKind::Ausgabe, BelegSetup::Bearbeiten,
       BelegInput{.Beleg = "41",
                  .Datum = EncodeDate(2023, 12, 31),
                  .Buchungstext = "Markt",
                  .Empfaenger = "Hof",
                  .Person = "Ben",
                  .Kategorie = "Lebensmittel",
                  .Unterkategorie = "Obst:Äpfel",
                  .Betrag = "3,20"}},
      {"new transfer", BelegKind::Umbuchung, BelegSetup::Neu,
       BelegInput{.Beleg = "8",
                  .Datum = EncodeDate(2024, 3, 1),
                  .Buchungstext = "Sparrate",
                  .Kategorie = "Umbuchung nach",
                  .Unterkategorie = "Sparbuch",
                  .Betrag = "100"}},
      {"edited incoming transfer", BelegKind::Umbuchung, BelegSetup::Bearbeiten,
       BelegInput{.Datum = EncodeDate(2024, 2, 29),
                  .Empfaenger = "Bank",
                  .Person = "Anna",
                  .Kategorie = "Umbuchung von",
                  .Unterkategorie = "Sparbuch",
                  .Betrag = "50,00"}},
      {"split part", BelegKind::Ausgabe, BelegSetup::Splitteil,
       BelegInput{.Datum = EncodeDate(2024, 3, 15),
                  .Buchungstext = "Teil",
                  .Person = "Ben",
                  .Kategorie = "Haushalt",
                  .Betrag = "1"}},
      {"nothing but a date", BelegKind::Ausgabe, BelegSetup::Neu,
       BelegInput{.Datum = EncodeDate(2024, 1, 1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tf_Beleg dialog;
    dialog.SetMode(c.kind, c.setup);
    dialog.SelectKonto("Girokonto");
    // Load comes last because SetMode can put proposals of its own into the fields, such as payee
    // and category for an income. Load must replace them, with empty text too.
    dialog.Load(c.in);
    EXPECT_EQ(dialog.Input(), c.in);
    EXPECT_EQ(dialog.cbKonto->currentText(), "Girokonto");
  }
}

// An edited transfer keeps its partner and offers no other word or account; which side it is on
// shows in caption or account label.
TEST_F(BelegDialogTest, LoadingAnEditedTransferKeepsItsPartnerAndSide) {
  BelegInput in;
  in.Datum = EncodeDate(2024, 3, 1);
  in.Kategorie = "Umbuchung nach";
  in.Unterkategorie = "Sparbuch";
  in.Betrag = "100";
  Tf_Beleg outgoing;
  outgoing.SetMode(BelegKind::Umbuchung, BelegSetup::Bearbeiten);
  // The account is chosen before Load, which then fixes it: afterwards the box offers this account
  // alone.
  outgoing.SelectKonto("Girokonto");
  outgoing.Load(in);
  // Load notes the partner as it was stored. Storing needs it to find the old counter-booking,
  // even if another account is chosen in between.
  EXPECT_EQ(outgoing.StartKat, "Sparbuch");
  EXPECT_EQ(outgoing.windowTitle(), "Umbuchung bearbeiten...");
  EXPECT_FALSE(outgoing.cbKat->isEnabled());
  EXPECT_FALSE(outgoing.cbKonto->isEnabled());
  EXPECT_EQ(Items(outgoing.cbKonto), QStringList{"Girokonto"});
  EXPECT_TRUE(outgoing.bnOK->isEnabled());

  // The same input with just the direction turned round: the partner stays Sparbuch, and the
  // account label now shows that the money arrives.
  in.Kategorie = "Umbuchung von";
  Tf_Beleg incoming;
  incoming.SetMode(BelegKind::Umbuchung, BelegSetup::Bearbeiten);
  incoming.SelectKonto("Girokonto");
  incoming.Load(in);
  EXPECT_EQ(incoming.lbKonto->text(), "Auf Konto");
  EXPECT_EQ(incoming.StartKat, "Sparbuch");

  // A new transfer stays open to another partner.
  in.Kategorie = "Umbuchung nach";
  Tf_Beleg fresh;
  fresh.SetMode(BelegKind::Umbuchung, BelegSetup::Neu);
  fresh.Load(in);
  // A new transfer has no earlier counter-booking, so there is no former partner to remember.
  EXPECT_EQ(fresh.StartKat, "");
  EXPECT_TRUE(fresh.cbKat->isEnabled());
}
