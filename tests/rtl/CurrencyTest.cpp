/*
 * Checks the fixed-point Currency type, whose raw value counts ten-thousandths: sums stay exact,
 * and conversions round ties to the even neighbour.
 */
#include <gtest/gtest.h>

#include "rtl/Currency.h"

TEST(Currency, ManySmallAmountsSumExactly) {
  Currency sum;
  double floating = 0;
  for (int i = 0; i < 100000; ++i) {
    sum += 0.10;
    floating += 0.10;
  }
  // Each 0.10 adds 1000 raw units, so 100000 of them give 100000000.
  EXPECT_EQ(sum.Raw(), 100000000);
  EXPECT_EQ(sum.ToDouble(), 10000.0);
  EXPECT_EQ(sum.ToCents(), 1000000);
  EXPECT_NE(floating, 10000.0);  // what the currency type is for
}

TEST(Currency, ConversionsRoundTiesToEven) {
  EXPECT_EQ(Currency::FromDouble(1.23456).Raw(), 12346);
  EXPECT_EQ(Currency::FromDouble(-1.23454).Raw(), -12345);
  EXPECT_EQ(Currency::FromDouble(0.00005).Raw(), 0);  // 0,5 of a unit: to the even 0
  EXPECT_EQ(Currency::FromDouble(0.00025).Raw(), 2);
  // A cent is 100 raw units: 12350 is 123.5 cents and goes to the even 124, 12250 is 122.5 and
  // goes to 122.
  const struct {
    qint64 raw, cents;
  } cases[] = {{12345, 123},   {12350, 124},   {12250, 122}, {12351, 124}, {-12350, -124},
               {-12250, -122}, {-12349, -123}, {0, 0},       {-50, 0},     {150, 2}};
  for (const auto& c : cases) EXPECT_EQ(Currency::FromRaw(c.raw).ToCents(), c.cents) << c.raw;
}

TEST(Currency, Arithmetic) {
  const Currency a = Currency::FromCents(1050), b = Currency::FromCents(-250);
  EXPECT_EQ((a + b).ToCents(), 800);
  EXPECT_EQ((a - b).ToCents(), 1300);
  EXPECT_EQ((-a).ToCents(), -1050);
  EXPECT_LT(b, a);
  EXPECT_EQ(a, Currency::FromDouble(10.5));
}
