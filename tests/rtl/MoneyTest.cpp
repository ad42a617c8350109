#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "rtl/Money.h"

namespace {
constexpr qint64 kNone = std::numeric_limits<qint64>::min();  // the text does not read
}

// What a user types or a statement holds: one reader, rounding on the decimal text.
TEST(Money, ReadsEnteredAmounts) {
  const struct {
    const char* text;
    qint64 cents;
  } cases[] = {
      {"112,3", 11230},
      {"12,30", 1230},
      {"2,675", 268},
      {"0,125", 12},
      {"0,135", 14},
      {"0,145", 14},
      {"0,1251", 13},
      {"-0,005", 0},
      {"-2,675", -268},
      {"0,0051", 1},
      {"1.234,56", 123456},
      {"1234,56", 123456},
      {"-1.234,56", -123456},
      {"1.234.567,891", 123456789},
      {"-3", -300},
      {"+7", 700},
      {" 12,5 €", 1250},
      {"12,50€", 1250},
      {",5", 50},
      {"5,", 500},
      {"0", 0},
      {"1.234", 123400},
      {"999.999.999.999,99", 99'999'999'999'999},
      {"-999999999999,99", -99'999'999'999'999},
      {"abc", kNone},
      {"", kNone},
      {"   ", kNone},
      {"1.23,4", kNone},
      {"12.34", kNone},
      {"1234.567", kNone},
      {"1,2,3", kNone},
      {"1 234", kNone},
      {"€", kNone},
      {"-", kNone},
      {",", kNone},
      {".123", kNone},
      {"1..234", kNone},
      {"1e5", kNone},
      {"12345678901234567", kNone},
      {"1.000.000.000.000,00", kNone},
      {"12.345.678.901.234,56", kNone},
  };
  for (const auto& c : cases) {
    const std::optional<TMoney> read = TMoney::FromText(QString::fromUtf8(c.text));
    EXPECT_EQ(read ? read->Cents() : kNone, c.cents) << c.text;
  }
}

// What a record holds, as every sum counts it: the same reader in its stored form (no thousands
// dots, no "€", the exponent forms the program has always read), 0 for anything else.
TEST(Money, EverySumReadsStoredAmountsUpToOneLimit) {
  const struct {
    const char* text;
    qint64 cents;
  } cases[] = {
      {"1234,5", 123450},
      {" -0,29 ", -29},
      {" 7,1 ", 710},
      {"0,10", 10},
      {"-3,00", -300},
      {"7", 700},
      {"", 0},
      {"  ", 0},
      {"abc", 0},
      {"1.234,56", 0},
      {"12,50 €", 0},
      {"2,675", 268},
      {"-", 0},
      {",5", 50},
      {"1e300", 0},
      {"1e5", 10000000},
      {"1,5E-2", 2},
      {"0000000000000012,50", 1250},
      {"999999999999,99", 99'999'999'999'999},
      {"-999999999999,99", -99'999'999'999'999},
      {"1000000000000", 0},
      {"1234567890123,45", 0},
      {"12345678901234,56", 0},
      {"1e12", 0},
      {"1e20", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMoney::FromStored(QString::fromUtf8(c.text)).Cents(), c.cents) << c.text;
}

TEST(Money, EntriesRefuseWhatTheSumsCannotCount) {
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
    EXPECT_EQ(TMoney::IsAmountText(QString::fromUtf8(c.text)), c.amount) << c.text;
    const QString refusal = TMoney::LimitRefusal(QString::fromUtf8(c.text));
    EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.text;
    if (c.refused) {
      EXPECT_EQ(refusal,
                QString("Der Betrag \"%1\" ist zu groß. Beträge bis 999.999.999.999,99 können gebucht "
                        "werden.")
                    .arg(c.text));
    }
  }
}

// The one writer: two decimals in lists and records, no trailing zeros where a value was always
// written so, " €" when asked.
TEST(Money, WritesEveryStyle) {
  using S = TMoney::Style;
  const struct {
    qint64 cents;
    const char *grouped, *plain, *shortForm;
  } cases[] = {
      {11230, "112,30", "112,30", "112,3"},
      {123456, "1.234,56", "1234,56", "1234,56"},
      {-123456789, "-1.234.567,89", "-1234567,89", "-1234567,89"},
      {-50, "-0,50", "-0,50", "-0,5"},
      {-99'999'999'999'999, "-999.999.999.999,99", "-999999999999,99", "-999999999999,99"},
      {5, "0,05", "0,05", "0,05"},
      {0, "0,00", "0,00", "0"},
      {17000, "170,00", "170,00", "170"},
      {99999, "999,99", "999,99", "999,99"},
      {100000, "1.000,00", "1000,00", "1000"},
      // The lowest figure; below it lies the overflow value, written as a note.
      {std::numeric_limits<qint64>::min() + 1, "-92.233.720.368.547.758,07", "-92233720368547758,07",
       "-92233720368547758,07"},
  };
  for (const auto& c : cases) {
    const TMoney m = TMoney::FromCents(c.cents);
    EXPECT_EQ(m.Text(), c.grouped) << c.cents;
    EXPECT_EQ(m.Text(S::Plain), c.plain) << c.cents;
    EXPECT_EQ(m.Text(S::Short), c.shortForm) << c.cents;
    if (m.WithinLimit()) {  // what is written reads back the same
      EXPECT_EQ(TMoney::FromText(m.Text()), m) << c.cents;
    }
  }
  EXPECT_EQ(TMoney::FromCents(-123450).Text(S::Grouped, true), "-1.234,50 €");
  EXPECT_EQ(TMoney::FromText(QStringLiteral("112,3"))->Text(S::Plain), "112,30");
}

