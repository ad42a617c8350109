// The persons of the household: the stored list, the name checks, the rename across the open
// database and a list the settings cannot take.

#include "book/Persons.h"

#include <gtest/gtest.h>

#include <QDir>

#include "book/PersonsFixture.h"
#include "book/SplitBooking.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

const QChar P = QChar(3);

TEST(PersonListTest, NamesAreStoredEachFollowedByTheSeparator) {
  EXPECT_EQ(PersonNamesValue({"Anna"}), QString("Anna") + P);
  EXPECT_EQ(PersonNamesValue({"Anna", "Bernd"}), QString("Anna") + P + "Bernd" + P);
  EXPECT_EQ(PersonNamesValue({}), "");
  EXPECT_EQ(PersonNames(QString("Anna") + P + "Bernd" + P), QStringList({"Anna", "Bernd"}));
  EXPECT_EQ(PersonNames(""), QStringList());
}

TEST(PersonListTest, NamesThatWouldConfuseTheListAreRefused) {
  const QStringList names{"Anna", "Bernd"};
  const struct {
    const char* name;
    int except;
    bool refused;
  } cases[] = {
      {"Clara", -1, false},
      {"  Clara ", -1, false},
      {"", -1, false},
      {"   ", -1, false},
      {"Splitt", -1, true},
      {"splitt", -1, true},
      {"anna", -1, true},
      {" Bernd", -1, true},
      {"anna", 0, false},  // renaming Anna to anna
      {"anna", 1, true},
      {"A\nB", -1, true},
      {"A\x03"
       "B",
       -1, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!PersonNameError(names, c.name, c.except).isEmpty(), c.refused) << c.name;
  EXPECT_TRUE(IsBlankPersonName("  "));
  EXPECT_FALSE(IsBlankPersonName(" x "));
}

using PersonsTest = PersonsFixture;

TEST_F(PersonsTest, RenameReachesBookingsSplitPartsAndPlannedPaymentsExactly) {
  const int changed = RenamePerson(Data(), "Anna", "Anne", PersonNamesValue({"Anne", "Annabell"}));
  EXPECT_EQ(changed, 4);
  EXPECT_EQ(Persons(*giro), QStringList({"Anne", "Annabell", SplittPerson}));
  EXPECT_EQ(Persons(*kasse), QStringList({"Anne"}));
  EXPECT_EQ(Persons(*Data().ZahlungenTable), QStringList({"Anne", "anna"}));
  const SplitParts parts = ParseSplitField(giro->gfc("Splittbuchung", split));
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].Person, "Anne");
  EXPECT_EQ(parts[1].Person, "Annabell");
  EXPECT_EQ(parts[1].Kategorie, "Freizeit:") << "the rest of a part stays as stored";
  EXPECT_EQ(kasse->GetSectionKeyVal("Personen", "Namen", ""), PersonNamesValue({"Anne", "Annabell"}));
}

TEST_F(PersonsTest, TheSplitMarkerAndAnEmptyRowAreNeverRenamedInTheData) {
  const int unnamed = Add(*giro, "");
  const QStringList before = Persons(*giro);
  const QString splitField = giro->gfc("Splittbuchung", split);
  // A list from an older settings file may hold "Splitt" or an empty row.
  for (const QString& oldName : {SplittPerson, QString(), QString("  ")}) {
    EXPECT_EQ(RenamePerson(Data(), oldName, "Sam", PersonNamesValue({"Sam", "Anna"})), 0)
        << oldName.toStdString();
    EXPECT_EQ(Persons(*giro), before) << oldName.toStdString();
    EXPECT_EQ(giro->gfc("Person", unnamed), "");
    EXPECT_EQ(giro->gfc("Splittbuchung", split), splitField);
  }
}

// A restored database brings the persons its bookings name into the list: trimmed, each once
// (case ignored), split parts too; never the split marker, a blank name or a planned payment's.
TEST_F(PersonsTest, PersonsTheBookingsUseJoinTheListOnce) {
  Add(*kasse, " Ben ");
  Add(*kasse, "ANNA");
  Add(*kasse, "");
  const int parts = Add(*kasse, SplittPerson);
  kasse->sfc("Splittbuchung",
             JoinSplitField({{"Clara", "Brot", "Essen", "1,00"}, {"ben", "Kino", "", "2,00"}}), parts);
  Add(*Data().ZahlungenTable, "Dora");

  EXPECT_EQ(AddUsedPersons(Data()), QStringList({"Ben", "Clara"}));
  const QStringList all{"Anna", "Annabell", "Ben", "Clara"};
  EXPECT_EQ(PersonNames(ReadPersonData()), all);
  EXPECT_EQ(Data().PersonenNamen, PersonNamesValue(all));
  EXPECT_EQ(AddUsedPersons(Data()), QStringList()) << "a second run finds them all listed";
}

// A person list the settings file cannot take is said, with the cause, at once: the bookings carry
// the name, and the next start would show the old list.
TEST_F(PersonsTest, AListTheSettingsCannotTakeIsReportedWithItsCause) {
  QvTools().IniPath = dir.filePath("Ordner.cfg");
  ASSERT_TRUE(QDir().mkpath(QvTools().IniPath));
  TestUi().Calls.clear();
  EXPECT_FALSE(SavePersonData(Data(), {"Anna"}));
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Die Einstellungen konnten nicht in \"" + QvTools().IniPath +
                        "\" gespeichert werden: Unter diesem Namen liegt ein Ordner, keine Datei."});
  EXPECT_EQ(Data().PersonenNamen, QString("Anna") + P) << "the open session goes on with the list";
}

}  // namespace
