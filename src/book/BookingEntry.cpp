/*
 * Carries a booking between the entry dialog and the record line of an account table: StoredBeleg
 * fills the boxes from a record, BelegRefusal judges what was typed, and StoreBeleg writes it
 * back. StoreBeleg finishes its checks before it opens a TDataChange, touches the tables involved,
 * writes the line and, for a transfer, runs the step for the other account. Only the path that
 * reaches the end commits; a refused counter-booking leaves without it. The line builders share
 * one format and one cleaning rule, so typed text cannot split a record, while kept stored values
 * pass through raw. The remaining functions feed the choice lists and learn new categories and
 * payees from stored bookings.
 */
#include "book/BookingEntry.h"

#include <QSet>
#include <exception>
#include <utility>

#include "book/BookingFacts.h"
#include "book/BookingFields.h"
#include "book/BookingIndex.h"
#include "book/KontenDB.h"
#include "book/TransferStep.h"
#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/Guid.h"
#include "rtl/Money.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

// ---------------------------------------------------------------- mode

BelegMode BelegModeFromCaptions(const QString& windowCaption, const QString& title) {
  BelegMode mode;
  // The window caption is tested first, so a split part stays one even when the title also
  // contains "Neu". Without "Neu" in the title the dialog counts as an edit.
  if (windowCaption.contains(QStringLiteral("Splittbuchung")))
    mode.Setup = BelegSetup::Splitteil;
  else
    mode.Setup = title.contains(QStringLiteral("Neu")) ? BelegSetup::Neu : BelegSetup::Bearbeiten;
  // The kind is read from the title alone and does not depend on the setup; a title with none of
  // the three words gives Keine, for which BelegAmountField names no field.
  if (title.contains(QStringLiteral("Einnahme")))
    mode.Kind = BelegKind::Einnahme;
  else if (title.contains(QStringLiteral("Ausgabe")))
    mode.Kind = BelegKind::Ausgabe;
  else if (title.contains(QStringLiteral("Umbuchung")))
    mode.Kind = BelegKind::Umbuchung;
  else
    mode.Kind = BelegKind::Keine;
  return mode;
}

// ---------------------------------------------------------------- amount and OK rule

QString FilterBetragText(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  // A minus counts only while nothing has been kept, not only at the very start of the text: "EUR
  // -5,00" gives "-5,00", and "-1-2,5" gives "-12,5". The result may still be no number, such as
  // "1,2,3"; BelegRefusal decides that.
  for (const QChar ch : text)
    if ((ch >= u'0' && ch <= u'9') || ch == u',' || ch == u'.' || (ch == u'-' && kept.isEmpty()))
      kept += ch;
  return kept;
}

// A stored amount made only of characters the box accepts is shown unchanged, so "12,5" is not
// rewritten to another form. Other texts, such as "12,50 €", are read as money and shown in plain
// style.
QString BetragBoxText(const QString& stored) {
  if (FilterBetragText(stored) == stored)
    return stored;
  return TMoney::FromStored(stored).Text(TMoney::Style::Plain);
}

// The quick rule looks only at whether the texts are usable. The overload with the program data
// adds the partner account, and BelegRefusal gives the reasons in words.
bool BelegOkAllowed(const QString& kategorie, const QString& betrag) {
  return !kategorie.isEmpty() && TMoney::IsAmountText(betrag);
}

namespace {
bool HasOpenPartner(const TDataState& data, const BelegInput& in) {
  return FindKontoTable(data, in.Unterkategorie) != nullptr;
}
}  // namespace

// Blanks around the names do not count but case does: " Giro" and "Giro" are the same partner,
// "giro" and "Giro" are a change and so require an open account.
bool TransferPartnerChanged(const QString& partner, const QString& startKat) {
  return Trim(partner) != Trim(startKat);
}

