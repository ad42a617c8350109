/*
 * Computes a month's layout as plain data: CalFirstColumn places day 1, CalFillDays writes the
 * days onward from there, and CalFindDay and CalClickedDate lead back from a sheet or its text to
 * a cell or a date. No state passes between calls.
 */
#include "dialogs/MonthCalendar.h"

#include <algorithm>

#include "store/Qv_tools.h"

namespace {
// Bit m set: month m has 31 (kLongMonths) or 30 days (kShortMonths).
constexpr int kLongMonths = 5546;
// 2640 is 2048 + 512 + 64 + 16, so bits 11, 9, 6 and 4 are set.
constexpr int kShortMonths = 2640;
}  // namespace

int CalDaysInMonth(int month, int year) {
  // Without this check month 13 would get February's length, and a negative month would be an
  // invalid shift.
  if (month < 1 || month > 12)
    return 0;
  if (kLongMonths & (1 << month))
    return 31;
  if (kShortMonths & (1 << month))
    return 30;
  return IsLeapYear(year) ? 29 : 28;
}

QString WeekdayShortName(int n) {
  static const QStringList names{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  return n >= 1 && n <= 7 ? names[n - 1] : QString();
}

QStringList CalWeekdayCaptions() {
  QStringList captions;
  for (int n : {2, 3, 4, 5, 6, 7, 1}) captions << WeekdayShortName(n);
  return captions;
}

QString CalMonthCaption(int month) {
  static const QStringList names{"Jan", "Feb", "Mär", "Apr", "Mai", "Jun",
                                 "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

CalCell CalMonthCell(int month) {
  return month <= 6 ? CalCell{0, month - 1} : CalCell{1, month - 7};
}

int CalMonthOfCell(const CalCell& cell) {
  return cell.Row * 6 + cell.Column + 1;
}

int CalStepYear(int year, int delta) {
  return std::clamp(year + delta, 1, 9999);
}

int CalFirstColumn(int year, int month) {
  const int weekday = DayOfWeek(EncodeDate(year, month, 1));
  // DayOfWeek counts from Sunday as 1: May 2026 starts on a Friday, 6, which gives column 4.
  return weekday == 1 ? 6 : weekday - 2;
}

CalDaySheet CalFillDays(int year, int month) {
  CalDaySheet sheet;
  int cell = CalFirstColumn(year, month);
  // The highest cell reached is 6 + 30 = 36, index 5 of the rows, so six rows are enough.
  for (int day = 1; day <= CalDaysInMonth(month, year); ++day, ++cell)
    sheet[cell / 7][cell % 7] = TwoDigitText(day);
  return sheet;
}

std::optional<CalCell> CalFindDay(const CalDaySheet& sheet, int day) {
  const QString text = TwoDigitText(day);
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 7; ++column)
      if (sheet[row][column] == text)
        return CalCell{row + 1, column};
  return std::nullopt;
}

std::optional<TDateTime> CalClickedDate(int year, int month, int shownDay, const QString& cellText) {
  bool isNumber = false;
  const int number = cellText.toInt(&isNumber);
  TDateTime date = 0;
  // An empty cell falls back to shownDay, so day 31 carried into April gives none.
  if (!TryEncodeDate(year, month, isNumber ? number : shownDay, date))
    return std::nullopt;
  return date;
}
