#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>

#include "rtl/IniFile.h"
#include "rtl/SaveFile.h"
#include "rtl/StringList.h"
#include "support/FileSizeLimit.h"

namespace {
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}
}  // namespace

// Small files are written in one go when they are committed; a write that fails there (a full
// disk) must neither replace the old file with a short one nor be reported as done.
TEST(SaveFile, WriteThatFailsAtCommitKeepsTheOldFileAndReportsFailure) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Tallibo.cfg");
  {
    TMemIniFile settings(ini);
    settings.WriteString("Optionen", "Datapath", "/home/anna/Dokumente");
    ASSERT_TRUE(settings.UpdateFile());
  }
  const QString list = dir.filePath("liste.txt");
  TStringList lines;
  lines.Add("eins");
  ASSERT_TRUE(lines.SaveToFile(list, false));
  const QByteArray iniBefore = ReadBytes(ini), listBefore = ReadBytes(list);

  TMemIniFile settings(ini);
  settings.WriteString("Optionen", "LastKonto", "Girokonto");
  lines.Add("zwei und drei");
  bool iniSaved = true, listSaved = true;
  {
    const FileSizeLimit limit(4);
    iniSaved = settings.UpdateFile();
    listSaved = lines.SaveToFile(list, false);
  }
  EXPECT_FALSE(iniSaved);
  EXPECT_TRUE(settings.Modified());
  EXPECT_FALSE(listSaved);
  EXPECT_EQ(ReadBytes(ini), iniBefore);
  EXPECT_EQ(ReadBytes(list), listBefore);
  // no temporary file left behind
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Every file is finished through CommitSaveFile: a direct commit() would report a full disk as
// success and put a short file in place of the old one.
TEST(SaveFile, NothingInTheProgramCommitsASaveFileDirectly) {
  const QRegularExpression directCommit(QStringLiteral(R"((\.|->)\s*commit\s*\(\s*\))"));
  QStringList offenders;
  QDirIterator it(QStringLiteral(TALLIBO_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                  QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    ++files;
    if (path.endsWith(QStringLiteral("/src/rtl/SaveFile.cpp")))
      continue;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    if (text.contains(directCommit))
      offenders << path;
  }
  EXPECT_GT(files, 50);
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(", ").toStdString();
}

// Qt calls a write that fails at the flush "Unknown error"; the user is told the real cause, in
// German, and the old file stays.
TEST(SaveFile, AFailedWriteNamesItsCauseInGerman) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Haushalt.dbKonto");
  ASSERT_TRUE(WriteFileSafely(file, "alt"));
  QString cause;
  {
    const FileSizeLimit limit(8);
    EXPECT_FALSE(WriteFileSafely(file, QByteArray(4000, 'x'), &cause));
  }
  EXPECT_EQ(cause, "Die Datei ist zu groß für den Datenträger.");
  EXPECT_EQ(ReadBytes(file), "alt");
  EXPECT_FALSE(WriteFileSafely(dir.filePath("fehlt/Haushalt.dbKonto"), "neu", &cause));
  EXPECT_EQ(cause, "Der Ordner existiert nicht.");

  const struct {
    int error;
    const char* cause;
  } cases[] = {
      {ENOSPC, "Der Datenträger ist voll."},
      {EROFS, "Der Datenträger ist schreibgeschützt."},
      {EACCES, "Sie haben keine Berechtigung, dort zu schreiben."},
      {EISDIR, "Unter diesem Namen liegt ein Ordner, keine Datei."},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorCause(c.error), QString::fromUtf8(c.cause));
  // Without a number of its own the cause comes from Qt's kind of error, never from its English text.
  EXPECT_EQ(FileErrorCause(EINTR, QFileDevice::WriteError), "Die Datei kann nicht geschrieben werden.");
  EXPECT_EQ(FileErrorCause(0, QFileDevice::RenameError),
            "Die neue Datei kann nicht an die Stelle der alten treten.");
  EXPECT_EQ(FileErrorCause(0), "Unbekannter Fehler");
}

// A name taken by a folder or a write-protected file: Qt fails both with English texts ("Filename
// refers to a directory") and a stale error number; the cause shown is German and right.
TEST(SaveFile, AFolderInTheWayIsNamedInGerman) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("Haushalt.dbKonto");
  ASSERT_TRUE(QDir().mkpath(folder));
  QString cause;
  errno = ENOENT;
  EXPECT_FALSE(WriteFileSafely(folder, "neu", &cause));
  EXPECT_EQ(cause, "Unter diesem Namen liegt ein Ordner, keine Datei.");
}

TEST(SaveFile, AWriteProtectedFileInTheWayIsNamedInGerman) {
  QTemporaryDir dir;
  QString cause;
  const QString locked = dir.filePath("Fest.dbKonto");
  ASSERT_TRUE(WriteFileSafely(locked, "alt"));
  QFile::setPermissions(locked, QFileDevice::ReadOwner);
  if (QFileInfo(locked).isWritable())
    GTEST_SKIP() << "running with rights that ignore file permissions";
  EXPECT_FALSE(WriteFileSafely(locked, "neu", &cause));
  EXPECT_EQ(cause, "Die Datei ist schreibgeschützt.");
  EXPECT_EQ(ReadBytes(locked), "alt");
}

// The new file takes the old one's place as the old one was: its permissions, and a link stays a
// link to the file it named. The temporary copy it was written as is gone.
TEST(SaveFile, TheNewFileKeepsTheOldOnesPermissionsAndLinks) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Haushalt.dbKonto");
  ASSERT_TRUE(WriteFileSafely(file, "alt"));
  const auto shared =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
  ASSERT_TRUE(QFile::setPermissions(file, shared));
  FileStamp written;
  ASSERT_TRUE(WriteFileSafely(file, "neu", nullptr, &written));
  EXPECT_EQ(QFile::permissions(file) & 0x7077, shared);  // owner, group, others
  EXPECT_EQ(written, StampOf(file));
  EXPECT_EQ(written.size, 3);

  const QString link = dir.filePath("Verknuepfung.dbKonto");
  ASSERT_TRUE(QFile::link(file, link));
  ASSERT_TRUE(WriteFileSafely(link, "über den Link"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadBytes(file), "über den Link");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}
