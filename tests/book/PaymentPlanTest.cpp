/*
 * Checks what the payment plan shows: annual and monthly sums, due texts, the delete question and
 * the year plan with its month, payment and sum rows. A test adds payments to a payments table,
 * lists one type by date, then sums the list or builds a plan from the listed record indexes. The
 * listing must follow the adding, because sums and plans are made from the sorted list. The year
 * plan is compared with the steps that move a due payment and with the annual sum, so the three
 * calculations cannot drift apart.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <memory>

#include "book/BookingIndex.h"
#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "book/PaymentEntry.h"
#include "book/PaymentPlan.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"

namespace {

// Values are texts as they stand in the record. The members are filled by position in brace lists,
// so changing their order would silently mix up amounts and dates.
struct Payment {
  QString type, datum, repeat, aus, ein, jahresbetrag, text;
};

class PaymentPlanTest : public ::testing::Test {
 protected:
  // Owned here; tests with several cases assign a new table, which deletes the old one and its
  // sorted list.
  std::unique_ptr<TCSVTableList> table{NewZahlungenTable()};

  // Appends a payment and returns its record index, which callers use to set the category, a field
  // Payment does not carry. The receipt number is the index plus one.
  int Add(const Payment& p) {
    const int i = table->AddNewRecord();
    table->sfc("Zahlungstyp", p.type, i);
    table->sfc("Beleg", QString::number(i + 1), i);
    if (!p.datum.isEmpty())
      table->sfc("Datum", p.datum, i);
    table->sfc("Wiederholung", p.repeat, i);
    table->sfc("Aus", p.aus, i);
    table->sfc("Ein", p.ein, i);
    table->sfc("Jahresbetrag", p.jahresbetrag, i);
    table->sfc("Buchungstext", p.text, i);
    return i;
  }
  // Rebuilds the sorted list for one type, ordered by date. The day passed is fixed, so the result
  // does not depend on when the test runs.
  void List(const QString& type) { SetSortedFilterList(*table, "Datum", type, QDate(2024, 3, 4)); }
  // Returns record indexes in sorted order: the object kept with a list entry is the index of its
  // record.
  QList<int> Listed() const {
    QList<int> records;
    for (int i = 0; i < table->SortList().Count(); ++i) records << table->SortList().Objects(i);
    return records;
  }
  // The payment rows of one month (1..12) of a year plan, as "day.month|Aus|text"; an amount
  // under "Ein" as "day.month|Ein +amount|text".
  static QStringList MonthLines(const QVector<YearPlanRow>& plan, int month) {
    QStringList lines;
    // Rows do not name their month, so the header rows are counted: after the fourth header,
    // payment rows belong to April. The month argument is therefore 1 to 12.
    int m = 0;
    for (const YearPlanRow& row : plan) {
      if (row.kind == YearPlanRow::Month)
        ++m;
      else if (row.kind == YearPlanRow::Payment && m == month)
        lines << row.cells[1] + "|" + (row.cells[6].isEmpty() ? "" : "Ein +" + row.cells[6]) + row.cells[7] +
                     "|" + row.cells[3];
    }
    return lines;
  }
  // "Summe: <Ein>|<Aus>".
  static QString MonthSum(const QVector<YearPlanRow>& plan, int month) {
    int m = 0;
    for (const YearPlanRow& row : plan) {
      if (row.kind == YearPlanRow::Month)
        ++m;
      else if (row.kind == YearPlanRow::Sum && m == month)
        return row.cells[5] + " " + row.cells[6] + "|" + row.cells[7];
    }
    // Returned when the month has no sum row, a text that no expected sum equals.
    return "<fehlt>";
  }
};

}  // namespace

TEST_F(PaymentPlanTest, SumsCountTheListedTypeWithDateInWholeCents) {
  List(ZtRegelAusgaben);
  // An empty list still gives a complete text with zeros.
  EXPECT_EQ(PaymentSumText(PaymentAnnualSum(*table, ZtRegelAusgaben)), "p.a.: 0,00 €, p.m.: 0,00 €");

  Add({ZtRegelAusgaben, "01.04.2024", "Monatlich", "0,1", "", "1,2", "a"});
  Add({ZtRegelAusgaben, "01.05.2024", "Jährlich", "1234,5", "", "1234,5", "b"});
  // Without an annual amount the payment adds nothing, even though it is listed. The sum is 1,20 +
  // 1234,50 = 1235,70; the income below is filtered out by its type.
  Add({ZtRegelAusgaben, "01.05.2024", "Wöchentlich", "", "", "", "no annual amount"});
  Add({ZtRegelEinnahmen, "01.04.2024", "Monatlich", "", "100", "1200", "other type"});
  List(ZtRegelAusgaben);
  // 0,1 × 12 summed as doubles would miss the cent; 1235,70 / 12 = 102,975 -> 102,98.
  EXPECT_EQ(PaymentAnnualSum(*table, ZtRegelAusgaben).Cents(), 123570);
  EXPECT_EQ(PaymentSumText(TMoney::FromCents(123570)), "p.a.: 1.235,70 €, p.m.: 102,98 €");

  Add({ZtAusgabenOhneDatum, "", ZtAusgabenOhneDatum, "50", "", "600", "template"});
  List(ZtAusgabenOhneDatum);
  // The stored 600 is ignored, because a payment without a date counts as a template and not as
  // planned spending.
  EXPECT_EQ(PaymentAnnualSum(*table, ZtAusgabenOhneDatum).Cents(), 0);
}

TEST_F(PaymentPlanTest, APaymentBookedOnTheOtherSideCountsAgainstTheSum) {
  // The side is decided by category as well as field. A transfer from the savings account brings
  // money in and lowers the expenses: 8400 - 1200 = 7200. An ordinary expense held in "Ein" is
  // still an expense and raises them to 9600, and a negative amount lowers them.
  const struct {
    QString type, category, aus, ein, jahresbetrag;
    qint64 cents;  // the sum with a monthly 700,00 of the same type
  } cases[] = {
      {ZtRegelAusgaben, "Umbuchung von:Sparbuch", "", "100", "1200", 840000 - 120000},
      {ZtRegelAusgaben, "Umbuchung nach:Sparbuch", "100", "", "1200", 840000 + 120000},
      {ZtRegelAusgaben, "Freizeit", "", "100", "1200", 840000 + 120000},  // an expense kept in "Ein"
      {ZtRegelAusgaben, "Freizeit", "-100", "", "-1200", 840000 - 120000},
      {ZtRegelEinnahmen, "Einnahmen:Zins", "", "100", "1200", 840000 + 120000},
  };
  for (const auto& c : cases) {
    table = std::unique_ptr<TCSVTableList>(NewZahlungenTable());
    const bool income = c.type == ZtRegelEinnahmen;
    // The fixed payment of 700 a month sits on the normal side of its type and gives 8400, so the
    // second payment shows by its sign how it was counted.
    Add({c.type, "01.04.2024", "Monatlich", income ? "" : "700", income ? "700" : "", "8400", "fest"});
    table->sfc("Kategorie", c.category,
               Add({c.type, "01.04.2024", "Monatlich", c.aus, c.ein, c.jahresbetrag, "andere"}));
    List(c.type);
    EXPECT_EQ(PaymentAnnualSum(*table, c.type).Cents(), c.cents) << c.category.toStdString();
  }
}

TEST(PaymentDueText, CountsCalendarDaysWithTheRightNumberOfTheNoun) {
  // Three in the afternoon, so that a calculation with fractions of a day would round some cases
  // wrongly. Tomorrow is only nine hours away and must still read "In 1 Tag".
  const TDateTime at15 = FromQDateTime(QDateTime(QDate(2024, 3, 4), QTime(15, 0)));
  // The singular "Tag" belongs to one day in both directions. An empty date gets a text of its
  // own, whereas an unreadable one gives an empty text.
  const struct {
    const char* datum;
    const char* expected;
  } cases[] = {
      {"04.03.2024", "Heute fällig"},
      {"05.03.2024", "In 1 Tag fällig"},
      {"06.03.2024", "In 2 Tagen fällig"},
      {"03.03.2024", "Seit 1 Tag fällig"},
      {"18.04.2023", "Seit 321 Tagen fällig"},
      {"19.04.2023", "Seit 320 Tagen fällig"},
      {"14.03.2024", "In 10 Tagen fällig"},
      {"", "Keine Fälligkeit (ohne Datum)"},
      {"kein Datum", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PaymentDueText(c.datum, at15), QString::fromUtf8(c.expected)) << c.datum;
  // The hour of the day makes no difference.
  for (const QTime time : {QTime(0, 0), QTime(12, 0), QTime(23, 59)}) {
    const TDateTime at = FromQDateTime(QDateTime(QDate(2024, 3, 4), time));
    EXPECT_EQ(PaymentDueText("04.03.2024", at), "Heute fällig") << time.toString().toStdString();
    EXPECT_EQ(PaymentDueText("05.03.2024", at), "In 1 Tag fällig") << time.toString().toStdString();
  }
}

TEST_F(PaymentPlanTest, DeleteQuestionNamesTextAndDate) {
  // Character 2 is the stored line break and has to appear as a real one in the question.
  const int i = Add(
      {ZtRegelAusgaben, "01.04.2024", "Monatlich", "10", "", "120", QString("Miete") + QChar(2) + "April"});
  EXPECT_EQ(PaymentDeleteQuestion(*table, i),
            "Wollen Sie die gewählte Buchung\n\nMiete\nApril\n\nvom 01.04.2024 wirklich löschen?");
  // The zero-based position 2 is shown as 3.
  EXPECT_EQ(PaymentPositionText(2, 10), " Zahlung 3 von 10");
}

TEST_F(PaymentPlanTest, YearPlanPlacesMonthlyQuarterlyAndYearlyPayments) {
  // Quarterly from November also fills February, May and August of the same plan: the plan repeats
  // the pattern over twelve months and does not begin at the first date.
  Add({ZtRegelAusgaben, "15.11.2024", "Alle 3 Monate", "10", "", "40", "Versicherung"});
  Add({ZtRegelAusgaben, "31.01.2024", "Monatlich", "1000,5", "", "12006", "Miete"});
  Add({ZtRegelAusgaben, "31.01.2024", "Monatlich", "1000,5", "", "12006", "Miete"});  // paid twice
  Add({ZtRegelAusgaben, "03.07.2024", "Jährlich", "234", "", "234", "Steuer"});
  List(ZtRegelAusgaben);
  const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2024);

  // Twelve headers and twelve sums, twelve rows for each of the two rents, four for the insurance
  // and one for the tax: 53 rows.
  ASSERT_EQ(plan.size(), 12 * 2 + 12 * 2 + 4 + 1);
  EXPECT_EQ(plan[0].kind, YearPlanRow::Month);
  QStringList names;
  for (const YearPlanRow& row : plan)
    if (row.kind == YearPlanRow::Month)
      names << row.cells[0];
  EXPECT_EQ(names, (QStringList{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August",
                                "September", "Oktober", "November", "Dezember"}));
  // A payment on the 31st falls on the last day of shorter months.
  EXPECT_EQ(MonthLines(plan, 2),
            (QStringList{"15.02.|10,00|Versicherung", "29.02.|1.000,50|Miete", "29.02.|1.000,50|Miete"}));
  EXPECT_EQ(MonthLines(plan, 11),
            (QStringList{"15.11.|10,00|Versicherung", "30.11.|1.000,50|Miete", "30.11.|1.000,50|Miete"}));
  EXPECT_EQ(MonthLines(plan, 4), (QStringList{"30.04.|1.000,50|Miete", "30.04.|1.000,50|Miete"}));
  // The insurance and both rents; identical payments are not merged.
  EXPECT_EQ(MonthLines(plan, 5).size(), 3);
  EXPECT_EQ(MonthLines(plan, 8).size(), 3);
  EXPECT_EQ(MonthLines(plan, 7),
            (QStringList{"03.07.|234,00|Steuer", "31.07.|1.000,50|Miete", "31.07.|1.000,50|Miete"}));
  EXPECT_EQ(MonthLines(plan, 3), (QStringList{"31.03.|1.000,50|Miete", "31.03.|1.000,50|Miete"}));
  // Sums with two decimals, like the amounts above them.
  EXPECT_EQ(MonthSum(plan, 7), "Summe: |2.235,00");
  // 10,00 + 2 × 1000,50 = 2011,00.
  EXPECT_EQ(MonthSum(plan, 2), "Summe: |2.011,00");
  EXPECT_EQ(plan[12 * 2 + 12 * 2 + 4].cells[0], "");  // the December sum row closes the plan

  // In a year that is not a leap year February ends on the 28th.
  EXPECT_EQ(MonthLines(BuildYearPlan(*table, Listed(), 2025), 2),
            (QStringList{"15.02.|10,00|Versicherung", "28.02.|1.000,50|Miete", "28.02.|1.000,50|Miete"}));
}

TEST_F(PaymentPlanTest, YearPlanAndDueStepsAgreeOnAMonthEndPaymentAfterAShortMonth) {
  Add({ZtRegelAusgaben, "31.01.2024", "Monatlich", "800", "", "9600", "Miete"});
  Add({ZtRegelAusgaben, "29.02.2024", "Jährlich", "50", "", "50", "Schaltjahr"});
  // Booked or skipped: rent moves to 29.02., the leap-day payment to 28.02.2025.
  ASSERT_EQ(AdvancePayment(*table, 0), TAdvance::Moved);
  // Stepping changes the stored dates, so it has to happen before the list is built.
  ASSERT_EQ(AdvancePayment(*table, 1), TAdvance::Moved);
  ASSERT_EQ(table->gfc("Datum", 0), "29.02.2024");
  List(ZtRegelAusgaben);
  const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2024);
  // The rent's stored date is now the 29th, yet March shows the 31st: the plan uses the originally
  // planned day, not the day left by the short month.
  EXPECT_EQ(MonthLines(plan, 3), QStringList{"31.03.|800,00|Miete"});
  EXPECT_EQ(MonthLines(plan, 4), QStringList{"30.04.|800,00|Miete"});
  // Stepping the same record must produce the dates the plan has just shown.
  for (const char* next : {"31.03.2024", "30.04.2024"}) {
    AdvancePayment(*table, 0);
    EXPECT_EQ(table->gfc("Datum", 0), next);
  }
  // In a leap year both return to the 29th, although the yearly payment had been moved to
  // 28.02.2025. The rent is still planned for the 31st and is cut to the month's last day.
  EXPECT_EQ(MonthLines(BuildYearPlan(*table, Listed(), 2028), 2),
            (QStringList{"29.02.|50,00|Schaltjahr", "29.02.|800,00|Miete"}));
}

TEST_F(PaymentPlanTest, YearPlanPlacesEveryRepetitionByMonthsFromTheMonthOfItsDate) {
  struct Case {
    QString repeat;
    QList<int> months;
  };
  // Counting starts in December and wraps around: every two months from there gives the even
  // months. The last case has 13 dates, two of them in January, so no month stays empty. A one-off
  // payment appears in its own month, and an unknown repetition is not placed.
  const Case cases[] = {
      {"Alle 2 Monate", {2, 4, 6, 8, 10, 12}},
      {"Alle 3 Monate", {3, 6, 9, 12}},
      {"Alle 4 Monate", {4, 8, 12}},
      {"Alle 6 Monate", {6, 12}},
      {"Jährlich", {12}},
      {"Einmalige Ausgabe", {12}},
      {"Ausgaben ohne Datum", {}},
      {"Täglich", {}},  // unknown
      // 05.12.2024, 02.01.2025, 30.01. ... 06.11.2025
      {"Alle 4 Wochen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    table = std::unique_ptr<TCSVTableList>(NewZahlungenTable());
    Add({ZtRegelAusgaben, "05.12.2024", c.repeat, "7", "", "", "Zahlung"});
    List(ZtRegelAusgaben);
    const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2024);
    QList<int> placed;
    for (int m = 1; m <= 12; ++m)
      if (!MonthLines(plan, m).isEmpty())
        placed << m;
    EXPECT_EQ(placed, c.months) << c.repeat.toStdString();
  }
}

TEST_F(PaymentPlanTest, TheMonthSumsOfTheYearPlanAddUpToTheAnnualSumForEveryRepetition) {
  // An amount with an odd cent makes rounding errors visible: twelve payments must give exactly
  // 120,12.
  const TMoney amount = TMoney::FromCents(1001);
  for (const TWiederholung& rep : Wiederholungen()) {
    // Month ends, a leap day and a mid-month date are the starts where payments could be lost or
    // doubled when placed.
    for (const char* datum : {"31.01.2024", "29.02.2024", "15.11.2024", "31.12.2024"}) {
      table = std::unique_ptr<TCSVTableList>(NewZahlungenTable());
      Add({ZtRegelAusgaben, datum, rep.Name, "10,01", "", JahresbetragText(rep.Name, amount), "Zahlung"});
      List(ZtRegelAusgaben);
      const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2024);
      TMoney sums;
      int lines = 0;
      for (int m = 1; m <= 12; ++m) {
        lines += MonthLines(plan, m).size();
        // The part after the bar is the "Aus" sum. It is read back from the displayed text, so
        // formatting is checked along with the calculation.
        sums += TMoney::FromText(MonthSum(plan, m).section('|', 1)).value();
      }
      const std::string what = rep.Name.toStdString() + " " + datum;
      // The number of rows must equal the factor behind the annual amount, so both sides count 17
      // payments for three weeks.
      EXPECT_EQ(lines, rep.Factor) << what;
      EXPECT_EQ(sums, amount * rep.Factor) << what;
      EXPECT_EQ(sums, PaymentAnnualSum(*table, ZtRegelAusgaben)) << what;
    }
  }
  // Weekly from 20.01.: twice in that January, and the 51st and 52nd dates are 05. and 12.01.
  table = std::unique_ptr<TCSVTableList>(NewZahlungenTable());
  Add({ZtRegelAusgaben, "20.01.2025", "Wöchentlich", "5", "", "260", "Markt"});
  List(ZtRegelAusgaben);
  const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2025);
  EXPECT_EQ(MonthLines(plan, 1), (QStringList{"05.01.|5,00|Markt", "12.01.|5,00|Markt", "20.01.|5,00|Markt",
                                              "27.01.|5,00|Markt"}));
  // February has the 3rd, 10th, 17th and 24th: 4 × 5,00 = 20,00.
  EXPECT_EQ(MonthSum(plan, 2), "Summe: |20,00");
}

TEST_F(PaymentPlanTest, YearPlanShowsEachPaymentAndItsSumOnTheSideItIsBooked) {
  struct Line {
    Payment payment;
    QString category;
  };
  // The "Ein" and "Aus" amounts are summed separately, not offset as in the annual sum: 700 + 50 =
  // 750 goes out and 100 comes in. The payment with the unreadable date is left out of rows and
  // sum. With no payments the sum shows 0,00 under "Aus", even for income.
  const struct {
    const char* what;
    QString type;
    QList<Line> lines;
    QStringList april;
    QString aprilSum;
  } cases[] = {
      {"income",
       ZtRegelEinnahmen,
       {{{ZtRegelEinnahmen, "01.01.2024", "Monatlich", "", "2000", "24000", "Gehalt"}, "Einnahmen:Lohn"},
        {{ZtRegelEinnahmen, "xx.01.2024", "Monatlich", "", "5", "60", "kaputt"}, "Einnahmen"}},
       {"01.04.|Ein +2.000,00|Gehalt"},
       "Summe: 2.000,00|"},
      {"expenses with a transfer in and out",
       ZtRegelAusgaben,
       {{{ZtRegelAusgaben, "03.01.2024", "Monatlich", "700", "", "8400", "Miete"}, "Wohnung"},
        {{ZtRegelAusgaben, "05.01.2024", "Monatlich", "", "100", "1200", "vom Sparbuch"},
         "Umbuchung von:Sparbuch"},
        {{ZtRegelAusgaben, "07.01.2024", "Monatlich", "50", "", "600", "aufs Sparbuch"},
         "Umbuchung nach:Sparbuch"}},
       {"03.04.|700,00|Miete", "05.04.|Ein +100,00|vom Sparbuch", "07.04.|50,00|aufs Sparbuch"},
       "Summe: 100,00|750,00"},
      // An expense of an older file kept in "Ein" is booked as an expense.
      {"expense kept in Ein",
       ZtRegelAusgaben,
       {{{ZtRegelAusgaben, "03.01.2024", "Monatlich", "", "30", "360", "Verein"}, "Freizeit"}},
       {"03.04.|30,00|Verein"},
       "Summe: |30,00"},
      {"no payment", ZtRegelEinnahmen, {}, {}, "Summe: |0,00"},
  };
  for (const auto& c : cases) {
    table = std::unique_ptr<TCSVTableList>(NewZahlungenTable());
    // Add runs first as an argument and supplies the record index for the category, which decides
    // the side on which the payment appears.
    for (const Line& line : c.lines) table->sfc("Kategorie", line.category, Add(line.payment));
    List(c.type);
    const QVector<YearPlanRow> plan = BuildYearPlan(*table, Listed(), 2024);
    EXPECT_EQ(MonthLines(plan, 4), c.april) << c.what;
    EXPECT_EQ(MonthSum(plan, 4), c.aprilSum) << c.what;
  }
}
