// The bulk edit window: a new start and Esc ask before confirmed changes are dropped or written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "book/SuperEdit.h"
#include "book/SuperEditFixture.h"
#include "dialogs/ui/fSuperEdit.h"
#include "store/QV_Table.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

class SuperEditWindowTest : public SuperEditFixture {
 protected:
  // Starts a run that writes "Vermieter" into every payee and confirms its first change.
  static void ConfirmFirstPayeeChange(Tf_SuperEdit& dlg) {
    dlg.cbField->setCurrentText("Empfänger");
    dlg.cbConditioQuestion->setCurrentIndex(0);
    dlg.cbResult->setCurrentIndex(saErsetze);
    dlg.edRes->setText("Vermieter");
    dlg.bnStartStop->click();
    dlg.YesGo->click();
  }
};

}  // namespace

TEST_F(SuperEditWindowTest, NewStartAsksBeforeDroppingMarkedChanges) {
  Book("1", "Haus AG");
  Book("2", "Haus AG");
  Tf_SuperEdit dlg(*giro, "Girokonto", All());
  ConfirmFirstPayeeChange(dlg);
  dlg.bnStartStop->click();  // stop after one confirmed change
  ASSERT_EQ(dlg.Marked().size(), 1);

  // "Nein": the run does not start and the confirmed change stays marked.
  TestUi().MessageAnswers = {mrNo};
  dlg.bnStartStop->click();
  EXPECT_EQ(TestUi().Texts("dialog").size(), 1);
  EXPECT_EQ(dlg.bnStartStop->text(), "Start");
  EXPECT_EQ(dlg.Marked().size(), 1);

  // "Ja": a new run from the bookings as they are.
  TestUi().MessageAnswers = {mrYes};
  dlg.bnStartStop->click();
  EXPECT_EQ(dlg.bnStartStop->text(), "Stop");
  EXPECT_TRUE(dlg.Marked().isEmpty());
}

TEST_F(SuperEditWindowTest, EscAfterConfirmedChangesAsksWhetherToApplyThem) {
  const struct {
    int answer;
    bool closed;
    QString payee;
  } cases[] = {{mrCancel, false, "Haus AG"}, {mrNo, true, "Haus AG"}, {mrYes, true, "Vermieter"}};
  for (const auto& c : cases) {
    giro->DataList.Clear();
    const int idx = Book("1", "Haus AG");
    Tf_SuperEdit dlg(*giro, "Girokonto", All());
    ConfirmFirstPayeeChange(dlg);
    ASSERT_EQ(dlg.Marked().size(), 1);
    TestUi().Calls.clear();
    TestUi().MessageAnswers = {c.answer};
    dlg.setResult(-1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &esc);
    EXPECT_EQ(TestUi().Texts("dialog").size(), 1) << c.answer;
    EXPECT_EQ(dlg.result() != -1, c.closed) << c.answer;
    EXPECT_EQ(giro->gfc("Empfänger", idx), c.payee) << c.answer;
  }
}
