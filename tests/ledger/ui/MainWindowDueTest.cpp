// The page "Faellig" driven through the main window: the banner, booking due payments through the
// booking dialog, cancelling, skipping, the horizon and a payment whose account is gone — and
// what is on disk afterwards.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "book/DatabaseFiles.h"
#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "book/PaymentEntry.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/DuePanel.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "support/ScriptedUiServices.h"

namespace {

class MainWindowDueTest : public LedgerFixture {
 protected:
  // A planned payment in account Girokonto; returns its record ID.
  static QString Plan(const QString& type, const QString& repeat, const QString& datum, const QString& text,
                      const QString& kategorie, const QString& ein, const QString& aus,
                      const QString& konto = "Girokonto") {
    TCSVTableList* z = Data().ZahlungenTable;
    const int i = z->AddNewRecord();
    const std::pair<const char*, QString> fields[] = {
        {"Zahlungstyp", type}, {"Konto", konto},         {"Wiederholung", repeat},
        {"Person", "Anna"},    {"Datum", datum},         {"Buchungstext", text},
        {"Empfänger", "Bank"}, {"Kategorie", kategorie}, {"Ein", ein},
        {"Aus", aus}};
    for (const auto& [field, value] : fields)
      if (!value.isEmpty())
        z->sfc(field, value, i);
    return z->gfc(kRecordIdField, i);
  }
  static QString DateOf(const QString& id) {
    TCSVTableList* z = Data().ZahlungenTable;
    const int i = z->RecordIndexOfID(id);
    return i < 0 ? QStringLiteral("<gelöscht>") : z->gfc("Datum", i);
  }
  static TCSVTableList* Table(const QString& konto) { return FindKonto(Data(), konto)->csvlKonto; }
  static int Find(TCSVTableList* t, const QString& text) { return t->IndexOF("Buchungstext", text, false); }
  static QString RowText(Tfrm_Main& w, int row) {
    w.Faellig->SelectRow(row);
    return Data().ZahlungenTable->gfc("Buchungstext", w.Faellig->SelectedRecord());
  }
  // The next booking dialog is checked by `check` and closed with OK.
  static void AnswerBeleg(std::function<void(Tf_Beleg&)> check) {
    TestUi().DialogHandler = [check](QDialog& d) {
      auto& dlg = dynamic_cast<Tf_Beleg&>(d);
      check(dlg);
      dlg.bnOK->click();
      return dlg.result();
    };
  }
  static void Horizon(Tfrm_Main& w, const QString& caption) {
    for (QAction* item : w.Faellig->PopFaellig->actions())
      if (item->text() == caption)
        w.Faellig->FaelligeZahlungenClick(item);
  }
  static int DialogsRun() { return TestUi().Texts("exec").size(); }
  // The next input dialog ("Neue Datei") answers with text.
  static void AnswerInput(const QString& text) {
    TestUi().DialogHandler = [text](QDialog& dialog) {
      dynamic_cast<TqvInput&>(dialog).edInput->setEditText(text);
      return int(mrOk);
    };
  }
};

}  // namespace

