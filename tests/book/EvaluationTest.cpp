/*
 * Checks the sums, hits, persons, rows and periods that the evaluation of a booking account
 * yields. The tests build an account in memory, derive category rows from a category list,
 * evaluate it and compare amounts in cents or as text. Many go through EvaluateKonto, which
 * evaluates the account directly and again through its expanded list, where split bookings are
 * replaced by their parts, and demands equal results. Rows and sums are matched by index, so the
 * order of the category list decides which sum a test reads. Tests that depend on today's date set
 * the clock first and reset it at the end.
 */
#include <gtest/gtest.h>

#include "book/BookingBalance.h"
#include "book/BookingFixture.h"
#include "book/Evaluation.h"
#include "book/SplitBooking.h"
#include "rtl/StringList.h"
#include "store/data.h"

namespace {

// A split booking of 100,00 in Wohnung:Miete (Anna, "1.0,00" style amounts included) and Auto (Ben).
void AddSplit(TCSVTableList& konto, const QString& datum) {
  // The new record goes to the end of the table, so its index depends on what the caller put in
  // before. The parts, 1000,00 and 100,00, add up to the 1100,00 in "Aus", which leaves no
  // remainder to be counted without a category. The second part is written "100" with no decimals
  // on purpose of variety in spelling; it must read as 100,00.
  const int i = konto.AddNewRecord();
  konto.sfc("Beleg", "9", i);
  konto.sfc("Datum", datum, i);
  konto.sfc("Buchungstext", "Einkauf", i);
  konto.sfc("Kategorie", KatSplittbuchung, i);
  konto.sfc("Empfänger", "Markt", i);
  konto.sfc("Aus", "1100,00", i);
  konto.sfc("Person", SplittPerson, i);
  konto.sfc(
      "Splittbuchung",
      JoinSplitField({{"Anna", "Miete", "Wohnung:Miete", "1.000,00"}, {"Ben", "Tanken", "Auto", "100"}}), i);
}

// The rows built from this list follow its order, not the order of the argument: {"Essen",
// "Wohnung", "Auto", "Gehalt"} puts Auto in row 0 and Essen in row 1. Expected row indices in the
// tests rest on that.
TStringList Categories(const QStringList& entries) {
  TStringList list(true, TDuplicates::dupIgnore);
  for (const QString& entry : entries) list.Add(entry);
  return list;
}

// Keeps the booking texts of the hits beside the result, in the order of the hits, so a test can
// check which bookings were counted and in what sequence with one comparison.
struct Evaluated {
  EvaluationResult result;
  QStringList texts;
};

// The page evaluates the account itself; that must give exactly what its expanded list gives.
void ExpectSameResult(const EvaluationResult& account, const EvaluationResult& expanded) {
  EXPECT_EQ(account.Total.Cents(), expanded.Total.Cents());
  // The size checks are ASSERTs because the loops after them index both lists with the same i. A
  // failed ASSERT leaves just this helper; the calling test carries on.
  ASSERT_EQ(account.RowSums.size(), expanded.RowSums.size());
  for (int i = 0; i < account.RowSums.size(); ++i)
    EXPECT_EQ(account.RowSums[i].Cents(), expanded.RowSums[i].Cents()) << i;
  ASSERT_EQ(account.Persons.size(), expanded.Persons.size());
  for (int i = 0; i < account.Persons.size(); ++i) {
    EXPECT_EQ(account.Persons[i].Name, expanded.Persons[i].Name);
    EXPECT_EQ(account.Persons[i].Sum.Cents(), expanded.Persons[i].Sum.Cents());
  }
  ASSERT_EQ(account.Hits.size(), expanded.Hits.size());
  for (int i = 0; i < account.Hits.size(); ++i) {
    const EvaluationHit &a = account.Hits[i], &b = expanded.Hits[i];
    // Source is part of the comparison, so both ways must name the same origin for a hit even
    // though the expanded list has more rows than the account once a split booking is in it.
    EXPECT_EQ(QStringList({QString::number(a.Source), a.Person, a.Buchungstext, a.Kategorie, a.Datum,
                           a.Amount.Text()}),
              QStringList({QString::number(b.Source), b.Person, b.Buchungstext, b.Kategorie, b.Datum,
                           b.Amount.Text()}))
        << i;
  }
}

// The options come by value and their Period is overwritten with the whole of 2024, so a period
// set by the caller has no effect here. A test of another period has to call EvaluateAccount
// itself. The same rows and options go into both evaluations, otherwise the comparison would mean
// nothing.
Evaluated EvaluateKonto(const TCSVTableList& konto, const KatWahlRows& rows, EvaluationOptions options) {
  options.Period = {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)};
  const auto expanded = CreateExpandedList(konto);
  Evaluated out{EvaluateAccount(konto, rows, options), {}};
  ExpectSameResult(out.result, Evaluate(*expanded, rows, options));
  for (const EvaluationHit& hit : out.result.Hits) out.texts << hit.Buchungstext;
  return out;
}

}  // namespace

