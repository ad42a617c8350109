/*
 * Supplies the year and month choices, turns a choice into a first and last day, and checks a
 * period before it is accepted. MonthRange does not compare its two ends; TimeRangeError catches a
 * reversed period.
 */
#include "dialogs/TimeRange.h"

#include <algorithm>

#include "store/Qv_tools.h"

QStringList TimeRangeYears(int currentYear) {
  QStringList years;
  for (int year = 2005; year <= std::max(2025, currentYear + 1); ++year) years << QString::number(year);
  return years;
}

QStringList TimeRangeMonths() {
  return {QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
          QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
          QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
          QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
}

TimeRange MonthRange(int startYear, int startMonth, int endYear, int endMonth) {
  // The month's length depends on the year: February 2024 ends on the 29th.
  return {EncodeDate(startYear, startMonth, 1),
          EncodeDate(endYear, endMonth, DaysInAMonth(endYear, endMonth))};
}

QString TimeRangeError(TDateTime from, TDateTime to) {
  if (!IsDate(DateToStr(from)) || !IsDate(DateToStr(to)))
    return QStringLiteral("Bitte geben Sie gültiges Datum ein!");
  // The casts drop the time of day, so 18:00 to 08:00 on one day passes.
  if (static_cast<qint64>(from) > static_cast<qint64>(to))
    return QStringLiteral("Das Enddatum muss hinter dem Anfangsdatum liegen!");
  return {};
}
