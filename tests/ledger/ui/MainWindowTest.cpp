/*
 * Drives the main window through its menus, save timer and dialogs, and checks what ends up in the
 * database file, the settings file and on screen. TestUi() stands in for the user: answers are
 * laid out before a command runs, and the messages and questions it raised are read back from its
 * call log. Writing can go on after a command returns, so FinishPendingSave comes before a look at
 * the file or at IsChanged. A restart is played by letting the window go, then ResetData, InitData
 * and a new window, in that order.
 */
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "book/DatabaseFiles.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/fKontenVerw.h"
#include "dialogs/ui/fKontoProp.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ReopenList.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/EvaluationPanel.h"
#include "output/BackupRestore.h"
#include "rtl/IniFile.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/TableFileCodec.h"
#include "support/HeldWriter.h"
#include "support/ScriptedUiServices.h"

#include <chrono>
#include <thread>

namespace {

// The helpers read and write the settings file itself instead of asking the window, so they show
// what the next start will find.
class MainWindowTest : public LedgerFixture {
 protected:
  QString DefaultDb() const { return DataDir() + "/Kontendatei.dbKonto"; }

  QString Setting(const QString& section, const QString& key) const {
    // The default "<fehlt>" keeps a missing key apart from an empty value: "LastKonto" is expected
    // to be "", which a key never written would not give.
    return TMemIniFile(SettingsFile()).ReadString(section, key, "<fehlt>");
  }
  void WriteSetting(const QString& section, const QString& key, const QString& value) {
    TMemIniFile ini(SettingsFile());
    ini.WriteString(section, key, value);
    // UpdateFile brings the value to disk. A failed ASSERT leaves only this helper, and the
    // calling test runs on, marked as failed.
    ASSERT_TRUE(ini.UpdateFile());
  }

  // A database on disk protected by a password, named as the last one opened.
  QString ProtectedDatabase() {
    TCSVTableFile tf;
    const QString file = DataDir() + "/Geheim.dbKonto";
    // Creating the database also fills the shared Data(), which is why it is released again below,
    // before a window is built on it.
    NewKontenDB(tf, Data(), file, QString(), Date());
    tf.PassWord = "geheim";
    // The password is set after the database was created, so the file has to be saved once more to
    // be protected on disk.
    EXPECT_TRUE(tf.SaveToFile(file, true));
    ReleaseDatabase(tf, Data());
    // Together with the file name in the next line this makes the start open the file instead of
    // creating a default database.
    WriteSetting("Optionen", "IsConvertedToVersion3", "1");
    WriteSetting("Optionen", "LastKontenDBFile", file);
    return file;
  }

  QStringList ReopenFromSettings() const { return ReadReopenList(TMemIniFile(SettingsFile())); }

  // The input dialog answers with text (nullopt: Abbrechen).
  void AnswerInput(std::optional<QString> text) {
    // The answer is copied into the handler, which stays installed and gives the same reply until
    // another is set. Any dialog other than TqvInput makes the cast throw.
    TestUi().DialogHandler = [text](QDialog& dialog) {
      auto& input = dynamic_cast<TqvInput&>(dialog);
      // Only nullopt cancels; an empty string would be entered and confirmed.
      if (!text)
        return int(mrCancel);
      input.edInput->setEditText(*text);
      return int(mrOk);
    };
  }
};

// Starts without any settings, then a second time with those the first run left behind.
TEST_F(MainWindowTest, FirstStartCreatesTheDefaultDatabaseAndTheNextStartOpensIt) {
  {
    Tfrm_Main window;
    EXPECT_TRUE(QFileInfo::exists(DefaultDb())) << "written at once";
    EXPECT_EQ(window.TF->Filename, DefaultDb());
    EXPECT_EQ(window.windowTitle(),
              "Quorvelan - Tallibo 2020 - [ Kontendatei.dbKonto] in " + DataDir() + "/");
    EXPECT_EQ(window.pnKonto->text(), "  Girokonto");
    EXPECT_TRUE(window.SaveTimer->isActive());
    // The interval is in milliseconds, so the timer ticks every 10 seconds.
    EXPECT_EQ(window.SaveTimer->interval(), 10000);
    EXPECT_EQ(window.CurrentPageName(), "Buchungen");
    EXPECT_EQ(window.mDatei->title(), "Ablage");
    EXPECT_TRUE(window.Speichern1->isEnabled());
    EXPECT_TRUE(Data().IsConvertedToVersion3);
    EXPECT_GT(Data().KategorienTable->DataList.Count(), 10) << "the shipped default categories";
    // "Wieder Öffnen..." lists the database made at start.
    EXPECT_EQ(window.WindowSettings.ReopenFiles, QStringList{DefaultDb()});
    // The menus are brought up to date when they are about to show. They are never opened here, so
    // the signal is sent by hand.
    emit window.mDatei->aboutToShow();
    EXPECT_TRUE(window.mnu_Reopen->isEnabled());
    emit window.mnu_Reopen->aboutToShow();
    ASSERT_EQ(window.mnu_Reopen->actions().size(), 1);
    EXPECT_EQ(window.mnu_Reopen->actions()[0]->data().toString(), DefaultDb());
    EXPECT_TRUE(window.mnu_Reopen->actions()[0]->isChecked());
    window.close();
  }
  EXPECT_EQ(Setting("Optionen", "LastKontenDBFile"), DefaultDb());
  EXPECT_EQ(Setting("Optionen", "IsConvertedToVersion3"), "1");
  // No account name is stored, yet the key is there: a missing one would read as "<fehlt>".
  EXPECT_EQ(Setting("Optionen", "LastKonto"), "");
  EXPECT_EQ(Setting("Sort", "SortBy"), "Datum");
  EXPECT_NE(Setting("Winpos", "Main"), "<fehlt>");

  ResetData();
  InitData();
  Tfrm_Main again;
  EXPECT_EQ(again.TF->Filename, DefaultDb());
  // This name would appear if the second start had created a database once more.
  EXPECT_FALSE(QFileInfo::exists(DataDir() + "/Kontendatei1.dbKonto"));
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Girokonto");
  EXPECT_EQ(again.WindowSettings.ReopenFiles, QStringList{DefaultDb()});
}

TEST_F(MainWindowTest, TheOpenedDatabaseIsInTheSettingsBeforeTheWindowCloses) {
  // A program killed while running (its window never closed) must open the same database at the
  // next start instead of converting once more into "Kontendatei1.dbKonto".
  Tfrm_Main window;
  // Read while the window is still open, so nothing the closing writes can help.
  EXPECT_EQ(Setting("Optionen", "LastKontenDBFile"), DefaultDb());
  EXPECT_EQ(Setting("Optionen", "IsConvertedToVersion3"), "1");
}

TEST_F(MainWindowTest, AWrongPasswordAtStartAsksAgainAndAFileLeftClosedStaysInTheReopenList) {
  const QString file = ProtectedDatabase();
  {
    // A wrong, an empty and the right password: three prompts, and one message for each of the
    // first two. An empty QString is an answer given, unlike nullopt, which cancels.
    TestUi().PasswordAnswers = {QString("falsch"), QString(), QString("geheim")};
    Tfrm_Main window;
    EXPECT_EQ(TestUi().Texts("password").size(), 3);
    EXPECT_EQ(TestUi().Texts("message"),
              (QStringList{"Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!",
                           "Kein Passwort angegeben!"}));
    EXPECT_EQ(window.TF->Filename, file);
    EXPECT_EQ(Data().CurrentKonto->KontoName, "Girokonto");
    EXPECT_EQ(window.WindowSettings.ReopenFiles, QStringList{file});
    window.close();
  }
  WriteSetting("Files", "Name1", "");  // a list that lost it, or never had it
  ResetData();
  InitData();
  TestUi().Calls.clear();
  // This time the second prompt is cancelled. Nothing is open afterwards, but the file must be
  // back in the list that was emptied above.
  TestUi().PasswordAnswers = {QString("falsch"), std::nullopt};
  Tfrm_Main window;
  EXPECT_EQ(TestUi().Texts("password").size(), 2);
  EXPECT_TRUE(window.TF->Filename.isEmpty());
  EXPECT_EQ(window.WindowSettings.ReopenFiles, QStringList{file});
  window.close();
}

TEST_F(MainWindowTest, AWrongPasswordThroughOpenOrReopenAsksAgain) {
  const QString file = ProtectedDatabase();
  // The start itself succeeds, so both ways below begin with the file already open.
  TestUi().PasswordAnswers = {QString("geheim")};
  Tfrm_Main window;
  ASSERT_EQ(window.TF->Filename, file);
  ASSERT_FALSE(window.mnu_Reopen->actions().isEmpty());
  // Both ways lead to the same file and must ask in the same manner. Each entry prepares what its
  // command needs before running it.
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Öffnen",
       [&] {
         TestUi().FileAnswers = {file};
         // Calls the slot by its name. The ASSERT catches a name that does not exist, but it
         // leaves only this lambda.
         ASSERT_TRUE(QMetaObject::invokeMethod(&window, "mnu_OpenClick"));
       }},
      {"Wieder öffnen", [&] { window.mnu_Reopen->actions().first()->trigger(); }},
  };
  for (const auto& [way, open] : ways) {
    SCOPED_TRACE(way);
    // The log is emptied for each way, so that the counts below belong to one opening.
    TestUi().Calls.clear();
    TestUi().PasswordAnswers = {QString("falsch"), QString(), QString("geheim")};
    open();
    EXPECT_EQ(TestUi().Texts("password").size(), 3);
    EXPECT_EQ(TestUi().Texts("message"),
              (QStringList{"Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!",
                           "Kein Passwort angegeben!"}));
    EXPECT_EQ(window.TF->Filename, file);
    ASSERT_NE(Data().CurrentKonto, nullptr);
    EXPECT_EQ(Data().CurrentKonto->KontoName, "Girokonto");
  }
  // Abbrechen still gives up: the closed state, the file as it was.
  const QByteArray before = ReadBytes(file);
  TestUi().Calls.clear();
  TestUi().PasswordAnswers = {QString("falsch"), std::nullopt};
  EXPECT_FALSE(window.OpenKontenDBFile(file));
  EXPECT_EQ(TestUi().Texts("password").size(), 2);
  EXPECT_TRUE(window.TF->Filename.isEmpty());
  window.close();
  // Compared after the window has closed, so neither the failed opening nor the closing may have
  // written the file.
  EXPECT_EQ(ReadBytes(file), before);
}

