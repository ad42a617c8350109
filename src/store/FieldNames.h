#pragma once
// The names of the tables of an account database and of the fields their records carry, each
// named once. Records are read and written by field name (gfc, sfc, FieldDef, IndexOF, sort
// fields), so a name here is part of the file format: changing one orphans every stored value.
//
// The names are QStrings because every table routine takes const QString&: a call site passes the
// constant without building a string. Dynamic initialisation is safe for a namespace-scope
// variable of a file that includes this header: inline variables defined before it are
// initialised before it.

#include <QString>

// ---------------------------------------------------------------- tables

// An account's table is titled "<account name>.konto".
inline const QString KontoExtension = QStringLiteral(".konto");
// The planned payments (fields: Zahlungstyp, Konto and the booking fields below).
inline const QString ZahlungenTitle = QStringLiteral("Zahlungen");
// The category list: one record per category, field Field::Kategorie.
inline const QString KategorienTitle = QStringLiteral("Kategorien");
// The payee list: one record per payee, field Field::Name. (The field "Empfänger" of a booking
// is Field::Empfaenger.)
inline const QString EmpfaengerTitle = QStringLiteral("Empfaenger");
// A title that occurs nowhere inside this text is an account table (see ClassifyTableTitle).
inline const QString SpecialTablesText = QStringLiteral("Zahlungen;Empfaenger;Kategorien");

// Sections (key=value lines) in an account table's header.
inline const QString KontoSection = QStringLiteral("Konto");        // bank data of the account
inline const QString PersonenSection = QStringLiteral("Personen");  // person names separated by #3

// ---------------------------------------------------------------- fields

namespace Field {

// A booking of an account table; the booking fields also make a record of "Zahlungen".
inline const QString Beleg = QStringLiteral("Beleg");                // receipt number, decimal text
inline const QString Datum = QStringLiteral("Datum");                // "dd.mm.yyyy"
inline const QString Buchungstext = QStringLiteral("Buchungstext");  // text, a line break stored as #2
// "main" or "main:sub"; reserved: "Anfangsbestand", "Splittbuchung", "Umbuchung nach:<account>",
// "Umbuchung von:<account>"
inline const QString Kategorie = QStringLiteral("Kategorie");
inline const QString Empfaenger = QStringLiteral("Empfänger");  // payee name
// Amounts as TMoney writes them plainly ("1234,56", "-0,50"); exactly one of Ein and Aus is set.
inline const QString Ein = QStringLiteral("Ein");
inline const QString Aus = QStringLiteral("Aus");
// Running balance after the record in stored order, plain TMoney text, rewritten by the balance.
inline const QString Bestand = QStringLiteral("Bestand");
inline const QString Buchungslink = QStringLiteral("Buchungslink");  // XIDX of a transfer's counter-booking
inline const QString MWSt = QStringLiteral("MWSt");                  // value-added tax, kept as stored
inline const QString Person = QStringLiteral("Person");              // "Splitt" on a split booking's parent
// A split booking's parts: rows separated by #6, columns (person, text, category, amount) by #5.
inline const QString Splittbuchung = QStringLiteral("Splittbuchung");
// Empty in stored bookings; the evaluation's working copy holds the source record's index there.
inline const QString Datalink = QStringLiteral("Datalink");
inline const QString Bildliste = QStringLiteral("Bildliste");  // attached file paths separated by #3
// Added to an account table on first use: a booking's reminder entries, each followed by ",".
inline const QString Mahndaten = QStringLiteral("Mahndaten");

// A planned payment of "Zahlungen" besides the booking fields.
inline const QString Zahlungstyp = QStringLiteral("Zahlungstyp");    // one of Zahlungstypen()'s names
inline const QString Konto = QStringLiteral("Konto");                // the account name it is booked to
inline const QString Wiederholung = QStringLiteral("Wiederholung");  // one of Wiederholungen()'s names
// The amount per year, short TMoney text ("1234,5", "170"); empty for a one-off payment.
inline const QString Jahresbetrag = QStringLiteral("Jahresbetrag");

// The day of the month a payment was planned for, decimal text, kept while a shorter month holds
// its date on an earlier day (31.01. -> 29.02. keeps 31). Optional: older files lack it.
inline const QString Plantag = QStringLiteral("Plantag");

// The payee of a record of "Empfaenger".
inline const QString Name = QStringLiteral("Name");

// Only in the evaluation's working copy: the number (from 1) of the split part a record stands for.
inline const QString SplittID = QStringLiteral("SplittID");

// A record the table maintenance skips when its value is "JA" (any case).
inline const QString DsgvoAnonymisiert = QStringLiteral("DSGVO-Anonymisiert");

}  // namespace Field
