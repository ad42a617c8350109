/*
 * Checks the text input dialog, both through the functions that run it and on the widget itself,
 * together with its history list and window position. Handlers in the scripted UI play the user:
 * they look at the widgets, change them and return the button pressed. Outcomes are read from the
 * reference arguments and the recorded calls.
 */
#include "dialogs/ui/qv_Input.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "dialogs/qv_InputHistory.h"
#include "support/ScriptedUiServices.h"

namespace {

TEST(InputDialog, OkReturnsTheTextEvenWhenEmptyAndCancelKeepsTheValue) {
  QString shownPrompt, shownValue;
  // Starts as the opposite of what is expected, so the check also fails if the handler never runs.
  bool browseShown = true;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& input = dynamic_cast<TqvInput&>(dialog);
    shownPrompt = input.lbPrompt->text();
    shownValue = input.Text();
    browseShown = !input.bnDir->isHidden();
    input.edInput->setEditText("");
    return int(mrOk);
  };
  QString value = "Vorgabe";
  EXPECT_TRUE(InputDialog("Neue Person", "Bitte Name der Person eingeben", value, false));
  EXPECT_EQ(value, "");
  EXPECT_EQ(shownPrompt, "Bitte Name der Person eingeben");
  EXPECT_EQ(shownValue, "Vorgabe");
  EXPECT_FALSE(browseShown);
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Neue Person"});

  TestUi().DialogHandler = [](QDialog& dialog) {
    dynamic_cast<TqvInput&>(dialog).edInput->setEditText("verworfen");
    return int(mrCancel);
  };
  value = "bleibt";
  EXPECT_FALSE(InputDialog("Neue Person", "Bitte Name der Person eingeben", value, true));
  EXPECT_EQ(value, "bleibt");
}

TEST(InputDialog, CheckBoxShowsOnlyWithACaptionAndItsStateComesBack) {
  bool boxShown = true;
  QString info;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& input = dynamic_cast<TqvInput&>(dialog);
    boxShown = !input.cbOption->isHidden();
    info = input.lbMoreInfo->text();
    return int(mrOk);
  };
  QString value = "Wohnen";
  bool checked = true;
  // With an empty caption the box stays hidden and the caller's flag keeps its value.
  EXPECT_TRUE(InputDialogEx("Ändern: Wohnen", "Bitte Kategorienamen (Hauptkategorie) ändern", "Hinweis",
                            value, "", checked, false));
  EXPECT_FALSE(boxShown);
  EXPECT_TRUE(checked);
  EXPECT_EQ(info, "Hinweis");

  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& input = dynamic_cast<TqvInput&>(dialog);
    boxShown = !input.cbOption->isHidden();
    EXPECT_EQ(input.cbOption->text(), "Auch in Buchungen ändern");
    input.cbOption->setChecked(false);
    return int(mrOk);
  };
  EXPECT_TRUE(
      InputDialogEx("Ändern: Wohnen", "Bitte", "", value, "Auch in Buchungen ändern", checked, false));
  EXPECT_TRUE(boxShown);
  EXPECT_FALSE(checked);
}

TEST(InputDialog, OkKeepsANewTextInTheDropDownListAndTheBrowseButtonFillsIt) {
  TqvInput dialog;
  dialog.edInput->setEditText("Miete");
  dialog.bnOKClick();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_EQ(dialog.edInput->count(), 1);
  EXPECT_EQ(dialog.Text(), "Miete");

  // Only one answer is queued, so the second click on the browse button finds none and acts as
  // cancelled.
  TestUi().FileAnswers << "/home/anna/Belege";
  dialog.bnDirClick();
  EXPECT_EQ(dialog.Text(), "/home/anna/Belege");
  EXPECT_EQ(TestUi().Texts("dir"), QStringList{"Bitte wählen Sie ein Verzeichnis"});
  dialog.bnDirClick();  // cancelled: the text stays
  EXPECT_EQ(dialog.Text(), "/home/anna/Belege");
}

TEST(InputHistory, NewTextsAreAppendedAndTheOldestGoesAboveTwenty) {
  QStringList history{"Miete"};
  // A text that differs only in case counts as known and is not added.
  AddToInputHistory(history, "MIETE");
  EXPECT_EQ(history, QStringList{"Miete"});
  for (int i = 0; i < 30; ++i) AddToInputHistory(history, QString("Eintrag %1").arg(i));
  // "Miete" and thirty new entries make 31; the oldest ten go, which leaves "Eintrag 9" to
  // "Eintrag 29", 21 in all.
  EXPECT_EQ(history.size(), 21);
  EXPECT_EQ(history.last(), "Eintrag 29");
  EXPECT_EQ(history.first(), "Eintrag 9");
}

TEST(InputHistory, AWindowAtTheTopOfTheScreenOpensLower) {
  // A window up to 50 pixels below the upper edge of the screen moves down by 100. With the edge
  // at 25, a top of 70 is 45 away and becomes 170, while 80 is 55 away and stays.
  EXPECT_EQ(InputWindowTop(30, 0), 130);
  EXPECT_EQ(InputWindowTop(50, 0), 150);
  EXPECT_EQ(InputWindowTop(51, 0), 51);
  EXPECT_EQ(InputWindowTop(70, 25), 170);
  EXPECT_EQ(InputWindowTop(80, 25), 80);
}

}  // namespace
