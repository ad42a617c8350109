// Records, fields, header sections and maintenance of a table.

#include "rtl/Guid.h"
#include "store/QV_Table.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Pins down the text form of records and header and checks that the ways of reading and writing
// agree on it. A record line starts with #5, 0 and the identifier; a field follows as #4, its
// number, #5 and its value, so the definitions that tie names to numbers have to exist before a
// value can be found. sfc, SetStr and SetFieldValue write such lines; gfc, GetStr and FieldView
// read them. Definitions and sections live in OrgList, records in DataList, and an index from
// identifier to record position has to keep up with changes to DataList.
const QString F = QString(QChar(4));  // SepFields
const QString C = QString(QChar(5));  // SepCont
const QString T = QString(QChar(6));  // TrennList
const QString L = QString(QChar(2));  // line break inside a value

// A table with fields named by the keys and numbered by the values.
std::unique_ptr<TCSVTableList> TableWithFields(const QList<std::pair<QString, QString>>& fields) {
  // Only name and number are given, split by #6; parts left off at the end take their defaults.
  QStringList defs;
  for (const auto& [name, nr] : fields) defs << name + T + nr;
  auto t = std::make_unique<TCSVTableList>();
  t->NewcsvList(defs);
  return t;
}

TEST(TableRecords, NewTableFromNamesHasNumberedDefinitionsAndHeader) {
  TCSVTableList t;
  t.NewcsvList(QStringLiteral("Beleg") + QChar(1) + QStringLiteral("Datum"));
  ASSERT_EQ(t.Fieldlist.size(), 2u);
  EXPECT_EQ(t.Fieldlist[0]->Feldname, "Beleg");
  EXPECT_EQ(t.Fieldlist[0]->Nr, "1");
  EXPECT_EQ(t.Fieldlist[1]->Nr, "2");
  EXPECT_EQ(t.Fieldlist[1]->Typ, 0);
  ASSERT_EQ(t.OrgList.Count(), 4);
  EXPECT_EQ(t.OrgList[0], "@csv-quorvelan-file");
  EXPECT_EQ(t.OrgList[1], "@csv-fielddef");
  EXPECT_TRUE(t.OrgList[2].startsWith("ID" + C + "1" + F + "Feldname" + C + "Beleg" + F + "Nr" + C + "1"));
  EXPECT_TRUE(t.OrgList[3].startsWith("ID" + C + "1" + F));
  // Sixteen pairs although only a name was given: the line spells out the other settings as well.
  EXPECT_EQ(t.OrgList[3].split(F).size(), 16);
}

TEST(TableRecords, WritingAFieldAppendsReplacesAndKeepsEmptyValues) {
  TCSVTableList t;
  t.NewcsvList(QStringLiteral("Beleg") + QChar(1) + QStringLiteral("Datum"));
  EXPECT_EQ(t.AddNewRecord(), 0);
  const QString id = t.gfc("XIDX", 0);
  EXPECT_EQ(id.size(), 38);
  EXPECT_TRUE(IsGUIDString(id));
  EXPECT_EQ(t.DataList[0], C + "0" + id);

  EXPECT_EQ(t.sfc("Datum", "01.02.2021", 0), C + "0" + id + F + "2" + C + "01.02.2021");
  EXPECT_EQ(t.gfc("XIDX", 0), id);
  t.sfc("datum", "03.04.2022", 0);
  EXPECT_EQ(t.DataList[0], C + "0" + id + F + "2" + C + "03.04.2022");
  // An emptied field stays in the line as its number with nothing after #5, while an empty value
  // for a field the line does not hold, as Beleg next, adds nothing.
  t.sfc("Datum", "", 0);
  EXPECT_EQ(t.DataList[0], C + "0" + id + F + "2" + C);
  t.sfc("Beleg", "", 0);
  EXPECT_EQ(t.DataList[0], C + "0" + id + F + "2" + C);
  // A value is never dropped: the table gains the field it lacks, after the highest number.
  t.sfc("Unbekannt", "", 0);
  // An empty value does not create the field; the x below does, and takes number 3 because 2 was
  // the highest.
  EXPECT_EQ(t.FieldDef("Unbekannt"), nullptr);
  t.sfc("Unbekannt", "x", 0);
  EXPECT_EQ(t.DataList[0], C + "0" + id + F + "2" + C + F + "3" + C + "x");
  ASSERT_NE(t.FieldDef("Unbekannt"), nullptr);
  EXPECT_EQ(t.FieldDef("Unbekannt")->Nr, "3");
  EXPECT_EQ(t.sfc("Datum", "x", 1), "");
  EXPECT_EQ(t.gfc("Datum", 1), "");
}