namespace {
// A transfer is stored with a counter-booking unless it is an edit that keeps its partner.
bool NeedsOpenPartner(const BelegMode& mode, const BelegInput& in, const QString& startKat) {
  if (mode.Kind != BelegKind::Umbuchung)
    return false;
  // An edit that keeps its partner passes without the account being open, so a transfer whose
  // other account is gone can still be corrected. An edit with a blank starting partner has
  // nothing to keep and is treated like a new transfer.
  return mode.Setup != BelegSetup::Bearbeiten || Trim(startKat).isEmpty() ||
         TransferPartnerChanged(in.Unterkategorie, startKat);
}
}  // namespace

bool BelegOkAllowed(const TDataState& data, const BelegMode& mode, const BelegInput& in,
                    const QString& startKat) {
  return BelegOkAllowed(in.Kategorie, in.Betrag) &&
         (!NeedsOpenPartner(mode, in, startKat) || HasOpenPartner(data, in));
}

QString BelegRefusal(const TDataState& data, const BelegMode& mode, const BelegInput& in,
                     const QString& startKat) {
  if (Trim(in.Kategorie).isEmpty())
    return QStringLiteral("Bitte geben Sie eine Kategorie ein.");
  // The limit is asked before the number is parsed, so its specific message wins over the general
  // one about an invalid number.
  if (const QString tooLarge = TMoney::LimitRefusal(in.Betrag); !tooLarge.isEmpty())
    return tooLarge;
  if (!TMoney::FromText(in.Betrag))
    return QStringLiteral(
               "Der Betrag \"%1\" ist keine gültige Zahl. Bitte geben Sie ihn z.B. als 1234,56 oder "
               "1.234,56 ein.")
        .arg(in.Betrag);
  // The check runs on the joined and trimmed category, the same text that is stored later, so a
  // transfer word cannot slip in by being spread over the two boxes.
  const bool transferWord = ParseTransferCategory(BelegKategorie(in)) != TransferSide::None;
  if (mode.Kind != BelegKind::Umbuchung && transferWord)
    // Such a booking would look like a transfer but have no counter-booking.
    return QStringLiteral(
        "\"Umbuchung nach\" und \"Umbuchung von\" sind Umbuchungen vorbehalten und können nicht als "
        "Kategorie gewählt werden. Eine Umbuchung erfassen Sie mit \"Neue Umbuchung\".");
  if (MainCategory(BelegKategorie(in)) == KatSplittbuchung)
    // Such a booking would be taken for a split booking without parts: its edit would open the
    // split dialog, and a search that lists the parts would leave it out.
    return SplitCategoryRefusal() +
           QStringLiteral(" Eine Splittbuchung erfassen Sie mit \"Ausgabe gesplittet\".");
  // This comes last: a missing partner is reported only once category and amount are in order. It
  // is the same condition that BelegOkAllowed uses, so both must change together.
  if (NeedsOpenPartner(mode, in, startKat) && !HasOpenPartner(data, in))
    return MissingPartnerRefusal();
  return {};
}

QString SplitCategoryRefusal() {
  return QStringLiteral(
      "\"Splittbuchung\" ist Splittbuchungen vorbehalten und kann nicht als Kategorie gewählt werden.");
}

QString MissingPartnerRefusal() {
  return QStringLiteral("Bitte wählen Sie unter \"Konto\" ein vorhandenes Konto für die Umbuchung aus.");
}

QString SameAccountTransferRefusal() {
  return QStringLiteral(
      "Eine Umbuchung auf dasselbe Konto ist nicht möglich. Bitte wählen Sie unter \"Konto\" ein "
      "anderes Konto aus.");
}

// ---------------------------------------------------------------- record line

