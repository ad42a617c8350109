#pragma once
// The data commands of the main window's pages and of the account properties, each whole or
// absent: it opens one change on the database it is given, makes its steps and commits (the
// database is marked changed and saved once). A step that throws leaves every table as it was.
// The windows ask their questions first and only call these.

#include <QString>
#include <QStringList>
#include <functional>

#include "book/Bookings.h"
#include "book/SplitBookings.h"
#include "book/StatementBookings.h"
#include "rtl/DateTime.h"
#include "rtl/Progress.h"

class TCSVTableFile;
class TCSVTableList;
class TKonto;
struct TDataState;

// Deletes booking idx (a transfer's counter-booking with it, or unlinked).
DeleteResult DeleteBookingCommand(TDataState& data, TCSVTableList& table, int idx, bool deleteCounterBooking);
// Appends a copy of booking idx (DuplicateBooking) and hands its record ID to edit, whose changes
// join the command: the copy is kept even when its edit is cancelled, and both are saved once.
// Returns the copy's ID; empty when nothing was stored.
QString DuplicateBookingCommand(TDataState& data, TCSVTableList& table, int idx, const QString& accountName,
                                TDateTime today, const std::function<void(const QString& copyID)>& edit);
// Swaps the receipt numbers of two bookings.
void SwapBelegNrCommand(TDataState& data, TCSVTableList& table, int a, int b);

// A stored split booking and the payee it learns. Problem: why the payee list could not be stored
// (German, empty when it could); the booking is stored either way.
struct SplitCommandOutcome {
  QString RecordID;
  QString Problem;
};
SplitCommandOutcome AddSplitBookingCommand(TDataState& data, TCSVTableList& table,
                                           const SplitBookingValues& values);
SplitCommandOutcome WriteSplitBookingCommand(TDataState& data, TCSVTableList& table, int idx,
                                             const SplitBookingValues& values);

// "Mahndaten" and "Bildliste" of the booking with that record ID. False (nothing changed) when
// the booking is gone.
bool StoreReminderItemsCommand(TDataState& data, TCSVTableList& konto, const QString& recordID,
                               const QStringList& items);
bool StoreAttachmentListCommand(TDataState& data, TCSVTableList& konto, const QString& recordID,
                                const QStringList& paths);

// Deletes record idx of the planned payments' table.
void DeletePaymentCommand(TDataState& data, TCSVTableList& table, int idx);

// Books the plan's bookable rows into konto (CommitStatementBookings). Returns how many; with none
// nothing is marked or saved.
int CommitStatementBookingsCommand(TDataState& data, TCSVTableList& konto, const TStatementPlan& plan,
                                   const TProgress& progress = {});

// A new account (AddNewKonto); saved only when `save`, else the next change saves it.
TKonto* AddNewKontoCommand(TCSVTableFile& tf, TDataState& data, const QString& title, TDateTime today,
                           bool save);

// The account's properties (WriteKontoProperties).
void WriteKontoPropertiesCommand(TDataState& data, TCSVTableList& table, const QStringList& values);
