/*
 * Works on account tables record by record and keeps the two halves of a transfer pointing at each
 * other. Records are addressed by position for reading and writing, but a counter-booking is found
 * by identifier, because positions shift when records are added or deleted. Values are therefore
 * read before the first write. Duplicating a transfer builds on AddPartnerBooking, which needs the
 * copy to have its own identifier already.
 */
#include "book/Bookings.h"

#include <limits>

#include "book/KontenDB.h"
#include "rtl/Guid.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// Starts at 0, so an empty table, a table without the field or one with only negative numbers
// gives 0, and the first number handed out is 1.
qint64 HighestBelegNr(const TCSVTableList& table) {
  const TCSVFieldDef2* beleg = table.FieldDef(Field::Beleg);
  qint64 highest = 0;
  if (beleg)
    for (int i = 0; i < table.DataList.Count(); ++i)
      highest = std::max(highest, StrToInt64Def(table.FieldValue(beleg, i, false), 0));
  return highest;
}

}  // namespace

qint64 NextBelegNr(const TCSVTableList& table) {
  // Counted in 64 bits: a receipt number beyond 2^31 goes on counting; as a proposal the very last
  // one repeats (what books takes NewBelegNrs, which refuses).
  const qint64 highest = HighestBelegNr(table);
  return highest < std::numeric_limits<qint64>::max() ? highest + 1 : highest;
}

std::optional<qint64> NewBelegNrs(const TCSVTableList& table, qint64 count) {
  const qint64 highest = HighestBelegNr(table);
  // Compared by subtraction because highest + count could overflow; highest is never negative, so
  // the difference is always valid. With highest two below the maximum, count 2 still fits and
  // count 3 is refused.
  if (count > std::numeric_limits<qint64>::max() - highest)
    return std::nullopt;
  return highest + 1;
}

int FindLinkedRecord(const TCSVTableList& table, const QString& id) {
  // Bookings that are no transfer have an empty link; an empty id would match the first of them.
  if (id.isEmpty())
    return -1;
  const TCSVFieldDef2* link = table.FieldDef(Field::Buchungslink);
  if (!link)
    return -1;
  for (int i = 0; i < table.DataList.Count(); ++i)
    if (table.FieldValue(link, i, false) == id)
      return i;
  return -1;
}

TransferValues TransferValuesOf(const TCSVTableList& table, int idx) {
  TransferValues v;
  v.Datum = table.gfc(Field::Datum, idx);
  v.Buchungstext = table.gfc(Field::Buchungstext, idx);
  v.Empfaenger = table.gfc(Field::Empfaenger, idx);
  v.Person = table.gfc(Field::Person, idx);
  const QString aus = table.gfc(Field::Aus, idx);
  // "Aus" wins when it is filled. The amount is passed on without its direction, which the caller
  // expresses through the column it writes to.
  v.Betrag = aus.isEmpty() ? table.gfc(Field::Ein, idx) : aus;
  return v;
}

namespace {

// Appends `field` = `value` to a record line in the table's layout (skipped when empty); a table
// without the field gains it.
void AppendField(TCSVTableList& table, QString& line, const QString& field, const QString& value) {
  // Checked before AddField, so an empty value does not add a column to the table.
  if (value.isEmpty())
    return;
  const TCSVFieldDef2* def = table.AddField(field);
  if (def && !def->Nr.isEmpty())
    line += table.SepFields + def->Nr + table.SepCont + value;
}

}  // namespace