TEST_F(MainWindowDueTest, BookingDuePaymentsMovesThemOnAndSavesBookingAndDateTogether) {
  QString rent, transfer, later;
  {
    Tfrm_Main window;
    window.show();  // a page is filled only while the window is visible
    ASSERT_TRUE(window.MakeNewKontoFile("Sparkonto.konto", true));
    ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
    ASSERT_NE(Data().ZahlungenTable, nullptr);
    rent = Plan(ZtRegelAusgaben, "Monatlich", "01.03.2024", "Miete", "Wohnung:Miete", "", "750,00");
    Plan(ZtEinmalEinnahmen, "Einmalige Einnahme", "02.03.2024", "Bonus", "Arbeit:Bonus", "500", "");
    transfer =
        Plan(ZtRegelAusgaben, "Monatlich", "04.03.2024", "Sparrate", "Umbuchung nach:Sparkonto", "", "100");
    later = Plan(ZtRegelAusgaben, "Monatlich", "05.03.2024", "Strom", "Wohnung:Strom", "", "60");
    window.CheckZahlungen();
    EXPECT_FALSE(window.pnFaelligInfo->isHidden());
    EXPECT_EQ(window.lbFaellig->text(), "3 Zahlungen fällig!");

    window.findChild<QPushButton*>("bnGotoFaellig")->click();
    ASSERT_EQ(window.CurrentPageName(), "Faellig");
    ASSERT_EQ(window.Faellig->RowCount(), 3);
    EXPECT_EQ(window.Faellig->lbFaelligTimeInfo->text(), "Zahlungen bis 04.03.2024");
    EXPECT_EQ(window.Faellig->lbFaelligeZahlungen->text(), "Ein: 500,00 €, Aus: 850,00 €");

    // An expense: the dialog is filled from the payment; its booking moves the payment a month on.
    EXPECT_EQ(RowText(window, 0), "Miete");
    AnswerBeleg([](Tf_Beleg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Neue Ausgabe buchen...");
      EXPECT_EQ(dlg.cbKat->currentText(), "Wohnung");
      EXPECT_EQ(dlg.cbUKat->currentText(), "Miete");
      EXPECT_EQ(dlg.cbKonto->currentText(), "Girokonto");
      EXPECT_EQ(dlg.cbEmpfaenger->currentText(), "Bank");
      EXPECT_EQ(dlg.edBetrag->text(), "750,00");
      EXPECT_EQ(dlg.dtp->date(), QDate(2024, 3, 1));
      EXPECT_TRUE(dlg.bnMore->isHidden());
    });
    window.Faellig->bnFaelligBuchungClick();
    TCSVTableList* giro = Table("Girokonto");
    ASSERT_GE(Find(giro, "Miete"), 0);
    EXPECT_EQ(giro->gfc("Aus", Find(giro, "Miete")), "750,00");
    EXPECT_EQ(giro->gfc("Datum", Find(giro, "Miete")), "01.03.2024");
    EXPECT_EQ(DateOf(rent), "01.04.2024");
    FinishPendingSave();
    EXPECT_FALSE(window.TF->IsChanged);  // booking and new date went into the one save
    EXPECT_EQ(window.lbFaellig->text(), "2 Zahlungen fällig!");
    ASSERT_EQ(window.Faellig->RowCount(), 2);

    // A one-off income is booked under "Einnahmen" and ends.
    EXPECT_EQ(RowText(window, 0), "Bonus");
    AnswerBeleg([](Tf_Beleg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Neue Einnahme buchen...");
      EXPECT_EQ(dlg.cbKat->currentText(), "Einnahmen");
      EXPECT_EQ(dlg.cbUKat->currentText(), "Bonus");
      EXPECT_EQ(dlg.edBetrag->text(), "500");
    });
    window.Faellig->bnFaelligBuchungClick();
    EXPECT_EQ(giro->gfc("Ein", Find(giro, "Bonus")), "500,00");
    EXPECT_EQ(Data().ZahlungenTable->DataList.Count(), 3);

    // A planned transfer is booked as a transfer with its counter-booking.
    EXPECT_EQ(RowText(window, 0), "Sparrate");
    AnswerBeleg([](Tf_Beleg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), "Neue Umbuchung erfassen...");
      EXPECT_EQ(dlg.cbKat->currentText(), "Umbuchung nach");
      EXPECT_EQ(dlg.cbUKat->currentText(), "Sparkonto");
      EXPECT_EQ(dlg.cbKonto->currentText(), "Girokonto");
      EXPECT_TRUE(dlg.bnOK->isEnabled());
    });
    window.Faellig->bnFaelligBuchungClick();
    TCSVTableList* spar = Table("Sparkonto");
    ASSERT_GE(Find(spar, "Sparrate"), 0);
    EXPECT_EQ(spar->gfc("Ein", Find(spar, "Sparrate")), "100,00");
    EXPECT_EQ(giro->gfc("Buchungslink", Find(giro, "Sparrate")),
              spar->gfc(kRecordIdField, Find(spar, "Sparrate")));
    EXPECT_EQ(DateOf(transfer), "04.04.2024");
    EXPECT_TRUE(window.pnFaelligInfo->isHidden());
    EXPECT_EQ(window.Faellig->RowCount(), 0);

    // Nothing is left to book.
    const int before = DialogsRun();
    window.Faellig->bnFaelligBuchungClick();
    window.Faellig->SkipDuePaymentClick();
    EXPECT_EQ(DialogsRun(), before);
    EXPECT_TRUE(TestUi().Texts("dialog").isEmpty());
    window.close();
  }

  ResetData();
  InitData();
  clock->set(QDateTime(QDate(2024, 3, 5), QTime(8, 0)));  // the next day: the electricity bill is due
  Tfrm_Main again;
  EXPECT_EQ(DateOf(rent), "01.04.2024");
  EXPECT_EQ(DateOf(transfer), "04.04.2024");
  EXPECT_EQ(DateOf(later), "05.03.2024");
  EXPECT_EQ(Data().ZahlungenTable->DataList.Count(), 3);
  EXPECT_GE(Find(Table("Girokonto"), "Miete"), 0);
  EXPECT_GE(Find(Table("Sparkonto"), "Sparrate"), 0);
  EXPECT_FALSE(again.pnFaelligInfo->isHidden());  // counted at start
  EXPECT_EQ(again.lbFaellig->text(), "1 Zahlung fällig!");
}

