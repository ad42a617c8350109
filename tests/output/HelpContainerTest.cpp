/*
 * Tests the help container and what is read out of it: the byte layout, entry lookup, unpacking,
 * text decoding, the contents tree, the searches and the caption list. The container tests write a
 * real file into a temporary folder, either byte by byte with Write or through BuildHelpContainer,
 * and open it with THelpContainer. The contents and caption tests need no file: they pass lines or
 * text straight to the parsing functions and compare node indices and captions.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include "output/HelpContainer.h"
#include "rtl/Exceptions.h"
#include "store/TableFileCodec.h"

namespace {

// Writes a container by hand: the data, then the directory text as UTF-16LE, then the trailer.
class HelpContainerFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // The position in the trailer counts from 1, so 8 data bytes put the directory at 9. A negative
  // dirPos asks for this computed value; anything else goes into the trailer unchanged.
  QString Write(const QByteArray& data, const QString& directory, qint64 dirPos = -1) {
    QByteArray bytes = data;
    if (dirPos < 0)
      dirPos = bytes.size() + 1;
    // Without the WriteBom flag the encoder adds no byte order mark, so a directory has one only
    // when the caller puts it into the string.
    QStringEncoder encoder(QStringConverter::Utf16LE);
    bytes += encoder.encode(directory);
    char trailer[8];
    // The trailer is 8 bytes in little-endian order whatever the byte order of the machine running
    // the test.
    qToLittleEndian<qint64>(dirPos, trailer);
    bytes += QByteArray(trailer, 8);
    return WriteBytes(bytes);
  }
  // Each call uses the same file name and truncates it, so a path returned earlier leads to the
  // newest content. The file is closed when the QFile goes out of scope, before the caller opens
  // the path.
  QString WriteBytes(const QByteArray& bytes) {
    const QString name = dir.filePath("Tallibo.cHelp");
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return name;
  }
  QString Build(const QList<std::pair<QString, QByteArray>>& entries, bool compress = true) {
    return WriteBytes(BuildHelpContainer(entries, compress));
  }
};

// Separates name, start and size in a directory line. Starts count from 1: a start of 4 and a size
// of 5 in "abcdefgh" give "defgh".
const QChar S(1);

}  // namespace

TEST_F(HelpContainerFile, BuiltContainerGivesBackEveryEntryCompressedOrNot) {
  // 14 bytes in UTF-8 repeated 2000 times, 28000 bytes in all: long and repetitive enough for
  // compression to make a real difference to the stored bytes.
  const QByteArray page = QString("<html>Grüße ").repeated(2000).toUtf8();
  for (bool compress : {true, false}) {
    const THelpContainer help(
        Build({{"Inhalt.hhc", "toc"}, {"index.htm", page}, {"leer.htm", ""}}, compress));
    EXPECT_EQ(help.TocEntryName(), "Inhalt.hhc");
    EXPECT_EQ(help.ReadHelpEntry("index.htm"), page);
    EXPECT_EQ(help.ReadHelpEntry("Inhalt.hhc"), QByteArray("toc"));
    EXPECT_EQ(help.ReadHelpEntry("leer.htm"), std::nullopt) << "an empty entry is not found";
    EXPECT_EQ(help.ReadHelpEntry("fehlt.htm"), std::nullopt);
  }
}

// The three directories describe the same two entries. They differ in the line end (CR LF, LF,
// CR), in a leading byte order mark, in a separator after the size and in whether the last line is
// ended at all.
TEST_F(HelpContainerFile, DirectoryReadsTheSameWithBomTrailingSeparatorAndAnyLineEnd) {
  const QByteArray data = "abcdefgh";
  for (const QString& directory :
       {QString("a.htm") + S + "1" + S + "3\r\nb.htm" + S + "4" + S + "5\r\n",
        QString(QChar(0xFEFF)) + "a.htm" + S + "1" + S + "3" + S + "\nb.htm" + S + "4" + S + "5",
        QString("a.htm") + S + "1" + S + "3\rb.htm" + S + "4" + S + "5" + S + "\r"}) {
    const THelpContainer help(Write(data, directory));
    EXPECT_EQ(help.DirectoryLines().size(), 2);
    // The name comes from the first directory line, though it does not end in .hhc.
    EXPECT_EQ(help.TocEntryName(), "a.htm");
    EXPECT_EQ(help.ReadHelpEntry("a.htm"), QByteArray("abc"));
    EXPECT_EQ(help.ReadHelpEntry("b.htm"), QByteArray("defgh"));
  }
}

// The entry names are looked for inside the request, in directory order and ignoring case. So
// "Kapitel_a.htm" yields "A" although an entry of exactly that name follows, while "Reindex.htm"
// fails because a letter stands before "index.htm".
TEST_F(HelpContainerFile, LookupTakesTheFirstEntryStandingAsAWholeWordInTheName) {
  const THelpContainer help(
      Build({{"a.htm", "A"}, {"Kapitel_a.htm", "K"}, {"hilfe.htm", "H"}, {"index.htm", "I"}}));
  struct Case {
    const char* request;
    std::optional<QByteArray> found;
  } cases[] = {
      {"Kapitel_a.htm", QByteArray("A")},  // "_" is a boundary, the first line wins
      {"2hilfe.htm", QByteArray("H")},     // digits are boundaries
      {"HILFE.HTM", QByteArray("H")},
      {"ordner/index.htm", QByteArray("I")},
      {"Reindex.htm", std::nullopt},
      {"Xindex.htm-index.htm", std::nullopt},  // only the first occurrence counts
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(help.ReadHelpEntry(c.request), c.found) << c.request;
}

TEST_F(HelpContainerFile, DamagedContainerIsRefusedWithAGermanMessage) {
  const QByteArray data = "abcdefgh";
  const QString good = QString("a.htm") + S + "1" + S + "3\r\n";
  const QStringList damaged = {
      Write(data, QString("a.htm") + S + "eins" + S + "3\r\n"),
      Write(data, QString("a.htm") + S + "1" + S + "\r\n"),
      Write(data, QString("a.htm") + S + "6" + S + "9\r\n"),  // beyond the data
      Write(data, good, 4000),                                // trailer points outside
      Write(data, good, 0),
      WriteBytes("kurz"),
      dir.filePath("fehlt.cHelp"),
  };
  for (const QString& file : damaged) {
    try {
      THelpContainer help(file);
      ADD_FAILURE() << "accepted " << file.toStdString();
    } catch (const EFileError& error) {
      EXPECT_TRUE(error.Message().startsWith("Die Hilfedatei")) << error.Message().toStdString();
    }
  }
}

TEST_F(HelpContainerFile, StoredEntryThatLooksCompressedButIsNotFailsToRead) {
  // 78 DA is a valid start of a zlib stream, and compress is false, so these bytes are stored as
  // they are. The container opens normally; the failure shows up when the entry is read, as an
  // exception and not as nullopt.
  const THelpContainer help(Build({{"x.htm", QByteArray("\x78\xDA kein zlib")}}, false));
  EXPECT_THROW(help.ReadHelpEntry("x.htm"), EFileError);
}

TEST_F(HelpContainerFile, EntryUnpackingBeyondTheCapIsRefusedWithAGermanMessage) {
  // The cap is inclusive: exactly HelpEntryMaxSize bytes are read, one more is refused. Blanks
  // compress to very little, so the limit has to be applied to the unpacked size.
  const QByteArray atCap(HelpEntryMaxSize, ' ');
  const THelpContainer help(Build({{"voll.htm", atCap}, {"bombe.htm", atCap + ' '}}));
  EXPECT_EQ(help.ReadHelpEntry("voll.htm"), atCap);
  // Caught by hand because the text matters too: it must name the entry that was refused.
  try {
    help.ReadHelpEntry("bombe.htm");
    ADD_FAILURE() << "an entry beyond the cap was unpacked";
  } catch (const EFileError& error) {
    EXPECT_TRUE(error.Message().startsWith("Die Hilfedatei")) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains("bombe.htm")) << error.Message().toStdString();
  }
}

// A byte order mark selects UTF-8 or UTF-16LE and is not part of the result; the third entry has
// no mark and is read as UTF-8.
TEST_F(HelpContainerFile, TextEntriesDetectTheirEncoding) {
  QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
  const THelpContainer help(
      Build({{"a.htm", "\xEF\xBB\xBFÄrger"}, {"b.htm", utf16.encode(QString("Übel"))}, {"c.htm", "Öl"}}));
  EXPECT_EQ(help.ReadHelpText("a.htm"), QString("Ärger"));
  EXPECT_EQ(help.ReadHelpText("b.htm"), QString("Übel"));
  EXPECT_EQ(help.ReadHelpText("c.htm"), QString("Öl"));
}

TEST(HelpToc, IndentationBuildsTheTreeAndStepsBackToTheFittingLevel) {
  const THelpToc toc = ParseHelpToc({
      "<a href=\"index.htm\">Willkommen</a>",   // 0
      "<b>Buchen</b> Kapitel",                  // 1
      "  <a href=\"b.htm\">Buchung</a>",        // 2 child of 1
      "    Feinheiten",                         // 3 child of 2
      "      <a href=\"c.htm\">Detail</a>",     // 4 child of 3
      "  <a href=\"hilfe\\d.htm\">Dialog</a>",  // 5 steps back: sibling of 2
      "  <a href=\"http://x.de\">Web</a>",      // 6 sibling of 5
      "Ende <i>x</i>",                          // 7 top level
  });
  ASSERT_EQ(toc.Nodes.size(), 8);
  // -1 marks the top level. Node 5 is indented by two blanks after node 4 with six, so the search
  // for a parent goes back past 4, 3 and 2 and ends at node 1.
  const int parents[] = {-1, -1, 1, 2, 3, 1, 1, -1};
  // Image 1 goes to links below the top level. Node 0 has a link but stands at the top, and node 3
  // is indented but has no link, so both keep 0.
  const int images[] = {0, 0, 1, 0, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(toc.Nodes[i].Parent, parents[i]) << i;
    EXPECT_EQ(toc.Nodes[i].ImageIndex, images[i]) << i;
  }
  // A line without a link keeps its markup in the caption, whereas a link line gives just the text
  // of the link, as node 5 shows.
  EXPECT_EQ(toc.Nodes[1].Caption, "<b>Buchen</b> Kapitel");
  EXPECT_EQ(toc.Nodes[7].Caption, "Ende <i>x</i>");
  EXPECT_EQ(toc.Nodes[3].LinkIndex, -1);
  EXPECT_EQ(toc.Nodes[5].Caption, "Dialog");
  EXPECT_EQ(toc.LinkOf(5), "hilfe\\d.htm");
  // The topic name drops the folder before the backslash; a web address has no topic and gives an
  // empty name. FindTocNodeForTopic therefore finds node 5 by "d.htm" alone.
  EXPECT_EQ(LinkTopicName(toc.LinkOf(5)), "d.htm");
  EXPECT_EQ(LinkTopicName(toc.LinkOf(6)), "");
  EXPECT_EQ(FindTocNodeForTopic(toc, "d.htm"), 5);
  EXPECT_EQ(FindTocNodeForTopic(toc, "fehlt.htm"), -1);
}

// The first line sets the base depth, here two blanks, so further lines at two blanks are top
// level as well. "C" lies below that base and goes to the top instead of failing.
TEST(HelpToc, LinesAtTheBaseDepthStayFlatAndLessIndentedLinesGoToTheTop) {
  const THelpToc flat = ParseHelpToc({"  <a href=\"a.htm\">A</a>", "  B", "  <a href=\"c.htm\">C</a>"});
  for (const THelpTocNode& node : flat.Nodes) EXPECT_EQ(node.Parent, -1);
  const THelpToc odd = ParseHelpToc({"  A", "    B", "C"});
  EXPECT_EQ(odd.Nodes[1].Parent, 0);
  EXPECT_EQ(odd.Nodes[2].Parent, -1);
}

TEST(HelpToc, FilterAndFullTextListEachCaptionOnce) {
  const THelpToc toc = ParseHelpToc({"<a href=\"a.htm\">Konten</a>", "<a href=\"b.htm\">konten</a>",
                                     "<a href=\"c.htm\">Buchen</a>", "Kontenblatt"});
  // "Konten" and "konten" count as one caption, so node 1 is dropped and the first of the two is
  // listed.
  EXPECT_EQ(FilterTocNodes(toc, "KONT"), (QList<int>{0, 3}));
  const auto pages = [](const QString& topic) -> std::optional<QString> {
    if (topic == "c.htm")
      return std::nullopt;
    return QString("Text von ") + topic + " mit Betrag";
  };
  EXPECT_EQ(FullTextSearch(toc, "BETRAG", pages), (QList<int>{0}));
  // Duplicates are judged among the hits, not among all nodes: node 1 is listed here because the
  // page of node 0 does not contain "b.htm".
  EXPECT_EQ(FullTextSearch(toc, "b.htm", pages), (QList<int>{1}));
}

TEST(HelpCaptions, CaptionListReplacesEveryCaptionOrNone) {
  EXPECT_EQ(ApplyHelpCaptionList(std::nullopt).Print, "Thema drucken");
  EXPECT_EQ(ApplyHelpCaptionList(QString(" \r\n")).Back, "< Zurück");
  // Captions are assigned by position, and the first line alone counts. Three parts fill the first
  // three captions; the others become empty rather than falling back to German, which happens only
  // for a missing or blank list.
  const THelpCaptions english = ApplyHelpCaptionList(QString("Print#Contents#Search\r\nzweite#Zeile"));
  EXPECT_EQ(english.Print, "Print");
  EXPECT_EQ(english.FullText, "Search");
  EXPECT_EQ(english.Back, "");
  EXPECT_EQ(english.Search, "");
  EXPECT_EQ(english.FindInText, "");
}
