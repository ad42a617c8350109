// Calculated, relational and multiple-choice fields, and the table maintenance routines.

#include "rtl/Clock.h"
#include "store/QV_Table.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

// Builds tables from field definitions and checks what reading, sorting, searching, saving and
// maintaining them gives. A test hands texts made by Def to NewcsvList, appends records, stores
// text with sfc and reads it back with gfc, which works out a formula where a field that is not
// text has one. Results that hang on the current day are read under a FixedToday. A TCSVTableFile
// is lent pointers to tables the tests own, so its TheTableList is cleared before those tables go
// away.
const QString T = QString(QChar(6));
const QChar SepLine = QChar(2);

// The parts are read by position, so an unused one still has to stand there as an empty text.
// Def("A", 2, 2) gives thirteen parts, with 2 as second and fifth and 0 as eighth and tenth. An
// argument holding #6 itself would push the later parts out of place; choices inside vorgaben are
// parted by #2 instead.
QString Def(const QString& name, int nr, int typ, const QString& formula = {}, int vorgabenTyp = 0,
            const QString& vorgaben = {}, int subTyp = 0) {
  // Feldname Nr MinVal MaxVal Typ NeedInput CheckRange VorgabenTyp Vorgaben SubTyp OnlyDiffCont
  // ColorCondition Formula
  return QStringList{name,
                     QString::number(nr),
                     "",
                     "",
                     QString::number(typ),
                     "",
                     "",
                     QString::number(vorgabenTyp),
                     vorgaben,
                     QString::number(subTyp),
                     "",
                     "",
                     formula}
      .join(T);
}

// Holds the current time at 17 December 2026, 9:00, for the life of the object. The destructor
// puts the earlier clock back on every way out of a test, also when an ASSERT returns early.
class FixedToday {
 public:
  FixedToday()
      : previous_(InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0))))) {}
  ~FixedToday() { InstallClock(std::move(previous_)); }

 private:
  std::unique_ptr<Clock> previous_;
};

struct FormulaCase {
  const char* formula;
  int typ;
  const char* datum;
  const char* a;
  const char* b;
  const char* expected;
};

