/*
 * Checks TIniFile and TMemIniFile against real files: lookup that ignores case, defaults, exact
 * values, and what a rewrite keeps of the old text. A test writes raw bytes, works through an ini
 * object, then compares the file or reads it with a second object. Where a TIniFile sits in its
 * own block, its changes must be on disk once the block ends; other tests call UpdateFile and
 * check its result.
 */
#include "rtl/IniFile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {
class IniFileTest : public ::testing::Test {
 protected:
  // Declared before path, whose initializer uses it; the folder and its files go when the test
  // ends.
  QTemporaryDir dir;
  QString path = dir.filePath("test.cfg");

  // Returns void because ASSERT_TRUE may only be used in such functions.
  void WriteRaw(const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty, the same as an empty file.
  QByteArray ReadRaw() {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsNotCreatedByReading) {
  {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Optionen", "Datapath", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Optionen", "LastLine", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Optionen", "ShowEmpf", true));
    EXPECT_FALSE(ini.SectionExists("Optionen"));
  }
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCaseAndAnUpdateLeavesOneLine) {
  WriteRaw("[Sort]\nDownSort=1\nSortBy=Datum\n");
  {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("SORT", "downsort", "x"), "1");
    ini.WriteInteger("sort", "Downsort", 0);
  }
  // The line keeps the spelling of the file, "DownSort", although the write said "Downsort"; only
  // the value changes.
  EXPECT_EQ(ReadRaw(), QByteArray("[Sort]\nDownSort=0\nSortBy=Datum\n"));
  TMemIniFile again(path);
  EXPECT_FALSE(again.ReadBool("Sort", "DOWNSORT", true));
}

TEST_F(IniFileTest, ValuesComeBackByteForByte) {
  const QString persons = QString("Anna") + QChar(3) + "Jürgen" + QChar(3) + "Öztürk; Müller";
  // These values look like syntax or are easily trimmed: only the first "=" of a line separates
  // key and value, and outer blanks belong to the value.
  const QStringList values = {"a,b;c#d=e",     persons, "  blanks around  ", "[Section]", "x=y=z",
                              ";comment-like", "#hash", "ÄÖÜäöüß€",          ""};
  {
    TIniFile ini(path);
    for (int i = 0; i < values.size(); ++i) ini.WriteString("Werte", QString("Key%1").arg(i), values[i]);
  }
  TMemIniFile ini(path);
  for (int i = 0; i < values.size(); ++i)
    EXPECT_EQ(ini.ReadString("Werte", QString("Key%1").arg(i), "default"), values[i]) << i;
  // The key with the empty value counts too.
  EXPECT_EQ(ini.ReadSection("Werte").size(), values.size());
  const QByteArray raw = ReadRaw();
  EXPECT_FALSE(raw.startsWith("\xEF\xBB\xBF"));
  EXPECT_FALSE(raw.contains('\r'));
  EXPECT_TRUE(raw.contains("Key7=\xC3\x84\xC3\x96\xC3\x9C"));  // UTF-8
}

TEST_F(IniFileTest, EmptyValueIsNotTheDefaultButNumbersFallBack) {
  WriteRaw("[A]\nEmpty=\nText=abc\nNum= 42 \nNeg=-7\nHalf=1,5\n");
  TMemIniFile ini(path);
  // An empty value is still a present text, but no number. Integers may have blanks around them,
  // so " 42 " reads as 42, while "1,5" gives the default 99.
  struct Case {
    const char* key;
    QString text;
    int number;
  } cases[] = {{"Empty", "", 99}, {"Text", "abc", 99}, {"Num", " 42 ", 42},
               {"Neg", "-7", -7}, {"Half", "1,5", 99}, {"Missing", "default", 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString("A", c.key, "default"), c.text) << c.key;
    EXPECT_EQ(ini.ReadInteger("A", c.key, 99), c.number) << c.key;
  }
  // A number other than 0 is true; text that is no number gives the default, whichever it is.
  EXPECT_TRUE(ini.ReadBool("A", "Neg", false));
  EXPECT_TRUE(ini.ReadBool("A", "Text", true));
  EXPECT_FALSE(ini.ReadBool("A", "Text", false));
}

TEST_F(IniFileTest, OrderCommentsAndBlankLinesAreKept) {
  WriteRaw("; written by hand\n[A]\nOne=1\n; note\nTwo=2\n\n[B]\nThree=3\n");
  {
    TIniFile ini(path);
    ini.WriteString("a", "New", "n");
    ini.WriteString("C", "Four", "4");
    ini.WriteString("b", "three", "33");
  }
  // A new key goes behind the last filled line of its section, ahead of the blank line; a new
  // section goes to the end after a blank line.
  EXPECT_EQ(ReadRaw(), QByteArray("; written by hand\n[A]\nOne=1\n; note\nTwo=2\nNew=n\n\n[B]\nThree=33\n\n"
                                  "[C]\nFour=4\n"));
}

TEST_F(IniFileTest, ByteOrderMarkAndCarriageReturnsAreAccepted) {
  WriteRaw("\xEF\xBB\xBF[Optionen]\r\nDatapath=/home/x/Dokumente\r\nName=M\xC3\xBCller\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Optionen", "Datapath", ""), "/home/x/Dokumente");
  EXPECT_EQ(ini.ReadString("Optionen", "Name", ""), "Müller");
  EXPECT_EQ(ini.ReadSections(), QStringList{"Optionen"});
  ini.WriteString("Optionen", "Name", "Meier");
  ASSERT_TRUE(ini.UpdateFile());
  // The rewrite drops the byte order mark and the carriage returns from untouched lines as well.
  EXPECT_EQ(ReadRaw(), QByteArray("[Optionen]\nDatapath=/home/x/Dokumente\nName=Meier\n"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotBreakTheFile) {
  {
    TIniFile ini(path);
    ini.WriteString("A", "Text", "one\r\ntwo\nthree\n[B]\nEvil=1");
  }
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), QStringList{"A"});
  // Each line break, "\r\n" as well as "\n", becomes one QChar(2), so "[B]" stays inside the value
  // and starts no section.
  EXPECT_EQ(ini.ReadString("A", "Text", ""), QString("one%1two%1three%1[B]%1Evil=1").arg(QChar(2)));
}

