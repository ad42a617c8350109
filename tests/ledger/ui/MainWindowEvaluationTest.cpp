// The evaluation page in the main window: rebuilt on entry, rows ticked off, a booking edited from
// the result list and shown on the booking page.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <QListWidget>
#include <QTabWidget>
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "book/SplitBooking.h"
#include "dialogs/ui/FChart.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fChooseKat.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/EvaluationPanel.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// Drives the evaluation page through its real widgets and checks the texts a user would read. Each
// test builds a window, appends bookings to the current account's table and enters the page with
// ShowPage, after which sums, selection rows, result list and chart can be read. Signals such as
// activated are emitted by hand, because changing a combo box from code does not emit that one.
// Dialogs are answered by TestUi().DialogHandler, so a handler has to be in place before the
// action that opens its dialog.
class MainWindowEvaluationTest : public LedgerFixture {
 protected:
  // Writes straight into the table without the booking dialog; tests that need the booking list up
  // to date call RefreshBookings afterwards. A negative aus such as "-20,00" lowers the expenses.
  static void Add(const QString& datum, const QString& text, const QString& kat, const QString& aus,
                  const QString& person = QString()) {
    TCSVTableList* giro = Data().CurrentKontoTable;
    const int i = giro->AddNewRecord();
    giro->sfc("Datum", datum, i);
    giro->sfc("Buchungstext", text, i);
    giro->sfc("Kategorie", kat, i);
    giro->sfc("Aus", aus, i);
    giro->sfc("Person", person, i);
  }
  // The selection rows as "name: sum".
  static QStringList Rows(const TEvaluationPanel* page) {
    QStringList out;
    // Sum cells end in two spaces, as in "0,00 €  "; trimming them lets a row be compared as
    // "Auto: 20,00 €".
    for (int r = 0; r < page->sgKatWahl->rowCount(); ++r)
      out << page->sgKatWahl->item(r, 1)->text() + ": " + page->sgKatWahl->item(r, 2)->text().trimmed();
    return out;
  }
  static QStringList Column(const QTableView* view, int column) {
    QStringList out;
    for (int r = 0; r < view->model()->rowCount(); ++r)
      out << view->model()->index(r, column).data().toString();
    return out;
  }
};

}  // namespace

TEST_F(MainWindowEvaluationTest, PageEntryEvaluatesAndRowsCanBeTickedOff) {
  Tfrm_Main window;
  window.show();
  // The names are one string joined by character 3. Two names give three entries in cbPersons, so
  // the box holds one entry besides the names.
  Data().PersonenNamen = QString("Anna") + QChar(3) + "Ben";
  Add("10.01.2024", "Brot", "Essen", "0,10", "Anna");
  Add("11.01.2024", "Milch", "Essen", "0,10", "Ben");
  Add("12.01.2024", "Miete", "Wohnung:Miete", "700,00");
  // Probe for the time range: the current year gives 0,10 + 0,10 + 700,00 = 700,20, and these 5,00
  // join only with the whole period, giving 705,20.
  Add("12.01.2023", "Alt", "Essen", "5,00");
  window.RefreshBookings();
  Data().KategorieList.Add("Essen");
  Data().KategorieList.Add("Wohnung");
  Data().KategorieList.Add("Wohnung:Miete");

  window.ShowPage("Auswertung");
  TEvaluationPanel* page = window.Auswertung;
  EXPECT_EQ(page->pnAuswertung->text(), " Auswertung für: Girokonto");
  EXPECT_EQ(page->cbPersons->count(), 3);
  EXPECT_EQ(page->cbTime->currentText(), "Aktuelles Jahr");
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 700,20 €");
  EXPECT_EQ(page->lbAnzahl->text(), "3");
  EXPECT_EQ(Column(page->sgAdvResult, 1), (QStringList{"Brot", "Milch", "Miete"}));
  // The first row is none of the three categories added above, so the row of "Wohnung" is looked
  // up by its text instead of a fixed number.
  EXPECT_EQ(page->sgKatWahl->item(0, 1)->text(), "Umbuchung nach");
  EXPECT_EQ(page->lbPersons->item(0, 1)->text(), "0,10 €  ");

  // Ticking off "Wohnung" takes its sum out of the total.
  const int wohnung = page->sgKatWahl->findItems("Wohnung", Qt::MatchExactly).first()->row();
  emit page->sgKatWahl->cellClicked(wohnung, 0);
  // 700,20 less 700,00. The amount is padded on the left to six characters, hence the two extra
  // spaces before "0,20".
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe:   0,20 €");
  EXPECT_EQ(page->sgKatWahl->item(wohnung, 2)->text(), "0,00 €  ");

  // A main category lists its bookings without sub category and one row per sub category.
  page->cbKat->setCurrentText("Wohnung");
  emit page->cbKat->activated(page->cbKat->currentIndex());
  EXPECT_EQ(page->sgKatWahl->rowCount(), 2);
  EXPECT_EQ(page->sgKatWahl->item(0, 1)->text(), "Wohnung (ohne Unterkategorie)");
  // "Wohnung" was ticked off before, yet its 700,00 count again: choosing a category builds new
  // rows that start ticked.
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 700,00 €");

  // The whole period; the choice of category stays when the page is entered again.
  page->cbTime->setCurrentIndex(etGanzerZeitraum);
  // The enum value doubles as the index in cbTime, so the entries and the enum must keep the same
  // order.
  emit page->cbTime->activated(etGanzerZeitraum);
  EXPECT_EQ(window.osbPanels2->text(), "");
  window.ShowPage("Buchungen");
  // Back on the bookings the status bar names the open file again.
  ASSERT_FALSE(window.TF->Filename.isEmpty());
  EXPECT_EQ(window.osbPanels2->text(), " Datei: " + window.TF->Filename);
  window.ShowPage("Auswertung");
  EXPECT_EQ(page->cbKat->currentText(), "Wohnung");
  page->cbKat->setCurrentIndex(0);
  emit page->cbKat->activated(0);
  // Besides the sum over all categories, this shows that the whole period survived leaving the
  // page: 700,20 plus the 5,00 of 2023.
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 705,20 €");
}

