// The table export dialog: its choices, the rules between them and what it keeps in the settings.

#include "output/ui/fExportTable.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/TempSettingsFile.h"
#include "support/ScriptedUiServices.h"

namespace {

using ExportTableDialogTest = TempSettingsFile;

// The tests address columns by their position here, from 0 for "Beleg" to 6 for "Betrag".
const QStringList kColumns = {"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Betrag"};

TEST_F(ExportTableDialogTest, ChoicesAreKeptInTheExportSection) {
  {
    // The block ends the dialog's life before the settings are read. OK is not clicked in it, so
    // the choices are kept without it.
    TF_ExportTable dialog(kColumns);
    EXPECT_EQ(dialog.windowTitle(), "Tabelle exportieren...");
    EXPECT_EQ(dialog.lbFormat->currentRow(), efCsv);
    // A ".csv" file opens in a German spreadsheet by its semicolons; the list's columns are ticked.
    EXPECT_EQ(dialog.lbTrenn->currentRow(), esSemikolon);
    EXPECT_TRUE(dialog.edFile->text().isEmpty());
    EXPECT_TRUE(dialog.cbHeader->isChecked());
    EXPECT_EQ(dialog.TickedColumns(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(dialog.bnOK->isEnabled());
    EXPECT_FALSE(dialog.lbTrenn->isHidden());
    EXPECT_TRUE(dialog.edOther->isHidden());

    // The form's extension follows the chosen form; the CSV options only show for CSV.
    dialog.edFile->setText("/tmp/a.b/Auszug.txt");
    dialog.lbFormat->setCurrentRow(efExcel);
    EXPECT_EQ(dialog.edFile->text(), "/tmp/a.b/Auszug.xls");
    EXPECT_TRUE(dialog.lbTrenn->isHidden());
    EXPECT_TRUE(dialog.cbUseQuotes->isHidden());
    // The field for a separator of one's own needs both CSV and "Andere". It stays hidden here
    // under Excel and appears once the form goes back to CSV.
    dialog.lbTrenn->setCurrentRow(esAndere);
    EXPECT_TRUE(dialog.edOther->isHidden());
    dialog.lbFormat->setCurrentRow(efCsv);
    EXPECT_FALSE(dialog.edOther->isHidden());
    dialog.lbFormat->setCurrentRow(efHtml);
  }
  EXPECT_EQ(IniReadInteger("Export", "FormatIndex", -1), efHtml);
  EXPECT_EQ(IniReadInteger("Export", "TrennerIndex", -1), esAndere);
  EXPECT_EQ(IniReadString("Export", "Filename", ""), "/tmp/a.b/Auszug.htm");

  TF_ExportTable again(kColumns);
  EXPECT_EQ(again.lbFormat->currentRow(), efHtml);
  EXPECT_EQ(again.lbTrenn->currentRow(), esAndere);
  EXPECT_EQ(again.edFile->text(), "/tmp/a.b/Auszug.htm");
  // The stored HTML form also has to hide the separator list on opening, not only when the user
  // changes the form.
  EXPECT_TRUE(again.lbTrenn->isHidden());
}

TEST_F(ExportTableDialogTest, AndereWithoutASeparatorOrWithADoubleQuoteIsRefused) {
  TF_ExportTable dialog(kColumns);
  dialog.lbFields->item(0)->setCheckState(Qt::Checked);
  dialog.lbTrenn->setCurrentRow(esAndere);
  dialog.bnOK->click();
  // A refused OK leaves the dialog open, so the result keeps its starting value of 0.
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Bitte geben Sie das Trennzeichen für \"Andere\" ein."});

  // A double quote would end the quoted values and break every line.
  TestUi().Calls.clear();
  dialog.edOther->setText("\"");
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), 0);
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].startsWith("Das Anführungszeichen kann nicht Trennzeichen sein."));

  dialog.edOther->setText("|");
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_EQ(dialog.Options().Separator, u'|');

  // Other forms need no separator.
  TF_ExportTable excel(kColumns);
  excel.lbFields->item(0)->setCheckState(Qt::Checked);
  // The same choice with no separator typed that CSV refused above; the check must look at the
  // form first.
  excel.lbTrenn->setCurrentRow(esAndere);
  excel.lbFormat->setCurrentRow(efExcel);
  excel.bnOK->click();
  EXPECT_EQ(excel.result(), mrOk);
}

