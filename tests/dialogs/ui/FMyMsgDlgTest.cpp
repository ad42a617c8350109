/*
 * Checks the question box with an optional check box: which answer MyMessageDlg returns and how
 * the state of the box reaches the caller's variable. Two tests answer through DialogHandler in
 * place of a modal run; the Esc test sends the key straight to a dialog of its own.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dialogs/ui/FMyMsgDlg.h"
#include "support/ScriptedUiServices.h"

TEST(MyMessageDlg, ShowsTheQuestionAndReturnsTheAnswerWithTheCheckBox) {
  QString shownText;
  bool boxVisible = false;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = static_cast<TF_MyMsgDlg&>(d);
    shownText = dlg.lbInfo->toPlainText();
    boxVisible = !dlg.cbOption->isHidden();
    dlg.cbOption->setChecked(true);
    dlg.bnOK->click();
    return dlg.result();
  };
  bool checked = false;
  // OK comes back as mrYes, and carriage returns in the text are shown as line breaks, so two of
  // them make a blank line.
  EXPECT_EQ(MyMessageDlg("Rückfrage vor Löschen", "Zeile 1\r\rZeile 2", "Gegenbuchung löschen", checked),
            mrYes);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(boxVisible);
  EXPECT_EQ(shownText, "Zeile 1\n\nZeile 2");
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Rückfrage vor Löschen"});
}

TEST(MyMessageDlg, EscapeAnswersNo) {
  TF_MyMsgDlg dlg;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(&dlg, &esc);
  EXPECT_EQ(dlg.result(), mrNo);
}

TEST(MyMessageDlg, NoAndClosingAreNotYes) {
  bool checked = false;
  TestUi().DialogHandler = [](QDialog& d) {
    static_cast<TF_MyMsgDlg&>(d).bnESC->click();
    return d.result();
  };
  EXPECT_EQ(MyMessageDlg("x", "y", "", checked), mrNo);
  // Stands for a closed window: mrCancel is passed on as it is, so callers should test for mrYes
  // and not for mrNo.
  TestUi().DialogHandler = [](QDialog&) { return mrCancel; };
  EXPECT_EQ(MyMessageDlg("x", "y", "", checked), mrCancel);
  EXPECT_FALSE(checked);
}
