/*
 * Checks the date routines around TDateTime, a day count from 30.12.1899 whose fraction is the
 * time of day: encoding and decoding, month arithmetic, weekdays, parsing and formatting. Parsing
 * depends on the current year when a text leaves out its century or year, so the tests built on
 * the fixture first install a fixed clock. The other tests use explicit dates and need no clock.
 */
#include <gtest/gtest.h>

#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

namespace {
// A calendar date without range checks; rows that expect a failure leave it at zeros.
struct Ymd {
  int y, m, d;
  bool operator==(const Ymd&) const = default;
};
Ymd Decoded(TDateTime v) {
  Ymd r{};
  DecodeDate(v, r.y, r.m, r.d);
  return r;
}
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Ymd.
// Failures then print 29.2.2024 instead of raw bytes.
void PrintTo(const Ymd& v, std::ostream* os) {
  *os << v.d << "." << v.m << "." << v.y;
}

class DateTimeTest : public ::testing::Test {
 protected:
  // The clock is shared by the whole process, so it is set anew before each test of this fixture.
  // Expected years such as 2025 for "01.02" rest on this date.
  void SetUp() override {
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2025, 6, 15), QTime(9, 30, 15, 250))));
  }
};
}  // namespace

TEST(DateTime, SerialNumbersMatchTheRuntime) {
  const struct {
    int y, m, d;
    double serial;
  } cases[] = {{1899, 12, 30, 0},   {1899, 12, 29, -1},   {1900, 1, 1, 2},         {1900, 3, 1, 61},
               {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {9999, 12, 31, 2958465}, {1, 1, 1, -693593}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.serial;
    EXPECT_EQ(Decoded(c.serial), (Ymd{c.y, c.m, c.d}));
  }
  EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
  EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
  // A value no conversion would give here: still 99 after the refused 31 April, it shows that a
  // failed try leaves the output alone.
  TDateTime v = 99;
  EXPECT_FALSE(TryEncodeDate(2024, 4, 31, v));
  EXPECT_EQ(v, 99);
}

TEST(DateTime, EveryDayDecodesToTheNextCalendarDay) {
  QDate expected(1899, 12, 30);
  // The 80000 days run into January 2119, so they cross 1900 and 2100, which have no 29 February,
  // and 2000, which has one.
  for (int serial = 0; serial < 80000; ++serial, expected = expected.addDays(1)) {
    ASSERT_EQ(Decoded(serial), (Ymd{expected.year(), expected.month(), expected.day()})) << serial;
    ASSERT_EQ(FromQDate(expected), serial);
  }
}

TEST(DateTime, TimeOfDay) {
  EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  // Adding 45351 costs the fraction some low bits, yet the milliseconds must still come back as
  // 999.
  const TDateTime v = 45351 + EncodeTime(23, 59, 59, 999);
  int h, n, s, z;
  DecodeTime(v, h, n, s, z);
  EXPECT_EQ((std::array{h, n, s, z}), (std::array{23, 59, 59, 999}));
  // A fraction that rounds to a whole day belongs to the next day.
  const TDateTime almost = 45351.9999999999;
  // The value lies about 9 microseconds before midnight, which rounds to 24:00. Time and date must
  // carry together, or the result would be 00:00 on the wrong day.
  DecodeTime(almost, h, n, s, z);
  EXPECT_EQ((std::array{h, n, s, z}), (std::array{0, 0, 0, 0}));
  EXPECT_EQ(Decoded(almost), (Ymd{2024, 3, 1}));
  // Before 1899 the time is the absolute fraction.
  DecodeTime(-1.25, h, n, s, z);
  // The -1 picks 29.12.1899 and the .25 counts forward from its midnight to 06:00, so -1.25 is a
  // later moment than -1.
  EXPECT_EQ(h, 6);
  EXPECT_EQ(Decoded(-1.25), (Ymd{1899, 12, 29}));
  EXPECT_EQ(FromQDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  EXPECT_EQ(ToQDateTime(45351.75), QDateTime(QDate(2024, 2, 29), QTime(18, 0)));
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, IncMonthKeepsTheDayUnlessTheMonthIsShorter) {
  // The day is cut to the length of the target month, and years carry both ways: 31.1.2024 minus
  // 13 months crosses two year ends to 31.12.2022. A cut day shows in 29.2.2024 plus 12 months,
  // which gives 28.2.2025, while 48 months reach a leap year and keep the 29.
  const struct {
    Ymd from;
    int months;
    Ymd to;
  } cases[] = {
      {{2024, 1, 31}, 1, {2024, 2, 29}},    {{2023, 1, 31}, 1, {2023, 2, 28}},
      {{2024, 2, 29}, 12, {2025, 2, 28}},   {{2024, 2, 29}, 48, {2028, 2, 29}},
      {{2024, 2, 29}, 1, {2024, 3, 29}},    {{2024, 3, 31}, -1, {2024, 2, 29}},
      {{2023, 12, 31}, 2, {2024, 2, 29}},   {{2024, 5, 31}, 1, {2024, 6, 30}},
      {{2024, 1, 31}, -13, {2022, 12, 31}}, {{2023, 11, 15}, 3, {2024, 2, 15}},
      {{2100, 1, 31}, 1, {2100, 2, 28}},    {{2000, 1, 31}, 1, {2000, 2, 29}},
      {{2024, 8, 15}, 0, {2024, 8, 15}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decoded(IncMonth(EncodeDate(c.from.y, c.from.m, c.from.d), c.months)), c.to)
        << c.from.d << "." << c.from.m << "." << c.from.y << " + " << c.months;
  // Without a count one month is added, and the time of day (0.5, noon) is kept.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31) + 0.5), EncodeDate(2024, 2, 29) + 0.5);
}

TEST(DateTime, WeekdaysAndPeriods) {
  EXPECT_EQ(DayOfWeek(0), 7);                        // 30.12.1899 was a Saturday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 29)), 5);  // Thursday
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 3)), 1);   // Sunday
  // The two functions number differently: DayOfWeek runs from Sunday 1 to Saturday 7, DayOfTheWeek
  // from Monday 1 to Sunday 7.
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 3)), 7);
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 4)), 1);
  const TDateTime d = EncodeDate(2024, 2, 14) + 0.3;
  EXPECT_EQ(StartOfTheMonth(d), EncodeDate(2024, 2, 1));
  // The end of a period is its last millisecond, not the next midnight. Comparing text keeps the
  // check independent of the last bits of the double.
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", EndOfTheMonth(d)), "29.02.2024 23:59:59.999");
  EXPECT_EQ(StartOfTheYear(d), EncodeDate(2024, 1, 1));
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", EndOfTheYear(d)), "31.12.2024 23:59:59.999");
  EXPECT_EQ((std::array{YearOf(d), MonthOf(d), DayOf(d)}), (std::array{2024, 2, 14}));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
}

