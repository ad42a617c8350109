/*
 * Operates the template search and the month calendar behind two buttons of the booking dialog,
 * and checks what reaches its fields. Where a picker opens from a button, DialogHandler stands in
 * for the modal run: it gets the opened dialog, clicks through it and returns its result. The
 * fixture fixes today's date, the last booking date, the settings path and two bookings, so hits
 * and dates are known. It must install the pickers before a button is clicked and remove them
 * afterwards, as they are static.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "book/BelegFixture.h"
#include "dialogs/ui/BookingPickers.h"
#include "dialogs/ui/FMonthCal.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fVorlage.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "store/Qv_tools.h"
#include "support/ScriptedUiServices.h"

namespace {

class BookingPickersTest : public BelegTest {
 protected:
  void SetUp() override {
    BelegTest::SetUp();
    // The path is shared by the whole process; it is put back in TearDown, and until then the
    // window position goes to the test's own directory.
    savedIniPath = QvTools().IniPath;
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    // Today (12.06.2024) differs from LastDate (29.02.2024) on purpose, so a test can tell which
    // of the two a dialog used.
    previousClock = InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 12), QTime(9, 0))));
    Data().LastDate = EncodeDate(2024, 2, 29);
    AddRecord(*giro, {{"Person", "Anna"},
                      {"Buchungstext", "Wohnungsmiete"},
                      {"Kategorie", "Wohnen:Miete"},
                      {"Empfänger", "Vermieter"},
                      {"Aus", "1250,00"}});
    // Contains "Miete" with a capital and sits second, so a search for "miete" must ignore case
    // and find both bookings.
    AddRecord(*giro, {{"Buchungstext", "Nebenkosten Miete"}, {"Kategorie", "Wohnen"}, {"Aus", "80,00"}});
    InstallBookingPickers();
  }
  void TearDown() override {
    Tf_Beleg::SetTemplatePicker(nullptr);
    Tf_Beleg::SetCalendarPicker(nullptr);
    // InstallClock handed back the clock it replaced; returning it keeps the fixed date out of
    // later tests.
    InstallClock(std::move(previousClock));
    QvTools().IniPath = savedIniPath;
    BelegTest::TearDown();
  }

  // Clicks a cell of a calendar grid as the mouse would.
  static void ClickCell(QTableWidget* grid, int row, int column) {
    // visualRect gives viewport coordinates, which is why the events below go to the viewport and
    // not to the grid itself.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The last button argument is the state after the event, so a release reports no button
      // held.
      QMouseEvent event(type, cell.center(), grid->viewport()->mapToGlobal(cell.center()), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(grid->viewport(), &event);
    }
  }

  std::unique_ptr<Clock> previousClock;
  QString savedIniPath;
};

TEST_F(BookingPickersTest, TheChosenTemplateFillsTheBookingDialog) {
  ASSERT_EQ(Data().CurrentKontoTable, giro);
  QStringList shownRows;
  // Starts as true so that the check below also fails if the handler never ran.
  bool okBeforeSearch = true;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Vorlage&>(d);
    okBeforeSearch = dlg.bnOK->isEnabled();
    EXPECT_EQ(dlg.cbFindType->currentText(), "Ausgabe");
    EXPECT_EQ(dlg.cbFields->currentText(), "Buchungstext");
    dlg.edFilter->setText("miete");
    dlg.bnStart->click();
    for (int r = 0; r < dlg.sgFaellig->model()->rowCount(); ++r)
      shownRows << dlg.sgFaellig->model()->index(r, 1).data().toString();
    // Takes the second hit, so that a dialog returning the first row regardless would be noticed.
    dlg.sgFaellig->selectRow(1);
    dlg.bnOK->click();
    return dlg.result();
  };
  Tf_Beleg beleg;
  beleg.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  // The dialog is never shown here, so isVisible would be false for its children; isHidden tells
  // whether the button was hidden explicitly.
  ASSERT_FALSE(beleg.bnSchablone->isHidden());
  beleg.bnSchablone->click();
  EXPECT_FALSE(okBeforeSearch);
  EXPECT_EQ(shownRows, (QStringList{"Wohnungsmiete", "Nebenkosten Miete"}));
  EXPECT_EQ(beleg.cbKat->currentText(), "Wohnen");
  EXPECT_EQ(beleg.edBuchung->toPlainText(), "Nebenkosten Miete");
  EXPECT_EQ(beleg.edBetrag->text(), "80,00");
  EXPECT_TRUE(beleg.bnOK->isEnabled());
}

TEST_F(BookingPickersTest, ACancelledOrFruitlessSearchChangesNothing) {
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Vorlage&>(d);
    // Neither booking contains this word, so the result list stays empty and OK must stay
    // disabled.
    dlg.edFilter->setText("urlaub");
    dlg.bnStart->click();
    EXPECT_FALSE(dlg.bnOK->isEnabled());
    dlg.sgFaellig2DblClick();  // nothing to take
    EXPECT_EQ(dlg.result(), 0);
    dlg.edFilter->setText("miete");
    dlg.bnStart->click();
    EXPECT_TRUE(dlg.bnOK->isEnabled());
    // Cancels while hits are listed and OK is enabled, so only the cancelling can keep the
    // template out of the booking.
    dlg.bnCancel->click();
    return dlg.result();
  };
  Tf_Beleg beleg;
  beleg.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  beleg.edBuchung->setPlainText("eigener Text");
  beleg.bnSchablone->click();
  EXPECT_EQ(beleg.edBuchung->toPlainText(), "eigener Text");
  EXPECT_EQ(beleg.cbKat->currentText(), "");
  // The same handler runs again and cancels; the caller sees this as an empty optional.
  EXPECT_EQ(PickBookingTemplate(nullptr), std::nullopt);
  // Closing keeps the window position.
  EXPECT_TRUE(FileBytes("Tallibo.cfg").contains("Vorlage="));
}

TEST_F(BookingPickersTest, TheCalendarNavigatesWithoutChangingTheDateUntilADayIsClicked) {
  TF_MonthCal cal;
  cal.mCal = EncodeDate(2024, 2, 29);
  cal.show();
  EXPECT_EQ(cal.DateLineText(), "29.02.2024");
  EXPECT_EQ(cal.pnYear->text(), "2024");
  EXPECT_EQ(cal.mCalSG->item(0, 0)->text(), "Mo");
  // Row 0 holds the weekdays and columns start on Monday. 1 February 2024 is a Thursday, hence
  // column 3; the 29th lies 28 days on, four rows lower in the same column, at row 5.
  EXPECT_EQ(cal.mCalSG->item(1, 3)->text(), "01");
  EXPECT_EQ(cal.mCalSG->currentRow(), 5);
  EXPECT_EQ(cal.mCalSG->currentColumn(), 3);
  EXPECT_EQ(cal.sgMonth->currentColumn(), 1);

  // Changing the year redraws the grid only; the date line keeps 29.02.2024 until a valid day is
  // clicked.
  cal.bnYearPlus1->click();
  EXPECT_EQ(cal.pnYear->text(), "2025");
  EXPECT_EQ(cal.mCalSG->item(1, 5)->text(), "01");  // February 2025 begins on a Saturday
  ClickCell(cal.mCalSG, 1, 0);                      // empty, and 29.02.2025 does not exist
  EXPECT_EQ(cal.DateLineText(), "29.02.2024");
  // Third week, Monday: cell 14 counted from row 1, less the 5 empty cells before Saturday the
  // 1st, plus 1, gives the 10th.
  ClickCell(cal.mCalSG, 3, 0);
  EXPECT_EQ(cal.DateLineText(), "10.02.2025");

  // The months lie in two rows of six, so row 1, column 3 is 6 + 3 + 1 = 10.
  ClickCell(cal.sgMonth, 1, 3);  // October: shown, but not yet picked
  EXPECT_EQ(cal.wMonth, 10);
  EXPECT_EQ(cal.mCalSG->item(1, 2)->text(), "01");
  EXPECT_EQ(cal.DateLineText(), "10.02.2025");
  ClickCell(cal.mCalSG, 0, 2);  // the weekday row picks nothing
  EXPECT_EQ(cal.DateLineText(), "10.02.2025");
  ClickCell(cal.mCalSG, 1, 0);  // empty: the shown day 1 of October
  EXPECT_EQ(cal.DateLineText(), "01.10.2025");

  // Unlike the year and month controls, this sets the date line at once and moves the shown year
  // and month along with it.
  cal.lbTodayClick();
  EXPECT_EQ(cal.DateLineText(), "12.06.2024");
  EXPECT_EQ(cal.pnYear->text(), "2024");
  EXPECT_EQ(cal.sgMonth->currentColumn(), 5);
}

TEST_F(BookingPickersTest, TheBookingDateTakesTheCalendarsDateLineOnOkOnly) {
  // One step is used up per opening, so the order here must match the three clicks on bnKalender
  // below.
  QList<std::function<void(TF_MonthCal&)>> steps{
      [](TF_MonthCal& cal) {
        ClickCell(cal.mCalSG, 3, 0);  // 12.02.2024
        cal.bnOK->click();
      },
      [](TF_MonthCal& cal) {
        // Would be 13.02.2024; leaving with bnESC must discard it.
        ClickCell(cal.mCalSG, 3, 1);
        cal.bnESC->click();
      },
      [](TF_MonthCal& cal) {
        // OK returns the date line, not the month on view, so the booking keeps 12.02.2024.
        ClickCell(cal.sgMonth, 0, 4);  // May, no day clicked
        cal.bnOK->click();
      },
  };
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& cal = dynamic_cast<TF_MonthCal&>(d);
    // Lays out the grids, whose cell positions ClickCell needs.
    cal.show();
    steps.takeFirst()(cal);
    return cal.result();
  };
  Tf_Beleg beleg;
  beleg.SetMode(BelegKind::Ausgabe, BelegSetup::Neu);
  EXPECT_EQ(beleg.dtp->date(), QDate(2024, 2, 29));
  beleg.bnKalender->click();
  EXPECT_EQ(beleg.dtp->date(), QDate(2024, 2, 12));
  beleg.bnKalender->click();
  EXPECT_EQ(beleg.dtp->date(), QDate(2024, 2, 12));
  beleg.bnKalender->click();
  EXPECT_EQ(beleg.dtp->date(), QDate(2024, 2, 12));
}

}  // namespace