// A formula has four parts split by a bar: operand, operator, operand and kind of result. With the
// two middle parts empty it converts the first operand alone. An operand that is no number counts
// as zero, so x plus 3 gives 3, while a field the table lacks makes the whole result empty.
TEST(CalculatedFieldTest, FormulaRulesGiveTheirResultTypes) {
  const FixedToday today;
  // From 17.12.2000 to the fixed day are 9496 days, and 9496 / 365.25 is just under 26, cut to 25;
  // one day more gives 26. Halves go to the even whole number: 2,5 times 3 is 7,5 and gives 8, but
  // 2,5 plus 0 gives 2. A date and a number may stand in either order, even with MINUS. 1e18 times
  // 100 is beyond a 64-bit integer and 1e300 squared beyond a double, so both give empty text.
  const FormulaCase cases[] = {
      {"Datum|||Jahreszahl", 1, "01.02.1990", "", "", "1990"},
      {"Datum|||Monatszahl", 1, "01.02.1990", "", "", "02"},
      {"Datum|||Sortierfeld Geburtstag", 1, "01.02.1990", "", "", "02011990"},
      // Day, month and year come from the date itself, not from fixed positions.
      {"datum|||Sortierfeld Geburtstag", 1, "1.2.1990", "", "", "02011990"},
      {"Datum|||Jahreszahl", 1, "", "", "", ""},
      {"A|||Jahreszahl", 1, "", "12", "", ""},
      {"<HEUTE>|MINUS|Datum|Tageszahl", 1, "07.12.2026", "", "", "10"},
      {"<heute>|MINUS|Datum|Ganze Zahl", 1, "18.12.2026", "", "", "-1"},
      // Whole years as the time span divided by 365.25 days, across 29 February.
      {"<HEUTE>|MINUS|Datum|Jahreszahl", 1, "17.12.2000", "", "", "25"},
      {"<HEUTE>|MINUS|Datum|Jahreszahl", 1, "16.12.2000", "", "", "26"},
      {"<HEUTE>|MINUS|Datum|Datum", 3, "16.12.2000", "", "", ""},
      {"Datum|MINUS|A|Datum", 3, "15.03.2024", "14", "", "01.03.2024"},
      {"A|MINUS|Datum|Datum", 3, "15.03.2024", "14", "", "01.03.2024"},
      {"Datum|PLUS|A|Datum", 3, "15.03.2024", "14", "", "29.03.2024"},
      {"A|PLUS|Datum|Datum", 3, "15.03.2024", "14", "", "29.03.2024"},
      {"Datum|PLUS|A|Ganze Zahl", 1, "15.03.2024", "14", "", ""},
      {"A|GETEILT|B|Bruchzahl", 2, "", "10", "4", "2,5"},
      {"A|GETEILT|B|Währungsbetrag", 2, "", "10", "4", "2,5"},
      {"A|MINUS|B|Bruchzahl", 2, "", "10", "4,25", "5,75"},
      {"A|MAL|B|Ganze Zahl", 1, "", "2,5", "3", "8"},
      {"A|PLUS|B|Ganze Zahl", 1, "", "2,5", "0", "2"},
      {"A|ODER|B|Ganze Zahl", 1, "", "2", "3", "0"},
      {"A|PLUS|B|Tageszahl", 1, "", "2", "3", ""},
      {"A|PLUS|B|Ganze Zahl", 1, "", "x", "3", "3"},
      // What cannot be computed gives nothing instead of stopping the caller.
      {"A|GETEILT|B|Bruchzahl", 2, "", "10", "0", ""},
      {"A|GETEILT|B|Ganze Zahl", 1, "", "0", "0", ""},
      {"A|MAL|B|Bruchzahl", 2, "", "1e300", "1e300", ""},
      {"A|MAL|B|Ganze Zahl", 1, "", "1e18", "100", ""},
      {"A|PLUS|Fehlt|Ganze Zahl", 1, "", "2", "", ""},
      // A text field shows its stored value, formula or not.
      {"A|PLUS|B|Ganze Zahl", 0, "", "2", "3", "gespeichert"},
  };
  for (const FormulaCase& c : cases) {
    TCSVTableList table;
    table.NewcsvList(QStringList{Def("Datum", 1, 3), Def("A", 2, 2), Def("B", 3, 2),
                                 Def("Ergebnis", 4, c.typ, QString::fromUtf8(c.formula))});
    const int r = table.AddNewRecord();
    table.sfc("Datum", c.datum, r);
    table.sfc("A", c.a, r);
    table.sfc("B", c.b, r);
    // A stored text no formula here produces: an empty result then shows that nothing was
    // computed, not that nothing was stored.
    table.sfc("Ergebnis", "gespeichert", r);
    EXPECT_EQ(table.gfc("Ergebnis", r), QString::fromUtf8(c.expected))
        << c.formula << " / " << c.a << " / " << c.b;
    EXPECT_EQ(table.gfc("Ergebnis", r, false), "gespeichert");
  }
}

// Selbst names itself as an operand, while Hin and Her name each other, so following the operands
// would not end without a stop. The result is empty, not a number built from A.
TEST(CalculatedFieldTest, FormulasThatLeadBackToThemselvesGiveEmptyTextAndStillSort) {
  TCSVTableList table;
  table.NewcsvList(QStringList{Def("A", 1, 2), Def("Selbst", 2, 1, "Selbst|PLUS|A|Ganze Zahl"),
                               Def("Hin", 3, 1, "Her|PLUS|A|Ganze Zahl"),
                               Def("Her", 4, 1, "Hin|PLUS|A|Ganze Zahl")});
  for (const char* a : {"3", "1", "2"}) table.sfc("A", a, table.AddNewRecord());
  EXPECT_EQ(table.gfc("Selbst", 0), "");
  EXPECT_EQ(table.gfc("Hin", 0), "");
  for (const char* field : {"Selbst", "Hin", "Her"}) {
    table.SetSortedList(field);
    EXPECT_EQ(table.SortList().Count(), 3) << field;
  }

  // A file whose view is sorted on such a field opens.
  QTemporaryDir dir;
  TCSVTableFile file;
  file.AddTable(&table);
  table.SortField = "Hin";
  ASSERT_TRUE(file.SaveToFile(dir.filePath("kreis.dat"), true));
  file.TheTableList.clear();
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(dir.filePath("kreis.dat"), QString()));
  ASSERT_EQ(reread.TheTableList.size(), 1);
  TCSVTableList* loaded = reread.TheTableList.front();
  EXPECT_EQ(loaded->DataList.Count(), 3);
  EXPECT_EQ(loaded->gfc("Hin", 0), "");
  delete loaded;
}

