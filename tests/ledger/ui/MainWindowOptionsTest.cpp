/*
 * Runs three menu commands of the main window and checks which dialog each opens. The scripted UI
 * services take the place of the modal loop: a DialogHandler gets the dialog, works its controls
 * and returns the result, and the recorded captions are read back through Texts("exec"). The
 * options test also follows the setting into the data and the booking table.
 */
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "book/LedgerFixture.h"
#include "dialogs/ui/fPersonenVerw.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/ui/FUpdate.h"
#include "output/ui/formopt.h"
#include "support/ScriptedUiServices.h"

namespace {
class MainWindowOptions : public LedgerFixture {};
}  // namespace

TEST_F(MainWindowOptions, OptionsCommandHidesThePayeeColumnAtOnce) {
  Tfrm_Main window;
  window.show();
  const int payee = 5;
  // The column has to start with a width above 0, or the check for 0 at the end would prove
  // nothing about the command.
  EXPECT_GT(window.Buchungen->BookingList->sgBill->columnWidth(payee), 0);
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& options = dynamic_cast<Tfrm_Options&>(dialog);
    options.cbShowEmpf->setChecked(false);
    options.bnOK->click();
    return options.result();
  };
  window.Optionen1->trigger();
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Optionen..."});
  EXPECT_FALSE(Data().ShowEmpf);
  EXPECT_EQ(window.Buchungen->BookingList->sgBill->columnWidth(payee), 0);
}

TEST_F(MainWindowOptions, UpdateCommandShowsTheUpdateWindow) {
  Tfrm_Main window;
  TestUi().DialogHandler = [](QDialog& dialog) {
    EXPECT_NE(dynamic_cast<TF_Update*>(&dialog), nullptr);
    return 8;
  };
  window.mnu_UpdateCheck->trigger();
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Update-Prüfung..."});
}

TEST_F(MainWindowOptions, PersonsCommandShowsThePersonsDialog) {
  Tfrm_Main window;
  TestUi().DialogHandler = [](QDialog& dialog) {
    EXPECT_NE(dynamic_cast<Tf_Personen*>(&dialog), nullptr);
    return int(mrOk);
  };
  window.Personenverwaltung1->trigger();
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Personenverwaltung..."});
}
