#pragma once
// What the booking dialog does, without its widgets: the mode it runs in, the amount and the OK
// rule, the category and payee lists it offers, text completion, templates, and storing one
// booking (the record line, payee and category learning, the transfer step, the save).

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include "book/Bookings.h"  // NextBelegNr
#include "book/KontenDB.h"  // RemoveTransferCategories

#include "rtl/DateTime.h"
#include "rtl/Money.h"

class TCSVTableList;
class TKonto;
class TStringList;
struct TDataState;

// ---------------------------------------------------------------- mode

// Which amount field a booking fills. Keine: an edited record that carried neither "Ein" nor
// "Aus" (title "Buchung"); it is stored without amount.
enum class BelegKind { Keine, Einnahme, Ausgabe, Umbuchung };
// New booking, change of an existing one, or one part of a split booking (stores nothing).
enum class BelegSetup { Neu, Bearbeiten, Splitteil };

struct BelegMode {
  BelegKind Kind = BelegKind::Ausgabe;
  BelegSetup Setup = BelegSetup::Neu;
};

// The mode as the captions tell it: "Splittbuchung" in the window caption means a split part,
// "Neu" in the title a new booking; the title names the kind.
BelegMode BelegModeFromCaptions(const QString& windowCaption, const QString& title);

// ---------------------------------------------------------------- amount and OK rule

// The amount box keeps digits, "," and "." only, and a "-" in front.
QString FilterBetragText(const QString& text);
// A stored amount as the amount box shows it: as stored when the box can show that text, else its
// value as the sums count it, with its sign ("1e3" -> "1000,00", " 5" -> "5,00").
QString BetragBoxText(const QString& stored);
// OK and "OK + weitere Buchung" are offered while a category is given and the amount reads.
bool BelegOkAllowed(const QString& kategorie, const QString& betrag);

// ---------------------------------------------------------------- record line

// The values a booking is stored with, as the dialog's boxes hold them.
struct BelegInput {
  QString Beleg;
  TDateTime Datum = 0;
  QString Buchungstext;  // line breaks as typed
  QString Empfaenger;
  QString Person;
  QString Kategorie;
  QString Unterkategorie;
  QString Betrag;  // amount text as typed

  bool operator==(const BelegInput&) const = default;
};

// The OK rule of the dialog: a transfer also needs an open account as its partner, so that it is
// never stored without its counter-booking. An edited transfer whose partner stays as it was
// (startKat, also when that account is gone) changes this side only and needs none.
bool BelegOkAllowed(const TDataState& data, const BelegMode& mode, const BelegInput& in,
                    const QString& startKat = QString());
// Why the booking cannot be stored (empty when it can): no category, an amount that does not
// read, a transfer word outside a transfer, or a transfer that needs an open partner account and
// has none.
QString BelegRefusal(const TDataState& data, const BelegMode& mode, const BelegInput& in,
                     const QString& startKat = QString());
// Refusals a planned payment shares with the booking it becomes: the split bookings' own word as
// a category, a transfer without an open partner account, a transfer to its own account.
QString SplitCategoryRefusal();
QString MissingPartnerRefusal();
QString SameAccountTransferRefusal();
// An edited transfer names another partner than the one it had (blanks around ignored).
bool TransferPartnerChanged(const QString& partner, const QString& startKat);

// Booking P of an account as the dialog edits it. Its kind: a transfer by its category, income
// when "Ein" is not blank (as the list counts it), else an expense (also when neither holds an
// amount). Its values: the memo text with its line breaks; the category split at its first ":",
// a transfer's as "Umbuchung nach"/"von" and the partner account; the amount of its side as the
// amount box shows it (BetragBoxText). An empty or unreadable date reads as today, the day the
// list counts it on, so that it can be fixed. StoreBeleg leaves a record untouched whose edit
// hands back exactly these values.
struct TStoredBeleg {
  BelegKind Kind = BelegKind::Ausgabe;
  BelegInput Input;
};
TStoredBeleg StoredBeleg(const TCSVTableList& table, int P, QDate today);

// "Main" or "Main:Sub", both trimmed.
QString BelegKategorie(const BelegInput& in);
// "Ein", "Aus" or empty (no amount field): a transfer's side follows from its category.
QString BelegAmountField(BelegKind kind, const QString& kategorie);
// Memo text <-> stored text: every line break (CR LF, LF or CR) is stored as #2.
QString StoredText(const QString& memo);
QString MemoText(const QString& stored);
// A typed value as a record stores it: line breaks as #2, the record separators #4, #5 and #6 as
// a blank. Names are learnt in this form, so that a list holds what the bookings hold.
QString StoredValue(const QString& typed);

// The fields the dialog writes, in their order ("Beleg" ... "Bestand"), each left out when
// empty. `saldo` set: a provisional "Bestand" of income and expense (saldo plus or minus the
// amount), which the next refresh of the balances rewrites.
QString BuildBillFields(TCSVTableList& table, const BelegInput& in, BelegKind kind, TMoney amount,
                        std::optional<TMoney> saldo);