TEST(EvaluationTest, ExpandedListReplacesASplitBookingByItsParts) {
  auto konto = MakeKonto({{"1", "02.01.2024", "Brot", "Essen", "", "3,50"}});
  AddSplit(*konto, "05.01.2024");
  // Taken before expanding: MakeKonto supplied record 0, so the split booking is record 1. Its ID
  // is what both parts must carry later.
  const QString parentID = konto->RecordID(konto->DataList[1]);
  const auto expanded = CreateExpandedList(*konto);
  // One plain booking plus two parts; the split booking itself must not remain, or its amount
  // would count a second time.
  ASSERT_EQ(expanded->DataList.Count(), 3);
  // "Datalink" holds the index of the record in the account, here 0 for the plain booking and 1
  // for both parts. An empty "SplittID" marks a row that is not a part.
  EXPECT_EQ(expanded->gfc("Datalink", 0), "0");
  EXPECT_EQ(expanded->gfc("Aus", 0), "3,50");
  EXPECT_EQ(expanded->gfc("SplittID", 0), "");
  for (int r : {1, 2}) {
    EXPECT_EQ(expanded->gfc("Datalink", r), "1");
    // "SplittID" numbers the parts from 1. It equals the row index here just because one plain
    // booking precedes the parts.
    EXPECT_EQ(expanded->gfc("SplittID", r), QString::number(r));
    EXPECT_EQ(expanded->gfc("Datum", r), "05.01.2024");
    EXPECT_EQ(expanded->gfc("Empfänger", r), "Markt");
    // The parts take over date and recipient from the split booking but not its list of parts, so
    // a part does not look like a split booking again.
    EXPECT_EQ(expanded->gfc("Splittbuchung", r), "");
    EXPECT_EQ(expanded->RecordID(expanded->DataList[r]), parentID);
  }
  EXPECT_EQ(expanded->gfc("Person", 1), "Anna");
  EXPECT_EQ(expanded->gfc("Kategorie", 1), "Wohnung:Miete");
  EXPECT_EQ(expanded->gfc("Aus", 1), "1000,00") << "a part typed with thousands separators counts in full";
  EXPECT_EQ(expanded->gfc("Kategorie", 2), "Auto");
  EXPECT_EQ(expanded->gfc("Aus", 2), "100,00");
}

TEST(EvaluationTest, ExpandedListOfATableNumberedOtherwiseCopiesByFieldName) {
  TCSVTableList old;
  // A header of four fields, joined by the character with code 1, in which "Beleg" does not occur.
  // Copying by column number would put values into the wrong fields of the expanded list.
  old.NewcsvList(QStringList{"Datum", "Kategorie", "Aus", "Person"}.join(QChar(1)));
  const int i = old.AddNewRecord();
  old.sfc("Datum", "03.03.2024", i);
  old.sfc("Kategorie", "Essen", i);
  old.sfc("Aus", "2,00", i);
  const auto expanded = CreateExpandedList(old);
  ASSERT_EQ(expanded->DataList.Count(), 1);
  EXPECT_EQ(expanded->gfc("Datum", 0), "03.03.2024");
  EXPECT_EQ(expanded->gfc("Kategorie", 0), "Essen");
  EXPECT_EQ(expanded->gfc("Aus", 0), "2,00");
  // A field the source table lacks reads as empty instead of failing or picking up a neighbour's
  // value.
  EXPECT_EQ(expanded->gfc("Beleg", 0), "");
}

TEST(EvaluationTest, SumsAreExactAndPartsCountInTheirOwnRows) {
  auto konto = MakeKonto({{"1", "02.01.2024", "a", "Essen", "", "0,10"},
                          {"2", "03.01.2024", "b", "Essen", "", "0,10"},
                          {"3", "04.01.2024", "c", "Essen", "", "0,10"},
                          {"4", "04.01.2024", "alt", "Essen", "", "7,00"},
                          {"5", "06.01.2024", "Lohn", "Gehalt", "2000,00", ""}});
  konto->sfc("Datum", "31.12.2023", 3);  // outside the period
  AddSplit(*konto, "05.01.2024");
  // "Wohnung:Miete" gets no row of its own among the main categories; its amounts go to Wohnung.
  // Four main categories and the row without a category make the five rows checked below.
  const TStringList cats = Categories({"Essen", "Wohnung", "Auto", "Gehalt", "Wohnung:Miete"});
  EvaluationOptions options;
  options.Persons = {"Anna", "Ben", "Carl"};

  const Evaluated all = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  ASSERT_EQ(all.result.RowSums.size(), 5);  // Auto, Essen, Gehalt, Wohnung (sorted list), (ohne Kategorie)
  EXPECT_EQ(all.result.RowSums[1], TMoney::FromCents(30)) << "three times 0,10 is exactly 0,30";
  // Ben's part of 100,00 lands in Auto and Anna's 1000,00 in Wohnung. With the 0,30 of Essen the
  // total is 30 + 10000 + 100000 = 110030 cents. The 7,00 dated 2023 is missing from all of these.
  EXPECT_EQ(all.result.RowSums[0], TMoney::FromCents(10000));
  EXPECT_EQ(all.result.RowSums[3], TMoney::FromCents(100000));
  // Gehalt holds an income only, so its row stays in the result with zero while expenses are
  // evaluated.
  EXPECT_EQ(all.result.RowSums[2], TMoney());
  EXPECT_EQ(all.result.Total, TMoney::FromCents(110030));
  EXPECT_EQ(all.texts, (QStringList{"a", "b", "c", "Miete", "Tanken"})) << "listed in storage order";
  // Hit 3 is the first part. Its Source is the split booking's index in the account: five bookings
  // occupy 0 to 4, so AddSplit wrote record 5.
  EXPECT_EQ(all.result.Hits[3].Source, 5);
  EXPECT_EQ(all.result.Persons[0].Sum, TMoney::FromCents(100000));
  EXPECT_EQ(all.result.Persons[1].Sum, TMoney::FromCents(10000));
  // Carl has no booking but keeps an entry with zero, so the person sums stay aligned with the
  // names in the options.
  EXPECT_EQ(all.result.Persons[2].Sum, TMoney());

  options.Person = "Ben";
  EXPECT_EQ(EvaluateKonto(*konto, MainCategoryRows(cats, false), options).texts, QStringList{"Tanken"});

  // "Alle" lifts the filter on Ben set above; the options are reused, so a leftover filter would
  // hide the salary.
  options.Person = "Alle";
  options.Income = true;
  const Evaluated income = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  EXPECT_EQ(income.texts, QStringList{"Lohn"}) << "split parts carry only expenses";
  EXPECT_EQ(income.result.Total, TMoney::FromCents(200000));

  // A row ticked off counts nothing.
  options.Income = false;
  KatWahlRows rows = MainCategoryRows(cats, false);
  // Row 3 is Wohnung. Unticking it takes its 100000 cents out of the total, 110030 - 100000 =
  // 10030, while the row itself stays in place so that the indices of the others do not move.
  rows[3].Included = false;
  const Evaluated without = EvaluateKonto(*konto, rows, options);
  EXPECT_EQ(without.result.Total, TMoney::FromCents(10030));
  EXPECT_EQ(without.result.RowSums[3], TMoney());
  EXPECT_EQ(EvaluationSumText(without.result.Total), "Summe: 100,30 €");
}

