/*
 * Converts TDateTime values, which count days from 30.12.1899 with the time as fraction, to and
 * from calendar fields, Qt types and text. Decoding goes through SplitValue, which rounds to whole
 * milliseconds first, so the date and time functions agree on the day; Compose is its counterpart.
 * Parsing moves one Scanner through ScanDate and, for date-times, ScanTime. Formatting walks a
 * pattern in AppendFormatted, which passes known letter runs to AppendToken; that may call back
 * for a nested pattern. The current date, and with it the reading of short years, comes from
 * TheClock().
 */
#include "rtl/DateTime.h"

#include <cmath>

#include "rtl/Clock.h"
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

namespace {
constexpr qint64 kMSecsPerDay = 86400000;
constexpr qint64 kJulianDayOfZero = 2415019;  // 30.12.1899

// A date-time value as whole days since 30.12.1899 and milliseconds of the day. The day part
// counts toward zero and the time is the absolute fraction, as the runtime splits values before
// 1899 (-1.25 is 29.12.1899 06:00).
struct Split {
  qint64 days;
  qint64 msecs;
};

Split SplitValue(TDateTime value) {
  // The limit of three million days lies beyond the year 9999 and keeps the millisecond total far
  // inside 64 bits.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
    throw EConvertError(QStringLiteral("Ungültiges Datum: %1").arg(value));
  // Rounding the total before splitting lets a time just short of midnight carry into the next
  // day: 0.999999999999 becomes day 1, 0 ms. For 1.25 the total is 108000000, giving day 1 and
  // 21600000 ms, which is 06:00. Values between -1 and 0 land on day 0, so -0.25 reads like 0.25.
  const qint64 total = Round(value * kMSecsPerDay);
  return {total / kMSecsPerDay, (total < 0 ? -total : total) % kMSecsPerDay};
}

// Days and a time of day as one value; before 1899 the time is subtracted, as the runtime does.
TDateTime Compose(qint64 days, qint64 msecs) {
  const double time = static_cast<double>(msecs) / kMSecsPerDay;
  return days < 0 ? days - time : days + time;
}

bool ValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInAMonth(year, month);
}

[[noreturn]] void DateEncodeError() {
  throw EConvertError(QStringLiteral("Ungültiges Argument für Datumskodierung"));
}

// Expects a valid date, because an invalid QDate has no usable Julian day. 1.1.1900 gives 2.
qint64 DaysOf(int year, int month, int day) {
  return QDate(year, month, day).toJulianDay() - kJulianDayOfZero;
}

QDate DateOfDays(qint64 days) {
  return QDate::fromJulianDay(days + kJulianDayOfZero);
}

// Replaces the day and keeps the time of day; Compose picks the sign of the time anew, so the date
// may cross 30.12.1899.
TDateTime WithDate(TDateTime value, int year, int month, int day) {
  return Compose(DaysOf(year, month, day), SplitValue(value).msecs);
}

// Date order from the short date format: the first of d, m and y decides.
enum class DateOrder { DMY, MDY, YMD };
// "dd.mm.yyyy" gives DMY and "yyyy-mm-dd" YMD; a format without any of the three letters counts as
// DMY.
DateOrder OrderOf(const QString& format) {
  for (QChar ch : format) {
    switch (ch.toUpper().unicode()) {
      case 'D':
        return DateOrder::DMY;
      case 'M':
        return DateOrder::MDY;
      case 'Y':
        return DateOrder::YMD;
      default:
        break;
    }
  }
  return DateOrder::DMY;
}

// A cursor over a text it only refers to, so the text must outlive it. The readers skip leading
// blanks, and Char leaves the cursor on a character that does not match, so that alternatives can
// be tried in turn.
class Scanner {
 public:
  explicit Scanner(const QString& text) : s_(text) {}

