/*
 * Drives the import window and its two preview dialogs without a user, then checks the resulting
 * table, the messages and the stored choices. The fixture moves the ini file into a temporary
 * folder, fixes the clock and resets the shared data. File choices wait in TestUi().FileAnswers
 * and modal dialogs are answered by TestUi().DialogHandler, so both must be set before the click
 * that uses them. Some tests build the form directly and call bnChooseFileClick; others go through
 * RunStatementImport, where one handler answers the import window and the previews opened from it.
 * Refused files are recognised by their message and by a grid equal to a copy taken earlier.
 */
#include "output/ui/FImport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "book/ImportFixture.h"
#include "output/ui/FImportCSV.h"
#include "output/ui/FImportXLS.h"
#include "output/ui/ImportGrid.h"
#include "rtl/Clock.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

class ImportDialogTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Read while the fixture is constructed, before SetUp redirects the path, so TearDown can put
  // the former one back.
  QString savedIniPath = QvTools().IniPath;
  std::unique_ptr<Clock> savedClock;
  QStringList previews;  // captions of the previews shown

  void SetUp() override {
    ResetData();
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    // InstallClock hands back the clock it replaces, which is kept for TearDown. With the day
    // fixed, no result can depend on the day of the run.
    savedClock = InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 6, 1), QTime(12, 0))));
    // Two names joined by SepPerson give three entries in cbPersons, because one entry stands
    // ahead of the names: Anna has index 1 and Ben index 2.
    Data().PersonenNamen = QStringLiteral("Anna") + SepPerson + "Ben";
  }
  void TearDown() override {
    InstallClock(std::move(savedClock));
    QvTools().IniPath = savedIniPath;
    ResetData();
  }

  // Previews answer with previewAnswer; the import window's own run is left to the test.
  void AnswerPreviews(int previewAnswer) {
    // The caption is noted before the answer is given, so a cancelled preview counts as well as an
    // accepted one. The lambda holds the fixture's this pointer and is therefore usable only while
    // the test lives.
    TestUi().DialogHandler = [this, previewAnswer](QDialog& dialog) {
      previews << dialog.windowTitle();
      return previewAnswer;
    };
  }

  // Returns the full path, ready for FileAnswers. The local QFile closes and flushes when the
  // function returns, so the dialog can read the bytes straight away; an existing file of that
  // name is overwritten.
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }

  // The list is as long as the grid has columns, so comparing it with an expected row checks the
  // column count too. Row 0 holds the titles, and Cell takes the column before the row.
  static QStringList Row(const TF_Import& form, int row) {
    QStringList cells;
    for (int c = 0; c < form.sgImport->Grid().ColCount(); ++c) cells << form.sgImport->Grid().Cell(c, row);
    return cells;
  }
};

TEST_F(ImportDialogTest, StartsWithStoredChoicesWithinTheLists) {
  {
    TF_Import form;
    EXPECT_EQ(form.windowTitle(), "Buchungen importieren...");
    EXPECT_EQ(form.cbPersons->count(), 3);
    EXPECT_EQ(form.cbImport->currentText(), "Ohne");
    EXPECT_EQ(form.sgImport->Grid().ColCount(), 8);
    EXPECT_EQ(form.sgImport->columnWidth(3), 187);
  }
  // Written only after the first form is gone and before the next is built, as the stored choices
  // are taken up on construction. Index 12 lies beyond the contexts and falls back to "Ohne",
  // while 2 is valid for the persons and gives "Ben".
  IniWriteInteger("Import", "Context", 12);
  IniWriteInteger("Import", "Persons", 2);
  TF_Import form;
  EXPECT_EQ(form.cbImport->currentText(), "Ohne");
  EXPECT_EQ(form.cbPersons->currentText(), "Ben");
}