// A plain search for 1 and #5 would also hit the tail of 11 and #5. The lines put the two fields
// in both orders and, without the identifier prefix, at the very start, where no #4 stands before
// the number.
TEST(TableRecords, FieldOneAndElevenNeverMeet) {
  auto t = TableWithFields({{"A", "1"}, {"K", "11"}});
  for (const QString& line : {C + "0{X}" + F + "1" + C + "a" + F + "11" + C + "k",
                              C + "0{X}" + F + "11" + C + "k" + F + "1" + C + "a",
                              "11" + C + "k" + F + "1" + C + "a", "1" + C + "a" + F + "11" + C + "k"}) {
    SCOPED_TRACE(line.toStdString());
    t->DataList.Clear();
    t->DataList.Append(line);
    EXPECT_EQ(t->gfc("A", 0), "a");
    EXPECT_EQ(t->gfc("K", 0), "k");
    t->sfc("A", "neu", 0);
    EXPECT_EQ(t->gfc("A", 0), "neu");
    EXPECT_EQ(t->gfc("K", 0), "k");
    QString held = line;
    t->SetStr(held, "K", "elf");
    EXPECT_EQ(t->GetStr(held, "A"), "a");
    EXPECT_EQ(t->GetStr(held, "K"), "elf");
  }
}

// Loops look a definition up once and read or write through it: they must see what the by-name
// calls see, after every kind of edit, in lines of every field order.
TEST(TableRecords, FieldsAddressedByTheirDefinitionFollowEveryEdit) {
  auto t = TableWithFields({{"A", "1"}, {"K", "11"}, {"L", "12"}});
  const TCSVFieldDef2* a = t->FieldDef("A");
  const TCSVFieldDef2* k = t->FieldDef("K");
  const TCSVFieldDef2* l = t->FieldDef("L");
  for (const QString& line : {C + "0{X}" + F + "1" + C + "a" + F + "11" + C + "k",
                              C + "0{X}" + F + "11" + C + "k" + F + "1" + C + "a",
                              "1" + C + "a" + F + "11" + C + "k", C + "0{X}"}) {
    SCOPED_TRACE(line.toStdString());
    t->DataList.Clear();
    t->DataList.Append(line);
    // Run after each edit: a place in the line remembered from before the edit would make the
    // reads through the definition differ from gfc.
    const auto same = [&] {
      for (const TCSVFieldDef2* def : {a, k, l}) {
        EXPECT_EQ(t->FieldView(def, 0).toString(), t->gfc(def->Feldname, 0)) << def->Feldname.toStdString();
        EXPECT_EQ(t->FieldValue(def, 0), t->gfc(def->Feldname, 0));
      }
    };
    same();
    t->SetFieldValue(a, "neu", 0);
    EXPECT_EQ(t->gfc("A", 0), "neu");
    same();
    t->SetFieldValue(l, "zwei" + QString("\r\n") + "Zeilen", 0);  // a new field, its break stored as #2
    EXPECT_EQ(t->FieldView(l, 0).toString(), "zwei" + L + "Zeilen");
    same();
    t->sfc("K", "", 0);
    EXPECT_TRUE(t->FieldView(k, 0).isEmpty());
    same();
    t->SetFieldValue(nullptr, "nichts", 0);  // no definition: nothing changes
    t->SetFieldValue(a, "außerhalb", 1);
    EXPECT_EQ(t->DataList.Count(), 1);
    same();
    // A held line changes alone; the stored record only when it is put back.
    QString held = t->DataList[0];
    t->SetStr(held, k, "elf");
    EXPECT_EQ(t->GetStr(held, "K"), "elf");
    EXPECT_TRUE(t->FieldView(k, 0).isEmpty());
    t->DataList.Put(0, held);
    EXPECT_EQ(t->FieldView(k, 0).toString(), "elf");
    same();
    EXPECT_TRUE(t->FieldView(a, 5).isNull());
  }
}