TEST_F(ExportTableDialogTest, ColumnsAreTickedSingleOrAllAtOnce) {
  TF_ExportTable dialog(kColumns);
  // A new dialog starts with all columns ticked, so they are cleared before single ones are
  // chosen.
  dialog.popFields->actions()[0]->trigger();
  dialog.lbFields->item(6)->setCheckState(Qt::Checked);
  dialog.lbFields->item(1)->setCheckState(Qt::Checked);
  // Column 6 was ticked before column 1, yet the result follows the order of the list and not that
  // of the clicks.
  EXPECT_EQ(dialog.TickedColumns(), (QList<int>{1, 6}));
  const QList<QAction*> actions = dialog.popFields->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[1]->text(), "Alle anwählen");
  actions[1]->trigger();
  EXPECT_EQ(dialog.TickedColumns(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
  actions[0]->trigger();
  EXPECT_TRUE(dialog.TickedColumns().isEmpty());
}

TEST_F(ExportTableDialogTest, OkWaitsForATickedColumnAndABareNameGoesToTheDocuments) {
  TF_ExportTable dialog(kColumns);
  dialog.popFields->actions()[0]->trigger();
  EXPECT_FALSE(dialog.bnOK->isEnabled());
  dialog.lbFields->item(3)->setCheckState(Qt::Checked);
  EXPECT_TRUE(dialog.bnOK->isEnabled());
  dialog.lbFields->item(3)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(dialog.bnOK->isEnabled());
  // Ticking through the menu has to enable OK just like a tick on a single item.
  dialog.popFields->actions()[1]->trigger();
  EXPECT_TRUE(dialog.bnOK->isEnabled());

  // QvTools() is shared by the whole program, so the folder is put back below. The checks in
  // between are EXPECTs, which do not leave the test before that happens.
  const QString documents = QvTools().DocumentsDir;
  QvTools().DocumentsDir = "/home/anna/Dokumente";
  dialog.edFile->setText("auszug");
  EXPECT_EQ(dialog.FileName(), "/home/anna/Dokumente/auszug.csv");
  // A relative path with a folder of its own is placed under the documents folder too, with its
  // subfolder kept.
  dialog.edFile->setText("Konten/auszug");
  EXPECT_EQ(dialog.FileName(), "/home/anna/Dokumente/Konten/auszug.csv");
  QvTools().DocumentsDir = documents;
  // ".html" stays as typed when the form is HTML.
  dialog.edFile->setText("/tmp/seite.html");
  // Selecting HTML gives ".htm" to a name with a foreign extension, as the first test shows, but
  // must not shorten ".html".
  dialog.lbFormat->setCurrentRow(efHtml);
  EXPECT_EQ(dialog.edFile->text(), "/tmp/seite.html");
  EXPECT_EQ(dialog.FileName(), "/tmp/seite.html");
}

TEST_F(ExportTableDialogTest, ChosenFileNameIsTaken) {
  TF_ExportTable dialog(kColumns);
  // The chooser takes one answer per call, and the empty one stands for a cancelled choice, which
  // must not clear the field.
  TestUi().FileAnswers = {"/tmp/ziel.xls", ""};
  dialog.bnGetFileName->click();
  EXPECT_EQ(dialog.edFile->text(), "/tmp/ziel.xls");
  dialog.bnGetFileName->click();  // cancelled
  EXPECT_EQ(dialog.edFile->text(), "/tmp/ziel.xls");
}

// The chooser asked about the name it gave; a file that the form's extension makes of that name
// is another file, and replacing it is asked about on OK.
TEST_F(ExportTableDialogTest, AFileTheChooserDidNotNameIsNotReplacedUnasked) {
  QTemporaryDir dir;
  const QString written = dir.filePath("ziel.csv");
  {
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  TF_ExportTable dialog(kColumns);
  dialog.lbFields->item(3)->setCheckState(Qt::Checked);
  // The chooser returns "ziel", which does not exist. The CSV form makes "ziel.csv" of it, and
  // that file does.
  TestUi().FileAnswers = {dir.filePath("ziel")};
  dialog.bnGetFileName->click();
  // The rest has a meaning only if the name meets the existing file, hence ASSERT.
  ASSERT_EQ(dialog.FileName(), written);
  // The question comes up inside the click, so its answer has to be waiting before it. No keeps
  // the dialog open.
  TestUi().MessageAnswers = {mrNo};
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(TestUi().Texts("dialog"),
            QStringList{"Die Datei \"" + written + "\" existiert bereits.\r\nWollen Sie sie ersetzen?"});

  // The name the chooser gave is not asked about twice.
  TestUi().Calls.clear();
  // This time the chooser itself names the existing file, so OK closes the dialog without a
  // question.
  TestUi().FileAnswers = {written};
  dialog.bnGetFileName->click();
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_TRUE(TestUi().Texts("dialog").isEmpty());
}

}  // namespace
