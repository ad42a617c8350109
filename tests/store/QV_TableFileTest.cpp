// Table files: text form, options and per-user settings, saving safely, loading all or nothing.

#include "rtl/Exceptions.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Gives access to the shared scripted UI, whose recorded Calls and queued PasswordAnswers live on
// between loads. A test that compares messages therefore clears Calls just before the load it
// checks.
ScriptedUiServices& TestUi();

namespace {

// In the files below, F parts the entries of a line and C stands between a field's key or number
// and its value: in "1" + C + "a" field 1 holds "a".
const QString F = QString(QChar(4));
const QString C = QString(QChar(5));

// EXPECT is used because ASSERT can't return from a function with a result. A failed open marks
// the test as failed and yields an empty array. Without the Text flag the bytes arrive
// untranslated, so checks for CR and byte-order marks see what is on disk.
QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// WriteOnly empties an existing file first, so a path can be reused from one round to the next. A
// failing ASSERT leaves this helper but not the calling test. The bytes are flushed when f goes
// out of scope.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Gives a test its own temporary folder and two separate table files, one to build and save from
// and one to load into, so that a loaded value can't be a leftover of the one that was saved.
class TableFileTest : public ::testing::Test {
 protected:
  // Per-user settings are stored in a section named after the current user, so the name has to be
  // fixed for the expected text to contain "@csv-Section:anna".
  void SetUp() override { SetCurrentUserNameForTests("anna"); }
  void TearDown() override {
    SetCurrentUserNameForTests(QString());
    // The tests own the tables. qDeleteAll frees them but leaves the pointers in the list, so a
    // test that frees tables of these two files itself must also clear the list, or they would be
    // freed a second time here.
    for (TCSVTableFile* file : {&saved, &loaded}) qDeleteAll(file->TheTableList);
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // Builds a table in "saved" and returns a pointer that TearDown frees. The field list must not
  // be empty, since its first name becomes the sort field. Values count down: with 3 records,
  // record 0 gets "Beleg 3 ä" and record 2 "Beleg 1 ä", so sorted order differs from stored order,
  // and the umlaut brings non-ASCII text into the file.
  TCSVTableList* AddTable(const QString& name, const QStringList& fields, int records) {
    auto* t = new TCSVTableList;
    // NewcsvList takes the field names in one string, parted by character 1, which is not the
    // separator used in the files' own lines.
    t->NewcsvList(fields.join(QChar(1)));
    t->TableName = name;
    t->TableID = "{TABLE-" + name + "}";
    t->SortField = fields.first();  // as a loaded table has it
    for (int i = 0; i < records; ++i) {
      // The returned index addresses the new record in the sfc calls that follow.
      const int r = t->AddNewRecord();
      for (const QString& field : fields)
        t->sfc(field, QStringLiteral("%1 %2 ä").arg(field).arg(records - i), r);
    }
    saved.AddTable(t);
    return t;
  }

  // Three tables as an account database has them.
  void FillThreeTables() {
    auto* giro = AddTable("Girokonto", {"Beleg", "Datum", "Buchungstext"}, 3);
    // These settings differ from what AddTable leaves behind, so a setting lost on the way through
    // the file shows up in the comparison. The filter entries go in unsorted on purpose: they are
    // expected back in sorted order.
    giro->SortField = "Buchungstext";
    giro->SortField2 = "Datum";
    giro->FindField = "Beleg";
    giro->SortAToZ = false;
    giro->slFilter.Add("zweite");
    giro->slFilter.Add("erste");
    giro->SetSectionKeyVal("Konto", "BLZ", "123");
    AddTable("Empfaenger", {"Name"}, 2);
    // The last table stays without records, so the whole text ends with "@csv-datalist" and its
    // line break. The test for files cut short builds its cases on that.
    AddTable("Kategorien", {"Kategorie"}, 0);
    saved.CurrentFileType = "Konto";
    saved.OpenInNetModeOnly = "0";
  }

  QTemporaryDir dir;
  TCSVTableFile saved;
  TCSVTableFile loaded;
};

// Saves, loads and saves again. Comparing the two files byte for byte also catches differences
// that the checks of single members would miss.
TEST_F(TableFileTest, ThreeTablesRoundTripByteForByte) {
  FillThreeTables();
  ASSERT_TRUE(saved.SaveToFile(Path("a.dbKonto"), false));
  const QByteArray first = ReadBytes(Path("a.dbKonto"));
  EXPECT_TRUE(first.startsWith("\xEF\xBB\xBF@csv-quorvelan-file\n@csv-fielddef\n"));
  // The mark belongs to the file and not to a table: three tables still give one mark.
  EXPECT_EQ(first.count("\xEF\xBB\xBF"), 1);
  EXPECT_TRUE(first.endsWith('\n'));
  EXPECT_FALSE(first.contains('\r'));

  ASSERT_TRUE(loaded.LoadFromFile(Path("a.dbKonto"), ""));
  ASSERT_EQ(loaded.TheTableList.size(), 3);
  EXPECT_EQ(loaded.Filename, Path("a.dbKonto"));
  EXPECT_EQ(loaded.CurrentFileType, "Konto");
  EXPECT_EQ(loaded.OpenInNetModeOnly, "0");
  for (int n = 0; n < 3; ++n) {
    const TCSVTableList& a = *saved.TheTableList[n];
    const TCSVTableList& b = *loaded.TheTableList[n];
    // A loaded table must point back to the file object that now holds it, not to the one it was
    // saved from.
    EXPECT_EQ(b.CSVTableFile, &loaded);
    EXPECT_EQ(b.TableName, a.TableName);
    EXPECT_EQ(b.TableID, a.TableID);
    EXPECT_EQ(b.DataList.ToQStringList(), a.DataList.ToQStringList());
    ASSERT_EQ(b.Fieldlist.size(), a.Fieldlist.size());
    for (size_t f = 0; f < a.Fieldlist.size(); ++f)
      EXPECT_EQ(b.Fieldlist[f]->Feldname, a.Fieldlist[f]->Feldname);
    // Giro carries two filter entries, yet its sort list still has as many entries as the table
    // has records.
    EXPECT_EQ(b.SortList().Count(), b.DataList.Count());
  }
  const TCSVTableList& giro = *loaded.TheTableList[0];
  EXPECT_EQ(giro.SortField, "Buchungstext");
  EXPECT_EQ(giro.SortField2, "Datum");
  EXPECT_EQ(giro.FindField, "Beleg");
  EXPECT_FALSE(giro.SortAToZ);
  // Added as "zweite", "erste" and read back in sorted order.
  EXPECT_EQ(giro.slFilter.ToQStringList(), QStringList({"erste", "zweite"}));
  EXPECT_EQ(giro.GetSectionKeyVal("Konto", "BLZ", ""), "123");
  // Objects(0) is the record index at the first sorted position. Record 0 holds "Buchungstext 3 ä"
  // and record 2 "Buchungstext 1 ä", so position 0 leads to record 2. SortAToZ is false here,
  // which shows that the flag does not turn this list round.
  EXPECT_EQ(giro.gfc("Buchungstext", giro.SortList().Objects(0)), QString::fromUtf8("Buchungstext 1 ä"));
  EXPECT_EQ(loaded.TheTableList[2]->SortField, "Kategorie");

  // Saved from the loaded copy, so the text can match only if loading lost or reordered nothing
  // that is written.
  ASSERT_TRUE(loaded.SaveToFile(Path("b.dbKonto"), false));
  EXPECT_EQ(ReadBytes(Path("b.dbKonto")), first);
}

// A save writes its text over the memory of an earlier one: whatever that held, the text is the
// same, and a copy of the earlier text that is still in use stays as it was.
TEST_F(TableFileTest, TheTextWrittenIntoAFormerTextsRoomIsTheSame) {
  FillThreeTables();
  const QByteArray expected = saved.GetPlainText();
  // Three times the needed length: if the old length were kept, a tail of "x" would follow the new
  // text.
  const QByteArray longer = QByteArray(3 * expected.size(), 'x');
  QByteArray stillUsed = QByteArray(10, 'y');
  // Covers no room at all, too little, too much, unrelated content, and content that already
  // equals the result.
  const QByteArray rooms[] = {QByteArray(), QByteArray(5, 'z'), longer, stillUsed, expected};
  for (const QByteArray& room : rooms) {
    QByteArray reused = room;
    // Copying a QByteArray shares its data. Detaching gives "reused" a buffer of its own, so the
    // call really receives memory it may overwrite instead of a block shared with "rooms".
    reused.detach();
    EXPECT_EQ(saved.GetPlainText(std::move(reused)), expected) << room.size();
  }
  // Here the argument is a copy that still shares its data with stillUsed. Writing into it must
  // detach first, or the ten "y" of the caller would change.
  EXPECT_EQ(saved.GetPlainText(stillUsed), expected);
  EXPECT_EQ(stillUsed, QByteArray(10, 'y'));
}

// The table is built in memory and has no header lines from an earlier file, so the order of
// sections and keys comes from the writer alone.
TEST_F(TableFileTest, FirstSaveListsTheSectionsInTheirKnownOrder) {
  AddTable("Giro", {"Beleg"}, 0)->slFilter.Add("a");
  saved.TheTableList[0]->slFilter.Add("b");
  ASSERT_TRUE(saved.SaveToFile(Path("a.dbKonto"), false));
  // mid(3) drops the three bytes of the byte-order mark.
  const QString text = QString::fromUtf8(ReadBytes(Path("a.dbKonto")).mid(3));
  const QStringList lines = text.split('\n');
  // The user section bears the current user's name. The two filter entries share one line, parted
  // by character 2, and the closing empty string is what split leaves after the last line break.
  const QStringList expected = {"@csv-Section:Colwidth",
                                "anna=",
                                "@csv-Section:anna",
                                "SortATOZ=1",
                                "FindField=",
                                "SortField3=",
                                "SortField2=",
                                "SortField=Beleg",
                                "TableHidden=",
                                "@csv-Section:Options",
                                "TableFilter=a" + QString(QChar(2)) + "b",
                                "TableID={TABLE-Giro}",
                                "OpenInNetModeOnly=",
                                "FileType=",
                                "FileVer=5",
                                "Detail2Height=",
                                "Detail2Visible=",
                                "DetailHide=",
                                "DetailWidth=",
                                "TableName=Giro",
                                "@csv-datalist",
                                ""};
  // The 3 lines in front are the table header, "@csv-fielddef" and the definition of the single
  // field. With the 22 expected entries that makes 25. The size is checked first so that a surplus
  // or missing line is reported as such.
  ASSERT_EQ(lines.size(), 3 + expected.size());
  EXPECT_EQ(lines.mid(3), expected);
}

// Three steps on one file: the first user saves, a second user loads, changes the sort field and
// saves, then the first user loads again. Both sets of settings must then be in the file side by
// side.
TEST_F(TableFileTest, AnotherUserGetsOwnSettingsAndLeavesTheFirstUsersAlone) {
  FillThreeTables();
  ASSERT_TRUE(saved.SaveToFile(Path("a.dbKonto"), false));
  SetCurrentUserNameForTests("bob");
  ASSERT_TRUE(loaded.LoadFromFile(Path("a.dbKonto"), ""));
  TCSVTableList& giro = *loaded.TheTableList[0];
  // With no section of their own, the second user gets the table's first field as sort field and
  // empty values for the others, not the first user's choices.
  EXPECT_EQ(giro.SortField, "Beleg");
  EXPECT_EQ(giro.SortField2, "");
  EXPECT_EQ(giro.FindField, "");
  EXPECT_FALSE(giro.SortAToZ);
  giro.SortField = "Datum";
  ASSERT_TRUE(loaded.SaveToFile(Path("a.dbKonto"), false));

  // The name must be switched before loading, because the user's settings are taken into the
  // table's members at that point.
  SetCurrentUserNameForTests("anna");
  // A fresh object, so nothing can remain from the earlier load. TearDown doesn't know it, which
  // is why its tables are freed at the end of the test.
  TCSVTableFile again;
  ASSERT_TRUE(again.LoadFromFile(Path("a.dbKonto"), ""));
  EXPECT_EQ(again.TheTableList[0]->SortField, "Buchungstext");
  EXPECT_EQ(again.TheTableList[0]->FindField, "Beleg");
  // The members show the current user's values, while GetSectionKeyVal reads a section by name and
  // so reaches the other user's entry.
  EXPECT_EQ(again.TheTableList[0]->GetSectionKeyVal("bob", "SortField", ""), "Datum");
  qDeleteAll(again.TheTableList);
}

// Runs the same five records without a version line and with versions 1 and 0. Records 0 and 1
// share {A}, record 2 has an empty identifier, record 3 has none in its line and record 4 has {B}.
// Records 0 and 4 keep theirs, the three between get new ones.
TEST_F(TableFileTest, OldFileVersionsRenewOnlyEmptyAndRepeatedIdentifiers) {
  for (const QString& fileVer : {QString(), QStringLiteral("FileVer=1\n"), QStringLiteral("FileVer=0\n")}) {
    SCOPED_TRACE(fileVer.toStdString());
    const QString text = "@csv-quorvelan-file\n@csv-fielddef\nFeldname" + C + "Name" + F + "Nr" + C +
                         "1\n@csv-Section:Options\n" + fileVer + "@csv-datalist\n" + C + "0{A}" + F + "1" +
                         C + "a\n" + C + "0{A}" + F + "1" + C + "b\n" + C + "0" + F + "1" + C + "c\n1" + C +
                         "d\n" + C + "0{B}\n";
    WriteBytes(Path("old.dbKonto"), text.toUtf8());
    TCSVTableFile file;
    ASSERT_TRUE(file.LoadFromFile(Path("old.dbKonto"), ""));
    const TCSVTableList& t = *file.TheTableList[0];
    EXPECT_EQ(t.gfc("XIDX", 0), "{A}");
    EXPECT_EQ(t.gfc("XIDX", 4), "{B}");
    // A set drops repeats, so a size of 5 proves that the five identifiers differ.
    QSet<QString> ids;
    for (int i = 0; i < 5; ++i) ids.insert(t.gfc("XIDX", i));
    EXPECT_EQ(ids.size(), 5);
    // Record 3's line begins directly with field 1. Giving it an identifier must not shift or
    // overwrite that field.
    EXPECT_EQ(t.gfc("Name", 3), "d");
    // Looks up the identifier just given to record 1: the index must know the new value, not the
    // {A} that was read.
    EXPECT_EQ(t.RecordIndexOfID(t.gfc("XIDX", 1)), 1);
    qDeleteAll(file.TheTableList);
  }
  // From version 2 on the stored identifiers are taken as they are.
  const QString text = "@csv-quorvelan-file\n@csv-fielddef\nFeldname" + C +
                       "Name\n@csv-Section:Options\n"
                       "FileVer=5\n@csv-datalist\n" +
                       C + "0{A}\n" + C + "0{A}\n";
  WriteBytes(Path("new.dbKonto"), text.toUtf8());
  ASSERT_TRUE(loaded.LoadFromFile(Path("new.dbKonto"), ""));
  // Version 5 keeps the repeated {A} in both records, and the lookup then answers with the first
  // of them, record 0.
  EXPECT_EQ(loaded.TheTableList[0]->gfc("XIDX", 1), "{A}");
  EXPECT_EQ(loaded.TheTableList[0]->RecordIndexOfID("{A}"), 0);
}

// Mixes CR LF, lone CR and LF in one file, with an empty definition line in the first table and no
// "@csv-datalist" in the second. The load must still succeed with both tables.
TEST_F(TableFileTest, UnusualTablesLoadAsTheyStand) {
  const QString text =
      "@csv-quorvelan-file\r\n@csv-fielddef\r\n\r\n@csv-Section:Formulare\rID=1\r@csv-Section:Options\r\n"
      "FileVer=5\r\nTableFilter=b" +
      QString(QChar(2)) +
      "a\r\n@csv-datalist\r\n"
      "@csv-quorvelan-file\n@csv-fielddef\nFeldname" +
      C +
      "A\n@csv-Section:Formulare\nKeep=1\n"
      "@csv-Section:Options\nFileVer=5\n";
  WriteBytes(Path("odd.dbKonto"), text.toUtf8());
  ASSERT_TRUE(loaded.LoadFromFile(Path("odd.dbKonto"), ""));
  ASSERT_EQ(loaded.TheTableList.size(), 2);
  const TCSVTableList& first = *loaded.TheTableList[0];
  ASSERT_EQ(first.Fieldlist.size(), 1u);  // the empty definition line
  EXPECT_EQ(first.Fieldlist[0]->Feldname, "");
  // The forms section loses its "ID=1" line on loading, even though that line ended in a lone CR.
  EXPECT_FALSE(first.OrgList.ToQStringList().contains("ID=1"));
  EXPECT_EQ(first.slFilter.ToQStringList(), QStringList({"a", "b"}));
  EXPECT_EQ(first.DataList.Count(), 0);
  const TCSVTableList& second = *loaded.TheTableList[1];
  EXPECT_EQ(second.DataList.Count(), 0);  // no "@csv-datalist": header only
  // The same section in the second table holds no "ID", so its line stays.
  EXPECT_TRUE(second.OrgList.ToQStringList().contains("Keep=1"));
  // The file names no TableID for this table, so loading has to supply one.
  EXPECT_FALSE(second.TableID.isEmpty());
}

// A line that starts with the header after blanks starts a table, whatever follows it. One that
// begins before the table above reached its records would split that table from its field
// definitions: the file is refused as damaged and nothing is added.
TEST_F(TableFileTest, ATableBeginningInsideTheHeaderLinesOfTheOneAboveIsRefused) {
  // The literals are broken after "\x05" because a hex escape takes in every hex digit that
  // follows: "\x05A" would be read as one escape, not as the separator and the letter A.
  const QByteArray first =
      "\xEF\xBB\xBF@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05"
      "A\x04Nr\x05"
      "1\n";
  const QByteArray rest =
      "@csv-Section:Options\nTableName=Giro\n@csv-datalist\n\x05"
      "0{A}\x04"
      "1\x05"
      "7\n";
  const QByteArray second = "@csv-quorvelan-file\n@csv-fielddef\n@csv-datalist\n";
  // The bare header, the header behind a byte-order mark, and the header with a blank in front and
  // more text behind. They must be treated alike.
  for (const QByteArray& line :
       {QByteArray("@csv-quorvelan-file"), QByteArray("\xEF\xBB\xBF@csv-quorvelan-file"),
        QByteArray(" @csv-quorvelan-file Kopie")}) {
    SCOPED_TRACE(line.toStdString());
    // The line goes in after the field definition, before the table's "@csv-datalist". The sound
    // table at the end shows that nothing is added even when part of the file could be read.
    const QByteArray bytes = first + line + "\n" + rest + second;
    WriteBytes(Path("split.dbKonto"), bytes);
    TestUi().Calls.clear();
    EXPECT_FALSE(loaded.LoadFromFile(Path("split.dbKonto"), ""));
    EXPECT_TRUE(loaded.TheTableList.isEmpty());
    EXPECT_EQ(TestUi().Texts("message").join("|").toStdString(),
              QString("Die Datei \"" + Path("split.dbKonto") +
                      "\" ist beschädigt: In Zeile 4 beginnt eine neue Tabelle mitten in den Kopfzeilen der "
                      "Tabelle davor. Die Datei wurde nicht geöffnet.")
                  .toStdString());
    EXPECT_EQ(ReadBytes(Path("split.dbKonto")), bytes);

    // After the records it starts the next table.
    WriteBytes(Path("joined.dbKonto"), first + rest + line + "\n@csv-fielddef\n@csv-datalist\n");
    // The same line is allowed here because the table above has already reached its records.
    ASSERT_TRUE(loaded.LoadFromFile(Path("joined.dbKonto"), ""));
    ASSERT_EQ(loaded.TheTableList.size(), 2);
    EXPECT_EQ(loaded.TheTableList[0]->gfc("A", 0), "7");
    // The table's first header line is kept in its plain form, without the mark, the blank or the
    // added text.
    EXPECT_EQ(loaded.TheTableList[1]->OrgList[0], "@csv-quorvelan-file");
    // Loading appends to the list, so it is emptied before the next round expects an empty list
    // and then two tables.
    qDeleteAll(loaded.TheTableList);
    loaded.TheTableList.clear();
  }
}

// The clean-up of the section "Formulare" concerns header lines: a record that happens to read
// like the section's name does not take the booking after it.
TEST_F(TableFileTest, TheFormsCleanUpNeverTouchesRecordLines) {
  // The records hold the section's name as a line of its own, followed by a booking that contains
  // "ID". A clean-up that ran on past "@csv-datalist" would remove that booking.
  const QByteArray bytes =
      "@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05Text\x04Nr\x05"
      "1\n@csv-Section:Formulare\nID=1\n"
      "@csv-datalist\n@csv-Section:Formulare\n\x05"
      "0{B}\x04"
      "1\x05Gl\xC3\xA4ubiger-ID DE98ZZZ09999999999\n";
  WriteBytes(Path("forms.dbKonto"), bytes);
  ASSERT_TRUE(loaded.LoadFromFile(Path("forms.dbKonto"), ""));
  const TCSVTableList& t = *loaded.TheTableList[0];
  EXPECT_FALSE(t.OrgList.ToQStringList().contains("ID=1"));
  // The line that reads like a section name counts as record 0, so the booking is record 1.
  ASSERT_EQ(t.DataList.Count(), 2);
  EXPECT_EQ(t.gfc("Text", 1), QString::fromUtf8("Gläubiger-ID DE98ZZZ09999999999"));
}

// The clean-up takes one line at the first open; a line after it that holds "ID" as well stays
// through every later save and open.
TEST_F(TableFileTest, TheFormsCleanUpTakesOneLineOnceNotOneAtEverySave) {
  // All three lines of the section contain "ID". Were one taken at each open, the second open
  // would remove "FormID=7" and the third "IDs=2".
  const QByteArray bytes =
      "@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05Text\x04Nr\x05"
      "1\n@csv-Section:Formulare\nID=1\nFormID=7\nIDs=2\n@csv-datalist\n";
  WriteBytes(Path("forms.dbKonto"), bytes);
  for (int open = 1; open <= 3; ++open) {
    SCOPED_TRACE(open);
    ASSERT_TRUE(loaded.LoadFromFile(Path("forms.dbKonto"), ""));
    const QStringList header = loaded.TheTableList[0]->OrgList.ToQStringList();
    EXPECT_FALSE(header.contains("ID=1"));
    EXPECT_TRUE(header.contains("FormID=7") && header.contains("IDs=2"));
    // Saving to the same path makes the next round open the result of this one.
    ASSERT_TRUE(loaded.SaveToFile(Path("forms.dbKonto"), false));
    qDeleteAll(loaded.TheTableList);
    loaded.TheTableList.clear();
  }
}

// Files joined one after the other leave byte-order marks at the start of lines. They are no part
// of the line, as at the start of the file, so every line reads the same before and after a save.
TEST_F(TableFileTest, AByteOrderMarkAtALineStartIsNoPartOfTheLine) {
  const QByteArray bom = "\xEF\xBB\xBF";
  // UTF-8 throughout, and a file read as Windows-1252 ("\xE4" is no UTF-8) that a UTF-8 part was
  // joined to: its marks are no "ï»¿" either.
  const struct {
    QByteArray name;
    QString shown;
  } encodings[] = {{"Giro", "Giro"}, {"Gir\xE4", "Girä"}};
  for (const auto& encoding : encodings) {
    SCOPED_TRACE(encoding.shown.toStdString());
    const QByteArray bytes = bom + "@csv-quorvelan-file\n" + bom + "@csv-fielddef\n" + bom +
                             "Feldname\x05"
                             "Ein\x04Nr\x05"
                             "6\n" +
                             bom + "@csv-Section:Options\n" + bom + "TableName=" + encoding.name + "\n" +
                             bom + "@csv-datalist\n" + bom +
                             "\x05"
                             "0{A}\x04"
                             "6\x05"
                             "12,50\n";
    WriteBytes(Path("bom.dbKonto"), bytes);
    // Round 0 reads the joined file, round 1 what the save made of it. Equal expectations in both
    // show that the marks changed no value.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(loaded.LoadFromFile(Path("bom.dbKonto"), ""));
      ASSERT_EQ(loaded.TheTableList.size(), 1);
      const TCSVTableList& t = *loaded.TheTableList[0];
      EXPECT_EQ(t.TableName, encoding.shown);
      ASSERT_EQ(t.DataList.Count(), 1);
      EXPECT_EQ(t.gfc("Ein", 0), "12,50");
      EXPECT_EQ(t.gfc("XIDX", 0), "{A}");
      ASSERT_TRUE(loaded.SaveToFile(Path("bom.dbKonto"), false));
      qDeleteAll(loaded.TheTableList);
      loaded.TheTableList.clear();
    }
    // Of the marks at the line starts, the one that opens the file is left.
    EXPECT_EQ(ReadBytes(Path("bom.dbKonto")).count(bom), 1);
  }
}

// A foreign file's option holding a separator (or a lone CR) is shown as the save writes it, so
// the first save changes nothing the user saw.
TEST_F(TableFileTest, OptionsHoldingSeparatorsAreShownAsTheyAreSaved) {
  const QByteArray values[] = {"Giro\x04konto", "Giro\x05konto", "Giro\x06konto", "Giro\rkonto"};
  for (const QByteArray& value : values) {
    SCOPED_TRACE(value.toHex().toStdString());
    const QByteArray bytes =
        "@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05"
        "Ein\x04Nr\x05"
        "6\n"
        "@csv-Section:Options\nTableName=" +
        value + "\n@csv-Section:anna\nSortField=" + value +
        "\n@csv-datalist\n\x05"
        "0{A}\x04"
        "6\x05"
        "12,50\n";
    WriteBytes(Path("sep.dbKonto"), bytes);
    // Declared outside the loop so that round 1 can compare its values with those shown in round
    // 0.
    QString shownName, shownSort;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(loaded.LoadFromFile(Path("sep.dbKonto"), ""));
      ASSERT_EQ(loaded.TheTableList.size(), 1);
      const TCSVTableList& t = *loaded.TheTableList[0];
      if (round == 0) {
        shownName = t.TableName;
        // Reads the stored entry itself rather than the SortField member, so the comparison
        // concerns the text held in the section.
        shownSort = t.GetSectionKeyVal("anna", "SortField", QString());
        EXPECT_FALSE(shownName.contains(QChar(4)) || shownName.contains(QChar(5)) ||
                     shownName.contains(QChar(6)));
      }
      EXPECT_EQ(t.TableName, shownName);
      EXPECT_EQ(t.GetSectionKeyVal("anna", "SortField", QString()), shownSort);
      ASSERT_TRUE(loaded.SaveToFile(Path("sep.dbKonto"), false));
      qDeleteAll(loaded.TheTableList);
      loaded.TheTableList.clear();
    }
  }
}

