// The search window beside the main window: hits found, deleted and shown through the main
// window's booking commands (in the hit's account), and changed in bulk, saved once.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/FMyMsgDlg.h"
#include "dialogs/ui/fSearch.h"
#include "dialogs/ui/fSuperEdit.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

class MainWindowSearchTest : public LedgerFixture {
 protected:
  static void Add(const QString& datum, const QString& text, const QString& empf, const QString& aus) {
    TCSVTableList* giro = FindKonto(Data(), "Girokonto")->csvlKonto;
    const int i = giro->AddNewRecord();
    giro->sfc("Datum", datum, i);
    giro->sfc("Buchungstext", text, i);
    giro->sfc("Kategorie", "Wohnung", i);
    giro->sfc("Empfänger", empf, i);
    giro->sfc("Aus", aus, i);
  }
  static QString Payee(const QString& text) {
    TCSVTableList* giro = FindKonto(Data(), "Girokonto")->csvlKonto;
    return giro->gfc("Empfänger", giro->IndexOF("Buchungstext", text, false));
  }
  // The bulk edit sets every payee to "Vermieter"; `finish` ends the dialog.
  static void AnswerBulkEdit(std::function<int(Tf_SuperEdit&)> finish) {
    TestUi().DialogHandler = [finish](QDialog& d) {
      auto& dlg = dynamic_cast<Tf_SuperEdit&>(d);
      dlg.cbField->setCurrentText("Empfänger");
      dlg.cbConditioQuestion->setCurrentIndex(0);
      dlg.cbResult->setCurrentIndex(saErsetze);
      dlg.edRes->setText("Vermieter");
      return finish(dlg);
    };
  }
};

}  // namespace

TEST_F(MainWindowSearchTest, HitsAreFoundDeletedInTheirAccountAndChangedInBulk) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.MakeNewKontoFile("Sparbuch.konto", true));
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Add("01.02.2024", "Miete Februar", "Haus AG", "700,00");
  Add("01.03.2024", "Miete März", "Haus AG", "700,00");
  Add("02.03.2024", "Strom", "Stadtwerke", "40,00");
  window.RefreshBookings();

  window.Suchen1->trigger();
  Tf_Search* search = window.f_Search;
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->isVisible());
  window.Suchen1->trigger();  // still the one window
  EXPECT_EQ(window.f_Search, search);
  search->edFind->setText("MIETE");
  // A search of a long account takes a moment: the wait cursor shows while the hits are listed.
  QList<int> cursors;
  const auto listed =
      QObject::connect(search->sgExport->model(), &QAbstractItemModel::modelReset, [&cursors] {
        cursors << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
      });
  search->bnStartClick();
  QObject::disconnect(listed);
  EXPECT_FALSE(cursors.isEmpty());
  for (int shape : cursors) EXPECT_EQ(shape, int(Qt::WaitCursor));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and goes when they are listed";
  EXPECT_EQ(search->lbResult->text(), "Gefunden: 2");
  EXPECT_EQ(search->lbSumme->text(), "Summe: 1.400,00 €");
  EXPECT_EQ(search->sgExport->model()->index(0, 6).data().toString(), "700,00 €");

  // Another account became current: deleting a hit switches back to the hit's account first.
  ASSERT_TRUE(window.LoadkontofileEx("Sparbuch"));
  search->SelectRow(0);
  TestUi().DialogHandler = [](QDialog& d) {
    static_cast<TF_MyMsgDlg&>(d).bnOK->click();
    return d.result();
  };
  search->DeleteSelected();
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Girokonto");
  EXPECT_EQ(Data().CurrentKontoTable->IndexOF("Buchungstext", "Miete Februar", false), -1);
  EXPECT_EQ(search->lbResult->text(), "Gefunden: 1");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // A cancelled bulk edit changes nothing, even after a change was confirmed.
  search->edFind->setText("*");
  search->bnStartClick();
  ASSERT_EQ(search->Hits().size(), 2);
  AnswerBulkEdit([](Tf_SuperEdit& dlg) {
    dlg.bnStartStop->click();
    EXPECT_EQ(dlg.mSrc->toPlainText(), "Haus AG");
    EXPECT_EQ(dlg.mDest->toPlainText(), "Vermieter");
    dlg.YesGo->click();
    EXPECT_EQ(dlg.Marked().size(), 1);
    return int(mrCancel);
  });
  search->bnReplaceClick();
  EXPECT_EQ(Payee("Miete März"), "Haus AG");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // Unattended: all hits are marked, one question, written and saved once.
  const QByteArray before = ReadBytes(window.TF->Filename);
  AnswerBulkEdit([](Tf_SuperEdit& dlg) {
    dlg.cbAsk->setChecked(true);
    dlg.bnStartStop->click();
    EXPECT_EQ(dlg.bnStartStop->text(), "Start");
    EXPECT_EQ(dlg.Marked().size(), 2);
    dlg.bnClose->click();
    return dlg.result();
  });
  TestUi().MessageAnswers = {mrYes};
  search->bnReplaceClick();
  EXPECT_EQ(Payee("Miete März"), "Vermieter");
  EXPECT_EQ(Payee("Strom"), "Vermieter");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_NE(ReadBytes(window.TF->Filename), before);
  EXPECT_EQ(search->sgExport->model()->index(0, 5).data().toString(), "Vermieter");

  // "In Buchungsliste anzeigen" selects the booking there and closes the window.
  search->SelectRow(1);
  search->bnGotToEntryClick();
  EXPECT_FALSE(search->isVisible());
  EXPECT_EQ(Data().CurrentKontoTable->gfc("Buchungstext", window.Buchungen->GetBillDataPos()), "Strom");

  // Esc closes it, from the text box and from the list.
  for (QWidget* focus : {static_cast<QWidget*>(search->edFind), static_cast<QWidget*>(search->sgExport)}) {
    window.Suchen1->trigger();
    ASSERT_TRUE(search->isVisible());
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible()) << focus->objectName().toStdString();
  }
}

