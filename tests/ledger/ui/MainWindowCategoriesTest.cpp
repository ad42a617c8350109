// The pages "Kategorien" and "Empfaenger" driven through the main window: the tree fills when its
// page is shown, a rename reaches every booking, is saved and shows in the booking list; a
// category in use is not deleted; payees are added, renamed and deleted.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <algorithm>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "book/Payees.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/ManagementPanels.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// Runs the category and payee pages inside a real main window while scripted answers stand in for
// the user. A test first writes bookings or payees straight into the shared tables behind Data(),
// then opens the page, queues an answer and only then clicks, because the dialog is answered while
// the click is still being handled. Results are read from the widgets, the tables and the recorded
// dialog and message texts. The helpers are static because what they touch is either passed in or
// reached through Data() and TestUi().
class MainWindowCategoriesTest : public LedgerFixture {
 protected:
  // The next input dialog answers text (with the check box ticked when asked); nullopt cancels.
  static void AnswerInput(std::optional<QString> text, bool tick = false) {
    // Captured by value: the handler runs after this function has returned, when the page opens
    // its dialog.
    TestUi().DialogHandler = [text, tick](QDialog& dialog) {
      // A cast to a reference throws std::bad_cast if a different dialog opens, so a wrong dialog
      // is not silently answered.
      auto& input = dynamic_cast<TqvInput&>(dialog);
      if (!text)
        return int(mrCancel);
      input.edInput->setEditText(*text);
      input.cbOption->setChecked(tick);
      return int(mrOk);
    };
  }
  // Writes the record directly, past the booking dialog and the window. A test that looks at the
  // booking list afterwards has to refresh it itself.
  static void Book(TCSVTableList* table, const QString& category) {
    const int i = table->AddNewRecord();
    table->sfc("Datum", "01.03.2024", i);
    table->sfc("Kategorie", category, i);
    table->sfc("Aus", "10,00", i);
  }
  // One entry per booking, duplicates kept and sorted, so a comparison checks the number of
  // bookings as well but does not depend on their order. The expected lists include
  // "Anfangsbestand", which the accounts hold without Book having written it.
  static QStringList Categories(const TCSVTableList* table) {
    QStringList values;
    for (int i = 0; i < table->DataList.Count(); ++i) values << table->gfc("Kategorie", i);
    values.sort();
    return values;
  }
  // Top-level nodes in tree order, without sub categories; comparing two results therefore also
  // compares the order.
  static QStringList Roots(const QTreeWidget* tree) {
    QStringList roots;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) roots << tree->topLevelItem(i)->text(0);
    return roots;
  }
};

