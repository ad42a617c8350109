// The statement import and the attachment list driven through the main window: the import
// window, the report, one commit, one save; attachments stored in the selected booking.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "book/ImportFixture.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/ImportReport.h"
#include "ledger/ui/fMain.h"
#include "output/ui/FFiles.h"
#include "output/ui/FImport.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// Imports bank statements and stores attachments through the main window's own commands, with the
// dialogs answered by a script. Import queues the file name, installs a handler for the import
// form and the report, and triggers the menu action; the tests then compare the account's records,
// the recorded summaries and the number of saves. Counts are taken relative to a value read
// beforehand, so records already in the account do not matter. The fixture's data has to exist
// before the window is built and must outlive it, which SetUp and TearDown take care of.
class MainWindowImportTest : public LedgerFixture {
 protected:
  // Held by pointer so that a test can destroy the window and build a new one, as after a restart.
  std::unique_ptr<Tfrm_Main> window;
  // Counts the calls of the AutoBackup hook set in SetUp, which stand for saves; one import with
  // bookings must add exactly one.
  int saves = 0;
  QStringList reports;  // summaries of the reports shown

  void SetUp() override {
    LedgerFixture::SetUp();
    window = std::make_unique<Tfrm_Main>();
    // The hook has to be set after the fixture's SetUp has prepared Data(). It only counts and
    // returns an empty BackupStep.
    Data().AutoBackup = [this](const QString&) {
      ++saves;
      return BackupStep();
    };
  }
  void TearDown() override {
    // The window goes first, while the data it works on is still there.
    window.reset();
    LedgerFixture::TearDown();
  }
  TCSVTableList& Giro() { return *Data().CurrentKontoTable; }

  // Runs the import of file under the context; the report is answered with reportAnswer.
  void Import(const QString& file, const QString& context, int reportAnswer) {
    // Wraps the fixed answer in a function and hands over to the overload below. An int is not
    // callable and a lambda does not convert to int, so calls stay unambiguous.
    Import(file, context, [reportAnswer](TF_ImportReport&) { return reportAnswer; });
  }
  // The same, the report answered by answer.
  void Import(const QString& file, const QString& context, std::function<int(TF_ImportReport&)> answer) {
    TestUi().FileAnswers << file;
    // Captures context and answer by value, because the handler stays installed after Import has
    // returned.
    TestUi().DialogHandler = [this, context, answer](QDialog& dialog) {
      // One import opens several dialogs in turn, all through this handler. qobject_cast gives
      // null for another type, so the checks can simply follow each other.
      if (auto* form = qobject_cast<TF_Import*>(&dialog)) {
        form->cbImport->setCurrentText(context);
        form->bnChooseFileClick();
        form->bnOk->click();
        return form->result();
      }
      if (auto* report = qobject_cast<TF_ImportReport*>(&dialog)) {
        // Recorded before answer runs, so reports holds the summary as first shown; a tick set
        // inside answer does not appear in it.
        reports << report->lbSummary->text();
        return answer(*report);
      }
      return int(mrOk);  // the preview
    };
    window->Importieren1->trigger();
  }
};

}  // namespace

TEST_F(MainWindowImportTest, ConfirmedRowsBecomeBookingsSavedOnceAndAReimportIsFlagged) {
  const QString db = window->TF->Filename;
  const int before = Giro().DataList.Count();
  // The first run is cancelled at the report, to show that reading and reporting alone neither add
  // records nor save.
  Import(ImportFixture("genossenschaftsbank_soll_haben_1252.csv"), "Sonstige", mrCancel);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(
      reports[0],
      "4 Zeilen werden als Buchungen in das Konto „Girokonto“ übernommen. 2 Zeilen werden nicht übernommen. "
      "Den Grund nennt die Spalte „Ergebnis“.");
  EXPECT_EQ(Giro().DataList.Count(), before) << "nothing before the confirmation";
  EXPECT_EQ(saves, 0);

  Import(ImportFixture("genossenschaftsbank_soll_haben_1252.csv"), "Sonstige", mrOk);
  EXPECT_EQ(Giro().DataList.Count(), before + 4);
  EXPECT_EQ(saves, 1);
  // The save may still be running although the counter already stands at 1; IsChanged can be
  // judged only once it has finished.
  FinishPendingSave();
  EXPECT_FALSE(window->TF->IsChanged);
  EXPECT_EQ(window->Buchungen->BookingList->RowCount(), before + 4);
  EXPECT_GE(Giro().IndexOF("Buchungstext", "Gehalt März 2024", false), 0);

  // The same file again, confirmed with OK: the 4 rows are recognised as booked, so the record
  // count stays and no second save follows.
  Import(ImportFixture("genossenschaftsbank_soll_haben_1252.csv"), "Sonstige", mrOk);
  EXPECT_TRUE(reports.last().startsWith("0 Zeilen werden als Buchungen")) << reports.last().toStdString();
  EXPECT_TRUE(reports.last().contains("davon 4 bereits gebucht")) << reports.last().toStdString();
  EXPECT_EQ(Giro().DataList.Count(), before + 4);
  EXPECT_EQ(saves, 1);

  // What was saved is what opens again.
  window.reset();
  // The old window was destroyed first; a plain assignment would build the new one while the old
  // still existed. The text looked up below has quotes and an umlaut, which must survive saving
  // and loading.
  window = std::make_unique<Tfrm_Main>();
  ASSERT_EQ(window->TF->Filename, db);
  EXPECT_GE(Giro().IndexOF("Buchungstext", "Miete \"März\" Whg. 3", false), 0);
}

