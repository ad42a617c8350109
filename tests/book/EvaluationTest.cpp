#include <gtest/gtest.h>

#include "book/BookingFixture.h"
#include "book/Evaluation.h"
#include "book/SplitBooking.h"
#include "rtl/StringList.h"
#include "store/data.h"

namespace {

// A split booking of 100,00 in Wohnung:Miete (Anna, "1.0,00" style amounts included) and Auto (Ben).
void AddSplit(TCSVTableList& konto, const QString& datum) {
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

TStringList Categories(const QStringList& entries) {
  TStringList list(true, TDuplicates::dupIgnore);
  for (const QString& entry : entries) list.Add(entry);
  return list;
}

struct Evaluated {
  EvaluationResult result;
  QStringList texts;
};

// The page evaluates the account itself; that must give exactly what its expanded list gives.
void ExpectSameResult(const EvaluationResult& account, const EvaluationResult& expanded) {
  EXPECT_EQ(account.Total.Cents(), expanded.Total.Cents());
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
    EXPECT_EQ(QStringList({QString::number(a.Source), a.Person, a.Buchungstext, a.Kategorie, a.Datum,
                           a.Amount.Text()}),
              QStringList({QString::number(b.Source), b.Person, b.Buchungstext, b.Kategorie, b.Datum,
                           b.Amount.Text()}))
        << i;
  }
}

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
  const QString parentID = konto->RecordID(konto->DataList[1]);
  const auto expanded = CreateExpandedList(*konto);
  ASSERT_EQ(expanded->DataList.Count(), 3);
  EXPECT_EQ(expanded->gfc("Datalink", 0), "0");
  EXPECT_EQ(expanded->gfc("Aus", 0), "3,50");
  EXPECT_EQ(expanded->gfc("SplittID", 0), "");
  for (int r : {1, 2}) {
    EXPECT_EQ(expanded->gfc("Datalink", r), "1");
    EXPECT_EQ(expanded->gfc("SplittID", r), QString::number(r));
    EXPECT_EQ(expanded->gfc("Datum", r), "05.01.2024");
    EXPECT_EQ(expanded->gfc("Empfänger", r), "Markt");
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
  const TStringList cats = Categories({"Essen", "Wohnung", "Auto", "Gehalt", "Wohnung:Miete"});
  EvaluationOptions options;
  options.Persons = {"Anna", "Ben", "Carl"};

  const Evaluated all = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  ASSERT_EQ(all.result.RowSums.size(), 4);  // Auto, Essen, Gehalt, Wohnung (sorted list)
  EXPECT_EQ(all.result.RowSums[1], TMoney::FromCents(30)) << "three times 0,10 is exactly 0,30";
  EXPECT_EQ(all.result.RowSums[0], TMoney::FromCents(10000));
  EXPECT_EQ(all.result.RowSums[3], TMoney::FromCents(100000));
  EXPECT_EQ(all.result.RowSums[2], TMoney());
  EXPECT_EQ(all.result.Total, TMoney::FromCents(110030));
  EXPECT_EQ(all.texts, (QStringList{"a", "b", "c", "Miete", "Tanken"})) << "listed in storage order";
  EXPECT_EQ(all.result.Hits[3].Source, 5);
  EXPECT_EQ(all.result.Persons[0].Sum, TMoney::FromCents(100000));
  EXPECT_EQ(all.result.Persons[1].Sum, TMoney::FromCents(10000));
  EXPECT_EQ(all.result.Persons[2].Sum, TMoney());

  options.Person = "Ben";
  EXPECT_EQ(EvaluateKonto(*konto, MainCategoryRows(cats, false), options).texts, QStringList{"Tanken"});

  options.Person = "Alle";
  options.Income = true;
  const Evaluated income = EvaluateKonto(*konto, MainCategoryRows(cats, false), options);
  EXPECT_EQ(income.texts, QStringList{"Lohn"}) << "split parts carry only expenses";
  EXPECT_EQ(income.result.Total, TMoney::FromCents(200000));

  // A row ticked off counts nothing.
  options.Income = false;
  KatWahlRows rows = MainCategoryRows(cats, false);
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
  StandOn(QDate(2024, 6, 10));
  const Evaluated in2024 = EvaluateKonto(*konto, MainCategoryRows(cats, false), {});
  EXPECT_EQ(in2024.texts, (QStringList{"leer", "kaputt", "gut"}));
  EXPECT_EQ(in2024.result.Total, TMoney::FromCents(700));
  StandOn(QDate(2025, 2, 1));  // today lies outside the period now
  EXPECT_EQ(EvaluateKonto(*konto, MainCategoryRows(cats, false), {}).texts, QStringList{"gut"});
  InstallClock(nullptr);
}

TEST(EvaluationTest, MainCategoryChoiceListsItsSubCategories) {
  auto konto = MakeKonto({{"1", "02.01.2024", "Strom", "Wohnung", "", "50,00"},
                          {"2", "03.01.2024", "Miete", "Wohnung:Miete", "", "700,00"},
                          {"3", "04.01.2024", "Bus", "Wohnungsbau", "", "1,00"},
                          {"4", "05.01.2024", "Umzug", "Umbuchung nach:Sparbuch", "", "300,00"}});
  const TStringList cats = Categories(
      {"Wohnung", "Wohnung:Miete", "Wohnung:Strom", "Wohnungsbau", "Umbuchung nach", "", "Gehalt"});
  EXPECT_EQ(MainCategoriesOf(cats), (QStringList{"Gehalt", "Wohnung", "Wohnungsbau"}));
  const KatWahlRows rows = SubCategoryRows(cats, "Wohnung");
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].Name, "Wohnung (ohne Unterkategorie)");
  EXPECT_EQ(rows[1].Name, "Miete");
  EvaluationOptions options;
  options.Kat = "Wohnung";
  const Evaluated sub = EvaluateKonto(*konto, rows, options);
  EXPECT_EQ(sub.result.RowSums, (QList<TMoney>{TMoney::FromCents(5000), TMoney::FromCents(70000), TMoney()}));

  // With transfers, the outgoing ones have a row of their own, once.
  const KatWahlRows mains = MainCategoryRows(cats, true);
  EXPECT_EQ(mains.size(), 4);
  EXPECT_EQ(mains[0].Name, "Umbuchung nach");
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
  const TStringList cats = EvaluationCategories(Categories({"Essen"}), konto.get());
  EXPECT_EQ(cats.ToQStringList(), (QStringList{"Auto", "Essen"}));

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

TEST(EvaluationTest, PeriodsOfThePeriodList) {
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
    const EvaluationPeriod p = PeriodOfTime(c.item, FromQDate(c.today) + 0.5);
    EXPECT_EQ(ToQDate(p.From), c.from) << c.item << " " << c.today.toString().toStdString();
    EXPECT_EQ(ToQDate(p.To), c.to) << c.item << " " << c.today.toString().toStdString();
  }
  const EvaluationPeriod whole = PeriodOfTime(etGanzerZeitraum, EncodeDate(2024, 5, 15) + 0.5);
  EXPECT_EQ(ToQDate(whole.From), QDate(1990, 1, 1));
  EXPECT_DOUBLE_EQ(whole.To, EncodeDate(2024, 5, 16) + 0.5);
  const EvaluationPeriod free = PeriodOfTime(etZeitraum, 0, EncodeDate(2024, 2, 3), EncodeDate(2024, 2, 4));
  EXPECT_EQ(ToQDate(free.To), QDate(2024, 2, 4));
  EXPECT_EQ(EvaluationTimeItems().size(), etZeitraum + 1);
}
