// The persons dialog: adding, deleting and renaming persons, and a list the settings cannot take.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "book/Persons.h"
#include "book/PersonsFixture.h"
#include "dialogs/ui/fPersonenVerw.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

// Ends each name in the list the dialog stores: one person gives Clara plus this character, no
// person gives an empty text.
const QChar P = QChar(3);

// Adds scripted answers for the persons dialog to the fixture, whose settings start with Anna and
// Annabell and whose bookings in Kasse name Anna.
class PersonsDialogTest : public PersonsFixture {
 protected:
  static QStringList Rows(const Tf_Personen& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.lbPersonen->count(); ++i) rows << dialog.lbPersonen->item(i)->text();
    return rows;
  }
  // The input dialog answers with input (nullptr: Abbrechen); the rename window with edNew := rename.
  static void AnswerDialogs(const char* input, const QString& rename = QString(), int renameResult = mrOk) {
    // input is captured as a bare pointer, so the text must still exist when the dialog opens; the
    // tests pass string literals. rename is copied.
    TestUi().DialogHandler = [input, rename, renameResult](QDialog& dialog) {
      if (auto* asked = dynamic_cast<TqvInput*>(&dialog)) {
        EXPECT_EQ(asked->lbInput->text(), "Name:");
        if (!input)
          return int(mrCancel);
        asked->edInput->setEditText(input);
        return int(mrOk);
      }
      if (auto* renaming = dynamic_cast<Tf_RenameKonto*>(&dialog)) {
        // A person, not an account, is renamed.
        EXPECT_EQ(renaming->windowTitle(), "Person umbenennen");
        EXPECT_EQ(renaming->lbOld->text(), "Aktueller Name:");
        EXPECT_EQ(renaming->lbNew->text(), "Neuer Name:");
        renaming->edNew->setText(rename);
        return renameResult;
      }
      return int(mrCancel);
    };
  }
};

TEST_F(PersonsDialogTest, DialogAddsAndDeletesAndWritesTheListEvenAfterCancel) {
  // Empties the fixture's list before the dialog is built, because the dialog fills its rows when
  // it is constructed.
  IniWriteString("Personen", "Namen", "");
  Tf_Personen dialog;
  EXPECT_EQ(Rows(dialog), QStringList());
  AnswerDialogs(" Clara ");
  dialog.bnNewPersonClick();
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), QString("Clara") + P);
  EXPECT_EQ(Data().PersonenNamen, QString("Clara") + P);

  // Refused names say why; Abbrechen and a blank name add nothing but still write the list.
  for (const char* input : {"splitt", "CLARA"}) {
    TestUi().Calls.clear();
    // CLARA is refused because Clara exists, compared without regard to case; splitt is refused
    // although no person has that name.
    AnswerDialogs(input);
    dialog.bnNewPersonClick();
    EXPECT_EQ(TestUi().Texts("message").size(), 1) << input;
  }
  // Wiped behind the dialog's back: if Clara is in the settings again below, the dialog wrote its
  // list although nothing was added.
  IniWriteString("Personen", "Namen", "");
  AnswerDialogs(nullptr);
  dialog.bnNewPersonClick();
  AnswerDialogs("   ");
  dialog.bnNewPersonClick();
  EXPECT_EQ(Rows(dialog), QStringList({"Clara"}));
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), QString("Clara") + P);

  // The answers are taken in order, so the first click on delete is declined and the second one
  // goes through.
  TestUi().MessageAnswers = {mrNo, mrYes};
  dialog.bnDelPersonClick();
  EXPECT_EQ(TestUi().Texts("dialog").last(), "Wollen Sie die gewählte Person Clara wirklich löschen?");
  EXPECT_EQ(Rows(dialog), QStringList({"Clara"}));
  dialog.bnDelPersonClick();
  EXPECT_EQ(Rows(dialog), QStringList());
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), "");
}

TEST_F(PersonsDialogTest, DialogRenameChangesTheDatabaseSavesAndRedraws) {
  int redrawn = 0;
  Tf_Personen dialog([&] { ++redrawn; });
  EXPECT_EQ(Rows(dialog), QStringList({"Anna", "Annabell"}));

  // Abbrechen, a blank name and a name another person has change nothing.
  AnswerDialogs(nullptr, "Anne", mrCancel);
  dialog.bnRenamePersonClick();
  AnswerDialogs(nullptr, "  ");
  dialog.bnRenamePersonClick();
  // Differs from the other person Annabell only in case and counts as the same name.
  AnswerDialogs(nullptr, "annabell");
  dialog.bnRenamePersonClick();
  EXPECT_EQ(Persons(*kasse), QStringList({"Anna"}));
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(redrawn, 0);

  AnswerDialogs(nullptr, " Anne ");
  dialog.bnRenamePersonClick();
  EXPECT_EQ(Rows(dialog), QStringList({"Anne", "Annabell"}));
  EXPECT_EQ(Persons(*kasse), QStringList({"Anne"}));
  // Only the whole name is replaced: Annabell begins with the old name Anna and still stays as it
  // was.
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), PersonNamesValue({"Anne", "Annabell"}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(redrawn, 1);
  // The rename may still be waiting to be written, so the file is read only after this call.
  FinishPendingSave();
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(tf.Filename, QString()));
  bool found = false;
  for (TCSVTableList* t : reread.TheTableList) {
    // The table name is tested first, so the field is read from Kasse alone and not from tables
    // that may lack it.
    found = found || (t->TableName == "Kasse.konto" && t->gfc("Person", 1) == "Anne");
  }
  // The loaded tables have to be freed here; found no longer depends on them.
  for (TCSVTableList* t : reread.TheTableList) delete t;
  EXPECT_TRUE(found);

  // Nothing selected: nothing to rename.
  dialog.lbPersonen->setCurrentRow(-1);
  // Forgets the rename windows opened above, so an empty log proves that this click opened none.
  TestUi().Calls.clear();
  dialog.bnRenamePersonClick();
  EXPECT_TRUE(TestUi().Texts("exec").isEmpty());
}

// The dialog says at once when the settings file cannot take the list.
TEST_F(PersonsDialogTest, AListTheSettingsCannotTakeIsReportedWithItsCause) {
  // Built while the settings path is still the fixture's, so only the write after adding Clara
  // meets the bad path.
  Tf_Personen dialog;
  QvTools().IniPath = dir.filePath("Ordner.cfg");
  // A folder at the path of the settings file makes the write fail, and the message must give this
  // as the cause.
  ASSERT_TRUE(QDir().mkpath(QvTools().IniPath));
  TestUi().Calls.clear();
  AnswerDialogs("Clara");
  dialog.bnNewPersonClick();
  const QStringList messages = TestUi().Texts("message");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Die Einstellungen konnten nicht in \"" + QvTools().IniPath +
                             "\" gespeichert werden: Unter diesem Namen liegt ein Ordner, keine Datei.");
}

}  // namespace
