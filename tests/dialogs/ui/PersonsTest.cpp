// The persons of the household: the stored list, the name checks, the rename across the open
// database and the persons dialog.

#include "book/Persons.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "book/SplitBooking.h"
#include "dialogs/ui/fPersonenVerw.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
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

// An open database with two accounts and planned payments, bookings by Anna and Annabell, and a
// split booking whose parts belong to both.
class PersonsTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString savedIniPath = QvTools().IniPath;
  TCSVTableFile tf;
  int saves = 0;
  TCSVTableList* giro = nullptr;
  TCSVTableList* kasse = nullptr;
  int split = -1;

  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    ResetData();
    TDataState& data = Data();
    data.TF = &tf;
    data.Datapath = dir.path();
    data.AutoBackup = [this](const QString&) {
      ++saves;
      return BackupStep();
    };
    const TDateTime today = EncodeDate(2024, 3, 4);
    NewKontenDB(tf, data, dir.path() + "/Haushalt.dbKonto", QString(), today);
    AddNewKonto(tf, data, "Kasse.konto", today);
    giro = data.KontoList[0]->csvlKonto;
    kasse = data.KontoList[1]->csvlKonto;
    Add(*giro, "Anna");
    Add(*giro, "Annabell");
    Add(*kasse, "Anna");
    Add(*data.ZahlungenTable, "Anna");
    Add(*data.ZahlungenTable, "anna");
    split = Add(*giro, SplittPerson);
    giro->sfc("Splittbuchung",
              JoinSplitField({{"Anna", "Brot", "Essen:", "3,00"}, {"Annabell", "Kino", "Freizeit:", "7,00"}}),
              split);
    // Written as the program writes it: a file written around it would count as another program's.
    tf.IsChanged = true;
    ASSERT_TRUE(SaveDataFile() && FinishPendingSave());
    saves = 0;
    IniWriteString("Personen", "Namen", PersonNamesValue({"Anna", "Annabell"}));
    data.PersonenNamen = PersonNamesValue({"Anna", "Annabell"});
  }
  void TearDown() override {
    ReleaseDatabase(tf, Data());
    ResetData();
    QvTools().IniPath = savedIniPath;
  }
  static int Add(TCSVTableList& table, const QString& person) {
    const int r = table.AddNewRecord();
    table.sfc("Person", person, r);
    return r;
  }
  QStringList Persons(const TCSVTableList& table) const {
    QStringList persons;
    for (int i = 0; i < table.DataList.Count(); ++i)
      if (!table.gfc("Person", i).isEmpty())
        persons << table.gfc("Person", i);
    return persons;
  }
  static QStringList Rows(const Tf_Personen& dialog) {
    QStringList rows;
    for (int i = 0; i < dialog.lbPersonen->count(); ++i) rows << dialog.lbPersonen->item(i)->text();
    return rows;
  }
  // The input dialog answers with input (nullptr: Abbrechen); the rename window with edNew := rename.
  static void AnswerDialogs(const char* input, const QString& rename = QString(), int renameResult = mrOk) {
    TestUi().DialogHandler = [input, rename, renameResult](QDialog& dialog) {
      if (auto* asked = dynamic_cast<TqvInput*>(&dialog)) {
        EXPECT_EQ(asked->lbInput->text(), "Name:");
        if (!input)
          return int(mrCancel);
        asked->edInput->setEditText(input);
        return int(mrOk);
      }
      if (auto* renaming = dynamic_cast<Tf_RenameKonto*>(&dialog)) {
        // A person, not an account, is renamed.
        EXPECT_EQ(renaming->windowTitle(), "Person umbenennen");
        EXPECT_EQ(renaming->lbOld->text(), "Aktueller Name:");
        EXPECT_EQ(renaming->lbNew->text(), "Neuer Name:");
        renaming->edNew->setText(rename);
        return renameResult;
      }
      return int(mrCancel);
    };
  }
};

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

