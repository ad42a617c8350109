/*
 * Checks the general helpers: separator lists, text functions, file names and copies, "name=value"
 * lines, and the setup of the shared tool settings. Many tests run a table of cases through one
 * function, so a new edge case is usually one more row. The file tests work in a temporary folder
 * that they fill with Touch() and mostly inspect with ReadAll() or the returned names. What would
 * reach the desktop or a message box is recorded by TestUi() and read back as texts. InitQvTools()
 * has to run before the shared settings are examined.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "store/Qv_tools.h"
#include "support/ScriptedUiServices.h"

namespace {

const QChar H('#');

// Creates missing parent folders first. The file is closed when f goes out of scope, so the bytes
// are on disk for the caller. A failed ASSERT leaves only this helper; the calling test runs on.
void Touch(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// Items are numbered from 1, and a number outside the list gives an empty text. A separator at the
// end closes the last item without starting another: "a#b#" has two items, but "a##b" has three
// with an empty one in the middle.
TEST(ItemLists, CountAndGet) {
  struct Case {
    QString list;
    int count;
    int n;
    QString item;
  } cases[] = {
      {"", 0, 1, ""},    {"#", 1, 1, ""},    {"a#b#", 2, 2, "b"},  {"a##b", 3, 2, ""},  {"a#b", 2, 3, ""},
      {"a#b", 2, 0, ""}, {"a#b", 2, 2, "b"}, {"abc", 1, 1, "abc"}, {"a##b", 3, 3, "b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountItems(H, c.list), c.count) << c.list.toStdString();
    EXPECT_EQ(GetItem(H, c.list, c.n), c.item) << c.list.toStdString() << " item " << c.n;
  }
}

// Missing items are filled up with separators, so item 4 of "a#b" gives "a#b##x". Setting an
// existing item drops a separator at the end: "a#b#" becomes "x#b".
TEST(ItemLists, SetItem) {
  struct Case {
    QString list;
    int n;
    QString expected;
  } cases[] = {
      {"a#b#", 3, "a#b#x"}, {"", 1, "x"},      {"", 3, "##x"},       {"a#b", 4, "a#b##x"},
      {"a#b#", 1, "x#b"},   {"a#b", 2, "a#x"}, {"a##b", 2, "a#x#b"},
  };
  for (const auto& c : cases) {
    QString s = c.list;
    SetItem(H, s, "x", c.n);
    EXPECT_EQ(s, c.expected) << c.list.toStdString() << " item " << c.n;
  }
}

// The three functions differ only in the closing separator. The plain one never adds it and the
// terminated one always does. The joined one adds it only when a non-empty list did not end with
// one.
TEST(ItemLists, AddVariants) {
  struct Case {
    QString list;
    QString add, terminated, joined;
  } cases[] = {
      {"", "x", "x#", "x"},
      {"a#", "a#x", "a#x#", "a#x"},
      {"a", "a#x", "a#x#", "a#x#"},
  };
  for (const auto& c : cases) {
    // Each function changes its list in place and therefore needs its own copy.
    QString a = c.list, t = c.list, j = c.list;
    AddItem(H, a, "x");
    AddItemTerminated(H, t, "x");
    AddItemJoined(H, j, "x");
    EXPECT_EQ(a, c.add);
    EXPECT_EQ(t, c.terminated);
    EXPECT_EQ(j, c.joined);
  }
}

TEST(Texts, GuidTextHasTheRecordIdentifierForm) {
  const QString a = NewGUIDString(), b = NewGUIDString();
  EXPECT_NE(a, b);
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                  .match(a)
                  .hasMatch())
      << a.toStdString();
}

// Positions count from 1, and 0 means not found. Letters outside ASCII also belong to a word, so
// "ab" is not found in "äab", whereas a hyphen ends a word.
TEST(Texts, PosWholeWordFindsTheFirstWholeOccurrence) {
  EXPECT_EQ(PosWholeWord("Ab", "x AB y"), 3);
  EXPECT_EQ(PosWholeWord("ab", "äab"), 0);
  EXPECT_EQ(PosWholeWord("ab", "ab-c"), 1);
  EXPECT_EQ(PosWholeWord("ab", "abc ab"), 5);
  // The hits at 2 and 5 touch the letters x and c, so the search must go on to position 9, where
  // only a space and a full stop are adjacent.
  EXPECT_EQ(PosWholeWord("ab", "xab abc ab."), 9);
  EXPECT_EQ(PosWholeWord("aa", "aaa"), 0);
  EXPECT_EQ(PosWholeWord("", "ab"), 0);
  EXPECT_EQ(PosWholeWord("ab", "xy"), 0);
  EXPECT_EQ(PosWholeWord("ab", "ab"), 1);
}

TEST(Texts, SmallHelpers) {
  EXPECT_EQ(PadLeft("7", '0', 3), "007");
  // Text that is already longer than the width is not cut.
  EXPECT_EQ(PadLeft("1234", '0', 3), "1234");
  EXPECT_EQ(TwoDigitText(5), "05");
  EXPECT_EQ(TwoDigitText(12), "12");
  // An empty path stays empty; a slash added here would turn it into the root folder.
  EXPECT_EQ(IncludeTrailingSlash(""), "");
  EXPECT_EQ(IncludeTrailingSlash("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingSlash("/a/"), "/a/");
  EXPECT_EQ(ReplaceAll("Abc abc", "abc", "x", true), "Abc x");
  EXPECT_EQ(ReplaceAll("Abc abc", "abc", "x", false), "x x");
  EXPECT_TRUE(IsDate("29.02.2024"));
  EXPECT_FALSE(IsDate("29.02.2023"));
  EXPECT_TRUE(IsDatePrefix("01.03.2024 Miete"));
  int w = 400, h = 200;
  // The size is changed in place and keeps its proportions: 400 x 200 shrinks by the factor 4 that
  // the width needs, giving 100 x 50.
  FitSize(100, 100, w, h);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
}

// A border value still belongs to the smaller unit: 1024 * 1024 bytes are "1024 kb", and one byte
// more switches to MB. Below 1024 bytes two decimals are shown, and a single byte gives 0,01
// rather than 0,00.
TEST(Texts, FormatFileSizeAtItsBorders) {
  struct Case {
    qint64 size;
    const char* text;
  } cases[] = {
      {0, "0,00 kb"},
      {1, "0,01 kb"},
      {512, "0,50 kb"},
      {1023, "1,00 kb"},
      {1024, "1 kb"},
      {1024 * 1024, "1024 kb"},
      {1024 * 1024 + 1, "1,00 MB"},
      {qint64(1) << 30, "1024,00 MB"},
      {(qint64(1) << 30) + 1, "1,00 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.size), QString::fromUtf8(c.text)) << c.size;
}

TEST(Files, UniqueFileNames) {
  QTemporaryDir dir;
  const QString base = dir.path() + "/x.dbKonto";
  EXPECT_EQ(UniqueFileName(base), dir.path() + "/x1.dbKonto");
  Touch(dir.path() + "/x1.dbKonto");
  Touch(dir.path() + "/x2.dbKonto");
  // The unnumbered file does not exist, yet the count starts at 1 and skips the taken names.
  EXPECT_EQ(UniqueFileName(base), dir.path() + "/x3.dbKonto");
  // The digit at the end of the name is dropped before counting, so x7 is treated as x. Since x1
  // and x2 are taken, the result is x3 although x7 itself is free.
  EXPECT_EQ(UniqueFileName(dir.path() + "/x7.dbKonto"), dir.path() + "/x3.dbKonto");

  // Unlike UniqueFileName(), this one returns the name unchanged as long as no such file exists.
  EXPECT_EQ(UniqueFileNameFrom(base, ""), base);
  Touch(base);
  EXPECT_EQ(UniqueFileNameFrom(base, ""), dir.path() + "/x3.dbKonto");
  // The given number is tried first: 5 is free and used, while 2 is taken and leads to x3.
  EXPECT_EQ(UniqueFileNameFrom(base, "5"), dir.path() + "/x5.dbKonto");
  EXPECT_EQ(UniqueFileNameFrom(base, "2"), dir.path() + "/x3.dbKonto");
}

TEST(Files, CopyFileToOverwritesAndCreatesFolders) {
  QTemporaryDir dir;
  const QString source = dir.path() + "/quelle.dat";
  Touch(source, "neu");
  const QString existing = dir.path() + "/ziel.dat";
  // The old content is longer than the new one, so a copy that failed to shorten the file would
  // leave a visible rest.
  Touch(existing, "alt und länger");
  EXPECT_TRUE(CopyFileTo(source, existing));
  EXPECT_EQ(ReadAll(existing), "neu");

  const QString deep = dir.path() + "/a/b/c/ziel.dat";
  EXPECT_TRUE(CopyFileTo(source, deep));
  EXPECT_EQ(ReadAll(deep), "neu");

  EXPECT_FALSE(CopyFileTo(dir.path() + "/fehlt.dat", dir.path() + "/z.dat"));
  // A failed copy must not leave an empty target behind.
  EXPECT_FALSE(QFileInfo::exists(dir.path() + "/z.dat"));
  EXPECT_EQ(FileSizeOf(existing), 3);
  // -1 tells a missing file from an empty one, whose size is 0.
  EXPECT_EQ(FileSizeOf(dir.path() + "/fehlt.dat"), -1);
}

// Names are compared ignoring case and end at the first equals sign, so "2=3" is a whole value.
// Setting a known name replaces its line in place, including the spelling of the name; a new name
// is appended. A stored empty value wins over the default.
TEST(Files, RegisterLines) {
  QStringList list{"Alpha=1", "Beta=2=3"};
  EXPECT_EQ(GetListValue(list, "beta", "d"), "2=3");
  EXPECT_EQ(GetListValue(list, "gamma", "d"), "d");
  SetListValue(list, "ALPHA", "9");
  SetListValue(list, "Gamma", "");
  EXPECT_EQ(list, (QStringList{"ALPHA=9", "Beta=2=3", "Gamma="}));
  EXPECT_EQ(GetListValue(list, "gamma", "d"), "");
}

TEST(Files, OpenDocumentHandsOnlyTheDocumentToTheDesktop) {
  OpenDocument("");
  OpenDocument("https://example.org/konto");
  // Only the part inside the quotes is the document; whatever follows it is dropped. The empty
  // text above opens nothing, so four calls leave three entries.
  OpenDocument("\"/tmp/datei.pdf\" --evil");
  OpenDocument("/tmp/a.pdf \"-x\"");
  EXPECT_EQ(TestUi().Texts("url"),
            (QStringList{"https://example.org/konto", "/tmp/datei.pdf", "/tmp/a.pdf"}));
}

TEST(Files, CompareFilesReportsTheFirstDifference) {
  QTemporaryDir dir;
  Touch(dir.path() + "/a", "abcd");
  Touch(dir.path() + "/b", "abXd");
  Touch(dir.path() + "/c", "abcd");
  CompareFiles(dir.path() + "/a", dir.path() + "/b");
  CompareFiles(dir.path() + "/a", dir.path() + "/c");
  const QStringList texts = TestUi().Texts("message");
  // Must be an ASSERT, because the lines below index both entries.
  ASSERT_EQ(texts.size(), 2);
  // The position counts from 1: "abcd" and "abXd" differ at the third byte.
  EXPECT_TRUE(texts[0].endsWith("\rDateien unterscheiden sich an Position: 3"));
  EXPECT_TRUE(texts[1].endsWith("\rDateien sind gleich."));
}

TEST(System, UserNameAndPlatformNames) {
  EXPECT_FALSE(CurrentUserName().isEmpty());
  SetCurrentUserNameForTests("Erika");
  EXPECT_EQ(CurrentUserName(), "Erika");
  // The name outlives this test, so it is cleared to keep "Erika" out of later ones.
  SetCurrentUserNameForTests("");
  EXPECT_EQ(GetOSName(), "Linux");
  EXPECT_EQ(GetInstallMode(), "Fixed");
}

TEST(System, InitialisationFixesFoldersAndFormats) {
  InitQvTools();
  const auto& s = QvTools();
  EXPECT_EQ(s.ConfigDir, QDir::homePath() + "/.config/Tallibo");
  EXPECT_TRUE(s.ResourcesDir.endsWith('/'));
  EXPECT_TRUE(s.IniPath.endsWith("Tallibo.INI"));
  EXPECT_EQ(s.ToolsFormatSettings.ShortDateFormat, "dd.mm.yyyy");
  EXPECT_TRUE(s.ToolsFormatSettings.LongMonthNames.isEmpty());
  // FormatSettings() is a separate object from ToolsFormatSettings, and the setup has to cover
  // both.
  EXPECT_EQ(FormatSettings().DateSeparator, QChar('.'));
}