TEST_F(ImportDialogTest, CsvFileLandsRenamedAndRepaired) {
  TF_Import form;
  // The context has to be set before the file is chosen, because it decides how the titles are
  // renamed while the file is taken over.
  form.cbImport->setCurrentText("Sparkasse (KölnBonn)");
  TestUi().FileAnswers << ImportFixture("sparkasse_utf8.csv");
  AnswerPreviews(mrOk);
  form.bnChooseFileClick();
  ASSERT_EQ(previews, QStringList{"Importiere: " + ImportFixture("sparkasse_utf8.csv")});
  EXPECT_EQ(form.sgImport->Grid().RowCount(), 4);  // the blank line and the line of separators are gone
  EXPECT_EQ(Row(form, 0), (QStringList{"Datum", "Buchungstext", "Empfänger", "Betrag", "Kategorie"}));
  // This text contains a semicolon and the next row's contains quotation marks; both must stay
  // inside their cell when the line is split.
  EXPECT_EQ(Row(form, 1), (QStringList{"02.01.2024", "Miete Januar; Wohnung 3", "Hausverwaltung Müller",
                                       "-750,00", "Wohnung:Miete"}));
  EXPECT_EQ(Row(form, 2),
            (QStringList{"15.01.2024", "Gehalt \"Januar\"", "Bäckerei Groß GmbH", "2.100,50", "Gehalt"}));
  EXPECT_EQ(Row(form, 3).first(), "28.02.2024");
}

TEST_F(ImportDialogTest, Windows1252FileUnderWiso) {
  TF_Import form;
  form.cbImport->setCurrentText("WISO - Mein Geld");
  TestUi().FileAnswers << ImportFixture("wiso_1252.csv");
  AnswerPreviews(mrOk);
  form.bnChooseFileClick();
  EXPECT_EQ(Row(form, 0), (QStringList{"Datum", "Buchungstext", "Empfänger", "Betrag"}));
  // The umlauts show that the encoding was recognised: in Windows-1252 each is a single byte,
  // which read as UTF-8 would not give these letters.
  EXPECT_EQ(Row(form, 2), (QStringList{"04.02.2024", "Rückzahlung", "Jörg Schäfer", "40,00"}));
}

TEST_F(ImportDialogTest, CancelledOrUnreadableFilesChangeNothing) {
  TF_Import form;
  form.cbImport->setCurrentText("Erste Bank (Österreich)");
  // A copy, not a reference, so later changes to the form's grid would show up in the comparisons.
  const TImportGrid before = form.sgImport->Grid();

  TestUi().FileAnswers << "";  // chooser cancelled
  form.bnChooseFileClick();
  AnswerPreviews(mrCancel);
  TestUi().FileAnswers << ImportFixture("sparkasse_utf8.csv");
  form.bnChooseFileClick();
  TestUi().FileAnswers << WriteFile("auszug.xls", MinimalXls({{0, 0, "Datum"}}));
  form.bnChooseFileClick();
  // The cancelled chooser opens no preview; the CSV and the XLS file open one each, and cancelling
  // it is no error, hence two captions and no message.
  EXPECT_EQ(previews.size(), 2);
  EXPECT_EQ(form.sgImport->Grid(), before);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());

  TestUi().FileAnswers << WriteFile("leer.csv", "");
  form.bnChooseFileClick();
  TestUi().FileAnswers << dir.filePath("fehlt.xls");
  form.bnChooseFileClick();
  // MinimalXls takes row, column and text. A single cell at 60000, 60000 would need a table of
  // 60001 by 60001, about 3.6 billion cells, so the file is refused although it holds one letter.
  TestUi().FileAnswers << WriteFile("riesig.xls", MinimalXls({{60000, 60000, "x"}}));
  form.bnChooseFileClick();
  EXPECT_EQ(previews.size(), 2);  // none of the three got a preview
  EXPECT_EQ(TestUi().Texts("message"),
            (QStringList{ImportEmptyFileError, ImportExcelError, ImportTooLargeError}));
  EXPECT_EQ(form.sgImport->Grid(), before);
}