TEST(TableRecords, IdentifierIsAddressedByUpperCaseNameOnReadAndAnyCaseOnWrite) {
  auto t = TableWithFields({{"xidx", "1"}});
  t->DataList.Append(C + "0{OLD}" + F + "1" + C + "wert");
  EXPECT_EQ(t->gfc("xidx", 0), "wert");
  EXPECT_EQ(t->gfc("XIDX", 0), "{OLD}");
  // Written in lower case, yet the identifier changes and field 1 keeps wert, although gfc reads
  // that same spelling as field 1.
  t->sfc("xidx", "{NEW}", 0);
  EXPECT_EQ(t->DataList[0], C + "0{NEW}" + F + "1" + C + "wert");

  // A line of an older table without the identifier prefix keeps its first field.
  t->DataList.Append("1" + C + "erstes");
  EXPECT_EQ(t->gfc("XIDX", 1), "");
  // The prefix goes in front and #4 is put between it and the old first field; in the empty line
  // below no #4 follows, as there is nothing to part.
  t->sfc("XIDX", "{ID}", 1);
  EXPECT_EQ(t->DataList[1], C + "0{ID}" + F + "1" + C + "erstes");
  EXPECT_EQ(t->gfc("xidx", 1), "erstes");
  t->DataList.Append(QString());
  t->sfc("XIDX", "{E}", 2);
  EXPECT_EQ(t->DataList[2], C + "0{E}");
}

TEST(TableRecords, ValuesNeverBreakTheLine) {
  auto t = TableWithFields({{"Text", "1"}, {"Splittbuchung", "2"}});
  t->AddNewRecord();
  // A CR and LF pair becomes one #2, a lone CR or LF one each, and #4, which would end the field,
  // becomes a blank.
  t->sfc("Text", "a\r\nb\rc\nd" + F + "e", 0);
  EXPECT_EQ(t->gfc("Text", 0), "a" + L + "b" + L + "c" + L + "d e");
  // The parts of a split booking live in one value, columns by #5 and rows by #6.
  const QString parts =
      "Anna" + C + "Essen" + C + "Lebensmittel:" + C + "60" + C + T + "Ben" + C + C + "Haus:" + C + "40" + C;
  t->sfc("Splittbuchung", parts, 0);
  // #5 and #6 may stay inside a value: a field ends only at #4, and its number at the first #5.
  EXPECT_EQ(t->gfc("Splittbuchung", 0), parts);
  EXPECT_EQ(t->gfc("Text", 0), "a" + L + "b" + L + "c" + L + "d e");
  QString held;
  t->SetStr(held, "Text", "x\ny");
  EXPECT_EQ(held, "1" + C + "x" + L + "y");

  // A section value is stricter than a record's: #4, #5 and #6 all turn into blanks, hence three
  // of them after Zeile 2.
  t->SetSectionKeyVal("Konto", "Info", "Zeile 1\r\nZeile 2" + F + C + T);
  EXPECT_EQ(t->GetSectionKeyVal("Konto", "Info", "-"), "Zeile 1" + L + "Zeile 2   ");
}

