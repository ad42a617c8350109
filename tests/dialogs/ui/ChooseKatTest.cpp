// The category choice: the remembered text and the dialog that ticks, keeps or drops it.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "dialogs/ChooseKat.h"
#include "dialogs/ui/fChooseKat.h"
#include "platform/UiServices.h"
#include "store/data.h"

namespace {

// Ticks are matched to these by position, so the flag lists in the tests below depend on this
// order.
const QStringList kEntries{"Auto", "Essen", "Wohnung", "Wohnung:Miete"};

// Builds the remembered form of a choice: names joined by character 1, which leaves the colon free
// for sub-categories.
QString Text(std::initializer_list<const char*> items) {
  QStringList parts;
  for (const char* item : items) parts << QString::fromUtf8(item);
  return parts.join(QChar(1));
}

// The category list and the remembered choice live in the global Data(), so it is reset before and
// after a test to keep choices from leaking into the next one.
class ChooseKatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetData();
    for (const QString& entry : kEntries) Data().KategorieList.Add(entry);
  }
  void TearDown() override { ResetData(); }
  static QStringList Checked(const Tf_ChooseKat& dlg) { return dlg.Ticked(); }
};

}  // namespace

TEST(ChooseKatTextTest, TicksAreJoinedAndReadBack) {
  // An unticked first entry leaves an empty first item.
  EXPECT_EQ(JoinKatWahl(kEntries, {false, true, false, true}), Text({"", "Essen", "Wohnung:Miete"}));
  EXPECT_EQ(JoinKatWahl(kEntries, {true, false, true, false}), Text({"Auto", "Wohnung"}));
  // With nothing ticked only the empty first item is left, which is an empty string.
  EXPECT_EQ(JoinKatWahl(kEntries, {false, false, false, false}), "");

  // Read back without regard to case; unknown and empty items are ignored.
  EXPECT_EQ(TicksOfKatWahl(kEntries, Text({"", "essen", "Gone", "WOHNUNG:MIETE"})),
            (QList<bool>{false, true, false, true}));
  // The result follows the order and spelling of the category list, not those of the remembered
  // text.
  EXPECT_EQ(ChosenOfKatWahl(kEntries, Text({"Wohnung", "auto"})), (QStringList{"Auto", "Wohnung"}));
  EXPECT_TRUE(ChosenOfKatWahl(kEntries, "").isEmpty());
}

TEST_F(ChooseKatTest, OkRemembersTheTicksForTheNextOpening) {
  {
    Tf_ChooseKat dlg;
    EXPECT_EQ(dlg.windowTitle(), "Kategorien auswählen...");
    ASSERT_EQ(dlg.lbKat->count(), 4);
    EXPECT_TRUE(Checked(dlg).isEmpty());
    dlg.lbKat->item(1)->setCheckState(Qt::Checked);
    dlg.lbKat->item(3)->setCheckState(Qt::Checked);
    dlg.bnOK->click();
    EXPECT_EQ(dlg.result(), mrOk);
  }
  EXPECT_EQ(Data().KatWahl, Text({"", "Essen", "Wohnung:Miete"}));

  // A category gone since is ignored; the others are ticked again.
  Data().KategorieList.Delete(Data().KategorieList.IndexOf("Essen"));
  // Ticks are found again by name: "Wohnung:Miete" has moved from position 3 to 2 since "Essen"
  // was deleted, and is still ticked.
  Tf_ChooseKat dlg;
  EXPECT_EQ(Checked(dlg), (QStringList{"Wohnung:Miete"}));
  dlg.BnYesClick();
  EXPECT_EQ(Checked(dlg).size(), 3);
  dlg.bnNo->click();
  EXPECT_TRUE(Checked(dlg).isEmpty());
}

// Both ways out must leave KatWahl alone even though the ticks were changed first, but they differ
// in result: the button gives mrAbort, Esc mrCancel.
TEST_F(ChooseKatTest, AbortAndEscKeepTheRememberedChoice) {
  Data().KatWahl = Text({"Auto"});
  Tf_ChooseKat dlg;
  dlg.BnYesClick();
  dlg.bnCancel->click();
  EXPECT_EQ(dlg.result(), mrAbort);
  EXPECT_EQ(Data().KatWahl, Text({"Auto"}));

  Tf_ChooseKat again;
  EXPECT_EQ(Checked(again), (QStringList{"Auto"}));
  again.bnNoClick();
  // QDialog calls reject when Esc is pressed, so this takes the same path without a key event.
  again.reject();
  EXPECT_EQ(again.result(), mrCancel);
  EXPECT_EQ(Data().KatWahl, Text({"Auto"}));
}
