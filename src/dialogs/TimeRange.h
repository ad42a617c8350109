#pragma once
// What the time-range and print-range dialogs compute, without their widgets: the year and month
// lists, the period a year and month choice stands for, and the OK check.

#include <QString>
#include <QStringList>

#include "rtl/DateTime.h"

// The years offered: 2005 up to the year after `currentYear` (at least up to 2025).
QStringList TimeRangeYears(int currentYear);
// "Januar" ... "Dezember".
QStringList TimeRangeMonths();

struct TimeRange {
  TDateTime From = 0;
  TDateTime To = 0;
};
// From the 1st of the start month to the last day of the end month (months counted from 1).
TimeRange MonthRange(int startYear, int startMonth, int endYear, int endMonth);

// Why OK cannot close the dialog (German), empty when the period is fine. A date that does not
// read back from its text is invalid; the start may equal the end but not follow it.
QString TimeRangeError(TDateTime from, TDateTime to);