TEST(TableRecords, IndexOfComparesExactlyOrIgnoringCase) {
  auto t = TableWithFields({{"Name", "1"}});
  for (const char* name : {"Bank", "Ärger", "ärger"}) {
    const int i = t->AddNewRecord();
    t->sfc("Name", QString::fromUtf8(name), i);
  }
  EXPECT_EQ(t->IndexOF("Name", QString::fromUtf8("ärger"), false), 2);
  EXPECT_EQ(t->IndexOF("Name", QString::fromUtf8("ärger"), true), 1);
  EXPECT_EQ(t->IndexOF("name", "BANK", true), 0);
  EXPECT_EQ(t->IndexOF("Name", "Bankx", true), -1);
  // A field the table lacks reads as empty, so an empty search text matches record 0; with no
  // records there is nothing to match and the result is -1.
  EXPECT_EQ(t->IndexOF("Fehlt", "", true), 0);
  TCSVTableList empty;
  EXPECT_EQ(empty.IndexOF("Name", "", true), -1);
}

TEST(TableRecords, SectionsMatchIgnoringCaseAndNewKeysGoOnTop) {
  TCSVTableList t;
  t.NewcsvList(QStringLiteral("Name"));
  t.OrgList.Append("@csv-Section:Options");
  t.OrgList.Append("TableName=Konto");
  t.OrgList.Append("Leer=");
  // The key ends at the first equals sign, so the value read back is a=b. The default is returned
  // for a missing key or section only, not for Leer, which is there and empty.
  t.OrgList.Append("Formel=a=b");
  EXPECT_EQ(t.GetSectionKeyVal("options", "tablename", "-"), "Konto");
  EXPECT_EQ(t.GetSectionKeyVal("Options", "Leer", "-"), "");
  EXPECT_EQ(t.GetSectionKeyVal("Options", "Formel", "-"), "a=b");
  EXPECT_EQ(t.GetSectionKeyVal("Options", "Fehlt", "-"), "-");
  EXPECT_EQ(t.GetSectionKeyVal("Fehlt", "TableName", "-"), "-");

  const int before = t.OrgList.Count();
  t.SetSectionKeyVal("Neu", "A", "");
  t.SetSectionKeyVal("Neu", "B", "");
  // Three lines more: the section line and one per key.
  ASSERT_EQ(t.OrgList.Count(), before + 3);
  EXPECT_EQ(t.OrgList[before], "@csv-Section:Neu");
  EXPECT_EQ(t.OrgList[before + 1], "B=");
  EXPECT_EQ(t.OrgList[before + 2], "A=");

  // Before the new section stand the four lines of Options, with TableName at before - 3. The line
  // is replaced in place and takes the spelling of the key in this call.
  t.SetSectionKeyVal("OPTIONS", "tablename", "Giro");
  EXPECT_EQ(t.OrgList[before - 3], "tablename=Giro");
  EXPECT_EQ(t.OrgList.Count(), before + 3);
}

// Valid indexes run from 0 to Count() - 1, so 0 is refused on an empty table and 1 on a table of
// one record; a refusal leaves the lines alone.
TEST(TableRecords, DeleteRecordRefusesIndexesOutsideTheTable) {
  auto t = TableWithFields({{"Name", "1"}});
  EXPECT_FALSE(t->DeleteRecord(0));
  t->AddNewRecord();
  EXPECT_FALSE(t->DeleteRecord(-1));
  EXPECT_FALSE(t->DeleteRecord(1));
  EXPECT_EQ(t->DataList.Count(), 1);
  EXPECT_TRUE(t->DeleteRecord(0));
  EXPECT_EQ(t->DataList.Count(), 0);
}