TEST_F(IniFileTest, EraseSectionDeleteKeyAndListings) {
  WriteRaw("[L]\nItem1=a\nitem2=b\n[M]\nX=1\n[l]\nItem3=c\n");
  TMemIniFile ini(path);
  EXPECT_EQ(ini.ReadSections(), (QStringList{"L", "M"}));
  // Of two sections with the same name only the first is read, so Item3 is not listed.
  EXPECT_EQ(ini.ReadSectionValues("l"), (QStringList{"Item1=a", "item2=b"}));
  ini.DeleteKey("L", "ITEM2");
  EXPECT_FALSE(ini.ValueExists("L", "Item2"));
  EXPECT_TRUE(ini.Modified());
  // Erasing removes both sections of that name; otherwise the second [l] would come to light.
  ini.EraseSection("L");
  EXPECT_FALSE(ini.SectionExists("L"));
  EXPECT_EQ(ini.Text(), "[M]\nX=1\n");
}

TEST_F(IniFileTest, EmptySectionOrKeyIsNeitherReadNorWritten) {
  WriteRaw("Loose=1\n[A]\nKey=v\n");
  TIniFile ini(path);
  // A line ahead of the first section belongs to none and cannot be reached by an empty section
  // name.
  EXPECT_EQ(ini.ReadString("", "Loose", "d"), "d");
  EXPECT_EQ(ini.ReadString("A", "", "d"), "d");
  ini.WriteString("", "Loose", "2");
  // A key of blanks counts as empty.
  ini.WriteString("A", " ", "2");
  EXPECT_FALSE(ini.Modified());
}

TEST_F(IniFileTest, UnchangedValueDoesNotRewriteAndAMissingFolderIsCreated) {
  WriteRaw("[A]\nKey=v\n");
  TMemIniFile ini(path);
  ini.WriteString("A", "key", "v");
  // Writing the value already there, even with the key in another case, is no change.
  EXPECT_FALSE(ini.Modified());

  const QString nested = dir.filePath("deep/er/file.cfg");
  TMemIniFile fresh(nested);
  fresh.WriteString("S", "K", "1");
  // Creates the missing folders deep/er on the way, and success clears the modified mark.
  ASSERT_TRUE(fresh.UpdateFile());
  EXPECT_FALSE(fresh.Modified());
  EXPECT_EQ(TMemIniFile(nested).ReadString("S", "K", ""), "1");
}

TEST_F(IniFileTest, FileInAn8BitCodePageStillReadsItsUmlauts) {
  // A lone byte FC is not valid UTF-8, so the text must be read as an 8-bit code page, where it is
  // "ü".
  WriteRaw("[Personen]\nNamen=J\xFCrgen\n");
  EXPECT_EQ(TMemIniFile(path).ReadString("Personen", "Namen", ""), "Jürgen");
}
}  // namespace