TEST_F(MainWindowEvaluationTest, EditAndGoToABookingOfTheResult) {
  Tfrm_Main window;
  window.show();
  Add("10.01.2024", "Brot", "Essen", "2,00");
  Add("11.01.2024", "Milch", "Essen", "1,00");
  window.RefreshBookings();
  Data().KategorieList.Add("Essen");
  window.ShowPage("Auswertung");
  TEvaluationPanel* page = window.Auswertung;
  page->sgAdvResult->selectRow(1);
  // With a row selected the label gives position and total; without a selection it is the plain
  // count, as "3" in the test above.
  EXPECT_EQ(page->lbAnzahl->text(), "2 von 2");

  // The cast to a reference throws if a different dialog opens, so the test cannot pass on the
  // wrong one. Returning dlg.result() hands on what the OK click really led to.
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Beleg&>(d);
    dlg.edBetrag->setText("4,50");
    dlg.bnOK->click();
    return dlg.result();
  };
  page->Eintragbearbeiten1->trigger();
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe:   6,50 €");
  // The edit must leave "Milch" as the current row, since the jump below is expected to end at
  // that booking.
  ASSERT_EQ(page->sgAdvResult->currentIndex().row(), 1);
  EXPECT_EQ(Column(page->sgAdvResult, 4)[1], "4,50 €  ");

  page->GehezuEintrag1->trigger();
  EXPECT_EQ(window.CurrentPageName(), "Buchungen");
  // GetBillDataPos gives the record's position in the table, not the row in the list, so it can be
  // passed to gfc directly.
  EXPECT_EQ(Data().CurrentKontoTable->gfc("Buchungstext", window.Buchungen->BookingList->GetBillDataPos()),
            "Milch");
}