TEST_F(MainWindowDueTest, CancelSkipHorizonAndAMissingAccount) {
  Tfrm_Main window;
  window.show();
  const QString weekly =
      Plan(ZtRegelAusgaben, "Wöchentlich", "12.02.2024", "Zeitung", "Freizeit:Presse", "", "4,50");
  const QString oneOff =
      Plan(ZtEinmalAusgaben, "Einmalige Ausgabe", "01.03.2024", "Reparatur", "Auto", "", "300");
  const QString gone =
      Plan(ZtRegelAusgaben, "Monatlich", "03.03.2024", "Alt", "Wohnung", "", "5", "Altes Konto");
  Plan(ZtRegelEinnahmen, "Monatlich", "31.03.2024", "Gehalt", "Einnahmen:Gehalt", "2000", "");
  window.CheckZahlungen();
  EXPECT_EQ(window.lbFaellig->text(), "3 Zahlungen fällig!");
  window.findChild<QToolButton*>("CloseFaelligWindow")->click();
  EXPECT_TRUE(window.pnFaelligInfo->isHidden());
  window.bnBezahlen->trigger();
  ASSERT_EQ(window.Faellig->RowCount(), 3);
  TCSVTableList* giro = Table("Girokonto");
  const int bookings = giro->DataList.Count();

  // Cancelling the booking dialog books nothing and leaves the payment due.
  EXPECT_EQ(RowText(window, 0), "Zeitung");
  TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
  window.Faellig->bnFaelligBuchungClick();
  EXPECT_EQ(giro->DataList.Count(), bookings);
  EXPECT_EQ(DateOf(weekly), "12.02.2024");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);

  // Skipping: "Nein" keeps it; "Ja" moves a weekly payment three weeks overdue by one week only.
  TestUi().MessageAnswers = {mrNo, mrYes};
  window.Faellig->SkipDuePaymentClick();
  EXPECT_EQ(DateOf(weekly), "12.02.2024");
  EXPECT_EQ(TestUi().Texts("dialog").first(),
            "Wollen Sie die gewählte Buchung\r\rZeitung\r\rvom 12.02.2024 wirklich auslassen?");
  RowText(window, 0);
  window.Faellig->SkipDuePaymentClick();
  EXPECT_EQ(DateOf(weekly), "19.02.2024");
  FinishPendingSave();
  EXPECT_FALSE(window.TF->IsChanged);
  EXPECT_EQ(window.Faellig->RowCount(), 3);
  EXPECT_EQ(window.lbFaellig->text(), "3 Zahlungen fällig!");
  EXPECT_FALSE(window.pnFaelligInfo->isHidden());

  // A skipped one-off expense is deleted without a booking.
  EXPECT_EQ(RowText(window, 1), "Reparatur");
  TestUi().MessageAnswers = {mrYes};
  window.Faellig->SkipDuePaymentClick();
  EXPECT_EQ(DateOf(oneOff), "<gelöscht>");
  EXPECT_EQ(giro->DataList.Count(), bookings);
  EXPECT_EQ(window.Faellig->RowCount(), 2);

  // A payment whose account is gone is neither booked nor moved.
  EXPECT_EQ(RowText(window, 1), "Alt");
  const int dialogs = DialogsRun();
  window.Faellig->bnFaelligBuchungClick();
  EXPECT_EQ(DialogsRun(), dialogs);
  EXPECT_EQ(TestUi().Texts("message").last(), KontoNotFoundText("Altes Konto"));
  EXPECT_EQ(DateOf(gone), "03.03.2024");

  // The horizon: up to the month's end the salary of the 31st is listed too; the banner still
  // counts up to today.
  Horizon(window, "Fällige Zahlungen bis Monatsende");
  EXPECT_EQ(window.Faellig->pnFaellig->text(), " Fällige Zahlungen bis Monatsende");
  EXPECT_EQ(window.Faellig->RowCount(), 3);
  EXPECT_EQ(window.Faellig->lbFaelligTimeInfo->text(),
            "Zahlungen bis 31.03.2024 (Bei wöchentl. Zahlg. wird nur der nächste Zahlungstermin angezeigt!)");
  window.CheckZahlungen();
  EXPECT_EQ(window.lbFaellig->text(), "2 Zahlungen fällig!");
}

