// The plain-text export of the file menu: the current account's bookings as the booking list
// shows them (period, filter and order).

#include <QAction>
#include <QMenu>

#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/fMain.h"
#include "output/ui/fExport.h"
#include "platform/UiServices.h"
#include "store/QV_Table.h"

void Tfrm_Main::CreateExportCommand() {
  Exportieren1 = new QAction(QStringLiteral("E&xportieren..."), this);
  Exportieren1->setObjectName(QStringLiteral("Exportieren1"));
  connect(Exportieren1, &QAction::triggered, this, &Tfrm_Main::Exportieren1Click);
  mDatei->insertAction(EigenschaftenPassword1, Exportieren1);
  AddDatabaseCommand(Exportieren1);
}

void Tfrm_Main::Exportieren1Click() {
  const TCSVTableList* table = Buchungen->BookingList->Table();
  if (!table)
    return;
  QList<int> records;
  for (int row = 0; row < Buchungen->BookingList->RowCount(); ++row)
    records << table->SortList().Objects(Buchungen->BookingList->BillRowToIndex(row));
  Tf_Export dialog(*table, records, this);
  Ui().ExecDialog(dialog);
}
