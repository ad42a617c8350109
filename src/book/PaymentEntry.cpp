/*
 * Defines the types and repetitions of planned payments, checks an entered payment and stores it
 * in the payment table. Two static tables are the base, and their entries are found by exact name.
 * StoreZahlung checks the input before it opens a data change; then BuildZahlungFields composes
 * the record's fields, the record is appended or replaced, its categories and payee are learned,
 * and the change is committed. A refusal comes back as text in the outcome, and Stored becomes
 * true only once the record is in the table.
 */
#include "book/PaymentEntry.h"

#include "book/BookingIndex.h"
#include "book/DatabaseFiles.h"
#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "rtl/Guid.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

// ---------------------------------------------------------------- payment types

const QList<TZahlungstyp>& Zahlungstypen() {
  // The recurring types leave the last value empty, as RepetitionsFor reads it for the others
  // only. A name given there must also stand in Wiederholungen, or FindWiederholung returns
  // nullptr and the payment gets no annual amount.
  static const QList<TZahlungstyp> types{
      {ZtRegelAusgaben, false, true, true, {}},
      {ZtRegelEinnahmen, true, true, true, {}},
      {ZtEinmalAusgaben, false, true, false, QStringLiteral("Einmalige Ausgabe")},
      {ZtEinmalEinnahmen, true, true, false, QStringLiteral("Einmalige Einnahme")},
      {ZtAusgabenOhneDatum, false, false, false, ZtAusgabenOhneDatum},
      {ZtEinnahmenOhneDatum, true, false, false, ZtEinnahmenOhneDatum},
  };
  return types;
}

// Exact match, case and blanks included, so StoreZahlung trims the name first. The pointer leads
// into the static list and stays valid; an unknown name gives nullptr.
const TZahlungstyp* FindZahlungstyp(const QString& name) {
  for (const TZahlungstyp& type : Zahlungstypen())
    if (type.Name == name)
      return &type;
  return nullptr;
}

// ---------------------------------------------------------------- repetitions

const QList<TWiederholung>& Wiederholungen() {
  // Whole factors: three and four weeks count 17 and 13 times a year.
  static const QList<TWiederholung> repetitions{
      {QStringLiteral("Wöchentlich"), 52, 7, 0, false},
      {QStringLiteral("Alle 2 Wochen"), 26, 14, 0, false},
      {QStringLiteral("Alle 3 Wochen"), 17, 21, 0, false},
      {QStringLiteral("Alle 4 Wochen"), 13, 28, 0, false},
      {QStringLiteral("Monatlich"), 12, 0, 1, false},
      {QStringLiteral("Alle 2 Monate"), 6, 0, 2, false},
      {QStringLiteral("Alle 3 Monate"), 4, 0, 3, false},
      {QStringLiteral("Alle 4 Monate"), 3, 0, 4, false},
      {QStringLiteral("Alle 6 Monate"), 2, 0, 6, false},
      {QStringLiteral("Jährlich"), 1, 0, 12, false},
      {QStringLiteral("Einmalige Ausgabe"), 1, 0, 0, true},
      {QStringLiteral("Einmalige Einnahme"), 1, 0, 0, true},
      {ZtAusgabenOhneDatum, 0, 0, 0, false},
      {ZtEinnahmenOhneDatum, 0, 0, 0, false},
  };
  return repetitions;
}

// A repetition recurs when it has a step in days or months; one-off and undated entries have
// neither and drop out.
QStringList RecurringRepetitions() {
  QStringList names;
  for (const TWiederholung& rep : Wiederholungen())
    if (rep.StepDays > 0 || rep.StepMonths > 0)
      names << rep.Name;
  return names;
}

QStringList RepetitionsFor(const TZahlungstyp& type) {
  return type.Recurring ? RecurringRepetitions() : QStringList{type.SingleRepetition};
}

const TWiederholung* FindWiederholung(const QString& name) {
  for (const TWiederholung& rep : Wiederholungen())
    if (rep.Name == name)
      return &rep;
  return nullptr;
}

