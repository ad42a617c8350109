/*
 * Checks that settings survive the way through the INI file. The fixture supplies the settings
 * file, and the routines under test find it through QvTools().IniPath. Values are written with the
 * Ini routines and read back with their counterparts, and the stored form is also examined with
 * TMemIniFile and with Python's configparser.
 */
#include "store/Qv_toolsSettings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "store/TempSettingsFile.h"
#include "support/PythonScript.h"

namespace {
using SettingsTest = TempSettingsFile;

TEST_F(SettingsTest, EachRoutineSeesWhatEarlierCallsWrote) {
  EXPECT_EQ(IniReadString("Optionen", "Lastfile", "none"), "none");
  EXPECT_EQ(IniReadInteger("Optionen", "LastLine", 5), 5);
  // Reading with defaults must not create the file.
  EXPECT_FALSE(QFile::exists(QvTools().IniPath));

  EXPECT_TRUE(IniWriteString("Optionen", "Lastfile", "Kontendatei.dbKonto"));
  EXPECT_TRUE(IniWriteInteger("Sort", "DownSort", 0));
  // Section and key match ignoring case, so this replaces the 0 above. The first spelling stays,
  // which leaves the single line "DownSort=1".
  EXPECT_TRUE(IniWriteInteger("sort", "downsort", 1));
  EXPECT_TRUE(IniWriteString("Optionen", "Empty", ""));
  EXPECT_EQ(IniReadString("OPTIONEN", "lastfile", ""), "Kontendatei.dbKonto");
  EXPECT_TRUE(IniReadBool("Sort", "DownSort", false));
  EXPECT_EQ(IniReadString("Optionen", "Empty", "default"), "");
  // Text that is not a number gives the default.
  EXPECT_EQ(IniReadInteger("Optionen", "Lastfile", -1), -1);
  EXPECT_EQ(TMemIniFile(QvTools().IniPath).ReadSectionValues("Sort"), QStringList{"DownSort=1"});
}

TEST_F(SettingsTest, EmptySectionOrKeyGivesEmptyTextEvenWithADefault) {
  IniWriteString("Optionen", "Datapath", "/x");
  // An empty section or key is answered before the default is considered; a section that merely
  // does not exist gives the default.
  EXPECT_EQ(IniReadString("", "Datapath", "default"), "");
  EXPECT_EQ(IniReadString("Optionen", "", "default"), "");
  EXPECT_EQ(IniReadString("Missing", "Datapath", "default"), "default");
}

TEST_F(SettingsTest, StoredListsHoldAtMost26ItemsAndStopAtTheFirstGap) {
  QStringList thirty;
  for (int i = 1; i <= 30; ++i) thirty << QString("Zeile %1").arg(i);
  ASSERT_TRUE(SaveListToIni(thirty, "Liste"));
  QStringList loaded;
  LoadListFromIni(loaded, "Liste");
  EXPECT_EQ(loaded, thirty.mid(0, 26));

  // A shorter list must remove the old entries from Item3 on, or they would be loaded again behind
  // the new ones.
  ASSERT_TRUE(SaveListToIni({"a", "b"}, "Liste"));
  EXPECT_EQ(TMemIniFile(QvTools().IniPath).ReadSection("Liste"), (QStringList{"Item1", "Item2"}));

  IniWriteString("Luecke", "Item1", "x");
  IniWriteString("Luecke", "Item2", "y");
  IniWriteString("Luecke", "Item4", "z");
  // The list still holds the items loaded before, and loading replaces them. Item3 is missing, so
  // Item4 is not reached.
  LoadListFromIni(loaded, "Luecke");
  EXPECT_EQ(loaded, (QStringList{"x", "y"}));
}

// An independent reader (Python's configparser, "=" the only delimiter, no interpolation)
// reads our file the same way, umlauts and control characters included.
TEST_F(SettingsTest, FileIsReadableByAnIndependentIniReader) {
  if (!HavePython())
    GTEST_SKIP() << "python3 not found";
  const QString persons = QString("Anna") + QChar(3) + "Jürgen";
  IniWriteString("Personen", "Namen", persons);
  // Semicolon and hash must stay part of the value. The script switches off comment prefixes for
  // this reason.
  IniWriteString("Optionen", "Datapath", "/home/ä/Dokumente; #1,2");
  IniWriteInteger("Winpos", "Main", 7);
  // The second write must replace the first: with strict=True configparser raises an error on a
  // duplicate key.
  IniWriteString("Winpos", "Main", "100#100#640#480#0");

  const char* script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(delimiters=('=',), comment_prefixes=(), interpolation=None, "
      "strict=True)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='utf-8')\n"
      "out = [c['Personen']['Namen'], c['Optionen']['Datapath'], c['Winpos']['Main']]\n"
      "sys.stdout.buffer.write('\\n'.join(out).encode('utf-8'))\n";
  const auto output = RunPython(script, {QvTools().IniPath});
  ASSERT_TRUE(output);
  const QStringList lines = QString::fromUtf8(*output).split('\n');
  EXPECT_EQ(lines, (QStringList{persons, "/home/ä/Dokumente; #1,2", "100#100#640#480#0"}));
}
}  // namespace
