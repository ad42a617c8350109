#pragma once
// The calendar dialog's month sheet without its widgets: days per month, the weekday and month
// captions, where each day stands in the day grid (Monday first) and which date a click picks.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "rtl/DateTime.h"

// Days of month 1-12 (31 for 1, 3, 5, 7, 8, 10, 12; 30 for 4, 6, 9, 11; February by leap year).
int CalDaysInMonth(int month, int year);
// 1 "So", 2 "Mo" ... 7 "Sa"; any other number an empty text.
QString WeekdayShortName(int n);
// The day grid's header row: "Mo" ... "So".
QStringList CalWeekdayCaptions();
// "Jan" ... "Dez" for months 1-12.
QString CalMonthCaption(int month);

struct CalCell {
  int Row = 0;
  int Column = 0;
  bool operator==(const CalCell&) const = default;
};
// The month grid: months 1-6 in row 0, 7-12 in row 1.
CalCell CalMonthCell(int month);
int CalMonthOfCell(const CalCell& cell);

// Rows 1-6 of the day grid (index 0 is row 1): the days as two-digit texts in the columns of their
// weekday, every other cell empty.
using CalDaySheet = std::array<std::array<QString, 7>, 6>;
// The year a year button moves to; the calendar stays within the years a date can have.
int CalStepYear(int year, int delta);
// Column of day 1: Monday 0 ... Sunday 6.
int CalFirstColumn(int year, int month);
CalDaySheet CalFillDays(int year, int month);
// The first cell holding `day` (grid row 1-6); none when the month lacks it.
std::optional<CalCell> CalFindDay(const CalDaySheet& sheet, int day);

// A click on a day-grid cell: the cell's number, or `shownDay` for a cell without one, as a day
// of the shown month; none when that day does not exist.
std::optional<TDateTime> CalClickedDate(int year, int month, int shownDay, const QString& cellText);