TEST(TableRecords, IdentifierIndexFollowsDeletionsRenamesAndReplacedLines) {
  auto t = TableWithFields({{"Name", "1"}});
  QStringList ids;
  for (int i = 0; i < 4; ++i) ids << t->gfc("XIDX", t->AddNewRecord());
  EXPECT_EQ(t->KeyData().value(ids[3]), 3);
  t->DeleteRecord(1);
  EXPECT_FALSE(t->KeyData().contains(ids[1]));
  EXPECT_EQ(t->KeyData().value(ids[3]), 2);
  EXPECT_EQ(t->RecordIndexOfID(ids[3]), 2);
  t->sfc("XIDX", "{RENAMED}", 0);
  EXPECT_EQ(t->RecordIndexOfID("{RENAMED}"), 0);
  EXPECT_EQ(t->RecordIndexOfID(ids[0]), -1);
  // A caller that swaps lines directly is caught by the check against the record.
  const QString first = t->DataList[0];
  t->DataList.Exchange(0, 2);
  EXPECT_EQ(t->RecordIndexOfID("{RENAMED}"), 2);
  EXPECT_EQ(t->RecordIndexOfID(ids[3]), 0);
  // The first of two records with the same identifier keeps the entry.
  t->DataList.Append(first);
  // The copy of the line is record 3 and the original now record 2; a build that let later entries
  // overwrite earlier ones would give 3.
  t->SetKeyData();
  EXPECT_EQ(t->RecordIndexOfID("{RENAMED}"), 2);
}

// A record appended by whatever route is found without building the index of all records anew;
// lines that move or go still make it be built anew.
TEST(TableRecords, IdentifierIndexTakesAppendedRecordsWithoutBeingBuiltAnew) {
  struct Case {
    const char* route;
    // Appends a record and returns its identifier.
    std::function<QString(TCSVTableList&, int n)> append;
  };
  const auto id = [](int n) { return QStringLiteral("{NEU-%1}").arg(n); };
  const std::vector<Case> cases = {
      {"DataList.Append",
       [&](TCSVTableList& t, int n) {
         t.DataList.Append(C + "0" + id(n));
         return id(n);
       }},
      {"DataList.AppendUtf8",
       [&](TCSVTableList& t, int n) {
         t.DataList.AppendUtf8((C + "0" + id(n)).toUtf8());
         return id(n);
       }},
      {"AddNewRecord", [](TCSVTableList& t, int) { return t.RecordID(t.AddNewRecord()); }},
  };
  for (const Case& c : cases) {
    auto t = TableWithFields({{"Name", "1"}});
    QStringList ids;
    for (int i = 0; i < 50; ++i) ids << t->gfc("XIDX", t->AddNewRecord());
    EXPECT_EQ(t->RecordIndexOfID(ids[10]), 10) << c.route;
    // Read after the first lookup, since that one builds the index. From here the total has to
    // stay the same, even for an identifier that is not there.
    const qint64 builds = TCSVTableList::KeyDataBuilds();
    for (int n = 0; n < 3; ++n) {
      EXPECT_EQ(t->RecordIndexOfID(c.append(*t, n)), 50 + n) << c.route;
      EXPECT_EQ(t->RecordIndexOfID(ids[49]), 49) << c.route;
    }
    EXPECT_EQ(t->RecordIndexOfID("{UNBEKANNT}"), -1) << c.route;
    EXPECT_EQ(TCSVTableList::KeyDataBuilds(), builds) << c.route;

    // Put back to an earlier copy and appended to again: the same count, other lines.
    const TRecordLines before = t->DataList;
    t->DataList.Append(C + "0{WEG}");
    EXPECT_EQ(t->RecordIndexOfID("{WEG}"), 53) << c.route;
    // Both times the table ends with 54 lines and the new one is at 53. An index that compared
    // counts alone would still find {WEG} and miss {STATT}.
    t->DataList = before;
    t->DataList.Append(C + "0{STATT}");
    EXPECT_EQ(t->RecordIndexOfID("{STATT}"), 53) << c.route;
    EXPECT_EQ(t->RecordIndexOfID("{WEG}"), -1) << c.route;
    t->DataList.Delete(0);
    EXPECT_EQ(t->RecordIndexOfID("{STATT}"), 52) << c.route;
    EXPECT_EQ(t->RecordIndexOfID(ids[0]), -1) << c.route;
    t->DataList.Insert(0, C + "0{VORN}");
    EXPECT_EQ(t->RecordIndexOfID("{VORN}"), 0) << c.route;
    EXPECT_EQ(t->RecordIndexOfID(ids[1]), 1) << c.route;
  }
}