TEST_F(ImportDialogTest, XlsFileAndAForeignOne) {
  TF_Import form;
  form.cbImport->setCurrentText("Landesbank Berlin (LBB)");
  AnswerPreviews(mrOk);
  // The suffix is in capitals and the file must still be read as a spreadsheet. The triple {1, 1,
  // "05.03.21"} lands in row 1, column 1.
  TestUi().FileAnswers << WriteFile("konto.XLS", MinimalXls({{0, 0, "Nr"}, {1, 0, "1"}, {1, 1, "05.03.21"}}));
  form.bnChooseFileClick();
  EXPECT_EQ(previews.last(), "Importiere: " + dir.filePath("konto.XLS"));
  // The file's first row holds only "Nr", so the other titles can come only from the chosen
  // context. The two-digit year 21 becomes 2021 in the row below.
  EXPECT_EQ(Row(form, 0),
            (QStringList{"Nummer", "Datum", "Wert", "Buchungstext", "Brutto", "Umrechnung", "Betrag"}));
  EXPECT_EQ(Row(form, 1).mid(0, 2), (QStringList{"1", "05.03.2021"}));

  // A spreadsheet program's own file (a compound document, an .xlsx archive) is refused with the
  // message, before any preview, and the table stays as it was.
  const TImportGrid before = form.sgImport->Grid();
  // The handler still accepts previews, so one opened for a refused file would raise this count.
  const int shown = previews.size();
  TestUi().FileAnswers << WriteFile("fremd.xlsx", "PK\x03\x04 kein Excel");
  form.bnChooseFileClick();
  TestUi().FileAnswers << WriteFile("alt.xls",
                                    QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, 0));
  form.bnChooseFileClick();
  // A file of our own form cut short (a broken download) says so instead of showing its first rows.
  TestUi().FileAnswers << WriteFile("kurz.xls", MinimalXls({{0, 0, "Datum"}, {1, 0, "05.03.21"}}).chopped(6));
  form.bnChooseFileClick();
  EXPECT_EQ(previews.size(), shown);
  // The refusals are told apart: the first two files do not begin like one of our own, the third
  // does and lacks only its last six bytes.
  EXPECT_EQ(TestUi().Texts("message"),
            (QStringList{ImportExcelForeignError, ImportExcelForeignError, ImportExcelCutError}));
  EXPECT_EQ(form.sgImport->Grid(), before);
}

TEST_F(ImportDialogTest, CsvPreviewSeparatorAndHeaderChoices) {
  TF_ImportCSV preview;
  preview.ms = "Datum;Betrag,x\n01.01.2024;5,00\n";
  // The dialog is never executed here, so FormShow is called by hand to read the text and fill the
  // grid; it returns whether that worked.
  ASSERT_TRUE(preview.FormShow());
  EXPECT_EQ(preview.sgPreview->Grid().ColCount(), 2);  // ";" found
  EXPECT_EQ(preview.lbInfo->text(), "2 Zeilen, 2 Spalten");
  // Now the comma separates: "Datum;Betrag,x" becomes "Datum;Betrag" and "x", which is again two
  // columns.
  preview.rdbDel3->click();
  EXPECT_EQ(preview.sgPreview->Grid().Cell(0, 0), "Datum;Betrag");
  // The click takes the header mark away. The former title line moves down to row 1, made-up
  // titles such as "Feld1" fill row 0, and the count rises from 2 to 3 lines.
  preview.cbIsHeader->click();
  EXPECT_EQ(preview.sgPreview->Grid().Cell(0, 0), "Feld1");
  EXPECT_EQ(preview.lbInfo->text(), "3 Zeilen, 2 Spalten");
  preview.rdbDel5->click();  // "Benutzer" without a character changes nothing
  EXPECT_EQ(preview.sgPreview->Grid().Cell(0, 1), "Datum;Betrag");
  EXPECT_TRUE(preview.txtCustom->isEnabled());
  // Splitting "Datum;Betrag,x" at "B" leaves "Datum;" as the first cell; the separator itself is
  // dropped.
  preview.txtCustom->setText("B");
  EXPECT_EQ(preview.sgPreview->Grid().Cell(0, 1), "Datum;");
  // An empty column is 66 pixels wide.
  TF_ImportXLS xls;
  // The only cell stands in column 1, which leaves column 0 empty.
  xls.ms = MinimalXls({{0, 1, "a"}});
  ASSERT_TRUE(xls.FormShow());
  EXPECT_EQ(xls.sgPreview->columnWidth(0), 66);
}

