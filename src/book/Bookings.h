#pragma once
// Commands on single bookings of an account that do not need a window: receipt numbers,
// the two sides of a transfer, deleting, duplicating and swapping.
//
// A transfer is a pair of bookings in two accounts (or twice in one) whose "Buchungslink" holds
// the other's record identifier: the outgoing side "Umbuchung nach:<partner>" with "Aus", the
// counter-booking "Umbuchung von:<source>" with "Ein". Both sides are written or neither.

#include <QString>
#include <limits>
#include <optional>

#include "rtl/DateTime.h"

class TCSVTableList;
struct TDataState;

// The largest "Beleg" of the table read as a whole number (64 bits), plus 1; a receipt number that
// is empty or no whole number counts as 0, so one odd record never blocks new bookings.
qint64 NextBelegNr(const TCSVTableList& table);
// The first of count consecutive new receipt numbers, from NextBelegNr on; nothing when the last of
// them would pass the largest 64-bit number: the counter refuses there instead of overflowing.
std::optional<qint64> NewBelegNrs(const TCSVTableList& table, qint64 count = 1);
inline const QString BelegNrExhaustedError =
    QStringLiteral(
        "Die Belegnummern dieses Kontos sind erschöpft: Die größte Belegnummer (%1) lässt keine weitere zu. "
        "Bitte geben Sie den Buchungen mit sehr großen Belegnummern kleinere.")
        .arg(std::numeric_limits<qint64>::max());

// The first record whose "Buchungslink" names id; -1 when there is none.
int FindLinkedRecord(const TCSVTableList& table, const QString& id);

// The values one side of a transfer hands to the other.
struct TransferValues {
  QString Datum;         // "dd.mm.yyyy"
  QString Buchungstext;  // line breaks already stored as #2
  QString Empfaenger;
  QString Person;
  QString Betrag;  // "%.2f"
};
TransferValues TransferValuesOf(const TCSVTableList& table, int idx);

// Writes the partner side for the booking `idx` of `source` (a transfer by its category) into
// `partner`: a new record with its own identifier and the partner's next receipt number, linked
// both ways. Works when partner is source. Returns the partner record's index, -1 when the
// booking's category names no transfer side.
int AddPartnerBooking(TCSVTableList& source, int idx, const QString& sourceAccount, TCSVTableList& partner);

// Keeps the partner side in step after the booking with identifier `editedId` was edited:
// date, text, payee and amount (the partner's own receipt number, person and category stay).
// `outgoing` tells which side was edited. Returns the partner record's index, -1 when it is gone.
int UpdatePartnerBooking(TCSVTableList& partner, const QString& editedId, bool outgoing,
                         const TransferValues& values, const QString& editedAccount);

// The question asked before a booking is deleted; checkCaption is set to "Gegenbuchung löschen"
// for a transfer and emptied otherwise.
QString DeleteQuestion(const TCSVTableList& table, int idx, QString& checkCaption);

struct DeleteResult {
  bool Deleted = false;
  QString PartnerAccount;       // the partner named by a transfer's category ("" when none)
  bool PartnerChanged = false;  // the counter-booking was deleted or unlinked
};
// Deletes booking idx of `table`; for a transfer the partner's linked record is deleted too when
// deleteCounterBooking, else its "Buchungslink" emptied. Partner accounts are looked up in data.
DeleteResult DeleteBooking(TDataState& data, TCSVTableList& table, int idx, bool deleteCounterBooking);

// Why booking idx cannot be duplicated (empty when it can): a transfer whose partner account is
// gone, whose copy would have no counter-booking; an account (or the partner's) whose receipt
// numbers are used up.
QString DuplicateRefusal(const TDataState& data, const TCSVTableList& table, int idx);
// Appends a copy of booking idx with a new identifier, the next receipt number and today's date.
// A transfer's copy becomes a complete transfer of its own: the partner gets a new counter-booking
// linked to the copy (the original pair stays as it was). Returns the copy's index; -1 (nothing
// stored) when DuplicateRefusal refuses.
int DuplicateBooking(TDataState& data, TCSVTableList& table, int idx, const QString& accountName,
                     TDateTime today);

// Swaps the receipt numbers of two bookings.
void SwapBelegNr(TCSVTableList& table, int a, int b);