TEST(TableRecords, IdentifierIndexMovesWithReorderedRecords) {
  auto t = TableWithFields({{"Name", "1"}});
  QStringList ids;
  for (int i = 0; i < 5; ++i) ids << t->RecordID(t->AddNewRecord());
  EXPECT_EQ(t->RecordIndexOfID(ids[0]), 0);
  const qint64 builds = TCSVTableList::KeyDataBuilds();
  // Entry i names the old index of the record that goes to place i. Old record 4 comes first, and
  // ids[0] lands at 3, where the list holds 0; now is the inverse of the list.
  t->ReorderRecords({4, 2, 3, 0, 1});
  const std::vector<int> now = {3, 4, 1, 2, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t->RecordIndexOfID(ids[i]), now[i]) << i;
  EXPECT_EQ(TCSVTableList::KeyDataBuilds(), builds);
  // A record appended and moved to its place before the next lookup (a booking stored and put in
  // date order) is renumbered with the others, not a reason to build the index anew.
  ids << t->RecordID(t->AddNewRecord());
  // The order before is ids 4, 2, 3, 0, 1, 5; taking places 0, 1, 5, 2, 3, 4 gives 4, 2, 5, 3, 0,
  // 1, so ids[5] is found at 2.
  t->ReorderRecords({0, 1, 5, 2, 3, 4});
  const std::vector<int> moved = {4, 5, 1, 3, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t->RecordIndexOfID(ids[i]), moved[i]) << i;
  EXPECT_EQ(TCSVTableList::KeyDataBuilds(), builds);
  t->DataList.Delete(2);
  EXPECT_EQ(t->RecordIndexOfID(ids[0]), 3);
  // The first of two records with one identifier keeps it, whatever the order.
  t->DataList.Append(t->DataList[3]);
  // The copy of ids[0], record 5, goes to the front while the original moves to 4, so the entry
  // changes over to the copy.
  t->ReorderRecords({5, 0, 1, 2, 3, 4});
  EXPECT_EQ(t->RecordIndexOfID(ids[0]), 0);
}