TEST(EvaluationTest, EmptyOrUnreadableDateCountsAsToday) {
  auto konto = MakeKonto({{"1", "", "leer", "Essen", "", "1,00"},
                          {"2", "xx.01.2024", "kaputt", "Essen", "", "2,00"},
                          {"3", "05.01.2024", "gut", "Essen", "", "4,00"}});
  const TStringList cats = Categories({"Essen"});
  // The clock is set to a day inside 2024, the period EvaluateKonto uses, so the two bookings
  // without a usable date fall into it: 1,00 + 2,00 + 4,00 = 7,00.
  StandOn(QDate(2024, 6, 10));
  const Evaluated in2024 = EvaluateKonto(*konto, MainCategoryRows(cats, false), {});
  EXPECT_EQ(in2024.texts, (QStringList{"leer", "kaputt", "gut"}));
  EXPECT_EQ(in2024.result.Total, TMoney::FromCents(700));
  StandOn(QDate(2025, 2, 1));  // today lies outside the period now
  // The same account now yields less: both doubtful dates read as 01.02.2025 and drop out, and
  // only the booking with a real date is left.
  EXPECT_EQ(EvaluateKonto(*konto, MainCategoryRows(cats, false), {}).texts, QStringList{"gut"});
  // Ends the fixed day, so tests that run later in the same process do not inherit it.
  InstallClock(nullptr);
}

TEST(EvaluationTest, MainCategoryChoiceListsItsSubCategories) {
  auto konto = MakeKonto({{"1", "02.01.2024", "Strom", "Wohnung", "", "50,00"},
                          {"2", "03.01.2024", "Miete", "Wohnung:Miete", "", "700,00"},
                          {"3", "04.01.2024", "Bus", "Wohnungsbau", "", "1,00"},
                          {"4", "05.01.2024", "Umzug", "Umbuchung nach:Sparbuch", "", "300,00"}});
  const TStringList cats = Categories(
      {"Wohnung", "Wohnung:Miete", "Wohnung:Strom", "Wohnungsbau", "Umbuchung nach", "", "Gehalt"});
  // Sub categories, the empty name and the transfer category are left out of the main categories;
  // transfers come in through the flag of MainCategoryRows instead.
  EXPECT_EQ(MainCategoriesOf(cats), (QStringList{"Gehalt", "Wohnung", "Wohnungsbau"}));
  // The first row stands for bookings in Wohnung itself, followed by Miete and Strom. Wohnungsbau
  // merely begins with the same letters and must not be taken for a sub category.
  const KatWahlRows rows = SubCategoryRows(cats, "Wohnung");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].Name, "Wohnung (ohne Unterkategorie)");
  EXPECT_EQ(rows[1].Name, "Miete");
  EvaluationOptions options;
  options.Kat = "Wohnung";
  const Evaluated sub = EvaluateKonto(*konto, rows, options);
  // 50,00 sits in the bare category and 700,00 in Miete, while Strom has no booking. The 1,00 of
  // Wohnungsbau and the transfer appear in none of the three.
  EXPECT_EQ(sub.result.RowSums, (QList<TMoney>{TMoney::FromCents(5000), TMoney::FromCents(70000), TMoney()}));

  // With transfers, the outgoing and the incoming ones have a row of their own, once; the
  // bookings without a category the last row.
  const KatWahlRows mains = MainCategoryRows(cats, true);
  // Two transfer rows, three main categories and the row without a category. "Umbuchung von" is
  // present although the category list does not contain it.
  ASSERT_EQ(mains.size(), 6);
  EXPECT_EQ(mains[0].Name, "Umbuchung nach");
  EXPECT_EQ(mains[1].Name, "Umbuchung von");
  EXPECT_EQ(mains[5].Name, KatOhneKategorie);
  // Kat has to fit the rows passed along: it was "Wohnung" for the sub category rows and must
  // change when main category rows are used. The transfer to "Umbuchung nach:Sparbuch" then counts
  // in row 0.
  options.Kat = KatAlleHauptkategorien;
  EXPECT_EQ(EvaluateKonto(*konto, mains, options).result.RowSums[0], TMoney::FromCents(30000));
}

