// Record lines kept as UTF-8 in one buffer: replaced lines, their garbage, copies, and text
// beyond ASCII through writing, sorting, saving and loading.

#include "store/QV_Table.h"
#include "store/Qv_tools.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTemporaryDir>

namespace {

const QStringList kValues{QStringLiteral("Äpfel"),
                          QStringLiteral("€ 12,50"),
                          QStringLiteral("Grüße 😀 aus Köln"),
                          QString(),
                          QStringLiteral("plain"),
                          QString(300, u'ß'),
                          QStringLiteral("zebra"),
                          QStringLiteral("𝄞 Noten")};

std::unique_ptr<TCSVTableList> TextTable() {
  auto t = std::make_unique<TCSVTableList>();
  t->NewcsvList(QStringLiteral("Text") + QChar(1) + QStringLiteral("Notiz"));
  t->TableName = QStringLiteral("Konto");
  t->SortField = QStringLiteral("Text");
  return t;
}

// Every record's values against what was written, and the live bytes against the lines.
void ExpectRecords(const TCSVTableList& t, const std::vector<std::pair<QString, QString>>& expected) {
  ASSERT_EQ(t.DataList.Count(), int(expected.size()));
  qsizetype bytes = 0;
  for (int i = 0; i < t.DataList.Count(); ++i) {
    EXPECT_EQ(t.gfc("Text", i), expected[i].first) << i;
    EXPECT_EQ(t.gfc("Notiz", i), expected[i].second) << i;
    EXPECT_EQ(QString::fromUtf8(t.FieldView(t.FieldDef("Text"), i)), expected[i].first) << i;
    bytes += t.DataList[i].toUtf8().size();
  }
  EXPECT_EQ(t.DataList.Utf8Size(), bytes);
}

TEST(TableRecordLines, LinesReplacedManyTimesKeepEveryRecordThroughCompactionSaveAndLoad) {
  auto t = TextTable();
  std::vector<std::pair<QString, QString>> expected;
  for (int i = 0; i < 40; ++i) {
    t->AddNewRecord();
    expected.emplace_back();
  }
  qsizetype largestBuffer = 0;
  for (int n = 0; n < 4000; ++n) {
    const int r = (n * 7) % 40;
    const QString& value = kValues[n % kValues.size()];
    switch (n % 4) {
      case 0:
        t->sfc("Text", value, r);
        expected[r].first = value;
        break;
      case 1:
        t->SetFieldValue(t->FieldDef("Notiz"), value, r);
        expected[r].second = value;
        break;
      case 2: {
        // A whole line written back, as callers do.
        QString line = t->DataList[r];
        t->SetStr(line, "Text", value);
        t->DataList.Put(r, line);
        expected[r].first = value;
        break;
      }
      default:
        t->DataList.Exchange(r, (r + 1) % 40);
        std::swap(expected[r], expected[(r + 1) % 40]);
    }
    largestBuffer = std::max(largestBuffer, t->DataList.BufferSize());
  }
  ExpectRecords(*t, expected);
  // The garbage of replaced lines is dropped, not kept growing.
  EXPECT_LT(largestBuffer, 2 * t->DataList.Utf8Size() + 8192);

  QTemporaryDir dir;
  TCSVTableFile saved;
  saved.AddTable(t.get());
  ASSERT_TRUE(saved.SaveToFile(dir.filePath("lines.dbKonto"), true));
  saved.TheTableList.clear();
  TCSVTableFile loaded;
  ASSERT_TRUE(loaded.LoadFromFile(dir.filePath("lines.dbKonto"), QString()));
  ASSERT_EQ(loaded.TheTableList.size(), 1);
  std::unique_ptr<TCSVTableList> back(loaded.TheTableList[0]);
  EXPECT_EQ(back->DataList.ToQStringList(), t->DataList.ToQStringList());
  ExpectRecords(*back, expected);

  // A loaded table changes like any other.
  back->sfc("Notiz", "😀", 3);
  expected[3].second = QStringLiteral("😀");
  back->DeleteRecord(0);
  expected.erase(expected.begin());
  ExpectRecords(*back, expected);
}

TEST(TableRecordLines, ANewRecordFilledFieldByFieldLeavesNoGarbage) {
  auto t = TextTable();
  for (int i = 0; i < 3; ++i) {
    const int r = t->AddNewRecord();
    t->sfc("Text", "ä", r);
    t->sfc("Notiz", "€ 1", r);
    t->sfc("Text", "Grüße 😀 und ein längerer Text", r);
    t->sfc("Notiz", "", r);
  }
  EXPECT_EQ(t->DataList.BufferSize(), t->DataList.Utf8Size());
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(t->gfc("Text", r), "Grüße 😀 und ein längerer Text");
    EXPECT_EQ(t->gfc("Notiz", r), "");
  }
}

