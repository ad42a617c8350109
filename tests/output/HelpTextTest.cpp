/*
 * Tests how help pages are turned into plain text and into reduced HTML for display, together with
 * the entity decoding and blank-line tidying this needs. The expected strings fix the exact blanks
 * and line breaks, so a change in spacing counts as a failure. The last test reads a page from the
 * source tree and checks its wording.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "output/HelpText.h"

// A paragraph or heading is set off by an empty line, a br gives a single line break. The last row
// expects the spellings uacude and aeling to decode like uacute and aelig.
TEST(HelpText, HtmlToTextDropsTagsAndBreaksAtParagraphsAndHeadings) {
  struct Case {
    QString html;
    QString text;
  } cases[] = {
      {"<html><h1>Titel</h1><p>Eins</p><p>Zwei<br>Drei</p></html>", "Titel\n\nEins\n\nZwei\nDrei"},
      {"Vorspann<b>fett</b> und mehr", "fett und mehr"},  // text before the first tag is lost
      {"Nur Text ohne Tags", "Nur Text ohne Tags"},
      {"<html></html>", ""},
      {"<p>A<script>var x = 1;</script>B</p>", "AB"},
      {"<p>A<script>x()<noscript>Ohne</noscript>y()</script>B</p>",
       "AOhneB"},  // the part inside noscript stays
      {"<p>a &amp; b &lt;c&gt; &auml;&#252;&#x00DF; &euro;&nbsp;&#8211;</p>", "a & b <c> äüß € -"},
      {"<p>Tom & Jerry sind da</p>", "Tom & Jerry sind da"},  // no ";" within 8 characters: as written
      {"<p>A &AMP; B</p>", "A   B"},                          // another letter case is unknown: a blank
      {"<p>Ende &", "Ende &"},
      {"<p>&uacute;&uacude;&aelig;&aeling;</p>", "úúææ"},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlToText(c.html), c.text) << c.html.toStdString();
}

TEST(HelpText, EveryLatin1EntityHasItsCharacter) {
  // Codes 0xA1 to 0xFF are the same in Latin-1 and Unicode, so the number itself is the expected
  // character.
  for (int code = 0xA1; code <= 0xFF; ++code)
    EXPECT_EQ(HtmlEntityToChar(QString("&#%1;").arg(code)), QChar(code)) << code;
  EXPECT_EQ(HtmlEntityToChar("&szlig;"), QChar(0xDF));
  EXPECT_EQ(HtmlEntityToChar("&Yacute;"), QChar(0xDD));
  EXPECT_EQ(HtmlEntityToChar("&unbekannt;"), QChar(' '));
}

TEST(HelpText, TidyBlankLinesShrinksRunsAndTrimsTheEnds) {
  // Tidied in place. The two blank lines in front and the two at the end go; the run of "", tab
  // and " " after "a" shrinks to its last line, " "; the single empty line after "b" is left
  // alone.
  QStringList lines = {"", " ", "a", "", "\t", " ", "b", "", "c", "", ""};
  TidyBlankLines(lines);
  EXPECT_EQ(lines, (QStringList{"a", " ", "b", "", "c"}));  // the last line of a run stays
}

TEST(HelpText, PageHtmlKeepsTheMarkupButDropsScriptsAndPictures) {
  const QString page =
      "<html><body><h1>Konten</h1><script>alert(1)</script><ul><li>eins</li></ul>"
      "<IMG SRC=\"file:///etc/bild.png\"><p>Text <img src=x.png/> weiter</p></body></html>";
  // The script goes with its content, and pictures go in either letter case, quoted or not. The
  // blanks on both sides of the second picture remain, hence two in "Text  weiter".
  EXPECT_EQ(HelpPageHtml(page),
            "<html><body><h1>Konten</h1><ul><li>eins</li></ul><p>Text  weiter</p></body></html>");
}

// The import page describes what the import does today and the menu as the window names it.
TEST(HelpText, ImportPageNamesTheMenuAblageAndTheReviewBeforeBooking) {
  // TALLIBO_SOURCE_DIR has to be a string literal, since it is joined to the path at compile time.
  QFile file(QStringLiteral(TALLIBO_SOURCE_DIR "/resources/help-src/importieren.htm"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(page.contains("\"Ablage\", \"Importieren...\""));
  EXPECT_FALSE(page.contains("\"Datei\", \"Importieren"));
  EXPECT_TRUE(page.contains("bucht noch nichts"));
  EXPECT_TRUE(page.contains("bereits gebucht"));
  EXPECT_FALSE(page.contains("bricht der Import an dieser Stelle ab")) << "no longer so";
}