// OK before a file was read says so, not that "the file" lacks a date column.
TEST_F(ImportDialogTest, OkBeforeAFileWasReadAsksForTheFile) {
  // RunStatementImport runs the window through this handler, which presses OK itself and then
  // cancels, since a refused OK would otherwise leave the run without an end.
  TestUi().DialogHandler = [&](QDialog& dialog) {
    if (auto* form = qobject_cast<TF_Import*>(&dialog)) {
      form->bnOk->click();
      EXPECT_EQ(form->result(), 0);  // still open
      return int(mrCancel);
    }
    return int(mrOk);
  };
  TImportResult result;
  EXPECT_FALSE(RunStatementImport(result));
  EXPECT_EQ(TestUi().Texts("message"), QStringList{ImportNoFileError});
  EXPECT_EQ(IniReadInteger("Import", "Context", -1), -1);  // nothing stored
}

TEST_F(ImportDialogTest, OkRefusesATableWithoutDateOrAmountAndOtherwiseHandsItOver) {
  // Under "Ohne" no title is recognised. The second row carries a date that cannot be read, which
  // matters only in the last part of the test.
  const QString file =
      WriteFile("bank.csv", "Valutadatum;Verwendungszweck;Soll\n01.02.2024;Miete;-700\n31.02.x;Strom;-50\n");
  // Queued twice because the handler chooses the file twice, and each choice uses up one answer.
  TestUi().FileAnswers << file << file;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    // The handler is entered again from within itself: bnChooseFileClick opens the preview, which
    // is no TF_Import and so falls through to mrOk.
    if (auto* form = qobject_cast<TF_Import*>(&dialog)) {
      form->cbPersons->setCurrentText("Anna");
      form->cbImport->setCurrentText("Ohne");
      form->bnChooseFileClick();
      form->bnOk->click();
      EXPECT_EQ(form->result(), 0);  // still open: "Valutadatum" is no "Datum" without a context
      form->cbImport->setCurrentText("Sparkasse (KölnBonn)");
      // Changing the context alone does not rename titles already loaded, so the file is chosen
      // again.
      form->bnChooseFileClick();
      form->bnOk->click();
      EXPECT_EQ(form->result(), 0);  // a date now, but "Soll" is no amount there
      return int(mrCancel);
    }
    return int(mrOk);  // the preview
  };
  TImportResult result;
  EXPECT_FALSE(RunStatementImport(result));
  // Each message names the column missing and the file's titles, and sends the user to the context
  // that finds the columns.
  const QStringList messages = TestUi().Texts("message");
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith("Die Tabelle enthält keine Spalte „Datum“."))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[1].startsWith("Die Tabelle enthält keine Spalte „Betrag“ (oder „Ein“ und „Aus“)."))
      << messages[1].toStdString();
  // The message counts 2 lines because the title row is left out; the same file gives a RowCount
  // of 3 further down.
  EXPECT_TRUE(messages[0].contains("2 Zeilen in 3 Spalten: „Valutadatum“, „Verwendungszweck“, „Soll“"));
  // "Sparkasse (KölnBonn)" has turned "Valutadatum" into "Datum" and "Verwendungszweck" into
  // "Buchungstext" but left "Soll" alone, so only the amount is missing.
  EXPECT_TRUE(messages[1].contains("„Datum“, „Buchungstext“, „Soll“"));
  for (const QString& message : messages)
    EXPECT_TRUE(message.contains("Der Importkontext „Sonstige“ findet die Spalten")) << message.toStdString();
  EXPECT_EQ(IniReadInteger("Import", "Context", -1), -1);  // nothing stored

  // Under "Sonstige" both columns are found; the bad date is the report's business.
  TestUi().Calls.clear();
  TestUi().FileAnswers << file;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    if (auto* form = qobject_cast<TF_Import*>(&dialog)) {
      form->cbPersons->setCurrentText("Ben");
      form->cbImport->setCurrentText("Sonstige");
      form->bnChooseFileClick();
      form->bnOk->click();
      return form->result();
    }
    return int(mrOk);
  };
  ASSERT_TRUE(RunStatementImport(result));
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  EXPECT_EQ(result.Person, "Ben");
  EXPECT_EQ(result.Grid.RowCount(), 3);
  EXPECT_EQ(result.Grid.Cell(1, 1), "Miete");
  // Column 2 was "Soll" in the file; "Sonstige" renames it to "Aus", which counts as an amount
  // column.
  EXPECT_EQ(result.Grid.Cell(2, 0), "Aus");
  // The choices are stored as list positions, and only after an accepted OK: 6 for "Sonstige", 2
  // for "Ben".
  EXPECT_EQ(IniReadInteger("Import", "Context", -1), 6);
  EXPECT_EQ(IniReadInteger("Import", "Persons", -1), 2);
}

