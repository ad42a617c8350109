#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "book/DatabaseFiles.h"
#include "book/LedgerFixture.h"
#include "rtl/SaveFile.h"
#include "store/AutoBackup.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUiServices.h"

ScriptedUiServices& TestUi();

namespace {

class AutoBackupTest : public ::testing::Test {
 protected:
  QTemporaryDir tmp;
  QString data = tmp.path() + "/Dokumente";
  QString source = data + "/Kontendatei.dbKonto";
  QString base = tmp.path() + "/Sicherung";
  BackupSettings settings{base, true, false};

  void SetUp() override { Write(source, "Stand 1"); }

  static void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
  }
  static void Age(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(when, QFileDevice::FileModificationTime);
  }
  BackupOutcome Run(const QDateTime& at) { return AutoBackup(source, settings, tmp.path(), at); }
  QStringList Register() const {
    return QString::fromUtf8(Read(base + "/TalliboAutobackup.dat")).split('\n', Qt::SkipEmptyParts);
  }
};

const QDateTime Monday(int h, int m) {
  return QDateTime(QDate(2026, 12, 14), QTime(h, m));
}

}  // namespace

TEST_F(AutoBackupTest, DailyCopyIsMadeOnceADayWithTheStateBeforeTheSave) {
  const auto first = Run(Monday(9, 0));
  EXPECT_TRUE(first.Errors.isEmpty());
  const QString daily = base + "/Montag/Kontendatei.dbKonto";
  EXPECT_EQ(first.Copies, QStringList{daily});
  EXPECT_EQ(Read(daily), "Stand 1");
  EXPECT_EQ(Register(), QStringList{daily + "=" + source});

  Write(source, "Stand 2");
  EXPECT_TRUE(Run(Monday(18, 0)).Copies.isEmpty());
  EXPECT_EQ(Read(daily), "Stand 1");
}

