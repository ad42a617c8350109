// The sorted view of a table: keys, order, direction and the search.

#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"

#include <gtest/gtest.h>
#include <QRandomGenerator>

namespace {

// Separates the parts of a field definition. Make() joins name, number, two empty parts and the
// type with it.
const QString T = QString(QChar(6));

struct Field {
  QString name;
  int typ;
};

// Shared fixture: a test calls Make() first and then Add(), because Add() looks up its target
// fields in the definitions that Make() installed.
class SortedViewTest : public ::testing::Test {
 protected:
  // A table whose fields are numbered 1, 2, ... in the given order.
  void Make(const QList<Field>& fields) {
    QStringList defs;
    for (int n = 0; n < fields.size(); ++n)
      defs << fields[n].name + T + QString::number(n + 1) + T + T + T + QString::number(fields[n].typ);
    table.NewcsvList(defs);
  }
  // Values go to the fields by position, so a shorter list leaves the remaining fields untouched.
  // The returned record number is what View() later lists.
  int Add(const QStringList& values) {
    const int r = table.AddNewRecord();
    for (int n = 0; n < values.size(); ++n) table.sfc(table.Fieldlist[n]->Feldname, values[n], r);
    return r;
  }
  // Record numbers in the order of the sorted list: position i holds the sort key as its text and
  // the record as its object.
  QList<int> View() const {
    QList<int> rows;
    for (int i = 0; i < table.SortList().Count(); ++i) rows << table.SortList().Objects(i);
    return rows;
  }
  QStringList Keys() const { return table.SortList().ToQStringList(); }

  TCSVTableList table;
};

TEST_F(SortedViewTest, EmptySortFieldListsEveryRecordInStoredOrder) {
  Make({{"Name", 0}});
  for (const char* v : {"c", "a", "b"}) Add({v});
  table.SortField = "Name";
  // An empty sort field skips sorting: all keys are empty and the stored order shows. It must also
  // leave the chosen SortField alone, unlike an unknown name, which is replaced by the first
  // field.
  table.SetSortedList("");
  EXPECT_EQ(View(), QList<int>({0, 1, 2}));
  EXPECT_EQ(Keys(), QStringList({"", "", ""}));
  EXPECT_EQ(table.SortField, "Name");
}

TEST_F(SortedViewTest, IntegerKeysArePaddedAndOrderedAsNumbers) {
  Make({{"Nr", 1}});
  Add({"9"});
  Add({"10"});
  Add({""});
  // The lower-case name still finds the field "Nr".
  table.SetSortedList("nr");
  // Padded to twenty digits, 9 comes before 10 even when compared by characters, and the empty
  // value comes first.
  EXPECT_EQ(View(), QList<int>({2, 0, 1}));
  EXPECT_EQ(Keys()[1], "00000000000000000009");
  // The direction does not rebuild or reverse the list. A reader shows row i of a descending view
  // from position Count - 1 - i, here 3 - 1 - 0 = 2, which holds record 1 with the value 10.
  table.SortAToZ = false;
  // Read backwards, the first row shows the last entry.
  EXPECT_EQ(table.SortList().Objects(table.SortList().Count() - 1 - 0), 1);
}

TEST_F(SortedViewTest, DateKeysAreTwelveDigitsAndNonDatesGetAnEmptyKey) {
  Make({{"Wann", 3}});
  Add({"01.01.2021 08:15"});
  Add({"31.12.2020"});
  Add({"kein Datum"});
  Add({""});
  Add({"1.2.2021"});
  Add({"31.02.2021"});
  table.SetSortedList("Wann");
  // Records 2, 3 and 5 share the empty key and keep their stored order. 31.02.2021 is among them
  // because that day does not exist. A date without a time gets 0000 for hours and minutes.
  EXPECT_EQ(View(), QList<int>({2, 3, 5, 1, 0, 4}));
  EXPECT_EQ(Keys(), QStringList({"", "", "", "202012310000", "202101010815", "202102010000"}));
}

TEST_F(SortedViewTest, SecondaryAndTertiaryFieldsExtendTextKeys) {
  Make({{"Kategorie", 0}, {"Datum", 3}, {"Beleg", 1}});
  Add({"Miete", "02.01.2021", "7"});
  Add({"Miete", "", "3"});
  Add({"Miete", "01.01.2021", "12"});
  table.SortField2 = "Datum";
  table.SortField3 = "Beleg";
  table.SetSortedList("Kategorie");
  // The key is the text, then twelve date digits, then the number padded to twenty digits. An
  // empty date adds nothing, so record 1 continues directly with the zeros of its number and sorts
  // before the keys that go on with 2021.
  EXPECT_EQ(Keys(), QStringList({"Miete00000000000000000003", "Miete20210101000000000000000000000012",
                                 "Miete20210102000000000000000000000007"}));
  EXPECT_EQ(View(), QList<int>({1, 2, 0}));
  // A field without definition counts as not given; an unknown primary field gives the first.
  table.SortField2 = "Fehlt";
  table.SortField3 = "";
  table.SetSortedList("Unbekannt");
  EXPECT_EQ(table.SortField, "Kategorie");
  EXPECT_EQ(Keys(), QStringList({"Miete", "Miete", "Miete"}));
  EXPECT_EQ(View(), QList<int>({0, 1, 2}));  // equal keys keep the stored order
}

TEST_F(SortedViewTest, TextKeysUseGermanCollationIgnoringCase) {
  Make({{"Name", 0}});
  for (const char* v : {"Zucker", "äpfel", "Birne", "Öl", "birne"}) Add({QString::fromUtf8(v)});
  table.SetSortedList("Name");
  QStringList shown;
  for (int r : View()) shown << table.gfc("Name", r);
  // By character code, ä and Ö would come after Z. "Birne" and "birne" count as equal, so records
  // 2 and 4 stay in stored order.
  EXPECT_EQ(shown,
            QStringList({QString::fromUtf8("äpfel"), "Birne", "birne", QString::fromUtf8("Öl"), "Zucker"}));
}

TEST_F(SortedViewTest, MixedNumberAndTextKeysStillGiveOneConsistentOrder) {
  // Under the numeric rule "5 " < "6" (numbers), "6" < "1x" and "1x" < "5 " (characters) would form
  // a cycle; the view must still settle on an order in which the numbers are in numeric order.
  for (int typ : {1, 2}) {
    SCOPED_TRACE(typ);
    Make({{"Wert", typ}});
    // The fixed seed gives the same 400 values on each run, so a failure can be repeated.
    QRandomGenerator random(42);
    const QStringList pool = {"5 ", "6", "1x", "abc", "abd", "-3", "7,5", "", "10", "9", "x9", "0012"};
    for (int i = 0; i < 400; ++i) Add({pool[random.bounded(pool.size())]});
    table.SetSortedList("Wert");
    ASSERT_EQ(table.SortList().Count(), 400);
    // Sorted, the record numbers must be exactly 0 to 399. This shows that no record was lost or
    // listed twice, which an inconsistent comparison could cause.
    QList<int> seen = View();
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < 400; ++i) ASSERT_EQ(seen[i], i);
    // Numbers are in numeric order, the other keys in character order.
    QList<double> numbers;
    QStringList texts;
    for (const QString& key : Keys()) {
      int i = 0;
      double d = 0;
      if (typ == 1 ? TryStrToInt(key, i) : TryStrToFloat(key, d))
        numbers << (typ == 1 ? i : d);
      else
        texts << key;
    }
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end(),
                               [](const QString& a, const QString& b) { return CompareStr(a, b) < 0; }));
    // Both groups must have members, since the order checks above would also pass on empty lists.
    EXPECT_FALSE(numbers.isEmpty());
    EXPECT_FALSE(texts.isEmpty());
  }
  Make({{"Betrag", 2}});
  for (const char* v : {"12,5", "abc", "-3", "5", "abd"}) Add({v});
  table.SetSortedList("Betrag");
  // The numbers come first as -3, 5 and 12,5, with the comma as decimal sign, then abc and abd.
  EXPECT_EQ(View(), QList<int>({2, 3, 0, 1, 4}));
}

