#include "book/PaymentPlan.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <cmath>

#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "book/PaymentEntry.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

namespace {

QString ValueOf(const TCSVTableList& table, const QString& field, int index) {
  const TCSVFieldDef2* def = table.FieldDef(field);
  return def ? table.FieldValue(def, index) : QString();
}

// The columns of the month header the items of a plan line go to: day.month, "Aus", text,
// category, payee, repetition, person, "Ein".
constexpr std::array<int, 8> kLineColumns = {1, 7, 3, 4, 5, 8, 2, 6};
constexpr int kSumLabelColumn = 5;
constexpr int kEinColumn = 6;
constexpr int kAusColumn = 7;
constexpr int kColumns = 10;

// The amount of a planned payment on the side its booking takes: an income and a transfer in
// under "Ein", an expense and a transfer out under "Aus" (the amount as the booking reads it).
// A type that is never booked keeps its stored amounts.
std::pair<QString, QString> PlannedEinAus(const TCSVTableList& table, int index) {
  const TDueBooking due = DueBookingOf(table, index);
  switch (due.Kind) {
    case BelegKind::Einnahme:
      return {due.Betrag, {}};
    case BelegKind::Ausgabe:
      return {{}, due.Betrag};
    case BelegKind::Umbuchung:
      if (ParseTransferCategory(ValueOf(table, Field::Kategorie, index)) == TransferSide::Incoming)
        return {due.Betrag, {}};
      return {{}, due.Betrag};
    default:
      return {ValueOf(table, Field::Ein, index), ValueOf(table, Field::Aus, index)};
  }
}

YearPlanRow Row(YearPlanRow::Kind kind) {
  YearPlanRow row;
  row.kind = kind;
  for (int c = 0; c < kColumns; ++c) row.cells << QString();
  return row;
}

}  // namespace

TMoney PaymentAnnualSum(const TCSVTableList& table, const QString& type) {
  TMoney sum;
  const TZahlungstyp* listed = FindZahlungstyp(type);
  for (int i = 0; i < table.SortList().Count(); ++i) {
    const int index = table.SortList().Objects(i);
    if (index < 0 || index >= table.DataList.Count())
      continue;
    if (ValueOf(table, Field::Zahlungstyp, index) != type || ValueOf(table, Field::Datum, index).isEmpty())
      continue;
    const QString annual = ValueOf(table, Field::Jahresbetrag, index);
    if (annual.isEmpty())
      continue;
    // A payment booked on the other side of the listed type (a transfer in among the expenses)
    // lessens the sum instead of adding to it.
    const bool income = !PlannedEinAus(table, index).first.isEmpty();
    if (listed && listed->Einnahme != income)
      sum -= TMoney::FromStored(annual);
    else
      sum += TMoney::FromStored(annual);
  }
  return sum;
}

QString PaymentSumText(TMoney annual) {
  return QStringLiteral("p.a.: ") + annual.Text(TMoney::Style::Grouped, true) + QStringLiteral(", p.m.: ") +
         annual.Share(12).Text(TMoney::Style::Grouped, true);
}

QString PaymentDueText(const QString& datum, TDateTime now) {
  if (datum.isEmpty())
    return QStringLiteral("Keine Fälligkeit (ohne Datum)");
  TDateTime due = 0;
  if (!TryStrToDate(Trim(datum), due))
    return {};
  // Counted in calendar days: a payment dated today is due today at any hour.
  const qint64 days = static_cast<qint64>(std::floor(due)) - static_cast<qint64>(std::floor(now));
  if (days == 0)
    return QStringLiteral("Heute fällig");
  if (days > 0)
    return QStringLiteral("In ") + CountText(days, QStringLiteral("Tag"), QStringLiteral("Tagen")) +
           QStringLiteral(" fällig");
  return QStringLiteral("Seit ") + CountText(-days, QStringLiteral("Tag"), QStringLiteral("Tagen")) +
         QStringLiteral(" fällig");
}

QString PaymentPositionText(int row, int count) {
  return QStringLiteral(" Zahlung ") + IntToStr(row + 1) + QStringLiteral(" von ") + IntToStr(count);
}

