// The about box's product name and build label, the folder a row of the information window
// opens, and the reminder dates of a booking.

#include "output/InfoWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "output/UpdateCheck.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

TEST(InfoWindows, ProductNameIsTheTitlesSecondPart) {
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
  EXPECT_TRUE(label.startsWith("(Build: 29.11.2021, Version 3.04, ")) << label.toStdString();
  EXPECT_TRUE(label.endsWith(")"));
}

TEST(InfoWindows, FolderOfARowValue) {
  QTemporaryDir dir;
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
  EXPECT_EQ(NewReminderItem(QDate(2024, 3, 4)), "04.3.2024 : ");
  EXPECT_EQ(NewReminderItem(QDate(2024, 11, 28)), "28.11.2024 : ");

  TCSVTableList konto;
  konto.NewcsvList(KontoFieldList);
  const int record = konto.AddNewRecord();
  const QString id = konto.gfc(kRecordIdField, record);
  EXPECT_TRUE(ReminderItems(konto, record).isEmpty());
  EXPECT_FALSE(StoreReminderItems(konto, "keine-solche-ID", {"x"}));
  EXPECT_EQ(konto.FieldDef(Field::Mahndaten), nullptr);

  ASSERT_TRUE(StoreReminderItems(konto, id, {"04.3.2024 : Brief", "11.3.2024 : Anruf"}));
  const TCSVFieldDef2* def = konto.FieldDef(Field::Mahndaten);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->Nr, "15") << "after the 14 fields of an account";
  EXPECT_EQ(konto.gfc(Field::Mahndaten, record), "04.3.2024 : Brief,11.3.2024 : Anruf,");
  EXPECT_EQ(ReminderItems(konto, record), (QStringList{"04.3.2024 : Brief", "11.3.2024 : Anruf"}));
  ASSERT_TRUE(StoreReminderItems(konto, id, {}));
  EXPECT_EQ(konto.gfc(Field::Mahndaten, record), "");
  EXPECT_EQ(konto.Fieldlist.size(), 15u) << "the field is added once";
}