// A stored balance is rewritten unless it is exactly the text the writer gives.
TEST(Money, IsPlainTextAgreesWithThePlainText) {
  for (qint64 cents : {qint64(0), qint64(5), qint64(-50), qint64(123456), qint64(-987654321),
                       std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
    EXPECT_TRUE(TMoney::FromCents(cents).IsPlainText(TMoney::FromCents(cents).Text(TMoney::Style::Plain)))
        << cents;
  const struct {
    const char* text;
    qint64 cents;
  } other[] = {{"1234,5", 123450}, {"1.234,56", 123456}, {"-0,00", 0},       {"0,50", -50}, {"", 0},
               {"12,34 ", 1234},   {"012,34", 1234},     {"1234,56", 123457}};
  for (const auto& o : other)
    EXPECT_FALSE(TMoney::FromCents(o.cents).IsPlainText(QString::fromUtf8(o.text))) << o.text;
}

TEST(Money, ManySmallAmountsSumExactly) {
  const TMoney dime = *TMoney::FromText(u"0,10");
  TMoney sum;
  double floating = 0;
  for (int i = 0; i < 100000; ++i) {
    sum += dime;
    floating += 0.10;
  }
  EXPECT_EQ(sum.Text(), "10.000,00");
  EXPECT_EQ(sum, TMoney::FromCents(1000000));
  EXPECT_NE(floating, 10000.0);  // what the cents are for
  EXPECT_EQ(sum - dime * 99999, dime);
  EXPECT_EQ(-sum + sum, TMoney());
}

TEST(Money, ShareCutsToATenThousandthThenRoundsTiesToEven) {
  const struct {
    qint64 cents, parts, share;
  } cases[] = {{123570, 12, 10298}, {120000, 12, 10000}, {100, 12, 8}, {-100, 12, -8},
               {6, 12, 0},          {18, 12, 2},         {30, 12, 2},  {-30, 12, -2}};
  for (const auto& c : cases)
    EXPECT_EQ(TMoney::FromCents(c.cents).Share(int(c.parts)).Cents(), c.share) << c.cents << "/" << c.parts;
}

// About 92,000 of the largest amounts leave the range of the cents. Such a sum becomes the
// overflow value, stays it through every further step and is written as a note, never as a
// figure with the wrong sign.
TEST(Money, SumsBeyondTheRangeOfTheCentsShowANoteNeverAWrongFigure) {
  const TMoney largest = TMoney::FromCents(kMaxAmountCents);
  TMoney income, expense;
  for (int i = 0; i < 92300; ++i) {
    income += largest;
    expense -= largest;
  }
  const TMoney overflow = TMoney::Overflow();
  const struct {
    const char* name;
    TMoney value;
  } cases[] = {
      {"income", income},
      {"expense", expense},
      {"a step after it", income + TMoney::FromCents(-1)},
      {"taken back", income - largest * 92300},
      {"negated", -expense},
      {"its absolute", expense.Abs()},
      {"a multiple", largest * 100000},
      {"a share of it", income.Share(12)},
      {"a difference", TMoney::FromCents(std::numeric_limits<qint64>::max() / 2) -
                           TMoney::FromCents(-(std::numeric_limits<qint64>::max() / 2) - 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.value.Overflowed());
    EXPECT_EQ(c.value, overflow);
    EXPECT_EQ(c.value.Text(), "Summe zu groß");
    EXPECT_EQ(c.value.Text(TMoney::Style::Plain, true), "Summe zu groß");
    EXPECT_TRUE(c.value.IsPlainText(u"Summe zu groß"));
    EXPECT_FALSE(c.value.WithinLimit());
  }
  // Just inside the range a sum is a figure.
  TMoney most;
  for (int i = 0; i < 92000; ++i) most += largest;
  EXPECT_FALSE(most.Overflowed());
  EXPECT_EQ(most.Cents(), 92000 * kMaxAmountCents);
  EXPECT_FALSE((-most).Overflowed());
}