// The writer ends every line with LF, the last one too, and every table's header lines with
// "@csv-datalist". A plain text (encrypted or not) that ends inside a line or inside the header
// lines of its last table was cut; zero bytes at its end are what a crash leaves in place of text.
// Such a file opens with what it holds (never a record made of the zero bytes) and says so; whole
// texts say nothing, whichever line breaks another program used, and so does a compressed stream
// that ends whole before zero bytes or a line break.
TEST_F(TableFileTest, AFileCutShortIsNamedIncomplete) {
  FillThreeTables();
  const QByteArray whole = saved.GetPlainText();
  // The cases below depend on this ending: taking off 3 bytes must land inside the last
  // "@csv-datalist", and taking off 1 must remove just its line break.
  ASSERT_TRUE(whole.endsWith("@csv-datalist\n"));  // "Kategorien" has no records
  // Values count down, so this text is in Girokonto's second record. The cut falls after "Buchu",
  // and the shortened record still counts, which gives the expected 2 records.
  const qsizetype inGiroRecords = whole.indexOf("Buchungstext 2") + 5;
  // The search starts at 10 to pass the first table's header, which begins at byte 3 behind the
  // mark. The cut leaves "Fel" of the second table's definition. Its name would have come later,
  // so the message calls it "Tabelle 2".
  const qsizetype inEmpfaengerHeader =
      whole.indexOf("Feldname", whole.indexOf("@csv-quorvelan-file", 10)) + 3;
  const qsizetype kategorienHeader = whole.lastIndexOf("@csv-quorvelan-file");
  const QByteArray threeRead = "Girokonto: 3 Datensätze\nEmpfaenger: 2 Datensätze\nKategorien: 0 Datensätze";
  // "read" is the beginning of the list expected after "Gelesen wurde:" and "says" a further piece
  // of the message. Either may be empty and then demands nothing more.
  struct Case {
    const char* name;
    QByteArray text;
    QString password;
    bool incomplete;
    QString read;
    QString says = QString();
    bool compress = false;
    // Added after encoding, so in compressed or encrypted cases these bytes lie outside the
    // encoded data.
    QByteArray behind = QByteArray();  // bytes put behind the file
  } cases[] = {
      {"whole", whole, "", false, ""},
      {"whole, CR LF", QByteArray(whole).replace("\n", "\r\n"), "", false, ""},
      {"whole, CR", QByteArray(whole).replace("\n", "\r"), "", false, ""},
      {"cut inside the last line, the last table's \"@csv-datalist\"", whole.chopped(3), "", true, threeRead},
      {"cut before the last line break", whole.chopped(1), "", true, "", "mitten in einer Zeile"},
      {"cut inside a record of the first table", whole.left(inGiroRecords), "", true,
       "Girokonto: 2 Datensätze", "mitten in einer Zeile"},
      {"cut inside the header of the second table", whole.left(inEmpfaengerHeader), "", true,
       "Girokonto: 3 Datensätze\nTabelle 2: 0 Datensätze"},
      {"cut at the line end after the last table's header line",
       whole.left(whole.indexOf('\n', kategorienHeader) + 1), "", true,
       "Girokonto: 3 Datensätze\nEmpfaenger: 2 Datensätze\nTabelle 3: 0 Datensätze",
       "Sie endet in den Kopfzeilen der Tabelle \"Tabelle 3\", vor deren Einträgen"},
      {"cut at the line end before the last table's \"@csv-datalist\"",
       whole.left(whole.lastIndexOf("@csv-datalist")), "", true, threeRead,
       "Sie endet in den Kopfzeilen der Tabelle \"Kategorien\""},
      {"encrypted, cut at the line end in the last table's header",
       whole.left(whole.lastIndexOf("@csv-datalist")), "geheim", true, threeRead},
      {"zero bytes behind the whole text", whole, "", true, threeRead, "Sie endet mit 512 Null-Bytes", false,
       QByteArray(512, '\0')},
      {"zero bytes behind the whole text, CR LF", QByteArray(whole).replace("\n", "\r\n"), "", true, threeRead,
       "Null-Bytes", false, QByteArray(3, '\0')},
      {"zero bytes behind a record cut short", whole.left(inGiroRecords), "", true, "Girokonto: 2 Datensätze",
       "mitten in einer Zeile", false, QByteArray(100, '\0')},
      {"compressed, zero bytes behind the stream", whole, "", false, "", "", true, QByteArray(4096, '\0')},
      {"compressed and encrypted, zero bytes behind the stream", whole, "geheim", false, "", "", true,
       QByteArray(300, '\0')},
      {"compressed, a line break behind the stream", whole, "", false, "", "", true, "\r\n"},
      {"compressed and encrypted, a line break behind the stream", whole, "geheim", false, "", "", true, "\n"},
      {"encrypted, cut inside a record", whole.chopped(3), "", true, ""},
      {"encrypted, whole", whole, "geheim", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("cut.dbKonto"),
               EncodeTableFileBytes(c.text, c.compress, c.password) + c.behind);
    TestUi().Calls.clear();
    // A file cut short still loads with true. The caller learns of it through IncompleteFile and
    // the message.
    ASSERT_TRUE(loaded.LoadFromFile(Path("cut.dbKonto"), c.password));
    // "loaded" is reused for the cases, so a whole file after an incomplete one also checks that
    // the earlier path has been cleared.
    EXPECT_EQ(loaded.IncompleteFile, c.incomplete ? Path("cut.dbKonto") : QString());
    const QStringList messages = TestUi().Texts("message");
    if (!c.incomplete) {
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      ASSERT_EQ(loaded.TheTableList.size(), 3);
      // The last table is the empty one: zero bytes or a line break behind a compressed stream
      // must not turn into a record of it.
      EXPECT_EQ(loaded.TheTableList[2]->DataList.Count(), 0);
    } else {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].startsWith("Die Datei \"" + Path("cut.dbKonto") + "\" ist unvollständig"))
          << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains("Gelesen wurde:\n" + c.read)) << messages[0].toStdString();
      EXPECT_TRUE(messages[0].contains(c.says)) << messages[0].toStdString();
    }
    qDeleteAll(loaded.TheTableList);
    loaded.TheTableList.clear();
  }
}

