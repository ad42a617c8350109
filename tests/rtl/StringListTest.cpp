/*
 * Exercises the string list as a sorted container, as name=value lines and as a text file. Most
 * sorting tests attach a number to each entry, because the order of entries with equal keys is
 * part of the contract: a sorted add puts the new entry before its equals, while Sort leaves
 * equals in the order they had. Bulk adding must end in the same list as single adds, and its
 * result counts only after EndBulk. The random tests use fixed seeds, so a failure can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

namespace {
// Entries as "text/object" for compact expectations.
QStringList Dump(const TStringList& list) {
  QStringList out;
  for (const auto& e : list.Entries()) out << e.Text + "/" + QString::number(e.Object);
  return out;
}
}  // namespace

TEST(StringList, SortedAddPutsNewEntryBeforeEqualKeys) {
  TStringList list(true, TDuplicates::dupAccept);
  list.AddObject("b", 1);
  list.AddObject("a", 2);
  list.AddObject("B", 3);  // equal to "b" when case is ignored
  list.AddObject("c", 4);
  // AddObject returns the position taken: "b" goes in front of "B" and the older "b", right after
  // "a", so 1.
  EXPECT_EQ(list.AddObject("b", 5), 1);
  EXPECT_EQ(Dump(list), QStringList({"a/2", "b/5", "B/3", "b/1", "c/4"}));
  int index = -1;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 1);
  // On a miss, Find still sets the index to the insertion point: "bb" belongs after the three b
  // entries and before "c", so 4.
  EXPECT_FALSE(list.Find("bb", index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(list.IndexOf("C"), 4);
  EXPECT_EQ(list.IndexOf("d"), -1);
}

TEST(StringList, DuplicateRules) {
  TStringList ignore(true, TDuplicates::dupIgnore);
  EXPECT_EQ(ignore.Add("Miete"), 0);
  // The ignored add returns -1, and the spelling that came first stays.
  EXPECT_EQ(ignore.Add("MIETE"), -1);
  EXPECT_EQ(ignore.Count(), 1);
  EXPECT_EQ(ignore[0], "Miete");

  TStringList error(true, TDuplicates::dupError);
  error.Add("Miete");
  EXPECT_THROW(error.Add("miete"), Exception);
  EXPECT_EQ(error.Count(), 1);

  // An unsorted list appends whatever its duplicate rule says.
  TStringList unsorted(false, TDuplicates::dupError);
  unsorted.Add("x");
  EXPECT_EQ(unsorted.Add("x"), 1);
}

TEST(StringList, GermanCollationIgnoresCaseAndKeepsUmlautsNearTheirLetter) {
  TStringList list(true, TDuplicates::dupAccept);
  for (const char* s : {"Zinsen", "bank", "Ärger", "Arger", "Auto", "ärger", "Öl", "Ofen", "Bank"})
    list.Add(s);
  // "ärger" and "Ärger" are equal keys (case ignored): the later one goes first.
  EXPECT_EQ(list.ToQStringList(),
            QStringList({"Arger", "ärger", "Ärger", "Auto", "Bank", "bank", "Ofen", "Öl", "Zinsen"}));
}

TEST(StringList, CompareModes) {
  const QStringList input = {"b", "Ä", "a", "B", "z"};
  TStringList ascii(false, TDuplicates::dupAccept, TCompareMode::Ascii);
  TStringList ordinal(false, TDuplicates::dupAccept, TCompareMode::Ordinal);
  ascii.SetStrings(input);
  ordinal.SetStrings(input);
  ascii.SetSorted(true);
  ordinal.SetSorted(true);
  // Ascii mode folds the case of A to Z only and compares the rest by code, so "Ä" lands after
  // "z".
  EXPECT_EQ(ascii.ToQStringList(), QStringList({"a", "b", "B", "z", "Ä"}));  // stable for b/B
  EXPECT_EQ(ordinal.ToQStringList(), QStringList({"B", "a", "b", "z", "Ä"}));
  // Changing the case rule or the compare mode of a sorted list must reorder it at once; no Sort
  // call follows here.
  ascii.SetCaseSensitive(true);
  EXPECT_EQ(ascii.ToQStringList(), QStringList({"B", "a", "b", "z", "Ä"}));
  ascii.SetCompareMode(TCompareMode::Locale);
  EXPECT_EQ(ascii.ToQStringList(), QStringList({"a", "Ä", "b", "B", "z"}));
}

// Into an empty list (sorted where it stands) and into a list with entries before the bulk.
TEST(StringList, BulkAddGivesTheSameListAsAddOneByOne) {
  for (int before : {0, 40})
    for (TDuplicates rule : {TDuplicates::dupAccept, TDuplicates::dupIgnore}) {
      for (TCompareMode mode : {TCompareMode::Locale, TCompareMode::Ascii}) {
        TStringList single(true, rule, mode), bulk(true, rule, mode);
        // One draw feeds both lists, so they get identical input. With 8 keys for 400 entries
        // nearly every add meets an equal key, and the object number i shows which of them was
        // kept and where.
        QRandomGenerator random(7);
        const QStringList keys = {"a", "A", "ä", "b", "Bb", "c", "C", "d"};
        for (int i = 0; i < before; ++i) {
          const QString key = keys[random.bounded(keys.size())];
          single.AddObject(key, i);
          bulk.AddObject(key, i);
        }
        bulk.BeginBulk();
        for (int i = before; i < 400; ++i) {
          const QString key = keys[random.bounded(keys.size())];
          single.AddObject(key, i);
          bulk.AddObject(key, i);
        }
        bulk.EndBulk();
        EXPECT_EQ(Dump(bulk), Dump(single)) << before;
      }
    }
}

TEST(StringList, BulkAddWithDupErrorRaisesAndKeepsOneOfEach) {
  // Starting empty, the adds are "b", "A", "a" and "A" survives as the earlier one. Otherwise the
  // "a" from before the bulk wins over "A".
  for (const bool empty : {false, true}) {
    TStringList list(true, TDuplicates::dupError);
    if (!empty)
      list.Add("a");
    list.BeginBulk();
    list.Add("b");
    list.Add("A");
    if (empty)
      list.Add("a");
    // In a bulk the duplicate is reported at EndBulk, not at the Add that caused it. The list must
    // still come out sorted and free of duplicates after the throw.
    EXPECT_THROW(list.EndBulk(), Exception);
    // The entry that was there first, or else the first one added.
    EXPECT_EQ(list.ToQStringList(), QStringList({empty ? "A" : "a", "b"}));
  }
}

TEST(StringList, SortIsStableAndSortedListsRefuseEdits) {
  TStringList list;
  list.AddUnsorted("b", 1);
  list.AddUnsorted("a", 2);
  list.AddUnsorted("B", 3);
  list.Sort();
  EXPECT_EQ(Dump(list), QStringList({"a/2", "b/1", "B/3"}));
  list.SetSorted(true);
  EXPECT_THROW(list.Put(0, "x"), Exception);
  EXPECT_THROW(list.Insert(0, "x"), Exception);
  // With three entries the last index is 2, so 3 is out of range.
  EXPECT_THROW(list.Delete(3), Exception);
  // A custom order need not match the key order that sorted lookups rely on, so CustomSort has to
  // clear the sorted flag.
  list.CustomSort([](const auto& a, const auto& b) { return a.Object - b.Object; });
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(Dump(list), QStringList({"b/1", "a/2", "B/3"}));
}

TEST(StringList, LargeLocaleSortKeepsOrderOfEqualKeys) {
  TStringList list;
  QRandomGenerator random(11);
  // 20000 entries share 500 keys, about 40 each. The objects rise in the order of adding, so equal
  // neighbours with falling objects reveal an unstable sort.
  for (int i = 0; i < 20000; ++i) list.AddUnsorted(QString::number(random.bounded(500)) + "x", i);
  list.Sort();
  for (int i = 1; i < list.Count(); ++i) {
    const int c = list.CompareStrings(list[i - 1], list[i]);
    ASSERT_LE(c, 0);
    if (c == 0) {
      ASSERT_LT(list.Objects(i - 1), list.Objects(i));
    }
  }
}

TEST(StringList, LargeLocaleSortKeepsCaseVariantsTogetherInTheirOrder) {
  const QStringList words{"Aldi", "ALDI", "aldi", "Äpfel", "apfel", "Bäcker", "backen", "Zoo"};
  TStringList list;
  QRandomGenerator random(5);
  for (int i = 0; i < 2000; ++i) list.AddUnsorted(words[random.bounded(words.size())], i);
  TStringList expected;
  expected.Assign(list);
  // The reference order comes from the plain pairwise comparison. Sort must match it entry by
  // entry, including "Aldi", "ALDI" and "aldi", which compare equal and so stay in the order they
  // were added.
  expected.CustomSort([](const TStringList::Entry& a, const TStringList::Entry& b) {
    return AnsiCompareText(a.Text, b.Text);
  });
  list.Sort();
  ASSERT_EQ(list.Count(), expected.Count());
  for (int i = 0; i < list.Count(); ++i) {
    ASSERT_EQ(list[i], expected[i]) << i;
    ASSERT_EQ(list.Objects(i), expected.Objects(i)) << i;
  }
}

TEST(StringList, NameValueLines) {
  TStringList list;
  // A line splits at its first "=", so the second one has the value "Konto=1". A line without "="
  // has no name and an empty value.
  list.SetText("Pfad=/tmp\nName=Konto=1\nohne\n");
  EXPECT_EQ(list.Values("name"), "Konto=1");
  EXPECT_EQ(list.Names(1), "Name");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  EXPECT_EQ(list.IndexOfName("ohne"), -1);
  // SetValues replaces a known name in place, appends an unknown one, and removes the line when
  // the value is empty.
  list.SetValues("Pfad", "/home");
  list.SetValues("Neu", "1");
  list.SetValues("Name", "");
  EXPECT_EQ(list.Text(), "Pfad=/home\nohne\nNeu=1\n");
}

TEST(StringList, FileRoundTripAndFallbackEncoding) {
  QTemporaryDir dir;
  const QString path = dir.filePath("liste.txt");
  TStringList list;
  list.SetStrings({"Grüße", "€ 5"});
  ASSERT_TRUE(list.SaveToFile(path));
  TStringList read;
  ASSERT_TRUE(read.LoadFromFile(path));
  EXPECT_EQ(read.ToQStringList(), list.ToQStringList());

  QFile latin(dir.filePath("alt.txt"));
  ASSERT_TRUE(latin.open(QIODevice::WriteOnly));
  // FC, DF and 80 are ü, ß and € in Windows-1252 but not valid UTF-8 here, which forces the
  // fallback. The literal is split because "e" is a hex digit and would otherwise be read as part
  // of the \xDF escape.
  latin.write(
      "Gr\xFC\xDF"
      "e\r\n\x80 5\r\n");
  latin.close();
  ASSERT_TRUE(read.LoadFromFile(latin.fileName()));
  EXPECT_EQ(read.ToQStringList(), list.ToQStringList());

  // File errors are reported through the return value, not by an exception.
  EXPECT_FALSE(read.LoadFromFile(dir.filePath("fehlt.txt")));
  EXPECT_FALSE(list.SaveToFile(dir.filePath("kein/ordner.txt")));
  ASSERT_TRUE(list.SaveToFile(path, true));
  QFile withBom(path);
  ASSERT_TRUE(withBom.open(QIODevice::ReadOnly));
  EXPECT_TRUE(withBom.readAll().startsWith("\xEF\xBB\xBFGr"));
}