// A part stored as "Auto:" (older data) is a part in "Auto", whichever way the rows are chosen.
TEST(EvaluationTest, AMainCategoryWithAnEmptySubPartCountsAsThatMainCategory) {
  auto konto = MakeKonto({{"1", "02.01.2024", "Waschen", "Auto", "", "10,00"}});
  const int split = konto->AddNewRecord();
  konto->sfc("Datum", "03.01.2024", split);
  konto->sfc("Kategorie", KatSplittbuchung, split);
  konto->sfc("Aus", "45,00", split);
  konto->sfc("Splittbuchung", JoinSplitField({{"", "Öl", "Auto:", "40,00"}, {"", "Brot", "Essen", "5,00"}}),
             split);
  // The list starts with Essen alone; Auto is added because the bookings use it. The "Auto:" of
  // the part brings no entry of its own.
  const TStringList cats = EvaluationCategories(Categories({"Essen"}), konto.get());
  EXPECT_EQ(cats.ToQStringList(), (QStringList{"Auto", "Essen"}));

  // Each case pairs a choice with rows made for it, and each has Auto in row 0. There the plain
  // 10,00 and the part's 40,00 must meet as 50,00; the 5,00 for Essen stays out.
  const struct {
    QString kat;
    KatWahlRows rows;
  } cases[] = {
      {KatAlleHauptkategorien, MainCategoryRows(cats, false)},
      {"Auto", SubCategoryRows(cats, "Auto")},
      {KatAuswahl, KatWahlRows{KatWahlRow{true, "Auto", {}}}},
  };
  for (const auto& c : cases) {
    EvaluationOptions options;
    options.Kat = c.kat;
    const Evaluated evaluated = EvaluateKonto(*konto, c.rows, options);
    EXPECT_EQ(evaluated.result.RowSums[0], TMoney::FromCents(5000)) << c.kat.toStdString();
  }
  EXPECT_EQ(SubCategoryRows(Categories({"Auto", "Auto:", "Auto: "}), "Auto").size(), 1)
      << "no row for an empty sub category";
}

