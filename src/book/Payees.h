#pragma once
// The payees of the open database: the payee list of the data state (case ignored) and the payee
// table "Empfaenger". Adds, renames, deletes and collects payees for the payees page; no widgets.
// Bookings keep the payee they name. A command that writes the payee table runs as one data change
// (TDataChange): what it wrote is put back when it fails, and at its end the database is marked
// changed and one save is asked for; the callers save nothing themselves.

#include <QString>
#include <QStringList>

class TStringList;
struct TDataState;

// The payee list as the page lists it: alphabetical (German, case ignored), duplicates kept.
QStringList PayeeDisplayList(const TStringList& empfaengerList);
// The list takes the page's names, in their order.
void SetPayeeList(TDataState& data, const QStringList& names);

// With an empty payee list: the payee table's names (not blank, each once) in storage order.
void FillPayeeList(TDataState& data);

// Why a name cannot be given to a payee (German), empty when it can: a blank name shows as
// nothing in the lists and in every booking.
QString PayeeNameError(const QString& name);
// Appends a payee as entered to the list and to the payee table.
void AddPayee(TDataState& data, const QString& name);
// The payee at `index` of the display list becomes newName, in the list and in the first record
// of the payee table that names it exactly. False when index names no payee.
bool RenamePayee(TDataState& data, int index, const QString& newName);
// Deletes the payee at `index` of the display list from the list and its first record in the
// payee table. False when index names no payee.
bool DeletePayee(TDataState& data, int index);

// Every payee the bookings and planned payments name (every table but the category table) that
// the list does not hold goes into the list and the payee table; one data change, also when none
// was missing.
void CollectPayees(TDataState& data);

// The status bar text for the selected payee: " Empfänger: 3 von 17".
QString PayeePositionText(int index, int count);
