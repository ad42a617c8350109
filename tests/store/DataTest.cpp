#include "store/data.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>

#include "book/BookingFields.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/IniFile.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "support/FileSizeLimit.h"
#include "support/HeldWriter.h"
#include "support/ScriptedUiServices.h"

namespace {
const QDateTime Monday(QDate(2024, 3, 4), QTime(14, 5, 0));

// Every test gets its own empty home folder, a fixed clock and a fresh data state.
class DataTest : public ::testing::Test {
 protected:
  QTemporaryDir home;
  QByteArray savedHome = qgetenv("HOME");
  QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  QvToolsState savedTools = QvTools();
  FixedClock* clock = nullptr;

  void SetUp() override {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    auto fixed = std::make_unique<FixedClock>(Monday);
    clock = fixed.get();
    InstallClock(std::move(fixed));
    ResetData();
    InitQvTools();
  }
  void TearDown() override {
    ResetData();
    QvTools() = savedTools;
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    InstallClock(nullptr);
  }
  QString SettingsFile() const { return home.path() + "/.config/Tallibo/Tallibo.cfg"; }
};

TEST_F(DataTest, StartUpInAnEmptyHomeCreatesTheFoldersAndKeepsTheDefaults) {
  InitData();
  const QvToolsState& tools = QvTools();
  EXPECT_EQ(tools.ProgDataDir, home.path() + "/.config/Tallibo");
  EXPECT_EQ(tools.ConfigFile, SettingsFile());
  EXPECT_EQ(tools.IniPath, SettingsFile());
  EXPECT_EQ(tools.IniDir, tools.ProgDataDir);
  EXPECT_TRUE(QDir(tools.ProgDataDir).exists());
  EXPECT_EQ(tools.DefaultDataPath, tools.DocumentsDir);

  const TDataState& data = Data();
  EXPECT_EQ(data.Datapath, QDir::cleanPath(tools.DocumentsDir));
  EXPECT_TRUE(QDir(data.Datapath).exists());
  EXPECT_EQ(data.OldZahlungenFile, data.Datapath + "/Zahlungen.dat");
  EXPECT_EQ(data.LastDate, Now());
  EXPECT_TRUE(TestUi().Calls.isEmpty());

  EXPECT_EQ(data.SortBy, "Datum");
  EXPECT_EQ(data.PaySortBy, "Datum");
  EXPECT_TRUE(data.DownSort && data.PayDownSort && data.ShowEmpf && data.AutoFill && data.SevenDaysBackup);
  EXPECT_FALSE(data.RestoreLastLine || data.GotoFaelligPage || data.TwentyfourHourBackup || data.BackupDone);
  EXPECT_EQ(data.TF, nullptr);
  EXPECT_EQ(data.CurrentKonto, nullptr);
  EXPECT_EQ(data.CurrentKontoTable, nullptr);
  EXPECT_TRUE(data.KontoList.isEmpty());
  EXPECT_TRUE(data.KategorieList.Sorted());
  EXPECT_EQ(data.EmpfaengerList.Duplicates, TDuplicates::dupIgnore);
  EXPECT_EQ(data.UpdateInterval, 0);
}

TEST_F(DataTest, FieldListsAndTitle) {
  EXPECT_EQ(ProgTitle, "Quorvelan - Tallibo 2020");
  // The names as files store them, in their order (the lists are built from the named constants).
  EXPECT_EQ(KontoFieldList().split(QChar(1)),
            QStringList({"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand",
                         "Buchungslink", "MWSt", "Person", "Splittbuchung", "Datalink", "Bildliste"}));
  EXPECT_EQ(
      ZahlungenFieldList.split(QChar(1)),
      QStringList({"Zahlungstyp", "Konto", "Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein",
                   "Aus", "Jahresbetrag", "Datum", "Wiederholung", "Buchungslink", "MWSt", "Person"}));
  // The names outside those lists: special tables, their fields, fields added on use, sections.
  EXPECT_EQ(QStringList({ZahlungenTitle, KategorienTitle, EmpfaengerTitle, KontoExtension, Field::Name,
                         Field::Mahndaten, Field::Plantag, Field::SplittID, KontoSection, PersonenSection}),
            QStringList({"Zahlungen", "Kategorien", "Empfaenger", ".konto", "Name", "Mahndaten", "Plantag",
                         "SplittID", "Konto", "Personen"}));
}

TEST_F(DataTest, StoredDataFolderIsUsedAndCreated) {
  TMemIniFile ini(SettingsFile());
  ini.WriteString("Optionen", "Datapath", home.path() + "/Geld/Konten/");
  ASSERT_TRUE(ini.UpdateFile());
  InitData();
  EXPECT_EQ(Data().Datapath, home.path() + "/Geld/Konten");
  EXPECT_TRUE(QDir(Data().Datapath).exists());
  EXPECT_EQ(Data().OldZahlungenFile, home.path() + "/Geld/Konten/Zahlungen.dat");
}

TEST_F(DataTest, DataFolderThatCannotBeCreatedFallsBackToDocumentsWithAMessage) {
  QFile blocker(home.path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TMemIniFile ini(SettingsFile());
  ini.WriteString("Optionen", "Datapath", home.path() + "/blocker/Daten");
  ASSERT_TRUE(ini.UpdateFile());
  InitData();
  EXPECT_EQ(Data().Datapath, QDir::cleanPath(QvTools().DocumentsDir));
  EXPECT_TRUE(QDir(Data().Datapath).exists());
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().contains("blocker/Daten"));
}

TEST_F(DataTest, ResetGivesAFreshState) {
  Data().SortBy = "Beleg";
  Data().KategorieList.Add("Auto");
  Data().BackupDone = true;
  ResetData();
  EXPECT_EQ(Data().SortBy, "Datum");
  EXPECT_EQ(Data().KategorieList.Count(), 0);
  EXPECT_FALSE(Data().BackupDone);
}

// An open database with one account, saved once so that an older state lies on disk.
class SaveDataFileTest : public DataTest {
 protected:
  TCSVTableFile file;
  TCSVTableList table;
  QString fileName;
  QStringList backupCalls;
  QByteArray contentSeenByBackup;
  QStringList backupResult;