// Counts reads instead of time. When both operands name the field itself, each level followed
// would double the work, so a stop at some fixed depth could still be far too dear.
// CalculatedReads is a running total, hence the differences against before.
TEST(CalculatedFieldTest, ACircleCostsAFewReadsPerValueHoweverItIsOpenedAndSorted) {
  // Two fields naming themselves in both operands and a circle of two fields.
  const QStringList defs{Def("A", 1, 2), Def("Selbst", 2, 1, "Selbst|PLUS|Selbst|Ganze Zahl"),
                         Def("Doppelt", 3, 1, "Doppelt|MAL|Doppelt|Bruchzahl"),
                         Def("Hin", 4, 1, "Her|PLUS|A|Ganze Zahl"),
                         Def("Her", 5, 1, "Hin|PLUS|A|Ganze Zahl")};
  const QStringList circular{"Selbst", "Doppelt", "Hin", "Her"};
  constexpr int kRecords = 1000;
  auto table = std::make_unique<TCSVTableList>();
  table->NewcsvList(defs);
  for (int i = 0; i < kRecords; ++i) table->sfc("A", QString::number(i % 97), table->AddNewRecord());

  // Each value: the field itself and one refused read per operand that closes the circle.
  qint64 before = TCSVTableList::CalculatedReads();
  for (const QString& field : circular)
    for (int i = 0; i < kRecords; ++i) ASSERT_EQ(table->gfc(field, i), "") << field.toStdString();
  // Hin reads itself, then Her, then Hin again, which is refused: three reads. Selbst reads itself
  // and is refused twice, three as well. Over 1000 records and four fields that allows 12000.
  EXPECT_LE(TCSVTableList::CalculatedReads() - before, 3 * kRecords * circular.size());

  for (const QString& field : circular) {
    before = TCSVTableList::CalculatedReads();
    table->SetSortedList(field);
    EXPECT_EQ(table->SortList().Count(), kRecords);
    // Leaves room for twenty readings of each value at three reads each, 60000 in all: a
    // comparison sort of 1000 records makes about ten comparisons per record and reads two values
    // in each.
    EXPECT_LE(TCSVTableList::CalculatedReads() - before, 3 * 20 * kRecords) << field.toStdString();
  }

  QTemporaryDir dir;
  {
    TCSVTableFile file;
    file.AddTable(table.get());
    table->SortField = "Selbst";
    ASSERT_TRUE(file.SaveToFile(dir.filePath("kreise.dat"), true));
    file.TheTableList.clear();
  }
  before = TCSVTableList::CalculatedReads();
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(dir.filePath("kreise.dat"), QString()));
  ASSERT_EQ(reread.TheTableList.size(), 1);
  const std::unique_ptr<TCSVTableList> loaded(reread.TheTableList.front());
  reread.TheTableList.clear();
  EXPECT_EQ(loaded->SortList().Count(), kRecords);
  EXPECT_LE(TCSVTableList::CalculatedReads() - before, 3 * 20 * kRecords);
}

// Two tables in one file: Wer in the bookings points to the persons table through its TableID {P},
// and Fremd to {X}, a table the file lacks. The bookings are record 0 for Zora, 1 for Anna and 2
// for Bernd, a plain text and no identifier.
class RelationalFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    persons.NewcsvList(QStringList{Def("Name", 1, 0)});
    persons.TableID = "{P}";
    for (const char* name : {"Zora", "Anna"}) persons.sfc("Name", name, persons.AddNewRecord());
    bookings.NewcsvList(QStringList{Def("Text", 1, 0), Def("Wer", 2, 0, {}, 3, "{P},x,Name"),
                                    Def("Fremd", 3, 0, {}, 3, "{X},x,Name")});
    file.AddTable(&persons);
    file.AddTable(&bookings);
    zora = persons.gfc("XIDX", 0);
    anna = persons.gfc("XIDX", 1);
    Add("Miete", zora);
    Add("Brot", anna);
    Add("Kino", "Bernd");
  }
  // Members are destroyed in reverse order, the tables before the file, so the file's pointers are
  // dropped here while the tables still exist.
  void TearDown() override { file.TheTableList.clear(); }
  void Add(const QString& text, const QString& who) {
    const int r = bookings.AddNewRecord();
    bookings.sfc("Text", text, r);
    bookings.sfc("Wer", who, r);
    bookings.sfc("Fremd", who, r);
  }
  QList<int> View() const {
    QList<int> rows;
    for (int i = 0; i < bookings.SortList().Count(); ++i) rows << bookings.SortList().Objects(i);
    return rows;
  }

  TCSVTableFile file;
  TCSVTableList persons, bookings;
  QString zora, anna;
};