TStoredBeleg StoredBeleg(const TCSVTableList& table, int P, QDate today) {
  const QString category = table.gfc(Field::Kategorie, P);
  QString partner;
  // The category decides first whether the record is a transfer; the amounts are consulted only
  // when it is not. This also splits off the partner name, which takes the place of the
  // subcategory below.
  const TransferSide side = ParseTransferCategory(category, &partner);
  const QString ein = table.gfc(Field::Ein, P), aus = table.gfc(Field::Aus, P);
  TStoredBeleg out;
  // Income as the list counts it: whenever "Ein" is not blank.
  out.Kind = side != TransferSide::None ? BelegKind::Umbuchung
             : !IsBlankAmount(ein)      ? BelegKind::Einnahme
                                        : BelegKind::Ausgabe;
  BelegInput& in = out.Input;
  in.Beleg = table.gfc(Field::Beleg, P);
  in.Datum = FromQDate(BookingDate(table.gfc(Field::Datum, P), today));
  in.Buchungstext = MemoText(table.gfc(Field::Buchungstext, P));
  in.Empfaenger = table.gfc(Field::Empfaenger, P);
  in.Person = table.gfc(Field::Person, P);
  if (side == TransferSide::None) {
    in.Kategorie = MainCategory(category);
    in.Unterkategorie = SubCategory(category);
  } else {
    // The transfer word and the partner go into the two category boxes, so that BelegKategorie can
    // join them again and BelegAmountField can read the direction from the result.
    in.Kategorie = side == TransferSide::Outgoing ? KatUmbuchungNach : KatUmbuchungVon;
    in.Unterkategorie = partner;
  }
  // A transfer shows the amount of its own direction and falls back to the other field when that
  // one is empty: an outgoing transfer with "Aus" empty and "Ein" 50,00 shows 50,00. On the next
  // real save the amount goes to the field its direction names.
  const bool fromEin =
      out.Kind == BelegKind::Einnahme ||
      (out.Kind == BelegKind::Umbuchung && (side == TransferSide::Incoming ? !ein.isEmpty() : aus.isEmpty()));
  in.Betrag = BetragBoxText(fromEin ? ein : aus);
  return out;
}

QString BelegKategorie(const BelegInput& in) {
  const QString sub = Trim(in.Unterkategorie);
  return JoinCategory(Trim(in.Kategorie), sub);
}

// For a transfer the direction comes from the category: "Umbuchung nach" takes money out and uses
// "Aus", "Umbuchung von" uses "Ein". An empty result matches no field name, so BuildBillFields
// then writes no amount.
QString BelegAmountField(BelegKind kind, const QString& kategorie) {
  switch (kind) {
    case BelegKind::Einnahme:
      return Field::Ein;
    case BelegKind::Ausgabe:
      return Field::Aus;
    case BelegKind::Umbuchung:
      switch (ParseTransferCategory(kategorie)) {
        case TransferSide::Incoming:
          return Field::Ein;
        case TransferSide::Outgoing:
          return Field::Aus;
        case TransferSide::None:
          return {};
      }
      return {};
    case BelegKind::Keine:
      return {};
  }
  return {};
}

QString StoredText(const QString& memo) {
  QString text = memo;
  // The pair must be replaced before the single characters. Otherwise "a\r\nb" would get two
  // separators and come back from MemoText with an empty line in between.
  text.replace(QStringLiteral("\r\n"), QString(SepLine));
  text.replace(u'\r', SepLine);
  text.replace(u'\n', SepLine);
  return text;
}

QString MemoText(const QString& stored) {
  QString text = stored;
  return text.replace(SepLine, u'\n');
}

QString StoredValue(const QString& typed) {
  QString clean = StoredText(typed);
  // Each of these characters becomes one blank instead of vanishing, so the words around it stay
  // apart. It is meant for typed text only: a stored split link would lose its structure here.
  for (const QChar sep : {QChar(4), QChar(5), QChar(6)}) clean.replace(sep, u' ');
  return clean;
}

