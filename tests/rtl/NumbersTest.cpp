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
    double value = -99;
    EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.ok ? c.value : 0.0) << c.text;
  }
  EXPECT_THROW(StrToFloat("1.5"), EConvertError);
  EXPECT_DOUBLE_EQ(StrToFloatDef("x", 4.5), 4.5);
}

TEST(Numbers, ExplicitSettingsChooseTheSeparator) {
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
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat2(c.value), c.fixed2) << c.fixed2;
    EXPECT_EQ(FormatNumber2(c.value), c.number2) << c.number2;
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
  for (const auto& c : cases) {
    EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Trunc(c.value), c.truncated) << c.value;
  }
  EXPECT_THROW(Round(1e19), Exception);
  EXPECT_THROW(Trunc(std::numeric_limits<double>::quiet_NaN()), Exception);
}

TEST(Numbers, RoundToCentsSendsTiesToEven) {
  const struct {
    double value, cents;
  } cases[] = {
      {0.125, 0.12}, {0.135, 0.14},   {2.675, 2.68},     {-0.125, -0.12}, {1.005, 1.00},
      {0.115, 0.12}, {12.344, 12.34}, {-12.346, -12.35}, {100, 100},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundToCents(c.value), c.cents) << c.value;
}

TEST(Numbers, TryParseCentsRoundsTheDecimalText) {
  const struct {
    const char* text;
    bool ok;
    qint64 cents;
  } cases[] = {
      {"2,675", true, 268},
      {"0,125", true, 12},
      {"0,135", true, 14},
      {"0,145", true, 14},
      {"0,1251", true, 13},
      {"-0,005", true, 0},
      {"-2,675", true, -268},
      {"0,0051", true, 1},
      {"1.234,56", true, 123456},
      {"1234,56", true, 123456},
      {"1.234.567,891", true, 123456789},
      {"-3", true, -300},
      {"+7", true, 700},
      {" 12,5 €", true, 1250},
      {"12,50€", true, 1250},
      {",5", true, 50},
      {"5,", true, 500},
      {"0", true, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"1.23,4", false, 0},
      {"12.34", false, 0},
      {"1234.567", false, 0},
      {"1.234", true, 123400},
      {"1,2,3", false, 0},
      {"1 234", false, 0},
      {"€", false, 0},
      {"-", false, 0},
      {".123", false, 0},
      {"1..234", false, 0},
      {"12345678901234567", false, 0},
      {"999.999.999.999,99", true, 99'999'999'999'999},
      {"-999999999999,99", true, -99'999'999'999'999},
      {"1.000.000.000.000,00", false, 0},
      {"12.345.678.901.234,56", false, 0},
  };
  for (const auto& c : cases) {
    qint64 cents = -4242;
    EXPECT_EQ(TryParseCents(c.text, cents), c.ok) << c.text;
    EXPECT_EQ(cents, c.ok ? c.cents : -4242) << c.text;
  }
}

TEST(Numbers, EverySumReadsStoredAmountsUpToOneLimit) {
  const struct {
    const char* text;
    qint64 cents;
  } cases[] = {
      {"1234,5", 123450},
      {" -0,29 ", -29},
      {"0,10", 10},
      {"7", 700},
      {"", 0},
      {"  ", 0},
      {"abc", 0},
      {"1.234,56", 0},
      {"2,675", 268},
      {"-", 0},
      {",5", 50},
      {"1e300", 0},
      {"1e5", 10000000},
      {"0000000000000012,50", 1250},
      {"999999999999,99", 99'999'999'999'999},
      {"-999999999999,99", -99'999'999'999'999},
      {"1000000000000", 0},
      {"1234567890123,45", 0},
      {"12345678901234,56", 0},
      {"1e12", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAmountCents(QString(c.text)), c.cents) << c.text;
}

TEST(Numbers, EntriesRefuseWhatTheSumsCannotCount) {
  const struct {
    const char* text;
    bool amount;
    bool refused;
  } cases[] = {
      {"999.999.999.999,99", true, false},
      {"12.345.678.901.234,56", true, true},
      {"-1000000000000", true, true},
      {"abc", false, false},
      {"12,50", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAmountText(c.text), c.amount) << c.text;
    const QString refusal = AmountLimitRefusal(c.text);
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.text;
    if (c.refused) {
      EXPECT_EQ(refusal,
                QString("Der Betrag \"%1\" ist zu groß. Beträge bis 999.999.999.999,99 können gebucht "
                        "werden.")
                    .arg(c.text));
    }
  }
}

TEST(Numbers, CentsToText) {
  EXPECT_EQ(CentsToStr(123456), "1234,56");
  EXPECT_EQ(CentsToStr(-50), "-0,50");
  EXPECT_EQ(CentsToStr(5), "0,05");
  EXPECT_EQ(CentsToStr(0), "0,00");
  EXPECT_EQ(CentsToDisplay(-123456789), "-1.234.567,89");
  EXPECT_EQ(CentsToDisplay(99999), "999,99");
  EXPECT_EQ(CentsToDisplay(std::numeric_limits<qint64>::min()), "-92.233.720.368.547.758,08");
}

// A stored balance is rewritten unless it is exactly the text CentsToStr gives.
TEST(Numbers, IsCentsTextAgreesWithCentsToStr) {
  for (qint64 cents : {qint64(0), qint64(5), qint64(-50), qint64(123456), qint64(-987654321),
                       std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
    EXPECT_TRUE(IsCentsText(CentsToStr(cents), cents)) << cents;
  const struct {
    const char* text;
    qint64 cents;
  } other[] = {{"1234,5", 123450}, {"1.234,56", 123456}, {"-0,00", 0},       {"0,50", -50}, {"", 0},
               {"12,34 ", 1234},   {"012,34", 1234},     {"1234,56", 123457}};
  for (const auto& o : other) EXPECT_FALSE(IsCentsText(QString::fromUtf8(o.text), o.cents)) << o.text;
}
