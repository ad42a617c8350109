#include <QAction>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "book/DatabaseFiles.h"
#include "book/LedgerFixture.h"
#include "book/Persons.h"
#include "book/SplitBooking.h"
#include "ledger/ui/fMain.h"
#include "output/BackupRestore.h"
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
    clock->set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    AddNewKonto(*window->TF, Data(), "Sparbuch.konto", Date());
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    copy = QvTools().ProgDataDir + "/TalliboBackup/Dienstag/Kontendatei.dbKonto";
    ASSERT_TRUE(QFileInfo::exists(copy));
    ASSERT_EQ(Data().KontoList.size(), 2);
  }
  void TearDown() override {
    window.reset();
    LedgerFixture::TearDown();
  }

  // Runs the restore window: searches, then restores the newest copy.
  void RunRestore() {
    TestUi().DialogHandler = [](QDialog& dialog) {
      auto& restore = dynamic_cast<Tf_Restore&>(dialog);
      EXPECT_TRUE(restore.rbAktFile->isChecked());
      restore.bnFindBackupFiles->click();
      EXPECT_EQ(restore.sgFiles->rowCount(), 1);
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
  // The question says what goes: the work since the copy.
  EXPECT_TRUE(TestUi().Texts("dialog").first().endsWith(
      "ersetzen?\r\n\r\nAlles, was seit dieser Sicherungskopie gebucht oder geändert wurde, wird dabei "
      "ersetzt. Die bisherige Datei wird daneben aufbewahrt."));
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

// Closed here, then opened by another program: the copy is not put in its place under it, and the
// message says so in words that fit a restore.
TEST_F(MainWindowRestoreTest, ACopyIsNotPutInPlaceOfADatabaseAnotherProgramHasOpen) {
  window->Schliessen1->trigger();
  ASSERT_TRUE(window->TF->Filename.isEmpty());
  QLockFile otherProgram(DatabaseLockFileName(db));
  ASSERT_TRUE(otherProgram.tryLock(0));
  const QByteArray before = ReadBytes(db);
  TestUi().Calls.clear();
  TestUi().MessageAnswers = {mrYes};
  TestUi().DialogHandler = [this](QDialog& dialog) {
    auto& restore = dynamic_cast<Tf_Restore&>(dialog);
    restore.edName->setText(db);
    restore.bnFindBackupFiles->click();
    EXPECT_EQ(restore.sgFiles->rowCount(), 1);
    restore.bnRestore->click();
    return restore.result();
  };
  window->Wiederherstellen1->trigger();

  EXPECT_EQ(ReadBytes(db), before);
  EXPECT_TRUE(window->TF->Filename.isEmpty());
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  const QString said = TestUi().Texts("message")[0];
  EXPECT_TRUE(
      said.startsWith("Die Kontendatei \"" + db + "\" ist gerade in einem anderen Programm geöffnet."));
  EXPECT_TRUE(said.contains("wird sie hier weder geöffnet noch überschrieben.")) << said.toStdString();
  EXPECT_EQ(QDir(DataDir()).entryList(QDir::Files), QStringList{"Kontendatei.dbKonto"});
}

// From the question until the copy is open in its place the file stays locked: another program
// that tries to open it meanwhile (while the database here is closed, or the copy is written) is kept
// out, whether the file was open here or not.
TEST_F(MainWindowRestoreTest, NoOtherProgramOpensTheDatabaseWhileTheCopyTakesItsPlace) {
  for (const bool openHere : {true, false}) {
    SCOPED_TRACE(openHere ? "open here" : "closed here");
    if (!openHere)
      window->Schliessen1->trigger();
    const QByteArray copyBytes = ReadBytes(copy);
    QStringList otherProgramGotIn;
    const auto otherProgramTries = [&](const char* when) {
      QLockFile other(DatabaseLockFileName(db));
      if (other.tryLock(0))
        otherProgramGotIn << when;
    };
    TRestoreHost host;
    host.OpenFileName = [this] { return window->TF->Filename; };
    host.CloseDatabase = [&] {
      window->Schliessen1->trigger();
      otherProgramTries("after the close");
      return window->TF->Filename.isEmpty();
    };
    host.OpenDatabase = [&](const QString& fileName, const QString& password) {
      otherProgramTries("before the open");
      return window->OpenKontenDBFile(fileName, password);
    };
    Tf_Restore dialog(std::move(host), window.get());
    dialog.edName->setText(db);
    dialog.bnFindBackupFiles->click();
    ASSERT_EQ(dialog.sgFiles->rowCount(), 1);
    dialog.sgFiles->selectRow(0);
    TestUi().MessageAnswers = {mrYes};
    dialog.bnRestore->click();

    EXPECT_EQ(otherProgramGotIn, QStringList());
    EXPECT_EQ(window->TF->Filename, db);
    EXPECT_EQ(ReadBytes(db), copyBytes);
    EXPECT_TRUE(HoldsDatabaseLock(Data(), db));
    QLockFile other(DatabaseLockFileName(db));
    EXPECT_FALSE(other.tryLock(0));
  }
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
  EXPECT_EQ(DataFolderFiles(), QStringList{"Kontendatei.dbKonto"});
}

TEST_F(MainWindowRestoreTest, PersonsOfTheCopyComeBackAndALostPasswordIsOfferedAgain) {
  SavePersonData(Data(), {"Anna"});
  // Wednesday: bookings for Clara and a split part for Ben; saved without a password.
  clock->set(QDateTime(QDate(2024, 3, 6), QTime(10, 0)));
  TCSVTableList* giro = Data().KontoList[0]->csvlKonto;
  giro->sfc("Person", "Clara", giro->AddNewRecord());
  const int split = giro->AddNewRecord();
  giro->sfc("Person", SplittPerson, split);
  giro->sfc("Splittbuchung",
            JoinSplitField({{"Ben", "Kino", "Freizeit", "7,00"}, {"Anna", "Brot", "Essen", "3"}}), split);
  giro->sfc("Person", "", giro->AddNewRecord());
  window->TF->IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  // Thursday: saved once more without a password, so the day's copy keeps Wednesday's state
  // without one; then the database gets a password.
  clock->set(QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
  window->TF->IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  window->TF->PassWord = "geheim";
  window->TF->IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());

  const struct {
    int answer;
    int passwordDialogs;
  } cases[] = {{mrNo, 0}, {mrYes, 1}};
  for (const auto& c : cases) {
    if (window->TF->PassWord.isEmpty()) {  // the second round starts protected again
      window->TF->PassWord = "geheim";
      window->TF->IsChanged = true;
      ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    }
    SavePersonData(Data(), {"Anna"});
    TestUi().Calls.clear();
    TestUi().MessageAnswers = {mrYes, c.answer};
    int passwordDialogs = 0;
    TestUi().DialogHandler = [&passwordDialogs](QDialog& dialog) {
      auto* restore = dynamic_cast<Tf_Restore*>(&dialog);
      if (!restore) {
        ++passwordDialogs;  // the password properties
        return int(mrCancel);
      }
      restore->bnFindBackupFiles->click();
      for (int row = 0; row < restore->sgFiles->rowCount(); ++row)
        if (restore->sgFiles->item(row, 3)->text().contains("Donnerstag"))
          restore->sgFiles->selectRow(row);
      restore->bnRestore->click();
      return restore->result();
    };
    window->Wiederherstellen1->trigger();
    ASSERT_EQ(window->TF->Filename, db);
    EXPECT_TRUE(window->TF->PassWord.isEmpty());
    EXPECT_EQ(PersonNames(ReadPersonData()), (QStringList{"Anna", "Clara", "Ben"}));
    const QStringList questions = TestUi().Texts("dialog");
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(
        questions[1].startsWith("Die wiederhergestellte Kontendatei ist nicht mit einem Passwort "
                                "geschützt"))
        << questions[1].toStdString();
    EXPECT_EQ(passwordDialogs, c.passwordDialogs);
  }
}

TEST_F(MainWindowRestoreTest, ACopyWithThePasswordOfTheDatabaseAsksNothingMore) {
  TestUi().MessageAnswers = {mrYes};
  RunRestore();
  EXPECT_EQ(TestUi().Texts("dialog").size(), 1) << "only the question before replacing";
}

// A protected database and its copy under the same password: the user gives up at the copy's
// prompt. The database open before comes back without its password being asked for again (the
// same prompt a second time, where Abbrechen left the window without any database).
TEST_F(MainWindowRestoreTest, GivingUpAtTheCopysPromptReopensTheDatabaseWithoutAskingAgain) {
  window->TF->PassWord = "geheim";
  window->TF->IsChanged = true;
  ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
  ASSERT_TRUE(EncryptBackupCopies(db, QvTools().ProgDataDir + "/TalliboBackup", "", "geheim").isEmpty());
  const QByteArray before = ReadBytes(db);

  const QList<QList<std::optional<QString>>> answers = {{std::nullopt}, {"falsch", std::nullopt}};
  for (const auto& given : answers) {
    TestUi().Calls.clear();
    TestUi().MessageAnswers = {mrYes};
    TestUi().PasswordAnswers = given;
    RunRestore();
    EXPECT_EQ(TestUi().Texts("password").size(), given.size()) << "only the copy's prompts";
    EXPECT_TRUE(TestUi().Texts("message").contains(
        "Die Sicherungskopie konnte nicht geöffnet werden. Die bisherige Datei ist unverändert."));
    ASSERT_EQ(window->TF->Filename, db) << "the database open before is open again";
    EXPECT_EQ(window->TF->PassWord, "geheim");
    EXPECT_EQ(Data().KontoList.size(), 2);
    EXPECT_EQ(ReadBytes(db), before);
  }
}