// With no database open, every route to a save is tried: the timer, the menu command and the
// closing. The file must keep its bytes through all of them.
TEST_F(MainWindowTest, CancelledPasswordAtStartNeverWritesOverTheFile) {
  const QString file = ProtectedDatabase();
  const QByteArray before = ReadBytes(file);
  {
    Tfrm_Main window;  // the scripted password prompt is cancelled
    EXPECT_EQ(TestUi().Texts("password").size(), 1);
    EXPECT_TRUE(window.TF->Filename.isEmpty());
    EXPECT_TRUE(window.TF->PassWord.isEmpty());
    EXPECT_TRUE(window.TF->TheTableList.isEmpty());
    EXPECT_EQ(Data().CurrentKonto, nullptr);
    EXPECT_FALSE(window.SaveTimer->isActive());
    EXPECT_FALSE(window.Speichern1->isEnabled());
    EXPECT_FALSE(window.Speichernunter1->isEnabled());
    EXPECT_TRUE(window.mnu_Open->isEnabled());
    EXPECT_TRUE(window.Neu1->isEnabled());
    EXPECT_EQ(window.windowTitle(), "Quorvelan - Tallibo 2020");
    // Set on purpose, so that the missing file name and not a missing change is what keeps the
    // timer from saving.
    window.TF->IsChanged = true;
    window.SaveTimerTimer();
    // The menu entry is disabled, so triggering it would run nothing: the command itself must
    // refuse.
    EXPECT_TRUE(QMetaObject::invokeMethod(&window, "Speichern1Click"));
    window.close();
  }
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_EQ(Setting("Optionen", "LastKontenDBFile"), file) << "the next start asks again";
}

// Three attempts fail in different ways, then one succeeds while the old database has unsaved
// work.
TEST_F(MainWindowTest, NewDatabaseIsWrittenAtOnceAndRefusedNamesChangeNothing) {
  Tfrm_Main window;
  const QString old = window.TF->Filename;

  // The dot makes this name inadmissible.
  AnswerInput(QString("Haus.halt"));
  // Keeps the handler AnswerInput installed, so that the one set next can check the prompt's label
  // and then hand the dialog on to it.
  auto answer = TestUi().DialogHandler;
  TestUi().DialogHandler = [answer](QDialog& dialog) {
    EXPECT_EQ(dynamic_cast<TqvInput&>(dialog).lbInput->text(), "Dateiname:");
    return answer(dialog);
  };
  window.Neu1->trigger();
  // The start already made a database of this name in the same folder.
  AnswerInput(QString("Kontendatei"));
  window.Neu1->trigger();
  // Cancelling brings no message, so the three attempts leave only two.
  AnswerInput(std::nullopt);
  window.Neu1->trigger();
  EXPECT_EQ(
      TestUi().Texts("message"),
      (QStringList{"Unzulässige Zeichen im Namen: \". \\ : /\"",
                   "Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen."}));
  EXPECT_EQ(TestUi().Texts("exec").first(), "Neue Datei");
  EXPECT_EQ(window.TF->Filename, old);

  // Unsaved changes of the open database are saved before the new one replaces it.
  Data().CurrentKontoTable->sfc("Buchungstext", "geändert", 0);
  window.TF->IsChanged = true;
  AnswerInput(QString("Haushalt"));
  window.Neu1->trigger();
  FinishPendingSave();
  const QString created = DataDir() + "/Haushalt.dbKonto";
  EXPECT_EQ(window.TF->Filename, created);
  EXPECT_TRUE(QFileInfo::exists(created));
  EXPECT_TRUE(ReadBytes(old).size() > 0);
  EXPECT_TRUE(window.SaveTimer->isActive());

  // Opening the old database loads it from disk, so finding the text there proves it was saved
  // before the switch.
  ASSERT_TRUE(window.OpenKontenDBFile(old));
  EXPECT_EQ(Data().CurrentKontoTable->gfc("Buchungstext", 0), "geändert");
  ASSERT_TRUE(window.OpenKontenDBFile(created));
  // The new database starts with one account and categories of its own, not with those of the
  // database open before.
  EXPECT_EQ(Data().KontoList.size(), 1);
  EXPECT_NE(Data().KategorienTable, nullptr);
  // The database opened last stands first.
  EXPECT_EQ(window.WindowSettings.ReopenFiles, (QStringList{created, old}));
}