TEST_F(PersonsTest, DialogAddsAndDeletesAndWritesTheListEvenAfterCancel) {
  IniWriteString("Personen", "Namen", "");
  Tf_Personen dialog;
  EXPECT_EQ(Rows(dialog), QStringList());
  AnswerDialogs(" Clara ");
  dialog.bnNewPersonClick();
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), QString("Clara") + P);
  EXPECT_EQ(Data().PersonenNamen, QString("Clara") + P);

  // Refused names say why; Abbrechen and a blank name add nothing but still write the list.
  for (const char* input : {"splitt", "CLARA"}) {
    TestUi().Calls.clear();
    AnswerDialogs(input);
    dialog.bnNewPersonClick();
    EXPECT_EQ(TestUi().Texts("message").size(), 1) << input;
  }
  IniWriteString("Personen", "Namen", "");
  AnswerDialogs(nullptr);
  dialog.bnNewPersonClick();
  AnswerDialogs("   ");
  dialog.bnNewPersonClick();
  EXPECT_EQ(Rows(dialog), QStringList({"Clara"}));
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), QString("Clara") + P);

  TestUi().MessageAnswers = {mrNo, mrYes};
  dialog.bnDelPersonClick();
  EXPECT_EQ(TestUi().Texts("dialog").last(), "Wollen Sie die gewählte Person Clara wirklich löschen?");
  EXPECT_EQ(Rows(dialog), QStringList({"Clara"}));
  dialog.bnDelPersonClick();
  EXPECT_EQ(Rows(dialog), QStringList());
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), "");
}

TEST_F(PersonsTest, DialogRenameChangesTheDatabaseSavesAndRedraws) {
  int redrawn = 0;
  Tf_Personen dialog([&] { ++redrawn; });
  EXPECT_EQ(Rows(dialog), QStringList({"Anna", "Annabell"}));

  // Abbrechen, a blank name and a name another person has change nothing.
  AnswerDialogs(nullptr, "Anne", mrCancel);
  dialog.bnRenamePersonClick();
  AnswerDialogs(nullptr, "  ");
  dialog.bnRenamePersonClick();
  AnswerDialogs(nullptr, "annabell");
  dialog.bnRenamePersonClick();
  EXPECT_EQ(Persons(*kasse), QStringList({"Anna"}));
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(redrawn, 0);

  AnswerDialogs(nullptr, " Anne ");
  dialog.bnRenamePersonClick();
  EXPECT_EQ(Rows(dialog), QStringList({"Anne", "Annabell"}));
  EXPECT_EQ(Persons(*kasse), QStringList({"Anne"}));
  EXPECT_EQ(IniReadString("Personen", "Namen", "?"), PersonNamesValue({"Anne", "Annabell"}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(redrawn, 1);
  FinishPendingSave();
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(tf.Filename, QString()));
  bool found = false;
  for (TCSVTableList* t : reread.TheTableList) {
    found = found || (t->TableName == "Kasse.konto" && t->gfc("Person", 1) == "Anne");
  }
  for (TCSVTableList* t : reread.TheTableList) delete t;
  EXPECT_TRUE(found);

  // Nothing selected: nothing to rename.
  dialog.lbPersonen->setCurrentRow(-1);
  TestUi().Calls.clear();
  dialog.bnRenamePersonClick();
  EXPECT_TRUE(TestUi().Texts("exec").isEmpty());
}

// A person list the settings file cannot take is said, with the cause, at once: the bookings carry
// the name, and the next start would show the old list.
TEST_F(PersonsTest, AListTheSettingsCannotTakeIsReportedWithItsCause) {
  Tf_Personen dialog;
  QvTools().IniPath = dir.filePath("Ordner.cfg");
  ASSERT_TRUE(QDir().mkpath(QvTools().IniPath));
  TestUi().Calls.clear();
  AnswerDialogs("Clara");
  dialog.bnNewPersonClick();
  const QStringList messages = TestUi().Texts("message");
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Die Einstellungen konnten nicht in \"" + QvTools().IniPath +
                             "\" gespeichert werden: Unter diesem Namen liegt ein Ordner, keine Datei.");
  EXPECT_FALSE(SavePersonData(Data(), {"Anna"}));
  EXPECT_EQ(Data().PersonenNamen, QString("Anna") + P) << "the open session goes on with the list";
}

}  // namespace
