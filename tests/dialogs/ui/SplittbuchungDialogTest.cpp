#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "book/BelegFixture.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "platform/UiServices.h"
#include "support/ScriptedUiServices.h"

namespace {

class SplittbuchungDialogTest : public BelegTest {
 protected:
  void SetUp() override {
    BelegTest::SetUp();
    Data().LastDate = EncodeDate(2024, 3, 15);
    Data().PersonenNamen = QString("Ben") + QChar(3) + "Anna";
    Data().KategorieList.Add("Lebensmittel");
    Data().KategorieList.Add("Haushalt:Putzmittel");
    AddRecord(*giro, {{"Beleg", "41"}});
  }

  struct PartInput {
    QString person, kat, ukat, text, betrag;
    bool more = false;
    QString payee;  // "Ok + weitere Buchung"
  };
  // Answers the next part dialogs in order; records what each showed.
  void AnswerParts(QList<PartInput> parts) {
    TestUi().DialogHandler = [this, parts](QDialog& d) mutable {
      auto& dlg = dynamic_cast<Tf_Beleg&>(d);
      captions << dlg.windowTitle();
      shownPayee << dlg.cbEmpfaenger->currentText() + (dlg.cbEmpfaenger->isEnabled() ? "" : " (fest)");
      shownAmount << dlg.edBetrag->text();
      shownDate << dlg.dtp->date();
      if (parts.isEmpty()) {
        dlg.bnESC->click();
        return dlg.result();
      }
      const PartInput p = parts.takeFirst();
      Tf_Beleg::SelectText(dlg.cbPerson, p.person);
      dlg.cbKat->setEditText(p.kat);
      dlg.cbUKat->setEditText(p.ukat);
      dlg.edBuchung->setPlainText(p.text);
      dlg.edBetrag->setText(p.betrag);
      if (dlg.cbEmpfaenger->isEnabled())
        dlg.cbEmpfaenger->setEditText(p.payee);
      (p.more ? dlg.bnMore : dlg.bnOK)->click();
      return dlg.result();
    };
  }
  QStringList captions, shownPayee, shownAmount;
  QList<QDate> shownDate;

  static QStringList Cells(const QTableWidget* grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
      cells << (grid->item(row, c) ? grid->item(row, c)->text() : "?");
    return cells;
  }
};

}  // namespace

TEST_F(SplittbuchungDialogTest, StartsWithTheCommonDataOfTheCurrentAccount) {
  Tf_Splittbuchung dlg;
  EXPECT_EQ(dlg.cbKontoSplitt->currentText(), "Girokonto");
  EXPECT_EQ(dlg.cbKontoSplitt->count(), 2);
  EXPECT_EQ(dlg.edBeleg->text(), "42");
  EXPECT_EQ(dlg.dtp->date(), QDate(2024, 3, 15));
  EXPECT_EQ(dlg.sgSplitt->rowCount(), 1);
  EXPECT_EQ(dlg.lbSumme->text(), "-");
  EXPECT_FALSE(dlg.bnAdd->isEnabled());
  dlg.edSumme->setText("100");
  EXPECT_TRUE(dlg.bnAdd->isEnabled());
  EXPECT_EQ(dlg.lbSumme->text(), "0,00 € (Differenz: 100,00)");
  dlg.edSumme->clear();
  EXPECT_FALSE(dlg.bnAdd->isEnabled());
  // Another account gives its own receipt number.
  Tf_Beleg::SelectText(dlg.cbKontoSplitt, "Sparbuch");
  dlg.cbKontoSplittClick();
  EXPECT_EQ(dlg.edBeleg->text(), "1");
}

TEST_F(SplittbuchungDialogTest, ASeriesOfPartsThenOk) {
  Tf_Splittbuchung dlg;
  dlg.edInhalt->setText("Wocheneinkauf");
  dlg.edSumme->setText("100");
  dlg.dtp->setDate(QDate(2024, 4, 2));
  AnswerParts({{"Anna", "Lebensmittel", "", "Brot\nButter", "60", true, "Markt"},
               {"Ben", "Haushalt", "Putzmittel", "", "1.234,56", true, ""}});
  dlg.bnAddClick();
  EXPECT_EQ(captions, (QStringList{"Neue Ausgabe buchen... (Splittbuchung), Rest = 100,00",
                                   "Neue Ausgabe buchen... (Splittbuchung), Rest = 40,00",
                                   "Neue Ausgabe buchen... (Splittbuchung), Rest = -1194,56"}));
  // Each new part proposes the rest (none once the parts exceed the total) and shows the
  // booking's date, not the date of the last booking.
  EXPECT_EQ(shownAmount, (QStringList{"100,00", "40,00", ""}));
  EXPECT_EQ(shownDate, (QList<QDate>(3, QDate(2024, 4, 2))));
  // The payee typed in the first part becomes the booking's and is fixed for the next parts.
  EXPECT_EQ(shownPayee, (QStringList{"", "Markt (fest)", "Markt (fest)"}));
  EXPECT_EQ(dlg.cbSplittEmpfaenger->currentText(), "Markt");
  ASSERT_EQ(dlg.Parts().size(), 2);
  EXPECT_EQ(dlg.Parts()[0], (SplitPart{"Anna", "Brot" + QString(QChar(2)) + "Butter", "Lebensmittel", "60"}));
  EXPECT_EQ(dlg.Parts()[1], (SplitPart{"Ben", "", "Haushalt:Putzmittel", "1.234,56"}));
  EXPECT_EQ(Cells(dlg.sgSplitt, 1), (QStringList{"Ben", "", "Haushalt:Putzmittel", "1.234,56"}));
  EXPECT_EQ(dlg.lbSumme->text(), "1294,56 € (Differenz: -1194,56)");
  EXPECT_EQ(Data().LastPerson, "Ben");

  // No payee, then the sums differ.
  dlg.cbSplittEmpfaenger->setEditText("");
  dlg.bnOKClick();
  dlg.cbSplittEmpfaenger->setEditText("Markt");
  dlg.bnOKClick();
  EXPECT_EQ(TestUi().Texts("message"),
            (QStringList{
                "Bitte geben Sie einen Empfänger an.",
                "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!"}));
  EXPECT_EQ(dlg.result(), 0);
  // A cleared total takes the parts' sum.
  dlg.edSumme->clear();
  dlg.bnOKClick();
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(dlg.edSumme->text(), "1294,56");
  EXPECT_EQ(dlg.Values().Parts, dlg.Parts());
  EXPECT_EQ(saves, 0);  // the dialog itself never stores
}

