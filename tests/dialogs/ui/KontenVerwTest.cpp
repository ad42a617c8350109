/*
 * Drives the account management dialog and the windows it opens against a database file in a
 * temporary folder, with scripted answers in place of a user. A test puts its replies into
 * TestUi() first and then calls a click method, because the whole exchange with the opened windows
 * runs inside that call. Afterwards it compares the list rows, the accounts held in the global
 * Data() and the counters saves and shown. What reached the disk is checked only after
 * FinishPendingSave(), since a save may still be pending when the click returns.
 */
#include "dialogs/ui/fKontenVerw.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "dialogs/ui/fKontoProp.h"
#include "dialogs/ui/fPersonenVerw.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "store/QV_Table.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

// An open database written to a temporary folder: Giro (current), Kasse, Sparbuch; saves counted.
class KontenVerwTest : public ::testing::Test {
 protected:
  // Declared before tf and so destroyed after it: the folder outlives the table file that was
  // written into it.
  QTemporaryDir dir;
  TCSVTableFile tf;
  // Raised by the AutoBackup callback, so it tells how often a save ran, not what was written.
  // SetUp() sets it back to 0 after its own saves.
  int saves = 0;
  int shown = 0;  // the main window was asked to show the account again
  // Used up from the front by the handler of AnswerDialogs(). Once it is empty, further input
  // dialogs are cancelled.
  QStringList inputs;

  void SetUp() override {
    // Data() is global, so whatever an earlier test left there has to go before this database is
    // set up.
    ResetData();
    TDataState& data = Data();
    data.TF = &tf;
    data.Datapath = dir.path();
    data.AutoBackup = [this](const QString&) {
      ++saves;
      return BackupStep();
    };
    const TDateTime today = EncodeDate(2024, 3, 4);
    NewKontenDB(tf, data, dir.path() + "/Haushalt.dbKonto", QString(), today);
    // The new database already comes with one account. It is renamed here, which gives the tests a
    // known first row.
    RenameKonto(tf, data, *data.KontoList[0], "Giro");
    AddNewKonto(tf, data, "Kasse.konto", today);
    AddNewKonto(tf, data, "Sparbuch.konto", today);
    // The tests count on Giro being the current account at the start, whichever one was handled
    // last.
    SelectKonto(data, "Giro");
    // Written as the program writes it: a file written around it would count as another program's.
    tf.IsChanged = true;
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    FinishPendingSave();
    saves = 0;  // the rename above saved as a command of its own
  }
  void TearDown() override {
    // Has to come before ResetData(), because it works on the Data() state that belongs to tf.
    ReleaseDatabase(tf, Data());
    ResetData();
  }

  // Plays the main window's part. NewKonto creates and saves the account itself and returns false
  // for a name already in use, which leaves the list as it was; KontoChanged only counts.
  KontenVerwHooks Hooks() {
    KontenVerwHooks hooks;
    hooks.NewKonto = [this](const QString& title) {
      const QString refused = DuplicateKontoNameError(Data(), KontoNameFromTitle(title));
      if (!refused.isEmpty())
        return false;
      AddNewKonto(tf, Data(), title, EncodeDate(2024, 3, 4));
      SaveDataFile();
      return true;
    };
    hooks.KontoChanged = [this] { ++shown; };
    return hooks;
  }
  static QStringList Rows(const Tf_Konten& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.lbKonten->count(); ++i) rows << dialog.lbKonten->item(i)->text();
    return rows;
  }
  static void Select(Tf_Konten& dialog, const QString& name) {
    // value(0) yields a null item when no row has this name, where first() would need a match.
    dialog.lbKonten->setCurrentItem(dialog.lbKonten->findItems(name, Qt::MatchExactly).value(0));
  }
  // The input dialog answers with the next text of inputs; the rename window with edNew := rename.
  void AnswerDialogs(const QString& rename = QString(), int renameResult = mrOk) {
    // The window's class decides the answer, and a window of another class is cancelled. rename
    // and renameResult are captured by value because the handler runs long after this call has
    // returned. The int() casts give all returns one type, as the lambda's deduced return type
    // needs.
    TestUi().DialogHandler = [this, rename, renameResult](QDialog& dialog) {
      if (auto* input = dynamic_cast<TqvInput*>(&dialog)) {
        if (inputs.isEmpty())
          return int(mrCancel);
        input->edInput->setEditText(inputs.takeFirst());
        return int(mrOk);
      }
      if (auto* renaming = dynamic_cast<Tf_RenameKonto*>(&dialog)) {
        renaming->edNew->setText(rename);
        // The new name is typed even when the result is mrCancel, so a test can show that a
        // cancelled text is ignored.
        return renameResult;
      }
      return int(mrCancel);
    };
  }
};

