#include "book/DuePayments.h"

#include <algorithm>

#include "book/BookingIndex.h"
#include "book/KontenDB.h"
#include "book/PaymentEntry.h"
#include "rtl/DateTime.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {
const QString kEinnahmen = QStringLiteral("Einnahmen");
}  // namespace

// ---------------------------------------------------------------- banner

int CountDuePayments(const TCSVTableList& table, QDate today) {
  const TCSVFieldDef2* datum = table.FieldDef(Field::Datum);
  if (!datum)
    return 0;
  int count = 0;
  // Read as the due list reads it, so that banner and list agree on every record.
  for (int i = 0; i < table.DataList.Count(); ++i) {
    const QString date = table.FieldValue(datum, i);
    if (!Trim(date).isEmpty() && BookingDate(date, today) <= today)
      ++count;
  }
  return count;
}

QString FaelligBannerText(int count) {
  return CountText(count, QStringLiteral("Zahlung"), QStringLiteral("Zahlungen")) +
         QStringLiteral(" fällig!");
}

// ---------------------------------------------------------------- booking a due payment

TDueBooking DueBookingOf(const TCSVTableList& table, int Index) {
  TDueBooking due;
  if (Index < 0 || Index >= table.DataList.Count())
    return due;
  const QString type = table.gfc(Field::Zahlungstyp, Index);
  const QString category = table.gfc(Field::Kategorie, Index);
  due.Konto = table.gfc(Field::Konto, Index);
  due.Buchungstext = MemoText(table.gfc(Field::Buchungstext, Index));
  due.Empfaenger = table.gfc(Field::Empfaenger, Index);
  due.Person = table.gfc(Field::Person, Index);
  due.Datum = table.gfc(Field::Datum, Index);
  due.RecordID = table.gfc(kRecordIdField, Index);
  due.Unterkategorie = SubCategory(category);
  if (type == ZtRegelAusgaben || type == ZtEinmalAusgaben) {
    due.Kategorie = MainCategory(category);
    // A planned transfer in ("Umbuchung von", older files keep its amount in "Ein") is a transfer
    // as well: booked as an expense it would be refused at every attempt and stay due for ever.
    due.Kind =
        ParseTransferCategory(category) != TransferSide::None ? BelegKind::Umbuchung : BelegKind::Ausgabe;
    // As the payment dialog reads it: "Aus", or "Ein" when "Aus" is empty.
    due.Betrag = table.gfc(Field::Aus, Index);
    if (Trim(due.Betrag).isEmpty())
      due.Betrag = table.gfc(Field::Ein, Index);
  } else if (type == ZtRegelEinnahmen || type == ZtEinmalEinnahmen) {
    // Every planned income is booked as income, whatever main category it was planned under.
    due.Kategorie = kEinnahmen;
    due.Kind = BelegKind::Einnahme;
    due.Betrag = table.gfc(Field::Ein, Index);
  }
  return due;
}

TDueBelegInput DueBelegInput(const TCSVTableList& payments, int record) {
  const TDueBooking due = DueBookingOf(payments, record);
  TDueBelegInput out;
  out.Kind = due.Kind;
  out.Konto = due.Konto;
  out.RecordID = due.RecordID;
  BelegInput& in = out.Input;
  TryStrToDate(due.Datum, in.Datum);
  in.Buchungstext = due.Buchungstext;
  in.Empfaenger = due.Empfaenger;
  in.Person = due.Person;
  in.Kategorie = due.Kategorie;
  in.Unterkategorie = due.Unterkategorie;
  in.Betrag = BetragBoxText(due.Betrag);
  // A negative planned amount moves money the other way: it is booked on the other side with its
  // value, so that the booking changes the balance as the plan says.
  const TMoney amount = TMoney::FromText(in.Betrag).value_or(TMoney());
  if (amount < TMoney() && out.Kind != BelegKind::Keine) {
    in.Betrag = (-amount).Text(TMoney::Style::Plain);
    if (out.Kind == BelegKind::Umbuchung)
      in.Kategorie = in.Kategorie == KatUmbuchungNach ? KatUmbuchungVon : KatUmbuchungNach;
    else
      out.Kind = out.Kind == BelegKind::Einnahme ? BelegKind::Ausgabe : BelegKind::Einnahme;
  }
  return out;
}

QString KontoNotFoundText(const QString& konto) {
  return QStringLiteral("Eine Kontendatei mit dem Namen \"") + konto +
         QStringLiteral("\" wurde nicht gefunden!\r\n") +
         QStringLiteral(
             "Entweder existiert die Kontendatei nicht mehr, oder Sie haben sie umbenannt. "
             "Passen Sie dann in der Zahlungsverwaltung die entsprechenden Buchungsdaten (die Namen der "
             "Konten) an.");
}

QString SkipQuestion(const TCSVTableList& table, int Index) {
  QString text = table.gfc(Field::Buchungstext, Index);
  text.replace(SepLine, u'\r');
  return QStringLiteral("Wollen Sie die gewählte Buchung\r\r") + text + QStringLiteral("\r\rvom ") +
         table.gfc(Field::Datum, Index) + QStringLiteral(" wirklich auslassen?");
}

// ---------------------------------------------------------------- scheduler step