// Follows one rename through two accounts, the tree, the booking list and the saved file, then
// tries refused and accepted deletions on the same window. The steps build on each other: the
// selection left by one is what the next acts on.
TEST_F(MainWindowCategoriesTest, RenamingACategoryReachesEveryBookingTheFileAndTheBookingList) {
  // Declared outside the block because the file is read again after the window has been destroyed.
  QString dbFile;
  {
    Tfrm_Main window;
    window.show();
    dbFile = window.TF->Filename;
    window.MakeNewKontoFile("Sparbuch.konto", true);
    // Taken while the new account is still the current one. The pointer is used again after
    // Girokonto is loaded, which shows that the rename also reaches an account that is not open.
    TCSVTableList* spar = Data().CurrentKontoTable;
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
    TCSVTableList* giro = Data().CurrentKontoTable;
    // Three different forms: a main category with a sub, a bare main category, and a transfer,
    // which the rename must leave alone.
    Book(giro, "KFZ:Steuer");
    Book(spar, "KFZ");
    Book(giro, "Umbuchung nach:Sparbuch");
    window.RefreshBookings();

    window.bnKat->trigger();
    QTreeWidget* tree = window.KategorienPanel->TVKat;
    ASSERT_TRUE(Roots(tree).contains("KFZ"));
    // The transfer booked above carries this category, yet the tree does not offer it.
    EXPECT_FALSE(Roots(tree).contains("Umbuchung nach"));
    ASSERT_TRUE(window.KategorienPanel->SelectCategory("KFZ"));

    // The check box is ticked, as in the other renames here whose effect on bookings is checked.
    AnswerInput(QString("Auto"), true);
    window.KategorienPanel->bnKatEditClick();
    // Only the main part is replaced: "KFZ:Steuer" becomes "Auto:Steuer", and the transfer keeps
    // its text.
    EXPECT_EQ(Categories(giro), (QStringList{"Anfangsbestand", "Auto:Steuer", "Umbuchung nach:Sparbuch"}));
    EXPECT_EQ(Categories(spar), (QStringList{"Anfangsbestand", "Auto"}));
    EXPECT_EQ(window.KategorienPanel->SelectedCategory(), "Auto");
    // The save may still be pending after the click, so it is completed before the changed flag is
    // read.
    FinishPendingSave();
    EXPECT_FALSE(window.TF->IsChanged) << "saved at once";
    // The booking list shows the new name.
    const QAbstractItemModel* model = window.Buchungen->BookingList->sgBill->model();
    // Collects the text of all cells, so the check does not depend on which column shows the
    // category.
    QStringList shown;
    for (int r = 0; r < model->rowCount(); ++r)
      for (int c = 0; c < model->columnCount(); ++c) shown << model->index(r, c).data().toString();
    // The list shows the path with blanks around the colon, while the table stores "Auto:Steuer".
    EXPECT_TRUE(shown.contains("Auto : Steuer")) << shown.join("|").toStdString();

    // Renaming into a reserved name is refused with a message.
    AnswerInput(QString("Splittbuchung"), true);
    window.KategorienPanel->bnKatEditClick();
    EXPECT_EQ(Categories(spar), (QStringList{"Anfangsbestand", "Auto"}));
    // The count covers the messages recorded up to here, so it also shows that the successful
    // rename gave none.
    EXPECT_EQ(TestUi().Texts("message").size(), 1);

    // A category in use is not deleted, after the question.
    TestUi().MessageAnswers = {mrYes};
    // "Auto" is still selected after the refused rename. The question is answered with yes, so it
    // is the booking check that stops the deletion, not the answer.
    window.KategorienPanel->bnKatDeleteClick();
    EXPECT_EQ(TestUi().Texts("dialog").last(),
              "Wollen Sie die gewählte Hauptkategorie \"Auto\" wirklich löschen?"
              "\r\rACHTUNG: Auch alle Unterkategorien werden dann gelöscht!!!");
    EXPECT_TRUE(TestUi().Texts("message").last().startsWith("Die Kategorie \r\rAuto\r\rkann nicht gelöscht"));
    EXPECT_TRUE(Roots(tree).contains("Auto"));

    // An unused one is: the node before it is selected.
    AnswerInput(QString("Zzz-Test"));
    window.KategorienPanel->bnAddMainkatClick();
    ASSERT_EQ(window.KategorienPanel->SelectedCategory(), "Zzz-Test");
    // Taken before the deletion, since the name can no longer be located afterwards.
    const QStringList flat = window.KategorienPanel->FlatCategories();
    TestUi().MessageAnswers = {mrYes};
    window.KategorienPanel->bnKatDeleteClick();
    EXPECT_FALSE(Roots(tree).contains("Zzz-Test"));
    // With "Zzz-Test" at index n, entry n - 1 is expected. The name must not come first in the
    // list, or the index would be -1.
    EXPECT_EQ(window.KategorienPanel->SelectedCategory(), flat[flat.indexOf("Zzz-Test") - 1]);

    // Reserved categories are neither renamed nor deleted nor given sub categories, and nothing is
    // asked.
    ASSERT_TRUE(window.KategorienPanel->SelectCategory("Anfangsbestand"));
    // Counts recorded calls of whatever kind, so an unchanged number after the three clicks rules
    // out a question as well as a message.
    const int asked = TestUi().Calls.size();
    window.KategorienPanel->bnKatEditClick();
    window.KategorienPanel->bnKatDeleteClick();
    window.KategorienPanel->bnAddSubKatClick();
    EXPECT_EQ(TestUi().Calls.size(), asked);
    window.close();
  }
  TCSVTableFile reread;
  ASSERT_TRUE(LoadKontenDB(reread, Data(), dbFile));
  // Looked up again after loading; the pointer of the same name inside the block belonged to the
  // earlier load.
  TCSVTableList* spar = FindKonto(Data(), "Sparbuch")->csvlKonto;
  EXPECT_EQ(Categories(spar), (QStringList{"Anfangsbestand", "Auto"}));
  // IndexOF gives a negative value when nothing matches, so 0 already counts as found.
  EXPECT_GE(Data().KategorienTable->IndexOF("Kategorie", "Auto:Steuer", false), 0);
  EXPECT_LT(Data().KategorienTable->IndexOF("Kategorie", "KFZ", false), 0);
  // reread is local to the test, so the data loaded through it is released before it goes out of
  // scope.
  ReleaseDatabase(reread, Data());
}

