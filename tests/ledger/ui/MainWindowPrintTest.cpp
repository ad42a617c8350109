// The print commands of the main window and the search window: each opens the preview with its own
// document; the booking list asks for its period first.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/fDrucken.h"
#include "dialogs/ui/fSearch.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/OverviewPanel.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/fMain.h"
#include "output/PrintCanvas.h"
#include "output/ui/frmprev.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// What one preview showed.
struct Shown {
  int mode = -1;
  int pages = 0;
  QStringList texts;  // of page 1
};

// Stands in for the user at the modal windows: the handler confirms the period dialog and records
// what each preview holds, so a test triggers a command and then reads previews in the order they
// were opened.
class MainWindowPrintTest : public LedgerFixture {
 protected:
  QList<Shown> previews;
  int periodDialogs = 0;

  void SetUp() override {
    LedgerFixture::SetUp();
    TestUi().DialogHandler = [this](QDialog& d) {
      // The dialog's dynamic type decides the answer. The period dialog returns here, so it is
      // counted but never lands in previews.
      if (auto* period = dynamic_cast<Tf_Drucken*>(&d)) {
        ++periodDialogs;
        EXPECT_EQ(d.windowTitle(), "Buchungsliste drucken...");
        period->OKBtn->click();  // the current month, March 2024
        return d.result();
      }
      if (auto* preview = dynamic_cast<Tf_Preview*>(&d)) {
        // Page 1 is drawn onto a canvas that collects its texts, which lets the tests compare
        // printed words without a printer. This happens while the preview is still open, as its
        // document is reached through the dialog.
        TRecordingCanvas canvas;
        preview->Document().DrawPage(canvas, 1);
        previews << Shown{preview->Document().Mode(), preview->PageCount(), canvas.Texts()};
      }
      // A recorded preview ends here too: it is closed as cancelled, like a dialog of an
      // unexpected type.
      return int(mrCancel);
    };
  }
  // Writes straight into the table of "Girokonto", past the window, so the tests call
  // RefreshBookings() before they print. Returns the index of the new record in the table.
  static int Add(const QString& datum, const QString& text, const QString& aus) {
    TCSVTableList* giro = FindKonto(Data(), "Girokonto")->csvlKonto;
    const int i = giro->AddNewRecord();
    giro->sfc("Datum", datum, i);
    giro->sfc("Buchungstext", text, i);
    giro->sfc("Aus", aus, i);
    return i;
  }
  // A new account starts with its opening balance; these tests start from an empty list.
  static void EmptyTheList(Tfrm_Main& window) {
    // Relies on the opening balance being record 0, so call this before adding bookings.
    Data().CurrentKontoTable->DeleteRecord(0);
    window.RefreshBookings();
  }
};

}  // namespace

TEST_F(MainWindowPrintTest, ListPrintAsksForThePeriodAndAlwaysPrintsTheBookingList) {
  Tfrm_Main window;
  window.show();
  EmptyTheList(window);
  // An empty list: the period is asked, nothing is previewed.
  window.mnu_PrintList->trigger();
  EXPECT_EQ(periodDialogs, 1);
  EXPECT_TRUE(previews.isEmpty());

  // One booking on each side of the period's start: with March 2024 confirmed, 15.02. falls out
  // and 05.03. stays in.
  Add("15.02.2024", "Februar", "10,00");
  Add("05.03.2024", "Maerz", "20,00");
  window.RefreshBookings();
  window.ShowPage("Zahlungen");
  window.Zahlungen->bnPrintZahlungen->click();
  // The payments page is still showing here, yet this command has to print the booking list.
  window.sbPrint->trigger();
  // Stops the test before previews[0] and previews[1] are read from a list that is too short.
  ASSERT_EQ(previews.size(), 2);
  EXPECT_EQ(previews[0].mode, pmZahlungsListe);
  EXPECT_TRUE(previews[0].texts.first().startsWith("Zahlungsliste, Ausdruck vom 04.03.2024, "));
  EXPECT_EQ(previews[1].mode, pmBuchungsListe);
  EXPECT_EQ(Data().PrintFrom, EncodeDate(2024, 3, 1));
  EXPECT_TRUE(previews[1].texts.contains("Maerz"));
  EXPECT_FALSE(previews[1].texts.contains("Februar"));  // before the period
}