TEST_F(MainWindowImportTest, ADirectBanksExportKeepsPurposeAndCounterparty) {
  const int before = Giro().DataList.Count();
  Import(ImportFixture("direktbank_2023_utf8.csv"), "Sonstige", mrOk);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].startsWith("2 Zeilen werden als Buchungen")) << reports[0].toStdString();
  ASSERT_EQ(Giro().DataList.Count(), before + 2);
  const int strom = Giro().IndexOF("Buchungstext", "Abschlag Strom März", false);
  // IndexOF gives a negative number when nothing matches, so this stops the test before a useless
  // index reaches gfc.
  ASSERT_GE(strom, 0);
  EXPECT_EQ(Giro().gfc("Empfänger", strom), "Stadtwerke Musterstadt");
  EXPECT_EQ(Giro().gfc("Datum", strom), "28.03.2024");
  EXPECT_EQ(Giro().gfc("Aus", strom), "85,00");
  const int gehalt = Giro().IndexOF("Buchungstext", "Gehalt März 2024", false);
  ASSERT_GE(gehalt, 0);
  EXPECT_EQ(Giro().gfc("Empfänger", gehalt), "Muster & Söhne GmbH");
  // Incoming money lands in "Ein" and outgoing money in "Aus", as plain numbers without currency.
  EXPECT_EQ(Giro().gfc("Ein", gehalt), "2345,67");
  EXPECT_LT(Giro().IndexOF("Buchungstext", "Kartenzahlung", false), 0) << "-1,234 is refused, not rounded";

  Import(ImportFixture("direktbank_2023_utf8.csv"), "Sonstige", mrOk);
  EXPECT_TRUE(reports.last().contains("davon 2 bereits gebucht")) << reports.last().toStdString();
  EXPECT_EQ(Giro().DataList.Count(), before + 2);
}