  void SetUp() override {
    DataTest::SetUp();
    InitData();
    table.NewcsvList(KontoFieldList());
    table.TableName = "Girokonto";
    file.AddTable(&table);
    fileName = Data().Datapath + "/Kontendatei.dbKonto";
    ASSERT_TRUE(file.SaveToFile(fileName, false));
    file.Filename = fileName;
    Data().TF = &file;
    Data().AutoBackup = [this](const QString& name) {
      backupCalls << name;
      return BackupStep([this, name] {
        QFile onDisk(name);
        contentSeenByBackup = onDisk.open(QIODevice::ReadOnly) ? onDisk.readAll() : QByteArray();
        return backupResult;
      });
    };
  }
  QByteArray OnDisk() const {
    QFile onDisk(fileName);
    return onDisk.open(QIODevice::ReadOnly) ? onDisk.readAll() : QByteArray();
  }
  // The save as the window thread sees it once the writer is done: true when the file was written.
  static bool SaveAndFinish() {
    const bool handedOver = SaveDataFile();
    return FinishPendingSave() && handedOver;
  }
  void ChangeSomething() {
    const int row = table.AddNewRecord();
    table.sfc("Buchungstext", QString("Buchung %1").arg(row), row);
    file.IsChanged = true;
  }
};

TEST_F(SaveDataFileTest, BackupSeesTheOldFileThenTheFileIsWrittenCompressed) {
  const QByteArray before = OnDisk();
  ChangeSomething();
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_EQ(backupCalls, QStringList{fileName});
  EXPECT_EQ(contentSeenByBackup, before);
  const QByteArray after = OnDisk();
  EXPECT_NE(after, before);
  EXPECT_TRUE(after.startsWith("\x78\xDA"));
  EXPECT_FALSE(file.IsChanged);
  EXPECT_TRUE(TestUi().Calls.isEmpty());
}

TEST_F(SaveDataFileTest, BackupFailureIsReportedOncePerCauseAndTheFileIsStillWritten) {
  backupResult = {"Kein Speicherplatz"};
  ChangeSomething();
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_FALSE(file.IsChanged);
  ChangeSomething();
  const QByteArray before = OnDisk();
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_NE(OnDisk(), before);
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().contains("Kein Speicherplatz"));

