// The exports started from the windows: the search window's "Export" writes the hits' chosen
// columns, the file menu's "Exportieren..." the listed bookings of the current account as text.

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/fSearch.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/BackupRestore.h"
#include "output/PlainTextExport.h"
#include "output/TableExport.h"
#include "output/ui/fExport.h"
#include "output/ui/fExportTable.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

class MainWindowExportTest : public LedgerFixture {
 protected:
  static void Add(const QString& datum, const QString& text, const QString& empf, const QString& aus) {
    TCSVTableList* giro = FindKonto(Data(), "Girokonto")->csvlKonto;
    const int i = giro->AddNewRecord();
    giro->sfc("Beleg", QString::number(i + 1), i);
    giro->sfc("Datum", datum, i);
    giro->sfc("Buchungstext", text, i);
    giro->sfc("Empfänger", empf, i);
    giro->sfc("Aus", aus, i);
  }
  // Answers the plain-text dialog: name, separator, "Starten"; the dialog's result.
  static void AnswerPlainText(const QString& name, bool semicolon) {
    TestUi().DialogHandler = [name, semicolon](QDialog& d) {
      auto& dlg = dynamic_cast<Tf_Export&>(d);
      EXPECT_TRUE(dlg.rbTab->isChecked());
      dlg.edFile->setText(name);
      dlg.rbSemi->setChecked(semicolon);
      dlg.bnStart->click();
      return dlg.result();
    };
  }
};

TEST_F(MainWindowExportTest, SearchHitsAreExportedWithTheTickedColumns) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Add("01.02.2024", "Miete, Februar", "Haus AG", "700,50");
  Add("02.03.2024", "Strom", "Stadtwerke", "40,00");
  window.RefreshBookings();
  window.Suchen1->trigger();
  Tf_Search* search = window.f_Search;
  search->edFind->setText("*");
  search->bnStartClick();
  ASSERT_EQ(search->Hits().size(), 2);

  const auto answer = [](const QString& file) {
    TestUi().DialogHandler = [file](QDialog& d) {
      auto& dlg = dynamic_cast<TF_ExportTable&>(d);
      EXPECT_EQ(dlg.lbFields->count(), 7);
      EXPECT_EQ(dlg.lbFields->item(6)->text(), "Betrag");
      // It opens with the list's columns ticked.
      EXPECT_EQ(dlg.TickedColumns().size(), 7);
      dlg.SelectAll(false);
      dlg.lbFields->item(3)->setCheckState(Qt::Checked);
      dlg.lbFields->item(6)->setCheckState(Qt::Checked);
      dlg.lbFormat->setCurrentRow(efCsv);
      dlg.lbTrenn->setCurrentRow(esKomma);
      dlg.edFile->setText(file);
      dlg.bnOK->click();
      return dlg.result();
    };
  };
  // A bare name goes into the documents folder; the message names the whole path.
  QDir().mkpath(QvTools().DocumentsDir);
  const QString written = QvTools().DocumentsDir + "/ergebnis.csv";
  answer("ergebnis");
  search->bnExport->click();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{ExportDoneText(written)});
  // Expenses listed without sign: their column says so, or an import would take them for income.
  EXPECT_EQ(ReadBytes(written),
            "\xEF\xBB\xBF"
            "Buchungstext,Aus\n\"Miete, Februar\",\"700,50\"\nStrom,\"40,00\"\n");
  EXPECT_FALSE(QFile::exists(QvTools().ProgDataDir + "/ergebnis.csv"));

  // Replacing it is asked; "Nein" leaves the dialog open and the file as it was.
  TestUi().Calls.clear();
  TestUi().MessageAnswers = {mrNo};
  WriteBytes(written, "alt");
  int result = -1;
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TF_ExportTable&>(d);
    dlg.SelectAll(false);
    dlg.lbFields->item(3)->setCheckState(Qt::Checked);
    dlg.edFile->setText("ergebnis");
    dlg.bnOK->click();
    result = dlg.result();
    return int(mrCancel);
  };
  search->bnExport->click();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(TestUi().Texts("dialog"),
            QStringList{"Die Datei \"" + written + "\" existiert bereits.\r\nWollen Sie sie ersetzen?"});
  EXPECT_EQ(ReadBytes(written), "alt");

  // The backup folder is refused outright (the form's extension keeps the database out of reach).
  const QString backup = BackupFolder(Data().BackupPath, QvTools().ProgDataDir);
  QDir().mkpath(backup);
  TestUi().Calls.clear();
  TestUi().DialogHandler = [&](QDialog& d) {
    auto& dlg = dynamic_cast<TF_ExportTable&>(d);
    dlg.lbFields->item(3)->setCheckState(Qt::Checked);
    dlg.edFile->setText(backup + "/ergebnis");
    dlg.bnOK->click();
    return dlg.result() == mrOk ? int(mrOk) : int(mrCancel);
  };
  search->bnExport->click();
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains("enthält die Sicherungskopien"));
  EXPECT_FALSE(QFile::exists(backup + "/ergebnis.csv"));
  TestUi().Calls.clear();

  // Cancel writes nothing.
  TestUi().DialogHandler = nullptr;
  QFile::remove(written);
  search->bnExport->click();
  EXPECT_FALSE(QFile::exists(written));
}