// Closing stops the timer and disables the commands that need a database. Opening the file again
// must bring all of that back.
TEST_F(MainWindowTest, CloseThenOpenRunsTheSaveTimerAgain) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  window.Schliessen1->trigger();
  EXPECT_TRUE(window.TF->Filename.isEmpty());
  EXPECT_FALSE(window.SaveTimer->isActive());
  EXPECT_FALSE(window.Speichern1->isEnabled());
  EXPECT_FALSE(window.Schliessen1->isEnabled());
  EXPECT_TRUE(window.mnu_Open->isEnabled());
  // Without an account the label is empty, without even the two leading spaces an account name
  // gets.
  EXPECT_EQ(window.pnKonto->text(), "");

  TestUi().FileAnswers << file;
  window.mnu_Open->trigger();
  EXPECT_EQ(window.TF->Filename, file);
  EXPECT_TRUE(window.SaveTimer->isActive());
  EXPECT_TRUE(window.Speichern1->isEnabled());
  emit window.mDatei->aboutToShow();
  EXPECT_TRUE(window.mnu_Reopen->isEnabled());
  emit window.mnu_Reopen->aboutToShow();
  ASSERT_EQ(window.mnu_Reopen->actions().size(), 1);
  EXPECT_TRUE(window.mnu_Reopen->actions()[0]->isChecked());
}

// After "Speichern unter" the copy is the working file. The original must keep its bytes when the
// timer saves later.
TEST_F(MainWindowTest, SaveAsWritesTheCopyAndLaterSavesGoThere) {
  Tfrm_Main window;
  const QString original = window.TF->Filename;
  // An account's name is no proposal for the database's file.
  ASSERT_TRUE(window.MakeNewKontoFile("Sparkonto.konto", true));
  // Creating "Sparkonto" made it the current account. The change below is meant for the first
  // table, so "Girokonto" is loaded again.
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  // The new account is still being saved into the original. Its bytes may be taken only after
  // that, or the comparison below would fail for the wrong reason.
  FinishPendingSave();
  const QByteArray originalBytes = ReadBytes(original);
  // Chosen without an extension; ".dbKonto" is added, as the expected name below shows.
  TestUi().FileAnswers << DataDir() + "/Kopie";
  window.Speichernunter1->trigger();
  // The chooser is offered the database's own path, not the name of an account.
  EXPECT_EQ(TestUi().SaveProposals, QStringList{original});
  const QString copy = DataDir() + "/Kopie.dbKonto";
  EXPECT_TRUE(QFileInfo::exists(copy));
  EXPECT_EQ(window.TF->Filename, copy);
  // Whatever names the file names the one that receives the work.
  EXPECT_EQ(window.windowTitle(), "Quorvelan - Tallibo 2020 - [ Kopie.dbKonto] in " + DataDir() + "/");
  EXPECT_EQ(window.osbPanels2->text(), " Datei: " + copy);
  EXPECT_EQ(window.pnKonto->toolTip(), "Aktuell geladen: " + copy);
  EXPECT_EQ(window.WindowSettings.ReopenFiles, (QStringList{copy, original}));
  EXPECT_EQ(Setting("Optionen", "LastKontenDBFile"), copy);

  clock->advanceSecs(60);
  Data().CurrentKontoTable->sfc("Buchungstext", "nur in der Kopie", 0);
  window.TF->IsChanged = true;
  window.SaveTimerTimer();
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_EQ(ReadBytes(original), originalBytes);
  // A second file object reads the copy from disk, so the check does not rest on the tables the
  // window holds in memory.
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(copy, QString()));
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "nur in der Kopie");
  // The tables read belong to the caller, who has to delete them.
  qDeleteAll(reread.TheTableList);
}

// Nothing may switch over to the new name before the write has succeeded: file name, caption,
// status text and reopen list all stay.
TEST_F(MainWindowTest, AFailedSaveAsLeavesTheDatabaseWithItsOwnFile) {
  Tfrm_Main window;
  const QString original = window.TF->Filename;
  const QString caption = window.windowTitle();
  const QStringList reopen = window.WindowSettings.ReopenFiles;
  // The folder "fehlt" does not exist, so nothing can be written there.
  const QString missing = DataDir() + "/fehlt/Kopie.dbKonto";
  TestUi().FileAnswers << missing;
  window.Speichernunter1->trigger();
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_EQ(window.TF->Filename, original);
  EXPECT_EQ(window.windowTitle(), caption);
  EXPECT_EQ(window.osbPanels2->text(), " Datei: " + original);
  EXPECT_EQ(window.WindowSettings.ReopenFiles, reopen);
  EXPECT_FALSE(window.TF->IsChanged);
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().contains(missing));
  EXPECT_TRUE(TestUi().Texts("message").first().endsWith(
      "Die Kontendatei bleibt \"" + original + "\"; Ihre Änderungen werden weiter dort gespeichert."));

  // The next change goes into the file the caption names, and the next start opens it.
  Data().CurrentKontoTable->sfc("Buchungstext", "nach dem Fehler", 0);
  window.TF->IsChanged = true;
  // The real proof that the database kept its file: an ordinary save after the failure still
  // reaches the original.
  window.Speichern1->trigger();
  FinishPendingSave();
  window.close();
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(original, QString()));
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "nach dem Fehler");
  qDeleteAll(reread.TheTableList);
  EXPECT_EQ(Setting("Optionen", "LastKontenDBFile"), original);
}

// "Wieder öffnen" lists what the user works with: new and saved-as databases enter it, the untouched
// database of the first start leaves it once another is opened.
// "Schließen", then "Beenden": the next start opens nothing and makes no new database; the
// database closed is in the reopen list. Opening one starts as usual again.
TEST_F(MainWindowTest, AfterADeliberateCloseTheNextStartStaysClosedWithTheReopenList) {
  QString file;
  {
    Tfrm_Main window;
    file = window.TF->Filename;
    window.Schliessen1->trigger();
    // Read before the window closes, so the mark is written by the command itself.
    EXPECT_EQ(Setting("Optionen", "StartClosed"), "1") << "kept at once";
    window.close();
  }
  EXPECT_EQ(Setting("Optionen", "StartClosed"), "1");
  // Two starts in a row, because a start that stays closed must not clear the mark for the one
  // after it.
  for (int start = 0; start < 2; ++start) {
    ResetData();
    InitData();
    Tfrm_Main window;
    EXPECT_TRUE(window.TF->Filename.isEmpty()) << start;
    EXPECT_FALSE(window.Speichern1->isEnabled());
    // A start that made a database would add a second name to this list.
    EXPECT_EQ(QDir(DataDir()).entryList({"*.dbKonto"}), QStringList{QFileInfo(file).fileName()})
        << "no new database";
    emit window.mDatei->aboutToShow();
    EXPECT_TRUE(window.mnu_Reopen->isEnabled());
    emit window.mnu_Reopen->aboutToShow();
    ASSERT_EQ(window.mnu_Reopen->actions().size(), 1);
    EXPECT_EQ(window.mnu_Reopen->actions()[0]->data().toString(), file);
    window.close();
  }

  // Opened again from the list, the database is opened at the next start as before.
  {
    ResetData();
    InitData();
    Tfrm_Main window;
    // The list is filled from the start on, so its first entry can be triggered without opening
    // the menu.
    window.mnu_Reopen->actions()[0]->trigger();
    EXPECT_EQ(window.TF->Filename, file);
    // Opening a database takes the mark back, and the start that follows opens it by itself.
    EXPECT_EQ(Setting("Optionen", "StartClosed"), "0");
    window.close();
  }
  ResetData();
  InitData();
  Tfrm_Main window;
  EXPECT_EQ(window.TF->Filename, file);
}