TEST_F(TableFileTest, TextThatIsNotUtf8IsReadAsWindows1252) {
  // The byte FC can't occur in UTF-8, so the file is read as Windows-1252, where it is "ü".
  QByteArray bytes =
      "@csv-quorvelan-file\n@csv-fielddef\nFeldname\x05Name\x04Nr\x05"
      "1\n@csv-Section:Options\nFileVer=5\n@csv-datalist\n\x05"
      "0{A}\x04"
      "1\x05M\xFC"
      "ller\n";
  WriteBytes(Path("ansi.dbKonto"), bytes);
  ASSERT_TRUE(loaded.LoadFromFile(Path("ansi.dbKonto"), ""));
  EXPECT_EQ(loaded.TheTableList[0]->gfc("Name", 0), QString::fromUtf8("Müller"));
}

TEST_F(TableFileTest, SaveIntoReadOnlyFolderKeepsTheOldFileAndReportsFailure) {
  AddTable("Giro", {"Beleg"}, 2);
  // A folder of its own, so that taking away write permission leaves the temporary folder itself
  // usable.
  const QString sub = Path("ro");
  ASSERT_TRUE(QDir().mkpath(sub));
  const QString fn = sub + "/a.dbKonto";
  ASSERT_TRUE(saved.SaveToFile(fn, false));
  const QByteArray before = ReadBytes(fn);
  // The table now differs from the file, so a save that went through after all would show in the
  // byte comparison.
  saved.TheTableList[0]->AddNewRecord();
  saved.IsChanged = true;
  QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Some accounts, root among them, can write regardless of folder permissions. The save would
  // then succeed and the test would prove nothing.
  if (QFileInfo(sub).isWritable())
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  EXPECT_FALSE(saved.SaveToFile(fn, true));
  // Given back before the checks, so that the temporary folder can be removed whatever they find.
  QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The flag must stay set after a failed save, since the changes exist only in memory.
  EXPECT_TRUE(saved.IsChanged);
  EXPECT_FALSE(saved.LastSaveError.isEmpty());
  EXPECT_EQ(ReadBytes(fn), before);
  // The old file must be the only one in the folder: a failed save leaves no partly written file
  // behind.
  EXPECT_EQ(QDir(sub).entryList(QDir::Files), QStringList({"a.dbKonto"}));
}