TEST_F(DateTimeTest, StrToDateReadsDayMonthYear) {
  // A missing year is taken from the clock, 2025. Two digits fall into the hundred years that
  // start 50 years before it, 1975 to 2074, so 75 gives 1975 and 74 gives 2074. Four digits are
  // taken literally: 0024 is the year 24.
  const struct {
    const char* text;
    bool ok;
    Ymd date;
  } cases[] = {
      {"01.02.2024", true, {2024, 2, 1}},
      {"1.2.2024", true, {2024, 2, 1}},
      {" 29.02.2024 ", true, {2024, 2, 29}},
      {"01.02", true, {2025, 2, 1}},
      {"01.02.24", true, {2024, 2, 1}},
      {"01.02.75", true, {1975, 2, 1}},
      {"01.02.74", true, {2074, 2, 1}},
      {"01.02.0024", true, {24, 2, 1}},
      {"29.02.2023", false, {}},
      {"31.04.2024", false, {}},
      {"00.01.2024", false, {}},
      {"01.13.2024", false, {}},
      {"01.02.", false, {}},
      {"2024-02-01", false, {}},
      {"", false, {}},
      {"abc", false, {}},
      {"01.02.2024 12:00", false, {}},
      {"01.02.20245", false, {}},
      {"01/02/2024", false, {}},
  };
  for (const auto& c : cases) {
    // Refused texts must leave this value untouched.
    TDateTime v = -5;
    EXPECT_EQ(TryStrToDate(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Decoded(v), c.date) << c.text;
      EXPECT_EQ(StrToDate(c.text), v);
    } else {
      EXPECT_EQ(v, -5) << c.text;
      EXPECT_EQ(StrToDateDef(c.text, 7), 7);
    }
  }
  try {
    StrToDate("32.01.2024");
    FAIL();
  } catch (const EConvertError& e) {
    // The message quotes the text as it was given.
    EXPECT_EQ(e.Message(), "'32.01.2024' ist kein gültiges Datum");
  }
}