// The page's total with every row of "Alle Hauptkategorien" included (transfers too) is the
// booking list's EIN or AUS for the same period, whatever the bookings carry.
TEST(EvaluationTest, TheTotalIsTheListsInOrOutForThePeriod) {
  // Adds a split booking with freely chosen parts, which need not add up to "Aus". With no "ein"
  // given the field is written empty, so the booking is an expense.
  const auto split = [](TCSVTableList& konto, const QString& aus, const SplitParts& parts,
                        const QString& ein = "") {
    const int i = konto.AddNewRecord();
    konto.sfc("Datum", "10.02.2024", i);
    konto.sfc("Kategorie", KatSplittbuchung, i);
    konto.sfc("Person", SplittPerson, i);
    konto.sfc("Aus", aus, i);
    konto.sfc("Ein", ein, i);
    konto.sfc("Splittbuchung", JoinSplitField(parts), i);
  };
  const struct {
    const char* what;
    std::vector<BookingRow> rows;
    std::function<void(TCSVTableList&)> more;
    // In the last case the booking with both fields filled counts as income alone: 10,00 in, and
    // its 4,00 nowhere. The expenses are then -5,00 + 1000,00 = 995,00, with "1e3" read as one
    // thousand. In the case with the period border, the first and the last day both count, giving
    // 1,00 + 2,00.
    qint64 in, out;  // the list's EIN and AUS in cents
  } cases[] = {
      {"imported: no category at all",
       {{"1", "02.01.2024", "Lastschrift", "", "", "98,00"},
        {"2", "03.01.2024", "Steuererstattung", "", "312,40", ""},
        {"3", "04.01.2024", "Brot", "Essen", "", "2,00"}},
       nullptr,
       31240,
       10000},
      {"uncategorised: blanks, and a period border",
       {{"1", "01.01.2024", "a", "  ", "", "1,00"},
        {"2", "31.12.2024", "b", "Essen", "", "2,00"},
        {"3", "31.12.2023", "vorher", "", "", "500,00"}},
       nullptr,
       0,
       300},
      {"unknown person",
       {{"1", "05.01.2024", "Kino", "Freizeit", "", "62,45"}},
       [](TCSVTableList& k) { k.sfc("Person", "Bärbel-Marie", 0); },
       0,
       6245},
      {"split: parts without category, parts short of the total",
       {{"1", "05.01.2024", "Brot", "Essen", "", "3,00"}},
       [&](TCSVTableList& k) {
         // The expenses of this case are 3,00 + 100,00 + 50,00 + 7,00 = 160,00, and the income is
         // 9,00. What the parts leave over, or the whole amount if there are none, has to end up
         // in a row too, or the row sums would fall short of the total.
         split(k, "100,00", {{"Anna", "Miete", "Wohnung:Miete", "60,00"}, {"Ben", "Rest", "", "40,00"}});
         split(k, "50,00", {{"Anna", "Öl", "Auto", "30,00"}});      // 20,00 left without a part
         split(k, "7,00", {});                                      // no parts at all
         split(k, "", {{"Anna", "Zins", "Bank", "9,00"}}, "9,00");  // carries "Ein"
       },
       900,
       16000},
      {"transfers, both ways",
       {{"1", "05.01.2024", "Sparen", "Umbuchung nach:Sparbuch", "", "200,00"},
        {"2", "06.01.2024", "Zurück", "Umbuchung von:Sparbuch", "50,00", ""},
        {"3", "07.01.2024", "Lohn", "Gehalt", "2000,00", ""}},
       nullptr,
       205000,
       20000},
      {"odd amounts: both fields, a sign, an exponent",
       {{"1", "05.01.2024", "beides", "Essen", "10,00", "4,00"},
        {"2", "06.01.2024", "Gutschrift", "Essen", "", "-5,00"},
        {"3", "07.01.2024", "alt", "Essen", "", "1e3"}},
       nullptr,
       1000,
       99500},
  };
  // Deliberately short: Freizeit, Auto and Bank are used by the bookings but missing here, and
  // EvaluationCategories has to add them so that their amounts find a row.
  const TStringList known = Categories({"Essen", "Gehalt", "Wohnung"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto konto = MakeKonto(c.rows);
    // A case given nullptr holds an empty std::function, and calling that would throw.
    if (c.more)
      c.more(*konto);
    StandOn(QDate(2024, 6, 1));
    TBookingPeriod period;
    period.vonZeitBuchung = "01.01.2024";
    period.BisZeitBuchung = "31.12.2024";
    // The booking list is computed independently of the evaluation. It is held against the literal
    // cents first, then serves as the reference for both directions below.
    const TBookingSummary list = RefreshBookingList(*konto, "Datum", period, QString());
    EXPECT_EQ(list.Income.Cents(), c.in);
    EXPECT_EQ(list.Expense.Cents(), c.out);
    const TStringList cats = EvaluationCategories(known, konto.get());
    for (const bool income : {false, true}) {
      EvaluationOptions options;
      options.Period = {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)};
      options.Income = income;
      // "Bärbel-Marie" is not among these names, yet her booking must still count in the total.
      options.Persons = {"Anna", "Bärbel"};
      const EvaluationResult result = EvaluateAccount(*konto, MainCategoryRows(cats, true), options);
      EXPECT_EQ(result.Total, income ? list.Income : list.Expense) << (income ? "Einnahmen" : "Ausgaben");
      // Adding up the rows shows that no amount is counted in two rows or missing from all of
      // them, which the total alone would not reveal.
      TMoney rows;
      for (const TMoney& sum : result.RowSums) rows += sum;
      EXPECT_EQ(rows, result.Total);
    }
    InstallClock(nullptr);
  }
}

// A person the settings do not know is offered and summed as the bookings name it.
TEST(EvaluationTest, EveryPersonNamedInTheBookingsIsOfferedAndSummed) {
  auto konto = MakeKonto({{"1", "05.01.2024", "Kino", "Freizeit", "", "62,45"},
                          {"2", "06.01.2024", "Buch", "Freizeit", "", "10,00"},
                          {"3", "07.01.2024", "Eis", "Freizeit", "", "3,00"}});
  konto->sfc("Person", "Bärbel-Marie", 0);
  konto->sfc("Person", "Anna", 1);
  const int i = konto->AddNewRecord();
  konto->sfc("Datum", "08.01.2024", i);
  konto->sfc("Kategorie", KatSplittbuchung, i);
  konto->sfc("Person", SplittPerson, i);
  konto->sfc("Aus", "5,00", i);
  konto->sfc("Splittbuchung", JoinSplitField({{"Carl", "Saft", "Freizeit", "5,00"}}), i);
  // The names from the settings come first in their own order, then those found in the bookings.
  // Carl occurs only in a part, and the SplittPerson marker of the split booking is not offered as
  // a person.
  EXPECT_EQ(EvaluationPersons({"Anna", "Bärbel"}, konto.get()),
            (QStringList{"Anna", "Bärbel", "Bärbel-Marie", "Carl"}));

  const TStringList cats = EvaluationCategories(Categories({"Freizeit"}), konto.get());
  EvaluationOptions options;
  // Only the two names from the settings are passed, yet the result has four sums: the evaluation
  // adds the persons it meets. Bärbel keeps her zero and does not receive the amount of
  // Bärbel-Marie.
  options.Persons = {"Anna", "Bärbel"};
  const Evaluated all = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  QStringList sums;
  for (const PersonSum& p : all.result.Persons) sums << p.Name + "=" + p.Sum.Text();
  EXPECT_EQ(sums, (QStringList{"Anna=10,00", "Bärbel=0,00", "Bärbel-Marie=62,45", "Carl=5,00"}));
  options.Person = "Bärbel-Marie";
  EXPECT_EQ(EvaluateKonto(*konto, MainCategoryRows(cats, false), options).texts, QStringList{"Kino"});
}

