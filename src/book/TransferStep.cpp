#include "book/TransferStep.h"

#include "book/BookingEntry.h"
#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

void RunTransferStep(TransferBooking& t) {
  if (!t.Source || !t.Source->csvlKonto)
    return;
  TCSVTableList& table = *t.Source->csvlKonto;
  const TransferSide side = ParseTransferCategory(table.gfc(Field::Kategorie, t.Index));
  if (side == TransferSide::None)
    return;
  // A new transfer (or a new partner) needs an open partner, which StoreBeleg checks and, when
  // no counter-booking results, takes back; an unchanged partner that is gone is left alone.
  TCSVTableList* partner = FindKontoTable(t.Data, t.Partner);

  if (t.Setup == BelegSetup::Neu || TransferPartnerChanged(t.Partner, t.StartKat)) {
    if (t.Setup != BelegSetup::Neu) {
      // The partner was changed: the old counter-booking goes, a new one is made.
      if (TCSVTableList* old = FindKontoTable(t.Data, t.StartKat)) {
        const int stale = FindLinkedRecord(*old, t.RecordID);
        if (stale >= 0)
          old->DeleteRecord(stale);
      }
      table.sfc(Field::Buchungslink, "", table.RecordIndexOfID(t.RecordID));
    }
    if (!partner)
      return;
    const int idx =
        AddPartnerBooking(table, table.RecordIndexOfID(t.RecordID), t.Source->KontoName, *partner);
    if (idx >= 0)
      t.ToID = partner->gfc(kRecordIdField, idx);
    return;
  }
  if (partner)
    UpdatePartnerBooking(*partner, t.RecordID, side == TransferSide::Outgoing,
                         TransferValuesOf(table, table.RecordIndexOfID(t.RecordID)), t.Source->KontoName);
}