// The account panel's hint names the database of the account shown, whichever way it came to be
// shown; with nothing open it names nothing.
TEST_F(MainWindowTest, TheAccountPanelNamesTheLoadedDatabaseHoweverTheAccountIsShown) {
  // Goes through the start, a new account, a switch, closing and opening, and reads the hint after
  // each of them.
  Tfrm_Main window;
  const QString hint = "Aktuell geladen: " + DefaultDb();
  EXPECT_EQ(window.pnKonto->toolTip(), hint) << "at start";
  ASSERT_TRUE(window.MakeNewKontoFile("Kasse.konto", true));
  EXPECT_EQ(window.pnKonto->toolTip(), hint) << "a new account";
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  EXPECT_EQ(window.pnKonto->toolTip(), hint) << "the account menu";
  window.Schliessen1->trigger();
  EXPECT_EQ(window.pnKonto->toolTip(), "") << "closed";
  ASSERT_TRUE(window.OpenKontenDBFile(DefaultDb()));
  EXPECT_EQ(window.pnKonto->toolTip(), hint) << "opened";
}

TEST_F(MainWindowTest, TheReopenListHoldsTheDatabasesTheUserWorksWith) {
  const QString haushalt = DataDir() + "/Haushalt.dbKonto";
  const QString verein = DataDir() + "/Verein.dbKonto";
  {
    Tfrm_Main window;
    ASSERT_EQ(window.WindowSettings.ReopenFiles, QStringList{DefaultDb()});
    AnswerInput(QString("Haushalt"));
    window.Neu1->trigger();
    // The default database was never booked into, so it leaves the list when "Haushalt" is
    // created.
    EXPECT_EQ(window.WindowSettings.ReopenFiles, QStringList{haushalt}) << "the unused start database went";
    ASSERT_EQ(window.mnu_Reopen->actions().size(), 1);
    EXPECT_EQ(window.mnu_Reopen->actions()[0]->data().toString(), haushalt);

    // A used database stays: the one of the first start, once booked into, and a new one.
    ASSERT_TRUE(window.OpenKontenDBFile(DefaultDb()));
    // One change is enough to count as used. It is still unsaved when "Verein" is created, and the
    // database must stay in the list all the same.
    Data().CurrentKontoTable->sfc("Buchungstext", "Anfangsbestand gezählt", 0);
    window.TF->IsChanged = true;
    AnswerInput(QString("Verein"));
    window.Neu1->trigger();
    // Newest first: "Verein" was just created, the default database was opened before it and
    // "Haushalt" before that.
    EXPECT_EQ(window.WindowSettings.ReopenFiles, (QStringList{verein, DefaultDb(), haushalt}));
    ASSERT_TRUE(window.OpenKontenDBFile(haushalt));
    // Opening a listed database moves it to the front. "Haushalt" goes from third place to first,
    // and the other two keep their order.
    EXPECT_EQ(window.WindowSettings.ReopenFiles, (QStringList{haushalt, verein, DefaultDb()}))
        << "an untouched database the user made stays";
    window.close();
  }
  // The same order must be in the settings file, where the next start reads it.
  EXPECT_EQ(ReopenFromSettings(), (QStringList{haushalt, verein, DefaultDb()}));
}

TEST_F(MainWindowTest, SaveAsWithAnotherExtensionAsksBeforeReplacingTheDatabaseFile) {
  Tfrm_Main window;
  const QString original = window.TF->Filename;
  const QString existing = DataDir() + "/Anna.dbKonto";
  // Plain text is enough here, since only a change of the bytes matters.
  WriteBytes(existing, "Annas Daten");

  // The chooser asked about "Anna.alt", which does not exist; "Anna.dbKonto" is what is written.
  TestUi().FileAnswers << DataDir() + "/Anna.alt";
  // The answer to the question whether the existing file may be replaced. With "Nein" both files
  // and the window stay as they were.
  TestUi().MessageAnswers = {mrNo};
  window.Speichernunter1->trigger();
  ASSERT_EQ(TestUi().Texts("dialog").size(), 1);
  EXPECT_TRUE(TestUi().Texts("dialog").first().contains(existing));
  EXPECT_EQ(ReadBytes(existing), "Annas Daten");
  EXPECT_EQ(window.TF->Filename, original);
  EXPECT_EQ(window.osbPanels2->text(), " Datei: " + original);

  TestUi().FileAnswers << DataDir() + "/Anna.alt";
  TestUi().MessageAnswers = {mrYes};
  window.Speichernunter1->trigger();
  EXPECT_EQ(window.TF->Filename, existing);
  // The placeholder text is gone, so the database really was written over it.
  EXPECT_NE(ReadBytes(existing), "Annas Daten");
  // The file is written under the corrected extension only and not under the chosen name too.
  EXPECT_FALSE(QFileInfo::exists(DataDir() + "/Anna.alt"));
}

// The backup folder holds the copies the user falls back on: "Speichern unter" never writes there,
// not even over a copy the chooser asked about.
TEST_F(MainWindowTest, SaveAsRefusesTheBackupFolder) {
  Tfrm_Main window;
  // A save still running could add its own message or write into the backup folder, which would
  // blur the checks below.
  FinishPendingSave();
  const QString original = window.TF->Filename;
  const QString backup = BackupFolder(Data().BackupPath, QvTools().ProgDataDir);
  const QString mondayCopy = backup + "/Montag/Kontendatei.dbKonto";
  WriteBytes(mondayCopy, "Sicherung vom Montag");
  // One path names a copy that exists, the other a new file. The refusal depends on the folder,
  // not on whether something would be replaced.
  for (const QString& chosen : {mondayCopy, backup + "/Neu.dbKonto"}) {
    SCOPED_TRACE(chosen.toStdString());
    TestUi().Calls.clear();
    TestUi().FileAnswers << chosen;
    window.Speichernunter1->trigger();
    FinishPendingSave();
    // Each attempt brings exactly one message, and the database keeps its own file.
    ASSERT_EQ(TestUi().Texts("message").size(), 1);
    EXPECT_TRUE(TestUi().Texts("message")[0].contains("enthält die Sicherungskopien"));
    EXPECT_EQ(window.TF->Filename, original);
    EXPECT_EQ(window.osbPanels2->text(), " Datei: " + original);
  }
  EXPECT_EQ(ReadBytes(mondayCopy), "Sicherung vom Montag");
  EXPECT_FALSE(QFileInfo::exists(backup + "/Neu.dbKonto"));
}

