#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <functional>

#include "book/BookingFields.h"
#include "book/LedgerFixture.h"
#include "output/BackupRestore.h"
#include "output/FmxUtils.h"
#include "store/AutoBackup.h"
#include "store/QV_Table.h"
#include "store/TableFileCodec.h"
#include "store/data.h"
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
  QStringList reg = Register();
  reg.removeIf([](const QString& line) { return line.contains("0900-Uhr"); });
  ASSERT_EQ(reg.size(), 1);
  ASSERT_TRUE(SaveBackupRegister(base + "/TalliboAutobackup.dat", reg));
  WriteBytes(base + "/Dienstag/Andere.dbKonto", "fremd");
  WriteBytes(base + "/Mittwoch/alt/Kontendatei.dbKonto", "fremd");
  const QList<TFileInfo> copies = FindBackupCopies(database, base);
  EXPECT_EQ(Paths(copies), (QStringList{base + "/Montag/0900-Uhr/Kontendatei.dbKonto",
                                        base + "/Montag/Kontendatei.dbKonto"}));
  for (const TFileInfo& c : copies) EXPECT_EQ(c.Database, database);
}

// Without the register (lost, emptied) or with another database of the same name in it, a copy
// without its line may be the other database's: it is not offered, so it can never replace this
// database.
TEST_F(BackupRestoreTest, ACopyThatMayBeAnotherDatabasesIsNotOfferedWithoutItsRegisterLine) {
  WriteBytes(database, "Dokumente");
  AutoBackup(database, settings, tmp.path(), At(4, 9));
  WriteBytes(otherDatabase, "Archiv");
  AutoBackup(otherDatabase, settings, tmp.path(), At(4, 10));  // its hourly copy has the plain name
  const QString othersPlainCopy = base + "/Montag/1000-Uhr/Kontendatei.dbKonto";
  ASSERT_EQ(ReadBytes(othersPlainCopy), "Archiv");
  const QStringList whole = Register();

  const struct {
    const char* name;
    std::function<void()> loss;
  } cases[] = {
      {"register deleted", [&] { QFile::remove(base + "/TalliboAutobackup.dat"); }},
      {"register emptied", [&] { SaveBackupRegister(base + "/TalliboAutobackup.dat", {}); }},
      {"the other database's line lost",
       [&] {
         QStringList reg = whole;
         reg.removeIf([&](const QString& line) { return line.startsWith(othersPlainCopy + "="); });
         SaveBackupRegister(base + "/TalliboAutobackup.dat", reg);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SaveBackupRegister(base + "/TalliboAutobackup.dat", whole));
    c.loss();
    for (const TFileInfo& copy : FindBackupCopies(database, base))
      EXPECT_EQ(ReadBytes(copy.FullName()), "Dokumente") << copy.FullName().toStdString();
  }
}

// A file or folder name may hold "=", the register's own separator, or umlauts and blanks: each
// database still finds its own copies, a database of the same name from another folder never takes
// them over, and a copy made anew a week later keeps its one register line.
TEST_F(BackupRestoreTest, NamesWithTheRegistersSeparatorKeepTheirCopiesApart) {
  struct Case {
    const char* name;
    const char* folder;
    const char* otherFolder;
    const char* backupFolder = "Sicherung";
  };
  const Case cases[] = {
      {"Konto=2024.dbKonto", "Dokumente", "Archiv"},
      {"Kontendatei.dbKonto", "Archiv", "Dok=Neu"},
      {"Konto=2024.dbKonto", "Dok=Neu", "Archiv=Alt"},
      {"Kontö mit Blank .dbKonto", "Dökumente Ü", "Archiv"},
      {"Konto=2024.dbKonto", "Dokumente", "Archiv=", "Sicherung=/Kopien"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 in %2 und %3").arg(c.name, c.folder, c.otherFolder).toStdString());
    QTemporaryDir dir;
    const QString backup = dir.path() + "/" + c.backupFolder;
    const BackupSettings daily{backup, true, false};
    const QString mine = dir.path() + "/" + QString::fromUtf8(c.folder) + "/" + QString::fromUtf8(c.name);
    const QString other =
        dir.path() + "/" + QString::fromUtf8(c.otherFolder) + "/" + QString::fromUtf8(c.name);
    const auto contents = [&](const QString& database) {
      QStringList out;
      for (const TFileInfo& copy : FindBackupCopies(database, backup)) out << ReadBytes(copy.FullName());
      return out;
    };
    for (const int monday : {4, 11}) {
      const QByteArray week = QByteArray::number(monday);
      WriteBytes(mine, "meins " + week);
      WriteBytes(other, "fremd " + week);
      EXPECT_EQ(AutoBackup(mine, daily, dir.path(), At(monday, 9)).Copies.size(), 1);
      EXPECT_EQ(AutoBackup(other, daily, dir.path(), At(monday, 10)).Copies.size(), 1);
      EXPECT_EQ(contents(mine), QStringList{"meins " + week});
      EXPECT_EQ(contents(other), QStringList{"fremd " + week});
      EXPECT_EQ(LoadBackupRegister(backup + "/TalliboAutobackup.dat").size(), 2);
    }
  }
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

// Whatever the restore fails at, the user is told why, in German.
TEST_F(BackupRestoreTest, FailuresOfTheRestoreNameTheirCause) {
  WriteBytes(database, "Stand");
  AutoBackup(database, settings, tmp.path(), At(4, 9));
  const QList<TFileInfo> copies = FindBackupCopies(database, base);
  ASSERT_FALSE(copies.isEmpty());
  // A copy that cannot be deleted: a folder stands in its place.
  TFileInfo folder = copies[0];
  QFile::remove(folder.FullName());
  QDir().mkpath(folder.FullName() + "/innen");
  QString cause;
  EXPECT_FALSE(DeleteBackupCopy(folder, base, &cause));
  EXPECT_FALSE(cause.isEmpty());
  EXPECT_FALSE(cause.contains("rror")) << cause.toStdString();

  // The replaced database cannot be kept: the disk is full.
  TRestoreSwap swap;
  WriteBytes(database, QByteArray(4000, 'x'));
  bool placed = true;
  {
    const FileSizeLimit limit(100);
    placed = swap.Place("alt", database, FromQDateTime(At(5, 14)));
  }
  EXPECT_FALSE(placed);
  EXPECT_TRUE(swap.Error.contains("Die Datei ist zu groß für den Datenträger.")) << swap.Error.toStdString();
}

// Setting or changing the password protects the database's backup copies too: each copy readable
// without a password or with the old one is rewritten under the new one and keeps its time. A copy
// under a password not known here stays as it is, and so does every copy when the password is
// removed.
TEST_F(BackupRestoreTest, SettingThePasswordEncryptsTheDatabasesBackupCopies) {
  TCSVTableList table;
  table.NewcsvList(KontoFieldList());
  table.TableName = "Girokonto";
  table.sfc("Buchungstext", "Miete März", table.AddNewRecord());
  TCSVTableFile file;
  file.AddTable(&table);
  QDir().mkpath(QFileInfo(database).absolutePath());
  const auto save = [&](const QString& password, bool compressed, const QDateTime& backupAt) {
    file.PassWord = password;
    ASSERT_TRUE(file.SaveToFile(database, compressed));
    AutoBackup(database, settings, tmp.path(), backupAt);
  };
  save("", false, At(4, 9));          // Montag, Montag/0900-Uhr: plain text
  save("", true, At(5, 10));          // Dienstag, Dienstag/1000-Uhr: compressed
  save("Alt12345", true, At(6, 11));  // Mittwoch, Mittwoch/1100-Uhr: the password so far
  save("Fremd123", true, At(7, 12));  // Donnerstag, Donnerstag/1200-Uhr: an older one, not known
  file.TheTableList.clear();
  const QList<TFileInfo> copies = FindBackupCopies(database, base);
  ASSERT_EQ(copies.size(), 8);
  QMap<QString, QByteArray> before;
  QMap<QString, QDateTime> taken;
  for (const TFileInfo& copy : copies) {
    before[copy.FullName()] = ReadBytes(copy.FullName());
    taken[copy.FullName()] = QFileInfo(copy.FullName()).lastModified();
  }
  const PasswordPrompt none = [](const QString&) { return std::optional<QString>(); };

  EXPECT_TRUE(EncryptBackupCopies(database, base, "Alt12345", "").isEmpty());
  for (const TFileInfo& copy : copies) EXPECT_EQ(ReadBytes(copy.FullName()), before[copy.FullName()]);

  EXPECT_TRUE(EncryptBackupCopies(database, base, "Alt12345", "Neu12345").isEmpty());
  for (const TFileInfo& copy : copies) {
    const QString path = copy.FullName();
    SCOPED_TRACE(path.toStdString());
    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(QFileInfo(path).lastModified(), taken[path]);
    if (path.contains("Donnerstag")) {
      EXPECT_EQ(bytes, before[path]);
      continue;
    }
    EXPECT_EQ(DecodeTableFileBytes(bytes, path, QString(), none).status, DecodedTableFile::Status::Cancelled);
    const DecodedTableFile decoded = DecodeTableFileBytes(bytes, path, "Neu12345", none);
    ASSERT_EQ(decoded.status, DecodedTableFile::Status::Ok);
    EXPECT_TRUE(decoded.encrypted);
    EXPECT_TRUE(QString::fromUtf8(decoded.text).contains("Miete März"));
  }
  // Set again as it is, nothing is written.
  const QByteArray once = ReadBytes(copies[0].FullName());
  EXPECT_TRUE(EncryptBackupCopies(database, base, "Neu12345", "Neu12345").isEmpty());
  EXPECT_EQ(ReadBytes(copies[0].FullName()), once);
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