TEST_F(ImportDialogTest, AHugeFileIsRefusedBeforeItIsRead) {
  TF_Import form;
  const TImportGrid before = form.sgImport->Grid();
  for (const char* name : {"riesig.csv", "riesig.xls"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Datum;Betrag\n");
    // One byte over the limit is the smallest size that must be refused. The valid title line at
    // the start shows that size alone is the reason.
    ASSERT_TRUE(file.resize(MaxImportFileBytes + 1));  // sparse: nothing to write
    file.close();
    TestUi().FileAnswers << file.fileName();
    AnswerPreviews(mrOk);
    form.bnChooseFileClick();
  }
  EXPECT_TRUE(previews.isEmpty());
  EXPECT_EQ(TestUi().Texts("message"), (QStringList{ImportFileTooLargeError, ImportFileTooLargeError}));
  EXPECT_EQ(form.sgImport->Grid(), before);
}

TEST_F(ImportDialogTest, ALongStatementIsShownUnderTheBusyCursorAndMeasuredByItsFirstRows) {
  QByteArray csv = "Datum;Text;Betrag\n";
  // The loop writes 3000 rows, which with the titles makes 3001. Only i == 2500, grid row 2501,
  // gets a text of 200 letters; the others have three.
  for (int i = 0; i < 3000; ++i) csv += "01.03.2024;" + QByteArray(i == 2500 ? 200 : 3, 'x') + ";-1,00\n";
  TestUi().FileAnswers << WriteFile("lang.csv", csv);
  AnswerPreviews(mrOk);
  TF_Import form;
  QList<Qt::CursorShape> cursors;  // while the import grid is filled
  // Connected after construction and before the file is chosen, so the cursor is noted at each
  // reset of the import grid's model, not of the preview's.
  QObject::connect(form.sgImport->model(), &QAbstractItemModel::modelReset, [&] {
    cursors << (QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                  : Qt::ArrowCursor);
  });
  form.bnChooseFileClick();
  ASSERT_EQ(form.sgImport->Grid().RowCount(), 3001);
  // Without this check the loop below would pass even if the grid had never been reset.
  ASSERT_FALSE(cursors.isEmpty());
  for (const Qt::CursorShape shape : cursors) EXPECT_EQ(shape, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "gone once the grid is shown";
  // The very long text stands beyond the rows that are measured.
  EXPECT_EQ(form.sgImport->columnWidth(1), 66);
  // The dates are wider than the minimum of 66, which shows that columns are measured and that
  // column 1 is narrow only because its early texts are short.
  EXPECT_GT(form.sgImport->columnWidth(0), 66);
}

TEST_F(ImportDialogTest, KeineGivesNoPerson) {
  TF_Import form;
  // An untouched form stands on the entry ahead of the names, and Result gives an empty person for
  // it instead of its caption.
  EXPECT_EQ(form.Result().Person, "");
}

}  // namespace