TEST_F(MainWindowTest, CompressedFileThatIsNoTableFileIsRefusedAndLeftAsItIs) {
  const QString file = DataDir() + "/Fremd.dbKonto";
  QByteArray text = "Einkaufsliste\n";
  for (int i = 0; i < 40; ++i) text += "Brot, Milch, Butter\n";
  // The content unpacks correctly but holds no table, so the refusal has to come from looking at
  // what was unpacked.
  WriteBytes(file, CompressToMemory(text));
  const QByteArray before = ReadBytes(file);

  Tfrm_Main window;
  // One answer in case a password is asked for. The message covers both causes, a wrong password
  // and a foreign file.
  TestUi().PasswordAnswers = {QStringLiteral("egal")};
  EXPECT_FALSE(window.OpenKontenDBFile(file));
  EXPECT_TRUE(TestUi().Texts("message").contains(
      "Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!"));
  // The default database was open before. After the failed opening nothing is, so a later save has
  // no file it could go to.
  EXPECT_TRUE(window.TF->Filename.isEmpty());
  EXPECT_TRUE(window.TF->TheTableList.isEmpty());
  window.TF->IsChanged = true;
  window.SaveTimerTimer();
  // The menu entry is disabled, so triggering it would run nothing: the command itself must
  // refuse.
  EXPECT_FALSE(window.Speichern1->isEnabled());
  EXPECT_TRUE(QMetaObject::invokeMethod(&window, "Speichern1Click"));
  window.close();
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(MainWindowTest, AccountMenuListsTheAccountsAndSwitches) {
  Tfrm_Main window;
  // The account created last becomes the current one, so after both calls the label shows
  // "Sparbuch".
  window.MakeNewKontoFile("Kasse.konto", true);
  window.MakeNewKontoFile("Sparbuch.konto", false);
  EXPECT_EQ(window.pnKonto->text(), "  Sparbuch");
  int changes = 0;
  // Connected after the accounts were created, so only the switch through the menu is counted.
  QObject::connect(&window, &Tfrm_Main::CurrentKontoChanged, [&] { ++changes; });
  emit window.PopKonten->aboutToShow();
  QStringList entries;
  // Separators have no text of their own and are recorded as "-", so the comparison also covers
  // where they stand.
  for (QAction* a : window.PopKonten->actions()) entries << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(entries, (QStringList{"Girokonto", "Kasse", "Sparbuch", "-", "&Kontenverwaltung..."}));
  // The entries follow the order of the accounts, so index 1 is "Kasse".
  window.PopKonten->actions()[1]->trigger();
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Kasse");
  EXPECT_EQ(window.pnKonto->text(), "  Kasse");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(window.LoadkontofileEx("Gibtsnicht"));
  // A name that is not found leaves the current account as it was.
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Kasse");
  window.close();
}

TEST_F(MainWindowTest, AnAmpersandInAnAccountNameShowsAsItselfOnTheButtonAndInThePopUp) {
  Tfrm_Main window;
  // The current account has the ampersand, so the label is checked first and the menu after
  // switching away from it.
  ASSERT_TRUE(window.MakeNewKontoFile("Groß & Klein.konto", true));
  // A single "&" would mark a mnemonic: doubled, the caption shows the name as it is.
  EXPECT_EQ(window.pnKonto->text(), "  Groß && Klein");
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  emit window.PopKonten->aboutToShow();
  QStringList entries;
  for (QAction* a : window.PopKonten->actions()) entries << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(entries, (QStringList{"Girokonto", "Groß && Klein", "-", "&Kontenverwaltung..."}));
  // The entry shows the doubled form, but it must find the account under its real name with a
  // single "&".
  window.PopKonten->actions()[1]->trigger();
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Groß & Klein");
  window.close();
}

// Works in the account dialog three times: create and rename, delete, and try to delete the last
// account. The window must follow while the dialog is still open.
TEST_F(MainWindowTest, AccountManagementCreatesRenamesAndDeletesWhatTheWindowShows) {
  Tfrm_Main window;
  EXPECT_TRUE(window.mKonten->menuAction()->isVisible());
  // Taken one per new account. "Kasse" is accepted, "kasse" collides with it because case does not
  // count, and the other three contain ":", "." and "/". That gives one message about the
  // duplicate and three about the characters.
  QStringList inputs{"Kasse", "kasse", "Bank:Spar", "Giro.2020", "a/b"};
  std::function<void(Tf_Konten&)> script;
  // One handler serves all three dialogs, because the buttons pressed by script open the input and
  // rename dialogs inside the account dialog. It holds inputs and script by reference, so
  // replacing script later changes what the next account dialog does.
  TestUi().DialogHandler = [&](QDialog& dialog) {
    if (auto* input = dynamic_cast<TqvInput*>(&dialog)) {
      input->edInput->setEditText(inputs.takeFirst());
      return int(mrOk);
    }
    if (auto* renaming = dynamic_cast<Tf_RenameKonto*>(&dialog)) {
      renaming->edNew->setText("Haushalt");
      return int(mrOk);
    }
    script(dynamic_cast<Tf_Konten&>(dialog));
    return int(mrOk);
  };
  script = [&](Tf_Konten& konten) {
    konten.bnNewKontoClick();
    EXPECT_EQ(window.pnKonto->text(), "  Kasse");
    // The list must show the new account's table at once, not only after the dialog has closed.
    EXPECT_EQ(window.Buchungen->BookingList->Table(), Data().CurrentKontoTable);
    konten.bnNewKontoClick();  // the same name again
    // Names renaming refuses too.
    for (int i = 0; i < 3; ++i) konten.bnNewKontoClick();
    // Row 0 is "Girokonto" and row 1 the new "Kasse", which becomes "Haushalt".
    konten.lbKonten->setCurrentRow(1);
    konten.bnRenameKontoClick();
  };
  window.Kontenverwaltung1->trigger();
  const QString forbidden = "Unzulässige Zeichen im Namen: \". \\ : /\"";
  EXPECT_EQ(
      TestUi().Texts("message"),
      (QStringList{"Ein Konto mit dem Namen \"Kasse\" gibt es bereits. Bitte wählen Sie einen anderen Namen.",
                   forbidden, forbidden, forbidden}));
  EXPECT_EQ(window.pnKonto->text(), "  Haushalt");
  ASSERT_EQ(Data().KontoList.size(), 2);

  // Confirms the question that comes before an account is deleted.
  TestUi().MessageAnswers = {mrYes};
  script = [&](Tf_Konten& konten) {
    konten.lbKonten->setCurrentRow(1);
    konten.bnDelKontoClick();
  };
  window.Kontenverwaltung1->trigger();
  // The deleted account was the one shown, so the window has to fall back to the one that is left.
  EXPECT_EQ(window.pnKonto->text(), "  Girokonto");
  EXPECT_EQ(window.Buchungen->BookingList->Table(), Data().CurrentKontoTable);
  // A new account has a single record, and the list shows that one again.
  EXPECT_EQ(window.Buchungen->BookingList->sgBill->model()->rowCount(), 1);
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // The last account stays: the booking commands need one.
  script = [&](Tf_Konten& konten) { konten.bnDelKontoClick(); };
  TestUi().MessageAnswers = {mrYes};
  window.Kontenverwaltung1->trigger();
  EXPECT_EQ(TestUi().Texts("message").last(),
            "Das letzte Konto kann nicht gelöscht werden: eine Datenbank braucht mindestens ein Konto.");
  // After the refusal the current account, its table and the label must still belong together.
  ASSERT_NE(Data().CurrentKonto, nullptr);
  EXPECT_EQ(window.Buchungen->BookingList->Table(), Data().CurrentKontoTable);
  EXPECT_EQ(window.pnKonto->text(), "  Girokonto");
  window.close();
}

// The account management is reachable from every page; a page that shows the account deleted
// there must let go of its table.
TEST_F(MainWindowTest, DeletingTheEvaluatedAccountLeavesThePageUsable) {
  Tfrm_Main window;
  window.show();
  // Added straight to the database and not through the dialog. It is the second account, hence row
  // 1 in the handler below.
  AddNewKonto(*window.TF, Data(), "Kasse.konto", EncodeDate(2024, 3, 4));
  window.LoadkontofileEx("Kasse");
  // The evaluation page now works on "Kasse", the account about to be deleted.
  window.ShowPage("Auswertung");
  TestUi().MessageAnswers = {mrYes};
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& konten = dynamic_cast<Tf_Konten&>(dialog);
    konten.lbKonten->setCurrentRow(1);
    konten.bnDelKontoClick();
    return int(mrOk);
  };
  window.Kontenverwaltung1->trigger();
  ASSERT_EQ(Data().KontoList.size(), 1);
  // Updating reads the table the page holds. If it had kept the deleted one, this is where it
  // would use it.
  window.Auswertung->bnUpdateClick();
  EXPECT_EQ(window.Auswertung->pnAuswertung->text(), " Auswertung für: Girokonto");
  window.close();
}