TEST_F(RelationalFieldTest, IdentifiersShowTheRelatedRecordsTextOrStayAsTheyAre) {
  const TCSVFieldDef2& wer = *bookings.FieldDef("Wer");
  const TCSVFieldDef2& fremd = *bookings.FieldDef("Fremd");
  EXPECT_EQ(bookings.GetRelationalContent(anna, wer), "Anna");
  EXPECT_EQ(bookings.GetRelationalContent("Bernd", wer), "Bernd");
  EXPECT_EQ(bookings.GetRelationalContent(anna, fremd), anna);
}

TEST_F(RelationalFieldTest, TheViewSortsAndSearchesByTheRelatedText) {
  bookings.SetSortedList("Wer");
  // Anna, the unresolved "Bernd" as it stands, Zora.
  EXPECT_EQ(View(), QList<int>({1, 2, 0}));
  bookings.FindField = "Wer";
  bookings.FindText = "anna";
  bookings.SetSortedList("Text");
  EXPECT_EQ(View(), QList<int>({1}));
  // Searching all fields covers the related text too: zora stands in no stored value of the
  // bookings, which hold only the identifier.
  bookings.FindField = kAllFields;
  bookings.FindText = "zora";
  bookings.SetSortedList("Text");
  EXPECT_EQ(View(), QList<int>({0}));
}

// The stored value is a row of marks, one per choice and by position: 1, nothing, 1 picks A and C.
// A row shorter than the choices leaves the rest unpicked.
TEST(MultipleChoiceFieldTest, ChosenItemsAreJoined) {
  TCSVTableList table;
  table.NewcsvList(QStringList{Def("Wahl", 1, 0, {}, 0, QStringList{"A", "B", "C"}.join(SepLine))});
  const TCSVFieldDef2& def = *table.FieldDef("Wahl");
  EXPECT_EQ(table.GetTextFromMultipleChoiceBox(def, QStringList{"1", "", "1"}.join(SepLine)), "A, C");
  EXPECT_EQ(table.GetTextFromMultipleChoiceBox(def, QStringList{"", "1"}.join(SepLine)), "B");
  EXPECT_EQ(table.GetTextFromMultipleChoiceBox(def, ""), "");
}

TEST(TableMaintenanceTest, FieldsSectionsAndRecordsAreMaintained) {
  TCSVTableList table;
  table.NewcsvList(QStringList{Def("Name", 1, 0), Def("Notiz", 2, 0), Def("Alt", 3, 0)});
  const int r = table.AddNewRecord();
  table.sfc("Name", "Anna", r);
  table.sfc("Notiz", "a,b", r);
  table.sfc("Alt", "x", r);

  table.FixSpecialSeperatorsInField("Notiz", u',', u';');
  EXPECT_EQ(table.gfc("Notiz", r), "a;b");
  // dfc takes number and value out of the line. Alt was the last field, so the separator before it
  // has to go too.
  table.dfc("Alt", r);
  EXPECT_EQ(table.gfc("Alt", r), "");
  EXPECT_FALSE(table.DataList[r].endsWith(table.SepFields));
  table.dfc("Name", r);
  EXPECT_EQ(table.gfc("Notiz", r), "a;b");

  QStringList outside{table.DataList[r]};
  EXPECT_EQ(table.AListgfc(outside, "Notiz", 0), "a;b");
  EXPECT_FALSE(table.AListsfc(outside, "Notiz", "neu", 0).isEmpty());
  // Name was removed from this line above, so the write adds it. The result is empty although the
  // value arrives, and must not be taken for a failure.
  EXPECT_EQ(table.AListsfc(outside, "Name", "Bernd", 0), "");
  EXPECT_EQ(table.AListgfc(outside, "Name", 0), "Bernd");

  table.AddSection("Liste");
  table.SetSectionKeyVal("Liste", "a", "1");
  table.SetSectionKeyVal("Liste", "b", "2");
  const QStringList before = table.GetSectionList("Liste");
  ASSERT_EQ(before.size(), 2);
  EXPECT_TRUE(table.ExchangeSectionKeyVal("Liste", "a", "b"));
  EXPECT_EQ(table.GetSectionList("Liste"), QStringList({before[1], before[0]}));
  EXPECT_FALSE(table.ExchangeSectionKeyVal("Liste", "a", "c"));
  table.DeleteSectionKeyVal("Liste", "b");
  EXPECT_EQ(table.GetSectionList("Liste"), QStringList({"a"}));

  // Record lines hold field numbers, not names. The copy keeps number 2, so a;b is found under the
  // new name without a change to the record.
  TCSVFieldDef2 renamed = *table.FieldDef("Notiz");
  renamed.Feldname = "Bemerkung";
  table.ChangeFieldDefAtOrgList("notiz", renamed);
  table.DelFieldFromFieldList("Alt");
  table.UpdateFieldDef();
  ASSERT_EQ(table.Fieldlist.size(), 2u);
  EXPECT_EQ(table.gfc("Bemerkung", r), "a;b");

  // Only record 0 exists; GetNew returns the start of a line with an identifier that is already in
  // the index under 7, before such a record is there.
  const QString prefix = table.GetNew(7);
  EXPECT_EQ(table.KeyData().value(table.RecordID(prefix)), 7);
}