TEST_F(MainWindowExportTest, ListedBookingsAreExportedAsTextInListOrder) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  // 20 bookings, 5 of them to "Haus AG", stored out of date order.
  for (int k = 0; k < 20; ++k) {
    const int day = (k * 7) % 20 + 1;
    const bool haus = k % 4 == 0;
    Add(QStringLiteral("%1.03.2024").arg(day, 2, 10, QChar('0')),
        haus ? QStringLiteral("Miete %1; warm").arg(day) : QStringLiteral("Einkauf %1").arg(day),
        haus ? "Haus AG" : "Laden", "10,00");
  }
  window.RefreshBookings();
  window.Buchungen->BookingList->edFilter->setText("haus ag");
  emit window.Buchungen->BookingList->edFilter->returnPressed();
  ASSERT_EQ(window.Buchungen->BookingList->RowCount(), 5);

  AnswerPlainText("export", true);
  window.Exportieren1->trigger();
  const QString file = DataDir() + "/export.txt";
  EXPECT_EQ(TestUi().Texts("message"), QStringList{ExportDoneText(file)});
  const QByteArray bytes = ReadBytes(file);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(bytes.mid(3)).split('\n');
  ASSERT_EQ(lines.size(), 7);  // header, five bookings, nothing after the last line end
  EXPECT_TRUE(lines[6].isEmpty());
  // The columns a user reads in the list, none of the internal fields.
  const QStringList names = {"Beleg",     "Datum", "Person", "Buchungstext", "Kategorie",
                             "Empfänger", "Ein",   "Aus",    "Bestand"};
  EXPECT_EQ(lines[0], names.join(';') + ';');
  for (const char* internal : {"Buchungslink", "MWSt", "Datalink", "Bildliste"})
    EXPECT_FALSE(bytes.contains(internal)) << internal;
  // Days 1, 5, 9, 13, 17 ascending; the ";" in a text is quoted and keeps the columns in step.
  const int text = names.indexOf("Buchungstext");
  const int days[] = {1, 5, 9, 13, 17};
  for (int row = 0; row < 5; ++row) {
    SCOPED_TRACE(row);
    const QString line = lines[row + 1];
    EXPECT_TRUE(line.endsWith(';'));
    const QString quoted = QStringLiteral("\"Miete %1; warm\"").arg(days[row]);
    ASSERT_TRUE(line.contains(quoted));
    EXPECT_EQ(line.left(line.indexOf(quoted)).count(';'), text);
    EXPECT_EQ(QString(line).remove(quoted).count(';'), names.size());
  }
}

TEST_F(MainWindowExportTest, PlainTextRefusesAnEmptyNameAndReportsAFailedWrite) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Add("01.03.2024", "Strom", "Stadtwerke", "40,00");
  window.RefreshBookings();

  AnswerPlainText("", false);
  window.Exportieren1->trigger();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{PlainTextNoNameText});
  EXPECT_FALSE(QFile::exists(DataDir() + "/.txt"));

  TestUi().Calls.clear();
  AnswerPlainText(home.path() + "/fehlt/liste", false);
  window.Exportieren1->trigger();
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains("konnte nicht geschrieben werden"));

  // A tab-separated file.
  TestUi().Calls.clear();
  AnswerPlainText(home.path() + "/liste.csv", false);
  window.Exportieren1->trigger();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{ExportDoneText(home.path() + "/liste.csv")});
  EXPECT_TRUE(ReadBytes(home.path() + "/liste.csv").contains("\tStrom\t"));
}

TEST_F(MainWindowExportTest, PlainTextAsksBeforeReplacingRefusesTheDatabaseAndCanBeCancelled) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Add("01.03.2024", "=1+1", "@Laden", "40,00");
  Add("02.03.2024", "-5", "+49 170 1234567", "-12,50");
  window.RefreshBookings();

  // Typed over the open database: refused, the database untouched.
  const QString database = Data().TF->Filename;
  ASSERT_TRUE(QFile::exists(database));
  const QByteArray stored = ReadBytes(database);
  AnswerPlainText(database, true);
  window.Exportieren1->trigger();
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains("ist die geöffnete Kontendatei"));
  EXPECT_EQ(ReadBytes(database), stored);

  // An existing file: "Nein" keeps it, "Ja" replaces it.
  const QString file = home.path() + "/liste.txt";
  WriteBytes(file, "alt");
  TestUi().Calls.clear();
  TestUi().MessageAnswers = {mrNo, mrYes};
  AnswerPlainText(file, true);
  window.Exportieren1->trigger();
  EXPECT_EQ(TestUi().Texts("dialog").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  EXPECT_EQ(ReadBytes(file), "alt");
  window.Exportieren1->trigger();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{ExportDoneText(file)});
  // Texts a spreadsheet would compute stay texts; numbers stay numbers.
  const QString text = QString::fromUtf8(ReadBytes(file));
  EXPECT_TRUE(text.contains(";'=1+1;")) << text.toStdString();
  EXPECT_TRUE(text.contains(";'@Laden;"));
  EXPECT_TRUE(text.contains(";'+49 170 1234567;"));
  EXPECT_TRUE(text.contains(";-5;"));
  EXPECT_TRUE(text.contains(";-12,50;"));

  // "Abbrechen" writes nothing.
  TestUi().Calls.clear();
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Export&>(d);
    dlg.edFile->setText("abgebrochen");
    dlg.bnCancel->click();
    return dlg.result();
  };
  window.Exportieren1->trigger();
  EXPECT_FALSE(QFile::exists(DataDir() + "/abgebrochen.txt"));
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
}

}  // namespace