namespace {

// Neither booking nor the scheduler step may guess a date: the plan itself has to be mended.
QString UnreadableDateText(const QString& datum) {
  return QStringLiteral(
             "Das Datum \"%1\" dieser Zahlung ist kein gültiges Datum.\r\nBitte korrigieren Sie es in "
             "der Zahlungsverwaltung.")
      .arg(datum);
}

// The "ohne Datum" types and types the program does not know are never booked as due.
QString UnbookableTypeText(const QString& datum, const QString& type) {
  return QStringLiteral(
             "Die Zahlung vom %1 hat den Zahlungstyp \"%2\", der nicht fällig werden kann. Sie wird "
             "daher weder gebucht noch ausgelassen.")
      .arg(datum, type);
}

// What the scheduler step would do with record Index, and the new date of a move.
struct TPlannedStep {
  TAdvance Kind = TAdvance::Unchanged;
  TDateTime NextDate = 0;
  int PlannedDay = 0;  // a month step's planned day, 0 for a step by days
};

TPlannedStep PlanStep(const TCSVTableList& Table, int Index) {
  TPlannedStep step;
  if (Index < 0 || Index >= Table.DataList.Count())
    return step;
  const QString type = Table.gfc(Field::Zahlungstyp, Index);
  const TWiederholung* rep = FindWiederholung(Table.gfc(Field::Wiederholung, Index));
  // A one-off payment ends with its first booking or skip, whichever of its two marks says so.
  if ((rep && rep->OneOff) || type == ZtEinmalAusgaben || type == ZtEinmalEinnahmen) {
    step.Kind = TAdvance::Deleted;
    return step;
  }
  if ((type != ZtRegelAusgaben && type != ZtRegelEinnahmen) || !rep ||
      (rep->StepDays == 0 && rep->StepMonths == 0))
    return step;
  TDateTime date;
  if (!TryStrToDate(Table.gfc(Field::Datum, Index), date))
    return step;
  if (rep->StepMonths > 0) {
    const QDate from = ToQDate(date);
    step.PlannedDay = PlannedPaymentDay(Table, Index, from);
    step.NextDate = FromQDate(StepToPlannedDay(from, rep->StepMonths, step.PlannedDay));
  } else {
    step.NextDate = date + rep->StepDays;
  }
  step.Kind = TAdvance::Moved;
  return step;
}

}  // namespace

int PlannedPaymentDay(const TCSVTableList& table, int index, QDate date) {
  const int stored = StrToIntDef(Trim(table.gfc(Field::Plantag, index, false)), 0);
  // Only a day later than the date's own, in a month that ended before it, is a planned day.
  return stored > date.day() && stored <= 31 && date.day() == date.daysInMonth() ? stored : date.day();
}

QDate StepToPlannedDay(QDate date, int months, int plannedDay) {
  const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
  return QDate(first.year(), first.month(), std::min(plannedDay, first.daysInMonth()));
}

TAdvance AdvancePayment(TCSVTableList& Table, int Index) {
  const TPlannedStep step = PlanStep(Table, Index);
  if (step.Kind == TAdvance::Deleted) {
    Table.DeleteRecord(Index);
  } else if (step.Kind == TAdvance::Moved) {
    Table.sfc(Field::Datum, DateToStr(step.NextDate), Index);
    // The planned day is kept only while the date holds an earlier one; a table of an older file
    // gains the field the first time it is needed.
    const bool shortened = step.PlannedDay > ToQDate(step.NextDate).day();
    if (shortened)
      Table.AddField(Field::Plantag);
    if (Table.FieldDef(Field::Plantag))
      Table.sfc(Field::Plantag, shortened ? QString::number(step.PlannedDay) : QString(), Index);
  }
  return step.Kind;
}

QString DueStepRefusal(const TCSVTableList& table, int Index) {
  if (PlanStep(table, Index).Kind != TAdvance::Unchanged)
    return {};
  const QString datum = table.gfc(Field::Datum, Index);
  TDateTime date;
  if (!TryStrToDate(datum, date))
    return UnreadableDateText(datum);
  const QString type = table.gfc(Field::Zahlungstyp, Index);
  // The one-off types ended above; only the recurring ones step on.
  if (type != ZtRegelAusgaben && type != ZtRegelEinnahmen)
    return UnbookableTypeText(datum, type);
  return QStringLiteral(
             "Die Zahlung vom %1 hat die Wiederholung \"%2\", die nicht unterstützt wird. Sie "
             "wird daher weder gebucht noch ausgelassen.\r\nBitte wählen Sie in der "
             "Zahlungsverwaltung eine der angebotenen Wiederholungen.")
      .arg(datum, table.gfc(Field::Wiederholung, Index));
}

QString DueBookingRefusal(const TDataState& data, const TCSVTableList& table, int Index) {
  const TDueBooking due = DueBookingOf(table, Index);
  TDateTime date;
  if (!TryStrToDate(due.Datum, date))
    return UnreadableDateText(due.Datum);
  if (due.Kind == BelegKind::Keine)
    return UnbookableTypeText(due.Datum, table.gfc(Field::Zahlungstyp, Index));
  const TKonto* konto = FindKonto(data, due.Konto);
  if (!konto || !konto->csvlKonto)
    return KontoNotFoundText(due.Konto);
  // A transfer is booked with its counter-booking or not at all.
  if (due.Kind == BelegKind::Umbuchung) {
    const TKonto* target = FindKonto(data, due.Unterkategorie);
    if (!target || !target->csvlKonto)
      return KontoNotFoundText(due.Unterkategorie);
  }
  return DueStepRefusal(table, Index);
}

TAdvance AdvanceDuePayment(TDataState& data, const QString& recordID) {
  TCSVTableList* table = data.ZahlungenTable;
  if (!table || recordID.isEmpty())
    return TAdvance::Unchanged;
  TDataChange change(data);
  const TAdvance result = AdvancePayment(change.Touch(*table), table->RecordIndexOfID(recordID));
  if (result != TAdvance::Unchanged)
    change.Commit();
  return result;
}