TEST_F(MainWindowPrintTest, AssetOverviewPrintsTheRowsAsThePageShowsThem) {
  Tfrm_Main window;
  window.show();
  Add("01.03.2024", "Miete", "700,00");
  window.RefreshBookings();
  window.ShowPage("Uebersicht");
  int account = -1;
  // Looks the row up by name instead of assuming its position; account stays -1 if there is none,
  // and the check below ends the test before it is used as a row.
  for (int r = 0; r < int(window.Uebersicht->Rows().size()); ++r)
    if (window.Uebersicht->Rows()[r].Name == "Girokonto")
      account = r;
  ASSERT_GE(account, 0);
  // A click in column 0 changes the row's choice, which must then show up in print as "Nein".
  window.Uebersicht->sgSumMouseUp(window.Uebersicht->sgSum->model()->index(account, 0));
  window.Uebersicht->bnPrintVermoegen->click();
  ASSERT_EQ(previews.size(), 1);
  EXPECT_EQ(previews[0].mode, pmVermoegensuebersicht);
  EXPECT_EQ(previews[0].texts.first(), "Vermögensübersicht, Ausdruck vom 04.03.2024");
  EXPECT_TRUE(previews[0].texts.contains("Girokonto"));
  EXPECT_TRUE(previews[0].texts.contains("Nein"));  // the user's choice is printed
  // The single expense of 700,00 gives a balance of -700,00.
  EXPECT_TRUE(previews[0].texts.contains("-700,00 €"));
}

TEST_F(MainWindowPrintTest, ReceiptOfTheSelectedBooking) {
  Tfrm_Main window;
  window.show();
  EmptyTheList(window);
  window.DruckeBeleg1->trigger();  // nothing selected: nothing happens
  EXPECT_TRUE(previews.isEmpty());

  Add("01.03.2024", "Miete", "700,00");
  const int strom = Add("02.03.2024", "Strom", "40,00");
  window.RefreshBookings();
  // Selects by table index, the one Add returned, not by the row in the view.
  ASSERT_TRUE(window.Buchungen->BookingList->SelectRecord(strom));
  window.DruckeBeleg1->trigger();
  ASSERT_EQ(previews.size(), 1);
  EXPECT_EQ(previews[0].mode, pmBeleg);
  EXPECT_TRUE(previews[0].texts.contains("Strom"));
  EXPECT_FALSE(previews[0].texts.contains("Miete"));
  EXPECT_TRUE(previews[0].texts.contains("40,00 €"));
  EXPECT_TRUE(previews[0].texts.contains("Girokonto"));
}

TEST_F(MainWindowPrintTest, SearchWindowPrintsItsHits) {
  Tfrm_Main window;
  window.show();
  Add("01.03.2024", "Miete", "700,00");
  Add("02.03.2024", "Strom", "40,00");
  window.RefreshBookings();
  window.Suchen1->trigger();
  Tf_Search* search = window.f_Search;
  // Lower case on purpose: the search must still find "Miete".
  search->edFind->setText("miete");
  search->bnStartClick();
  search->bnPrintListe->click();
  ASSERT_EQ(previews.size(), 1);
  EXPECT_EQ(previews[0].mode, pmGefundenListe);
  // The heading sums the hits only: 700,00, not the 740,00 of both bookings.
  EXPECT_TRUE(previews[0].texts.first().endsWith(", Betrag: Summe: 700,00 €"));
  EXPECT_TRUE(previews[0].texts.contains("Miete"));
  EXPECT_FALSE(previews[0].texts.contains("Strom"));
}
