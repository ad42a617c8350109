#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "book/LedgerFixture.h"
#include "output/BackupRestore.h"
#include "output/FmxUtils.h"
#include "store/AutoBackup.h"
#include "support/FileSizeLimit.h"

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace {

// Only the file helpers of the ledger fixture are needed; its fresh home does no harm.
class BackupRestoreTest : public LedgerFixture {
 protected:
  QTemporaryDir tmp;
  QString base = tmp.path() + "/Sicherung";
  QString database = tmp.path() + "/Dokumente/Kontendatei.dbKonto";
  QString otherDatabase = tmp.path() + "/Archiv/Kontendatei.dbKonto";
  BackupSettings settings{base, true, true};

  static QDateTime At(int day, int hour, int minute = 0) {
    return {QDate(2024, 3, day), QTime(hour, minute)};
  }
  QStringList Register() const { return LoadBackupRegister(base + "/TalliboAutobackup.dat"); }
  static QStringList Paths(const QList<TFileInfo>& copies) {
    QStringList out;
    for (const TFileInfo& c : copies) out << c.FullName();
    return out;
  }
};

}  // namespace

TEST_F(BackupRestoreTest, ListsOnlyTheCopiesOfTheNamedDatabaseNewestFirst) {
  WriteBytes(database, "Montag frueh");
  AutoBackup(database, settings, tmp.path(), At(4, 9));  // Monday 04.03.2024
  WriteBytes(otherDatabase, "Archiv");
  AutoBackup(otherDatabase, settings, tmp.path(), At(4, 10));  // same name, other folder: clash names
  WriteBytes(database, "Dienstag");
  AutoBackup(database, settings, tmp.path(), At(5, 14));

  const QList<TFileInfo> copies = FindBackupCopies(database, base);
  EXPECT_EQ(
      Paths(copies),
      (QStringList{base + "/Dienstag/1400-Uhr/Kontendatei.dbKonto", base + "/Dienstag/Kontendatei.dbKonto",
                   base + "/Montag/0900-Uhr/Kontendatei.dbKonto", base + "/Montag/Kontendatei.dbKonto"}));
  // The backup stamps each copy with the time it was made.
  EXPECT_EQ(copies[0].SrcDate, "05.03.2024");
  EXPECT_EQ(copies[0].SrcTime, "14:00");
  EXPECT_EQ(copies[0].srcSize, 8);
  EXPECT_EQ(copies[0].FileType, "dbk");
  EXPECT_EQ(copies[0].SrcPath, base + "/Dienstag/1400-Uhr/");
  for (const TFileInfo& c : copies) EXPECT_EQ(c.Database, database);

  // The other database's daily copy carries the clash name; its hourly copy got the plain name.
  // Both are of the same minute, so the file names decide the order.
  const QList<TFileInfo> other = FindBackupCopies(otherDatabase, base);
  EXPECT_EQ(Paths(other), (QStringList{base + "/Montag/" + QString(tmp.path() + "/Archiv").remove('/') +
                                           "-Kontendatei.dbKonto",
                                       base + "/Montag/1000-Uhr/Kontendatei.dbKonto"}));
  for (const TFileInfo& c : other) EXPECT_EQ(ReadBytes(c.FullName()), "Archiv");
  EXPECT_TRUE(FindBackupCopies(tmp.path() + "/Kontendatei.dbKonto", base).isEmpty());
}

TEST_F(BackupRestoreTest, RegisterLinesOfVanishedCopiesAreDroppedAndForeignPathsIgnored) {
  WriteBytes(database, "Stand");
  AutoBackup(database, BackupSettings{base, true, false}, tmp.path(), At(4, 9));
  const QString outside = tmp.path() + "/irgendwo/Kontendatei.dbKonto";
  WriteBytes(outside, "fremd");
  QStringList reg = Register();
  reg << base + "/Freitag/Kontendatei.dbKonto=" + database  // copy gone
      << outside + "=" + database                           // not in the backup folder
      << base + "/../irgendwo/Kontendatei.dbKonto=" + database;
  ASSERT_TRUE(SaveBackupRegister(base + "/TalliboAutobackup.dat", reg));

  EXPECT_EQ(Paths(FindBackupCopies(database, base)), QStringList{base + "/Montag/Kontendatei.dbKonto"});
  EXPECT_EQ(Register().size(), 3) << "only the line of the vanished copy goes";
  EXPECT_FALSE(Register().join('\n').contains("Freitag"));
}

// The program stopped between a copy and its register line: the copy is still offered; a file of
// another name or in another folder of the backup is not.
TEST_F(BackupRestoreTest, ACopyWithoutItsRegisterLineIsStillOffered) {
  WriteBytes(database, "Stand");
  AutoBackup(database, settings, tmp.path(), At(4, 9));
  ASSERT_TRUE(SaveBackupRegister(base + "/TalliboAutobackup.dat", {}));
  WriteBytes(base + "/Dienstag/Andere.dbKonto", "fremd");
  WriteBytes(base + "/Mittwoch/alt/Kontendatei.dbKonto", "fremd");
  const QList<TFileInfo> copies = FindBackupCopies(database, base);
  EXPECT_EQ(Paths(copies), (QStringList{base + "/Montag/0900-Uhr/Kontendatei.dbKonto",
                                        base + "/Montag/Kontendatei.dbKonto"}));
  for (const TFileInfo& c : copies) EXPECT_EQ(c.Database, database);
}