TEST_F(MainWindowDueTest, APaymentThatCannotBeBookedWholeIsRefusedAndStaysAsItIs) {
  Tfrm_Main window;
  ASSERT_TRUE(window.MakeNewKontoFile("Sparkonto.konto", true));
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  const struct {
    QString type;
    const char* repeat;
    const char* kategorie;
    QString message;  // contained in the message shown
    bool skipRefused;
  } cases[] = {
      // The target account is gone: a transfer is never booked without its counter-booking.
      {ZtRegelAusgaben, "Monatlich", "Umbuchung nach:Altes Sparbuch", KontoNotFoundText("Altes Sparbuch"),
       false},
      // A repetition the payment dialog does not offer: it would stay due after every booking.
      {ZtRegelAusgaben, "Täglich", "Freizeit:Presse", "\"Täglich\"", true},
      // A dated record of a type that is never due (older or foreign data) is named, not passed over.
      {ZtAusgabenOhneDatum, "Ausgaben ohne Datum", "Freizeit:Presse", "\"Ausgaben ohne Datum\"", true},
      {"Regelmässige Ausgaben", "Monatlich", "Freizeit:Presse", "\"Regelmässige Ausgaben\"", true},
  };
  window.bnBezahlen->trigger();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.toStdString() + " / " + c.repeat);
    const QString id = Plan(c.type, c.repeat, "01.03.2024", "Offen", c.kategorie, "", "10");
    window.Faellig->Refresh(Data().ZahlungenTable);
    ASSERT_EQ(window.Faellig->RowCount(), 1);
    window.Faellig->SelectRow(0);
    const int giro = Table("Girokonto")->DataList.Count(), spar = Table("Sparkonto")->DataList.Count();
    const int dialogs = DialogsRun(), questions = TestUi().Texts("dialog").size();
    const int messages = TestUi().Texts("message").size();

    window.Faellig->bnFaelligBuchungClick();
    EXPECT_EQ(DialogsRun(), dialogs);
    EXPECT_TRUE(TestUi().Texts("message").value(messages).contains(c.message));
    EXPECT_EQ(Table("Girokonto")->DataList.Count(), giro);
    EXPECT_EQ(Table("Sparkonto")->DataList.Count(), spar);
    EXPECT_EQ(DateOf(id), "01.03.2024");
    FinishPendingSave();
    EXPECT_FALSE(window.TF->IsChanged);

    if (c.skipRefused) {
      // Skipping could not move it on either: refused before the question.
      window.Faellig->SkipDuePaymentClick();
      EXPECT_EQ(TestUi().Texts("dialog").size(), questions);
      EXPECT_TRUE(TestUi().Texts("message").value(messages + 1).contains(c.message));
      EXPECT_EQ(DateOf(id), "01.03.2024");
    }
    Data().ZahlungenTable->DeleteRecord(Data().ZahlungenTable->RecordIndexOfID(id));
  }
}