TEST_F(SplittbuchungDialogTest, ChangingAndDeletingParts) {
  Tf_Splittbuchung dlg;
  SplitBookingValues v;
  v.Buchungstext = "Einkauf";
  v.Summe = "100,00";
  v.Beleg = "9";
  v.Datum = EncodeDate(2024, 2, 1);
  v.Empfaenger = "Markt";
  v.Parts = {{"", "eins", "Lebensmittel:", "10"},
             {"Anna", "zwei" + QString(QChar(2)) + "b", "Haushalt:Neu", "20"},
             {"Ben", "", "Haushalt:", "70"}};
  dlg.SetValues(v);
  EXPECT_FALSE(dlg.cbKontoSplitt->isEnabled());
  EXPECT_EQ(dlg.dtp->date(), QDate(2024, 2, 1));
  EXPECT_EQ(dlg.lbSumme->text(), "100,00 € (Differenz: 0,00)");

  // The part dialog opens with the row's values; a new sub-category is offered.
  dlg.sgSplitt->selectRow(1);
  TestUi().DialogHandler = [](QDialog& d) {
    auto& b = dynamic_cast<Tf_Beleg&>(d);
    EXPECT_TRUE(b.bnMore->isHidden());
    EXPECT_EQ(b.cbPerson->currentText(), "Anna");
    EXPECT_EQ(b.cbKat->currentText(), "Haushalt");
    EXPECT_EQ(b.cbUKat->currentText(), "Neu");
    EXPECT_EQ(b.edBuchung->toPlainText(), "zwei\nb");
    EXPECT_EQ(b.cbEmpfaenger->currentText(), "Markt");
    EXPECT_FALSE(b.cbEmpfaenger->isEnabled());
    EXPECT_EQ(b.lbPerson->text(), "&Für Person:");
    b.edBetrag->setText("25");
    b.bnOK->click();
    return b.result();
  };
  dlg.sgSplittDblClick();
  EXPECT_EQ(dlg.Parts()[1].Betrag, "25");
  EXPECT_EQ(dlg.lbSumme->text(), "105,00 € (Differenz: -5,00)");

  // Cancel in the part dialog changes nothing.
  TestUi().DialogHandler = [](QDialog& d) {
    dynamic_cast<Tf_Beleg&>(d).bnESC->click();
    return d.result();
  };
  const SplitParts before = dlg.Parts();
  dlg.sgSplittDblClick();
  EXPECT_EQ(dlg.Parts(), before);

  // Deleting the middle part keeps the others as they were.
  dlg.Einzelbuchunglschen1Click();
  EXPECT_EQ(dlg.Parts(), (SplitParts{v.Parts[0], v.Parts[2]}));
  EXPECT_EQ(dlg.sgSplitt->rowCount(), 2);
  dlg.Einzelbuchunglschen1Click();
  dlg.Einzelbuchunglschen1Click();
  EXPECT_EQ(dlg.Parts(), InitialSplitRows());
  EXPECT_EQ(dlg.lbSumme->text(), "0,00 € (Differenz: 100,00)");
  dlg.bnOKClick();
  EXPECT_EQ(TestUi().Texts("message").last(), "Bitte geben Sie mehrere Einzelbuchungen an.");
}

// Tab goes through the boxes as they are read, row by row (from "Summe" on to "Beleg-Nr" beside
// it, not back up to "Datum"), leaves the date box and the parts for the next field and comes
// round again: every control is reached without the mouse.
TEST_F(SplittbuchungDialogTest, TabGoesThroughTheBoxesInReadingOrder) {
  Tf_Splittbuchung dlg;
  dlg.edSumme->setText("100");  // "Buchung hinzufügen" takes part in the round
  dlg.show();
  QApplication::setActiveWindow(&dlg);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  dlg.edInhalt->setFocus();
  const auto holdsFocus = [](const QWidget* box) {
    const QWidget* focus = QApplication::focusWidget();
    return focus == box || box->isAncestorOf(focus);
  };
  const std::pair<const char*, QWidget*> order[] = {
      {"Summe", dlg.edSumme},       {"Beleg-Nr", dlg.edBeleg}, {"Empfänger", dlg.cbSplittEmpfaenger},
      {"Buchung hinzufügen", dlg.bnAdd}, {"parts", dlg.sgSplitt}, {"OK", dlg.bnOK},
      {"Abbrechen", dlg.bnEsc},     {"Hilfe", dlg.bnHelp},     {"Konto", dlg.cbKontoSplitt},
      {"Datum", dlg.dtp},           {"Beschreibung", dlg.edInhalt}};
  for (const auto& [name, box] : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(holdsFocus(box)) << name << ", not "
                                 << QApplication::focusWidget()->metaObject()->className();
  }
}
