// The reminder dates of a booking, kept in its field "Mahndaten": edited in their own window from
// the booking list's pop-up menu and stored like the attachment list.

#include <QAction>
#include <QMenu>

#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/fMain.h"
#include "output/InfoWindows.h"
#include "output/ui/fMInfo.h"
#include "platform/UiServices.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

void Tfrm_Main::CreateReminderCommand() {
  Mahndaten1 = new QAction(QStringLiteral("Mahndaten..."), this);
  Mahndaten1->setObjectName(QStringLiteral("Mahndaten1"));
  connect(Mahndaten1, &QAction::triggered, this, &Tfrm_Main::Mahndaten1Click);
  AddDatabaseCommand(Mahndaten1);
  popBill->addAction(Mahndaten1);
}

void Tfrm_Main::Mahndaten1Click() {
  if (!HasSelectedBooking())
    return;
  TCSVTableList* table = Data().CurrentKontoTable;
  const int P = BookingList->GetBillDataPos();
  // The booking is found again by its ID after the window closes.
  const QString id = table->gfc(kRecordIdField, P);
  Tf_MInfo dialog(ReminderItems(*table, P), this);
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  TDataChange change;
  if (!StoreReminderItems(change.Touch(*table), id, dialog.Items()))
    return;
  change.Commit();
  RefreshBookings();
}