// A disk that fills up while the new file is written (a file-size limit stands in for it; it
// binds every user, root included, where folder permissions do not).
TEST_F(TableFileTest, WriteThatFailsHalfwayKeepsTheOldFileAndReportsFailure) {
  AddTable("Giro", {"Beleg", "Buchungstext"}, 3);
  const QString fn = Path("voll.dbKonto");
  ASSERT_TRUE(saved.SaveToFile(fn, false));
  const QByteArray before = ReadBytes(fn);
  // Makes the new text longer than the old file, whose size is the limit. Saving uncompressed
  // matters here, as compression could bring the text back under it.
  for (int i = 0; i < 50; ++i) saved.TheTableList[0]->AddNewRecord();
  saved.IsChanged = true;

  bool ok = true;
  {
    // Lives just for the save. The result is kept in "ok" and checked after the block, when
    // writing is no longer limited.
    const FileSizeLimit limit(before.size());
    ok = saved.SaveToFile(fn, false);
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(saved.IsChanged);
  EXPECT_FALSE(saved.LastSaveError.isEmpty());
  EXPECT_EQ(ReadBytes(fn), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"voll.dbKonto"}));
}

// Here the save fails while the bytes are being made, not while they are written. The outcome must
// be the same as with a full disk: old file, changed flag and an error text.
TEST_F(TableFileTest, FailedEncodingKeepsTheOldFileAndTheChangedFlag) {
  AddTable("Giro", {"Beleg"}, 2);
  const QString fn = Path("a.dbKonto");
  ASSERT_TRUE(saved.SaveToFile(fn, true));
  const QByteArray before = ReadBytes(fn);
  saved.IsChanged = true;
  saved.PassWord = QString::fromUtf8("пароль");  // no key can be made from it
  EXPECT_FALSE(saved.SaveToFile(fn, true));
  EXPECT_TRUE(saved.IsChanged);
  EXPECT_FALSE(saved.LastSaveError.isEmpty());
  EXPECT_EQ(ReadBytes(fn), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"a.dbKonto"}));
}