namespace {

const QStringList& DialogFields() {
  // The list is built on the first call and shared afterwards. Its order is also the order of the
  // fields in a written line.
  static const QStringList fields = BookingFieldNames(&TBookingField::Dialog);
  return fields;
}

// The fields BuildBillFields writes; everything else of an edited record is kept.
bool IsDialogField(const QString& name) {
  for (const QString& s : DialogFields())
    if (AnsiSameText(s, name))
      return true;
  return false;
}

// Adds text to a list unless it is blank or there already (case ignored).
void AddOnce(QStringList& list, QSet<QString>& seen, const QString& text) {
  if (Trim(text).isEmpty())
    return;
  // The first spelling wins: after "Auto", a later "auto" is dropped. Only case is levelled, so a
  // text with a trailing blank counts as a different entry.
  const QString key = AnsiLowerCase(text);
  if (seen.contains(key))
    return;
  seen.insert(key);
  list << text;
}

}  // namespace

void AppendStoredField(const TCSVTableList& table, QString& line, const QString& field,
                       const QString& value) {
  // A field the table does not define has no number and is skipped silently, as is an empty value.
  // The value is not cleaned here, so callers with typed text must go through AppendBillField.
  const QString nr = table.GetNrStr(field);
  if (value.isEmpty() || nr.isEmpty())
    return;
  if (!line.isEmpty())
    line += table.SepFields;
  line += nr + table.SepCont + value;
}

// A typed value never breaks the record line, and is never dropped: a table of an older or foreign
// file gains the field it lacks.
void AppendBillField(TCSVTableList& table, QString& line, const QString& field, const QString& value) {
  QString clean = StoredValue(value);
  for (const QChar sep : {table.SepFields, table.SepCont}) clean.replace(sep, u' ');
  // The field has to exist before AppendStoredField looks up its number, or the value would be
  // lost. An empty value adds no field, so the table does not grow for nothing.
  if (!clean.isEmpty())
    table.AddField(field);
  AppendStoredField(table, line, field, clean);
}

QString BuildBillFields(TCSVTableList& table, const BelegInput& in, BelegKind kind, TMoney amount,
                        std::optional<TMoney> saldo) {
  const QString kategorie = BelegKategorie(in);
  const QString amountField = BelegAmountField(kind, kategorie);
  QString balance;
  // With a balance of 100,00 an income of 25,50 writes 125,50 and an expense of the same amount
  // 74,50. A transfer or an unknown balance leaves the text empty, and the field is then omitted.
  if (saldo && (kind == BelegKind::Einnahme || kind == BelegKind::Ausgabe))
    balance = (kind == BelegKind::Einnahme ? *saldo + amount : *saldo - amount).Text(TMoney::Style::Plain);
  // An empty value writes nothing: "Ein" or "Aus" without the kind naming it, the balance unknown.
  const auto valueOf = [&](const QString& field) -> QString {
    if (field == Field::Beleg)
      return in.Beleg;
    if (field == Field::Datum)
      return DateToStr(in.Datum);
    if (field == Field::Buchungstext)
      return in.Buchungstext;
    if (field == Field::Empfaenger)
      return in.Empfaenger;
    if (field == Field::Person)
      return in.Person;
    if (field == Field::Kategorie)
      return kategorie;
    if (field == Field::Bestand)
      return balance;
    return field == amountField ? amount.Text(TMoney::Style::Plain) : QString();
  };
  QString line;
  for (const QString& field : DialogFields()) AppendBillField(table, line, field, valueOf(field));
  return line;
}

QString NewBillLine(const TCSVTableList& table, const QString& id, const QString& fields) {
  // New and edited records share this opening: the identifier follows the separator and a 0, with
  // no field number before it. The numbered fields come after it, joined by the field separator.
  QString line = table.SepCont + QStringLiteral("0") + id;
  if (!fields.isEmpty())
    line += table.SepFields + fields;
  return line;
}

