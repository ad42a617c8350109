#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "rtl/IniFile.h"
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
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left behind
}
