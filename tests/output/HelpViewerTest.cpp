/*
 * Drives the help window through its widgets against a small container written for each test.
 * THelpForm gets a title and a container path, CurrentTopic chooses the page, and FormShow
 * displays it; after that the tests work the tree, the lists and the buttons and read the text
 * browser. The fixture redirects the process-wide settings and resource folder to a temporary
 * folder and puts them back afterwards. The last test builds a container from the help sources and
 * checks that the required topics are there.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include "output/HelpContainer.h"
#include "output/ui/uHelpTxtVCL.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "support/ScriptedUiServices.h"

namespace {

QByteArray Page(const QString& heading, const QString& body) {
  // The two-argument form of arg replaces both places in one pass, so a "%2" inside the heading
  // would stay as text. The heading is used twice, but the title is not part of the shown page.
  return QString("<html><head>\n<title>%1</title>\n</head><body>\n<h1>%1</h1>\n<p>%2</p>\n</body></html>")
      .arg(heading, body)
      .toUtf8();
}

// A container of four topics under two headings, with settings in a fresh folder.
class HelpViewer : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Read while the fixture is constructed, before SetUp changes the values.
  QString savedIniPath = QvTools().IniPath;
  QString savedResources = QvTools().ResourcesDir;
  ScriptedUiServices& ui = TestUi();
  QString container;

  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    // The trailing slash belongs to the value. The container lies in this folder, which lets
    // ShowHelpTopic open it without being given a path.
    QvTools().ResourcesDir = dir.path() + "/";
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
  // QvTools outlives the test, and the temporary folder is deleted with the fixture, so later
  // tests would otherwise use a path that no longer exists.
  void TearDown() override {
    QvTools().IniPath = savedIniPath;
    QvTools().ResourcesDir = savedResources;
  }
  QString WriteContainer(const QList<std::pair<QString, QByteArray>>& entries) {
    QFile file(dir.filePath("Tallibo.cHelp"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(BuildHelpContainer(entries, true));
    return file.fileName();
  }
  static QString Shown(const THelpForm& form) { return form.WebBrowser1->toPlainText(); }
};

}  // namespace

TEST_F(HelpViewer, ShowsTheTopicAndFollowsTheTreeAndTheHistoryBack) {
  THelpForm form("Hilfe für Tallibo", container);
  // The topic has to be set before FormShow, which loads it and selects its node in the tree.
  form.CurrentTopic = "Buchungsdialog.htm";
  form.FormShow();
  EXPECT_EQ(Shown(form), "BUCHUNGSDIALOG\n\nDer Betrag wird mit Komma geschrieben.");
  EXPECT_EQ(form.TVTOC->currentItem()->text(0), "Der Buchungsdialog");
  EXPECT_EQ(form.TVTOC->topLevelItemCount(), 3);

  // The link reads "hilfe\Splitt.htm" while the entry is called "Splitt.htm", so this also covers
  // dropping the folder.
  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(1)->child(1));  // the user picks a topic
  EXPECT_TRUE(Shown(form).startsWith("SPLITTBUCHUNGEN"));
  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(2)->child(1));  // a web link opens nothing
  form.TVTOC->setCurrentItem(form.TVTOC->topLevelItem(2));            // nor does a heading
  EXPECT_TRUE(Shown(form).startsWith("SPLITTBUCHUNGEN"));
  EXPECT_TRUE(ui.Texts("url").isEmpty());

  // One click is enough to return: the web link and the heading selected in between must not have
  // entered the history.
  form.bnBack->click();
  EXPECT_TRUE(Shown(form).startsWith("BUCHUNGSDIALOG"));
  EXPECT_EQ(form.History().Items(), QStringList{"Buchungsdialog.htm"});
  form.bnBack->click();  // nothing further back
  EXPECT_TRUE(Shown(form).startsWith("BUCHUNGSDIALOG"));
}

TEST_F(HelpViewer, TitleFilterListsMatchesAndBringsBackTheTreeWithTheChoiceSelected) {
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "index.htm";
  form.FormShow();
  form.edfind->setText("k");  // one character changes nothing
  EXPECT_TRUE(form.lbFind->isHidden());
  form.edfind->setText("KONTEN");
  EXPECT_FALSE(form.lbFind->isHidden());
  EXPECT_TRUE(form.TVTOC->isHidden());
  // The heading "Konten" is listed although it has no link; row 1 is "Kontenverwaltung".
  ASSERT_EQ(form.lbFind->count(), 2);  // "Konten" and "Kontenverwaltung"
  form.lbFind->setCurrentRow(1);
  // Selecting a row in code is not a click, so the handler is called directly.
  form.lbFindClick();
  EXPECT_TRUE(Shown(form).startsWith("KONTEN"));
  form.bnClear->click();
  EXPECT_TRUE(form.lbFind->isHidden());
  // Clearing the filter selects the node of the page now shown, not the one selected before the
  // search.
  EXPECT_EQ(form.TVTOC->currentItem()->text(0), "Kontenverwaltung");
}

TEST_F(HelpViewer, FullTextSearchOpensTheFirstHitAndKeepsTheTerm) {
  THelpForm form("Hilfe", container);
  form.CurrentTopic = "index.htm";
  form.FormShow();
  form.EdFindAll->setText("BETRAG");
  form.bnFullTextSearch->click();
  // "Betrag" occurs in two pages, found regardless of case and listed in the order of the
  // contents. The term is also copied to the field for searching within the page.
  ASSERT_EQ(form.lbFindAll->count(), 2);
  EXPECT_EQ(form.lbFindAll->item(0)->text(), "Der Buchungsdialog");
  EXPECT_TRUE(Shown(form).startsWith("BUCHUNGSDIALOG"));
  EXPECT_EQ(form.edSearchText->text(), "BETRAG");
  form.Button1->click();
  EXPECT_EQ(form.lbFindAll->count(), 0);
}

TEST_F(HelpViewer, CaptionsAndMessagesFollowTheCaptionList) {
  {
    THelpForm form("Hilfe", container);
    EXPECT_EQ(form.bnPrint->text(), "Thema drucken");
    // Nothing is selected, so the button answers with a hint. The first form is gone before the
    // container is rewritten without a clash.
    form.bnCopy->click();
  }
  WriteContainer({{"Inhalt.hhc", "<a href=\"index.htm\">Start</a>"},
                  {"CHLanguage.txt", "Print topic#Contents#Full text#< Back#Copy#Search"}});
  // Captions are taken from the container at construction, so the list written just before applies
  // to this form. "Search" is its sixth part.
  THelpForm form("Help", container);
  EXPECT_EQ(form.bnFindInText->text(), "Search");
  form.bnCopy->click();
  EXPECT_EQ(
      ui.Texts("message"),
      (QStringList{"Markieren Sie Text, klicken mit der rechten Maustaste und wählen den Befehl \"Kopieren\"",
                   "Select a text, and with a right mouseclick select \"Copy\""}));
}

// Each block destroys its form before the settings are read. The value is left, top, width and
// height, each ended by "^". The second form first restores 40, 50, 800, 500; it is then moved but
// closed maximized, so the older value must survive.
TEST_F(HelpViewer, PlacementIsStoredOnlyForANormalWindow) {
  {
    THelpForm form("Hilfe", container);
    form.setGeometry(40, 50, 800, 500);
  }
  EXPECT_EQ(IniReadString("HelpWinPos", "HELP", ""), "40^50^800^500^");
  EXPECT_GT(IniReadInteger("HELP", "THEMES", 0), 0);
  {
    THelpForm form("Hilfe", container);
    EXPECT_EQ(form.geometry(), QRect(40, 50, 800, 500));
    form.setGeometry(60, 60, 700, 400);
    form.showMaximized();
  }
  EXPECT_EQ(IniReadString("HelpWinPos", "HELP", ""), "40^50^800^500^");
}

TEST_F(HelpViewer, HelpTopicOpensTheViewerAndADamagedContainerOnlySaysSo) {
  InstallHelpViewer();
  QString shown;
  // Runs in place of the modal loop. The text is copied out here because the form may be gone once
  // ShowHelpTopic returns.
  ui.DialogHandler = [&shown](QDialog& dialog) {
    shown = static_cast<THelpForm&>(dialog).WebBrowser1->toPlainText();
    return 2;
  };
  ShowHelpTopic("index.htm");
  EXPECT_EQ(shown, "WILLKOMMEN\n\nTallibo ist ein Haushaltsbuch.");
  EXPECT_EQ(ui.Texts("exec").size(), 1);

  QFile file(container);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("kein Hilfecontainer");
  // The QFile object lives until the end of the test, so without this the bytes could still sit in
  // its buffer when the viewer opens the file.
  file.close();
  ShowHelpTopic("index.htm");
  EXPECT_EQ(ui.Texts("exec").size(), 1) << "no window for a damaged container";
  ASSERT_EQ(ui.Texts("message").size(), 1);
  EXPECT_TRUE(ui.Texts("message").first().contains("beschädigt"));
  // The handler is global state and would otherwise still be installed for later tests.
  SetHelpTopicHandler(nullptr);
}

TEST(ShippedHelp, EveryHelpButtonsTopicIsInOurPages) {
  QTemporaryDir dir;
  QFile file(dir.filePath("Tallibo.cHelp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(BuildHelpContainer(ReadHelpSources(TALLIBO_SOURCE_DIR "/resources/help-src"), true));
  file.close();
  const THelpContainer help(file.fileName());
  EXPECT_EQ(help.TocEntryName(), "Inhalt.hhc");
  // The optional is dereferenced unchecked, so this relies on the container having the entry
  // "Inhalt.hhc".
  const THelpToc toc = ParseHelpToc(SplitHelpLines(*help.ReadHelpText("Inhalt.hhc")));
  for (const char* topic :
       {"index.htm", "Buchungsdialog.htm", "Buchungsschablonen.htm", "Splittbuchungen.htm",
        "Datei_Eigenschaften.htm", "Kontenverwaltung.htm", "Datenifomration.htm"}) {
    EXPECT_TRUE(help.ReadHelpText(topic).has_value()) << topic;
    // A topic needs a node in the contents as well as a page; -1 would mean the page cannot be
    // reached from the tree.
    EXPECT_GE(FindTocNodeForTopic(toc, topic), 0) << topic;
  }
  // Holds with a German caption list and also without one, since a missing list gives the German
  // captions.
  EXPECT_EQ(ApplyHelpCaptionList(help.ReadHelpText("CHLanguage.txt")).Print, "Thema drucken");
}