// On the fixed day 01.12. and 02.12.2026 are past and 01.01.2027 is ahead. The deletion list takes
// the first date only: the second record is still to come and the third is marked ja as
// anonymised.
TEST(TableMaintenanceTest, RemindersAndDeletionDatesAreListed) {
  const FixedToday today;
  TCSVTableList table;
  table.NewcsvList(QStringList{Def("Wann", 1, 3, {}, 0, {}, 10), Def("Was", 2, 0, {}, 0, {}, 11),
                               Def("Loeschen", 3, 3, {}, 0, {}, 12), Def("DSGVO-Anonymisiert", 4, 0)});
  const auto add = [&](const char* when, const char* what, const char* anonymised) {
    const int r = table.AddNewRecord();
    table.sfc("Wann", when, r);
    table.sfc("Was", what, r);
    table.sfc("Loeschen", when, r);
    table.sfc("DSGVO-Anonymisiert", anonymised, r);
  };
  add("01.12.2026", "Zahnarzt", "");
  add("01.01.2027", "Steuer", "");
  add("02.12.2026", "Alt", "ja");
  table.CheckForReminders(true);
  EXPECT_EQ(table.slRemind.Count(), 2);
  table.CheckForReminders(false);
  EXPECT_EQ(table.slRemind.Count(), 3);
  EXPECT_TRUE(table.slRemind[0].startsWith(QStringLiteral("01.01.2027") + QChar(1) + "Steuer" + QChar(1)));
  table.CheckForToDelete(true);
  ASSERT_EQ(table.slToDelete.Count(), 1);
  EXPECT_TRUE(table.slToDelete[0].startsWith(QStringLiteral("01.12.2026") + QChar(1) + QChar(1) + "{"));
}

TEST(TableMaintenanceTest, FilterNarrowsTheViewAndTextFormsAreWritten) {
  TCSVTableList table;
  table.NewcsvList(QStringList{Def("Name", 1, 0)});
  for (const char* name : {"Miete", "Brot", "Mieter"}) table.sfc("Name", name, table.AddNewRecord());
  table.SetSortedList("Name");
  table.FindField = kAllFields;
  table.FindText = "miet";
  table.FilterSortedList("Name");
  ASSERT_EQ(table.SortList().Count(), 2);
  table.SortAToZ = false;
  // Descending, row 0 is the last of two entries, so GetIDX gives 2 - 1 - 0 = 1: a place in the
  // view, not record 1, which is Brot and filtered out.
  EXPECT_EQ(table.GetIDX(0), 1);

  QTemporaryDir dir;
  const QString name = dir.filePath("t.csv");
  ASSERT_TRUE(table.SaveCsvToFile(name));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("@csv-"));
  EXPECT_TRUE(text.contains("@csv-datalist\n"));
  EXPECT_FALSE(table.SaveCsvToFile(dir.filePath("fehlt/t.csv")));

  TCSVTableFile tableFile;
  tableFile.AddTable(&table);
  const QByteArray plain = tableFile.GetAsCSVStream(false);
  EXPECT_TRUE(plain.startsWith("@csv-"));
  EXPECT_FALSE(plain.contains("FindField="));
  EXPECT_TRUE(tableFile.GetAsCSVStream(true).startsWith("\x78\xDA"));
  tableFile.TheTableList.clear();
}

}  // namespace