TEST_F(KontenVerwTest, ListsTheAccountsAndCreatesNewOnes) {
  Tf_Konten dialog(Hooks());
  EXPECT_EQ(dialog.windowTitle(), "Kontenverwaltung...");
  EXPECT_EQ(dialog.lbKontenCaption->text(), "Konten");
  EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch"}));
  EXPECT_EQ(dialog.lbKonten->currentRow(), 0);

  inputs = {"Reise"};
  AnswerDialogs();
  Data().NewKontoName = "Vorschlag";
  QString proposed, label;
  // The wrapper reads the proposed text and the label before it passes the dialog on, since the
  // wrapped handler overwrites the text. It refers to locals of this test and is replaced by the
  // next AnswerDialogs().
  auto handler = TestUi().DialogHandler;
  TestUi().DialogHandler = [&](QDialog& d) {
    proposed = dynamic_cast<TqvInput&>(d).Text();
    label = dynamic_cast<TqvInput&>(d).lbInput->text();
    return handler(d);
  };
  dialog.bnNewKontoClick();
  EXPECT_EQ(proposed, "Vorschlag");
  EXPECT_EQ(label, "Kontoname:");
  EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch", "Reise"}));
  EXPECT_EQ(dialog.lbKonten->currentItem()->text(), "Reise");
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Reise");
  EXPECT_EQ(Data().CurrentKontoTable->TableName, "Reise.konto");
  EXPECT_EQ(Data().NewKontoName, "Reise") << "proposed next time";
  // The one save comes from the NewKonto hook; the dialog adds none of its own.
  EXPECT_EQ(saves, 1);

  // A blank name, a name that exists (the hook refuses it) and Abbrechen add nothing.
  inputs = {"  ", "KASSE"};
  // Two texts serve three clicks: the first gives the blank name, the second KASSE, and the third
  // finds inputs empty and is cancelled.
  AnswerDialogs();
  Select(dialog, "Kasse");
  dialog.bnNewKontoClick();
  // Even a click that adds nothing moves the choice, here from Kasse in row 1 to row 0.
  EXPECT_EQ(dialog.lbKonten->currentRow(), 0);
  dialog.bnNewKontoClick();
  dialog.bnNewKontoClick();
  EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch", "Reise"}));
  EXPECT_EQ(Data().KontoList.size(), 4);
  EXPECT_EQ(saves, 1);
}

TEST_F(KontenVerwTest, RenameAdjustsTransfersAndSavesOnce) {
  TCSVTableList* kasse = FindKonto(Data(), "Kasse")->csvlKonto;
  const int transfer = kasse->AddNewRecord();
  // A transfer names the other account inside its category text, so renaming Giro has to rewrite
  // this booking in Kasse as well.
  kasse->sfc("Kategorie", "Umbuchung von:Giro", transfer);
  Tf_Konten dialog(Hooks());
  QString shownOld;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& renaming = dynamic_cast<Tf_RenameKonto&>(d);
    shownOld = renaming.edOld->text();
    EXPECT_FALSE(renaming.edOld->isEnabled());
    // The blanks around the name must be trimmed: the row and the transfer category below both
    // read Haushalt without them.
    renaming.edNew->setText(" Haushalt ");
    return int(mrOk);
  };
  dialog.bnRenameKontoClick();
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Kontoname ändern..."});
  EXPECT_EQ(shownOld, "Giro");
  EXPECT_EQ(Rows(dialog), (QStringList{"Haushalt", "Kasse", "Sparbuch"}));
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Haushalt");
  EXPECT_EQ(kasse->gfc("Kategorie", transfer), "Umbuchung von:Haushalt");
  // Account name and transfer category change together and are covered by a single save.
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(shown, 1);
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged) << "written";
}