int AddPartnerBooking(TCSVTableList& source, int idx, const QString& sourceAccount, TCSVTableList& partner) {
  const TransferSide side = ParseTransferCategory(source.gfc(Field::Kategorie, idx));
  if (side == TransferSide::None)
    return -1;
  // Every value of the new side first, then the two writes.
  const QString sourceId = source.gfc(kRecordIdField, idx);
  const TransferValues v = TransferValuesOf(source, idx);
  const QString partnerId = NewGUIDString();
  // The new side mirrors the source. If 50.00 goes from Giro to Kasse, Giro holds "Umbuchung
  // nach:Kasse" with "Aus" 50.00, and Kasse receives "Umbuchung von:Giro" with "Ein" 50.00.
  const bool outgoing = side == TransferSide::Outgoing;
  // The new identifier heads the line; the same value becomes the source's link further down,
  // which closes the pair.
  QString line = partner.SepCont + QString("0") + partnerId;
  AppendField(partner, line, Field::Beleg, QString::number(NextBelegNr(partner)));
  AppendField(partner, line, Field::Person, v.Person);
  AppendField(partner, line, Field::Datum, v.Datum);
  AppendField(partner, line, Field::Buchungstext, v.Buchungstext);
  AppendField(partner, line, Field::Buchungslink, sourceId);
  AppendField(partner, line, Field::Empfaenger, v.Empfaenger);
  AppendField(partner, line, Field::Kategorie,
              outgoing ? TransferFromCategory(sourceAccount) : TransferToCategory(sourceAccount));
  AppendField(partner, line, outgoing ? Field::Ein : Field::Aus, v.Betrag);

  partner.DataList.Append(line);
  const int partnerIdx = partner.DataList.Count() - 1;
  // Linked by identifier: with a transfer inside one account the positions may have moved.
  const int sourceIdx = source.RecordIndexOfID(sourceId);
  if (sourceIdx >= 0)
    source.sfc(Field::Buchungslink, partnerId, sourceIdx);
  return partnerIdx;
}

// The partner is found through its own link back to editedId, not through the link of the edited
// booking. After an edit of the outgoing side the partner's category is also rebuilt from
// editedAccount; after an edit of the incoming side only the amount follows the shared values, as
// "Aus".
int UpdatePartnerBooking(TCSVTableList& partner, const QString& editedId, bool outgoing,
                         const TransferValues& values, const QString& editedAccount) {
  const int idx = FindLinkedRecord(partner, editedId);
  if (idx < 0)
    return -1;
  partner.sfc(Field::Datum, values.Datum, idx);
  partner.sfc(Field::Buchungstext, values.Buchungstext, idx);
  partner.sfc(Field::Empfaenger, values.Empfaenger, idx);
  if (outgoing) {
    partner.sfc(Field::Kategorie, TransferFromCategory(editedAccount), idx);
    partner.sfc(Field::Ein, values.Betrag, idx);
  } else {
    partner.sfc(Field::Aus, values.Betrag, idx);
  }
  return idx;
}

QString DeleteQuestion(const TCSVTableList& table, int idx, QString& checkCaption) {
  QString text = "ACHTUNG: Wollen Sie die gewählte Buchung\r\rBeleg: " + table.gfc(Field::Beleg, idx) +
                 "\r\n" + table.gfc(Field::Buchungstext, idx).replace(SepLine, '\r') + "\r\rvom " +
                 table.gfc(Field::Datum, idx) + " wirklich löschen?";
  checkCaption.clear();
  // The link decides, not the category: a transfer whose counter-booking was unlinked earlier gets
  // the plain question, since there is nothing left to delete with it.
  if (!table.gfc(Field::Buchungslink, idx).isEmpty()) {
    text +=
        "\r\rAchtung: Es handelt sich hier um eine Umbuchung.\rGeben Sie bitte an, ob die entsprechende "
        "Gegenbuchung im Konto\r\r" +
        SubCategory(table.gfc(Field::Kategorie, idx)) + "\r\rebenfalls gelöscht werden soll.";
    checkCaption = QStringLiteral("Gegenbuchung löschen");
  }
  return text;
}