QString EditedBillLine(const TCSVTableList& table, int idx, const QString& id, const QString& fields,
                       const QString& amountField) {
  // The old record is still read from the table at idx, so the line must be finished before the
  // caller overwrites that entry. The new dialog fields come first, then what is carried over.
  QString line = fields;
  // Stored values go back as they are: the parts of a split booking carry #5 and #6.
  AppendStoredField(table, line, Field::Buchungslink, table.gfc(Field::Buchungslink, idx, false));
  // An income that also carries "Aus" keeps it: it counts by its "Ein" either way. A booking
  // turned into income, or a stored "Ein" beside a new "Aus", would count otherwise: they go.
  if (amountField == Field::Ein && !IsBlankAmount(table.gfc(Field::Ein, idx, false)))
    AppendStoredField(table, line, Field::Aus, table.gfc(Field::Aus, idx, false));
  // Dialog fields are skipped even when their new value is empty, so a box that was cleared really
  // clears the field. The link is skipped because it was appended above and would otherwise appear
  // twice.
  for (const auto& def : table.Fieldlist)
    if (!IsDialogField(def->Feldname) && !AnsiSameText(def->Feldname, Field::Buchungslink))
      AppendStoredField(table, line, def->Feldname, table.FieldValue(def.get(), idx, false));
  return NewBillLine(table, id, line);
}

// ---------------------------------------------------------------- lists

QStringList KontoNames(const TDataState& data) {
  QStringList names;
  for (int i = data.KontoList.size() - 1; i >= 0; --i) names << data.KontoList[i]->KontoName;
  return names;
}

QStringList MainCategories(const TStringList& kategorieList, const TCSVTableList* konto) {
  QStringList mains;
  // The split bookings' own category is no choice: a booking that took it is refused.
  QSet<QString> seen{AnsiLowerCase(KatSplittbuchung)};
  // The category list is read before the account's bookings, so its spelling is the one offered
  // when the two differ only in case.
  for (int i = 0; i < kategorieList.Count(); ++i) AddOnce(mains, seen, MainCategory(kategorieList[i]));
  if (konto) {
    const TCSVFieldDef2* def = konto->FieldDef(Field::Kategorie);
    for (int i = 0; i < konto->DataList.Count(); ++i)
      AddOnce(mains, seen, MainCategory(konto->FieldValue(def, i, false)));
  }
  return mains;
}

QStringList SubCategories(const QString& main, const TCSVTableList* konto, const TStringList& kategorieList) {
  QStringList subs;
  QSet<QString> seen;
  const auto take = [&](const QString& category) {
    // A category without a colon has no subcategory to offer. The main part must match exactly,
    // including case, while duplicates among the subcategories are found without regard to case.
    if (category.contains(u':') && MainCategory(category) == main)
      AddOnce(subs, seen, SubCategory(category));
  };
  if (konto) {
    const TCSVFieldDef2* def = konto->FieldDef(Field::Kategorie);
    for (int i = 0; i < konto->DataList.Count(); ++i) take(konto->FieldValue(def, i, false));
  }
  for (int i = 0; i < kategorieList.Count(); ++i) take(kategorieList[i]);
  return subs;
}

bool LearnKategorie(TStringList& kategorieList, const QString& kategorie) {
  const QString category = StoredValue(Trim(kategorie));
  // Transfer categories are not learned, since they name accounts and may not be chosen for an
  // ordinary booking. True is returned only when the list really grew.
  if (category.isEmpty() || ParseTransferCategory(category) != TransferSide::None ||
      kategorieList.IndexOf(category) >= 0)
    return false;
  return kategorieList.Add(category) >= 0;
}

QString CompleteBuchungstext(const TCSVTableList& konto, const QString& typed) {
  // Completion starts at the third character. After that the first record in stored order whose
  // text begins with the typed part wins, whatever the case: "mie" can give "Miete Januar", in the
  // record's own spelling.
  if (typed.size() <= 2)
    return {};
  const QString wanted = AnsiLowerCase(typed);
  const TCSVFieldDef2* def = konto.FieldDef(Field::Buchungstext);
  for (int i = 0; i < konto.DataList.Count(); ++i) {
    const QString text = MemoText(konto.FieldValue(def, i, false));
    if (AnsiLowerCase(text.left(typed.size())) == wanted)
      return text;
  }
  return {};
}

