// The payment planning page in the main window: the list of one type with its sums, new, edit,
// transfer and delete through the payment dialog, the sort order by header click and the year plan.

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include "book/LedgerFixture.h"
#include "dialogs/ui/fZahlung.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// Payments are written directly into the shared payment table, and the list is read back as the
// page shows it.
class MainWindowPaymentsTest : public LedgerFixture {
 protected:
  // The yearly amount is not worked out here; the caller must pass one that fits the repeat, such
  // as 12 x 700 = 8400 for a monthly payment or 4 x 60 = 240 for one every three months.
  static void Add(const QString& type, const QString& datum, const QString& text, const QString& repeat,
                  const QString& aus, const QString& jahresbetrag) {
    TCSVTableList* table = Data().ZahlungenTable;
    const int i = table->AddNewRecord();
    table->sfc("Zahlungstyp", type, i);
    table->sfc("Konto", "Girokonto", i);
    table->sfc("Datum", datum, i);
    table->sfc("Buchungstext", text, i);
    table->sfc("Kategorie", "Wohnung", i);
    table->sfc("Wiederholung", repeat, i);
    table->sfc("Aus", aus, i);
    table->sfc("Jahresbetrag", jahresbetrag, i);
  }
  // Column 3 holds the booking text. The result follows the order on screen, not the order of the
  // records in the table.
  static QStringList Texts(const TPaymentsPanel* page) {
    QStringList out;
    for (int r = 0; r < page->sgZahlungen->model()->rowCount(); ++r)
      out << page->sgZahlungen->model()->index(r, 3).data().toString();
    return out;
  }
  // Goes through the page's popup menu as a user would. A text that matches no entry changes
  // nothing.
  static void ChooseType(TPaymentsPanel* page, const QString& type) {
    for (QAction* item : page->PopZahlungen->actions())
      if (item->text() == type)
        item->trigger();
  }
};

}  // namespace

TEST_F(MainWindowPaymentsTest, ListOfTheShownTypeWithSumsAndDueDays) {
  Tfrm_Main window;
  window.show();
  Add("Regelmäßige Ausgaben", "10.03.2024", "Miete", "Monatlich", "700,00", "8400");
  Add("Regelmäßige Ausgaben", "04.03.2024", "Strom", "Alle 3 Monate", "60,00", "240");
  Add("Regelmäßige Einnahmen", "01.04.2024", "Gehalt", "Monatlich", "", "24000");
  window.ShowPage("Zahlungen");
  TPaymentsPanel* page = window.Zahlungen;

  EXPECT_EQ(page->ShownType(), "Regelmäßige Ausgaben");
  // Sorted by date, Strom of 04.03. comes before Miete of 10.03., although it was added later.
  // Gehalt is of another type and is left out.
  EXPECT_EQ(Texts(page), (QStringList{"Strom", "Miete"}));
  // The yearly amounts add up to 8400 + 240 = 8640, and a twelfth of that is 720 a month.
  EXPECT_EQ(page->lbZahlungenSumme->text(), "p.a.: 8.640,00 €, p.m.: 720,00 €");
  EXPECT_EQ(page->sgZahlungen->model()->index(0, 9).data().toString(), "240,00");
  EXPECT_EQ(page->sgZahlungen->model()->index(0, 0).data().toString(), "");  // no field "Monat"
  // Monday 09:00; the first row is selected: due today.
  EXPECT_EQ(page->lbTimeTo->text(), "Heute fällig");
  EXPECT_EQ(window.osbPanels0->text(), " Zahlung 1 von 2");
  // Another page shows the position in its own list, or none; back here the payment's again.
  const std::pair<const char*, QString> pages[] = {
      {"Buchungen", window.Buchungen->BookingList->PositionText()},
      {"Kategorien", ""},
      {"Auswertung", ""},
      {"Uebersicht", ""},
      {"Zahlungen", " Zahlung 1 von 2"},
  };
  for (const auto& [other, text] : pages) {
    window.ShowPage(other);
    EXPECT_EQ(window.osbPanels0->text(), text) << other;
  }
  page->SelectRow(1);
  // Row 1 is Miete, due on 10.03.; counted from today, 04.03., that makes 6 days.
  EXPECT_EQ(page->lbTimeTo->text(), "In 6 Tagen fällig");

  // The same header twice flips the order; the row information follows the drawn row.
  emit page->sghc2->captionClicked(1, "Datum");
  EXPECT_FALSE(Data().PayDownSort);
  EXPECT_EQ(Texts(page), (QStringList{"Miete", "Strom"}));
  // SelectedRecord gives the record's index in the payment table, which differs from the row on
  // screen once the list is sorted.
  EXPECT_EQ(Data().ZahlungenTable->gfc("Buchungstext", page->SelectedRecord()), "Miete");
  emit page->sghc2->captionClicked(3, "Buchungstext");
  EXPECT_EQ(Data().PaySortBy, "Buchungstext");
  // Another header changes the sort column. The texts run downwards, Strom before Miete, just as
  // the dates did after the click before.
  EXPECT_EQ(Texts(page), (QStringList{"Strom", "Miete"}));

  ChooseType(page, "Regelmäßige Einnahmen");
  EXPECT_EQ(page->pnZahlungInfo->text(), " Regelmäßige Einnahmen");
  EXPECT_EQ(Texts(page), QStringList{"Gehalt"});
  ChooseType(page, "Einnahmen ohne Datum");
  // A type without payments still shows its sums, as zeros, while the due text is blank because no
  // payment is selected.
  EXPECT_EQ(page->RowCount(), 0);
  EXPECT_EQ(page->lbZahlungenSumme->text(), "p.a.: 0,00 €, p.m.: 0,00 €");
  EXPECT_EQ(page->lbTimeTo->text(), "");
}