// The copy of a protected database never reads without its password, even when the file on disk
// does not have it yet (its first write under the password failed); a file on disk under another
// password keeps that one; a database without a password is copied byte for byte.
TEST_F(AutoBackupTest, TheCopyOfAProtectedDatabaseNeedsItsPassword) {
  const QByteArray text = QByteArray("\xEF\xBB\xBF@csv-quorvelan-file\nMiete März\n");
  struct Case {
    const char* what;
    QByteArray onDisk;
    QString password;
    QString opensWith;  // empty: the copy is the file as it lies on disk
  };
  const Case cases[] = {
      {"plain on disk, protected", text, "Neu 12345 ", "Neu 12345 "},
      {"compressed on disk, protected", EncodeTableFileBytes(text, true, {}), "Äpfel-Öl", "Äpfel-Öl"},
      {"on disk under the password", EncodeTableFileBytes(text, true, "Neu12345"), "Neu12345", {}},
      {"on disk under the old password", EncodeTableFileBytes(text, true, "Alt12345"), "Neu12345", {}},
      {"not protected", text, {}, {}},
  };
  const PasswordPrompt none = [](const QString&) { return std::optional<QString>(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const BackupSettings both{dir.path() + "/Sicherung", true, true};
    Write(source, c.onDisk);
    const BackupOutcome outcome = AutoBackup(source, both, dir.path(), Monday(9, 0), c.password);
    EXPECT_TRUE(outcome.Errors.isEmpty()) << outcome.Errors.join('\n').toStdString();
    ASSERT_EQ(outcome.Copies.size(), 2);
    for (const QString& copy : outcome.Copies) {
      EXPECT_EQ(QFileInfo(copy).lastModified(), Monday(9, 0));
      const QByteArray bytes = Read(copy);
      if (c.opensWith.isEmpty()) {
        EXPECT_EQ(bytes, c.onDisk);
        continue;
      }
      EXPECT_EQ(DecodeTableFileBytes(bytes, copy, {}, none).status, DecodedTableFile::Status::Cancelled);
      const DecodedTableFile decoded = DecodeTableFileBytes(bytes, copy, c.opensWith, none);
      ASSERT_EQ(decoded.status, DecodedTableFile::Status::Ok);
      EXPECT_EQ(decoded.text, text.mid(3));
    }
  }
}

TEST_F(AutoBackupTest, HourlyCopiesFollowTheHour) {
  settings.TwentyfourHourBackup = true;
  const QString h14 = base + "/Montag/1400-Uhr/Kontendatei.dbKonto";
  const QString h15 = base + "/Montag/1500-Uhr/Kontendatei.dbKonto";
  EXPECT_TRUE(Run(Monday(14, 5)).Copies.contains(h14));
  Write(source, "Stand 2");
  EXPECT_TRUE(Run(Monday(14, 40)).Copies.isEmpty());
  EXPECT_EQ(Read(h14), "Stand 1");
  EXPECT_EQ(Run(Monday(15, 1)).Copies, QStringList{h15});
  EXPECT_EQ(Read(h15), "Stand 2");
}

TEST_F(AutoBackupTest, OldCopiesAreRefreshedComparingTheFullDate) {
  const QString daily = base + "/Montag/Kontendatei.dbKonto";
  for (int daysAgo : {7, 28}) {
    Write(daily, "alt");
    Age(daily, Monday(9, 0).addDays(-daysAgo));
    const auto outcome = Run(Monday(9, 0));
    EXPECT_EQ(outcome.Copies, QStringList{daily}) << daysAgo;
    EXPECT_EQ(Read(daily), "Stand 1") << daysAgo;
  }
}

TEST_F(AutoBackupTest, SameNameFromAnotherFolderGetsTheClashName) {
  Run(Monday(9, 0));
  const QString other = tmp.path() + "/Anna/Kontendatei.dbKonto";
  Write(other, "Annas Stand");
  const auto outcome = AutoBackup(other, settings, tmp.path(), Monday(9, 30));
  QString folderPart = QFileInfo(other).absolutePath();
  folderPart.remove('/');
  const QString clash = base + "/Montag/" + folderPart + "-Kontendatei.dbKonto";
  EXPECT_EQ(outcome.Copies, QStringList{clash});
  EXPECT_EQ(Read(clash), "Annas Stand");
  EXPECT_EQ(Read(base + "/Montag/Kontendatei.dbKonto"), "Stand 1");
  EXPECT_EQ(Register(), (QStringList{base + "/Montag/Kontendatei.dbKonto=" + source, clash + "=" + other}));
}

// Folders that differ only in where their "/" stand ("Anna" and "An/na") give the same clash name:
// each database keeps a copy of its own all the same, and none is written over by another's.
TEST_F(AutoBackupTest, ClashNamesOfTwoOtherDatabasesDoNotMeet) {
  Run(Monday(9, 0));
  const QString anna = tmp.path() + "/Anna/Kontendatei.dbKonto";
  const QString anNa = tmp.path() + "/An/na/Kontendatei.dbKonto";
  Write(anna, "Annas Stand");
  Write(anNa, "Stand aus An/na");
  const QStringList annaCopies = AutoBackup(anna, settings, tmp.path(), Monday(9, 30)).Copies;
  ASSERT_EQ(annaCopies.size(), 1);
  const QStringList anNaCopies = AutoBackup(anNa, settings, tmp.path(), Monday(10, 0)).Copies;
  ASSERT_EQ(anNaCopies.size(), 1) << "a backup of its own";
  EXPECT_NE(anNaCopies[0], annaCopies[0]);
  EXPECT_EQ(Read(anNaCopies[0]), "Stand aus An/na");
  EXPECT_EQ(Read(annaCopies[0]), "Annas Stand");
  EXPECT_EQ(Register(), (QStringList{base + "/Montag/Kontendatei.dbKonto=" + source,
                                     annaCopies[0] + "=" + anna, anNaCopies[0] + "=" + anNa}));

  // A week later the first of the two to save does not take the other's copy either.
  Write(anNa, "Stand aus An/na, eine Woche später");
  EXPECT_EQ(AutoBackup(anNa, settings, tmp.path(), Monday(8, 0).addDays(7)).Copies, anNaCopies);
  EXPECT_EQ(Read(annaCopies[0]), "Annas Stand");
}

// A backup stopped while it wrote the register leaves the register's temporary copy behind; the
// next backup removes it, and nothing else that lies in the backup folder.
TEST_F(AutoBackupTest, LeftoversOfTheRegistersTemporaryCopyAreTidiedAndNothingElse) {
  Run(Monday(9, 0));
  const QString reg = base + "/TalliboAutobackup.dat";
  const QString leftover = TemporaryCopyName(reg, "x7Yq2B");
  const QStringList kept{base + "/TalliboAutobackup.dat.sicher", base + "/TalliboAutobackup.dat.aBqxYz",
                         TemporaryCopyName(reg, "Neuer1")};
  for (const QString& path : QStringList{leftover} + kept) Write(path, "alt");
  for (const QString& path : QStringList{leftover} + kept.mid(0, 2)) Age(path, Monday(8, 0));
  Age(kept[2], QDateTime::currentDateTime().addSecs(60));  // newer than the register: being written
  Write(source, "Stand 2");
  Run(Monday(10, 0));
  EXPECT_FALSE(QFileInfo::exists(leftover));
  for (const QString& path : kept) EXPECT_EQ(Read(path), "alt") << path.toStdString();
}

TEST_F(AutoBackupTest, SwitchedOffOrNeverSavedCopiesNothing) {
  settings.SevenDaysBackup = false;
  auto outcome = Run(Monday(9, 0));
  EXPECT_TRUE(outcome.Copies.isEmpty());
  EXPECT_TRUE(outcome.Errors.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(base + "/TalliboAutobackup.dat")) << "nothing copied, nothing to record";

  settings.SevenDaysBackup = true;
  outcome = AutoBackup(data + "/Neu.dbKonto", settings, tmp.path(), Monday(9, 0));
  EXPECT_TRUE(outcome.Copies.isEmpty());
  EXPECT_TRUE(outcome.Errors.isEmpty());
}

TEST_F(AutoBackupTest, EmptyPathUsesTheProgramDataFolderAndFailuresComeBackAsMessages) {
  settings.BackupPath.clear();
  EXPECT_EQ(Run(Monday(9, 0)).Copies, QStringList{tmp.path() + "/TalliboBackup/Montag/Kontendatei.dbKonto"});

  Write(tmp.path() + "/eine-Datei", "x");
  settings.BackupPath = tmp.path() + "/eine-Datei/Sicherung";  // below a file: cannot be created
  const auto outcome = Run(Monday(9, 0));
  EXPECT_TRUE(outcome.Copies.isEmpty());
  ASSERT_EQ(outcome.Errors.size(), 1);
  EXPECT_TRUE(outcome.Errors[0].contains("konnte nicht angelegt werden"));
}

// A disk too full for the copies: every failure names its cause, the register is not touched for
// copies that were never made, and the save shows one message for the whole backup.
TEST_F(AutoBackupTest, AFullDiskNamesItsCauseForEveryCopy) {
  settings.TwentyfourHourBackup = true;
  Write(source, QByteArray(4000, 'x'));
  BackupOutcome outcome;
  {
    const FileSizeLimit limit(1000);
    outcome = Run(Monday(9, 0));
  }
  EXPECT_TRUE(outcome.Copies.isEmpty());
  ASSERT_EQ(outcome.Errors.size(), 2);
  for (const QString& error : outcome.Errors)
    EXPECT_TRUE(error.endsWith(": Die Datei ist zu groß für den Datenträger.")) << error.toStdString();
  EXPECT_FALSE(QFile::exists(base + "/TalliboAutobackup.dat"));
}

class AutoBackupSaveTest : public LedgerFixture {
 protected:
  TCSVTableFile tf;
  QString file;

  // A new database, written compressed and opened again.
  void OpenSavedDatabase() {
    Data().TF = &tf;
    file = DataDir() + "/Haushalt.dbKonto";
    NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
    ASSERT_TRUE(tf.SaveToFile(file, true));
    ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  }
};

TEST_F(AutoBackupSaveTest, AFullDiskDuringTheBackupGivesOneMessageWithTheCause) {
  Data().TF = &tf;
  file = DataDir() + "/Haushalt.dbKonto";
  NewKontenDB(tf, Data(), file, QString(), EncodeDate(2024, 3, 4));
  TCSVTableList& konto = *Data().CurrentKontoTable;
  for (int i = 0; i < 200; ++i) konto.sfc("Buchungstext", "Miete", konto.AddNewRecord());
  // The old file lies on disk uncompressed, so its copies need more room than the new compressed file.
  ASSERT_TRUE(tf.SaveToFile(file, false));
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  const qint64 plainSize = QFileInfo(file).size();
  Data().BackupPath = home.path() + "/Sicherung";
  Data().TwentyfourHourBackup = true;
  TestUi().Calls.clear();
  tf.IsChanged = true;
  {
    const FileSizeLimit limit(plainSize / 2);
    ASSERT_TRUE(SaveDataFile());
    EXPECT_TRUE(FinishPendingSave());
  }
  const QStringList messages = TestUi().Texts("message");
  ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
  EXPECT_TRUE(messages[0].startsWith("Die automatische Sicherung ist fehlgeschlagen:"));
  EXPECT_EQ(messages[0].count("Die Datei ist zu groß für den Datenträger."), 2);
  ReleaseDatabase(tf, Data());
  Data().TF = nullptr;
}

// The backup is the save routine's own: a change saved without any window (here a booking stored
// by the core) copies the file as it was into the weekday folder first. With both kinds of backup
// switched off a save makes no backup folder at all.
TEST_F(AutoBackupSaveTest, AChangeSavedWithoutTheMainWindowIsBackedUp) {
  OpenSavedDatabase();
  const auto storeBooking = [] {
    TDataChange change;
    TCSVTableList& konto = change.Touch(*Data().CurrentKontoTable);
    konto.sfc("Buchungstext", "Miete", konto.AddNewRecord());
    change.Commit();
  };
  const bool sevenDays = Data().SevenDaysBackup, hourly = Data().TwentyfourHourBackup;
  Data().SevenDaysBackup = Data().TwentyfourHourBackup = false;
  storeBooking();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_FALSE(QFileInfo::exists(QvTools().ProgDataDir + "/TalliboBackup"));

  Data().SevenDaysBackup = sevenDays;
  Data().TwentyfourHourBackup = hourly;
  ASSERT_TRUE(Data().SevenDaysBackup);
  const QByteArray before = ReadBytes(file);
  storeBooking();
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(ReadBytes(QvTools().ProgDataDir + "/TalliboBackup/Montag/Haushalt.dbKonto"), before);
  EXPECT_NE(ReadBytes(file), before);
  ReleaseDatabase(tf, Data());
  Data().TF = nullptr;
}

// The save that first writes a new password copies the file as it lay on disk, still without the
// password: that copy gets the password too.
TEST_F(AutoBackupSaveTest, TheSaveThatFirstWritesAPasswordBacksUpUnderIt) {
  OpenSavedDatabase();
  Data().BackupPath = home.path() + "/Sicherung";
  tf.PassWord = "Geheim 123";
  tf.IsChanged = true;
  ASSERT_TRUE(SaveDataFile());
  EXPECT_TRUE(FinishPendingSave());
  const QStringList reg = LoadBackupRegister(Data().BackupPath + "/TalliboAutobackup.dat");
  ASSERT_EQ(reg.size(), 1);
  const QString copy = SplitBackupRegisterLine(reg[0]).Copy;
  const QByteArray bytes = ReadBytes(copy);
  const PasswordPrompt none = [](const QString&) { return std::optional<QString>(); };
  EXPECT_EQ(DecodeTableFileBytes(bytes, copy, {}, none).status, DecodedTableFile::Status::Cancelled);
  EXPECT_EQ(DecodeTableFileBytes(bytes, copy, "Geheim 123", none).status, DecodedTableFile::Status::Ok);
  ReleaseDatabase(tf, Data());
  Data().TF = nullptr;
}

TEST(AutoBackupNames, WeekdaysAreGermanWhateverTheLocale) {
  QStringList names;
  for (int d = 14; d <= 20; ++d) names << BackupWeekdayName(QDate(2026, 12, d));
  EXPECT_EQ(names,
            (QStringList{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}));
}