// Lists parse their dates by the thousand, and asking the system clock costs a time zone lookup
// each time: a date that names its full year is read without asking the clock at all.
TEST_F(DateTimeTest, OnlyADateWithoutItsFullYearAsksTheClock) {
  struct CountingClock : Clock {
    // Mutable, because now() is const and the test resets the count through a pointer to const.
    mutable int asked = 0;
    QDateTime now() const override {
      ++asked;
      return QDateTime(QDate(2025, 6, 15), QTime(9, 0));
    }
  };
  auto owned = std::make_unique<CountingClock>();
  // InstallClock takes the ownership, so this plain pointer may be used only until another clock
  // is installed.
  const CountingClock* clock = owned.get();
  InstallClock(std::move(owned));
  const struct {
    const char* text;
    int asked;
    Ymd date;
  } cases[] = {{"05.03.2024", 0, {2024, 3, 5}},
               {"5.3.1999", 0, {1999, 3, 5}},
               {"05.03", 1, {2025, 3, 5}},
               {"05.03.24", 1, {2024, 3, 5}},
               {"05.03.80", 1, {1980, 3, 5}}};
  for (const auto& c : cases) {
    // Reset for each row, so the count belongs to the single StrToDate call below.
    clock->asked = 0;
    EXPECT_EQ(Decoded(StrToDate(c.text)), c.date) << c.text;
    EXPECT_EQ(clock->asked, c.asked) << c.text;
  }
  SetUp();  // the clock the other tests stand on
}

TEST_F(DateTimeTest, StrToDateTimeTakesAnOptionalTime) {
  TDateTime v = 0;
  ASSERT_TRUE(TryStrToDateTime("29.02.2024 18:30", v));
  EXPECT_EQ(v, EncodeDate(2024, 2, 29) + EncodeTime(18, 30, 0, 0));
  ASSERT_TRUE(TryStrToDateTime("29.02.2024 18:30:15", v));
  EXPECT_EQ(DateTimeToStr(v), "29.02.2024 18:30:15");
  ASSERT_TRUE(TryStrToDateTime("29.02.2024", v));
  EXPECT_EQ(v, EncodeDate(2024, 2, 29));
  // Hour 24 is out of range, an hour needs its minutes, and a time without a date is refused.
  EXPECT_FALSE(TryStrToDateTime("29.02.2024 24:00", v));
  EXPECT_FALSE(TryStrToDateTime("29.02.2024 18", v));
  EXPECT_FALSE(TryStrToDateTime("18:30", v));
}

TEST_F(DateTimeTest, TodayAndNowComeFromTheClock) {
  // Date() drops the clock's 09:30:15.250, while Now() keeps it to the millisecond.
  EXPECT_EQ(Date(), EncodeDate(2025, 6, 15));
  EXPECT_EQ(FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", Now()), "15.06.2025 09:30:15.250");
}

TEST(DateTime, FormatDateTimeTokens) {
  const TDateTime thursday = EncodeDate(2024, 2, 29) + EncodeTime(7, 5, 9, 42);
  const TDateTime march = EncodeDate(2024, 3, 3);
  // "mm" means minutes after an hour and the month elsewhere: "hh:mm" gives 07:05, "mm" alone 02.
  // "/" yields the date separator, here a dot, and quoted text is copied. "c" leaves out the time
  // at midnight, which is why march shows only its date.
  const struct {
    const char* format;
    TDateTime value;
    const char* text;
  } cases[] = {
      {"dd.mm.yyyy", thursday, "29.02.2024"},
      {"d.m.yy", march, "3.3.24"},
      {"ddd, d. mmm yyyy", thursday, "Do, 29. Feb 2024"},
      {"dddd, d. mmmm", march, "Sonntag, 3. März"},
      {"mmm", march, "Mär"},
      {"hh:mm", thursday, "07:05"},
      {"h:m:s", thursday, "7:5:9"},
      {"hh:nn:ss,zzz", thursday, "07:05:09,042"},
      {"yyyy/mm/dd", thursday, "2024.02.29"},
      {"'am' d\"m\"", thursday, "am 29m"},
      {"mm", thursday, "02"},
      {"c", march, "03.03.2024"},
      {"c", thursday, "29.02.2024 07:05:09"},
      {"ddddd", thursday, "29.02.2024"},
      {"t", thursday, "07:05"},
      {"DD.MM.YYYY", thursday, "29.02.2024"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(DateToStr(march), "03.03.2024");
  EXPECT_EQ(TimeToStr(thursday), "07:05:09");
}

TEST(DateTime, SettingsWithoutNamesGiveEmptyNames) {
  // Only the separators and short formats are filled in; the day and month names stay empty.
  TFormatSettings bare;
  bare.DateSeparator = QLatin1Char('.');
  bare.TimeSeparator = QLatin1Char(':');
  bare.ShortDateFormat = "dd.mm.yyyy";
  bare.ShortTimeFormat = "hh:mm";
  const TDateTime v = EncodeDate(2024, 2, 29);
  // Name tokens then yield nothing, with no fallback to other names, while numeric dates still
  // format and parse.
  EXPECT_EQ(FormatDateTime("[ddd][dddd][mmm][mmmm] dd/mm", v, bare), "[][][][] 29.02");
  EXPECT_EQ(DateToStr(v, bare), "29.02.2024");
  TDateTime read;
  ASSERT_TRUE(TryStrToDate("29.02.2024", read, bare));
  EXPECT_EQ(read, v);
}
