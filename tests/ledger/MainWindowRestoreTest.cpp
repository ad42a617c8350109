/*
 * Drives the main window's restore command against real files in a temporary setup. The fixture
 * leaves an open database with two accounts and a weekday backup that still holds one. A test
 * scripts the answers to the questions, triggers the menu action, and then compares the loaded
 * accounts, the database file, the copy and the data folder. Handlers and answers have to be in
 * place before the trigger, because the dialogs run inside it.
 */
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "LedgerFixture.h"
#include "ledger/DatabaseFiles.h"
#include "ledger/ui/fMain.h"
#include "output/ui/fRestore.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// A database saved with one account on Monday, then a second account added and saved on Tuesday:
// the Tuesday save leaves the Monday state in the backup folder "Dienstag".
class MainWindowRestoreTest : public LedgerFixture {
 protected:
  std::unique_ptr<Tfrm_Main> window;
  QString db;
  QString copy;

  void SetUp() override {
    LedgerFixture::SetUp();
    window = std::make_unique<Tfrm_Main>();
    db = window->TF->Filename;
    // 5 March 2024 is a Tuesday. The clock has to be set before the save, since the day decides
    // which backup folder is used.
    clock->set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    AddNewKonto(*window->TF, Data(), "Sparbuch.konto", Date());
    // The save may still be pending when SaveDataFile returns, so it is finished before the backup
    // copy is looked for.
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    copy = QvTools().ProgDataDir + "/TalliboBackup/Dienstag/Kontendatei.dbKonto";
    ASSERT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(Data().KontoList.size(), 2);
  }
  void TearDown() override {
    // The window goes first, while the state set up by the base fixture still exists.
    window.reset();
    LedgerFixture::TearDown();
  }

  // Runs the restore window: searches, then restores the newest copy.
  void RunRestore() {
    TestUi().DialogHandler = [](QDialog& dialog) {
      // The cast to a reference throws if a different dialog opens, so the handler cannot click on
      // the wrong window.
      auto& restore = dynamic_cast<Tf_Restore&>(dialog);
      EXPECT_TRUE(restore.rbAktFile->isChecked());
      restore.bnFindBackupFiles->click();
      EXPECT_EQ(restore.sgFiles->rowCount(), 1);
      // The button is enabled without the test choosing a row, so the search itself must have
      // selected the single hit.
      EXPECT_TRUE(restore.bnRestore->isEnabled());
      restore.bnRestore->click();
      return restore.result();
    };
    window->Wiederherstellen1->trigger();
  }
  QStringList DataFolderFiles() const { return QDir(DataDir()).entryList(QDir::Files); }
};

}  // namespace

TEST_F(MainWindowRestoreTest, RestoreReplacesTheDatabaseWithTheCopyAndOpensIt) {
  const QByteArray copyBytes = ReadBytes(copy);
  TestUi().MessageAnswers = {mrYes};
  RunRestore();

  const QString kept = "Kontendatei (vor Wiederherstellung 2024-03-05 10-00).dbKonto";
  EXPECT_EQ(TestUi().Texts("message").last(),
            "Kontendatenbank wurde wiederhergestellt!\r\n\r\nDie bisherige Datei wurde aufbewahrt "
            "als:\r\n" +
                DataDir() + "/" + kept);
  EXPECT_TRUE(TestUi().Texts("dialog").first().startsWith("Wollen Sie die Datei \r\n\r\n" + db));
  EXPECT_EQ(window->TF->Filename, db);
  EXPECT_EQ(Data().KontoList.size(), 1) << "the Monday state is open";
  EXPECT_EQ(ReadBytes(db), copyBytes);
  EXPECT_EQ(ReadBytes(copy), copyBytes) << "the copy is only read";
  EXPECT_EQ(Data().LastKontenDBFile, db);
  EXPECT_EQ(DataFolderFiles(), (QStringList{kept, "Kontendatei.dbKonto"})) << "the replaced state is kept";
}

TEST_F(MainWindowRestoreTest, UnsavedChangesAreKeptAndTheConfirmedCopyComesBack) {
  // A week later, on Tuesday again: the closing save backs up into the folder of the chosen copy.
  const QByteArray copyBytes = ReadBytes(copy);
  // The folder is "Dienstag" again, so closing can overwrite the copy after it was confirmed. The
  // bytes to compare with are therefore read beforehand.
  clock->set(QDateTime(QDate(2024, 3, 12), QTime(10, 2)));
  AddNewKonto(*window->TF, Data(), "Bargeld.konto", Date());  // unsaved: the closing save writes it
  TestUi().MessageAnswers = {mrYes};
  RunRestore();

  EXPECT_EQ(Data().KontoList.size(), 1) << "the confirmed Monday state, not the one closing made";
  EXPECT_EQ(ReadBytes(db), copyBytes);
  const QString kept = DataDir() + "/Kontendatei (vor Wiederherstellung 2024-03-12 10-02).dbKonto";
  ASSERT_TRUE(QFileInfo::exists(kept));
  TCSVTableFile replaced;
  ASSERT_TRUE(replaced.LoadFromFile(kept, QString()));
  // Loading keeps the tables as plain pointers in the list, which is why they are deleted by hand
  // below.
  EXPECT_EQ(replaced.TheTableList.size(), 6) << "three accounts and the special tables";
  qDeleteAll(replaced.TheTableList);
}

TEST_F(MainWindowRestoreTest, SayingNoChangesNothing) {
  const QByteArray before = ReadBytes(db);
  TestUi().MessageAnswers = {mrNo};
  RunRestore();
  EXPECT_EQ(window->TF->Filename, db);
  EXPECT_EQ(Data().KontoList.size(), 2);
  EXPECT_EQ(ReadBytes(db), before);
}

TEST_F(MainWindowRestoreTest, ACopyThatDoesNotOpenLeavesTheDatabaseAsItWas) {
  AddNewKonto(*window->TF, Data(), "Bargeld.konto", Date());  // unsaved: the close writes it
  WriteBytes(copy, "kaputt");
  TestUi().MessageAnswers = {mrYes};
  RunRestore();

  EXPECT_TRUE(TestUi().Texts("message").contains(
      "Die Sicherungskopie konnte nicht geöffnet werden. Die bisherige Datei ist unverändert."));
  EXPECT_EQ(window->TF->Filename, db) << "the database open before is open again";
  EXPECT_EQ(Data().KontoList.size(), 3) << "including the change made just before";
  // No "vor Wiederherstellung" file may be left behind by a restore that failed.
  EXPECT_EQ(DataFolderFiles(), QStringList{"Kontendatei.dbKonto"});
}