  // Another cause, raised as an error, is news; so is one raised by the copy itself.
  Data().AutoBackup = [](const QString&) -> BackupStep { throw EFileError("Zugriff verweigert"); };
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_TRUE(SaveAndFinish());
  ASSERT_EQ(TestUi().Texts("message").size(), 2);
  EXPECT_TRUE(TestUi().Texts("message").last().contains("Zugriff verweigert"));
  Data().AutoBackup = [](const QString&) {
    return BackupStep([]() -> QStringList { throw EFileError("Datenträger entfernt"); });
  };
  EXPECT_TRUE(SaveAndFinish());
  ASSERT_EQ(TestUi().Texts("message").size(), 3);
  EXPECT_TRUE(TestUi().Texts("message").last().contains("Datenträger entfernt"));

  // After a backup that worked, the first cause is reported again when it comes back; what one run
  // failed at comes in one message.
  Data().AutoBackup = [](const QString&) { return BackupStep([] { return QStringList(); }); };
  EXPECT_TRUE(SaveAndFinish());
  Data().AutoBackup = [](const QString&) {
    return BackupStep([] { return QStringList{"Kein Speicherplatz", "Register fehlt"}; });
  };
  EXPECT_TRUE(SaveAndFinish());
  ASSERT_EQ(TestUi().Texts("message").size(), 4);
  EXPECT_TRUE(TestUi().Texts("message").last().contains("Kein Speicherplatz\nRegister fehlt"));
}

TEST_F(SaveDataFileTest, NothingIsWrittenWithoutADatabaseOrAFileName) {
  Data().TF = nullptr;
  EXPECT_FALSE(SaveDataFile());
  Data().TF = &file;
  file.Filename.clear();
  ChangeSomething();
  const QByteArray before = OnDisk();
  EXPECT_FALSE(SaveDataFile());
  EXPECT_FALSE(SavePending());
  EXPECT_TRUE(backupCalls.isEmpty());
  EXPECT_EQ(OnDisk(), before);
  EXPECT_TRUE(file.IsChanged);

  // A table file that never got a name would land in the working folder.
  const QString workingFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(home.path()));
  TCSVTableFile neverNamed;
  neverNamed.IsChanged = true;
  Data().TF = &neverNamed;
  EXPECT_FALSE(SaveDataFile());
  EXPECT_TRUE(SaveAndWait()) << "nothing to save";
  EXPECT_FALSE(QFile::exists(neverNamed.Filename));
  QDir::setCurrent(workingFolder);
  EXPECT_TRUE(backupCalls.isEmpty());
}

// A save the user's change asked for says so every time it fails; the timer's retries say a cause
// once. The mark stays set and the old file stays whole.
TEST_F(SaveDataFileTest, FailedWriteKeepsTheOldFileAndTheMarkAndIsNeverSilentForAChange) {
  file.Filename = home.path() + "/fehlt/Kontendatei.dbKonto";
  ChangeSomething();
  EXPECT_FALSE(SaveAndFinish());
  EXPECT_FALSE(SaveAndFinish());
  EXPECT_TRUE(file.IsChanged);
  EXPECT_FALSE(file.LastSaveError.isEmpty());
  EXPECT_EQ(TestUi().Texts("message").size(), 2);
  EXPECT_TRUE(TestUi().Texts("message").last().contains("fehlt/Kontendatei.dbKonto"));

  EXPECT_TRUE(SaveDataFile(SaveFailureReport::OncePerCause));
  EXPECT_FALSE(FinishPendingSave());
  EXPECT_EQ(TestUi().Texts("message").size(), 2);
  EXPECT_EQ(backupCalls.size(), 3);

  // A full disk: the new file never replaces the old one.
  file.Filename = fileName;
  const QByteArray before = OnDisk();
  for (int i = 0; i < 200; ++i) ChangeSomething();
  {
    FileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(SaveAndFinish());
  }
  EXPECT_EQ(OnDisk(), before);
  EXPECT_TRUE(file.IsChanged);
  EXPECT_EQ(TestUi().Texts("message").size(), 3);
  EXPECT_TRUE(TestUi().Texts("message").last().endsWith(": Die Datei ist zu groß für den Datenträger."))
      << TestUi().Texts("message").last().toStdString();
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_FALSE(file.IsChanged);
}

