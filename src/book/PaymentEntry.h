#pragma once
// What the payment dialog does, without its widgets: the payment types, the repetitions with
// their yearly factors and date steps, the annual amount, the OK rule, and storing one planned
// payment into the "Zahlungen" table (the record, category and payee learning, the save).

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "book/BookingEntry.h"  // BelegKind
#include "rtl/DateTime.h"

class TCSVTableList;
struct TDataState;

// ---------------------------------------------------------------- payment types

inline const QString ZtRegelAusgaben = QStringLiteral("Regelmäßige Ausgaben");
inline const QString ZtRegelEinnahmen = QStringLiteral("Regelmäßige Einnahmen");
inline const QString ZtEinmalAusgaben = QStringLiteral("Einmalige zukünftige Ausgaben");
inline const QString ZtEinmalEinnahmen = QStringLiteral("Einmalige zukünftige Einnahmen");
inline const QString ZtAusgabenOhneDatum = QStringLiteral("Ausgaben ohne Datum");
inline const QString ZtEinnahmenOhneDatum = QStringLiteral("Einnahmen ohne Datum");

struct TZahlungstyp {
  QString Name;
  bool Einnahme = false;  // the amount goes to "Ein", else to "Aus"
  bool HasDatum = true;   // "ohne Datum" entries are never due and carry no date
  bool Recurring = false;
  // The one repetition a non-recurring type offers; empty for the recurring types.
  QString SingleRepetition;
};
// The six types in the order of the type menu.
const QList<TZahlungstyp>& Zahlungstypen();
// The type of that exact name (case counts); nullptr when none.
const TZahlungstyp* FindZahlungstyp(const QString& name);

// ---------------------------------------------------------------- repetitions

struct TWiederholung {
  QString Name;
  int Factor = 0;       // payments per year; 0: no annual amount ("ohne Datum")
  int StepDays = 0;     // the date moves on by these days ...
  int StepMonths = 0;   // ... or months after a booking or a skip
  bool OneOff = false;  // the record is deleted after its booking
};
// All fourteen, the ten recurring ones first.
const QList<TWiederholung>& Wiederholungen();
// The ten repetitions of the recurring types, weekly to yearly.
QStringList RecurringRepetitions();
// What the repetition list of a type offers: the ten, or the type's single repetition.
QStringList RepetitionsFor(const TZahlungstyp& type);
// The repetition of that exact name; nullptr when none.
const TWiederholung* FindWiederholung(const QString& name);
// The amount per year: amount × factor without trailing zeros ("170", "99,99"); empty for a
// repetition without factor or an unknown one.
QString JahresbetragText(const QString& wiederholung, TMoney amount);

// ---------------------------------------------------------------- OK rule

// OK is offered while category, amount and repetition are given and the amount reads; a planned
// transfer also needs its target account in the sub-category.
bool ZahlungOkAllowed(const QString& kategorie, const QString& unterkategorie, const QString& betrag,
                      const QString& wiederholung);

// ---------------------------------------------------------------- record

// The values a planned payment is stored with: its type, account and repetition, and the booking
// it plans as the dialog's boxes hold it.
struct ZahlungInput {
  QString Zahlungstyp;
  QString Konto;
  QString Wiederholung;
  BelegInput Buchung;

  bool operator==(const ZahlungInput&) const = default;
};

// The fields of a planned payment in their order, each left out when empty: "Zahlungstyp",
// "Beleg", "Konto", "Wiederholung", "Person", "Datum" (not for the "ohne Datum" types),
// "Buchungstext", "Empfänger", "Kategorie", the amount (BelegAmountField: income, expense, or a
// transfer's side by its category), "Jahresbetrag".
QString BuildZahlungFields(TCSVTableList& table, const ZahlungInput& in, BelegKind kind, TMoney amount);

// ---------------------------------------------------------------- storing

struct ZahlungRequest {
  BelegKind Kind = BelegKind::Ausgabe;
  bool Neu = true;
  ZahlungInput Input;
  QString RecordID;  // edit: the record's own ID
};

struct ZahlungOutcome {
  bool Stored = false;
  QString Refusal;  // nothing was stored or changed; the dialog shows it and stays open
  int Index = -1;   // record index in the payments table
  QString RecordID;
  int SortPosition = -1;  // new record: its entry in the table's sorted view
};

// OK of the payment dialog. Writes the record (a new one appended with a new ID and entered into
// the sorted view under PaySortBy; an edited one replaced, found by its ID, keeping its
// "Buchungslink"), learns category and payee (list and payee table, not the payee file), stores
// the default categories and saves the database once.
ZahlungOutcome StoreZahlung(TDataState& data, const ZahlungRequest& request, QDate today);