TEST_F(MainWindowEvaluationTest, ChosenCategoriesAreMatchedExactlyAndCharted) {
  Tfrm_Main window;
  window.show();
  Add("10.01.2024", "Brot", "Essen", "12,50");
  Add("12.01.2024", "Miete", "Wohnung:Miete", "700,00");
  Add("13.01.2024", "Strom", "Wohnung:Strom", "80,00");
  Add("14.01.2024", "Erstattung", "Auto", "-20,00");
  window.RefreshBookings();
  for (const char* kat : {"Auto", "Essen", "Wohnung", "Wohnung:Miete", "Wohnung:Strom"})
    Data().KategorieList.Add(kat);

  window.ShowPage("Auswertung");
  TEvaluationPanel* page = window.Auswertung;
  // The first visit shows the chart: one bar per row with a sum, in row order.
  EXPECT_EQ(page->TabResults->tabText(page->TabResults->currentIndex()), "Diagramm");
  EXPECT_EQ(page->cbKat->itemText(1), "Auswahl...");
  TF_Chart* chart = page->F_Chart;
  // Five categories are known, but sub categories are added to their main category: Auto -20,
  // Essen 12,5 and Wohnung 700 + 80 = 780.
  ASSERT_EQ(chart->sgData->rowCount(), 3);
  EXPECT_EQ(chart->sgData->item(0, 0)->text(), "Auto");
  EXPECT_EQ(chart->sgData->item(0, 1)->text(), "-20");
  EXPECT_EQ(chart->sgData->item(1, 1)->text(), "12,5");
  EXPECT_EQ(chart->sgData->item(2, 0)->text(), "Wohnung");
  EXPECT_TRUE(chart->RandomColor);
  EXPECT_EQ(chart->ChartHeader->text(),
            "Ausgaben für: Alle Hauptkategorien ( 01.01.2024 - 31.12.2024 )\nSumme: 772,50 €");

  // The choice dialog: ticked entries become rows matched exactly.
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_ChooseKat&>(d);
    for (const char* kat : {"Essen", "Wohnung:Miete"})
      dlg.lbKat->findItems(kat, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    dlg.bnOK->click();
    return dlg.result();
  };
  page->cbKat->setCurrentIndex(1);
  emit page->cbKat->activated(1);
  ASSERT_EQ(page->sgKatWahl->rowCount(), 2);
  EXPECT_EQ(page->sgKatWahl->item(1, 1)->text(), "Wohnung:Miete");
  // 12,50 + 700,00. "Wohnung:Strom" with its 80,00 stays out, although it shares the main category
  // with the ticked "Wohnung:Miete".
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 712,50 €");
  EXPECT_EQ(chart->sgData->rowCount(), 2);

  // Entering the page again keeps the choice without asking again.
  TestUi().DialogHandler = [](QDialog&) -> int {
    // ADD_FAILURE records the failure and goes on, which a lambda returning int needs; FAIL()
    // would return without a value.
    ADD_FAILURE() << "asked again";
    return mrCancel;
  };
  window.ShowPage("Buchungen");
  window.ShowPage("Auswertung");
  EXPECT_EQ(page->cbKat->currentText(), "Auswahl...");
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 712,50 €");

  // A cancelled choice after a main category changes nothing.
  page->cbKat->setCurrentText("Wohnung");
  emit page->cbKat->activated(page->cbKat->currentIndex());
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 780,00 €");
  TestUi().DialogHandler = [](QDialog& d) {
    d.reject();
    return d.result();
  };
  page->cbKat->setCurrentIndex(1);
  emit page->cbKat->activated(1);
  // The box already stood on "Auswahl..." when the dialog opened, so cancelling has to put the
  // previous entry back. The three rows are "Wohnung" without sub category, "Miete" and "Strom".
  EXPECT_EQ(page->cbKat->currentText(), "Wohnung");
  EXPECT_EQ(page->sgKatWahl->rowCount(), 3);
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 780,00 €");
  EXPECT_EQ(page->oldKat, "Wohnung");

  page->bnChartKopie->click();
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().startsWith("Derzeit funktioniert leider nur"));
}

// Bookings in categories the category table does not know, some only in split parts: after a
// restart they are all evaluated, exactly as after the next booking.
TEST_F(MainWindowEvaluationTest, TheEvaluationAfterAStartEqualsTheOneAfterABooking) {
  {
    // This window lives only in the inner block, so it is gone before the data is reset and loaded
    // again.
    Tfrm_Main window;
    Add("05.03.2024", "Arzt", "Gesundheit:Arzt", "80,00");
    Add("06.03.2024", "Telefon", "Kommunikation", "35,00");
    TCSVTableList* giro = Data().CurrentKontoTable;
    const int split = giro->AddNewRecord();
    giro->sfc("Datum", "07.03.2024", split);
    giro->sfc("Kategorie", KatSplittbuchung, split);
    giro->sfc("Aus", "720,00", split);
    // The parts 700 and 20 add up to the 720,00 of the booking. "Auto:" has an empty sub category
    // and is counted under "Auto".
    giro->sfc("Splittbuchung",
              JoinSplitField({{"", "Miete", "Wohnen:Miete", "700"}, {"", "Öl", "Auto:", "20"}}), split);
    ASSERT_TRUE(SaveDataFile());
  }
  ResetData();
  InitData();
  Tfrm_Main window;
  window.show();
  window.ShowPage("Auswertung");
  TEvaluationPanel* page = window.Auswertung;
  // 80 + 35 + 700 + 20: the split booking counts through its parts, and its own 720,00 is not
  // added on top.
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 835,00 €");
  const QStringList afterStart = Rows(page);
  for (const char* row :
       {"Auto: 20,00 €", "Gesundheit: 80,00 €", "Kommunikation: 35,00 €", "Wohnen: 700,00 €"})
    EXPECT_TRUE(afterStart.contains(row)) << row;
  EXPECT_EQ(page->F_Chart->sgData->rowCount(), 4);

  // A refund in a category already there: the expenses stay as they are.
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Beleg&>(d);
    dlg.cbKat->setEditText("Kommunikation");
    dlg.edBetrag->setText("5");
    dlg.bnOK->click();
    return dlg.result();
  };
  window.ShowPage("Buchungen");
  // The refund is entered as income, not as a negative expense as in Add, so neither the total nor
  // the row of "Kommunikation" may change.
  window.Buchungen->sbInClick();
  window.ShowPage("Auswertung");
  EXPECT_EQ(page->lbAuswertungSumme->text(), "Summe: 835,00 €");
  EXPECT_EQ(Rows(page), afterStart);
}