// The window thread hands over and goes on; the writer tells it the outcome through the event loop.
TEST_F(SaveDataFileTest, AFailureComesBackThroughTheEventLoopToTheWindowThread) {
  file.Filename = home.path() + "/fehlt/Kontendatei.dbKonto";
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile(SaveFailureReport::OncePerCause));
  QElapsedTimer waited;
  waited.start();
  // The writer goes idle on its own thread, maybe only after the message arrived.
  while ((TestUi().Texts("message").isEmpty() || SavePending()) && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_FALSE(TestUi().CalledOffWindowThread);
  EXPECT_TRUE(file.IsChanged);
  EXPECT_FALSE(SavePending());
}

// Two changes while a write is under way: the second snapshot replaces the first, which is never
// written, and the file ends up holding both. The mark stays set while something changed after the
// snapshot being written.
TEST_F(SaveDataFileTest, ChangesDuringAWriteEndInOneFinalFileHoldingThemAll) {
  HeldWriter held;
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());
  held.WaitForWrites(1);
  ChangeSomething();  // "Buchung 1"
  ASSERT_TRUE(SaveDataFile());
  ChangeSomething();  // "Buchung 2"
  ASSERT_TRUE(SaveDataFile());
  EXPECT_TRUE(SavePending());
  held.Release();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(held.Writes(), 2);
  EXPECT_FALSE(file.IsChanged);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(fileName, QString()));
  EXPECT_EQ(reread.TheTableList[0]->DataList.Count(), 3);
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 2), "Buchung 2");
  qDeleteAll(reread.TheTableList);
}

// A waiting snapshot is replaced only by a newer one of the same file: switching to another file
// while a write is under way loses neither.
TEST_F(SaveDataFileTest, SnapshotsOfTwoFilesAreBothWritten) {
  HeldWriter held;
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());
  held.WaitForWrites(1);
  ChangeSomething();  // "Buchung 1", waits for the first write
  ASSERT_TRUE(SaveDataFile());
  const QString other = home.path() + "/Verein.dbKonto";
  file.Filename = other;
  ChangeSomething();  // "Buchung 2", into the other file
  ASSERT_TRUE(SaveDataFile());
  held.Release();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(held.Writes(), 3);
  for (const auto& [name, rows] : {std::pair{fileName, 2}, std::pair{other, 3}}) {
    TCSVTableFile reread;
    ASSERT_TRUE(reread.LoadFromFile(name, QString())) << name.toStdString();
    EXPECT_EQ(reread.TheTableList[0]->DataList.Count(), rows) << name.toStdString();
    qDeleteAll(reread.TheTableList);
  }
}

TEST_F(SaveDataFileTest, AChangeAfterTheSnapshotKeepsTheMarkAndIsSavedBeforeClosing) {
  HeldWriter held;
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());
  held.WaitForWrites(1);
  ChangeSomething();  // not in the snapshot being written
  held.Release();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_TRUE(file.IsChanged);
  EXPECT_TRUE(SaveAndWait());
  EXPECT_FALSE(file.IsChanged);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(fileName, QString()));
  EXPECT_EQ(reread.TheTableList[0]->DataList.Count(), 2);
  qDeleteAll(reread.TheTableList);
}

// The backup that was due for a replaced snapshot still copies the file before the newer one is
// written, even though the newer snapshot found the backup already done.
TEST_F(SaveDataFileTest, AReplacedSnapshotsBackupStillRunsFirst) {
  HeldWriter held;
  int copies = 0;
  int prepared = 0;
  Data().AutoBackup = [&](const QString&) {
    return ++prepared == 2 ? BackupStep([&] {
      ++copies;
      return QStringList();
    })
                           : BackupStep();
  };
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());
  held.WaitForWrites(1);
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());  // brings the backup, waits
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());  // replaces it without one
  held.Release();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(held.Writes(), 2);
}