  void SkipBlanks() {
    while (pos_ < s_.size() && s_[pos_] == QLatin1Char(' ')) ++pos_;
  }
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= s_.size();
  }
  // Up to four digits; `digits` tells how many were given.
  bool Number(int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    while (pos_ < s_.size() && s_[pos_] >= QLatin1Char('0') && s_[pos_] <= QLatin1Char('9')) {
      // A fifth digit fails the whole number, which also keeps the value at 9999 or less.
      if (++digits > 4)
        return false;
      value = value * 10 + (s_[pos_++].unicode() - '0');
    }
    return digits > 0;
  }
  bool Char(QChar ch) {
    SkipBlanks();
    if (pos_ < s_.size() && s_[pos_] == ch) {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  const QString& s_;
  qsizetype pos_ = 0;
};

// Reads two or three numbers with the date separator between them and sets value only if they form
// a real date. Text behind the date is left for the caller to judge.
bool ScanDate(Scanner& scanner, const TFormatSettings& fs, TDateTime& value) {
  int n1, n2, n3 = 0, l1, l2, l3 = 0;
  if (!scanner.Number(n1, l1) || !scanner.Char(fs.DateSeparator) || !scanner.Number(n2, l2))
    return false;
  // The year may be missing, but not after a second separator: with "." as separator "5.3" is
  // accepted and "5.3." is not.
  const bool hasThird = scanner.Char(fs.DateSeparator);
  if (hasThird && !scanner.Number(n3, l3))
    return false;
  const DateOrder order = OrderOf(fs.ShortDateFormat);
  // The clock only when the text needs it: asking it costs a time zone lookup, and lists parse
  // their dates by the thousand.
  const auto currentYear = [] { return TheClock().today().year(); };
  int year, month, day, yearDigits;
  // Without a year both MDY and YMD put the month first. The four digits noted here keep the
  // current year out of the two-digit rule below.
  if (!hasThird) {
    year = currentYear();
    yearDigits = 4;
    if (order == DateOrder::DMY) {
      day = n1;
      month = n2;
    } else {
      month = n1;
      day = n2;
    }
  } else {
    switch (order) {
      case DateOrder::DMY:
        day = n1, month = n2, year = n3, yearDigits = l3;
        break;
      case DateOrder::MDY:
        month = n1, day = n2, year = n3, yearDigits = l3;
        break;
      case DateOrder::YMD:
      default:
        year = n1, month = n2, day = n3, yearDigits = l1;
        break;
    }
  }
  // Two-digit years fall into the 100 years that start 50 years before the current one.
  if (yearDigits <= 2 && year <= 99) {
    // With 2025 as the current year the window starts at 1975: 24 first becomes 1924, lies before
    // the start and moves to 2024, while 80 becomes 1980 and stays.
    const int windowStart = currentYear() - 50;
    year += windowStart / 100 * 100;
    if (year < windowStart)
      year += 100;
  }
  return TryEncodeDate(year, month, day, value);
}

// Hour and minute are required; seconds and milliseconds may be missing and then count as 0.
bool ScanTime(Scanner& scanner, const TFormatSettings& fs, TDateTime& value) {
  int hour, minute, second = 0, msec = 0, digits;
  if (!scanner.Number(hour, digits) || !scanner.Char(fs.TimeSeparator) || !scanner.Number(minute, digits))
    return false;
  if (scanner.Char(fs.TimeSeparator)) {
    if (!scanner.Number(second, digits))
      return false;
    // A point is accepted beside the configured decimal separator. The digits after it are a count
    // of milliseconds, so ".5" means 5 ms.
    if (scanner.Char(fs.DecimalSeparator) || scanner.Char(QLatin1Char('.'))) {
      if (!scanner.Number(msec, digits))
        return false;
    }
  }
  // Checked before EncodeTime, which would throw on these values where the parser has to return
  // false.
  if (hour > 23 || minute > 59 || second > 59 || msec > 999)
    return false;
  value = EncodeTime(hour, minute, second, msec);
  return true;
}

QString Padded(int value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// An index outside the list gives an empty text, so incomplete name lists do no harm to the
// access.
QString NameOf(const QStringList& names, int index) {
  return index >= 0 && index < names.size() ? names[index] : QString();
}

void AppendFormatted(QString& out, const QString& format, TDateTime value, const TFormatSettings& fs,
                     int depth);

// Writes one run of equal letters, where count selects the form: for March "m" gives 3, "mm" 03,
// "mmm" the short name and longer runs the long name. Padding only fills up and never cuts, so "d"
// on the 12th still gives 12.
void AppendToken(QString& out, QChar letter, int count, TDateTime value, const TFormatSettings& fs,
                 int depth) {
  int year, month, day, hour, minute, second, msec;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, msec);
  switch (letter.unicode()) {
    case 'D':
      if (count <= 2) {
        out += Padded(day, count);
      } else if (count == 3) {
        // DayOfWeek counts from 1 for Sunday, so the name lists must begin with Sunday.
        out += NameOf(fs.ShortDayNames, DayOfWeek(value) - 1);
      } else if (count == 4) {
        out += NameOf(fs.LongDayNames, DayOfWeek(value) - 1);
      } else {
        AppendFormatted(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, value, fs, depth + 1);
      }
      break;
    case 'M':
      if (count <= 2) {
        out += Padded(month, count);
      } else {
        out += NameOf(count == 3 ? fs.ShortMonthNames : fs.LongMonthNames, month - 1);
      }
      break;
    case 'Y':
      out += count <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
      break;
    case 'H':
      out += Padded(hour, std::min(count, 2));
      break;
    case 'N':
      out += Padded(minute, std::min(count, 2));
      break;
    case 'S':
      out += Padded(second, std::min(count, 2));
      break;
    case 'Z':
      out += Padded(msec, count == 1 ? 1 : 3);
      break;
    case 'T':
      AppendFormatted(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs, depth + 1);
      break;
    case 'C':
      AppendFormatted(out, fs.ShortDateFormat, value, fs, depth + 1);
      // At exactly midnight "c" writes the date alone, without a blank or a time.
      if (SplitValue(value).msecs != 0) {
        out += QLatin1Char(' ');
        AppendFormatted(out, fs.LongTimeFormat, value, fs, depth + 1);
      }
      break;
    default:
      break;
  }
}

// Copies the pattern to out from left to right, replacing separators and letter runs.
// FormatDateTime starts with depth 0, so the pattern itself and two nested levels are written.
void AppendFormatted(QString& out, const QString& format, TDateTime value, const TFormatSettings& fs,
                     int depth) {
  if (depth > 2)
    return;  // a settings format naming itself ("ddddd" in ShortDateFormat)
  QChar lastToken;
  for (qsizetype i = 0; i < format.size();) {
    const QChar ch = format[i];
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
      const qsizetype end = format.indexOf(ch, i + 1);
      // A quote that is never closed takes the rest of the format as literal text.
      const qsizetype stop = end < 0 ? format.size() : end;
      out += format.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    // "/" and ":" stand for the configured separators; to appear as themselves they must be
    // quoted.
    if (ch == QLatin1Char('/')) {
      out += fs.DateSeparator;
      ++i;
      continue;
    }
    if (ch == QLatin1Char(':')) {
      out += fs.TimeSeparator;
      ++i;
      continue;
    }
    QChar token = ch.toUpper();
    // Characters outside A to Z, umlauts included, are copied as they are.
    if (token.unicode() < 'A' || token.unicode() > 'Z') {
      out += ch;
      ++i;
      continue;
    }
    int count = 1;
    while (i + count < format.size() && format[i + count].toUpper() == token) ++count;
    i += count;
    // "m" right after an hour means minutes ("hh:mm").
    if (token == QLatin1Char('M') && lastToken == QLatin1Char('H'))
      token = QLatin1Char('N');
    // Separators and literals leave lastToken alone, so the "mm" in "hh:mm" still follows the
    // hour. In "hh:mm dd.mm" the second "mm" follows a day and means the month.
    lastToken = token;
    if (QStringLiteral("DMYHNSZTC").contains(token)) {
      AppendToken(out, token, count, value, fs, depth);
    } else {
      out += format.mid(i - count, count);
    }
  }
}
}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 0 days for an impossible month means that no day can be valid in it.
  if (month < 1 || month > 12)
    return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Leaves value untouched when the date does not exist, for example 29.2.2023.
bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
  if (!ValidDate(year, month, day))
    return false;
  value = static_cast<double>(DaysOf(year, month, day));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime value;
  if (!TryEncodeDate(year, month, day, value))
    DateEncodeError();
  return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    throw EConvertError(QStringLiteral("Ungültiges Argument für Zeitkodierung"));
  // The largest sum, 23:59:59.999, is 86399999 ms and fits an int; the result stays below 1. 06:00
  // gives 0.25.
  return static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const QDate date = DateOfDays(SplitValue(value).days);
  year = date.year();
  month = date.month();
  day = date.day();
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  const qint64 ms = SplitValue(value).msecs;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

QDate ToQDate(TDateTime value) {
  return DateOfDays(SplitValue(value).days);
}

QDateTime ToQDateTime(TDateTime value) {
  const Split split = SplitValue(value);
  return QDateTime(DateOfDays(split.days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(split.msecs)));
}

// An invalid date gives 0.0, which callers cannot tell from 30.12.1899.
TDateTime FromQDate(const QDate& date) {
  return date.isValid() ? static_cast<double>(date.toJulianDay() - kJulianDayOfZero) : 0.0;
}

TDateTime FromQDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid())
    return 0.0;
  return Compose(dateTime.date().toJulianDay() - kJulianDayOfZero, dateTime.time().msecsSinceStartOfDay());
}