// Empty for an unknown repetition and for factor 0, the undated ones. An amount of 50 every three
// weeks gives 17 * 50 = 850; a one-off payment has factor 1 and counts once.
QString JahresbetragText(const QString& wiederholung, TMoney amount) {
  const TWiederholung* rep = FindWiederholung(wiederholung);
  if (!rep || rep->Factor == 0)
    return {};
  return (amount * rep->Factor).Text(TMoney::Style::Short);
}

// ---------------------------------------------------------------- OK rule

bool ZahlungOkAllowed(const QString& kategorie, const QString& unterkategorie, const QString& betrag,
                      const QString& wiederholung) {
  if (kategorie.isEmpty() || wiederholung.isEmpty() || !TMoney::IsAmountText(betrag))
    return false;
  // A transfer without its partner account could never be booked.
  const bool transfer = kategorie == KatUmbuchungNach || kategorie == KatUmbuchungVon;
  return !transfer || !Trim(unterkategorie).isEmpty();
}

// ---------------------------------------------------------------- record

QString BuildZahlungFields(TCSVTableList& table, const ZahlungInput& in, BelegKind kind, TMoney amount) {
  QString line;
  const QString kategorie = BelegKategorie(in.Buchung);
  AppendBillField(table, line, Field::Zahlungstyp, Trim(in.Zahlungstyp));
  AppendBillField(table, line, Field::Beleg, in.Buchung.Beleg);
  AppendBillField(table, line, Field::Konto, in.Konto);
  AppendBillField(table, line, Field::Wiederholung, in.Wiederholung);
  AppendBillField(table, line, Field::Person, in.Buchung.Person);
  // Only a type containing "ohne Datum" leaves the date out; any other text, an unknown type
  // included, writes it.
  if (!in.Zahlungstyp.contains(QStringLiteral("ohne Datum")))
    AppendBillField(table, line, Field::Datum, DateToStr(in.Buchung.Datum));
  AppendBillField(table, line, Field::Buchungstext, in.Buchung.Buchungstext);
  AppendBillField(table, line, Field::Empfaenger, in.Buchung.Empfaenger);
  AppendBillField(table, line, Field::Kategorie, kategorie);
  const QString amountField = BelegAmountField(kind, kategorie);
  // Kind and category choose the field for the amount. When they yield none, no amount is written
  // and the annual amount is worked out from a default TMoney instead of the entered value.
  if (!amountField.isEmpty())
    AppendBillField(table, line, amountField, amount.Text(TMoney::Style::Plain));
  AppendBillField(table, line, Field::Jahresbetrag,
                  JahresbetragText(in.Wiederholung, amountField.isEmpty() ? TMoney() : amount));
  return line;
}

// ---------------------------------------------------------------- storing

