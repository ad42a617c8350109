// The about box's product name and build label, the folder a row of the information window
// opens, and the reminder dates of a booking.

#include "output/InfoWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "book/BookingFields.h"
#include "output/UpdateCheck.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

TEST(InfoWindows, ProductNameIsTheTitlesSecondPart) {
  // The title is cut at its hyphens and the second part is trimmed, so the doubled blanks around
  // "Haus & Hof" vanish. A title without a hyphen gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"Quorvelan - Tallibo 2020", "Tallibo 2020"},
      {"Maker -  Haus & Hof  - Beta", "Haus & Hof"},  // an "&" stays as it is
      {"Tallibo 2020", ""},
      {"", ""},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(AboutProductName(title), name) << title;
  EXPECT_EQ(AboutProductName(ProgTitle), "Tallibo 2020");
}

TEST(InfoWindows, BuildLabelNamesDateVersionAndToolChain) {
  const QString label = AboutBuildLabel(UpdateProgram{});
  // Just the head and the closing bracket are compared, because the tool chain named between them
  // varies with the build.
  EXPECT_TRUE(label.startsWith("(Build: 29.11.2021, Version 3.04, ")) << label.toStdString();
  EXPECT_TRUE(label.endsWith(")"));
}

TEST(InfoWindows, FolderOfARowValue) {
  QTemporaryDir dir;
  // The expected values are absolute paths, so the temporary path is brought into that form first.
  // The result carries no trailing slash even when the input does.
  const QString folder = QDir(dir.path()).absolutePath();
  QFile file(folder + "/Tallibo.cfg");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::pair<QString, QString> cases[] = {
      {folder + "/Tallibo.cfg", folder},  // a file: its folder
      {folder, folder},                   // a folder: itself
      {folder + "/", folder},
      {folder + "/fehlt", ""},  // nothing there: nothing opened
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FolderToShow(value), expected) << value.toStdString();
}

TEST(InfoWindows, ReminderItemsOfABooking) {
  // The day has two digits and the month has no leading zero: 4 March becomes "04.3.2024".
  EXPECT_EQ(NewReminderItem(QDate(2024, 3, 4)), "04.3.2024 : ");
  EXPECT_EQ(NewReminderItem(QDate(2024, 11, 28)), "28.11.2024 : ");

  TCSVTableList konto;
  konto.NewcsvList(KontoFieldList());
  const int record = konto.AddNewRecord();
  const QString id = konto.gfc(kRecordIdField, record);
  EXPECT_TRUE(ReminderItems(konto, record).isEmpty());
  // Storing finds the record by its ID, while reading takes the record number. An unknown ID
  // returns false and must not add the field to the table.
  EXPECT_FALSE(StoreReminderItems(konto, "keine-solche-ID", {"x"}));
  EXPECT_EQ(konto.FieldDef(Field::Mahndaten), nullptr);

  ASSERT_TRUE(StoreReminderItems(konto, id, {"04.3.2024 : Brief", "11.3.2024 : Anruf"}));
  const TCSVFieldDef2* def = konto.FieldDef(Field::Mahndaten);
  ASSERT_NE(def, nullptr);
  // Nr is text and counts from 1, so the field added behind 14 others is "15".
  EXPECT_EQ(def->Nr, "15") << "after the 14 fields of an account";
  // Each item is followed by a comma, the last one included, and reading must not turn that end
  // into an empty item.
  EXPECT_EQ(konto.gfc(Field::Mahndaten, record), "04.3.2024 : Brief,11.3.2024 : Anruf,");
  EXPECT_EQ(ReminderItems(konto, record), (QStringList{"04.3.2024 : Brief", "11.3.2024 : Anruf"}));
  // Emptying the list counts as a change, so it returns true. The value is cleared but the field
  // stays in the table.
  ASSERT_TRUE(StoreReminderItems(konto, id, {}));
  EXPECT_EQ(konto.gfc(Field::Mahndaten, record), "");
  EXPECT_EQ(konto.Fieldlist.size(), 15u) << "the field is added once";
}

TEST(InfoWindows, AReminderItemKeepsItsCommasAndOlderNotesReadAsBefore) {
  // The second item separator. Storing uses commas as long as no item contains one; otherwise
  // character 6 ends every item of that note. Reading splits at character 6 if the note has it,
  // else at commas. "2. Mahnung" left alone therefore goes back to the comma form, and a character
  // 6 typed inside an item is replaced by a blank so that it cannot split the item.
  const QString end = QString(QChar(6));
  const struct {
    const char* what;
    QString stored;       // "Mahndaten" as found
    QStringList read;     // what the window lists
    QStringList items;    // what the window hands back on OK
    QString storedAfter;  // "Mahndaten" afterwards
  } cases[] = {
      {"an older note reads at its commas",
       "04.3.2024 : Brief,11.3.2024 : Anruf,",
       {"04.3.2024 : Brief", "11.3.2024 : Anruf"},
       {"04.3.2024 : Brief"},
       "04.3.2024 : Brief,"},
      {"an older note without the last comma",
       "04.3.2024 : Brief",
       {"04.3.2024 : Brief"},
       {"04.3.2024 : Brief", "05.3.2024 : x"},
       "04.3.2024 : Brief,05.3.2024 : x,"},
      {"an item with commas is kept whole",
       "04.3.2024 : Brief,",
       {"04.3.2024 : Brief"},
       {"04.3.2024 : Brief", "1. Mahnung, Gebühr 5,00 €"},
       "04.3.2024 : Brief" + end + "1. Mahnung, Gebühr 5,00 €" + end},
      {"and reads whole again",
       "1. Mahnung, Gebühr 5,00 €" + end + "2. Mahnung" + end,
       {"1. Mahnung, Gebühr 5,00 €", "2. Mahnung"},
       {"2. Mahnung"},
       "2. Mahnung,"},
      {"a typed separator becomes a blank", "", {}, {"a" + end + "b, c"}, "a b, c" + end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCSVTableList konto;
    konto.NewcsvList(KontoFieldList());
    // Added beforehand so that a note can be planted directly, without going through
    // StoreReminderItems.
    konto.AddField(Field::Mahndaten);
    const int record = konto.AddNewRecord();
    const QString id = konto.gfc(kRecordIdField, record);
    konto.sfc(Field::Mahndaten, c.stored, record);
    EXPECT_EQ(ReminderItems(konto, record), c.read);
    ASSERT_TRUE(StoreReminderItems(konto, id, c.items));
    EXPECT_EQ(konto.gfc(Field::Mahndaten, record, false), c.storedAfter);
    // The whole record line is kept, so a write to any other field of the record would show up
    // too.
    const QString line = konto.DataList[record];
    // OK without a change writes nothing: the note stays as it was, in whichever form.
    EXPECT_FALSE(StoreReminderItems(konto, id, ReminderItems(konto, record)));
    EXPECT_EQ(konto.DataList[record], line);
  }
  // Unchanged on a record that never had the field: the table is not widened.
  TCSVTableList plain;
  plain.NewcsvList(KontoFieldList());
  const int record = plain.AddNewRecord();
  // An empty list equals what a record without the field reads as, so this counts as unchanged and
  // returns false.
  EXPECT_FALSE(StoreReminderItems(plain, plain.gfc(kRecordIdField, record), {}));
  EXPECT_EQ(plain.FieldDef(Field::Mahndaten), nullptr);
}