// Right after a save, waiting for it (closing, replacing the database) writes nothing more: the
// file holds the data already, and a needless second write that fails must not be reported.
TEST_F(SaveDataFileTest, WaitingRightAfterASaveWritesTheFileOnlyOnce) {
  std::atomic<int> writes = 0;
  Data().Writer->SetBeforeWrite([&] { ++writes; });
  ChangeSomething();
  ASSERT_TRUE(SaveDataFile());
  Data().Writer->WaitUntilIdle();  // written; the window thread has not heard of it yet
  const QByteArray written = OnDisk();
  bool saved = false;
  {
    const FileSizeLimit limit(written.size() / 2);  // another write would fail
    saved = SaveAndWait();
  }
  Data().Writer->SetBeforeWrite(nullptr);
  EXPECT_TRUE(saved);
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(OnDisk(), written);
  EXPECT_TRUE(TestUi().Calls.isEmpty()) << TestUi().Texts().join("|").toStdString();
}

TEST_F(SaveDataFileTest, BackupLatchClearsOnlyWhenTheClockHasMovedOn) {
  Data().BackupDone = true;
  Data().LastBackupTime = Now();
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_TRUE(Data().BackupDone);  // the same moment: still latched
  clock->advanceSecs(1);
  EXPECT_TRUE(SaveAndFinish());
  EXPECT_FALSE(Data().BackupDone);
  EXPECT_EQ(Data().LastBackupTime, Now());
  EXPECT_EQ(backupCalls.size(), 2);  // the backup itself decides whether to copy
}
// The open database of the save tests with a second table; every save asked for is counted.
class DataChangeTest : public SaveDataFileTest {
 protected:
  TCSVTableList& konto = table;
  TCSVTableList zahlungen;

  void SetUp() override {
    SaveDataFileTest::SetUp();
    for (const char* text : {"Miete", "Strom"}) konto.sfc("Buchungstext", text, konto.AddNewRecord());
    zahlungen.NewcsvList(ZahlungenFieldList);
    zahlungen.TableName = "Zahlungen";
    zahlungen.sfc("Buchungstext", "Versicherung", zahlungen.AddNewRecord());
    file.AddTable(&zahlungen);
    ASSERT_TRUE(file.SaveToFile(fileName, true));
  }
  void TearDown() override {
    FinishPendingSave();
    SaveDataFileTest::TearDown();
  }
  int Saves() const { return int(backupCalls.size()); }

  // Everything of a table a change may touch.
  static QStringList State(const TCSVTableList& table) {
    QStringList state{table.TableName, QString::number(table.Fieldlist.size())};
    for (int i = 0; i < table.OrgList.Count(); ++i) state << "H" + table.OrgList[i];
    for (int i = 0; i < table.DataList.Count(); ++i) state << "D" + table.DataList[i];
    return state;
  }
  // Changes both tables in every way a command does: records added, changed and deleted, a
  // section key, a new field, a new title.
  void ChangeBothTables(TDataChange& change) {
    TCSVTableList& k = change.Touch(konto);
    k.sfc("Buchungstext", "Neu", k.AddNewRecord());
    k.sfc("Buchungstext", "Gas", 0);
    k.SetSectionKeyVal("Konto", "Bank", "Sparkasse");
    k.AddField("Notiz");
    k.TableName = "Umbenannt.konto";
    change.Touch(&zahlungen)->DeleteRecord(0);
  }
};