TEST_F(TableFileTest, CompressedAndEncryptedFilesLoadAndThePasswordBelongsToItsFile) {
  FillThreeTables();
  ASSERT_TRUE(saved.SaveToFile(Path("plain.dbKonto"), true));
  // 78 DA is the start of a zlib stream at the highest compression level, so the file is
  // compressed and not encrypted.
  EXPECT_TRUE(ReadBytes(Path("plain.dbKonto")).startsWith("\x78\xDA"));
  saved.PassWord = "geheim";
  ASSERT_TRUE(saved.SaveToFile(Path("secret.dbKonto"), true));
  EXPECT_FALSE(saved.IsChanged);

  ASSERT_TRUE(loaded.LoadFromFile(Path("secret.dbKonto"), "geheim"));
  EXPECT_EQ(loaded.PassWord, "geheim");
  EXPECT_EQ(loaded.TheTableList.size(), 3);
  EXPECT_EQ(loaded.TheTableList[0]->DataList.ToQStringList(),
            saved.TheTableList[0]->DataList.ToQStringList());

  // A plain file opened afterwards must not be saved with the other file's password.
  qDeleteAll(loaded.TheTableList);
  // Clearing the list leaves the object's password and file name as they were. The next load has
  // to replace "geheim" with an empty password by itself.
  loaded.TheTableList.clear();
  ASSERT_TRUE(loaded.LoadFromFile(Path("plain.dbKonto"), ""));
  EXPECT_EQ(loaded.PassWord, "");

  // A wrong password adds nothing and changes neither the password nor the file name.
  TestUi().PasswordAnswers = {QStringLiteral("falsch")};
  const int tables = loaded.TheTableList.size();
  EXPECT_FALSE(loaded.LoadFromFile(Path("secret.dbKonto"), ""));
  EXPECT_EQ(loaded.TheTableList.size(), tables);
  EXPECT_EQ(loaded.PassWord, "");
  // Still the plain file loaded before: name and password change only with a load that succeeds,
  // otherwise a later save could go to the wrong file.
  EXPECT_EQ(loaded.Filename, Path("plain.dbKonto"));
  EXPECT_TRUE(TestUi().Texts("message").join("|").contains("falsches Passwort"));

  // The prompt supplies the password when none is given.
  TestUi().PasswordAnswers = {QStringLiteral("geheim")};
  ASSERT_TRUE(loaded.LoadFromFile(Path("secret.dbKonto"), ""));
  EXPECT_EQ(loaded.PassWord, "geheim");
  // Loading adds to the tables already there: 3 from the plain file and 3 from this one make 6.
  EXPECT_EQ(loaded.TheTableList.size(), tables + 3);
}