// All three fields have type 0, so the dates are plain text here and can be searched by parts such
// as "2021".
class SearchTest : public SortedViewTest {
 protected:
  void SetUp() override {
    Make({{"Text", 0}, {"Datum", 0}, {"Name", 0}});
    Add({"Miete Mai", "01.05.2021", "Vermieter"});   // 0
    Add({"Miete Juni", "01.06.2020", "Vermieter"});  // 1
    Add({"Strom", "01.05.2021", "Stadtwerke"});      // 2
    Add({"Konto", "", "Bank AG"});                   // 3
    Add({"Konto", "", "Banking Online"});            // 4
  }
  // The search options take effect in SetSortedList(), so they must be set before it. The hits are
  // sorted by record number, which keeps the expectations independent of the sort order.
  QList<int> Find(const QString& field, const QString& text, bool word = false) {
    table.FindField = field;
    table.FindText = text;
    table.OptFindWord = word;
    table.SetSortedList("Text");
    QList<int> rows = View();
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

TEST_F(SearchTest, TermsMustAllOccur) {
  // The terms may be met by different fields: record 0 has "Miete" in Text and 2021 in Datum,
  // while record 1 has the year 2020 and record 2 lacks "Miete".
  EXPECT_EQ(Find(kAllFields, "miete+2021"), QList<int>({0}));
  EXPECT_EQ(Find(kAllFields, " MIETE + "), QList<int>({0, 1}));
  EXPECT_EQ(Find("Datum", "2021"), QList<int>({0, 2}));
  EXPECT_EQ(Find("name", "bank"), QList<int>({3, 4}));
  // As a whole word, "bank" meets "Bank AG" but not "Banking Online".
  EXPECT_EQ(Find("Name", "bank", true), QList<int>({3}));
  EXPECT_EQ(Find(kAllFields, "bank", true), QList<int>({3}));
}

TEST_F(SearchTest, ShortTermsMeetOnlyValuesAndEmptyTermsFollowTheirRule) {
  // Field numbers and identifiers hold digits; a one-character term must meet a value.
  EXPECT_EQ(Find(kAllFields, "1"), QList<int>({0, 1, 2}));
  // Name is field number 3, yet no value contains a 3, so nothing may be found.
  EXPECT_EQ(Find(kAllFields, "3"), QList<int>());
  // In a single field an empty term between two plus signs matches nothing. Over all fields it is
  // skipped, but a search made up of empty terms alone finds nothing.
  EXPECT_EQ(Find("Text", "miete++mai"), QList<int>());
  EXPECT_EQ(Find(kAllFields, "miete++mai"), QList<int>({0}));
  EXPECT_EQ(Find(kAllFields, "+"), QList<int>());
}

}  // namespace