TEST_F(DataChangeTest, AChangeThatFailsHalfwayPutsBackBothTablesAndNeitherMarksNorSaves) {
  const QStringList kontoBefore = State(konto);
  const QStringList zahlungenBefore = State(zahlungen);
  const quint64 marksBefore = file.IsChanged.Changes();
  const QString idOfStrom = konto.gfc(kRecordIdField, 1);
  EXPECT_THROW(
      {
        TDataChange change;
        ChangeBothTables(change);
        throw std::runtime_error("Schritt fehlgeschlagen");
      },
      std::runtime_error);
  EXPECT_EQ(State(konto), kontoBefore);
  EXPECT_EQ(State(zahlungen), zahlungenBefore);
  EXPECT_EQ(konto.RecordIndexOfID(idOfStrom), 1) << "the record index follows the lines put back";
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(file.IsChanged.Changes(), marksBefore);
  EXPECT_EQ(Saves(), 0);
  EXPECT_FALSE(SavePending());
  EXPECT_FALSE(DataChangeOpen());

  // Ending without Commit (a refusal) is the same.
  {
    TDataChange change;
    ChangeBothTables(change);
  }
  EXPECT_EQ(State(konto), kontoBefore);
  EXPECT_EQ(State(zahlungen), zahlungenBefore);
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(Saves(), 0);
}

TEST_F(DataChangeTest, ACommittedChangeMarksTheDatabaseAndSavesItOnce) {
  {
    TDataChange change;
    ChangeBothTables(change);
    EXPECT_TRUE(DataChangeOpen());
    EXPECT_EQ(Saves(), 0) << "nothing is saved before the change is whole";
    change.Commit();
    EXPECT_TRUE(file.IsChanged);
  }
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(Saves(), 1);
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(konto.gfc("Buchungstext", 0), "Gas");
  EXPECT_EQ(zahlungen.DataList.Count(), 0);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(fileName, QString()));
  ASSERT_EQ(reread.TheTableList.size(), 2);
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "Gas");
  qDeleteAll(reread.TheTableList);
}

// A change opened inside another joins it: one save at the end of the outer change; a nested one
// that fails puts back its own work and lets the outer one go on; an outer one that fails puts
// back everything, the nested change's committed work too.
TEST_F(DataChangeTest, ANestedChangeJoinsTheOuterOne) {
  const QStringList zahlungenBefore = State(zahlungen);
  const QStringList kontoBefore = State(konto);
  {
    TDataChange outer;
    outer.Touch(konto).sfc("Buchungstext", "Gas", 0);
    {
      TDataChange inner;
      inner.Touch(zahlungen).DeleteRecord(0);
      inner.Commit();
    }
    EXPECT_EQ(Saves(), 0);
    EXPECT_FALSE(file.IsChanged);
    {
      TDataChange refused;
      refused.Touch(konto).sfc("Buchungstext", "verworfen", 1);
      refused.Touch(zahlungen).sfc("Buchungstext", "verworfen", zahlungen.AddNewRecord());
    }
    EXPECT_EQ(konto.gfc("Buchungstext", 0), "Gas") << "the outer change's own work stays";
    EXPECT_EQ(konto.gfc("Buchungstext", 1), "Strom");
    EXPECT_EQ(zahlungen.DataList.Count(), 0) << "the committed nested change stays";
    outer.Commit();
  }
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(Saves(), 1);

  // Now the outer change fails after a nested one committed.
  const QStringList kontoSaved = State(konto);
  const QStringList zahlungenSaved = State(zahlungen);
  {
    TDataChange outer;
    {
      TDataChange inner;
      inner.Touch(zahlungen).sfc("Buchungstext", "Neu", zahlungen.AddNewRecord());
      inner.Touch(konto).DeleteRecord(0);
      inner.Commit();
    }
  }
  EXPECT_EQ(State(konto), kontoSaved);
  EXPECT_EQ(State(zahlungen), zahlungenSaved);
  EXPECT_NE(State(konto), kontoBefore);
  EXPECT_NE(State(zahlungen), zahlungenBefore);
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(Saves(), 1);
  EXPECT_FALSE(DataChangeOpen());
}

