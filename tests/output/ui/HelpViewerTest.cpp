/*
 * Checks the help viewer from a container file to the text on screen, and the help that ships with
 * the program. The HelpViewer fixture writes a small container into a temporary folder and points
 * the shared settings there; its tests then open a THelpForm on that file, set CurrentTopic before
 * FormShow and drive the controls directly. Messages, opened addresses and dialogs are recorded by
 * the scripted services instead of reaching the user. The ShippedHelp tests need no form: they
 * compare the built container and the program's sources with the one list of topics.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <QTreeWidget>
#include <algorithm>

#include "output/HelpContainer.h"
#include "output/HelpText.h"
#include "output/ui/uHelpTxtVCL.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "support/ScriptedUiServices.h"

namespace {

// The heading fills both the title and the h1. Passing both texts to one arg call replaces them in
// a single pass, so a percent sign with a digit in the body would not be taken for a place to
// fill.
QByteArray Page(const QString& heading, const QString& body) {
  return QString("<html><head>\n<title>%1</title>\n</head><body>\n<h1>%1</h1>\n<p>%2</p>\n</body></html>")
      .arg(heading, body)
      .toUtf8();
}

// A container of four topics under two headings, with settings in a fresh folder.
class HelpViewer : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // The two saved paths are taken when the fixture is constructed, before SetUp overwrites the
  // shared values.
  QString savedIniPath = QvTools().IniPath;
  QString savedResources = QvTools().ResourcesDir;
  ScriptedUiServices& ui = TestUi();
  QString container;

  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    QvTools().ResourcesDir = dir.path() + "/";
    // Indented lines become children of the heading above them, and lines without a link are
    // headings. One link carries a folder and a backslash while its page is stored as plain
    // "Splitt.htm", so the topic has to be found by its file name.
    container = WriteContainer({
        {"Inhalt.hhc",
         "<a href=\"index.htm\">Willkommen</a>\n"
         "Buchen\n"
         "  <a href=\"Buchungsdialog.htm\">Der Buchungsdialog</a>\n"
         "  <a href=\"hilfe\\Splitt.htm\">Splittbuchungen</a>\n"
         "Konten\n"
         "  <a href=\"Konten.htm\">Kontenverwaltung</a>\n"
         "  <a href=\"https://example.org\">Im Netz</a>\n"},
        {"index.htm", Page("Willkommen", "Tallibo ist ein Haushaltsbuch.")},
        {"Buchungsdialog.htm", Page("Buchungsdialog", "Der Betrag wird mit Komma geschrieben.")},
        {"Splitt.htm", Page("Splittbuchungen", "Ein Betrag auf mehrere Kategorien.")},
        {"Konten.htm", Page("Konten", "Konten anlegen und löschen.")},
    });
  }
  // The settings outlive the fixture, whereas its folder is deleted with it; without this, later
  // tests would be left with paths to a folder that is gone.
  void TearDown() override {
    QvTools().IniPath = savedIniPath;
    QvTools().ResourcesDir = savedResources;
  }
  // The file name is fixed and the old content is cut off, so a second call replaces the container
  // and the path in the member stays valid. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value.
  QString WriteContainer(const QList<std::pair<QString, QByteArray>>& entries) {
    QFile file(dir.filePath("Tallibo.cHelp"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(BuildHelpContainer(entries, true));
    // The file is closed as the function returns, so the caller finds the whole container on disk.
    return file.fileName();
  }
  static QString Shown(const THelpForm& form) { return form.PageView->toPlainText(); }
};

}  // namespace

TEST_F(HelpViewer, ShowsTheTopicAndFollowsTheTreeAndTheHistoryBack) {
  THelpForm form("Hilfe für Tallibo", container);
  // The form reads its topic in FormShow, which is called by hand here in place of showing a
  // window.
  form.CurrentTopic = "Buchungsdialog.htm";
  form.FormShow();
  EXPECT_EQ(Shown(form), "Buchungsdialog\nDer Betrag wird mit Komma geschrieben.");
  EXPECT_EQ(form.TVTOC->currentItem()->text(0), "Der Buchungsdialog");
  // "Willkommen" stands at the top level beside the two headings "Buchen" and "Konten".
  EXPECT_EQ(form.TVTOC->topLevelItemCount(), 3);

  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(1)->child(1));  // the user picks a topic
  EXPECT_TRUE(Shown(form).startsWith("Splittbuchungen"));
  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(2)->child(1));  // a web link opens nothing
  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(2));            // nor does a heading
  EXPECT_TRUE(Shown(form).startsWith("Splittbuchungen"));
  EXPECT_TRUE(ui.Texts("url").isEmpty());

  // The web link and the heading left nothing in the history, so a single step back reaches the
  // first topic.
  form.bnBack->click();
  EXPECT_TRUE(Shown(form).startsWith("Buchungsdialog"));
  EXPECT_EQ(form.History().Items(), QStringList{"Buchungsdialog.htm"});
  form.bnBack->click();  // nothing further back
  EXPECT_TRUE(Shown(form).startsWith("Buchungsdialog"));
}

TEST_F(HelpViewer, PagesAreFormattedAndTheirLinksStayInsideTheContainer) {
  QTemporaryDir pictures;
  const QString picture = pictures.filePath("bild.png");
  // A real picture is written, so a failure to load it below comes from the viewer's refusal and
  // not from a missing file.
  QImage(4, 4, QImage::Format_RGB32).save(picture);
  // The page points at the picture from an img tag and from a style sheet link, and carries a
  // script, a web link and a link to the other page.
  container = WriteContainer({
      {"Inhalt.hhc", "<a href=\"index.htm\">Start</a>\n<a href=\"Konten.htm\">Konten</a>\n"},
      {"index.htm",
       QString("<html><head><title>Start</title><link rel=\"stylesheet\" href=\"file://%1\"></head><body>\n"
               "<h1>Willkommen</h1>\n<h2>Themen</h2>\n<ul><li><a href=\"Konten.htm\">Konten</a></li>\n"
               "<li><a href=\"https://example.org\">Im Netz</a></li></ul>\n<p><b>Wichtig</b> &amp; gut</p>\n"
               "<img src=\"file://%1\"><script>document.write('Skript')</script>\n</body></html>")
           .arg(picture)
           .toUtf8()},
      {"Konten.htm", Page("Konten", "Konten anlegen.")},
  });
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "index.htm";
  form.FormShow();
  // The script's text must not show and the entity has to become a plain "&". Trimming removes
  // white space left at the ends.
  EXPECT_EQ(Shown(form).trimmed().toStdString(), "Willkommen\nThemen\nKonten\nIm Netz\nWichtig & gut");
  QTextBlock block = form.PageView->document()->begin();
  EXPECT_EQ(block.blockFormat().headingLevel(), 1);
  EXPECT_EQ(block.next().blockFormat().headingLevel(), 2);
  // The third block is the first list entry. ASSERT stops the test here, as the next line would
  // follow a null pointer.
  ASSERT_NE(block.next().next().textList(), nullptr);
  EXPECT_EQ(block.next().next().textList()->count(), 2);
  // Nothing outside the container is read: not the picture, not the style sheet.
  EXPECT_FALSE(
      form.PageView->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture)).isValid());
  EXPECT_FALSE(form.PageView->toHtml().contains("bild.png"));

  // Sends the signal that a click on a link would send. A web address neither changes the page nor
  // opens anything.
  emit form.PageView->anchorClicked(QUrl("https://example.org"));
  EXPECT_TRUE(Shown(form).startsWith("Willkommen"));
  EXPECT_TRUE(ui.Texts("url").isEmpty());
  emit form.PageView->anchorClicked(QUrl("Konten.htm"));
  EXPECT_EQ(Shown(form), "Konten\nKonten anlegen.");
  // The tree follows a link inside a page too, so its selection matches the text shown.
  EXPECT_EQ(form.TVTOC->currentItem()->text(0), "Konten");
  form.bnBack->click();
  EXPECT_TRUE(Shown(form).startsWith("Willkommen"));
}

TEST_F(HelpViewer, AMissingTopicSaysSoInsteadOfAnEmptyPane) {
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "Gibtesnicht.htm";
  form.FormShow();
  EXPECT_EQ(Shown(form), "Zu diesem Thema gibt es keine Hilfeseite.");
  // No entry of the contents belongs to the topic, and -1 says that none is selected.
  EXPECT_EQ(form.SelectedNode(), -1);
  // A missing topic must not block the viewer: the next valid one is shown as usual.
  form.ShowFurtherTopic("index.htm");
  EXPECT_TRUE(Shown(form).startsWith("Willkommen"));
  form.ShowFurtherTopic("Fehlt.htm");  // also while a page is shown
  EXPECT_EQ(Shown(form), "Zu diesem Thema gibt es keine Hilfeseite.");
  EXPECT_EQ(form.SelectedNode(), -1);
}

TEST_F(HelpViewer, TitleFilterListsMatchesAndBringsBackTheTreeWithTheChoiceSelected) {
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "index.htm";
  form.FormShow();
  form.edfind->setText("k");  // one character changes nothing
  EXPECT_TRUE(form.lbFind->isHidden());
  // Upper case finds titles in mixed case, and the result list takes the place of the tree.
  form.edfind->setText("KONTEN");
  EXPECT_FALSE(form.lbFind->isHidden());
  EXPECT_TRUE(form.TVTOC->isHidden());
  ASSERT_EQ(form.lbFind->count(), 2);  // "Konten" and "Kontenverwaltung"
  // Row 1 is "Kontenverwaltung". Selecting the row is not yet a click, so the handler is called
  // directly.
  form.lbFind->setCurrentRow(1);
  form.lbFindClick();
  // The page is headed "Konten" although its title in the contents is "Kontenverwaltung"; the
  // filter works on the latter.
  EXPECT_TRUE(Shown(form).startsWith("Konten\n"));
  form.bnClear->click();
  EXPECT_TRUE(form.lbFind->isHidden());
  EXPECT_EQ(form.TVTOC->currentItem()->text(0), "Kontenverwaltung");
}

TEST_F(HelpViewer, FullTextSearchOpensTheFirstHitAndKeepsTheTerm) {
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "index.htm";
  form.FormShow();
  form.EdFindAll->setText("BETRAG");
  form.bnFullTextSearch->click();
  // The word stands in the text of two pages, the booking dialog and the split bookings, and in no
  // title.
  ASSERT_EQ(form.lbFindAll->count(), 2);
  // Hits are listed under their title in the contents, while the page opened for the first one
  // shows its own heading.
  EXPECT_EQ(form.lbFindAll->item(0)->text(), "Der Buchungsdialog");
  EXPECT_TRUE(Shown(form).startsWith("Buchungsdialog"));
  EXPECT_EQ(form.edSearchText->text(), "BETRAG");
  form.bnClearFind->click();
  EXPECT_EQ(form.lbFindAll->count(), 0);
}

TEST_F(HelpViewer, CaptionsAndMessagesFollowTheCaptionList) {
  {
    THelpForm form("Hilfe", container);
    // The fixture's container has no caption list, so the German captions apply.
    EXPECT_EQ(form.bnPrint->text(), "Thema drucken");
    form.bnCopy->click();
  }
  // The captions are separated by "#" and taken by position: the first goes to printing and the
  // sixth, "Search", to the button for finding in the text.
  WriteContainer({{"Inhalt.hhc", "<a href=\"index.htm\">Start</a>"},
                  {"CHLanguage.txt", "Print topic#Contents#Full text#< Back#Copy#Search"}});
  THelpForm form("Help", container);
  EXPECT_EQ(form.bnFindInText->text(), "Search");
  // The hint about copying is not among the six captions, yet it has to change to English with
  // them. The services recorded both forms' hints, so the list below holds two.
  form.bnCopy->click();
  EXPECT_EQ(
      ui.Texts("message"),
      (QStringList{"Markieren Sie Text, klicken mit der rechten Maustaste und wählen den Befehl \"Kopieren\"",
                   "Select a text, and with a right mouseclick select \"Copy\""}));
}

TEST_F(HelpViewer, PlacementIsStoredOnlyForANormalWindow) {
  {
    THelpForm form("Hilfe", container);
    form.setGeometry(40, 50, 800, 500);
  }
  // Left, top, width and height are stored in that order, each followed by "^", once the form is
  // gone.
  EXPECT_EQ(IniReadString("HelpWinPos", "HELP", ""), "40^50^800^500^");
  EXPECT_GT(IniReadInteger("HELP", "THEMES", 0), 0);
  {
    THelpForm form("Hilfe", container);
    // The second form takes over the stored placement before it is changed again.
    EXPECT_EQ(form.geometry(), QRect(40, 50, 800, 500));
    form.setGeometry(60, 60, 700, 400);
    form.showMaximized();
  }
  // The form ended maximized, so nothing was written: neither the size of the full screen nor the
  // 700 by 400 set just before it.
  EXPECT_EQ(IniReadString("HelpWinPos", "HELP", ""), "40^50^800^500^");
}

TEST_F(HelpViewer, HelpTopicOpensTheViewerAndADamagedContainerOnlySaysSo) {
  // Registers the viewer as the handler for help topics; ShowHelpTopic reaches the form through
  // it.
  InstallHelpViewer();
  QString shown;
  // Runs in place of the modal dialog and copies the text while the form still exists. The cast
  // holds because the help form is the dialog opened here.
  ui.DialogHandler = [&shown](QDialog& dialog) {
    shown = static_cast<THelpForm&>(dialog).PageView->toPlainText();
    return 2;
  };
  ShowHelpTopic("index.htm");
  EXPECT_EQ(shown, "Willkommen\nTallibo ist ein Haushaltsbuch.");
  EXPECT_EQ(ui.Texts("exec").size(), 1);

  QFile file(container);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("kein Hilfecontainer");
  // Closing writes the buffered bytes out, so the next call meets the damaged content.
  file.close();
  ShowHelpTopic("index.htm");
  EXPECT_EQ(ui.Texts("exec").size(), 1) << "no window for a damaged container";
  ASSERT_EQ(ui.Texts("message").size(), 1);
  EXPECT_TRUE(ui.Texts("message").first().contains("beschädigt"));
  // The handler is global and would otherwise stay installed for the tests that follow.
  SetHelpTopicHandler(nullptr);
}

// The container the build makes from resources/help-src, as the program finds it.
TEST(ShippedHelp, EveryTopicTheProgramOpensIsAPageOfTheBuiltContainerAndTheIndexLinksAllPages) {
  const THelpContainer help(TALLIBO_HELP_CONTAINER);
  EXPECT_EQ(help.TocEntryName(), "Inhalt.hhc");
  const THelpToc toc = ParseHelpToc(SplitHelpLines(*help.ReadHelpText("Inhalt.hhc")));
  const QDir sources(TALLIBO_SOURCE_DIR "/resources/help-src");
  for (const QString& topic : HelpTopics::All) {
    // The lookup finds the page of that very name, not another one whose name it contains.
    QFile source(sources.filePath(topic));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << qPrintable(topic);
    // A topic that the container lacks gives an empty optional, which compares unequal to the text
    // and so counts as a failure.
    EXPECT_EQ(help.ReadHelpText(topic), DecodeHelpText(source.readAll())) << qPrintable(topic);
  }
  // If the index page were missing, the empty text would make the link checks below fail instead
  // of stopping the test.
  const QString index = help.ReadHelpText(HelpTopics::Index).value_or(QString());
  QStringList pages;
  // In each directory line the first field, ended by character 1, is the entry's name; entries
  // other than pages are passed over.
  for (const QString& line : help.DirectoryLines())
    if (const QString name = GetItem(QChar(1), line, 1); name.endsWith(".htm"))
      pages << name;
  // More pages than topics are allowed, since a page may be reached by links alone.
  EXPECT_GE(pages.size(), HelpTopics::All.size());
  for (const QString& page : pages) {
    const QString text = help.ReadHelpText(page).value_or(QString());
    EXPECT_GE(FindTocNodeForTopic(toc, page), 0)
        << qPrintable(page) << " is missing from the table of contents";
    EXPECT_TRUE(text.contains("<h1>")) << qPrintable(page);
    // Measured without the markup, so tags do not help a page over the 400 characters.
    EXPECT_GT(HtmlToText(text).size(), 400) << qPrintable(page) << " says too little";
    // The index page need not link to itself.
    if (page != HelpTopics::Index) {
      EXPECT_TRUE(index.contains(QString("href=\"%1\"").arg(page)))
          << "index.htm does not link " << qPrintable(page);
    }
  }
  EXPECT_EQ(ApplyHelpCaptionList(help.ReadHelpText("CHLanguage.txt")).Print, "Thema drucken");
}

// A topic written as a literal anywhere in the sources would escape the check above: topics are
// named in the one list only.
TEST(ShippedHelp, TopicNamesAreWrittenOnlyInTheTopicList) {
  // Matches a quoted bare file name ending in ".htm" and captures it without the quotes. Blanks,
  // stars and slashes are excluded, so a file filter such as "*.htm" or a path does not count as a
  // topic.
  const QRegularExpression literal(QStringLiteral("\"([^\"\\s*/\\\\]+\\.htm)\""),
                                   QRegularExpression::CaseInsensitiveOption);
  const QString srcDir = TALLIBO_SOURCE_DIR "/src";
  QStringList listed;
  QStringList outside;
  QDirIterator files(srcDir, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString relative = QDir(srcDir).relativeFilePath(file.fileName());
    int lineNo = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
      ++lineNo;
      // Only lines that are comments as a whole are skipped; a name in a comment behind code still
      // counts. The line number has gone up already, so reports stay exact.
      const QString code = line.trimmed().startsWith("//") ? QString() : line;
      // One line may hold several names, so the loop goes through each match.
      for (auto match = literal.globalMatch(code); match.hasNext();) {
        const QString topic = match.next().captured(1);
        if (relative == "store/HelpTopics.h")
          listed << topic;
        else
          outside << QString("%1:%2 %3").arg(relative).arg(lineNo).arg(topic);
      }
    }
  }
  EXPECT_EQ(outside, QStringList()) << "use the constants of store/HelpTopics.h";
  // Both lists are sorted because the order in the header does not matter. The comparison still
  // notices a name that is missing on one side or written twice.
  std::sort(listed.begin(), listed.end());
  QStringList all = HelpTopics::All;
  std::sort(all.begin(), all.end());
  EXPECT_EQ(listed, all) << "every topic of store/HelpTopics.h belongs in HelpTopics::All";
}
