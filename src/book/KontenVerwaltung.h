#pragma once
// Managing the accounts of the open database: names of new and renamed accounts, renaming an
// account with every reference to it, deleting an account, and its bank data in the table's
// section "Konto". No widgets; the account dialogs and the main window call these.

#include <QString>
#include <QStringList>

#include "store/FieldNames.h"

class TCSVTableFile;
class TCSVTableList;
class TKonto;
struct TDataState;

// The keys of section "Konto", in the order the properties dialog writes them.
extern const QStringList KontoPropertyKeys;

// The table title of a new account named name: the trimmed name (a typed ".konto" not doubled)
// + ".konto". Titles always end so, so no account name can pass for a special table.
QString NewKontoTitle(const QString& name);
// The name "Neues Konto anlegen" proposes: the name typed last (data.NewKontoName) as the user
// writes it, without ".konto"; empty when an account of that name exists already.
QString ProposedNewKontoName(const TDataState& data);

// Empty when no other open account than except carries name (case ignored); else the German
// message. Two accounts of one name could not be told apart by transfers and by every lookup.
QString DuplicateKontoNameError(const TDataState& data, const QString& name, const TKonto* except = nullptr);

// Empty when name may be given to a new account (or to except); else the German message: a
// character that a file name forbids, or the name of another account.
QString KontoNameError(const TDataState& data, const QString& name, const TKonto* except = nullptr);
// Empty when newName may replace the name of konto; else the German message, as KontoNameError.
QString RenameKontoError(const TDataState& data, const TKonto& konto, const QString& newName);

// Renames konto to newName with every reference: each transfer category ("Umbuchung nach" or
// "Umbuchung von") of a booking or planned payment that names the old name, the planned payments' "Konto",
// the table's title, and LastKonto when it named the account. References are the first account's
// of a name: a second one of the same name (an older file) keeps them. Marks the file changed.
// Returns the number of changed bookings and planned payments.
int RenameKonto(TCSVTableFile& tf, TDataState& data, TKonto& konto, const QString& newName);

// The account that becomes current when konto is deleted: the one before it in the list of
// accounts, for the first one the one after it; nullptr when it is the only one.
TKonto* NeighbourKonto(const TDataState& data, const TKonto& konto);
// Why the only account of a database is not deleted (German).
QString LastKontoMessage();
// Removes the account's table from the database and frees the table and the account. When it
// was current, its neighbour becomes current first (or none). Marks the file changed.
void RemoveKonto(TCSVTableFile& tf, TDataState& data, TKonto* konto);

// The values of section "Konto" in the order of KontoPropertyKeys (empty when missing); the line
// breaks of "Info" as line feeds.
QStringList ReadKontoProperties(const TCSVTableList& table);
// Writes the values back in that order, adding section and keys when missing; line feeds of
// "Info" are stored as #2.
void WriteKontoProperties(TCSVTableList& table, const QStringList& values);