// A main category renamed into one that exists in another spelling joins it: the tree shows one
// node, selected, with the subs of both.
TEST_F(MainWindowCategoriesTest, RenamingIntoAnotherSpellingOfACategoryJoinsAndSelectsIt) {
  Tfrm_Main window;
  window.show();
  TCSVTableList* giro = Data().CurrentKontoTable;
  Book(giro, "KFZ:Steuer");
  Book(giro, "Auto:Maut");
  window.RefreshBookings();
  window.bnKat->trigger();
  ASSERT_TRUE(window.KategorienPanel->SelectCategory("KFZ"));
  AnswerInput(QString("auto"), true);
  window.KategorienPanel->bnKatEditClick();
  // The spelling that already exists wins over the typed "auto": "KFZ:Steuer" becomes
  // "Auto:Steuer" beside the untouched "Auto:Maut".
  EXPECT_EQ(Categories(giro), (QStringList{"Anfangsbestand", "Auto:Maut", "Auto:Steuer"}));
  EXPECT_EQ(window.KategorienPanel->SelectedCategory(), "Auto");
  const QStringList roots = Roots(window.KategorienPanel->TVKat);
  // count and contains compare exactly, including case, so the lower-case spelling needs its own
  // check.
  EXPECT_EQ(roots.count("Auto"), 1);
  EXPECT_FALSE(roots.contains("auto"));
  EXPECT_FALSE(roots.contains("KFZ"));
}

// Another account of the same database brings no categories of its own: the tree stays as it
// was built (expanded nodes included), and no account is read for categories again.
TEST_F(MainWindowCategoriesTest, SwitchingTheAccountKeepsTheCategoryTree) {
  Tfrm_Main window;
  window.show();
  window.MakeNewKontoFile("Sparbuch.konto", true);
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Book(Data().CurrentKontoTable, "KFZ:Steuer");
  window.bnKat->trigger();
  QTreeWidget* tree = window.KategorienPanel->TVKat;
  ASSERT_TRUE(Roots(tree).contains("KFZ"));
  // Kept only to compare addresses. It is never dereferenced after the switch, so the check holds
  // even if the tree had been rebuilt and the item freed.
  const QTreeWidgetItem* first = tree->topLevelItem(0);
  ASSERT_TRUE(window.LoadkontofileEx("Sparbuch"));
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  EXPECT_EQ(tree->topLevelItem(0), first) << "not built anew";
  EXPECT_TRUE(Roots(tree).contains("KFZ"));
  window.close();
}

// Takes payees through add, rename and delete, checking the list, the table behind it and the
// position shown in the status bar.
TEST_F(MainWindowCategoriesTest, PayeesAreAddedRenamedAndDeletedOnTheirPage) {
  Tfrm_Main window;
  window.show();
  // Added before the page is opened, so that the list holds this one name when it is first filled.
  Data().EmpfaengerTable->sfc("Name", "Netto", Data().EmpfaengerTable->AddNewRecord());
  window.findChild<QAction*>("bnEmpf")->trigger();
  QListWidget* list = window.EmpfaengerPanel->lbEmpfaenger;
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(window.osbPanels0->text(), " Empfänger: 1 von 1");

  AnswerInput(QString("Aldi"));
  window.EmpfaengerPanel->bnNewUserClick();
  // The newer name stands first, so list rows do not follow the order of the table's records.
  EXPECT_EQ(list->item(0)->text(), "Aldi");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(window.osbPanels0->text(), " Empfänger: 1 von 2");

  // A selection change shows its position in the status bar.
  list->setCurrentRow(1);
  EXPECT_EQ(window.osbPanels0->text(), " Empfänger: 2 von 2");
  AnswerInput(QString("Edeka"));
  window.EmpfaengerPanel->bnEditUserClick();
  EXPECT_EQ(list->item(1)->text(), "Edeka");
  // List row 1 belongs to table record 0, the former "Netto". Using the row as a record index
  // would have renamed "Aldi" instead.
  EXPECT_EQ(Data().EmpfaengerTable->gfc("Name", 0), "Edeka");

  // The answers are used in order: the first click gets no and keeps both names, the second gets
  // yes and deletes.
  TestUi().MessageAnswers = {mrNo, mrYes};
  window.EmpfaengerPanel->bnDeleteUserClick();
  EXPECT_EQ(list->count(), 2);
  window.EmpfaengerPanel->bnDeleteUserClick();
  EXPECT_EQ(TestUi().Texts("dialog").last(),
            "Wollen Sie den gewählten Empfänger \r\rEdeka\r\rwirklich löschen?");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Aldi");
  EXPECT_EQ(Data().EmpfaengerTable->IndexOF("Name", "Edeka", false), -1);
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged) << "saved at once";
  window.close();
}