TEST(TableRecords, FieldsWrittenTogetherReadAsWrittenOneByOne) {
  // Records with the field, without it, with the value already, empty; values with a separator
  // and a line break. A few of them are written line by line, many rebuild the lines at once.
  struct Case {
    const char* what;
    int every;               // every n-th record is written
    bool backwards = false;  // and a line twice
  };
  for (const Case& c :
       {Case{"a few", 16}, Case{"many", 2}, Case{"all", 1}, Case{"backwards, one twice", 1, true}}) {
    const auto filled = [] {
      auto t = TableWithFields({{"Name", "1"}, {"Bestand", "8"}});
      // Fixed identifiers instead of those from AddNewRecord let the two tables be compared line
      // by line. Records divisible by 3 lack Name and those divisible by 4 lack Bestand.
      for (int i = 0; i < 48; ++i) {
        t->DataList.Append(C + "0{ID" + QString::number(i) + "}");
        const int idx = t->DataList.Count() - 1;
        if (i % 3 != 0)
          t->sfc("Name", QStringLiteral("Ä%1").arg(i), idx);
        if (i % 4 != 0)
          t->sfc("Bestand", QStringLiteral("%1,00").arg(i), idx);
      }
      return t;
    };
    auto together = filled(), single = filled();
    std::vector<std::pair<int, QString>> values;
    // Multiples of 5 get i,00, which records such as 5 already hold; other multiples of 7 get an
    // empty value, the remaining even ones a plain number and the rest text with #4 and breaks.
    // The steps 16, 2 and 1 give 3, 24 and 48 writes.
    for (int i = 0; i < 48; i += c.every)
      values.emplace_back(i, i % 5 == 0   ? QStringLiteral("%1,00").arg(i)
                             : i % 7 == 0 ? QString()
                             : i % 2 == 0
                                 ? QStringLiteral("-%1,50").arg(i)
                                 : QStringLiteral("x") + F + "y" + L + QStringLiteral("z\n%1").arg(i));
    if (c.backwards) {
      std::reverse(values.begin(), values.end());
      // Record 40 is already in the list with 40,00; the later pair has to win, as it does when
      // the values are written one by one.
      values.emplace_back(40, QStringLiteral("12.345,67"));
    }
    const TRecordLines before = together->DataList;
    const QString fourth = before[4];
    const quint32 layout = together->DataList.Layout();
    together->SetFieldValues(together->FieldDef("Bestand"), values);
    for (const auto& [idx, value] : values) single->SetFieldValue(single->FieldDef("Bestand"), value, idx);
    ASSERT_EQ(together->DataList.Count(), 48) << c.what;
    for (int i = 0; i < 48; ++i) {
      EXPECT_EQ(together->DataList[i], single->DataList[i]) << c.what << " " << i;
      EXPECT_EQ(together->DataList.Stamp(i) != before.Stamp(i), together->DataList[i] != before[i])
          << c.what << " " << i << ": only a line written counts as changed";
    }
    EXPECT_EQ(together->DataList.Layout(), layout) << c.what << ": no line moved";
    EXPECT_EQ(together->DataList.Utf8Size(), single->DataList.Utf8Size()) << c.what;
    EXPECT_EQ(before[4], fourth) << c.what << ": a copy keeps the lines as they were";
    EXPECT_EQ(together->RecordIndexOfID(together->RecordID(47)), 47) << c.what;
  }
}

TEST(TableRecords, FieldDefinitionsParseAnyKeyCaseAndDropExactDuplicates) {
  TCSVTableList t;
  // Keys match in any case, a value ends at a second #5, text that is no number gives 0 in MinVal,
  // and the unknown key is passed over.
  auto* def = t.AddFieldDef("TYP" + C + "3" + F + "feldname" + C + "Datum" + C + "ignored" + F + "Nr" + C +
                            "7" + F + "MinVal" + C + "x" + F + "MaxVal" + C + "-12" + F + "Formula" + C +
                            "a|b" + F + "Unbekannt" + C + "1" + F + "vorgabentyp" + C + "3");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->Feldname, "Datum");
  EXPECT_EQ(def->Nr, "7");
  EXPECT_EQ(def->Typ, 3);
  EXPECT_EQ(def->Minval, 0);
  EXPECT_EQ(def->MaxVal, -12);
  EXPECT_EQ(def->Formula, "a|b");
  EXPECT_EQ(def->VorgabenTyp, 3);
  // Only the exact spelling counts as a duplicate. DATUM is taken in, yet the lookup by name
  // ignores case and finds the first, so datum gives 7 and not 9.
  EXPECT_EQ(t.AddFieldDef("Feldname" + C + "Datum" + F + "Nr" + C + "8"), nullptr);
  EXPECT_NE(t.AddFieldDef("Feldname" + C + "DATUM" + F + "Nr" + C + "9"), nullptr);
  EXPECT_EQ(t.GetNrStr("datum"), "7");
  EXPECT_NE(t.AddFieldDef(""), nullptr);
  EXPECT_EQ(t.Fieldlist.back()->Feldname, "");
  EXPECT_EQ(t.Fieldlist.size(), 3u);
}