TDateTime Date() {
  return FromQDate(TheClock().today());
}
TDateTime Now() {
  return FromQDateTime(TheClock().now());
}

QString DateToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, value, fs);
}
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(QStringLiteral("c"), value, fs);
}
QString TimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, value, fs);
}

// The text must hold a date and nothing else but blanks. value is set only on success.
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& fs) {
  Scanner scanner(text);
  TDateTime date;
  if (!ScanDate(scanner, fs, date) || !scanner.AtEnd())
    return false;
  value = date;
  return true;
}

TDateTime StrToDate(const QString& text, const TFormatSettings& fs) {
  TDateTime value;
  if (!TryStrToDate(text, value, fs))
    throw EConvertError(QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
  return value;
}

TDateTime StrToDateDef(const QString& text, TDateTime fallback, const TFormatSettings& fs) {
  TDateTime value;
  return TryStrToDate(text, value, fs) ? value : fallback;
}

// A date is required and a time may follow, so a time alone fails.
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& fs) {
  Scanner scanner(text);
  TDateTime date, time = 0;
  if (!ScanDate(scanner, fs, date))
    return false;
  if (!scanner.AtEnd() && !ScanTime(scanner, fs, time))
    return false;
  if (!scanner.AtEnd())
    return false;
  // The same sign rule as in Compose: before 30.12.1899 the time is subtracted.
  value = date < 0 ? date - time : date + time;
  return true;
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& fs) {
  QString out;
  AppendFormatted(out, format.isEmpty() ? QStringLiteral("c") : format, value, fs, 0);
  return out;
}

TDateTime IncMonth(TDateTime value, int months) {
  int year, month, day;
  DecodeDate(value, year, month, day);
  // Counting months from 0 lets one division handle both directions. January 2024 plus 1 is 24289,
  // giving year 2024 and month 2; minus 1 is 24287, giving 2023 and month 12.
  const int total = year * 12 + (month - 1) + months;
  year = total / 12;
  month = total % 12 + 1;
  // Rejects results outside the years 1 to 9999 before a day is computed.
  if (!ValidDate(year, month, 1))
    DateEncodeError();
  // The day is cut to the length of the new month, so 31.1.2024 plus one month is 29.2.2024, with
  // the time of day kept.
  return WithDate(value, year, month, std::min(day, DaysInAMonth(year, month)));
}

// Qt counts Monday as 1 to Sunday as 7; the remainder turns this into Sunday 1 to Saturday 7.
// DayOfTheWeek below keeps Qt's numbers.
int DayOfWeek(TDateTime value) {
  return ToQDate(value).dayOfWeek() % 7 + 1;
}
int DayOfTheWeek(TDateTime value) {
  return ToQDate(value).dayOfWeek();
}

int YearOf(TDateTime value) {
  return ToQDate(value).year();
}
int MonthOf(TDateTime value) {
  return ToQDate(value).month();
}
int DayOf(TDateTime value) {
  return ToQDate(value).day();
}

TDateTime StartOfTheMonth(TDateTime value) {
  const QDate date = ToQDate(value);
  return EncodeDate(date.year(), date.month(), 1);
}

// The last millisecond of the month, 23:59:59.999, so that a comparison with <= includes times on
// the last day.
TDateTime EndOfTheMonth(TDateTime value) {
  const QDate date = ToQDate(value);
  return Compose(DaysOf(date.year(), date.month(), date.daysInMonth()), kMSecsPerDay - 1);
}

TDateTime StartOfTheYear(TDateTime value) {
  return EncodeDate(ToQDate(value).year(), 1, 1);
}

// Likewise the last millisecond of 31 December.
TDateTime EndOfTheYear(TDateTime value) {
  return Compose(DaysOf(ToQDate(value).year(), 12, 31), kMSecsPerDay - 1);
}
