#pragma once
// The account database: one table file with a table per account ("<name>.konto") and the special
// tables "Zahlungen", "Kategorien" and "Empfaenger"; the record conventions every window shares.

#include <QString>

#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "store/FieldNames.h"

class TCSVTableFile;
class TStringList;
class TCSVTableList;
class TKonto;
struct TDataState;

// Reserved categories.
inline const QString KatAnfangsbestand = QStringLiteral("Anfangsbestand");
inline const QString KatSplittbuchung = QStringLiteral("Splittbuchung");
inline const QString KatUmbuchungNach = QStringLiteral("Umbuchung nach");
inline const QString KatUmbuchungVon = QStringLiteral("Umbuchung von");
inline const QString SplittPerson = QStringLiteral("Splitt");

// ---------------------------------------------------------------- tables of a database

enum class TableRole { Account, Zahlungen, Kategorien, Empfaenger, Ignored };

// How a table title is taken when a database is opened: a title that occurs nowhere inside
// "Zahlungen;Empfaenger;Kategorien" is an account; the three exact titles are the special tables;
// any other part of that text ("Kategorie") is neither.
TableRole ClassifyTableTitle(const QString& title);
// The account name of a table title: only the extension ".konto" is cut off ("Giro.2020.konto"
// gives "Giro.2020"; "Kasse" stays "Kasse").
QString KontoNameFromTitle(const QString& title);

// Binds the tables of an opened file into the data state, in file order: one new TKonto per
// account table (the last one becomes current), the special tables to their globals. Releases
// earlier bindings first. A database without any account leaves no current account.
void BindDatabaseTables(const TCSVTableFile& tf, TDataState& data);
// A new TKonto for an account table, appended to KontoList and made current.
TKonto* AppendKonto(TDataState& data, TCSVTableList* table);
// Forgets the bindings and frees the TKonto objects (not the tables).
void ReleaseDatabaseBindings(TDataState& data);
// The open account of that name, ignoring case; nullptr when there is none.
TKonto* FindKonto(const TDataState& data, const QString& name);
// The table of the open account named name (blanks around it ignored); nullptr when there is none.
TCSVTableList* FindKontoTable(const TDataState& data, const QString& name);

// New tables with the separators #4 #5 #6 and the program's field lists.
TCSVTableList* NewKontoTable(const QString& title);  // title: "<name>.konto"
TCSVTableList* NewZahlungenTable();
TCSVTableList* NewKategorienTable();
TCSVTableList* NewEmpfaengerTable();

// Appends the opening record of a new account: dated `today`, receipt "1", category
// "Anfangsbestand", income "0", payee "Selbst", balance "0" and the explaining text. Returns its index.
int AddOpeningRecord(TCSVTableList& konto, TDateTime today);
extern const QString OpeningRecordText;

// ---------------------------------------------------------------- categories

// Main and sub category are split at the first ":".
QString MainCategory(const QString& category);
QString SubCategory(const QString& category);
QString JoinCategory(const QString& main, const QString& sub);  // "main" or "main:sub"
// A category as it is meant: a blank sub part is none, so "Auto:" is "Auto". Every comparison of
// categories goes through it; older data and split parts carry the trailing ":".
QString CategoryMeaning(const QString& category);
bool IsReservedCategory(const QString& category);  // one of the four reserved main names, case ignored

// Transfers: "Umbuchung nach:<target>" on the outgoing side, "Umbuchung von:<source>" on the
// counter-booking.
QString TransferToCategory(const QString& targetAccount);
QString TransferFromCategory(const QString& sourceAccount);
enum class TransferSide { None, Outgoing, Incoming };
// Takes blank entries and the bare transfer names "Umbuchung von" / "Umbuchung nach" out of a
// category list; "Umbuchung nach:Konto" stays.
void RemoveTransferCategories(TStringList& list);
// Which side of a transfer a category names, and the partner account (empty when none is named).
TransferSide ParseTransferCategory(const QString& category, QString* partnerAccount = nullptr);