BelegTemplate ParseTemplateLine(const QString& line) {
  return {MemoText(GetItem(SepList, line, 2)), GetItem(SepList, line, 3), GetItem(SepList, line, 4),
          GetItem(SepList, line, 5)};
}

// ---------------------------------------------------------------- payees

QString EmpfaengerFileName(const TDataState& data) {
  return IncludeTrailingSlash(data.Datapath) + QStringLiteral("Empfaenger.dat");
}

bool LearnPayeeInDatabase(TDataState& data, const QString& typed) {
  const QString payee = StoredValue(typed);
  if (Trim(payee).isEmpty() || data.EmpfaengerList.IndexOf(payee) >= 0)
    return false;
  // The list and the table are checked separately, because a name may be missing from one only.
  // The result tells whether the list grew, which is what LearnPayees needs to decide about
  // saving.
  data.EmpfaengerList.Add(payee);
  // The table may know the name already.
  if (data.EmpfaengerTable && data.EmpfaengerTable->IndexOF(Field::Name, payee, true) < 0)
    data.EmpfaengerTable->sfc(Field::Name, payee, data.EmpfaengerTable->AddNewRecord());
  return true;
}

QString LearnPayees(TDataState& data, const QStringList& payees) {
  bool learned = false;
  // The call stands before the "or" on purpose: with the operands swapped, the payees after the
  // first new one would be skipped.
  for (const QString& payee : payees) learned = LearnPayeeInDatabase(data, payee) || learned;
  QString cause;
  // Nothing new, no data folder and a successful save all end without a message. After a failed
  // save the names stay in the list in memory, and the caller gets the cause as text.
  if (!learned || data.Datapath.isEmpty() ||
      data.EmpfaengerList.SaveToFile(EmpfaengerFileName(data), true, &cause))
    return {};
  return QStringLiteral("Die Empfängerliste \"%1\" konnte nicht gespeichert werden: %2")
      .arg(EmpfaengerFileName(data), cause);
}

// ---------------------------------------------------------------- storing

namespace {

// The record index of the edited booking: where it was, or wherever its ID is now.
int EditedRecordIndex(const TCSVTableList& table, const BelegRequest& request) {
  const int pos = request.DataEditPos;
  const bool posValid = pos >= 0 && pos < table.DataList.Count();
  if (request.RecordID.isEmpty())
    return posValid ? pos : -1;
  // The position is only a first guess and holds when the identifier there still matches. If other
  // records moved in front, the search by identifier finds the booking; -1 means it is gone. A
  // request without an identifier has only its position to go by.
  if (posValid && table.RecordID(table.DataList[pos]) == request.RecordID)
    return pos;
  return table.RecordIndexOfID(request.RecordID);
}

// Both sides of the transfer are there and name each other.
bool TransferComplete(const TDataState& data, const TCSVTableList& source, const QString& id,
                      const QString& partnerName, const QString& toId) {
  const TCSVTableList* partner = FindKontoTable(data, partnerName);
  const int idx = source.RecordIndexOfID(id);
  if (!partner || idx < 0 || toId.isEmpty() || source.gfc(Field::Buchungslink, idx) != toId)
    return false;
  const int counter = partner->RecordIndexOfID(toId);
  return counter >= 0 && partner->gfc(Field::Buchungslink, counter) == id;
}

// Runs the transfer step for the side just written. Empty when the transfer is whole; else the
// German reason, and the caller puts the kept lines back.
QString WriteOtherSide(TDataState& data, const BelegRequest& request, TMoney amount, BelegOutcome& out) {
  TransferBooking step{data,
                       request.Mode.Setup,
                       out.Target,
                       out.Index,
                       out.RecordID,
                       request.KontoText,
                       request.Input.Unterkategorie,
                       request.StartKat,
                       request.Input,
                       amount,
                       QString()};
  QString cause;
  // Exceptions are turned into text here so that StoreBeleg can still reset its own state and
  // return a refusal instead of being left halfway.
  try {
    RunTransferStep(step);
  } catch (const Exception& e) {
    cause = e.Message();
  } catch (const std::exception& e) {
    cause = QString::fromLocal8Bit(e.what());
  }
  out.ToID = step.ToID;
  // The step ending without an exception is not enough: where a counter-booking was required, both
  // records must exist and link to each other. An edit that keeps its partner is not held to this,
  // as its other account may be gone.
  const bool counterBookingMade =
      !NeedsOpenPartner(request.Mode, request.Input, request.StartKat) ||
      TransferComplete(data, *out.Target->csvlKonto, out.RecordID, request.Input.Unterkategorie, step.ToID);
  if (cause.isEmpty() && counterBookingMade)
    return {};
  QString reason =
      QStringLiteral(
          "Die Gegenbuchung im Konto \"%1\" konnte nicht geschrieben werden. Die Umbuchung wurde "
          "nicht gespeichert.")
          .arg(Trim(request.Input.Unterkategorie));
  if (!cause.isEmpty())
    reason += QStringLiteral("\n\n") + cause;
  return reason;
}

}  // namespace