TEST_F(MainWindowSearchTest, AmountsShowLikeInEveryListAndACommonWordFitsTheBox) {
  Tfrm_Main window;
  window.show();
  Add("01.03.2024", "Wocheneinkauf", "Markt", "1250,00");
  Add("02.03.2024", "Wocheneinkauf", "Markt", "3,5");
  window.RefreshBookings();
  window.Suchen1->trigger();
  Tf_Search* search = window.f_Search;
  ASSERT_NE(search, nullptr);
  search->edFind->setText("Wocheneinkauf");
  search->bnStartClick();
  ASSERT_EQ(search->Hits().size(), 2);
  QStringList amounts;
  for (int row = 0; row < 2; ++row) amounts << search->sgExport->model()->index(row, 6).data().toString();
  amounts.sort();
  EXPECT_EQ(amounts, (QStringList{"1.250,00 €", "3,50 €"}));

  // With the cursor behind the word, its first letter is still in view: the box does not scroll.
  QApplication::processEvents();
  QLineEdit* box = search->edFind;
  box->end(false);
  const QPoint firstLetter(box->contentsRect().left() + box->textMargins().left() + 4, box->height() / 2);
  EXPECT_EQ(box->cursorPositionAt(firstLetter), 0) << "box width " << box->width();
}

// "Ganzer Zeitraum" reaches every booking of the account: one booked ahead for a later year and
// one from before 1990 are found too.
TEST_F(MainWindowSearchTest, TheWholePeriodFindsBookingsBookedAheadAndOldOnes) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  Add("01.06.1985", "Alte Miete", "Haus AG", "300,00");
  Add("01.03.2024", "Miete März", "Haus AG", "700,00");
  Add("01.01.2099", "Miete vorausgebucht", "Haus AG", "900,00");
  window.RefreshBookings();
  window.Suchen1->trigger();
  Tf_Search* search = window.f_Search;
  ASSERT_NE(search, nullptr);
  ASSERT_EQ(search->cbTime->currentIndex(), etGanzerZeitraum);
  search->edFind->setText("Miete");
  search->bnStartClick();
  EXPECT_EQ(search->lbResult->text(), "Gefunden: 3");
  EXPECT_EQ(search->lbSumme->text(), "Summe: 1.900,00 €");
}
