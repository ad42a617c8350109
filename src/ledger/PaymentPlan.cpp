/*
 * Turns the records of a payment table into display texts, yearly sums and a plan of the twelve
 * months. Fields are fetched by name, and records with an index outside the table or without a
 * usable date are left out of the calculations. The year plan works in two passes: each payment is
 * first packed into one text line per month it falls due, which lets a sorted string list order
 * them, then the lines are unpacked into the cells of display rows. Amounts are added up as whole
 * cents.
 */
#include "ledger/PaymentPlan.h"

#include <array>

#include "dialogs/PaymentEntry.h"
#include "ledger/KontenDB.h"
#include "rtl/Currency.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

namespace {

// A field the table does not define reads as empty, the same as a field without content, so
// callers need one test for both.
QString ValueOf(const TCSVTableList& table, const char* field, int index) {
  const TCSVFieldDef2* def = table.FieldDef(QString::fromUtf8(field));
  return def ? table.FieldValue(def, index) : QString();
}

// The columns of the month header the items of a plan line go to: day.month, "Aus", text,
// category, payee, repetition, person.
constexpr std::array<int, 7> kLineColumns = {1, 7, 3, 4, 5, 8, 2};
// The sum row puts its amount in the same column as the payments' "Aus", with the label just left
// of it.
constexpr int kSumLabelColumn = 6;
constexpr int kAmountColumn = 7;
constexpr int kColumns = 10;

// Every row starts with all kColumns cells present and empty, so cells can be assigned by index
// without a size check.
YearPlanRow Row(YearPlanRow::Kind kind) {
  YearPlanRow row;
  row.kind = kind;
  for (int c = 0; c < kColumns; ++c) row.cells << QString();
  return row;
}

}  // namespace

// Walks the sort list, whose Objects hold the index of each record in DataList. Only records of
// exactly this type that have a date count; an empty annual amount adds nothing.
qint64 PaymentAnnualCents(const TCSVTableList& table, const QString& type) {
  qint64 sum = 0;
  for (int i = 0; i < table.SortList().Count(); ++i) {
    const int index = table.SortList().Objects(i);
    if (index < 0 || index >= table.DataList.Count())
      continue;
    if (ValueOf(table, "Zahlungstyp", index) != type || ValueOf(table, "Datum", index).isEmpty())
      continue;
    const QString annual = ValueOf(table, "Jahresbetrag", index);
    if (!annual.isEmpty())
      sum += ReadAmountCents(annual);
  }
  return sum;
}

QString PaymentSumText(qint64 annualCents) {
  // The division by 12 works on the raw Currency value, and only its result is turned into cents.
  // 12000 cents a year give 1000 cents a month.
  const qint64 monthly = Currency::FromRaw(Currency::FromCents(annualCents).Raw() / 12).ToCents();
  return QStringLiteral("p.a.: ") + CentsToDisplay(annualCents) + QStringLiteral(" €, p.m.: ") +
         CentsToDisplay(monthly) + QStringLiteral(" €");
}

// An empty date and an unreadable one differ: the first gets a text of its own, the second an
// empty string. A date already past gives a negative number of days.
QString PaymentDueText(const QString& datum, TDateTime now) {
  if (datum.isEmpty())
    return QStringLiteral("Keine Fälligkeit (ohne Datum)");
  TDateTime due = 0;
  if (!TryStrToDate(Trim(datum), due))
    return {};
  // The difference contains the time of day of now. A payment due in 2.25 days, seen at 18:00,
  // shows as 2.
  return QStringLiteral("In ") + IntToStr(Round(due - now)) + QStringLiteral(" Tagen fällig.");
}

QString PaymentPositionText(int row, int count) {
  return QStringLiteral(" Zahlung ") + IntToStr(row + 1) + QStringLiteral(" von ") + IntToStr(count);
}

QString PaymentDeleteQuestion(const TCSVTableList& table, int index) {
  QString text = ValueOf(table, "Buchungstext", index);
  // Character 2 stands for a line break inside the stored text and is turned into a real one for
  // the message.
  text.replace(QChar(2), u'\n');
  return QStringLiteral("Wollen Sie die gewählte Buchung\n\n") + text + QStringLiteral("\n\nvom ") +
         ValueOf(table, "Datum", index) + QStringLiteral(" wirklich löschen?");
}

QVector<YearPlanRow> BuildYearPlan(const TCSVTableList& table, const QList<int>& records) {
  std::array<TStringList, 12> months;
  for (TStringList& lines : months) {
    // Each line begins with the day of the month, so sorting the texts puts the payments of a
    // month in order of their day.
    lines.SetSorted(true);
    lines.Duplicates = TDuplicates::dupAccept;  // two equal payments are paid twice
    lines.SetCaseSensitive(false);
  }
  for (const int index : records) {
    if (index < 0 || index >= table.DataList.Count())
      continue;
    const QString datum = ValueOf(table, "Datum", index);
    TDateTime date = 0;
    if (!TryStrToDate(Trim(datum), date))
      continue;
    const QString repeat = ValueOf(table, "Wiederholung", index);
    // Empty values keep their place between the separators, so an item's number never shifts. The
    // order must match kLineColumns, with the date added in front as the first item.
    const QString rest = QStringList{ValueOf(table, "Aus", index),
                                     ValueOf(table, "Buchungstext", index),
                                     ValueOf(table, "Kategorie", index),
                                     ValueOf(table, "Empfänger", index),
                                     repeat,
                                     ValueOf(table, "Person", index)}
                             .join(QChar(1));
    const auto add = [&](int month) {
      months[month - 1].Add(datum.left(2) + u'.' + IntToStr(month) + QChar(1) + rest);
    };
    // Repetitions by whole months fall into 12 / step months from the month of their date.
    for (const TWiederholung& rep : Wiederholungen()) {
      if (rep.Name != repeat || rep.StepMonths <= 0 || rep.StepDays != 0 || rep.OneOff)
        continue;
      // The month runs from 0 to 11 here and wraps at the year's end. A step of 3 from November
      // gives 11, 2, 5 and 8; a step of 12 gives one month, and a longer step gives none, because
      // 12 / step is 0.
      for (int m = MonthOf(date) - 1, n = 0; n < 12 / rep.StepMonths; ++n, m = (m + rep.StepMonths) % 12)
        add(m + 1);
    }
  }

  QVector<YearPlanRow> rows;
  // A month without payments still gets its title and its sum row.
  for (int m = 1; m <= 12; ++m) {
    YearPlanRow title = Row(YearPlanRow::Month);
    title.cells[0] = FormatDateTime(QStringLiteral("mmmm"), EncodeDate(2000, m, 1));
    rows << title;
    qint64 sum = 0;
    const TStringList& lines = months[m - 1];
    for (int i = 0; i < lines.Count(); ++i) {
      YearPlanRow row = Row(YearPlanRow::Payment);
      // Items are numbered from 1 in GetItem but from 0 in kLineColumns, hence item + 1. Item 1,
      // "Aus", lands in column 7, where the sum below reads it back.
      for (int item = 0; item < int(kLineColumns.size()); ++item)
        row.cells[kLineColumns[item]] = GetItem(QChar(1), lines[i], item + 1);
      sum += ReadAmountCents(row.cells[kAmountColumn]);
      rows << row;
    }
    YearPlanRow total = Row(YearPlanRow::Sum);
    total.cells[kSumLabelColumn] = QStringLiteral("Summe:");
    total.cells[kAmountColumn] = FloatToStr(static_cast<double>(sum) / 100.0);
    rows << total;
  }
  return rows;
}