ZahlungOutcome StoreZahlung(TDataState& data, const ZahlungRequest& request, QDate today) {
  ZahlungOutcome out;
  const ZahlungInput& in = request.Input;
  TCSVTableList* table = data.ZahlungenTable;
  if (!table) {
    out.Refusal = QStringLiteral("Es ist keine Kontendatei geöffnet.");
    return out;
  }
  // Checked before the general test, so that an amount beyond the limit gets its own message
  // instead of the one about missing or invalid input.
  if (const QString tooLarge = TMoney::LimitRefusal(in.Buchung.Betrag); !tooLarge.isEmpty()) {
    out.Refusal = tooLarge;
    return out;
  }
  const std::optional<TMoney> amount = TMoney::FromText(in.Buchung.Betrag);
  // The test of the optional belongs here: the code below dereferences amount without asking
  // again.
  if (!ZahlungOkAllowed(in.Buchung.Kategorie, in.Buchung.Unterkategorie, in.Buchung.Betrag,
                        in.Wiederholung) ||
      !amount) {
    out.Refusal = QStringLiteral(
        "Bitte geben Sie Kategorie, Wiederholung und einen gültigen Betrag (z.B. 1234,56 oder 1.234,56) "
        "ein.");
    return out;
  }
  // The plan sums the annual amounts, so an annual amount beyond the limit would count as nothing.
  if (const TWiederholung* rep = FindWiederholung(in.Wiederholung);
      rep && !(*amount * rep->Factor).WithinLimit()) {
    // The single amount has passed its own limit by now, so it is the factor that leads here, up
    // to 52 for a weekly payment.
    out.Refusal = QStringLiteral(
                      "Der Jahresbetrag dieser Zahlung (%1) ist zu groß. Jahresbeträge bis %2 können "
                      "geplant werden.")
                      .arg((*amount * rep->Factor).Text(), TMoney::FromCents(kMaxAmountCents).Text());
    return out;
  }
  if (Trim(in.Konto).isEmpty()) {
    out.Refusal = QStringLiteral("Bitte wählen Sie ein Konto aus.");
    return out;
  }
  // What the booking of the due payment would refuse is refused now, not at every due date.
  const QString kategorie = BelegKategorie(in.Buchung);
  if (MainCategory(kategorie) == KatSplittbuchung) {
    out.Refusal = SplitCategoryRefusal();
    return out;
  }
  const TZahlungstyp* type = FindZahlungstyp(Trim(in.Zahlungstyp));
  QString partner;
  // An unknown type is checked like an expense; income types skip the partner check.
  if ((!type || !type->Einnahme) && ParseTransferCategory(kategorie, &partner) != TransferSide::None) {
    // Tables are compared, not names: two spellings that lead to the same account, such as "Giro"
    // and "giro", still count as a transfer to itself.
    const TCSVTableList* partnerTable = FindKontoTable(data, partner);
    if (!partnerTable)
      out.Refusal = MissingPartnerRefusal();
    else if (partnerTable == FindKontoTable(data, in.Konto))
      out.Refusal = SameAccountTransferRefusal();
    if (!out.Refusal.isEmpty())
      return out;
  }

  TDataChange change(data);
  // The three tables are touched before the first write, so the record and the names learned
  // further down belong to one change.
  change.Touch(table);
  change.Touch(data.KategorienTable);
  change.Touch(data.EmpfaengerTable);
  QString fields = BuildZahlungFields(*table, in, request.Kind, *amount);
  if (request.Neu) {
    out.RecordID = NewGUIDString();
    table->DataList.Append(NewBillLine(*table, out.RecordID, fields));
    // The new record is the last one; its index must be known before AddSortKey can place it in
    // the current sort order.
    out.Index = table->DataList.Count() - 1;
    out.SortPosition = AddSortKey(*table, data.PaySortBy, out.Index, today);
  } else {
    // An empty identifier is never searched for and counts as not found. The refusal below returns
    // before anything is written or committed.
    out.Index = request.RecordID.isEmpty() ? -1 : table->RecordIndexOfID(request.RecordID);
    if (out.Index < 0) {
      out.Refusal = QStringLiteral("Die Zahlung ist nicht mehr vorhanden und kann nicht geändert werden.");
      return out;
    }
    out.RecordID = request.RecordID;
    const QString& link = Field::Buchungslink;
    // The new line replaces the whole record, so the booking link, which the input does not carry,
    // has to be copied over. This must happen before Put, while gfc still reads the old record.
    AppendStoredField(*table, fields, link, table->gfc(link, out.Index, false));
    // The day a month-end payment was planned for stays while its date is left as it was.
    if (DateToStr(in.Buchung.Datum) == table->gfc(Field::Datum, out.Index, false))
      AppendStoredField(*table, fields, Field::Plantag, table->gfc(Field::Plantag, out.Index, false));
    // A payment planned for the 31st and dated the 30th keeps its Plantag when only its text is
    // edited; once another date is entered, the new line goes without it.
    data.BillRecordLine = NewBillLine(*table, out.RecordID, fields);
    table->DataList.Put(out.Index, data.BillRecordLine);
  }
  table->Datalistpos = out.Index;
  out.Stored = true;

  // "Versicherung:Auto" teaches two entries, "Versicherung" and "Versicherung:Auto".
  LearnKategorie(data.KategorieList, MainCategory(kategorie));
  LearnKategorie(data.KategorieList, kategorie);
  if (!data.Datapath.isEmpty())
    SaveStdCategories(data);
  // Learned before Commit, so a new payee is saved together with the payment that names it.
  LearnPayeeInDatabase(data, in.Buchung.Empfaenger);

  // Saved like every other change: backup first, then the compressed file.
  change.Commit();
  return out;
}