TEST_F(MainWindowPaymentsTest, NewEditAndDeleteAreSavedAndAnnounced) {
  Tfrm_Main window;
  window.show();
  Data().KategorieList.Add("Wohnung");
  Add("Regelmäßige Ausgaben", "10.03.2024", "Miete", "Monatlich", "700,00", "8400");
  window.ShowPage("Zahlungen");
  TPaymentsPanel* page = window.Zahlungen;
  int announced = 0;
  // The counter shows that a completed change is announced once, and a cancelled or refused one
  // not at all.
  QObject::connect(&window, &Tfrm_Main::PaymentsChanged, [&announced] { ++announced; });

  TestUi().DialogHandler = [](QDialog& d) {
    auto& z = dynamic_cast<Tf_Zahlung&>(d);
    EXPECT_EQ(z.lbBuchung->text(), "Neue regelmäßige Ausgabe");
    z.cbRepeat->setCurrentIndex(z.cbRepeat->findText("Jährlich"));
    z.dtp->setDate(QDate(2024, 5, 1));
    z.cbKat->setEditText("Wohnung");
    z.edBuchung->setPlainText("Versicherung");
    z.edBetrag->setText("120");
    z.bnOK->click();
    return z.result();
  };
  page->NewPay->click();
  EXPECT_EQ(Texts(page), (QStringList{"Miete", "Versicherung"}));
  EXPECT_EQ(Data().ZahlungenTable->gfc("Buchungstext", page->SelectedRecord()), "Versicherung");
  // A yearly payment counts once: 8400 + 120 = 8520, which is 710 a month.
  EXPECT_EQ(page->lbZahlungenSumme->text(), "p.a.: 8.520,00 €, p.m.: 710,00 €");
  // The change is still waiting to be written, so the pending save is completed before IsChanged
  // is checked.
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_EQ(announced, 1);

  // Cancelled: nothing changes, nothing is announced.
  TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
  page->SelectRow(0);
  page->EditPay->click();
  EXPECT_EQ(announced, 1);

  TestUi().DialogHandler = [](QDialog& d) {
    auto& z = dynamic_cast<Tf_Zahlung&>(d);
    EXPECT_EQ(z.edBetrag->text(), "700,00");
    z.edBetrag->setText("750");
    z.bnOK->click();
    return z.result();
  };
  // Sends the view's signal directly, without mouse events. Row 0 is Miete, so this reaches the
  // same dialog as the edit button.
  emit page->sgZahlungen->doubleClicked(page->sgZahlungen->model()->index(0, 1));
  EXPECT_EQ(Data().ZahlungenTable->gfc("Aus", page->SelectedRecord()), "750,00");
  // The new amount is worked into the year: 12 x 750 = 9000, plus 120 gives 9120, or 760 a month.
  EXPECT_EQ(page->lbZahlungenSumme->text(), "p.a.: 9.120,00 €, p.m.: 760,00 €");
  EXPECT_EQ(announced, 2);

  // The answers are used up in order: the first click on delete gets No and keeps both payments,
  // the second gets Yes.
  TestUi().MessageAnswers = {mrNo, mrYes};
  page->DeletePay->click();
  EXPECT_EQ(page->RowCount(), 2);
  page->DeletePay->click();
  EXPECT_EQ(TestUi().Texts("dialog").last(),
            "Wollen Sie die gewählte Buchung\n\nMiete\n\nvom 10.03.2024 wirklich löschen?");
  EXPECT_EQ(Texts(page), QStringList{"Versicherung"});
  EXPECT_EQ(page->lbZahlungenSumme->text(), "p.a.: 120,00 €, p.m.: 10,00 €");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_EQ(announced, 3);
  // Miete was record 0, so after its removal Versicherung moves up from 1 to 0 and is the selected
  // payment.
  EXPECT_EQ(page->SelectedRecord(), 0);
}