// An older file may hold two accounts of one name; the properties are those of the account shown.
TEST_F(MainWindowTest, PropertiesOfTheCurrentAccountAreThoseOfTheAccountShown) {
  Tfrm_Main window;
  // Both table pointers are kept, because the two names differ only in case and a search by name
  // could return either account.
  TCSVTableList* first = Data().CurrentKontoTable;
  TCSVTableList* second =
      AddNewKonto(*window.TF, Data(), "GIROKONTO.konto", EncodeDate(2024, 3, 4))->csvlKonto;
  // AddNewKonto makes the new account the current one, which the rest of the test relies on.
  ASSERT_EQ(Data().CurrentKontoTable, second);
  TestUi().DialogHandler = [](QDialog& dialog) {
    dynamic_cast<Tf_KontoProp&>(dialog).edKontonummer->setText("4711");
    return int(mrOk);
  };
  // Looked up by its object name, as the action is not reached through a member of the window.
  window.findChild<QAction*>("EigenschaftenaktuellesKonto1")->trigger();
  EXPECT_EQ(second->GetSectionKeyVal("Konto", "Nummer", ""), "4711");
  // The number must not have gone to the other account of the same name.
  EXPECT_EQ(first->GetSectionKeyVal("Konto", "Nummer", ""), "");
  window.close();
}

TEST_F(MainWindowTest, ToolbarAndViewMenuSwitchPages) {
  Tfrm_Main window;
  QStringList pages;
  for (int i = 0; i < window.nbAktion->count(); ++i) pages << window.nbAktion->widget(i)->objectName();
  // The order of the pages matters: the last entry of the view menu is expected to show the last
  // page, "Faellig".
  EXPECT_EQ(pages, (QStringList{"Buchungen", "Kategorien", "Empfaenger", "Auswertung", "Uebersicht",
                                "Zahlungen", "Faellig"}));
  window.bnAusw->trigger();
  EXPECT_EQ(window.CurrentPageName(), "Auswertung");
  window.mAnsicht->actions().last()->trigger();
  EXPECT_EQ(window.CurrentPageName(), "Faellig");
  // The toolbar has to follow a switch made through the menu as well: the new page's button is
  // checked and the old one's released.
  EXPECT_TRUE(window.bnBezahlen->isChecked());
  EXPECT_FALSE(window.bnAusw->isChecked());
}

// The backup runs inside the save: once a day into the weekday folder, and a backup folder that
// cannot be written is reported once while the database is still saved.
TEST_F(MainWindowTest, SavesBackUpTheFileAndABrokenBackupFolderDoesNotStopThem) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  // The folder is named after the weekday; the test clock stands at 4 March 2024, a Monday.
  const QString daily = QvTools().ProgDataDir + "/TalliboBackup/Montag/Kontendatei.dbKonto";
  const QByteArray firstState = ReadBytes(file);

  // One round of work: ten minutes pass, a booking changes, the timer ticks and the save is waited
  // for. Calling it again gives the next save a chance to make another backup.
  auto change = [&](const QString& text) {
    clock->advanceSecs(600);
    Data().CurrentKontoTable->sfc("Buchungstext", text, 0);
    window.TF->IsChanged = true;
    window.SaveTimerTimer();
    FinishPendingSave();
  };
  change("zweiter Stand");
  // The copy is taken before the new state is written, so it holds the file as it was at the
  // start.
  EXPECT_EQ(ReadBytes(daily), firstState) << "the state before the save";
  change("dritter Stand");
  EXPECT_EQ(ReadBytes(daily), firstState) << "once a day";
  EXPECT_TRUE(QFileInfo::exists(QvTools().ProgDataDir + "/TalliboBackup/TalliboAutobackup.dat"));

  WriteBytes(home.path() + "/keinOrdner", "eine Datei, kein Ordner");
  // The path names a file, so no weekday folder can be created below it.
  Data().BackupPath = home.path() + "/keinOrdner";
  change("vierter Stand");
  change("fünfter Stand");
  // Two saves ran into the broken folder, but the user is told only once.
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(file, QString()));
  // Both saves went through without a backup, so the file holds the text of the last one.
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "fünfter Stand");
  qDeleteAll(reread.TheTableList);
}

// The timer fires again while a save shows its message: no second save starts and no second box.
TEST_F(MainWindowTest, TimerTicksDuringASaveStartNoSecondSave) {
  Tfrm_Main window;
  int backups = 0;
  // The hook is called in the middle of a save and ticks the timer itself, which makes a tick
  // during a save repeatable.
  Data().AutoBackup = [&](const QString&) {
    ++backups;
    // The limit ends the nesting should a second save start after all. The count would then be
    // above 1 and the test would fail instead of recursing without end.
    if (backups < 3)
      window.SaveTimerTimer();  // the tick that arrives while the box is open
    // The step returns the texts to report, so one completed save gives exactly one message.
    return BackupStep([] { return QStringList{"Der Sicherungsordner fehlt."}; });
  };
  window.TF->IsChanged = true;
  window.SaveTimerTimer();
  FinishPendingSave();
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_FALSE(window.TF->IsChanged) << "the database is saved all the same";
  // The hook refers to a local variable that goes before the window does, so it is taken out while
  // both still exist.
  Data().AutoBackup = nullptr;
}

// A command waiting for a dialog holds its change open: the timer must not write half of it.
TEST_F(MainWindowTest, TheTimerDoesNotSaveAChangeStillOpen) {
  Tfrm_Main window;
  // Lets the save from the start finish, so that the counter set up next begins at zero.
  FinishPendingSave();
  int saves = 0;
  // The hook is called once per save and so serves as a counter; the empty step makes no backup.
  Data().AutoBackup = [&](const QString&) {
    ++saves;
    return BackupStep();
  };
  {
    // The change counts as open from here until Commit, and the timer tick in between has to hold
    // back.
    TDataChange change;
    change.Touch(*Data().CurrentKontoTable).sfc("Buchungstext", "halb fertig", 0);
    window.TF->IsChanged = true;  // an earlier change still unsaved
    window.SaveTimerTimer();
    EXPECT_EQ(saves, 0);
    change.Commit();
  }
  FinishPendingSave();
  // The tick that held back lost nothing: once the change is closed, one save writes both it and
  // the earlier one.
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(window.TF->IsChanged);
  window.SaveTimerTimer();
  EXPECT_EQ(saves, 1) << "nothing left to save";
  Data().AutoBackup = nullptr;
}

// Closing while a write is under way waits for it, then writes what changed after its snapshot.
TEST_F(MainWindowTest, ClosingDuringAWriteWaitsAndSavesTheLatestState) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  TCSVTableList& konto = *Data().CurrentKontoTable;
  const int row = konto.AddNewRecord();
  konto.sfc("Buchungstext", "im Schnappschuss", row);
  window.TF->IsChanged = true;
  // Holds back every write until Release. It has to exist before the save starts, or the write
  // could be over before the booking changes.
  HeldWriter held;
  window.Speichern1->trigger();
  // Once the write is under way its snapshot has been taken, so the text set next can no longer be
  // part of it.
  held.WaitForWrites(1);
  konto.sfc("Buchungstext", "danach geändert", row);
  window.TF->IsChanged = true;
  // close() blocks this thread while it waits for the write, so the release has to come from
  // another one. The 200 ms give close() time to start waiting.
  std::thread slowDisk([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    held.Release();
  });
  EXPECT_TRUE(window.close());
  slowDisk.join();
  EXPECT_FALSE(SavePending());
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  // One write for the snapshot and one for the text changed after it; a single write would have
  // lost that text.
  EXPECT_EQ(held.Writes(), 2);
  // Waiting for a slow write is no failure, so the user is neither told nor asked anything.
  EXPECT_TRUE(TestUi().Calls.isEmpty());
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(file, QString()));
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", row), "danach geändert");
  qDeleteAll(reread.TheTableList);
}