TEST_F(KontenVerwTest, RefusedNewNamesChangeNothingAndSaveNothing) {
  const struct {
    QString name;
    QString message;
  } cases[] = {
      {"Haus:halt", "Unzulässige Zeichen im Namen: \". \\ : /\""},
      {"sparbuch",
       "Ein Konto mit dem Namen \"Sparbuch\" gibt es bereits. Bitte wählen Sie einen anderen Namen."},
  };
  Tf_Konten dialog(Hooks());
  for (const auto& c : cases) {
    // The call log keeps growing, so it is emptied for the message check to see this case alone.
    TestUi().Calls.clear();
    AnswerDialogs(c.name);
    dialog.bnRenameKontoClick();
    // Names are compared without regard to case, and the message quotes the existing spelling:
    // typing sparbuch reports Sparbuch.
    EXPECT_EQ(TestUi().Texts("message"), QStringList{c.message});
    EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch"}));
    EXPECT_EQ(Data().KontoList[0]->csvlKonto->TableName, "Giro.konto");
    EXPECT_EQ(saves, 0);
  }
  // Abbrechen and a blank name change nothing (the database is still saved).
  AnswerDialogs("Neu", mrCancel);
  dialog.bnRenameKontoClick();
  AnswerDialogs("   ");
  dialog.bnRenameKontoClick();
  EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch"}));
}

TEST_F(KontenVerwTest, DeleteAsksFirstAndRemovesTheAccount) {
  Tf_Konten dialog(Hooks());
  Select(dialog, "Giro");
  TestUi().MessageAnswers = {mrNo};
  dialog.bnDelKontoClick();
  EXPECT_EQ(TestUi().Texts("dialog"),
            QStringList{"Wollen Sie die gewählte Kontendatei Giro wirklich löschen?"});
  EXPECT_EQ(Data().KontoList.size(), 3);
  EXPECT_EQ(saves, 0);

  TestUi().MessageAnswers = {mrYes};
  dialog.bnDelKontoClick();
  EXPECT_EQ(Rows(dialog), (QStringList{"Kasse", "Sparbuch"}));
  // The deleted account was the current one, so the next one takes its place and the main window
  // is told once.
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Kasse");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(saves, 1);

  // Read into a table file of its own: tf would lack the account in memory even if the file still
  // held it.
  TCSVTableFile reread;
  FinishPendingSave();
  ASSERT_TRUE(reread.LoadFromFile(tf.Filename, QString()));
  QStringList titles;
  for (const TCSVTableList* t : reread.TheTableList) titles << t->TableName;
  // The loaded tables are freed by the test; titles already holds copies of their names.
  qDeleteAll(reread.TheTableList);
  EXPECT_FALSE(titles.contains("Giro.konto"));
  EXPECT_TRUE(titles.contains("Kasse.konto"));
}

TEST_F(KontenVerwTest, LastAccountIsNotDeleted) {
  Tf_Konten dialog(Hooks());
  TestUi().MessageAnswers = {mrYes, mrYes};
  Select(dialog, "Giro");
  dialog.bnDelKontoClick();
  Select(dialog, "Kasse");
  dialog.bnDelKontoClick();
  ASSERT_EQ(Rows(dialog), QStringList{"Sparbuch"});

  // Drops the questions of the two deletions above, which would otherwise make the check for no
  // question fail.
  TestUi().Calls.clear();
  TestUi().MessageAnswers = {mrYes};
  Select(dialog, "Sparbuch");
  dialog.bnDelKontoClick();
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{
                "Das letzte Konto kann nicht gelöscht werden: eine Datenbank braucht mindestens ein Konto."});
  EXPECT_TRUE(TestUi().Texts("dialog").isEmpty()) << "refused before the question";
  EXPECT_EQ(Rows(dialog), QStringList{"Sparbuch"});
  ASSERT_EQ(Data().KontoList.size(), 1);
  EXPECT_EQ(Data().CurrentKonto, Data().KontoList[0]);
}