TEST_F(BackupRestoreTest, CopiesOfTheSameMinuteFollowNameThenFolder) {
  TFileInfo a, b, c;
  a.srcdt = b.srcdt = c.srcdt = FromQDateTime(At(4, 9, 30));
  a.SrcFile = "A.dbKonto";
  a.SrcPath = "/s/Montag/";
  b.SrcFile = "B.dbKonto";
  b.SrcPath = "/s/Dienstag/";
  c.SrcFile = "B.dbKonto";
  c.SrcPath = "/s/Montag/";
  EXPECT_EQ(a.SortKey(), "2024030409:30,A.dbKonto,/s/Montag/");
  EXPECT_LT(a.SortKey(), b.SortKey());
  EXPECT_LT(b.SortKey(), c.SortKey());
}

TEST_F(BackupRestoreTest, SearchInputIsChecked) {
  const struct {
    QString name;
    QString messageStart;
  } cases[] = {
      {"", "Sie müssen zunächst einen Dateinamen (incl. Pfad)"},
      {"Kontendatei.dbKonto", "Sie müssen auch eine Pfadangaben machen."},
      {"/home/anna/Kontendatei", "Sie müssen auch eine Dateiendung (.dbKonto) angeben!"},
      {"/home/anna/Kontendatei.dbKonto", ""},
  };
  for (const auto& c : cases) {
    const QString message = BackupSearchInputError(c.name);
    EXPECT_TRUE(c.messageStart.isEmpty() ? message.isEmpty() : message.startsWith(c.messageStart))
        << c.name.toStdString() << ": " << message.toStdString();
  }
}

TEST_F(BackupRestoreTest, DeletingACopyRemovesTheFileAndItsRegisterLine) {
  WriteBytes(database, "Stand");
  AutoBackup(database, settings, tmp.path(), At(4, 9));
  QList<TFileInfo> copies = FindBackupCopies(database, base);
  ASSERT_EQ(copies.size(), 2);
  ASSERT_TRUE(DeleteBackupCopy(copies[0], base));
  EXPECT_FALSE(QFileInfo::exists(copies[0].FullName()));
  EXPECT_EQ(Register(), QStringList{copies[1].FullName() + "=" + database});
  EXPECT_EQ(Paths(FindBackupCopies(database, base)), QStringList{copies[1].FullName()});
}

TEST_F(BackupRestoreTest, SwapKeepsTheReplacedFileUnderADatedNameOrPutsItBack) {
  WriteBytes(database, "neu");
  const TDateTime now = FromQDateTime(At(5, 14, 30));
  const QString kept = tmp.path() + "/Dokumente/Kontendatei (vor Wiederherstellung 2024-03-05 14-30).dbKonto";

  TRestoreSwap swap;
  ASSERT_TRUE(swap.Place("alt", database, now));
  EXPECT_EQ(ReadBytes(database), "alt");
  EXPECT_EQ(swap.Kept, kept);
  EXPECT_EQ(ReadBytes(kept), "neu");
  ASSERT_TRUE(swap.Undo());
  EXPECT_EQ(ReadBytes(database), "neu");
  EXPECT_FALSE(QFileInfo::exists(kept));

  // A second restore in the same minute keeps the first replaced file too.
  ASSERT_TRUE(swap.Place("alt", database, now));
  WriteBytes(database, "danach");
  TRestoreSwap second;
  ASSERT_TRUE(second.Place("alt", database, now));
  EXPECT_EQ(second.Kept,
            tmp.path() + "/Dokumente/Kontendatei (vor Wiederherstellung 2024-03-05 14-30 2).dbKonto");
  EXPECT_EQ(ReadBytes(kept), "neu");
  EXPECT_EQ(ReadBytes(second.Kept), "danach");
}

TEST_F(BackupRestoreTest, FailedSwapChangesNothing) {
  WriteBytes(database, "neu");
  const TDateTime now = FromQDateTime(At(5, 14));
  // The disk fills up while the copy is written: the database stays, the kept file goes again.
  TRestoreSwap swap;
  bool placed = true;
  {
    const FileSizeLimit limit(3);
    placed = swap.Place(QByteArray(1000, 'a'), database, now);
  }
  EXPECT_FALSE(placed);
  EXPECT_FALSE(swap.Error.isEmpty());
  EXPECT_TRUE(swap.Kept.isEmpty());
  EXPECT_EQ(ReadBytes(database), "neu");
  EXPECT_EQ(QDir(tmp.path() + "/Dokumente").entryList(QDir::Files), QStringList{"Kontendatei.dbKonto"});

  // A database that is gone gets the copy; undoing removes it again.
  const QString gone = tmp.path() + "/Neu/Kontendatei.dbKonto";
  QDir().mkpath(tmp.path() + "/Neu");
  ASSERT_TRUE(swap.Place("alt", gone, now));
  EXPECT_TRUE(swap.Kept.isEmpty());
  EXPECT_EQ(ReadBytes(gone), "alt");
  EXPECT_TRUE(swap.Undo());
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_EQ(ReadBytes(database), "neu");
}

TEST_F(BackupRestoreTest, FileDateTimeIsTheModificationTime) {
  WriteBytes(database, "x");
  QFile f(database);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(At(4, 9, 30), QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(FileDateTime(database), FromQDateTime(At(4, 9, 30)));
}
