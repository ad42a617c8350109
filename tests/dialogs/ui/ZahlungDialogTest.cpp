/*
 * Drives the payment dialog through its own widgets and checks what it shows, when OK is enabled
 * and what ends up in the table of planned payments. A test first sets the dialog up as new, as a
 * transfer or from a stored record, then fills the widgets, and then lets a handler in the
 * scripted UI press OK or cancel. Results are read back from the table, the save counter and the
 * recorded messages. These are shared within a test, so a second dialog sees the records and calls
 * the first one left behind. The expected dates rest on a fixed day, 15 March 2024.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "book/BelegFixture.h"
#include "book/BookingFacts.h"
#include "dialogs/ui/fZahlung.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "support/ScriptedUiServices.h"

namespace {

// Keeps the order of the box, so the comparisons below check the order of the entries as well as
// their texts.
QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

QColor TitleColor(const Tf_Zahlung& d) {
  return d.lbBuchung->palette().color(QPalette::WindowText);
}

// Adds one main category with a subcategory and the transfer category to the base data. The dialog
// keeps the two apart: a new expense offers only "Wohnung", a new transfer only "Umbuchung nach".
class ZahlungDialogTest : public ZahlungTest {
 protected:
  void SetUp() override {
    ZahlungTest::SetUp();
    Data().KategorieList.Add("Wohnung:Miete");
    Data().KategorieList.Add("Umbuchung nach");
  }

  // Presses OK through the dialog run the way the program runs it.
  static int RunWithOk(Tf_Zahlung& dialog) {
    // The handler stays installed after this call and captures nothing, so it never refers to a
    // dead dialog. The cast holds only while a Tf_Zahlung is executed. A click on a disabled
    // button does nothing, so a dialog whose OK is off does not return mrOk.
    TestUi().DialogHandler = [](QDialog& d) {
      auto& z = static_cast<Tf_Zahlung&>(d);
      z.bnOK->click();
      return z.result();
    };
    return Ui().ExecDialog(dialog);
  }
};

}  // namespace

TEST_F(ZahlungDialogTest, EachPaymentTypePreparesTitleRepetitionsDateAccountAndPresets) {
  const QColor green(0x00, 0x80, 0x00), red(0xFF, 0x00, 0x00);
  // The recurring types offer ten repetitions with none selected, so the user has to choose; the
  // other four types have exactly one, already selected.
  const struct {
    QString type, title;
    QColor color;
    int repetitions;
    QString selected;
    bool date;
    QString dateLabel, kontoLabel, kat, payee;
  } cases[] = {
      {"Einnahmen ohne Datum", "Neue Einnahme ohne Datum", green, 1, "Einnahmen ohne Datum", false,
       "Ohne Datum", "Auf Konto:", "Einnahmen", "Selbst"},
      {"Ausgaben ohne Datum", "Neue Ausgabe ohne Datum", red, 1, "Ausgaben ohne Datum", false, "Ohne Datum",
       "Auf Konto:", "Ausgaben", "Selbst"},
      {"Regelmäßige Einnahmen", "Neue regelmäßige Einnahme", green, 10, "", true,
       "&Nächstes mal:", "Auf Konto:", "Einnahmen", "Selbst"},
      {"Einmalige zukünftige Einnahmen", "Neue einmalige zukünftige Einnahme", green, 1, "Einmalige Einnahme",
       true, "&Nächstes mal:", "Auf Konto:", "Einnahmen", "Selbst"},
      {"Einmalige zukünftige Ausgaben", "Neue einmalige zukünftige Ausgabe", red, 1, "Einmalige Ausgabe",
       true, "&Datum", "&Von Konto:", "", ""},
      {"Regelmäßige Ausgaben", "Neue regelmäßige Ausgabe", red, 10, "", true, "&Datum", "&Von Konto:", "",
       ""},
  };
  // The stored record has voucher number 4, so a new dialog proposes 5. No dialog in the loop is
  // confirmed, which is why it stays 5 for all six types.
  zahlungen->sfc("Beleg", "4", zahlungen->AddNewRecord());
  for (const auto& c : cases) {
    Tf_Zahlung d;
    // The type is handed over with a blank in front; Zahlungstyp() and the window title must both
    // come back without it.
    d.SetupNew(" " + c.type);
    SCOPED_TRACE(c.type.toStdString());
    EXPECT_EQ(d.Zahlungstyp(), c.type);
    EXPECT_EQ(d.windowTitle(), c.type) << "no leading blank";
    EXPECT_EQ(d.lbRepeat->text(), "&Wiederholung:");
    EXPECT_EQ(d.lbBuchung->text(), c.title);
    EXPECT_EQ(TitleColor(d), c.color);
    EXPECT_EQ(d.cbRepeat->count(), c.repetitions);
    EXPECT_EQ(d.cbRepeat->currentText(), c.selected);
    // The dialog is never shown here, so isVisible() would be false for every widget; isHidden()
    // tells whether the picker itself was hidden.
    EXPECT_EQ(!d.dtp->isHidden(), c.date);
    EXPECT_EQ(d.lbDate->text(), c.dateLabel);
    EXPECT_EQ(d.lbKonto->text(), c.kontoLabel);
    EXPECT_EQ(d.cbKat->currentText(), c.kat);
    EXPECT_EQ(d.cbEmpfaenger->currentText(), c.payee);
    EXPECT_EQ(d.cbKonto->currentText(), "Girokonto");
    EXPECT_EQ(d.edBeleg->text(), "5");
    EXPECT_EQ(d.dtp->date(), QDate(2024, 3, 15));
    // No amount has been entered yet, which keeps OK off even where category, account and
    // repetition are preset.
    EXPECT_FALSE(d.bnOK->isEnabled());
  }
}

TEST_F(ZahlungDialogTest, NewMonthlyExpenseIsStoredSelectedAndSaved) {
  Tf_Zahlung d;
  d.SetupNew("Regelmäßige Ausgaben");
  EXPECT_EQ(Items(d.cbPerson), (QStringList{"Ben", "Anna"}));
  EXPECT_EQ(Items(d.cbKat), QStringList{"Wohnung"});
  d.cbRepeat->setCurrentIndex(d.cbRepeat->findText("Monatlich"));
  d.dtp->setDate(QDate(2024, 4, 1));
  d.cbKat->setEditText("Wohnung");
  // Called by hand after the text is set. It fills the subcategory box from the main category,
  // here with "Miete" out of "Wohnung:Miete".
  d.cbKatClick();
  EXPECT_EQ(Items(d.cbUKat), QStringList{"Miete"});
  // The stray letter is dropped and the remaining digits are grouped again: 1250 becomes "1.250".
  // The dot only separates thousands, so the record below gets "1250,00" and not 1,25.
  d.edBetrag->setText("1.2x50");
  EXPECT_EQ(d.edBetrag->text(), "1.250");
  EXPECT_TRUE(d.bnOK->isEnabled());  // a main category is enough
  d.cbUKat->setEditText("Miete");
  d.edBuchung->setPlainText("Miete");

  EXPECT_EQ(RunWithOk(d), mrOk);
  ASSERT_EQ(zahlungen->DataList.Count(), 1);
  EXPECT_EQ(zahlungen->RecordID(zahlungen->DataList[0]), d.lbID->text());
  EXPECT_EQ(zahlungen->gfc("Aus", 0), "1250,00");
  // Twelve monthly payments of 1250 make 15000; a whole sum is stored without decimals.
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", 0), "15000");
  EXPECT_EQ(zahlungen->gfc("Konto", 0), "Girokonto");
  EXPECT_EQ(zahlungen->gfc("Datum", 0), "01.04.2024");
  EXPECT_EQ(d.StoredIndex(), 0);
  EXPECT_EQ(d.StoredSortPosition(), 0);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());  // a future date gives no notice
}

TEST_F(ZahlungDialogTest, PastDateOnANewPaymentOnlyGivesANotice) {
  Tf_Zahlung d;
  d.SetupNew("Einmalige zukünftige Einnahmen");
  // One day before the fixed day, the closest date that counts as past. The notice does not stop
  // the booking: the date is stored as chosen.
  d.dtp->setDate(QDate(2024, 3, 14));
  d.edBetrag->setText("99,99");
  EXPECT_EQ(RunWithOk(d), mrOk);
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Hinweis: Das von Ihnen gewählte Datum liegt in der Vergangenheit!"});
  EXPECT_EQ(zahlungen->gfc("Datum", 0), "14.03.2024");
  EXPECT_EQ(zahlungen->gfc("Ein", 0), "99,99");
  // A one-off payment counts once, so the annual sum equals the amount and keeps its cents.
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", 0), "99,99");
  EXPECT_EQ(zahlungen->gfc("Empfänger", 0), "Selbst");

  // Today is not past.
  TestUi().Calls.clear();
  // The message log was emptied just before, so the notice of the first dialog cannot be mistaken
  // for one of this dialog. The picker keeps its preset, 15 March.
  Tf_Zahlung today;
  today.SetupNew("Einmalige zukünftige Einnahmen");
  today.edBetrag->setText("1");
  EXPECT_EQ(RunWithOk(today), mrOk);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
}

TEST_F(ZahlungDialogTest, CancelStoresNothing) {
  Tf_Zahlung d;
  d.SetupNew("Regelmäßige Einnahmen");
  // Repetition, amount and payee are filled in, so that cancelling, and not an incomplete form, is
  // the reason nothing is stored.
  d.cbRepeat->setCurrentIndex(0);
  d.edBetrag->setText("5");
  d.cbEmpfaenger->setEditText("Arbeitgeber");
  // Taken before the new category is typed, so a category learnt on leaving the box would show up
  // as a difference.
  const QStringList categories = Data().KategorieList.ToQStringList();
  d.cbKat->setEditText("01.12.2026");  // typed and left: not learnt before OK
  d.cbKatExit();
  TestUi().DialogHandler = [](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  };
  EXPECT_EQ(Ui().ExecDialog(d), mrCancel);
  EXPECT_EQ(zahlungen->DataList.Count(), 0);
  EXPECT_LT(Data().EmpfaengerList.IndexOf("Arbeitgeber"), 0);
  EXPECT_EQ(Data().KategorieList.ToQStringList(), categories);
  EXPECT_EQ(saves, 0);
}

TEST_F(ZahlungDialogTest, PlannedTransferNeedsSourceAndTargetAccount) {
  Tf_Zahlung d;
  d.SetupNewTransfer();
  EXPECT_EQ(d.lbBuchung->text(), "Neue regelmäßige Umbuchung");
  EXPECT_EQ(d.lbKat->text(), "&Umbuchung:");
  EXPECT_EQ(Items(d.cbKat), QStringList{"Umbuchung nach"});
  EXPECT_EQ(Items(d.cbUKat), (QStringList{"Girokonto", "Sparbuch"}));
  // Unlike the other new payments, which start on "Girokonto", a transfer starts without a source
  // account.
  EXPECT_EQ(d.cbKonto->currentIndex(), -1);
  d.cbRepeat->setCurrentIndex(d.cbRepeat->findText("Monatlich"));
  d.edBetrag->setText("100");
  EXPECT_FALSE(d.bnOK->isEnabled());  // no target yet
  d.cbUKat->setCurrentIndex(d.cbUKat->findText("Sparbuch"));
  EXPECT_TRUE(d.bnOK->isEnabled());
  // Clicked directly, without running the dialog. The enabled state of OK covers amount and target
  // but not the source account, which is checked only on the click.
  d.bnOK->click();  // no source account: refused, the dialog stays
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Bitte wählen Sie ein Konto aus."});
  EXPECT_EQ(zahlungen->DataList.Count(), 0);
  d.cbKonto->setCurrentIndex(d.cbKonto->findText("Girokonto"));
  EXPECT_EQ(RunWithOk(d), mrOk);
  // A transfer has no type of its own: it is stored as a recurring expense of the source account,
  // with the target account as the subcategory.
  EXPECT_EQ(zahlungen->gfc("Zahlungstyp", 0), "Regelmäßige Ausgaben");
  EXPECT_EQ(zahlungen->gfc("Kategorie", 0), "Umbuchung nach:Sparbuch");
  EXPECT_EQ(zahlungen->gfc("Aus", 0), "100,00");
}

TEST_F(ZahlungDialogTest, EditShowsTheRecordAndReplacesIt) {
  const int idx = zahlungen->AddNewRecord();
  const QString id = zahlungen->RecordID(zahlungen->DataList[idx]);
  // The character with code 2 in the text stands for a line break and is shown as one. The annual
  // sum is not set here; it has to come from pressing OK.
  const QList<std::pair<QString, QString>> fields{{"Zahlungstyp", "Regelmäßige Ausgaben"},
                                                  {"Konto", "Sparbuch"},
                                                  {"Beleg", "3"},
                                                  {"Datum", "05.05.2024"},
                                                  {"Kategorie", "Umbuchung nach:Girokonto"},
                                                  {"Aus", "20,00"},
                                                  {"Wiederholung", "Alle 3 Monate"},
                                                  {"Buchungstext", QString("Spar") + QChar(2) + "rate"},
                                                  {"Buchungslink", "{L}"}};
  for (const auto& [name, value] : fields) zahlungen->sfc(name, value, idx);

  Tf_Zahlung d;
  ASSERT_TRUE(d.SetupEdit(id));
  EXPECT_EQ(d.lbBuchung->text(), "Regelmäßige Ausgabe bearbeiten (Umbuchung)");
  EXPECT_EQ(d.cbKonto->currentText(), "Sparbuch");
  EXPECT_EQ(d.cbRepeat->currentText(), "Alle 3 Monate");
  EXPECT_EQ(d.dtp->date(), QDate(2024, 5, 5));
  EXPECT_EQ(d.cbKat->currentText(), "Umbuchung nach");
  EXPECT_EQ(d.cbUKat->currentText(), "Girokonto");
  EXPECT_EQ(d.edBuchung->toPlainText(), "Spar\nrate");
  EXPECT_EQ(d.edBetrag->text(), "20,00");
  EXPECT_TRUE(d.bnOK->isEnabled());
  d.edBetrag->setText("25");
  d.dtp->setDate(QDate(2024, 1, 1));  // past: no notice on edit
  EXPECT_EQ(RunWithOk(d), mrOk);
  ASSERT_EQ(zahlungen->DataList.Count(), 1);
  // The same ID and still one record: the edit replaces the payment instead of adding another.
  EXPECT_EQ(zahlungen->RecordID(zahlungen->DataList[0]), id);
  EXPECT_EQ(zahlungen->gfc("Aus", 0), "25,00");
  // Every three months is four times a year, so 4 x 25 gives 100.
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", 0), "100");
  EXPECT_EQ(zahlungen->gfc("Konto", 0), "Sparbuch");
  EXPECT_EQ(zahlungen->gfc("Buchungslink", 0), "{L}");
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());

  EXPECT_FALSE(Tf_Zahlung().SetupEdit("{missing}"));
  EXPECT_EQ(ShowEditZahlung(nullptr, "{missing}"), mrCancel);
}

// A date the due list reads and books on is the date an edit keeps: changing only the amount must
// not move the payment to the picker's default day.
TEST_F(ZahlungDialogTest, AnEditKeepsEveryDateTheDueListReads) {
  const struct {
    const char* stored;
    QDate shown;
  } cases[] = {{"01.02.2024", QDate(2024, 2, 1)},
               {"1.2.2024", QDate(2024, 2, 1)},
               {"01.02.24", QDate(2024, 2, 1)},
               {" 29.02.2024", QDate(2024, 2, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Empties the table so that the payment of this case is record 0, the one read after OK.
    zahlungen->DataList.Clear();
    const int idx = zahlungen->AddNewRecord();
    const QString id = zahlungen->RecordID(zahlungen->DataList[idx]);
    const QList<std::pair<QString, QString>> fields{
        {"Zahlungstyp", "Regelmäßige Ausgaben"}, {"Konto", "Girokonto"}, {"Datum", c.stored},
        {"Kategorie", "Wohnung:Miete"},          {"Aus", "800,00"},      {"Wiederholung", "Monatlich"}};
    for (const auto& [name, value] : fields) zahlungen->sfc(name, value, idx);
    // Checks the premise first: the due list must read the text as this date. The date passed as
    // second argument equals none of the expected ones, so getting it back would fail.
    ASSERT_EQ(BookingDate(zahlungen->gfc("Datum", idx), QDate(2000, 1, 1)), c.shown);

    Tf_Zahlung d;
    ASSERT_TRUE(d.SetupEdit(id));
    EXPECT_EQ(d.dtp->date(), c.shown);
    d.edBetrag->setText("850");
    EXPECT_EQ(RunWithOk(d), mrOk);
    // The day survives but its spelling is made uniform: "1.2.2024" and "01.02.24" are both stored
    // as "01.02.2024".
    EXPECT_EQ(zahlungen->gfc("Datum", 0), c.shown.toString("dd.MM.yyyy"));
    EXPECT_EQ(zahlungen->gfc("Aus", 0), "850,00");
  }
}

TEST_F(ZahlungDialogTest, TextIsCompletedFromThePlannedPayments) {
  zahlungen->sfc("Buchungstext", "Stromabschlag", zahlungen->AddNewRecord());
  Tf_Zahlung d;
  d.SetupNew("Regelmäßige Ausgaben");
  d.edBuchung->setPlainText("str");
  // textCursor() returns a copy, so the new position takes effect only once the cursor is set
  // back. It goes behind "str", where it would be after typing.
  QTextCursor c = d.edBuchung->textCursor();
  c.setPosition(3);
  d.edBuchung->setTextCursor(c);
  d.edBuchungKeyUp(Qt::Key_R);
  EXPECT_EQ(d.edBuchung->toPlainText(), "Stromabschlag");
  // The typed "str" matches regardless of case and takes the stored spelling. The ten letters
  // added stay selected, so that further typing replaces them.
  EXPECT_EQ(d.edBuchung->textCursor().selectedText(), "omabschlag");
}

// What Load shows, Input reads back, for the dialog set up for the payment's type.
TEST_F(ZahlungDialogTest, LoadThenInputGivesThePaymentBack) {
  // The transfer flag is needed because a planned transfer has the same payment type as a
  // recurring expense; the type alone cannot choose the setup. One subcategory contains a colon
  // itself and must not be split again.
  const struct {
    const char* name;
    bool transfer;
    ZahlungInput in;
  } cases[] = {
      {"recurring expense", false,
       ZahlungInput{.Zahlungstyp = "Regelmäßige Ausgaben",
                    .Konto = "Sparbuch",
                    .Wiederholung = "Alle 3 Monate",
                    .Buchung = {.Beleg = "3",
                                .Datum = EncodeDate(2024, 5, 5),
                                .Buchungstext = "Miete\nMai",
                                .Empfaenger = "Vermieter",
                                .Person = "Anna",
                                .Kategorie = "Wohnung",
                                .Unterkategorie = "Miete",
                                .Betrag = "750,00"}}},
      {"one-off income", false,
       ZahlungInput{.Zahlungstyp = "Einmalige zukünftige Einnahmen",
                    .Konto = "Girokonto",
                    .Wiederholung = "Einmalige Einnahme",
                    .Buchung = {.Datum = EncodeDate(2024, 12, 1),
                                .Empfaenger = "Selbst",
                                .Kategorie = "Einnahmen",
                                .Betrag = "500"}}},
      {"income without date", false,
       ZahlungInput{.Zahlungstyp = "Einnahmen ohne Datum",
                    .Konto = "Girokonto",
                    .Wiederholung = "Einnahmen ohne Datum",
                    .Buchung = {.Beleg = "1",
                                .Datum = EncodeDate(2024, 3, 15),
                                .Buchungstext = "Rest",
                                .Person = "Ben",
                                .Kategorie = "Arbeit",
                                .Unterkategorie = "Bonus:Jahr",
                                .Betrag = "20"}}},
      {"planned transfer", true,
       ZahlungInput{.Zahlungstyp = "Regelmäßige Ausgaben",
                    .Konto = "Girokonto",
                    .Wiederholung = "Monatlich",
                    .Buchung = {.Beleg = "2",
                                .Datum = EncodeDate(2024, 4, 1),
                                .Buchungstext = "Sparrate",
                                .Kategorie = "Umbuchung nach",
                                .Unterkategorie = "Sparbuch",
                                .Betrag = "100"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tf_Zahlung d;
    if (c.transfer)
      d.SetupNewTransfer();
    else
      d.SetupNew(c.in.Zahlungstyp);
    d.Load(c.in);
    // Compares the whole input, so fields a case leaves out must come back at their defaults, and
    // amounts as they were given: "500" does not turn into "500,00".
    EXPECT_EQ(d.Input(), c.in);
    EXPECT_TRUE(d.bnOK->isEnabled());
  }
}