// An income turned into a split booking keeps its "Ein": the evaluation of the income counts its
// parts in their rows and for their persons, and what they leave of "Ein" without a category.
TEST(EvaluationTest, TheIncomeOfASplitBookingCountsPartByPart) {
  // In the second case the row without a category gets Ben's 100,00 plus the 100,00 by which the
  // parts fall short of 1000,00, together 200,00. The persons get 800,00 and 100,00, since the
  // remainder belongs to nobody. In the third, a negative part lowers its own row and person:
  // 130,00 - 30,00 = 100,00.
  const struct {
    const char* what;
    QString ein, aus;
    SplitParts parts;
    QStringList rows;     // Gehalt, Zinsen, (ohne Kategorie)
    QStringList persons;  // Anna, Ben
  } cases[] = {
      {"parts cover the income",
       "2000,00",
       "2000,00",
       {{"Anna", "Lohn", "Gehalt", "1.200,00"},
        {"Ben", "Bonus", "Gehalt:Bonus", "750,00"},
        {"Ben", "Zins", "Zinsen", "50,00"}},
       {"1.950,00", "50,00", "0,00"},
       {"1.200,00", "800,00"}},
      {"parts short of the income, one without a category",
       "1000,00",
       "900,00",
       {{"Anna", "Lohn", "Gehalt", "800,00"}, {"Ben", "Rest", "", "100,00"}},
       {"800,00", "0,00", "200,00"},
       {"800,00", "100,00"}},
      {"a part given back",
       "100,00",
       "100,00",
       {{"Anna", "Lohn", "Gehalt", "130,00"}, {"Ben", "Zins zurück", "Zinsen", "-30,00"}},
       {"130,00", "-30,00", "0,00"},
       {"130,00", "-30,00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An ordinary expense without a category. It must stay out of the income sums and be all that
    // is left when expenses are evaluated at the end of the loop.
    auto konto = MakeKonto({{"1", "05.01.2024", "Kino", "", "", "10,00"}});
    const int i = konto->AddNewRecord();
    konto->sfc("Datum", "10.02.2024", i);
    konto->sfc("Kategorie", KatSplittbuchung, i);
    konto->sfc("Person", SplittPerson, i);
    konto->sfc("Ein", c.ein, i);
    // "Aus" is filled as well as "Ein", but the booking counts as income only; its "Aus" must not
    // show up among the expenses.
    konto->sfc("Aus", c.aus, i);
    konto->sfc("Splittbuchung", JoinSplitField(c.parts), i);
    const KatWahlRows rows = MainCategoryRows(Categories({"Gehalt", "Zinsen"}), false);
    EvaluationOptions options;
    options.Period = {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)};
    options.Income = true;
    options.Persons = {"Anna", "Ben"};
    const EvaluationResult result = EvaluateAccount(*konto, rows, options);
    QStringList sums, persons;
    for (const TMoney& sum : result.RowSums) sums << sum.Text();
    for (const PersonSum& p : result.Persons) persons << p.Sum.Text();
    EXPECT_EQ(sums, c.rows);
    EXPECT_EQ(persons, c.persons);
    EXPECT_EQ(result.Total, TMoney::FromStored(c.ein)) << "the booking list's EIN";
    options.Income = false;
    EXPECT_EQ(EvaluateAccount(*konto, rows, options).Total.Text(), "10,00") << "none of it an expense";
  }
  // The expanded list gives each part its own income, not the whole.
  auto konto = MakeKonto({});
  AddSplit(*konto, "05.01.2024");
  // The account was empty, so the split booking is record 0. If each part took over the whole
  // "Ein", the total would be 2200,00 instead of 1.100,00.
  konto->sfc("Ein", "1100,00", 0);
  EvaluationOptions options;
  options.Income = true;
  const Evaluated evaluated =
      EvaluateKonto(*konto, MainCategoryRows(Categories({"Wohnung", "Auto"}), false), options);
  EXPECT_EQ(evaluated.result.Total.Text(), "1.100,00");
  EXPECT_EQ(evaluated.texts, (QStringList{"Miete", "Tanken"}));
}

// A name typed with other case or blanks around it is the same person: offered once, summed
// once and found by the person filter, as the category rows match their categories.
TEST(EvaluationTest, ANameDifferingInCaseOrBlanksIsOnePerson) {
  // Annabell is there to catch a comparison by prefix: she begins like Anna but has to remain a
  // person of her own.
  auto konto = MakeKonto({{"1", "05.01.2024", "Kino", "Freizeit", "", "10,00"},
                          {"2", "06.01.2024", "Buch", "Freizeit", "", "2,50"},
                          {"3", "07.01.2024", "Eis", "Freizeit", "", "0,25"},
                          {"4", "08.01.2024", "Bad", "Freizeit", "", "7,00"}});
  konto->sfc("Person", "anna", 0);
  konto->sfc("Person", " Anna ", 1);
  konto->sfc("Person", "Annabell", 2);
  konto->sfc("Person", "BEN ", 3);
  const int i = konto->AddNewRecord();
  konto->sfc("Datum", "09.01.2024", i);
  konto->sfc("Kategorie", KatSplittbuchung, i);
  konto->sfc("Person", SplittPerson, i);
  konto->sfc("Aus", "5,00", i);
  konto->sfc("Splittbuchung",
             JoinSplitField({{"ANNA ", "Saft", "Freizeit", "4,00"}, {"ben", "Brot", "Freizeit", "1,00"}}), i);
  // The first spelling met is the one offered, without blanks at its ends: " anna" merges into
  // "Anna" from the settings, and "BEN " becomes "BEN". The "ben" of the part adds no further
  // entry.
  const QStringList persons = EvaluationPersons({"Anna", " anna", "Dora"}, konto.get());
  EXPECT_EQ(persons, (QStringList{"Anna", "Dora", "Annabell", "BEN"}));

  const TStringList cats = EvaluationCategories(Categories({"Freizeit"}), konto.get());
  EvaluationOptions options;
  options.Persons = persons;
  const Evaluated all = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  QStringList sums;
  for (const PersonSum& p : all.result.Persons) sums << p.Name + "=" + p.Sum.Text();
  // Anna collects 10,00 + 2,50 and the part of 4,00; BEN collects 7,00 and the part of 1,00.
  EXPECT_EQ(sums, (QStringList{"Anna=16,50", "Dora=0,00", "Annabell=0,25", "BEN=8,00"}));

  // The filter text may itself differ in case or carry blanks, as "anna " does, and must find the
  // same three hits. Dora is known but has no booking, so her result is empty rather than that of
  // all persons.
  const struct {
    QString person;
    QStringList texts;
    qint64 cents;
  } cases[] = {
      {"Anna", {"Kino", "Buch", "Saft"}, 1650},
      {"anna ", {"Kino", "Buch", "Saft"}, 1650},
      {"Annabell", {"Eis"}, 25},
      {"BEN", {"Bad", "Brot"}, 800},
      {"Dora", {}, 0},
  };
  for (const auto& c : cases) {
    options.Person = c.person;
    const Evaluated one = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
    EXPECT_EQ(one.texts, c.texts) << c.person.toStdString();
    EXPECT_EQ(one.result.Total.Cents(), c.cents) << c.person.toStdString();
  }
}

TEST(EvaluationTest, PeriodsOfThePeriodList) {
  // The days are chosen where simple subtraction goes wrong: 31.03.2024 has no counterpart in
  // February, January leads back into the previous year, and 365 days before 31.12.2024 is still
  // 2024.
  struct Case {
    int item;
    QDate today;
    QDate from, to;
  } cases[] = {
      {etAktuellesJahr, {2024, 5, 15}, {2024, 1, 1}, {2024, 12, 31}},
      {etLetztesJahr, {2024, 5, 15}, {2023, 1, 1}, {2023, 12, 31}},
      {etLetztesJahr, {2024, 12, 31}, {2023, 1, 1}, {2023, 12, 31}},  // a leap year's last day
      {etAktuellerMonat, {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
      {etLetzterMonat, {2024, 1, 31}, {2023, 12, 1}, {2023, 12, 31}},
      {etLetzterMonat, {2024, 3, 31}, {2024, 2, 1}, {2024, 2, 29}},
      {etQuartal2, {2024, 1, 5}, {2024, 4, 1}, {2024, 6, 30}},
      {etQuartal4, {2024, 1, 5}, {2024, 10, 1}, {2024, 12, 31}},
  };
  for (const Case& c : cases) {
    // The half day makes it noon, so the time of day must not shift the first or last date of a
    // period.
    const EvaluationPeriod p = PeriodOfTime(c.item, FromQDate(c.today) + 0.5);
    EXPECT_EQ(ToQDate(p.From), c.from) << c.item << " " << c.today.toString().toStdString();
    EXPECT_EQ(ToQDate(p.To), c.to) << c.item << " " << c.today.toString().toStdString();
  }
  const EvaluationPeriod whole = PeriodOfTime(etGanzerZeitraum, EncodeDate(2024, 5, 15) + 0.5);
  EXPECT_EQ(ToQDate(whole.From), QDate(1990, 1, 1));
  // Without an account the whole period ends exactly one day after the given moment, time of day
  // included.
  EXPECT_DOUBLE_EQ(whole.To, EncodeDate(2024, 5, 16) + 0.5);
  // The free period takes its dates from the arguments, so the 0 passed as today does not matter.
  const EvaluationPeriod free = PeriodOfTime(etZeitraum, 0, EncodeDate(2024, 2, 3), EncodeDate(2024, 2, 4));
  EXPECT_EQ(ToQDate(free.To), QDate(2024, 2, 4));
  // etZeitraum is the last entry and counting starts at 0. The check fails if the list of texts
  // and the constants get out of step.
  EXPECT_EQ(EvaluationTimeItems().size(), etZeitraum + 1);
}

// A category typed with other case or blanks around it is still that category: each booking counts
// in exactly one row, never twice and never in none, so the rows add up to the list's "AUS".
TEST(EvaluationTest, CategoriesDifferingInCaseOrBlanksCountOnceInOneRow) {
  // Bookings a to d are spellings of Essen, 10,00 + 1,00 + 2,00 + 16,00 = 29,00. Tanken gets 8,00
  // + 4,00 + 32,00 = 44,00, and with the 64,00 of the bare "Auto " the main category reaches
  // 108,00.
  auto konto = MakeKonto({{"1", "05.01.2024", "a", "Essen", "", "10,00"},
                          {"2", "06.01.2024", "b", "essen", "", "1,00"},
                          {"3", "07.01.2024", "c", "Essen ", "", "2,00"},
                          {"4", "08.01.2024", "d", " Essen", "", "16,00"},
                          {"5", "09.01.2024", "e", "Auto:Tanken", "", "8,00"},
                          {"6", "10.01.2024", "f", "Auto:Tanken ", "", "4,00"},
                          {"7", "11.01.2024", "g", "auto: Tanken", "", "32,00"},
                          {"8", "12.01.2024", "h", "Auto ", "", "64,00"}});
  const TStringList cats = EvaluationCategories(Categories({"Essen", "Auto", "Auto:Tanken"}), konto.get());
  // Lists only rows with an amount, so a second row for another spelling of the same category
  // shows up here if it wrongly receives a share. RowSums has to be parallel to the rows.
  const auto rowsOf = [](const KatWahlRows& rows, const EvaluationResult& result) {
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
      if (result.RowSums[i] != TMoney())
        out << rows[i].Name + "=" + result.RowSums[i].Text();
    return out;
  };
  const struct {
    const char* kat;
    KatWahlRows rows;
    QStringList sums;
    qint64 total;
  } cases[] = {
      {"Alle Hauptkategorien", MainCategoryRows(cats, false), {"Essen=29,00", "Auto=108,00"}, 13700},
      {"Auto", SubCategoryRows(cats, "Auto"), {"Auto (ohne Unterkategorie)=64,00", "Tanken=44,00"}, 10800},
      {"Auswahl...",
       {{true, "Essen", {}}, {true, "Auto:Tanken", {}}},
       {"Essen=29,00", "Auto:Tanken=44,00"},
       7300},
      // The choice dialog lists the texts as the bookings spell them.
      {"Auswahl...", {{true, "Essen", {}}, {true, "Essen ", {}}, {true, "essen", {}}}, {"Essen=29,00"}, 2900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kat);
    EvaluationOptions options;
    options.Kat = c.kat;
    const Evaluated evaluated = EvaluateKonto(*konto, c.rows, options);
    EXPECT_EQ(evaluated.result.Total.Cents(), c.total);
    EXPECT_EQ(rowsOf(c.rows, evaluated.result), c.sums);
  }
}

// "Ganzer Zeitraum" reaches every booking of the account: one dated before 1990 or ahead of today
// (a payment booked in advance) counts, and the chart's heading names the dates it reaches.
TEST(EvaluationTest, TheWholePeriodReachesEveryBooking) {
  // The clock and "now" must name the same day: the clock decides how an empty date reads, while
  // "now" decides where the period ends.
  StandOn(QDate(2024, 5, 15));
  const TDateTime now = FromQDate(QDate(2024, 5, 15)) + 0.5;
  // An empty "to" is an invalid QDate and means that no booking extends the period, so its end is
  // checked as now plus one day.
  const struct {
    const char* what;
    std::vector<BookingRow> rows;
    QDate from, to;
    qint64 total;
  } cases[] = {
      {"inside", {{"1", "10.05.2024", "a", "Essen", "", "1,00"}}, {1990, 1, 1}, {}, 100},
      {"before 1990 and ahead",
       {{"1", "15.03.1985", "alt", "Essen", "", "2,00"},
        {"2", "10.05.2024", "a", "Essen", "", "1,00"},
        {"3", "20.12.2026", "Vorausbuchung", "Essen", "", "4,00"}},
       {1985, 3, 15},
       {2026, 12, 20},
       700},
      {"no date reads as today", {{"1", "", "a", "Essen", "", "8,00"}}, {1990, 1, 1}, {}, 800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto konto = MakeKonto(c.rows);
    EvaluationOptions options;
    // Passing the account lets its bookings widen the period, to 15.03.1985 and 20.12.2026 in the
    // second case. It is not narrowed: a single booking from 2024 still leaves the start at 1990.
    options.Period = PeriodOfTime(etGanzerZeitraum, now, 0, 0, konto.get());
    EXPECT_EQ(ToQDate(options.Period.From), c.from);
    if (c.to.isValid())
      EXPECT_EQ(ToQDate(options.Period.To), c.to);
    else
      EXPECT_DOUBLE_EQ(options.Period.To, now + 1);
    const TStringList cats = EvaluationCategories(Categories({"Essen"}), konto.get());
    // Evaluated directly, because EvaluateKonto would replace the period under test with the year
    // 2024.
    EXPECT_EQ(EvaluateAccount(*konto, MainCategoryRows(cats, false), options).Total.Cents(), c.total);
  }
  InstallClock(nullptr);
}