// The text is meant for a question to the user before storing; StoreBeleg itself does not ask. It
// arises only when an edit moves a transfer away from an account that no longer exists to one that
// does; otherwise it is empty.
QString NewPartnerQuestion(const TDataState& data, const BelegRequest& request) {
  const QString oldPartner = Trim(request.StartKat);
  if (request.Mode.Kind != BelegKind::Umbuchung || request.Mode.Setup != BelegSetup::Bearbeiten ||
      oldPartner.isEmpty() || !TransferPartnerChanged(request.Input.Unterkategorie, oldPartner))
    return {};
  // Without an open new partner nothing would be booked: the refusal says so instead.
  if (FindKontoTable(data, oldPartner) || !HasOpenPartner(data, request.Input))
    return {};
  return QStringLiteral(
             "Das Konto \"%1\" der Gegenbuchung gibt es nicht mehr.\nDie Gegenbuchung wird jetzt im Konto "
             "\"%2\" mit dem Datum %3 angelegt.\n\nFortfahren?")
      .arg(oldPartner, Trim(request.Input.Unterkategorie), DateToStr(request.Input.Datum));
}

BelegOutcome StoreBeleg(TDataState& data, const BelegRequest& request) {
  BelegOutcome out;
  const BelegInput& in = request.Input;
  out.Refusal = BelegRefusal(data, request.Mode, in, request.StartKat);
  if (!out.Refusal.isEmpty())
    return out;
  // BelegRefusal has already turned away an amount that cannot be read, so the zero fallback does
  // not come into play here.
  const TMoney amount = TMoney::FromText(in.Betrag).value_or(TMoney());
  if (request.Mode.Setup == BelegSetup::Splitteil) {
    // The split booking dialog reads the part from the boxes and stores the whole.
    data.LastPerson = in.Person;
    // A split part returns with neither Stored nor a refusal set, so the caller has to treat this
    // as accepted but not written.
    return out;
  }

  TCSVTableList* table = nullptr;
  int idx = -1;
  if (request.Mode.Setup == BelegSetup::Neu) {
    out.Target = FindKonto(data, request.KontoText);
    if (!out.Target || !out.Target->csvlKonto) {
      out.Refusal = QStringLiteral("Bitte wählen Sie ein Konto aus.");
      return out;
    }
    table = out.Target->csvlKonto;
  } else {
    // An edit belongs to the current account, whatever account name the request carries; only a
    // new booking goes by KontoText.
    out.Target = data.CurrentKonto;
    table = data.CurrentKontoTable;
    idx = table ? EditedRecordIndex(*table, request) : -1;
    if (idx < 0) {
      out.Refusal = QStringLiteral("Die Buchung ist nicht mehr vorhanden und kann nicht geändert werden.");
      return out;
    }
    const TStoredBeleg stored = StoredBeleg(*table, idx, TheClock().today());
    if (stored.Kind == request.Mode.Kind && stored.Input == in) {
      // Confirmed as it opened: the record stays as it is, byte for byte, and nothing is saved.
      out.Stored = true;
      out.Index = idx;
      out.RecordID = table->RecordID(table->DataList[idx]);
      return out;
    }
  }
  if (NeedsOpenPartner(request.Mode, in, request.StartKat) &&
      FindKontoTable(data, in.Unterkategorie) == table) {
    // Both halves would land in one account and cancel out: no transfer at all.
    out.Refusal = SameAccountTransferRefusal();
    return out;
  }
  data.LastPerson = in.Person;

  // The balance is provisional and only meaningful in the account whose balance it is; another
  // account's refresh computes its own.
  const bool inCurrent = table == data.CurrentKontoTable;
  const std::optional<TMoney> saldo = inCurrent ? std::optional<TMoney>(data.CurrentSaldo) : std::nullopt;
  // A transfer touches its account, the partner and, when the partner changed, the old partner;
  // a refusal of its other side puts all of them back.
  const bool transfer = request.Mode.Kind == BelegKind::Umbuchung;
  // Tables are touched before the first write to them, and BuildBillFields already counts as one
  // because it may add fields. A new step that changes another table needs its own touch before
  // that point.
  TDataChange change(data);
  change.Touch(table);
  change.Touch(data.KategorienTable);
  change.Touch(data.EmpfaengerTable);
  if (transfer) {
    change.Touch(FindKontoTable(data, in.Unterkategorie));
    change.Touch(FindKontoTable(data, request.StartKat));
  }
  const QString fields = BuildBillFields(*table, in, request.Mode.Kind, amount, saldo);
  // The table position and the kept record line are remembered by hand and put back by hand if the
  // transfer is refused.
  const int datalistpos = table->Datalistpos;
  const QString billRecordLine = data.BillRecordLine;
  if (request.Mode.Setup == BelegSetup::Neu) {
    out.RecordID = NewGUIDString();
    table->DataList.Append(NewBillLine(*table, out.RecordID, fields));
    idx = table->DataList.Count() - 1;
  } else {
    out.RecordID = request.RecordID.isEmpty() ? table->RecordID(table->DataList[idx]) : request.RecordID;
    data.BillRecordLine = EditedBillLine(*table, idx, out.RecordID, fields,
                                         BelegAmountField(request.Mode.Kind, BelegKategorie(in)));
    table->DataList.Put(idx, data.BillRecordLine);
  }
  // The position points at the written record before the transfer step runs and stays there after
  // success.
  table->Datalistpos = idx;
  out.Index = idx;
  if (transfer) {
    out.Refusal = WriteOtherSide(data, request, amount, out);
    if (!out.Refusal.isEmpty()) {
      table->Datalistpos = datalistpos;
      data.BillRecordLine = billRecordLine;
      out.Index = -1;
      out.ToID.clear();
      // A refused new booking leaves no record, so its identifier is cleared; an edited one still
      // exists and keeps it.
      if (request.Mode.Setup == BelegSetup::Neu)
        out.RecordID.clear();
      return out;
    }
  }
  out.Stored = true;

  data.LastDate = in.Datum;
  // The main category is learned on its own as well: "Auto:Benzin" adds "Auto" and "Auto:Benzin".
  // Without a subcategory the second call finds the entry already there and does nothing.
  LearnKategorie(data.KategorieList, MainCategory(BelegKategorie(in)));
  LearnKategorie(data.KategorieList, BelegKategorie(in));
  // A payee file that cannot be written is reported as a problem, not a refusal: the booking
  // itself stays stored.
  if (const QString problem = LearnPayees(data, {in.Empfaenger}); !problem.isEmpty())
    out.Problems << problem;
  // The callback runs before the commit, while the change is still open, and is not reached by a
  // refusal, a split part or an unchanged edit.
  if (request.AfterStored)
    request.AfterStored();

  // One save for the whole booking; a failed save is reported by the save routine itself.
  change.Commit();
  return out;
}
