// The persons dialog, the options dialog and the update check of the main window (menus "E&xtras"
// and "&Hilfe"), and the automatic update check 10 seconds after the window is first shown.

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "dialogs/ui/fPersonenVerw.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/ui/FUpdate.h"
#include "output/ui/formopt.h"
#include "platform/UiServices.h"

void Tfrm_Main::CreateOptionsCommands() {
  Personenverwaltung1 =
      mExtras->addAction(QStringLiteral("Personenverwaltung..."), this, &Tfrm_Main::Personenverwaltung1Click);
  Personenverwaltung1->setObjectName(QStringLiteral("Personenverwaltung1"));
  mExtras->addSeparator();
  Optionen1 = mExtras->addAction(QStringLiteral("&Optionen"), this, &Tfrm_Main::Optionen1Click);
  Optionen1->setObjectName(QStringLiteral("Optionen1"));
  mExtras->menuAction()->setVisible(true);
  mnu_UpdateCheck =
      mHilfe->addAction(QStringLiteral("Prüfung auf Update..."), this, &Tfrm_Main::mnu_UpdateCheckClick);
  mnu_UpdateCheck->setObjectName(QStringLiteral("mnu_UpdateCheck"));
  mHilfe->menuAction()->setVisible(true);
}

void Tfrm_Main::Personenverwaltung1Click() {
  Tf_Personen dialog([this] { RefreshBookings(); }, this);
  Ui().ExecDialog(dialog);
}

void Tfrm_Main::Optionen1Click() {
  Tfrm_Options dialog(this);
  Ui().ExecDialog(dialog);
  // A changed payee-column option shows at once.
  Buchungen->BookingList->LayoutColumns();
  Buchungen->BookingList->sgBill->viewport()->update();
}

void Tfrm_Main::mnu_UpdateCheckClick() {
  TF_Update window(this);
  Ui().ExecDialog(window);
}

void Tfrm_Main::DelayedUpdateCheck() {
  CheckForUpdates(this);
}