DeleteResult DeleteBooking(TDataState& data, TCSVTableList& table, int idx, bool deleteCounterBooking) {
  DeleteResult result;
  // Link and partner name must be read before DeleteRecord; afterwards idx no longer stands for
  // this booking.
  const QString link = table.gfc(Field::Buchungslink, idx);
  result.PartnerAccount = link.isEmpty() ? QString() : SubCategory(table.gfc(Field::Kategorie, idx));
  result.Deleted = table.DeleteRecord(idx);
  if (!result.Deleted || link.isEmpty())
    return result;
  // Found as every transfer step finds it: blanks around the name and its case do not count.
  TCSVTableList* partner = FindKontoTable(data, result.PartnerAccount);
  if (!partner)
    return result;
  // Searched only after the deletion, so the position is right even when both sides lie in the
  // same table and the records have moved up.
  const int partnerIdx = partner->RecordIndexOfID(link);
  if (partnerIdx < 0)
    return result;
  // A kept counter-booking loses its link, as the identifier it names no longer exists. Its
  // category and amount stay as they are.
  if (deleteCounterBooking)
    partner->DeleteRecord(partnerIdx);
  else
    partner->sfc(Field::Buchungslink, "", partnerIdx);
  result.PartnerChanged = true;
  return result;
}

namespace {
// The partner account's table of a transfer booking; nullptr when it is gone or the booking is none.
TCSVTableList* TransferPartner(const TDataState& data, const TCSVTableList& table, int idx) {
  QString partnerName;
  if (ParseTransferCategory(table.gfc(Field::Kategorie, idx), &partnerName) == TransferSide::None)
    return nullptr;
  return FindKontoTable(data, partnerName);
}
}  // namespace

// Checks the account's own numbers first, then, for a transfer, that the partner exists and has a
// number left. DuplicateBooking relies on an empty answer here when it dereferences both the new
// number and the partner.
QString DuplicateRefusal(const TDataState& data, const TCSVTableList& table, int idx) {
  if (!NewBelegNrs(table))
    return BelegNrExhaustedError;
  QString partnerName;
  if (ParseTransferCategory(table.gfc(Field::Kategorie, idx), &partnerName) == TransferSide::None)
    return {};
  if (const TCSVTableList* partner = TransferPartner(data, table, idx))
    return NewBelegNrs(*partner) ? QString() : BelegNrExhaustedError;
  return QStringLiteral(
             "Diese Umbuchung kann nicht dupliziert werden: Das Konto \"%1\" der Gegenbuchung gibt es nicht "
             "mehr.")
      .arg(partnerName);
}

int DuplicateBooking(TDataState& data, TCSVTableList& table, int idx, const QString& accountName,
                     TDateTime today) {
  if (!DuplicateRefusal(data, table, idx).isEmpty())
    return -1;
  // The copy's own values are fixed before anything is written.
  const qint64 beleg = *NewBelegNrs(table);
  const bool transfer = ParseTransferCategory(table.gfc(Field::Kategorie, idx)) != TransferSide::None;
  TCSVTableList* partner = TransferPartner(data, table, idx);

  // For a moment two records carry the same identifier, so the copy is addressed by position until
  // it has its own. That must happen before AddPartnerBooking, which looks the source up by
  // identifier and could otherwise link the original.
  table.DataList.Append(table.DataList[idx]);
  const int copy = table.DataList.Count() - 1;
  table.sfc(kRecordIdField, NewGUIDString(), copy);
  table.sfc(Field::Beleg, QString::number(beleg), copy);
  table.sfc(Field::Datum, DateToStr(today), copy);
  if (transfer) {
    // A copy that shared the original's link would take the original's counter-booking with it
    // when deleted: it gets a counter-booking of its own.
    table.sfc(Field::Buchungslink, "", copy);
    // Runs after number and date are set, so the counter-booking takes over today's date. Within
    // one account it also counts the copy: if 11 was the highest number, the copy gets 12 and its
    // counter-booking 13.
    AddPartnerBooking(table, copy, accountName, *partner);
  }
  return table.RecordIndexOfID(table.gfc(kRecordIdField, copy));
}

// Both numbers are read before either is written, otherwise the second write would put back the
// value just stored. The texts are exchanged as they stand, without being parsed.
void SwapBelegNr(TCSVTableList& table, int a, int b) {
  const QString belegA = table.gfc(Field::Beleg, a);
  const QString belegB = table.gfc(Field::Beleg, b);
  table.sfc(Field::Beleg, belegB, a);
  table.sfc(Field::Beleg, belegA, b);
}