// The tables tell the change themselves: a command that forgets to touch a table, or writes to it
// through a path that knows nothing of changes, still gets it back when it fails.
TEST_F(DataChangeTest, AFailedChangePutsBackTablesItNeverTouched) {
  const QStringList kontoBefore = State(konto);
  const QStringList zahlungenBefore = State(zahlungen);
  const QString idOfStrom = konto.gfc(kRecordIdField, 1);
  {
    TDataChange change;
    konto.sfc("Buchungstext", "Neu", konto.AddNewRecord());
    konto.DataList.Put(0, konto.DataList[1]);
    konto.SetSectionKeyVal("Konto", "Bank", "Sparkasse");
    konto.AddField("Notiz");
    konto.SetTableName("Umbenannt.konto");
    zahlungen.DeleteRecord(0);
    zahlungen.DataList.Append(QString(QChar(5)) + "0neu");
  }
  EXPECT_EQ(State(konto), kontoBefore);
  EXPECT_EQ(State(zahlungen), zahlungenBefore);
  EXPECT_EQ(konto.RecordIndexOfID(idOfStrom), 1);
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(Saves(), 0);
}

// The view a change rebuilt is put back with the records: no row lists a record that is gone, and
// whatever shows the tables is told to rebuild.
TEST_F(DataChangeTest, AFailedChangePutsBackTheSortedViewAndTellsTheWindows) {
  konto.SetSortedList("Buchungstext");
  const QStringList viewBefore = konto.SortList().ToQStringList();
  int told = 0;
  Data().TablesPutBack = [&] {
    ++told;
    EXPECT_FALSE(DataChangeOpen()) << "the windows rebuild outside the change";
  };
  {
    TDataChange change;
    konto.sfc("Buchungstext", "Anfang", konto.AddNewRecord());
    konto.SetSortedList("Buchungstext");
    ASSERT_EQ(konto.SortList().Count(), 3);
  }
  EXPECT_EQ(told, 1);
  ASSERT_EQ(konto.SortList().Count(), konto.DataList.Count());
  EXPECT_EQ(konto.SortList().ToQStringList(), viewBefore);
  for (int i = 0; i < konto.SortList().Count(); ++i)
    EXPECT_LT(konto.SortList().Objects(i), konto.DataList.Count());
  { TDataChange nothingWritten; }
  EXPECT_EQ(told, 1) << "a change that wrote nothing has nothing to rebuild";
  Data().TablesPutBack = nullptr;
}

// A change saves the database of the state it was opened on, never the global one.
TEST_F(DataChangeTest, AChangeSavesTheDatabaseOfItsOwnState) {
  const QByteArray globalBefore = OnDisk();
  TDataState other;
  TCSVTableFile otherFile;
  TCSVTableList otherTable;
  otherTable.NewcsvList(KontoFieldList());
  otherTable.SetTableName("Kasse.konto");
  otherFile.AddTable(&otherTable);
  otherFile.Filename = Data().Datapath + "/Zweite.dbKonto";
  other.TF = &otherFile;
  other.AutoBackup = nullptr;
  {
    TDataChange change(other);
    otherTable.sfc("Buchungstext", "Bar", otherTable.AddNewRecord());
    change.Commit();
  }
  other.Writer->WaitUntilIdle();
  other.Writer->TakeOutcomes();
  EXPECT_EQ(Saves(), 0);
  EXPECT_EQ(OnDisk(), globalBefore);
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(otherFile.Filename, QString()));
  ASSERT_EQ(reread.TheTableList.size(), 1);
  EXPECT_EQ(reread.TheTableList[0]->gfc("Buchungstext", 0), "Bar");
  qDeleteAll(reread.TheTableList);
}

// A deleted account cannot come back: the change leaves it deleted and touches no freed table.
TEST_F(DataChangeTest, ATableDeletedDuringAFailedChangeStaysDeleted) {
  auto* extra = new TCSVTableList;
  extra->NewcsvList(KontoFieldList());
  extra->TableName = "Kasse.konto";
  file.AddTable(extra);
  const QStringList kontoBefore = State(konto);
  {
    TDataChange change;
    change.TouchAll();
    konto.DeleteRecord(0);
    file.TheTableList.removeAll(extra);
    delete extra;
  }
  EXPECT_EQ(file.TheTableList.size(), 2);
  EXPECT_EQ(State(konto), kontoBefore);
  EXPECT_EQ(Saves(), 0);
}

}  // namespace
