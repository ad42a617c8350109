#pragma once
// What the payment planning page shows, without its widgets: the annual and monthly sum of the
// listed payments, the days until the selected one falls due, the delete question and the year
// plan that lays the recurring payments out over the twelve months.
//
// The list is the "Zahlungen" table's SortList, built by SetSortedFilterList for the shown type.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "rtl/DateTime.h"
#include "rtl/Money.h"

class TCSVTableList;

// The sum of "Jahresbetrag" over the listed payments of `type` that carry a date (the "ohne
// Datum" entries are never paid and never count); a payment booked on the other side of the type
// (a transfer in among the expenses) counts against it.
TMoney PaymentAnnualSum(const TCSVTableList& table, const QString& type);
// lbZahlungenSumme: "p.a.: 1.200,00 €, p.m.: 100,00 €"; the monthly part rounded to cents.
QString PaymentSumText(TMoney annual);

// lbTimeTo for a payment's "Datum", counted in calendar days from the day of `now`: "In 3 Tagen
// fällig", "In 1 Tag fällig", "Heute fällig", "Seit 1 Tag fällig", "Seit 320 Tagen fällig";
// "Keine Fälligkeit (ohne Datum)" without a date, empty for a date that does not read.
QString PaymentDueText(const QString& datum, TDateTime now);
// The status bar's " Zahlung 3 von 10".
QString PaymentPositionText(int row, int count);
// The question before record `index` is deleted: its text and date.
QString PaymentDeleteQuestion(const TCSVTableList& table, int index);

// One row of the year plan; its cells follow the columns of the month header (MonthPlanColumns).
struct YearPlanRow {
  enum Kind { Month, Payment, Sum };
  Kind kind = Payment;
  QStringList cells;  // ten cells
};
// The year plan of the listed payments (`records`, record indexes in row order) for `year`: per
// month its full name, then its payments ("dd.mm." with the day of the payment's date, or the
// month's last day where the month is shorter; person, text, category, payee, the amount under
// "Ein" or "Aus" by the side its booking takes, repetition; every payment, equal ones too, ordered
// by their text without regard to case), then "Summe:" under "Empfänger" and the month's sums of
// "Ein" and "Aus" (a side only when the plan has amounts on it; "Aus" when it has none); amounts
// and sums with two decimals and thousands separators. A payment is placed as often as its
// annual amount counts it, so the month sums add up to the annual sum: a repetition of every N
// months ("Monatlich" ... "Jährlich") into 12 / N months from the month of its date, a repetition
// by weeks on its first 52, 26, 17 or 13 dates from its date on, a one-off payment once; entries
// without date, unknown repetitions and dates that do not read are not placed.
QVector<YearPlanRow> BuildYearPlan(const TCSVTableList& table, const QList<int>& records, int year);