TEST_F(MainWindowPaymentsTest, APaymentPlannedAsAlreadyDueShowsTheDueBanner) {
  Tfrm_Main window;
  window.show();
  Data().KategorieList.Add("Wohnung");
  window.ShowPage("Zahlungen");
  // The banner must be hidden at first, so that its appearance can be put down to the new payment.
  EXPECT_TRUE(window.pnFaelligInfo->isHidden());
  TestUi().DialogHandler = [](QDialog& d) {
    auto& z = dynamic_cast<Tf_Zahlung&>(d);
    z.cbRepeat->setCurrentIndex(z.cbRepeat->findText("Monatlich"));
    z.dtp->setDate(QDate(2024, 3, 1));  // before today (04.03.2024)
    z.cbKat->setEditText("Wohnung");
    z.edBuchung->setPlainText("Miete");
    z.edBetrag->setText("700");
    z.bnOK->click();
    return z.result();
  };
  window.Zahlungen->NewPay->click();
  EXPECT_FALSE(window.pnFaelligInfo->isHidden());
}

TEST_F(MainWindowPaymentsTest, NewTransferNeverReplacesAPaymentAndShowsItsType) {
  Tfrm_Main window;
  window.show();
  // The target account has to exist before the dialog opens, because it is picked from the list
  // there.
  ASSERT_TRUE(window.MakeNewKontoFile("Sparbuch", true));
  Add("Regelmäßige Einnahmen", "01.04.2024", "Gehalt", "Monatlich", "", "24000");
  window.ShowPage("Zahlungen");
  TPaymentsPanel* page = window.Zahlungen;
  // The page starts on the income type on purpose: the transfer is filed as an expense, so the
  // page has to switch type to show it.
  ChooseType(page, "Regelmäßige Einnahmen");

  TestUi().DialogHandler = [](QDialog& d) {
    auto& z = dynamic_cast<Tf_Zahlung&>(d);
    z.cbKonto->setCurrentIndex(z.cbKonto->findText("Girokonto"));
    z.cbUKat->setCurrentIndex(z.cbUKat->findText("Sparbuch"));
    z.cbRepeat->setCurrentIndex(z.cbRepeat->findText("Monatlich"));
    z.edBuchung->setPlainText("Sparen");
    z.edBetrag->setText("50");
    z.bnOK->click();
    return z.result();
  };
  page->NewPayTo->click();
  // Two records with Gehalt still at index 0 prove that the transfer was appended and did not
  // overwrite the existing payment.
  ASSERT_EQ(Data().ZahlungenTable->DataList.Count(), 2);
  EXPECT_EQ(Data().ZahlungenTable->gfc("Buchungstext", 0), "Gehalt");
  EXPECT_EQ(page->ShownType(), "Regelmäßige Ausgaben");
  EXPECT_EQ(Texts(page), QStringList{"Sparen"});
  EXPECT_EQ(page->sgZahlungen->model()->index(0, 4).data().toString(), "Umbuchung nach : Sparbuch");
}

TEST_F(MainWindowPaymentsTest, YearPlanAndClosingTheDatabase) {
  Tfrm_Main window;
  window.show();
  Add("Regelmäßige Ausgaben", "15.11.2024", "Strom", "Alle 3 Monate", "60", "240");
  window.ShowPage("Zahlungen");
  TPaymentsPanel* page = window.Zahlungen;
  page->TabPlanViews->setCurrentWidget(page->TabMonth);
  // Every third month from 15.11. gives February, May, August and November, hence 4 payment rows.
  // The other 24 are two rows for each of the twelve months.
  EXPECT_EQ(page->sgMonth->rowCount(), 4 + 24);
  EXPECT_EQ(page->sgMonth->item(0, 0)->text(), "Januar");
  // The plan covers the whole year, so due days before the stored date are worked out backwards:
  // 15.11. less nine months is 15.02.
  EXPECT_EQ(page->sgMonth->item(3, 1)->text(), "15.02.");
  EXPECT_EQ(page->sgMonth->item(4, 5)->text(), "Summe:");
  EXPECT_EQ(page->sgMonth->item(4, 6), nullptr);  // no income planned
  EXPECT_EQ(page->sgMonth->item(4, 7)->text(), "60,00");
  // The month names show whole, the longest too.
  QFont bold = page->sgMonth->font();
  bold.setBold(true);
  EXPECT_GE(page->sgHCMonth->sectionSize(0), QFontMetrics(bold).horizontalAdvance("September") + 4);

  // A change on the page shows in the plan in sight.
  Add("Regelmäßige Ausgaben", "01.01.2024", "Miete", "Monatlich", "700", "8400");
  // Add changes the table behind the page's back, so the page has to be told to read it again. The
  // monthly rent then brings 12 more rows.
  page->Refresh();
  EXPECT_EQ(page->sgMonth->rowCount(), 4 + 12 + 24);

  window.Schliessen1->trigger();
  EXPECT_EQ(page->Table(), nullptr);
  window.ShowPage("Zahlungen");
  EXPECT_EQ(page->RowCount(), 0);
  // With the database closed, neither button may open a dialog or ask a question, so the list of
  // recorded calls stays empty.
  page->NewPay->click();
  page->DeletePay->click();
  EXPECT_TRUE(TestUi().Calls.isEmpty());
}
