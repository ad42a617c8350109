#pragma once
// The runtime's date-time value: days since 30.12.1899 as a double, the fraction being the
// time of day. Texts are "dd.mm.yyyy" read as day, month, year.

#include "rtl/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);  // raises EConvertError for an invalid date
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

QDate ToQDate(TDateTime value);
QDateTime ToQDateTime(TDateTime value);
TDateTime FromQDate(const QDate& date);
TDateTime FromQDateTime(const QDateTime& dateTime);

// Today and now from the program's clock (rtl/Clock.h).
TDateTime Date();
TDateTime Now();

// Date to text in the short date format ("dd.mm.yyyy").
QString DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
// Text to date as the runtime reads it: day, month and year separated by the date separator
// (one- or two-digit day and month; two-digit years in the runtime's century window; the year
// may be left out, then the current year counts); surrounding blanks allowed; a time part is
// not accepted. StrToDate raises EConvertError ("'x' ist kein gültiges Datum").
TDateTime StrToDate(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(const QString& text, TDateTime fallback, const TFormatSettings& fs = FormatSettings());
// Date with an optional time ("dd.mm.yyyy hh:mm[:ss]").
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& fs = FormatSettings());

// Format tokens: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz, "am/pm" is not used,
// quoted text '...' and "..." copied, "/" the date separator, ":" the time separator;
// "c" the short date and the time. With a settings record without names, ddd/dddd/mmm/mmmm give "".
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& fs = FormatSettings());

// Adds months keeping the day of month unless the target month is shorter (then its last day).
TDateTime IncMonth(TDateTime value, int months = 1);
// 1 = Sunday ... 7 = Saturday, as the runtime counts.
int DayOfWeek(TDateTime value);
// 1 = Monday ... 7 = Sunday (ISO).
int DayOfTheWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);  // the last day, 23:59:59.999
TDateTime StartOfTheYear(TDateTime value);
TDateTime EndOfTheYear(TDateTime value);