// The page's own wiring: a double click edits, "Aus Konten hinzufügen" takes in the bookings'
// payees, selects the first name and saves.
TEST_F(MainWindowCategoriesTest, DoubleClicksEditAndPayeesComeFromTheBookings) {
  Tfrm_Main window;
  window.show();
  TCSVTableList* giro = Data().CurrentKontoTable;
  ASSERT_NE(giro, nullptr);
  // Written field by field because Book sets no payee.
  const int booking = giro->AddNewRecord();
  giro->sfc("Datum", "01.03.2024", booking);
  giro->sfc("Empfänger", "Zahnarzt", booking);
  giro->sfc("Aus", "10,00", booking);

  window.findChild<QAction*>("bnEmpf")->trigger();
  QListWidget* list = window.EmpfaengerPanel->lbEmpfaenger;
  const int before = list->count();
  // Clicks the button instead of calling a slot, so that the connection is tested too.
  window.EmpfaengerPanel->bnAddEmpfFromAccounts->click();
  const QStringList names = PayeeDisplayList(Data().EmpfaengerList);
  EXPECT_GT(list->count(), before);
  EXPECT_EQ(list->count(), names.size());
  EXPECT_TRUE(names.contains("Zahnarzt"));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(window.osbPanels0->text(), QString(" Empfänger: 1 von %1").arg(list->count()));
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged) << "saved at once";

  // The position in the display list serves as the row in the widget, so both must have the same
  // order.
  const int zahnarzt = names.indexOf("Zahnarzt");
  list->setCurrentRow(zahnarzt);
  AnswerInput(QString("Zahnärztin"));
  // Emitting the signal tests the connection without a mouse event; the row was made current
  // first, as a real double click would do.
  emit list->itemDoubleClicked(list->item(zahnarzt));
  EXPECT_TRUE(PayeeDisplayList(Data().EmpfaengerList).contains("Zahnärztin"));

  window.bnKat->trigger();
  QTreeWidget* tree = window.KategorienPanel->TVKat;
  ASSERT_GT(tree->topLevelItemCount(), 0);
  QTreeWidgetItem* node = nullptr;
  // Stops at the first category that is not protected, since a protected one would open no dialog
  // to answer.
  for (int i = 0; i < tree->topLevelItemCount() && !node; ++i)
    if (!IsProtectedCategoryPath(tree->topLevelItem(i)->text(0)))
      node = tree->topLevelItem(i);
  ASSERT_NE(node, nullptr);
  tree->setCurrentItem(node);
  AnswerInput(QString("Umbenannt"));
  emit tree->itemDoubleClicked(node, 0);
  EXPECT_EQ(window.KategorienPanel->SelectedCategory(), "Umbenannt");
  window.close();
}

