#pragma once
// Due planned payments without widgets: how many are due (the banner), what booking a due payment
// pre-fills, the question before skipping one, and the scheduler step that afterwards deletes a
// one-off payment or moves a recurring one to its next date.

#include <QDate>
#include <QString>

#include "book/BookingEntry.h"  // BelegKind

class TCSVTableList;
struct TDataState;

// ---------------------------------------------------------------- banner

// Payments of the "Zahlungen" table dated today or earlier, all types, whatever list is shown.
int CountDuePayments(const TCSVTableList& table, QDate today);
// lbFaellig: "3 Zahlungen fällig!".
QString FaelligBannerText(int count);

// ---------------------------------------------------------------- booking a due payment

// What the booking dialog is filled with for the payment of record Index. Kind is Keine for a
// payment that cannot be booked (an "ohne Datum" type or an unknown one).
struct TDueBooking {
  BelegKind Kind = BelegKind::Keine;
  QString Konto;           // the account that books it (an income: receives it)
  QString Kategorie;       // main category; "Einnahmen" for every income
  QString Unterkategorie;  // sub-category; a transfer's partner account
  QString Buchungstext;    // memo form (line breaks as typed)
  QString Empfaenger;
  QString Person;
  QString Betrag;  // "Ein" of an income, else "Aus" ("Ein" when "Aus" is empty)
  QString Datum;   // as stored
  QString RecordID;
};
TDueBooking DueBookingOf(const TCSVTableList& table, int Index);

// The booking dialog's input for the due payment of record `record`: its kind (Keine: it cannot be
// booked), the account that books it, the values shown (a transfer: "Umbuchung nach" or "Umbuchung
// von" and the partner account as category and sub-category; the date read from the stored one) and
// the payment's record ID. The receipt number stays empty: the dialog proposes the account's next
// one. The amount is shown as the amount box shows a stored one; a negative amount is booked with
// its value on the other side (an expense as income and the other way round, a transfer out as one
// in and one in as out).
struct TDueBelegInput {
  BelegKind Kind = BelegKind::Keine;
  QString Konto;
  BelegInput Input;
  QString RecordID;
};
TDueBelegInput DueBelegInput(const TCSVTableList& payments, int record);

// The message when the payment's account is not open (renamed or deleted).
QString KontoNotFoundText(const QString& konto);
// The question before a due payment is skipped.
QString SkipQuestion(const TCSVTableList& table, int Index);

// ---------------------------------------------------------------- scheduler step

// The day of the month a payment was planned for (Field::Plantag); a record without it (older
// files) is planned for the day of its date.
int PlannedPaymentDay(const TCSVTableList& table, int index, QDate date);
// date moved by months onto the planned day, or the last day of a month too short for it.
QDate StepToPlannedDay(QDate date, int months, int plannedDay);

enum class TAdvance { Deleted, Moved, Unchanged };
// One step per booking or skip: a one-off payment ("Einmalige Einnahme" or "Einmalige zukünftige
// Ausgaben") is deleted, a recurring one ("Regelmäßige ...") gets its next date by its repetition
// (a month step goes to the planned day, or to the last day of a shorter month, and the day comes
// back in the next month long enough: 31.01. -> 29.02. -> 31.03.), anything else, and a recurring
// payment whose date does not read, stays as it is.
TAdvance AdvancePayment(TCSVTableList& Table, int Index);

// Why the scheduler step cannot move the payment of record Index on (empty when it can): its
// type and repetition give no next step (a repetition the payment dialog does not offer, such as
// "Täglich" from older data), or its date does not read. Such a payment is neither booked nor
// skipped: it would stay due and be booked again and again.
QString DueStepRefusal(const TCSVTableList& table, int Index);
// Why the due payment of record Index cannot be booked (empty when it can): its date does not
// read, its type is no dated one, its account or a transfer's target account is not open, or
// DueStepRefusal.
QString DueBookingRefusal(const TDataState& data, const TCSVTableList& table, int Index);

// The scheduler step for the payment with that record ID in the data state's "Zahlungen" table;
// marks the database changed when it changed something. Unchanged when the payment is gone.
TAdvance AdvanceDuePayment(TDataState& data, const QString& recordID);
