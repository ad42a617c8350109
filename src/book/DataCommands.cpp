/*
 * Wraps each change to the bookings in one TDataChange: it is opened before the first write, the
 * steps run inside it, and Commit comes last, so that all steps of a command share one save.
 * Nothing here asks the user anything; results go back as values, record IDs or the text of a
 * problem. Where a step reports that there was nothing to write, the command returns without
 * Commit.
 */
#include "book/DataCommands.h"

#include "book/BookingEntry.h"
#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "output/Attachments.h"
#include "output/InfoWindows.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// A write that finds its booking gone (false) changes nothing and saves nothing.
bool CommitWhenWritten(TDataState& data, const std::function<bool()>& write) {
  // The change is opened before write runs, so that a throw inside write falls under it too;
  // Commit is reached only when write returns true.
  TDataChange change(data);
  if (!write())
    return false;
  change.Commit();
  return true;
}

// The parts' categories are learnt as a stored booking's category is: the next dialogs offer them.
void LearnPartCategories(TDataState& data, const SplitParts& parts) {
  for (const SplitPart& part : parts) {
    // The main part goes in before the whole category, because the category tree shows a sub name
    // only under a main name the list holds: a part booked on "Auto:Benzin" gives "Auto" first and
    // then "Auto:Benzin".
    const QString category = CategoryMeaning(part.Kategorie);
    LearnKategorie(data.KategorieList, MainCategory(category));
    LearnKategorie(data.KategorieList, category);
  }
}

}  // namespace

DeleteResult DeleteBookingCommand(TDataState& data, TCSVTableList& table, int idx,
                                  bool deleteCounterBooking) {
  TDataChange change(data);
  const DeleteResult result = DeleteBooking(data, table, idx, deleteCounterBooking);
  change.Commit();
  return result;
}

QString DuplicateBookingCommand(TDataState& data, TCSVTableList& table, int idx, const QString& accountName,
                                TDateTime today, const std::function<void(const QString& copyID)>& edit) {
  TDataChange change(data);
  const int copy = DuplicateBooking(data, table, idx, accountName, today);
  // A negative index means there is no copy: edit is not called and nothing is committed.
  if (copy < 0)
    return {};
  // Read before edit runs, so the ID returned does not depend on the row the copy has afterwards.
  const QString id = table.RecordID(copy);
  if (edit)
    edit(id);
  change.Commit();
  return id;
}

void SwapBelegNrCommand(TDataState& data, TCSVTableList& table, int a, int b) {
  TDataChange change(data);
  SwapBelegNr(table, a, b);
  change.Commit();
}

SplitCommandOutcome AddSplitBookingCommand(TDataState& data, TCSVTableList& table,
                                           const SplitBookingValues& values) {
  TDataChange change(data);
  SplitCommandOutcome out;
  out.RecordID = table.RecordID(AddSplitBooking(table, values));
  // The payee of a stored split booking is learnt as any booking's payee.
  out.Problem = LearnPayees(data, {values.Empfaenger});
  LearnPartCategories(data, values.Parts);
  change.Commit();
  return out;
}

SplitCommandOutcome WriteSplitBookingCommand(TDataState& data, TCSVTableList& table, int idx,
                                             const SplitBookingValues& values) {
  TDataChange change(data);
  SplitCommandOutcome out;
  WriteSplitBooking(table, idx, values);
  out.RecordID = table.RecordID(idx);
  // A payee problem is only passed on: the part categories are still learnt and the change is
  // still committed.
  out.Problem = LearnPayees(data, {values.Empfaenger});
  LearnPartCategories(data, values.Parts);
  change.Commit();
  return out;
}

bool StoreReminderItemsCommand(TDataState& data, TCSVTableList& konto, const QString& recordID,
                               const QStringList& items) {
  return CommitWhenWritten(data, [&] { return StoreReminderItems(konto, recordID, items); });
}

bool StoreAttachmentListCommand(TDataState& data, TCSVTableList& konto, const QString& recordID,
                                const QStringList& paths) {
  return CommitWhenWritten(data, [&] { return StoreAttachmentList(konto, recordID, paths); });
}

void DeletePaymentCommand(TDataState& data, TCSVTableList& table, int idx) {
  TDataChange change(data);
  table.DeleteRecord(idx);
  change.Commit();
}

int CommitStatementBookingsCommand(TDataState& data, TCSVTableList& konto, const TStatementPlan& plan,
                                   const TProgress& progress) {
  TDataChange change(data);
  const int appended = CommitStatementBookings(konto, plan, progress);
  if (appended > 0)
    change.Commit();
  return appended;
}

TKonto* AddNewKontoCommand(TCSVTableFile& tf, TDataState& data, const QString& title, TDateTime today,
                           bool save) {
  // A new account is a table of its own: nothing of the other tables changes.
  TDataChange change(data);
  TKonto* konto = AddNewKonto(tf, data, title, today);
  // AddNewKonto has already set tf.IsChanged, so without save the new account still counts as
  // unsaved.
  if (save)
    change.Commit();
  return konto;
}

void WriteKontoPropertiesCommand(TDataState& data, TCSVTableList& table, const QStringList& values) {
  TDataChange change(data);
  WriteKontoProperties(table, values);
  change.Commit();
}
