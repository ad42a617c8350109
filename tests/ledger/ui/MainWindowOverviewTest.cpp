// The page switch, the asset overview page, the help menu's launchers, the bank-address menu and
// the information windows in the main window.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "book/LedgerFixture.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fKontenVerw.h"
#include "ledger/Launchers.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/OverviewPanel.h"
#include "ledger/ui/SortedTableModel.h"
#include "ledger/ui/fMain.h"
#include "output/ui/About.h"
#include "output/ui/fMoreInfo.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

// The helpers read the overview through its view and model, and click it with mouse events, so the
// page's own event handling is exercised.
class MainWindowOverviewTest : public LedgerFixture {
 protected:
  // Adds an account (Girokonto exists from the start) with one booking on the given day.
  static void Book(Tfrm_Main& window, const QString& konto, const QString& datum, const QString& ein,
                   const QString& aus) {
    // ASSERT_TRUE leaves Book alone when the account can't be created; the calling test runs on
    // and fails at its own checks.
    if (!FindKonto(Data(), konto)) {
      ASSERT_TRUE(window.MakeNewKontoFile(konto + ".konto", false));
    }
    // The record goes straight into the account's table, past the booking dialog. The tests
    // therefore call Book before they show the overview.
    TCSVTableList* table = FindKonto(Data(), konto)->csvlKonto;
    const int i = table->AddNewRecord();
    table->sfc("Datum", datum, i);
    table->sfc("Buchungstext", "Test", i);
    table->sfc("Ein", ein, i);
    table->sfc("Aus", aus, i);
  }
  // Reads the model attached to the view, so an index in the returned list is also the row to pass
  // to ClickCell or DoubleClickCell.
  static QStringList Column(const TOverviewPanel* page, int column) {
    QStringList out;
    const QAbstractItemModel* model = page->sgSum->model();
    for (int r = 0; r < model->rowCount(); ++r) out << model->index(r, column).data().toString();
    return out;
  }
  // Gives -1 for a name that isn't listed and the first match for one that occurs twice, such as
  // "Summe". Headings and sums count as rows too.
  static int RowOf(const TOverviewPanel* page, const QString& name) { return Column(page, 1).indexOf(name); }
  // The caption has to match in full, including the "&" that marks the shortcut key.
  static QAction* ViewMenuItem(Tfrm_Main& window, const QString& caption) {
    for (QAction* action : window.mAnsicht->actions())
      if (action->text() == caption)
        return action;
    return nullptr;
  }
  static void Mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // On a release the left button is the cause of the event but no longer held down, so the set
    // of pressed buttons is empty. For the other types it is both.
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the effects of a click can be checked directly after the
    // call.
    QApplication::sendEvent(widget, &event);
  }
  static void ClickCell(QTableView* view, int row, int column) {
    // visualRect works in viewport coordinates, which is why the events go to the viewport and not
    // to the view. The cell must be laid out, so the window is shown first.
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    Mouse(view->viewport(), QEvent::MouseButtonPress, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
  }
  static void DoubleClickCell(QTableView* view, int row, int column) {
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    // Qt reports a double click as press, release, double click, release. The first pair also
    // counts as a plain click, so callers aim at column 1 to keep clear of the yes/no choice in
    // column 0.
    Mouse(view->viewport(), QEvent::MouseButtonPress, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
    Mouse(view->viewport(), QEvent::MouseButtonDblClick, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
  }
};

}  // namespace

TEST_F(MainWindowOverviewTest, PagesRefreshOnlyWhenShownAndOnlyOnChange) {
  Tfrm_Main window;
  Book(window, "Girokonto", "01.03.2024", "100,00", "");
  // Still being created: the page is chosen and its button goes down, nothing is computed.
  window.bnOverview->trigger();
  EXPECT_EQ(window.CurrentPageName(), "Uebersicht");
  EXPECT_TRUE(window.bnOverview->isChecked());
  EXPECT_EQ(window.Uebersicht->sgSum->model()->rowCount(), 0);

  window.show();
  window.ShowPage("Buchungen");
  EXPECT_EQ(window.osbPanels2->text(), " Datei: " + window.TF->Filename);
  // From the menu: the toolbar follows.
  ViewMenuItem(window, "&Übersicht")->trigger();
  EXPECT_TRUE(window.bnOverview->isChecked());
  EXPECT_FALSE(window.bnBuchung->isChecked());
  const int giro = RowOf(window.Uebersicht, "Girokonto");
  // Row 0 holds a heading, so a listed account has a higher index; the check also rules out the -1
  // of a missing name.
  ASSERT_GT(giro, 0);
  ClickCell(window.Uebersicht->sgSum, giro, 0);
  // "Nein" now serves as a marker: showing the page anew sets the account back to "Ja", so as long
  // as "Nein" stands, no such fresh count has taken place.
  EXPECT_EQ(Column(window.Uebersicht, 0)[giro], "Nein");
  // Choosing the page shown already recomputes nothing; showing it again counts every account.
  ViewMenuItem(window, "&Übersicht")->trigger();
  window.bnOverview->trigger();
  EXPECT_EQ(Column(window.Uebersicht, 0)[giro], "Nein");
  // The page has to be left first; otherwise the next trigger would again choose the page already
  // shown and leave "Nein" in place.
  window.ShowPage("Kategorien");
  EXPECT_TRUE(window.bnKat->isChecked());
  window.bnOverview->trigger();
  EXPECT_EQ(Column(window.Uebersicht, 0)[giro], "Ja");
}

TEST_F(MainWindowOverviewTest, OverviewListsTogglesAndShowsAnAccountsBookings) {
  Tfrm_Main window;
  // Clicks and the picture taken below work by position, so the window gets a fixed size with room
  // for the nine rows.
  window.resize(1000, 600);
  window.show();
  Book(window, "Girokonto", "01.03.2024", "500,00", "");
  Book(window, "Sparbuch", "05.03.2024", "10,00", "");  // tomorrow: balance 0, not listed
  Book(window, "Kredit", "01.01.2024", "", "1234,56");
  // Booked from another account: appended after a later booking, still counted.
  Book(window, "Girokonto", "10.03.2024", "", "50,00");
  Book(window, "Girokonto", "02.03.2024", "", "30,00");
  window.bnOverview->trigger();
  TOverviewPanel* page = window.Uebersicht;
  EXPECT_EQ(page->sgSum->model()->headerData(0, Qt::Horizontal).toString(), "Berechnen");
  // Accounts with a positive balance stand under GUTHABEN, negative ones under SCHULDEN, each
  // group with its own sum. The row numbers used below rest on this order: 1 is Girokonto, 5 is
  // Kredit and 8 is the saldo.
  EXPECT_EQ(Column(page, 1),
            (QStringList{"GUTHABEN", "Girokonto", "Summe", "", "SCHULDEN", "Kredit", "Summe", "", "SALDO"}));
  // Today is 04.03.2024 in these tests. Girokonto has 500,00 - 30,00 = 470,00; the 50,00 of 10.03.
  // lie in the future and are left out. The saldo is 470,00 - 1.234,56 = -764,56.
  EXPECT_EQ(Column(page, 2),
            (QStringList{"", "470,00 €", "470,00 €", "", "", "-1.234,56 €", "-1.234,56 €", "", "-764,56 €"}));

  // A click in column 0 of a head or sum row changes nothing; of an account row takes it out.
  ClickCell(page->sgSum, 0, 0);
  ClickCell(page->sgSum, 2, 0);
  EXPECT_EQ(Column(page, 0), (QStringList{"", "Ja", "", "", "", "Ja", "", "", ""}));
  ClickCell(page->sgSum, 1, 0);
  // The account taken out stays in the list and only drops out of the sums: its group falls from
  // 470,00 to 0,00, and the saldo is left with the debt of -1.234,56.
  EXPECT_EQ(Column(page, 0)[1], "Nein");
  EXPECT_EQ(Column(page, 2)[2], "0,00 €");
  EXPECT_EQ(Column(page, 2)[8], "-1.234,56 €");

  // Drawn: the negative amount in red, heads and sums in bold.
  const QModelIndex kredit = page->sgSum->model()->index(5, 2);
  EXPECT_EQ(kredit.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  // An amount that isn't negative supplies no colour of its own, so the role returns an invalid
  // value and the view draws it in its normal text colour.
  EXPECT_FALSE(page->sgSum->model()->index(1, 2).data(Qt::ForegroundRole).isValid());
  const auto bold = [page](int row, int column) {
    return page->sgSum->model()->index(row, column).data(TSortedTableModel::BoldRole).toBool();
  };
  EXPECT_TRUE(bold(0, 1) && bold(2, 2) && bold(8, 1) && bold(8, 2));
  EXPECT_FALSE(bold(1, 1) || bold(1, 2) || bold(2, 1));
  const QImage shot = page->sgSum->grab().toImage();
  // The picture covers the whole view with its headers, while visualRect counts from the
  // viewport's corner, so the cell is shifted by the viewport's position.
  const QRect cell = page->sgSum->visualRect(kredit).translated(page->sgSum->viewport()->pos());
  int red = 0;
  for (int x = cell.left(); x <= cell.right(); ++x)
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      // Smoothed letter edges blend with the background, so a pixel counts as red within limits,
      // not on an exact match. The comparison adds 1 or 0 to the count.
      const QColor c = shot.pixelColor(x, y);
      red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_GT(red, 10) << "the negative amount is drawn in red";

  // A double click on the saldo does nothing; on an account it shows that account's bookings.
  DoubleClickCell(page->sgSum, 8, 1);
  EXPECT_EQ(window.CurrentPageName(), "Uebersicht");
  // Row 5 is Kredit. The double click makes it the current account as well as switching the page
  // and the toolbar button.
  DoubleClickCell(page->sgSum, 5, 1);
  EXPECT_EQ(window.CurrentPageName(), "Buchungen");
  EXPECT_EQ(Data().CurrentKonto->KontoName, "Kredit");
  EXPECT_TRUE(window.bnBuchung->isChecked());
}

TEST_F(MainWindowOverviewTest, TheOverviewCountsAgainAfterEveryChangeWhileShownAndKeepsItsChoices) {
  Tfrm_Main window;
  window.resize(1000, 600);
  window.show();
  Book(window, "Girokonto", "01.03.2024", "500,00", "");
  Book(window, "Kasse", "01.03.2024", "20,00", "");
  Book(window, "Kredit", "01.01.2024", "", "1234,56");
  // The booking made below goes into the current account, so Girokonto is loaded explicitly after
  // the other accounts were created.
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  window.bnOverview->trigger();
  TOverviewPanel* page = window.Uebersicht;
  ClickCell(page->sgSum, RowOf(page, "Kasse"), 0);
  ASSERT_EQ(Column(page, 0)[RowOf(page, "Kasse")], "Nein");
  // Kasse with its 20,00 is taken out, which leaves 500,00 - 1.234,56 = -734,56.
  ASSERT_EQ(Column(page, 2).last(), "-734,56 €");

  // A booking through the menu while the overview is shown.
  TestUi().DialogHandler = [](QDialog& d) {
    auto& dlg = dynamic_cast<Tf_Beleg&>(d);
    dlg.dtp->setDate(QDate(2024, 3, 2));
    dlg.cbKat->setEditText("Haushalt");
    dlg.edBetrag->setText("100,00");
    dlg.bnOK->click();
    return dlg.result();
  };
  window.Buchungen->sbOutClick();
  EXPECT_EQ(window.CurrentPageName(), "Uebersicht");
  EXPECT_EQ(Column(page, 2)[RowOf(page, "Girokonto")], "400,00 €");
  EXPECT_EQ(Column(page, 0)[RowOf(page, "Kasse")], "Nein");
  // The expense of 100,00 lowers Girokonto to 400,00 and the saldo to 400,00 - 1.234,56 = -834,56.
  // Had the recount put Kasse back in, it would be -814,56.
  EXPECT_EQ(Column(page, 2).last(), "-834,56 €");

  // An account deleted through the account management.
  TestUi().MessageAnswers = {mrYes};
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& konten = dynamic_cast<Tf_Konten&>(dialog);
    // The account is looked up by its text, so the test doesn't depend on the order of the list.
    for (int i = 0; i < konten.lbKonten->count(); ++i)
      if (konten.lbKonten->item(i)->text() == "Kredit")
        konten.lbKonten->setCurrentRow(i);
    konten.bnDelKontoClick();
    return int(mrOk);
  };
  window.Kontenverwaltung1->trigger();
  ASSERT_EQ(FindKonto(Data(), "Kredit"), nullptr);
  EXPECT_EQ(RowOf(page, "Kredit"), -1);
  EXPECT_EQ(Column(page, 0)[RowOf(page, "Kasse")], "Nein");
  // With Kredit gone only the 400,00 of Girokonto count. A lost choice for Kasse would show here
  // as 420,00.
  EXPECT_EQ(Column(page, 2).last(), "400,00 €");

  // A row whose account is gone (removed without a refresh) leads nowhere.
  const int kasse = RowOf(page, "Kasse");
  RemoveKonto(*window.TF, Data(), FindKonto(Data(), "Kasse"));
  const TKonto* current = Data().CurrentKonto;
  DoubleClickCell(page->sgSum, kasse, 1);
  EXPECT_EQ(window.CurrentPageName(), "Uebersicht");
  EXPECT_EQ(Data().CurrentKonto, current);
  window.close();
}

TEST_F(MainWindowOverviewTest, HelpMenuLaunchers) {
  Tfrm_Main window;
  QStringList captions;
  for (QAction* action : window.mHilfe->actions())
    if (!action->isSeparator())
      captions << action->text();
  EXPECT_EQ(captions,
            (QStringList{"&Inhalt", "Wo sind meine Daten gespeichert?",
                         "Letzte Informationen (Liesmich.txt-Datei)", "Information über Verzeichnisse...",
                         "Prüfung auf Update...", "Inf&o über Programm und Hersteller..."}));

  QStringList topics;
  SetHelpTopicHandler([&topics](const QString& topic) { topics << topic; });
  window.Inhalt1->trigger();
  window.WosindmeineDatengespeichert1->trigger();
  // The handler holds a reference to the local list topics, so it is taken out before that list
  // goes out of scope.
  SetHelpTopicHandler(nullptr);
  EXPECT_EQ(topics, (QStringList{"index.htm", "Datenifomration.htm"}));

  window.LetzteInformationenLiesmichtxtDatei1->trigger();
  EXPECT_EQ(TestUi().Texts("url"), QStringList{ReadmeFile(QvTools())});
  EXPECT_TRUE(TestUi().Texts("url").first().endsWith("/Liesmich.TXT"));
  // The readme is looked up under ResourcesDir, which now points to a folder below the test's home
  // that holds none. The count of one opened address must then stay as it was.
  QvTools().ResourcesDir = home.path() + "/leer/";
  window.LetzteInformationenLiesmichtxtDatei1->trigger();
  EXPECT_EQ(TestUi().Texts("url").size(), 1) << "no readme: nothing opened";

  // The directory window: six rows; its menu opens the folder of the settings file.
  QStringList rows;
  TestUi().DialogHandler = [&rows](QDialog& dialog) {
    auto& info = dynamic_cast<Tf_MoreInfo&>(dialog);
    for (int r = 0; r < info.ve->rowCount(); ++r) rows << info.ve->item(r, 0)->text();
    // The menu command acts on the current cell. Row 3, counted from 0, is "Programm-Ini-Datei";
    // since that row names a file, the folder containing it is what gets opened.
    info.ve->setCurrentCell(3, 1);
    info.Verzeichnisanzeigen1->trigger();
    return int(mrOk);
  };
  window.InformationberVerzeichnisse1->trigger();
  // Recorded calls pile up within a test, so the newest entry is the one to compare.
  EXPECT_EQ(TestUi().Texts("exec").last(), "Information über Verzeichnispfade...");
  EXPECT_EQ(rows, (QStringList{"Programmverzeichnis standard", "Programmverzeichnis aktuell",
                               "Programmdatenverzeichnis", "Programm-Ini-Datei", "Datenverzeichnis standard",
                               "Datenverzeichnis aktuell"}));
  EXPECT_EQ(TestUi().Texts("url").last(), QFileInfo(SettingsFile()).absolutePath());

  // The about box: the product name from the title, the maker's address opens on a click.
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& about = dynamic_cast<Tf_About&>(dialog);
    EXPECT_EQ(about.ProductName->text(), "Tallibo 2020");
    EXPECT_TRUE(about.lbBuild->text().startsWith("(Build: 29.11.2021, Version 3.04"));
    // A release alone is enough for the label to open the address; no press is sent before it.
    Mouse(about.lbHomepage, QEvent::MouseButtonRelease, about.lbHomepage->rect().center());
    return int(mrOk);
  };
  window.Info1->trigger();
  EXPECT_EQ(TestUi().Texts("exec").last(), "Info über...");
  EXPECT_EQ(TestUi().Texts("url").last(), "https://www.quorvelan.de");
}