// An older file may hold two accounts of one name; the command acts on the row chosen, never on
// the first account of that name with all its bookings.
TEST_F(KontenVerwTest, CommandsActOnTheChosenRowOfTwoAccountsOfOneName) {
  enum class Command { Properties, Rename, Delete };
  for (const Command command : {Command::Properties, Command::Rename, Command::Delete}) {
    SCOPED_TRACE(int(command));
    // The test framework has already run SetUp() once and will run TearDown() after the last
    // command, so this order keeps the two paired. The fixture object itself stays, and with it
    // dir and shown.
    TearDown();  // a fresh database per command
    SetUp();
    TCSVTableList* first = FindKonto(Data(), "Giro")->csvlKonto;
    // Added directly, past the duplicate check that the NewKonto hook makes, since that check
    // would refuse GIRO beside Giro.
    TCSVTableList* second = AddNewKonto(tf, Data(), "GIRO.konto", EncodeDate(2024, 3, 4))->csvlKonto;
    SelectKonto(Data(), "Giro");
    Tf_Konten dialog(Hooks());
    ASSERT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch", "GIRO"}));
    // Chosen by row number, because the name is what the two accounts share. Row 3 is the second
    // of them.
    dialog.lbKonten->setCurrentRow(3);
    TestUi().MessageAnswers = {mrYes};
    // One handler serves the properties and the rename window; deleting asks a question instead
    // and takes mrYes from MessageAnswers.
    TestUi().DialogHandler = [](QDialog& d) {
      if (auto* prop = dynamic_cast<Tf_KontoProp*>(&d))
        prop->edKontonummer->setText("4711");
      if (auto* renaming = dynamic_cast<Tf_RenameKonto*>(&d))
        renaming->edNew->setText("Giro alt");
      return int(mrOk);
    };
    switch (command) {
      case Command::Properties:
        dialog.bnKontoPropClick();
        EXPECT_EQ(second->GetSectionKeyVal("Konto", "Nummer", ""), "4711");
        EXPECT_EQ(first->GetSectionKeyVal("Konto", "Nummer", ""), "");
        break;
      case Command::Rename:
        dialog.bnRenameKontoClick();
        EXPECT_EQ(second->TableName, "Giro alt.konto");
        EXPECT_EQ(first->TableName, "Giro.konto");
        EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch", "Giro alt"}));
        break;
      case Command::Delete:
        dialog.bnDelKontoClick();
        // contains() compares pointers only, so second is not read after its account was deleted.
        EXPECT_TRUE(tf.TheTableList.contains(first));
        EXPECT_FALSE(tf.TheTableList.contains(second));
        EXPECT_EQ(Rows(dialog), (QStringList{"Giro", "Kasse", "Sparbuch"}));
        EXPECT_EQ(Data().CurrentKontoTable, first);
        break;
    }
  }
}

TEST_F(KontenVerwTest, PropertiesAreShownForTheAccountAndStoredOnOk) {
  WriteKontoProperties(*FindKonto(Data(), "Kasse")->csvlKonto, {"Sparkasse", "10020030"});
  QStringList shownValues;
  QString caption;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& prop = dynamic_cast<Tf_KontoProp&>(d);
    caption = prop.windowTitle();
    shownValues = prop.Values();
    prop.edKontonummer->setText("4711");
    prop.mInfo->setPlainText("Zeile 1\nZeile 2");
    return int(mrOk);
  };
  // The account is found regardless of case, while the caption repeats the name as it was passed
  // in.
  EXPECT_TRUE(ShowKontoProperties("kasse"));
  EXPECT_EQ(caption, "Eigenschaften von kasse");
  EXPECT_EQ(shownValues.mid(0, 3), (QStringList{"Sparkasse", "10020030", ""}));
  const TCSVTableList& kasse = *FindKonto(Data(), "Kasse")->csvlKonto;
  EXPECT_EQ(kasse.GetSectionKeyVal("Konto", "Nummer", ""), "4711");
  // Character 2 replaces the line break in the stored value, so a text of two lines is kept
  // without a newline.
  EXPECT_EQ(kasse.GetSectionKeyVal("Konto", "Info", ""), QString("Zeile 1") + QChar(2) + "Zeile 2");
  EXPECT_EQ(saves, 1);

  TestUi().DialogHandler = [](QDialog& d) {
    dynamic_cast<Tf_KontoProp&>(d).edBLZ->setText("verworfen");
    return int(mrCancel);
  };
  EXPECT_FALSE(ShowKontoProperties("Kasse"));
  EXPECT_EQ(kasse.GetSectionKeyVal("Konto", "BLZ", ""), "10020030");
  EXPECT_EQ(saves, 1);

  TestUi().Calls.clear();
  // An unknown account returns false before any window or message appears.
  EXPECT_FALSE(ShowKontoProperties("Gibtsnicht"));
  EXPECT_TRUE(TestUi().Calls.isEmpty());
}

TEST_F(KontenVerwTest, EscapeAndTheCloseButtonGiveCancel) {
  Tf_Konten konten(Hooks());
  Tf_RenameKonto rename;
  Tf_KontoProp prop;
  Tf_Personen personen;
  // The list type is spelled out because the four addresses have different types, from which a
  // plain braced list could not deduce one.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&konten, &rename, &prop, &personen}) {
    for (const bool viaClose : {false, true}) {
      SCOPED_TRACE(dialog->metaObject()->className() + std::string(viaClose ? " close" : " Esc"));
      dialog->show();
      if (viaClose) {
        dialog->close();
      } else {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent() delivers the key before it returns, so the result can be checked without
        // running an event loop.
        QCoreApplication::sendEvent(dialog, &esc);
      }
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(dialog->result(), mrCancel);
    }
  }
}

}  // namespace