QString PaymentDeleteQuestion(const TCSVTableList& table, int index) {
  QString text = ValueOf(table, Field::Buchungstext, index);
  text.replace(QChar(2), u'\n');
  return QStringLiteral("Wollen Sie die gewählte Buchung\n\n") + text + QStringLiteral("\n\nvom ") +
         ValueOf(table, Field::Datum, index) + QStringLiteral(" wirklich löschen?");
}

QVector<YearPlanRow> BuildYearPlan(const TCSVTableList& table, const QList<int>& records, int year) {
  std::array<TStringList, 12> months;
  for (TStringList& lines : months) {
    lines.SetSorted(true);
    lines.Duplicates = TDuplicates::dupAccept;  // two equal payments are paid twice
    lines.SetCaseSensitive(false);
  }
  for (const int index : records) {
    if (index < 0 || index >= table.DataList.Count())
      continue;
    const QString datum = ValueOf(table, Field::Datum, index);
    TDateTime date = 0;
    if (!TryStrToDate(Trim(datum), date))
      continue;
    const QString repeat = ValueOf(table, Field::Wiederholung, index);
    const auto [ein, aus] = PlannedEinAus(table, index);
    const QString rest = QStringList{aus,
                                     ValueOf(table, Field::Buchungstext, index),
                                     ValueOf(table, Field::Kategorie, index),
                                     ValueOf(table, Field::Empfaenger, index),
                                     repeat,
                                     ValueOf(table, Field::Person, index),
                                     ein}
                             .join(QChar(1));
    // The planned day in each month it falls into (as the due list steps it); a month too short
    // for it takes its last day.
    const int plannedDay = PlannedPaymentDay(table, index, ToQDate(date));
    const auto add = [&](int day, int month) {
      months[month - 1].Add(
          QStringLiteral("%1.%2.").arg(day, 2, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0')) + QChar(1) +
          rest);
    };
    // A payment is placed as often as its annual amount counts it, so that the twelve month sums
    // add up to the annual sum: a repetition by months into 12 / step months from the month of its
    // date, one by weeks on each of its dates in the year from its date on, a one-off payment once.
    const TWiederholung* rep = FindWiederholung(repeat);
    if (!rep)
      continue;
    if (rep->StepMonths > 0) {
      for (int m = MonthOf(date) - 1, n = 0; n < rep->Factor; ++n, m = (m + rep->StepMonths) % 12)
        add(std::min(plannedDay, QDate(year, m + 1, 1).daysInMonth()), m + 1);
    } else {
      for (int n = 0; n < rep->Factor; ++n) {
        const QDate day = ToQDate(date).addDays(qint64(n) * rep->StepDays);
        add(day.day(), day.month());
      }
    }
  }

  QVector<YearPlanRow> rows;
  // A side's sums are shown when the plan has amounts on it; a plan without any shows "Aus".
  bool hasEin = false, hasAus = false;
  std::array<TMoney, 12> einSums, ausSums;
  const auto count = [](QString& amount, TMoney& sum, bool& seen) {
    if (amount.isEmpty())
      return;
    const TMoney value = TMoney::FromStored(amount);
    sum += value;
    seen = true;
    amount = value.Text();
  };
  for (int m = 1; m <= 12; ++m) {
    YearPlanRow title = Row(YearPlanRow::Month);
    title.cells[0] = FormatDateTime(QStringLiteral("mmmm"), EncodeDate(2000, m, 1));
    rows << title;
    const TStringList& lines = months[m - 1];
    for (int i = 0; i < lines.Count(); ++i) {
      YearPlanRow row = Row(YearPlanRow::Payment);
      for (int item = 0; item < int(kLineColumns.size()); ++item)
        row.cells[kLineColumns[item]] = GetItem(QChar(1), lines[i], item + 1);
      count(row.cells[kEinColumn], einSums[m - 1], hasEin);
      count(row.cells[kAusColumn], ausSums[m - 1], hasAus);
      rows << row;
    }
    YearPlanRow total = Row(YearPlanRow::Sum);
    total.cells[kSumLabelColumn] = QStringLiteral("Summe:");
    rows << total;
  }
  int m = 0;
  for (YearPlanRow& row : rows) {
    if (row.kind != YearPlanRow::Sum)
      continue;
    if (hasEin)
      row.cells[kEinColumn] = einSums[m].Text();
    if (hasAus || !hasEin)
      row.cells[kAusColumn] = ausSums[m].Text();
    ++m;
  }
  return rows;
}
