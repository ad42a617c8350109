#pragma once
// The persons of the household: a list shared by every database of the user, kept in the settings
// ([Personen] "Namen", each name followed by #3) and in the data state (PersonenNamen). A rename
// carries the new name into every booking, split part and planned payment of the open database.

#include <QString>
#include <QStringList>
#include <functional>

struct TDataState;
class TCSVTableList;

// The names of a stored value (the final #3 adds no name).
QStringList PersonNames(const QString& stored);
// The stored value: every name followed by #3.
QString PersonNamesValue(const QStringList& names);

// Why name cannot be added to (or, for a rename of row except, put into) the list: a German
// message; empty when it can. The name is taken trimmed; a blank name gives no message either
// (it is silently not taken, see IsBlankPersonName).
QString PersonNameError(const QStringList& names, const QString& name, int except = -1);
bool IsBlankPersonName(const QString& name);
// True when two texts name the same person: the list takes no second name differing only in case,
// and a booking typed "anna " or imported with blanks around the name is still Anna's.
bool SamePerson(QStringView a, QStringView b);

// The stored value as the settings hold it now.
QString ReadPersonData();
// Writes the list to the settings and to data.PersonenNamen. False when the settings file could
// not be written; that is shown with its cause.
bool SavePersonData(TDataState& data, const QStringList& names);

// Renames oldName to newName (exact, case-sensitive match) in "Person" of every record of every
// open account, in the split parts of split bookings, and in the planned payments; writes the
// list's stored value into each account table's section "Personen" when it is not empty.
// Returns the number of records changed.
int RenamePerson(TDataState& data, const QString& oldName, const QString& newName, const QString& listValue);

// Visits "Person" of every record of table, and of every part of its split bookings, as stored.
void ForEachBookingPerson(const TCSVTableList& table, const std::function<void(const QString&)>& visit);

// The persons the bookings of the open accounts use (split parts too) that the list lacks (case
// ignored) join the list, in the order met; the split marker and blank names never do. Writes the
// list when it grew. Returns the names added.
QStringList AddUsedPersons(TDataState& data);
