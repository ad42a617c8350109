/*
 * Runs the number readers and writers against tables of input and expected result. Reading comes
 * in three forms that must agree on what is a number: a Try function that returns a bool, a
 * throwing one, and one that falls back to a default. Writing covers the general format and the
 * fixed and grouped ones, where ties round away from zero, while Round sends them to the even
 * neighbour. Unless settings are passed, the decimal separator is the comma.
 */
#include <gtest/gtest.h>

#include <limits>

#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

TEST(Numbers, StrToFloatReadsTheGermanDecimalSeparatorOnly) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1,5", true, 1.5}, {" -2,25 ", true, -2.25}, {"+3", true, 3},         {",5", true, 0.5},
      {"5,", true, 5},    {"1E3", true, 1000},      {"1,5e-2", true, 0.015}, {"\t7\r\n", true, 7},
      {"1.5", false, 0},  {"1.000", false, 0},      {"1.000,5", false, 0},   {"", false, 0},
      {"abc", false, 0},  {"1e", false, 0},         {"1,2,3", false, 0},     {"-", false, 0},
      {"inf", false, 0},  {"1 000", false, 0},      {"12€", false, 0},       {",", false, 0},
  };
  for (const auto& c : cases) {
    // The start value -99 appears nowhere in the table, so a reader that reports success without
    // storing its result fails the comparison below.
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    // ReadNumber has no way to report failure: refused text such as "1.000" counts as 0, not as 1
    // or 1000.
    EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.ok ? c.value : 0.0) << c.text;
  }
  EXPECT_THROW(StrToFloat("1.5"), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 4.5), 4.5);
}

TEST(Numbers, ExplicitSettingsChooseTheSeparator) {
  // The settings are held by value, so the changed separator applies just to the calls that are
  // given dot.
  TFormatSettings dot = TFormatSettings::German();
  dot.DecimalSeparator = QLatin1Char('.');
  EXPECT_DOUBLE_EQ(StrToFloat("1.5", dot), 1.5);
  EXPECT_EQ(FloatToStr(2.25, dot), "2.25");
}

TEST(Numbers, StrToInt) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {" 42 ", true, 42},
      {"-7", true, -7},
      {"+7", true, 7},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},
      {"1.0", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"$", false, 0},
      {"- 1", false, 0},
  };
  // Hexadecimal input is taken as a 32-bit pattern, so "$FFFFFFFF" gives -1, while decimal input
  // must fit the signed range: "2147483648" is one too many and is refused.
  for (const auto& c : cases) {
    int value = -99;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", 5), 5);
  EXPECT_EQ(StrToInt64Def("9223372036854775807", 0), std::numeric_limits<qint64>::max());
  EXPECT_EQ(StrToInt64Def("-9223372036854775808", 0), std::numeric_limits<qint64>::min());
  // One above the largest 64-bit value must give the default 3, not wrap round to a negative
  // number.
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(IntToStr(-1234567), "-1234567");
}

TEST(Numbers, FloatToStrGeneralFormat) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0,1"},
      {12.5, "12,5"},
      {-12, "-12"},
      {0.1 + 0.2, "0,3"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {1234.5, "1234,5"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.9, "1E15"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {100000000000000000000.0, "1E20"},
      {1.23456789012345678e20, "1,23456789012346E20"},
      {0.0001, "0,0001"},
      {0.00012345, "0,00012345"},
      {0.00001, "1E-5"},
      {-1.5e-10, "-1,5E-10"},
  };
  // Output is cut to 15 significant digits, which hides binary noise: 0.1 + 0.2 gives "0,3". The
  // form is chosen after that rounding, so 999999999999999.9 becomes "1E15" although it lies below
  // 1e15. At the small end 0.0001 is still plain and 0.00001 is "1E-5".
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(Numbers, FixedAndGroupedFormats) {
  const struct {
    double value;
    const char* fixed2;
    const char* number2;
  } cases[] = {
      {0, "0,00", "0,00"},
      {1234.5, "1234,50", "1.234,50"},
      {-1234.5, "-1234,50", "-1.234,50"},
      {-1234567.891, "-1234567,89", "-1.234.567,89"},
      {999.999, "1000,00", "1.000,00"},
      {123456, "123456,00", "123.456,00"},
      {100, "100,00", "100,00"},
      {-0.5, "-0,50", "-0,50"},
      {-0.001, "0,00", "0,00"},  // no negative zero
      {0.005, "0,01", "0,01"},
      {0.125, "0,13", "0,13"},  // an exact tie rounds away from zero, as Format does
      {2.675, "2,67", "2,67"},  // the double lies below 2,675
      {1e6, "1000000,00", "1.000.000,00"},
  };
  // Grouping has to follow the rounding: 999.999 first becomes 1000,00 and only then needs its
  // thousands dot.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat2(c.value), c.fixed2) << c.fixed2;
    EXPECT_EQ(FormatNumber(c.value, 2), c.number2) << c.number2;
  }
  EXPECT_EQ(FormatFixed(2.5, 0), "3");
  EXPECT_EQ(FormatFixed(1.23456, 3), "1,235");
  EXPECT_EQ(FormatNumber(1234567.0, 0), "1.234.567");
}

TEST(Numbers, RoundSendsTiesToEvenAndTruncCuts) {
  const struct {
    double value;
    qint64 rounded, truncated;
  } cases[] = {
      {0.5, 0, 0},
      {1.5, 2, 1},
      {2.5, 2, 2},
      {-0.5, 0, 0},
      {-1.5, -2, -1},
      {-2.5, -2, -2},
      {2.4999, 2, 2},
      {2.5000001, 3, 2},
      {-2.6, -3, -2},
      {3, 3, 3},
      {4503599627370497.0, 4503599627370497, 4503599627370497},
  };
  // The last row is 2^52 + 1, where doubles are 1 apart. Rounding by adding 0.5 and cutting would
  // turn it into 4503599627370498.
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Trunc(c.value), c.truncated) << c.value;
  }
  // 1e19 lies above the qint64 maximum of about 9.22e18 and NaN has no integer value, so both must
  // throw instead of returning a number.
  EXPECT_THROW(Round(1e19), Exception);
  EXPECT_THROW(Trunc(std::numeric_limits<double>::quiet_NaN()), Exception);
}