TEST_F(MainWindowOverviewTest, BankAddressMenuOpensOnlyWebAddresses) {
  Tfrm_Main window;
  TCSVTableList* giro = Data().CurrentKontoTable;
  ASSERT_NE(giro, nullptr);
  struct Case {
    const char* address;
    const char* opened;   // the URL handed on, or nullptr
    const char* message;  // the start of the message shown, or nullptr
  };
  const Case cases[] = {
      {"www.bank.de", "https://www.bank.de", nullptr},
      {"http://x", "http://x", nullptr},
      {"/bin/sh", nullptr, "Die Adresse \"/bin/sh\" wird nicht geöffnet"},
      {"file:///etc/passwd", nullptr, "Die Adresse \"file:///etc/passwd\" wird nicht geöffnet"},
      {"javascript:alert(1)", nullptr, "Die Adresse \"javascript:alert(1)\" wird nicht geöffnet"},
      {"", nullptr, "Es ist noch keine Internet-Adresse zugeordnet."},
  };
  for (const Case& c : cases) {
    // The whole property list is read, one entry replaced and the list written back, so the
    // account's other properties keep their values.
    QStringList values = ReadKontoProperties(*giro);
    values[KontoPropertyKeys.indexOf("OnlineHomepage")] = c.address;
    WriteKontoProperties(*giro, values);
    // Without this, the addresses and messages of the earlier cases would be counted again in this
    // one.
    TestUi().Calls.clear();
    // The menu isn't really opened, so its signal is sent by hand; this is the moment when
    // pop_Online takes over the current account's address.
    emit window.popInternet->aboutToShow();
    EXPECT_EQ(window.pop_Online->data().toString(), c.address);
    window.pop_Online->trigger();
    EXPECT_EQ(TestUi().Texts("url"), c.opened ? QStringList{c.opened} : QStringList{}) << c.address;
    const QStringList messages = TestUi().Texts("message");
    if (c.message) {
      ASSERT_EQ(messages.size(), 1) << c.address;
      EXPECT_TRUE(messages.first().startsWith(c.message)) << messages.first().toStdString();
    } else {
      EXPECT_TRUE(messages.isEmpty()) << c.address;
    }
  }
  EXPECT_EQ(window.bnInternet->toolTip(), "Internetseite Bank anzeigen");
  EXPECT_EQ(window.bnInternet->menu(), window.popInternet);
}