// Sends invalid names through the three add buttons and expects one exact message each, with
// nothing added anywhere.
TEST_F(MainWindowCategoriesTest, NewNamesAreCheckedAsRenamedOnesAre) {
  Tfrm_Main window;
  window.show();
  window.bnKat->trigger();
  QTreeWidget* tree = window.KategorienPanel->TVKat;
  const QStringList rootsBefore = Roots(tree);
  // A category that takes sub categories (the reserved ones take none).
  const auto ordinary = std::find_if(rootsBefore.begin(), rootsBefore.end(),
                                     [](const QString& root) { return !IsProtectedCategoryPath(root); });
  ASSERT_NE(ordinary, rootsBefore.end());
  // Adding a sub category needs a selected parent that accepts one; under a reserved category the
  // click would end without the expected message.
  ASSERT_TRUE(window.KategorienPanel->SelectCategory(*ordinary));
  const int categoriesBefore = Data().KategorieList.Count();
  const int payeesBefore = Data().EmpfaengerList.Count();
  QPushButton* const addMain = window.KategorienPanel->bnAddMainkat;
  QPushButton* const addSub = window.KategorienPanel->bnAddSubKat;
  // The payee page is not the one on show, but click() also works on a hidden button as long as it
  // is enabled.
  QPushButton* const newPayee = window.EmpfaengerPanel->bnNewUser;
  const struct {
    QPushButton* button;
    QString name;
    QString message;
  } cases[] = {
      {addMain, "Umbuchung nach",
       "Der Name \"Umbuchung nach\" ist für das Programm reserviert und kann nicht vergeben werden."},
      {addMain, "Haus:Garten", "Der Name darf keinen Doppelpunkt (:) enthalten."},
      {addMain, "  ", "Bitte geben Sie einen Namen ein."},
      {addSub, "a:b", "Der Name darf keinen Doppelpunkt (:) enthalten."},
      {addSub, " ", "Bitte geben Sie einen Namen ein."},
      {newPayee, "   ", "Bitte geben Sie einen Namen ein."},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so the comparison below sees only this case's messages and fails if
    // there is a second one.
    TestUi().Calls.clear();
    AnswerInput(c.name);
    c.button->click();
    EXPECT_EQ(TestUi().Texts("message"), QStringList{c.message}) << c.name.toStdString();
  }
  EXPECT_EQ(Data().KategorieList.Count(), categoriesBefore);
  EXPECT_EQ(Roots(tree), rootsBefore);
  EXPECT_EQ(Data().EmpfaengerList.Count(), payeesBefore);
  window.close();
}

// A name is taken as the booking dialog takes a category: without the blanks typed around it, so
// that no category looks like another one in the tree and the lists.
TEST_F(MainWindowCategoriesTest, NamesAreTakenWithoutTheBlanksAroundThem) {
  Tfrm_Main window;
  window.show();
  TCSVTableList* giro = Data().CurrentKontoTable;
  Book(giro, "KFZ:Steuer");
  window.RefreshBookings();
  window.bnKat->trigger();
  TCategoriesPanel* page = window.KategorienPanel;
  // The cases depend on their order: "Garten" must exist before it gets "Beete", and "Auto:Steuer"
  // exists only after "KFZ" has been renamed. When a sub category is renamed, only its last part
  // is entered, so " Kfz-Steuer" gives "Auto:Kfz-Steuer".
  const struct {
    const char* select;
    QPushButton* button;
    const char* entered;
    const char* selected;
  } cases[] = {
      {"KFZ", page->bnAddMainkat, " Garten ", "Garten"},
      {"Garten", page->bnAddSubKat, " Beete ", "Garten:Beete"},
      {"KFZ", page->bnKatEdit, "Auto ", "Auto"},
      {"Auto:Steuer", page->bnKatEdit, " Kfz-Steuer", "Auto:Kfz-Steuer"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(page->SelectCategory(c.select)) << c.select;
    AnswerInput(QString(c.entered), true);
    c.button->click();
    EXPECT_EQ(page->SelectedCategory(), c.selected) << c.entered;
  }
  // The one booking went through both renames: "KFZ:Steuer", then "Auto:Steuer", then
  // "Auto:Kfz-Steuer".
  EXPECT_EQ(Categories(giro), (QStringList{"Anfangsbestand", "Auto:Kfz-Steuer"}));
  for (const QString& category : Data().KategorieList.ToQStringList())
    EXPECT_EQ(category, category.trimmed());

  // A reserved name stays reserved with blanks around it.
  ASSERT_TRUE(page->SelectCategory("Garten"));
  TestUi().Calls.clear();
  AnswerInput(QString(" Splittbuchung "), true);
  page->bnKatEditClick();
  // The message quotes the name without its blanks, so trimming comes before the check for
  // reserved names.
  EXPECT_EQ(
      TestUi().Texts("message"),
      QStringList{
          "Der Name \"Splittbuchung\" ist für das Programm reserviert und kann nicht vergeben werden."});
  EXPECT_TRUE(Roots(page->TVKat).contains("Garten"));
}

}  // namespace