// Appends one typed value to a record's fields: line breaks become #2 and the record separators a
// blank. An empty value or a field the table lacks is left out.
void AppendBillField(TCSVTableList& table, QString& line, const QString& field, const QString& value);
// Appends a stored value as it is (split parts carry #5 and #6); empty values and fields the
// table lacks are left out.
void AppendStoredField(const TCSVTableList& table, QString& line, const QString& field, const QString& value);
// A new record line: SepCont "0" id, then the fields.
QString NewBillLine(const TCSVTableList& table, const QString& id, const QString& fields);
// The replacement of record idx: its own id, the dialog's fields, then its "Buchungslink", its
// "Aus" when it was stored as income and the dialog wrote "Ein" (amountField), and every other
// field the dialog does not show ("MWSt", "Splittbuchung", "Datalink", "Bildliste") with their
// stored values.
QString EditedBillLine(const TCSVTableList& table, int idx, const QString& id, const QString& fields,
                       const QString& amountField);

// ---------------------------------------------------------------- lists

// The names of the open accounts, last to first.
QStringList KontoNames(const TDataState& data);
// Main categories offered: those of the category list, then those the account's bookings use;
// each once (case ignored), blanks and "Splittbuchung" left out.
QStringList MainCategories(const TStringList& kategorieList, const TCSVTableList* konto);
// Sub-categories of `main`: those the account's bookings use, then those of the category list.
QStringList SubCategories(const QString& main, const TCSVTableList* konto, const TStringList& kategorieList);
// Adds a typed category, trimmed and as a record stores it, to the category list (not a transfer
// name; the list ignores duplicates and case). True when it was new.
bool LearnKategorie(TStringList& kategorieList, const QString& kategorie);

// The first booking text of the account that begins with `typed` (case ignored), in memo form;
// empty when `typed` has 2 characters or fewer or nothing matches.
QString CompleteBuchungstext(const TCSVTableList& konto, const QString& typed);

// A template line from the template picker: Person, Buchungstext, Kategorie, Empfänger, amount,
// separated by #1.
struct BelegTemplate {
  QString Buchungstext;  // memo form
  QString Kategorie;
  QString Empfaenger;
  QString Betrag;
};
BelegTemplate ParseTemplateLine(const QString& line);

// ---------------------------------------------------------------- payees

// The payee list file in the data folder.
QString EmpfaengerFileName(const TDataState& data);
// Learns a payee, as a record stores it, that the list does not hold (case ignored): into the
// list and into the payee table of the database (unless a record names it already). True when it
// was new.
bool LearnPayeeInDatabase(TDataState& data, const QString& payee);
// Learns every payee of a stored entry or change the same way, and writes the payee list file
// whole (once) when one was new. Empty when all went well, else the German message that the list
// could not be saved.
QString LearnPayees(TDataState& data, const QStringList& payees);

// ---------------------------------------------------------------- storing

// The transfer step StoreBeleg runs after one side of a transfer was written (book/TransferStep):
// it writes or updates the counter-booking and links the pair; it does not save.
struct TransferBooking {
  TDataState& Data;
  BelegSetup Setup;   // Neu or Bearbeiten
  TKonto* Source;     // the account holding the booking just written
  int Index;          // its record index there
  QString RecordID;   // its record ID
  QString KontoText;  // the account box text
  QString Partner;    // the sub-category text: the partner account
  QString StartKat;   // edit: the partner as it was when the dialog opened
  BelegInput Input;
  TMoney Amount;
  QString ToID;  // out: the record ID of a counter-booking created
};

struct BelegRequest {
  BelegMode Mode;
  BelegInput Input;
  QString KontoText;     // the account box: the account that receives a new booking
  QString RecordID;      // edit: the record's own ID
  int DataEditPos = -1;  // edit: where the record was when the dialog opened
  QString StartKat;      // edit of a transfer: the partner when the dialog opened
  // Runs once the booking is stored, before the one save, so that a change that belongs to the
  // booking (a due payment moving on) is saved together with it.
  std::function<void()> AfterStored;
};

struct BelegOutcome {
  bool Stored = false;
  QString Refusal;       // nothing was stored or changed; the dialog shows it and stays open
  QStringList Problems;  // the booking is stored; these later steps failed (reported once)
  TKonto* Target = nullptr;
  int Index = -1;  // record index of the booking in Target's table
  QString RecordID;
  QString ToID;
};

// The question the dialog asks before an edited transfer whose partner account is gone gets a
// new partner: the counter-booking is made there, with the booking's date. Empty when there is
// nothing to ask.
QString NewPartnerQuestion(const TDataState& data, const BelegRequest& request);

// OK of the booking dialog. A split part only remembers the person. Otherwise the record is
// written (appended, or replacing the edited one found by its ID); a transfer's other side is
// written with it, and when that fails nothing of the transfer stays (Refusal says why). Then the
// date is remembered, category and payee learned, AfterStored runs, and the database is saved
// once.
BelegOutcome StoreBeleg(TDataState& data, const BelegRequest& request);