// Every command that replaces or closes the database while the due page shows its list: the page
// lets go of the old payments table before it is freed (the sanitizer build reads freed memory
// otherwise) and then shows the new database's payments.
TEST_F(MainWindowDueTest, ReplacingTheDatabaseWhileTheDuePageIsShownReadsNoFreedTable) {
  Tfrm_Main window;
  window.show();
  const QString first = window.TF->Filename;
  Plan(ZtRegelAusgaben, "Monatlich", "01.03.2024", "Miete", "Wohnung:Miete", "", "750,00");
  Plan(ZtRegelAusgaben, "Monatlich", "03.03.2024", "Strom", "Wohnung:Strom", "", "60");
  window.TF->IsChanged = true;
  // A second database with one due payment of its own.
  AnswerInput(QStringLiteral("Zweite"));
  window.Neu1->trigger();
  Plan(ZtRegelAusgaben, "Monatlich", "02.03.2024", "Zeitung", "Medien", "", "12");
  window.TF->IsChanged = true;
  const QString second = window.TF->Filename;

  const struct {
    const char* command;
    std::function<void()> run;
    int rowsAfter;  // due payments listed afterwards
  } cases[] = {
      {"Öffnen",
       [&] {
         TestUi().FileAnswers << second;
         window.mnu_Open->trigger();
       },
       1},
      {"Wieder öffnen",
       [&] {
         for (QAction* entry : window.mnu_Reopen->actions())
           if (entry->data().toString() == second) {
             emit window.mnu_Reopen->triggered(entry);  // the menu is rebuilt: entry is gone
             break;
           }
       },
       1},
      {"Neu",
       [&] {
         AnswerInput(QStringLiteral("Dritte"));
         window.Neu1->trigger();
       },
       0},
      {"Schließen", [&] { window.Schliessen1->trigger(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    if (window.TF->Filename != first) {
      ASSERT_TRUE(window.OpenKontenDBFile(first));
    }
    window.bnBezahlen->trigger();
    ASSERT_EQ(window.CurrentPageName(), "Faellig");
    ASSERT_GT(window.Faellig->RowCount(), 0);
    window.Faellig->SelectRow(window.Faellig->RowCount() - 1);
    c.run();
    window.bnBezahlen->trigger();
    EXPECT_EQ(window.Faellig->RowCount(), c.rowsAfter);
    EXPECT_EQ(window.Zahlungen->Table(), Data().ZahlungenTable);
  }
}

// A negative planned amount moves money the other way: booked from "Fällige Zahlungen" it lands
// on the other side with its value, so the balance changes as the plan says.
TEST_F(MainWindowDueTest, PlannedAmountsAreBookedOnTheirSideWithTheirCounterBooking) {
  Tfrm_Main window;
  window.show();
  ASSERT_TRUE(window.MakeNewKontoFile("Sparkonto.konto", true));
  ASSERT_TRUE(window.LoadkontofileEx("Girokonto"));
  const struct {
    QString type, repeat;
    const char *text, *kategorie, *ein, *aus;
    const char *title, *bookedKategorie, *bookedEin, *bookedAus, *counterEin, *counterAus, *next;
  } cases[] = {
      // A negative amount moves money the other way.
      {ZtEinmalAusgaben, "Einmalige Ausgabe", "Erstattung", "Versicherung", "", "-20,00",
       "Neue Einnahme buchen...", "Versicherung", "20,00", "", "", "", "<gelöscht>"},
      {ZtEinmalAusgaben, "Einmalige Ausgabe", "Sparrate zurück", "Umbuchung nach:Sparkonto", "", "-100", "",
       "Umbuchung von:Sparkonto", "100,00", "", "", "100,00", "<gelöscht>"},
      // A planned transfer in, as older files hold it (amount in "Ein") and with its amount in "Aus".
      {ZtRegelAusgaben, "Monatlich", "Zinsen holen", "Umbuchung von:Sparkonto", "50", "",
       "Neue Umbuchung erfassen...", "Umbuchung von:Sparkonto", "50,00", "", "", "50,00", "01.04.2024"},
      {ZtRegelAusgaben, "Monatlich", "Notgroschen", "Umbuchung von:Sparkonto", "", "60",
       "Neue Umbuchung erfassen...", "Umbuchung von:Sparkonto", "60,00", "", "", "60,00", "01.04.2024"},
      // An expense whose amount an older file keeps in "Ein" is booked with it, as the payment
      // dialog shows it.
      {ZtRegelAusgaben, "Monatlich", "Beitrag", "Verein", "12", "", "Neue Ausgabe buchen...", "Verein", "",
       "12,00", "", "", "01.04.2024"},
  };
  TCSVTableList* giro = Table("Girokonto");
  TCSVTableList* spar = Table("Sparkonto");
  QStringList ids;
  for (const auto& c : cases) ids << Plan(c.type, c.repeat, "01.03.2024", c.text, c.kategorie, c.ein, c.aus);
  window.CheckZahlungen();
  window.bnBezahlen->trigger();
  ASSERT_EQ(window.Faellig->RowCount(), int(std::size(cases)));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.text);
    int row = 0;
    while (row < window.Faellig->RowCount() && RowText(window, row) != c.text) ++row;
    ASSERT_LT(row, window.Faellig->RowCount());
    QString title;
    AnswerBeleg([&title](Tf_Beleg& dlg) { title = dlg.windowTitle(); });
    window.Faellig->bnFaelligBuchungClick();
    if (*c.title) {
      EXPECT_EQ(title, c.title);
    }
    const int booked = Find(giro, c.text);
    ASSERT_GE(booked, 0);
    EXPECT_EQ(giro->gfc("Kategorie", booked), c.bookedKategorie);
    EXPECT_EQ(giro->gfc("Ein", booked), c.bookedEin);
    EXPECT_EQ(giro->gfc("Aus", booked), c.bookedAus);
    const int counter = Find(spar, c.text);
    EXPECT_EQ(counter >= 0, *c.counterEin || *c.counterAus);
    if (counter >= 0) {
      EXPECT_EQ(spar->gfc("Ein", counter), c.counterEin);
      EXPECT_EQ(spar->gfc("Aus", counter), c.counterAus);
      EXPECT_EQ(spar->gfc("Kategorie", counter), "Umbuchung nach:Girokonto");
    }
    EXPECT_EQ(DateOf(ids[i]), c.next);
  }
  EXPECT_EQ(window.Faellig->RowCount(), 0);
}