TEST_F(TableFileTest, DamagedCompressedFileAddsNoTable) {
  FillThreeTables();
  ASSERT_TRUE(saved.SaveToFile(Path("a.dbKonto"), true));
  QByteArray bytes = ReadBytes(Path("a.dbKonto"));
  // Half a compressed stream is refused outright, unlike plain text cut short, which opens with
  // what it holds.
  bytes.truncate(bytes.size() / 2);
  WriteBytes(Path("a.dbKonto"), bytes);
  EXPECT_FALSE(loaded.LoadFromFile(Path("a.dbKonto"), ""));
  EXPECT_TRUE(loaded.TheTableList.isEmpty());
  // The name a new file object starts with, so the failed load has not put its own path there.
  EXPECT_EQ(loaded.Filename, "Noname.sefnik");
  // A missing file is reported by an exception, while a damaged one gives false. Callers have to
  // handle both.
  EXPECT_THROW(loaded.LoadFromFile(Path("missing.dbKonto"), ""), std::exception);
  EXPECT_TRUE(loaded.TheTableList.isEmpty());
}

// In this older form fields are parted by character 1, values follow character 8, and the
// identifier is an ordinary field "ID" with number 1.
TEST_F(TableFileTest, SingleTableFileOfAnOlderVersionReadsWithItsSeparators) {
  const QString f1 = QString(QChar(1)), c8 = QString(QChar(8));
  const QString text = "\xEF\xBB\xBF@csv-quorvelan-file\n@csv-fielddef\nID" + c8 + "1" + f1 + "Feldname" +
                       c8 + "ID" + f1 + "Nr" + c8 + "1\nID" + c8 + "1" + f1 + "Feldname" + c8 + "Name" + f1 +
                       "Nr" + c8 + "2\n@csv-datalist\n1" + c8 + "{X}" + f1 + "2" + c8 + "Alt\n";
  WriteBytes(Path("x.konto"), text.toUtf8());
  // The separators must match the file being read. They are passed to the constructor because the
  // lines are taken apart with them.
  TCSVTableList t(QChar(1), QChar(8), QChar(6));
  ASSERT_TRUE(t.ReadCsvFromFile(Path("x.konto")));
  // First the lines are brought to the current separators, then the identifier moves from field 1
  // to position 0, where it can be read as "XIDX".
  t.ChangeSeparators(QChar(4), QChar(5), QChar(6));
  t.SwapIDToZeroPos();
  EXPECT_EQ(t.gfc("XIDX", 0), "{X}");
  EXPECT_EQ(t.gfc("Name", 0), "Alt");
  WriteBytes(Path("empty.konto"), "");
  // An empty file is no table and gives false. The files with two tables below raise an exception
  // instead.
  EXPECT_FALSE(t.ReadCsvFromFile(Path("empty.konto")));
  // A file of several tables is no table of an older version: its second table would become
  // records of the first.
  WriteBytes(Path("two.konto"), (text + "@csv-quorvelan-file\n@csv-fielddef\n@csv-datalist\n").toUtf8());
  EXPECT_THROW(t.ReadCsvFromFile(Path("two.konto")), EFileError);
  // Nor when the second table's header line stands at the end of the first one's last line (the
  // first file ended without its line break).
  WriteBytes(Path("glued.konto"),
             (text.chopped(1) + "\xEF\xBB\xBF@csv-quorvelan-file\n@csv-fielddef\n@csv-datalist\n").toUtf8());
  // chopped(1) takes off the last line break, so the second header follows "Alt" on the same line
  // with a byte-order mark between them. A check of line starts alone would miss it.
  EXPECT_THROW(t.ReadCsvFromFile(Path("glued.konto")), EFileError);
}

}  // namespace