TEST(TableRecordLines, TextBeyondAsciiSortsAndIsFoundByIdentifier) {
  auto t = TextTable();
  for (const QString& value : kValues) t->sfc("Text", value, t->AddNewRecord());
  t->SetSortedList("Text");
  const TStringList& view = t->SortList();
  ASSERT_EQ(view.Count(), kValues.size());
  for (int e = 0; e < view.Count(); ++e) {
    EXPECT_EQ(view[e], t->gfc("Text", view.Objects(e)));
    if (e > 0) {
      EXPECT_LE(view.CompareStrings(view[e - 1], view[e]), 0);
    }
  }
  // Identifiers beyond ASCII (older files) are read and found in the bytes as well.
  t->sfc(kRecordIdField, "{Grüße-€}", 2);
  EXPECT_EQ(t->RecordID(2), "{Grüße-€}");
  EXPECT_EQ(t->RecordIndexOfID("{Grüße-€}"), 2);
  EXPECT_EQ(t->gfc("Text", 2), kValues[2]);
}

TEST(TableRecordLines, ACopyKeepsItsLinesWhileTheTableChangesAndPutsThemBack) {
  auto t = TextTable();
  for (const QString& value : kValues) t->sfc("Text", value, t->AddNewRecord());
  const QStringList before = t->DataList.ToQStringList();
  const TRecordLines kept = t->DataList;
  for (int i = 0; i < t->DataList.Count(); ++i) t->sfc("Notiz", "geändert " + QString::number(i), i);
  t->DataList.Append("neu");
  t->DataList.Delete(0);
  EXPECT_EQ(kept.ToQStringList(), before);
  t->DataList = kept;
  EXPECT_EQ(t->DataList.ToQStringList(), before);
  t->sfc("Text", "danach", 1);
  EXPECT_EQ(kept.ToQStringList(), before);
  EXPECT_EQ(t->gfc("Text", 1), "danach");
}

// Lines read from a text take their stamps together: none the same, none of an earlier reading.
TEST(TableRecordLines, LinesReadFromATextTakeStampsOfTheirOwn) {
  const QByteArray text("a\nb\nc\n");
  const QByteArrayView lines[] = {QByteArrayView(text).sliced(0, 1), QByteArrayView(text).sliced(2, 1),
                                  QByteArrayView(text).sliced(4, 1)};
  TRecordLines first, second;
  first.SetUtf8Lines(text, lines);
  second.SetUtf8Lines(text, lines);
  const QList<quint32> stamps = first.Stamps() + second.Stamps();
  EXPECT_EQ(QSet<quint32>(stamps.begin(), stamps.end()).size(), 6);
}

// A line's stamp tells a reader that kept it whether the line was written since: every write
// (in place or at the buffer's end) gives a new one, a move keeps it.
TEST(TableRecordLines, AStampChangesWithEveryWriteAndMovesWithItsLine) {
  TRecordLines lines;
  lines.SetStrings(
      {"a\x04"
       "1",
       "b\x04"
       "2",
       "c\x04"
       "3"});
  const QList<quint32> loaded = lines.Stamps();
  EXPECT_EQ(QSet<quint32>(loaded.begin(), loaded.end()).size(), 3);

  lines.Exchange(0, 2);
  lines.Reorder({2, 1, 0});
  EXPECT_EQ(lines.Stamps(), loaded);

  lines.Put(1,
            "b\x04"
            "9");  // same length: rewritten in place
  EXPECT_NE(lines.Stamp(1), loaded[1]);
  lines.Put(0,
            "a\x04"
            "much longer now");  // moved to the buffer's end
  EXPECT_NE(lines.Stamp(0), loaded[0]);
  EXPECT_EQ(lines.Stamp(2), loaded[2]);

  const TRecordLines kept = lines;
  lines.Put(2,
            "c\x04"
            "4");
  EXPECT_NE(lines.Stamp(2), kept.Stamp(2));
  lines = kept;  // put back: the lines are what they were, stamps included
  EXPECT_EQ(lines.Stamps(), kept.Stamps());
  EXPECT_EQ(lines[2],
            "c\x04"
            "3");
}

}  // namespace