// A save that fails at closing (the folder gone, a file in its place) always says so, even when
// the timer showed the same cause before, and offers "Speichern unter": the work then lives on in
// the file chosen and the window closes. Declined, the user decides whether to close all the same;
// "Nein" keeps the window open with the work and the timer trying.
TEST_F(MainWindowTest, AFailingSaveAtClosingOffersSaveAsAndClosesOnlyWithTheWorkSafeOrGivenUp) {
  // A plain file where the second path needs a folder.
  WriteBytes(DataDir() + "/Datei", "kein Ordner");
  const QString unwritable[] = {DataDir() + "/fehlt/Kontendatei.dbKonto",
                                DataDir() + "/Datei/Kontendatei.dbKonto"};
  // The answers are given in the order of the questions: first whether to save elsewhere, then, if
  // declined, whether to close all the same. savedAs and closes say what must come of it.
  const struct {
    const char* name;
    QList<int> answers;
    bool savedAs;
    bool closes;
  } choices[] = {
      {"saved as", {mrYes}, true, true},
      {"stays open", {mrNo, mrNo}, false, false},
      {"closed all the same", {mrNo, mrYes}, false, true},
  };
  // Gives each of the six rounds its own rescue file, so that none finds the file of an earlier
  // one.
  int n = 0;
  for (const QString& file : unwritable)
    for (const auto& choice : choices) {
      SCOPED_TRACE(file.toStdString() + ", " + choice.name);
      Tfrm_Main window;
      FinishPendingSave();
      TestUi().Calls.clear();               // the start's own messages
      Data().ReportedSaveFailures.clear();  // as in a program run of its own
      // Pointing the open database at an unwritable path has the same effect as its folder
      // vanishing while the program runs.
      window.TF->Filename = file;
      Data().CurrentKontoTable->sfc("Buchungstext", "wichtig", 0);
      window.TF->IsChanged = true;
      window.SaveTimerTimer();
      FinishPendingSave();
      // The timer's failure is reported once as a plain message. The log is then emptied, so what
      // follows comes from the closing alone.
      ASSERT_EQ(TestUi().Texts("message").size(), 1) << TestUi().Texts().join("|").toStdString();
      TestUi().Calls.clear();
      TestUi().MessageAnswers = choice.answers;
      const QString rescue = DataDir() + QStringLiteral("/Gerettet%1.dbKonto").arg(++n);
      if (choice.savedAs)
        TestUi().FileAnswers << rescue;

      EXPECT_EQ(window.close(), choice.closes);
      const QStringList asked = TestUi().Texts("dialog");
      // One question if the user saves elsewhere, two if he declines, just as many as there are
      // answers.
      ASSERT_EQ(asked.size(), choice.answers.size());
      EXPECT_TRUE(asked[0].startsWith("Die Datei \"" + file +
                                      "\" kann nicht geschrieben werden: Der Ordner "
                                      "existiert nicht."))
          << asked[0].toStdString();
      EXPECT_TRUE(
          asked[0].endsWith("Damit Ihre Änderungen nicht verloren gehen: jetzt mit \"Speichern unter\" "
                            "in eine andere Datei speichern?"));
      if (!choice.savedAs) {
        EXPECT_EQ(asked[1],
                  "Die letzten Änderungen sind nicht gespeichert und gehen beim Beenden verloren. "
                  "Trotzdem beenden?");
      }
      // The change mark stays unless the work was saved, even where the user closes all the same.
      EXPECT_EQ(window.TF->IsChanged, !choice.savedAs);
      EXPECT_EQ(window.SaveTimer->isActive(), !choice.closes) << "the timer goes on trying while open";
      EXPECT_EQ(QFileInfo::exists(rescue), choice.savedAs);
      if (choice.savedAs) {
        EXPECT_EQ(window.TF->Filename, rescue);
        TCSVTableFile reread;
        ASSERT_TRUE(reread.LoadFromFile(rescue, QString()));
        EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "wichtig");
        qDeleteAll(reread.TheTableList);
      }
    }
}

// "Öffnen", "Neue Kontendatei" and "Schließen" while the open database cannot be saved: the work is
// not dropped for the other file. The user is told why and offered "Speichern unter"; once the work
// is saved there, the command goes on; declined, the database stays open with the work.
TEST_F(MainWindowTest, OpenNewOrCloseAfterAFailedSaveKeepTheWorkOrSaveItElsewhereFirst) {
  const QString other = DataDir() + "/Verein.dbKonto";
  const QString created = DataDir() + "/Haushalt.dbKonto";
  // The three commands that replace or close the open database. They must treat unsaved work alike
  // and differ only in what is open at the end.
  const struct {
    const char* name;
    std::function<void(Tfrm_Main&)> run;
    QString afterwards;  // the database open once the work is saved elsewhere
  } ways[] = {
      {"Öffnen", [](Tfrm_Main& window) { window.mnu_Open->trigger(); }, other},
      {"Neue Kontendatei",
       [&](Tfrm_Main& window) {
         AnswerInput(QString("Haushalt"));
         window.Neu1->trigger();
       },
       created},
      {"Schließen", [](Tfrm_Main& window) { window.Schliessen1->trigger(); }, QString()},
  };
  int n = 0;
  for (const auto& way : ways)
    for (const bool saveElsewhere : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (saveElsewhere ? ", saved elsewhere" : ", declined"));
      // A file left from an earlier round would make "Neue Kontendatei" refuse the name before any
      // save is tried.
      QFile::remove(created);
      Tfrm_Main window;
      FinishPendingSave();
      // Copied in the first round only; the later ones open the same file.
      if (!QFileInfo::exists(other)) {
        ASSERT_TRUE(QFile::copy(window.TF->Filename, other));
      }
      const QString unwritable = DataDir() + "/fehlt/Kontendatei.dbKonto";
      window.TF->Filename = unwritable;
      Data().CurrentKontoTable->sfc("Buchungstext", "wichtig", 0);
      window.TF->IsChanged = true;
      TestUi().Calls.clear();
      const QString rescue = DataDir() + QStringLiteral("/Gerettet%1.dbKonto").arg(++n);
      TestUi().MessageAnswers = {saveElsewhere ? mrYes : mrNo};
      TestUi().FileAnswers.clear();
      if (way.afterwards == other)
        TestUi().FileAnswers << other;  // the file chosen to open comes first
      // The rescue file comes second for "Öffnen", whose chooser for the file to open runs first.
      // For the other two commands it is the only answer.
      if (saveElsewhere)
        TestUi().FileAnswers << rescue;
      way.run(window);
      FinishPendingSave();

      // Exactly one question and no separate message: the reason for the failure and the offer
      // come in the same box.
      ASSERT_EQ(TestUi().Texts("dialog").size(), 1) << TestUi().Texts().join("|").toStdString();
      const QString asked = TestUi().Texts("dialog")[0];
      EXPECT_TRUE(asked.contains(unwritable)) << asked.toStdString();
      EXPECT_TRUE(asked.endsWith("jetzt mit \"Speichern unter\" in eine andere Datei speichern?"));
      EXPECT_TRUE(TestUi().Texts("message").isEmpty()) << TestUi().Texts("message").join("|").toStdString();
      if (!saveElsewhere) {
        // Declining stops the command itself. The database stays open under its old name, with the
        // change and with the timer running.
        EXPECT_EQ(window.TF->Filename, unwritable);
        EXPECT_TRUE(window.TF->IsChanged);
        EXPECT_EQ(Data().CurrentKontoTable->gfc("Buchungstext", 0), "wichtig");
        EXPECT_TRUE(window.SaveTimer->isActive());
        EXPECT_FALSE(QFileInfo::exists(rescue));
        continue;
      }
      // The rescue file is only a stop on the way: the command goes on to its own database, or to
      // none for "Schließen". The work is therefore looked for in the rescue file.
      EXPECT_EQ(window.TF->Filename, way.afterwards);
      TCSVTableFile reread;
      ASSERT_TRUE(reread.LoadFromFile(rescue, QString()));
      EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "wichtig");
      qDeleteAll(reread.TheTableList);
    }
}

