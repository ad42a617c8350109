/*
 * Checks the dialogs that choose a period, with the clock fixed so that the proposed dates are
 * known. Choosing a year or month in the lists sets the two date boxes, and OK accepts them only
 * if the end is not before the start. The print dialog stores its period in the global Data(),
 * while AskFreeTimeRange() writes it back into the caller's strings.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QListWidget>
#include <QPushButton>

#include "book/Evaluation.h"
#include "dialogs/TimeRange.h"
#include "dialogs/ui/Fzeitber.h"
#include "dialogs/ui/fDrucken.h"
#include "rtl/Clock.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

class TimeRangeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 20 May 2026 is today for these tests; the year, month and dates expected below follow from
    // it.
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 5, 20), QTime(10, 0))));
    ResetData();
  }
  void TearDown() override {
    ResetData();
    // Takes the fixed clock away again so that it does not carry over into later tests of the same
    // process.
    InstallClock(nullptr);
  }
  // Changes the current item instead of sending a mouse click, so choosing the item that is
  // already current triggers nothing. The text must be in the list, as first() needs a match.
  static void Click(QListWidget* list, const QString& text) {
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).first());
  }
};

}  // namespace

TEST_F(TimeRangeDialogTest, OpensOnTodayAndTheCurrentYearIsOffered) {
  Tf_Zeitbereich dlg;
  EXPECT_EQ(dlg.windowTitle(), "Zeitbereich auswählen...");
  EXPECT_EQ(dlg.edStart->date(), QDate(2026, 5, 20));
  EXPECT_EQ(dlg.edEnd->date(), QDate(2026, 5, 20));
  EXPECT_EQ(dlg.lbYear->currentItem()->text(), "2026");
  EXPECT_EQ(dlg.lbYearTo->currentItem()->text(), "2026");
  EXPECT_EQ(dlg.lbMonth->currentItem()->text(), "Mai");
  EXPECT_EQ(TimeRangeYears(2020).first(), "2005");
  EXPECT_EQ(TimeRangeYears(2020).last(), "2025");
  // The last year is not at a fixed distance: 2020 gives 2025, five years on, while 2026 gives
  // 2027, one year on.
  EXPECT_EQ(TimeRangeYears(2026).last(), "2027");
}

TEST_F(TimeRangeDialogTest, YearAndMonthClicksFillThePickers) {
  Tf_Zeitbereich dlg;
  Click(dlg.lbYearTo, "2023");
  // Choosing the start year pulls the end year along, here from 2023 back to 2020, and selects
  // January to December.
  Click(dlg.lbYear, "2020");
  EXPECT_EQ(dlg.lbYearTo->currentItem()->text(), "2020");
  EXPECT_EQ(dlg.edStart->date(), QDate(2020, 1, 1));
  EXPECT_EQ(dlg.edEnd->date(), QDate(2020, 12, 31));

  Click(dlg.lbYear, "2024");
  Click(dlg.lbMonth, "Februar");
  Click(dlg.LbMonthTo, "Februar");
  EXPECT_EQ(dlg.edStart->date(), QDate(2024, 2, 1));
  EXPECT_EQ(dlg.edEnd->date(), QDate(2024, 2, 29));
  // The end month stays February, and its last day is worked out anew: 29 in the leap year 2024,
  // 28 in 2025.
  Click(dlg.lbYearTo, "2025");
  EXPECT_EQ(dlg.edEnd->date(), QDate(2025, 2, 28));
}

TEST_F(TimeRangeDialogTest, EndFollowsTheStartUntilItsCalendarWasUsed) {
  Tf_Zeitbereich dlg;
  dlg.edStart->setDate(QDate(2026, 6, 1));
  EXPECT_EQ(dlg.edEnd->date(), QDate(2026, 6, 1));
  // From here on the end counts as chosen by the user. Moving the start to 1 July leaves it at 1
  // June, before the start, which OK then refuses.
  dlg.edEndCloseUp();
  dlg.edStart->setDate(QDate(2026, 7, 1));
  EXPECT_EQ(dlg.edEnd->date(), QDate(2026, 6, 1));

  dlg.OKBtn->click();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Das Enddatum muss hinter dem Anfangsdatum liegen!"});
  EXPECT_TRUE(dlg.result() != mrOk);
  dlg.edEnd->setDate(QDate(2026, 7, 1));
  dlg.OKBtn->click();
  EXPECT_EQ(dlg.result(), mrOk) << "start and end on the same day";
  EXPECT_EQ(ToQDate(dlg.StartDate()), QDate(2026, 7, 1));
}

TEST_F(TimeRangeDialogTest, PrintRangeStoresThePeriodOnOkOnly) {
  // Two different marker values, so that a cancelled dialog that wrote either field would be
  // noticed.
  Data().PrintFrom = 5;
  Data().PrintTo = 6;
  {
    Tf_Drucken dlg;
    EXPECT_EQ(dlg.windowTitle(), "Zeitbereich drucken...");
    // Unlike the general range dialog, this one opens on the whole current month, 1 to 31 May.
    EXPECT_EQ(dlg.edStart->date(), QDate(2026, 5, 1));
    EXPECT_EQ(dlg.edEnd->date(), QDate(2026, 5, 31));
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(Data().PrintFrom, 5);
    EXPECT_EQ(Data().PrintTo, 6);
  }
  Tf_Drucken dlg;
  Click(dlg.lbYear, "2024");  // the whole year
  Click(dlg.LbMonthTo, "März");
  // Sent directly in place of a mouse action: a double click on the end month must act like OK.
  emit dlg.LbMonthTo->itemDoubleClicked(dlg.LbMonthTo->currentItem());
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(ToQDate(Data().PrintFrom), QDate(2024, 1, 1));
  EXPECT_EQ(ToQDate(Data().PrintTo), QDate(2024, 3, 31));
}

// The period lists of the evaluation and the search: "Zeitraum..." asks for the range; a cancelled
// range goes back to the whole period and keeps the range asked for before.
TEST_F(TimeRangeDialogTest, FreeRangeOfAPeriodListIsAskedOnlyForZeitraum) {
  const struct {
    const char* name;
    int chosen;
    bool ok;
    int asked;
    int item;
    QString von;
    QString bis;
  } cases[] = {
      {"range given", etZeitraum, true, 1, etZeitraum, "01.02.2024", "31.03.2024"},
      {"range cancelled", etZeitraum, false, 1, etGanzerZeitraum, "01.01.2020", "31.12.2020"},
      {"another period", etAktuellesJahr, true, 0, etAktuellesJahr, "01.01.2020", "31.12.2020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QComboBox cbTime;
    cbTime.addItems(EvaluationTimeItems());
    cbTime.setCurrentIndex(c.chosen);
    QString von = "01.01.2020", bis = "31.12.2020";
    TestUi().Calls.clear();
    TestUi().DialogHandler = [&c](QDialog& dialog) {
      auto& range = dynamic_cast<Tf_Zeitbereich&>(dialog);
      // The dates are set even when the dialog is then cancelled, which shows that von and bis
      // keep their old values.
      range.edStart->setDate(QDate(2024, 2, 1));
      range.edEnd->setDate(QDate(2024, 3, 31));
      return c.ok ? int(mrOk) : int(mrCancel);
    };
    AskFreeTimeRange(cbTime, von, bis, nullptr);
    EXPECT_EQ(TestUi().Texts("exec").size(), c.asked);
    EXPECT_EQ(cbTime.currentIndex(), c.item);
    EXPECT_EQ(von, c.von);
    EXPECT_EQ(bis, c.bis);
  }
  // The handler refers to an entry of cases, which ends with this test, so it must not stay
  // installed.
  TestUi().DialogHandler = nullptr;
}