TEST(TableRecords, OlderSeparatorsAreRewrittenAndTheListSeparatorStays) {
  const QString f1 = QString(QChar(1)), c8 = QString(QChar(8));
  TCSVTableList t(QChar(1), QChar(8), QChar(6));
  t.OrgList.Append("ID" + c8 + "1" + f1 + "Feldname" + c8 + "A");
  t.DataList.Append("1" + c8 + "x" + T + "y" + f1 + "2" + c8 + "z");
  // Old #1 and #8 become #4 and #5 in header and records alike; #6 is the same before and after,
  // so the y stays part of the first value. The table's own separators have to change with the
  // lines, or it could no longer read them.
  t.ChangeSeparators(QChar(4), QChar(5), QChar(6));
  EXPECT_EQ(t.OrgList[0], "ID" + C + "1" + F + "Feldname" + C + "A");
  EXPECT_EQ(t.DataList[0], "1" + C + "x" + T + "y" + F + "2" + C + "z");
  EXPECT_EQ(t.SepFields, QChar(4));
  EXPECT_EQ(t.SepCont, QChar(5));
}

TEST(TableRecords, IdentifierFieldBecomesThePrefixWithoutTouchingOtherNumbers) {
  // The numbers 10, 11 and 12 begin with the digit of the identifier field: taking out number 1 by
  // a loose match would damage them.
  QList<std::pair<QString, QString>> fields{{"ID", "1"}};
  for (int n = 2; n <= 12; ++n) fields.append({QStringLiteral("F%1").arg(n), QString::number(n)});
  auto t = TableWithFields(fields);
  t->DataList.Append("1" + C + "{A}" + F + "10" + C + "zehn" + F + "12" + C + "zwölf");
  t->DataList.Append("11" + C + "elf" + F + "1" + C + "{B}");
  t->DataList.Append("2" + C + "zwei");
  const int linesBefore = t->OrgList.Count();
  t->SwapIDToZeroPos();
  EXPECT_EQ(t->DataList[0], C + "0{A}" + F + "10" + C + "zehn" + F + "12" + C + "zwölf");
  EXPECT_EQ(t->DataList[1], C + "0{B}" + F + "11" + C + "elf");
  EXPECT_EQ(t->DataList[2], C + "0" + F + "2" + C + "zwei");
  EXPECT_EQ(t->gfc("F10", 0), "zehn");
  EXPECT_EQ(t->gfc("F12", 0), "zwölf");
  EXPECT_EQ(t->gfc("F11", 1), "elf");
  EXPECT_EQ(t->gfc("XIDX", 1), "{B}");
  EXPECT_EQ(t->FieldDef("ID"), nullptr);
  EXPECT_EQ(t->OrgList.Count(), linesBefore - 1);
  for (int i = 0; i < t->OrgList.Count(); ++i)
    EXPECT_FALSE(t->OrgList[i].contains("Feldname" + C + "ID" + F)) << i;
  // Definition lines of fields 10 to 12 keep their numbers.
  EXPECT_TRUE(t->OrgList[t->OrgList.Count() - 1].contains("Nr" + C + "12" + F));
}

TEST(TableRecords, StrayDefinitionLinesReturnToTheDefinitionBlock) {
  TCSVTableList t;
  // Two definitions stand among the sections here. They have to end up behind A in the order they
  // were found, B before C, while X keeps its k=v and Y stays behind it; the block is found
  // although its name is in capitals.
  t.OrgList.SetStrings({"@csv-quorvelan-file", "@CSV-FIELDDEF", "Feldname" + C + "A", "@csv-Section:X", "k=v",
                        "Feldname" + C + "B", "@csv-Section:Y", "Feldname" + C + "C"});
  t.CheckFieldDefInOrglist();
  EXPECT_EQ(t.OrgList.ToQStringList(),
            QStringList({"@csv-quorvelan-file", "@CSV-FIELDDEF", "Feldname" + C + "A", "Feldname" + C + "B",
                         "Feldname" + C + "C", "@csv-Section:X", "k=v", "@csv-Section:Y"}));
}

}  // namespace
