// Split bookings in the main window: a new one, changing one, and turning an expense into one.
// The split dialog collects the data; the parent record is written by the core (book/SplitBookings),
// saved once, and the booking list refreshed.

#include "book/BookingEntry.h"
#include "book/KontenDB.h"
#include "book/SplitBookings.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// The payee of a stored split booking is learnt as any booking's payee.
void LearnSplitPayee(const QString& payee) {
  if (const QString problem = LearnPayees(Data(), {payee}); !problem.isEmpty())
    Ui().ShowMessage(problem);
}

}  // namespace

void Tfrm_Main::bnSplittbuchungClick() {
  if (!Data().CurrentKonto)
    return;
  Tf_Splittbuchung dlg(this);
  dlg.setWindowTitle(QStringLiteral("Neue Splittbuchung..."));
  if (Ui().ExecDialog(dlg) != mrOk)
    return;
  // The booking goes into the account chosen in the dialog; the current account stays current.
  TKonto* konto = dlg.Konto();
  if (!konto || !konto->csvlKonto)
    konto = Data().CurrentKonto;
  TCSVTableList* table = konto->csvlKonto;
  TDataChange change;
  change.Touch(Data().EmpfaengerTable);
  const int idx = AddSplitBooking(change.Touch(*table), dlg.Values());
  const QString id = table->gfc(kRecordIdField, idx);
  LearnSplitPayee(dlg.Values().Empfaenger);
  change.Commit();
  RefreshBookings();
  if (table == Data().CurrentKontoTable)
    BookingList->SelectRecord(table->RecordIndexOfID(id));
}

void Tfrm_Main::EditSplittbuchung(int P) {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table || P < 0 || P >= table->DataList.Count())
    return;
  const SplitBookingValues stored = ReadSplitBooking(*table, P);
  Tf_Splittbuchung dlg(this);
  dlg.setWindowTitle(QStringLiteral("Splittbuchung bearbeiten..."));
  dlg.SetValues(stored);
  // The record is found again by its ID: the list may have changed order meanwhile.
  const QString id = table->gfc(kRecordIdField, P);
  if (Ui().ExecDialog(dlg) != mrOk)
    return;
  const int idx = table->RecordIndexOfID(id);
  if (idx < 0) {
    Ui().ShowMessage(QStringLiteral("Die Buchung ist nicht mehr vorhanden und kann nicht geändert werden."));
    return;
  }
  TDataChange change;
  change.Touch(Data().EmpfaengerTable);
  WriteSplitBooking(change.Touch(*table), idx, dlg.Values());
  LearnSplitPayee(dlg.Values().Empfaenger);
  change.Commit();
  RefreshBookings();
  BookingList->SelectRecord(table->RecordIndexOfID(id));
}