// A statement overlapping a booking whose text the user shortened: the row of its amount two days
// later is booked only when ticked in the report; a row the bank has not booked yet never is.
TEST_F(MainWindowImportTest, APossibleDuplicateIsBookedOnlyWhenTickedAndAPendingRowNever) {
  Import(ImportFixture("wiso_1252.csv"), "WISO - Mein Geld", mrOk);  // "Strom Abschlag" 03.02.2024, -85,00
  const int before = Giro().DataList.Count();
  const int savesBefore = saves;
  QTemporaryDir dir;
  const QString file = dir.filePath("umsaetze.csv");
  // The first row has the amount of the booked "Strom Abschlag", but is dated two days later and
  // has a longer text, so it is only a possible duplicate. The second is still pending at the
  // bank.
  WriteBytes(file,
             "Buchungstag;Valuta;Status;Verwendungszweck;Betrag\n"
             "05.02.2024;05.02.2024;Gebucht;EREF+4711 SVWZ+Strom Abschlag Februar;-85,00\n"
             "06.02.2024;06.02.2024;Vorgemerkt;Tankstelle;-99,80\n");
  // Column 5 carries both the result text and the tick.
  const auto resultOf = [](TF_ImportReport& report, int row) {
    return report.sgReport->model()->index(row, 5);
  };

  Import(file, "Sonstige", [&](TF_ImportReport& report) {
    // Neither row would be booked at this point, so there is nothing to confirm; ticking the first
    // row in the second run enables the button.
    EXPECT_FALSE(report.bnOk->isEnabled());
    EXPECT_EQ(resultOf(report, 0).data().toString(),
              "möglicherweise bereits gebucht: 03.02.2024 „Strom Abschlag“");
    EXPECT_EQ(resultOf(report, 0).data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(resultOf(report, 1).data().toString(), "vorgemerkt, noch nicht gebucht");
    EXPECT_FALSE(resultOf(report, 1).flags() & Qt::ItemIsUserCheckable) << "a pending row has no tick";
    // Answers OK although the button is disabled, so the checks below also show that a
    // confirmation without a bookable row adds nothing and does not save.
    return int(mrOk);
  });
  ASSERT_EQ(reports.size(), 2);
  EXPECT_EQ(
      reports[1],
      "0 Zeilen werden als Buchungen in das Konto „Girokonto“ übernommen. 2 Zeilen werden nicht übernommen, "
      "davon 1 möglicherweise bereits gebucht, 1 vorgemerkt. Den Grund nennt die Spalte „Ergebnis“. Eine "
      "möglicherweise bereits gebuchte Zeile wird nur gebucht, wenn Sie sie dort ankreuzen.");
  EXPECT_EQ(Giro().DataList.Count(), before);
  EXPECT_EQ(saves, savesBefore);

  Import(file, "Sonstige", [&](TF_ImportReport& report) {
    // Sets the tick through the model, as the view does on a click; true means the model accepted
    // it. Summary and button must follow at once, while the report is still open.
    EXPECT_TRUE(report.sgReport->model()->setData(resultOf(report, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(report.bnOk->isEnabled());
    EXPECT_TRUE(
        report.lbSummary->text().startsWith("1 Zeile wird als Buchung in das Konto „Girokonto“ übernommen. "
                                            "1 Zeile wird nicht übernommen, davon 1 vorgemerkt."))
        << report.lbSummary->text().toStdString();
    return int(mrOk);
  });
  ASSERT_EQ(Giro().DataList.Count(), before + 1);
  const int booked = Giro().IndexOF("Buchungstext", "EREF+4711 SVWZ+Strom Abschlag Februar", false);
  ASSERT_GE(booked, 0);
  // The statement's -85,00 is stored without its sign, since the field "Aus" already says that it
  // is an expense.
  EXPECT_EQ(Giro().gfc("Aus", booked, false), "85,00");
  EXPECT_LT(Giro().IndexOF("Buchungstext", "Tankstelle", false), 0);
  EXPECT_EQ(saves, savesBefore + 1);
}

TEST_F(MainWindowImportTest, ImportNeedsAnOpenDatabaseWithAnAccount) {
  EXPECT_TRUE(window->Importieren1->isEnabled());
  window->Schliessen1->trigger();
  EXPECT_FALSE(window->Importieren1->isEnabled());
  EXPECT_FALSE(window->Buchungen->bnAttach->isEnabled());
  // The commands themselves refuse too, not only their disabled menu entries.
  EXPECT_TRUE(QMetaObject::invokeMethod(window.get(), "Importieren1Click"));
  // Calling the handler directly gets past the disabled button, so the refusal has to come from
  // the method itself. It is silent: no dialog and no message.
  window->Buchungen->bnAttachClick();
  EXPECT_TRUE(TestUi().Texts("exec").isEmpty());
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
}

TEST_F(MainWindowImportTest, AttachmentsAreStoredInTheSelectedBookingOnOkOnly) {
  Import(ImportFixture("wiso_1252.csv"), "WISO - Mein Geld", mrOk);
  ASSERT_GT(window->Buchungen->BookingList->RowCount(), 0);
  window->Buchungen->BookingList->SelectRow(0);
  const int record = window->Buchungen->GetBillDataPos();
  const QString receipt = DataDir() + "/Belege/Strom.pdf";
  WriteBytes(receipt, "%PDF");
  const int savesBefore = saves;

  // Each bnAddClick uses up one queued file name, so two clicks need two answers.
  TestUi().FileAnswers << receipt << receipt;
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& files = dynamic_cast<TF_Files&>(dialog);
    EXPECT_TRUE(files.lbFiles->count() == 0);
    EXPECT_TRUE(files.bnScanner->isHidden());
    files.bnAddClick();
    files.bnAddClick();  // the same file twice gives two entries
    return int(mrCancel);
  };
  window->Buchungen->bnAttachClick();
  // The dialog works on its own list; after Cancel the two entries added there must not reach the
  // booking.
  EXPECT_EQ(Giro().gfc("Bildliste", record, false), "");
  EXPECT_EQ(saves, savesBefore);

  TestUi().FileAnswers << receipt << receipt;
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& files = dynamic_cast<TF_Files&>(dialog);
    files.bnAddClick();
    files.bnAddClick();
    return int(mrOk);
  };
  window->Buchungen->bnAttachClick();
  // Every entry is followed by the separator, the last one too. Reading the field back must still
  // give two entries and no empty third, which the next dialog checks.
  EXPECT_EQ(Giro().gfc("Bildliste", window->Buchungen->GetBillDataPos(), false),
            receipt + SepPerson + receipt + SepPerson);
  EXPECT_EQ(saves, savesBefore + 1);

  // The list opens with the stored entries; removing them all empties the field.
  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& files = dynamic_cast<TF_Files&>(dialog);
    EXPECT_EQ(files.Files(), (QStringList{receipt, receipt}));
    files.bnRemoveClick();
    files.bnRemoveClick();
    EXPECT_EQ(files.lbFiles->count(), 0);
    return int(mrOk);
  };
  window->Buchungen->bnAttachClick();
  EXPECT_EQ(Giro().gfc("Bildliste", window->Buchungen->GetBillDataPos(), false), "");
  EXPECT_TRUE(QFile::exists(receipt)) << "the list never deletes a file";
}

// A long statement shows a progress window while it is read and booked; cancelling the reading
// shows no report and books nothing.
TEST_F(MainWindowImportTest, ALongStatementShowsProgressAndCancellingTheReadingBooksNothing) {
  QTemporaryDir dir;
  const QString file = dir.filePath("lang.csv");
  {
    // The inner block closes both files at its end, so the whole statement is on disk before the
    // import reads it.
    QFile in(ImportFixture("direktbank_2023_utf8.csv"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    // Cuts the sample off before its first booking row, which keeps its title lines for the
    // generated rows.
    text.truncate(text.indexOf("\"28.03.24\""));  // the titles
    // The running number gives each row its own text, although date, payee and amount are the same
    // throughout.
    for (int i = 0; i < 6000; ++i)
      text += QStringLiteral(
                  "\"28.03.24\";\"29.03.24\";\"Gebucht\";\"Erika Mustermann\";\"Laden\";\"Einkauf %1\";"
                  "\"Ausgang\";\"\";\"-1,00 €\";\"\";\"\";\"\"\n")
                  .arg(i)
                  .toUtf8();
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  // Looks at the progress window whenever the step lets the events run; cancels the reading.
  QStringList labels;
  bool cancelReading = true;
  QTimer watch;
  // Captures by reference, so changing cancelReading later changes what this same connection does.
  // Labels are noted only when they differ from the last one, or each tick would add a line.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QProgressDialog* dialog : window->findChildren<QProgressDialog*>()) {
      if (labels.isEmpty() || labels.last() != dialog->labelText())
        labels << dialog->labelText();
      if (cancelReading && dialog->labelText().contains("geprüft"))
        dialog->cancel();
    }
  });
  // An interval of 0 fires whenever events are processed, so the progress window is seen only if
  // the import lets events run between rows.
  watch.start(0);
  const int before = Giro().DataList.Count();

  Import(file, "Sonstige", mrOk);
  EXPECT_TRUE(reports.isEmpty()) << "a cancelled reading shows no report";
  EXPECT_EQ(Giro().DataList.Count(), before);
  EXPECT_EQ(saves, 0);
  ASSERT_FALSE(labels.isEmpty());
  // Which row the first look catches depends on timing, so only the start and the total of the
  // label are fixed.
  EXPECT_TRUE(labels[0].startsWith("Buchungen werden geprüft... (Zeile ")) << labels[0].toStdString();
  EXPECT_TRUE(labels[0].endsWith(" von 6000)")) << labels[0].toStdString();

  labels.clear();
  cancelReading = false;
  Import(file, "Sonstige", mrOk);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(Giro().DataList.Count(), before + 6000);
  // The last row must be shown in both phases, reading and booking, so the progress has to be
  // updated at the very end too.
  EXPECT_TRUE(labels.contains("Buchungen werden geprüft... (Zeile 6000 von 6000)"))
      << labels.join('|').toStdString();
  EXPECT_TRUE(labels.contains("Buchungen werden gebucht... (Zeile 6000 von 6000)"))
      << labels.join('|').toStdString();
}