// A database another program has open is neither opened here nor written over by "Speichern unter":
// the user is told why in words that fit what he asked for, the file stays as the other program
// has it, and the database open before stays open, saved on as before.
TEST_F(MainWindowTest, ADatabaseAnotherProgramHasOpenIsRefusedAndTheOpenOneStays) {
  Tfrm_Main window;
  const QString mine = window.TF->Filename;
  const QString caption = window.windowTitle();
  const QString theirs = DataDir() + "/Verein.dbKonto";
  FinishPendingSave();
  ASSERT_TRUE(QFile::copy(mine, theirs));
  const QByteArray theirBytes = ReadBytes(theirs);
  // The test holds the lock file itself and so plays the other program. tryLock(0) does not wait,
  // so a lock already taken fails the test at once.
  QLockFile otherProgram(DatabaseLockFileName(theirs));
  ASSERT_TRUE(otherProgram.tryLock(0));
  // Both ways run while the foreign lock is held, one to read the file and one to replace it.
  const struct {
    const char* way;
    std::function<void()> run;
  } ways[] = {
      {"Öffnen", [&] { EXPECT_FALSE(window.OpenKontenDBFile(theirs)); }},
      {"Speichern unter",
       [&] {
         TestUi().FileAnswers << theirs;
         window.Speichernunter1->trigger();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    TestUi().Calls.clear();
    way.run();
    ASSERT_EQ(TestUi().Texts("message").size(), 1);
    const QString said = TestUi().Texts("message")[0];
    EXPECT_TRUE(
        said.startsWith("Die Kontendatei \"" + theirs + "\" ist gerade in einem anderen Programm geöffnet."));
    EXPECT_TRUE(said.contains("wird sie hier weder geöffnet noch überschrieben.")) << said.toStdString();
    EXPECT_TRUE(said.contains("im anderen Programm und versuchen Sie es dann erneut.")) << said.toStdString();
    EXPECT_EQ(ReadBytes(theirs), theirBytes);
    EXPECT_EQ(window.TF->Filename, mine);
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_TRUE(window.SaveTimer->isActive());
    // Trying the other file must not cost the window the lock on its own, or another program could
    // open the database still in use here.
    EXPECT_TRUE(HoldsDatabaseLock(Data(), mine));
  }
}

// Another program saved the database after it was opened here: the save is refused rather than
// lose that program's bookings, and "Speichern unter" is offered; the work then lives in its own file.
TEST_F(MainWindowTest, AFileAnotherProgramSavedIsNotWrittenOverAndSaveAsIsOffered) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  FinishPendingSave();
  QByteArray theirs;
  {
    // Stands for the other program: it loads the file, changes the same field and saves, all
    // without the window knowing.
    TCSVTableFile other;
    ASSERT_TRUE(other.LoadFromFile(file, QString()));
    other.TheTableList[0]->sfc("Buchungstext", "vom anderen Programm", 0);
    ASSERT_TRUE(other.SaveToFile(file, true));
    qDeleteAll(other.TheTableList);
    theirs = ReadBytes(file);
  }
  Data().CurrentKontoTable->sfc("Buchungstext", "von hier", 0);
  window.TF->IsChanged = true;
  // Agrees to "Speichern unter"; the chooser then returns a name without extension.
  TestUi().MessageAnswers = {mrYes};
  TestUi().FileAnswers << DataDir() + "/Meins";
  window.Speichern1->trigger();
  FinishPendingSave();
  // The refusal and the save that follows it may depend on the event loop, so pending saves are
  // finished both before and after it has run.
  QCoreApplication::processEvents();
  FinishPendingSave();

  ASSERT_EQ(TestUi().Texts("dialog").size(), 1);
  EXPECT_TRUE(TestUi().Texts("dialog")[0].contains("von einem anderen Programm geändert"));
  EXPECT_TRUE(TestUi().Texts("dialog")[0].endsWith("Jetzt \"Speichern unter\" aufrufen?"));
  // The file must still hold exactly what the other program wrote, although a save was asked for
  // here.
  EXPECT_EQ(ReadBytes(file), theirs);
  const QString mine = DataDir() + "/Meins.dbKonto";
  EXPECT_EQ(window.TF->Filename, mine);
  EXPECT_FALSE(window.TF->IsChanged);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(mine, QString()));
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "von hier");
  qDeleteAll(reread.TheTableList);
  EXPECT_TRUE(HoldsDatabaseLock(Data(), mine));
  // The lock moves with the work: the new file is locked, and taking the lock of the old one must
  // succeed without waiting.
  QLockFile old(DatabaseLockFileName(file));
  EXPECT_TRUE(old.tryLock(0)) << "the file left behind is free for the other program";
}

// Setting the password protects the copies the automatic backup holds of the database as well.
TEST_F(MainWindowTest, SettingThePasswordEncryptsTheBackupCopies) {
  Tfrm_Main window;
  const QString file = window.TF->Filename;
  // This first save leaves a daily copy made before any password was set.
  clock->advanceSecs(600);
  Data().CurrentKontoTable->sfc("Buchungstext", "vor dem Passwort", 0);
  window.TF->IsChanged = true;
  window.SaveTimerTimer();
  FinishPendingSave();
  const QString daily = QvTools().ProgDataDir + "/TalliboBackup/Montag/Kontendatei.dbKonto";
  // A prompt that is always cancelled. Decoding without a password then tells the two cases apart:
  // Ok means the bytes are not protected, Cancelled that a password was asked for.
  const PasswordPrompt none = [](const QString&) { return std::optional<QString>(); };
  ASSERT_EQ(DecodeTableFileBytes(ReadBytes(daily), daily, QString(), none).status,
            DecodedTableFile::Status::Ok);

  // Plays the properties dialog: it sets the password on the open database and marks it as
  // changed, as if the user had confirmed.
  TestUi().DialogHandler = [&](QDialog&) {
    window.TF->PassWord = "geheim12";
    window.TF->IsChanged = true;
    return int(mrOk);
  };
  for (QAction* action : window.mDatei->actions())
    if (action->text() == "Eigenschaften (Passwort)")
      action->trigger();
  // The copy made before the password was set now asks for one, so it was encrypted afterwards and
  // not just left to the next backup.
  EXPECT_EQ(DecodeTableFileBytes(ReadBytes(daily), daily, QString(), none).status,
            DecodedTableFile::Status::Cancelled);
  EXPECT_EQ(DecodeTableFileBytes(ReadBytes(daily), daily, "geheim12", none).status,
            DecodedTableFile::Status::Ok);
  // The database itself is already written with the password when the command returns; no timer
  // tick or wait comes in between.
  EXPECT_EQ(DecodeTableFileBytes(ReadBytes(file), file, "geheim12", none).status,
            DecodedTableFile::Status::Ok);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty()) << TestUi().Texts().join("|").toStdString();
}

}  // namespace
