#include "book/KontenVerwaltung.h"

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "store/QV_Table.h"

namespace {

// A database with the accounts Giro, Kasse and Sparbuch (Giro first) and the special tables.
class KontenVerwaltungTest : public LedgerFixture {
 protected:
  TCSVTableFile tf;
  const TDateTime today = EncodeDate(2024, 3, 4);

  void SetUp() override {
    LedgerFixture::SetUp();
    Data().TF = &tf;
    NewKontenDB(tf, Data(), DataDir() + "/Haushalt.dbKonto", QString(), today);
    Data().KontoList[0]->csvlKonto->TableName = "Giro.konto";
    Data().KontoList[0]->KontoName = Data().KontoList[0]->FileName = "Giro";
    AddNewKonto(tf, Data(), "Kasse.konto", today);
    AddNewKonto(tf, Data(), "Sparbuch.konto", today);
  }
  void TearDown() override {
    ReleaseDatabase(tf, Data());
    LedgerFixture::TearDown();
  }

  TKonto* Konto(const QString& name) const { return FindKonto(Data(), name); }
  static int Add(TCSVTableList* table, const QString& category) {
    const int idx = table->AddNewRecord();
    table->sfc("Kategorie", category, idx);
    return idx;
  }
  static QStringList Categories(const TCSVTableList* table) {
    QStringList out;
    for (int i = 0; i < table->DataList.Count(); ++i) out << table->gfc("Kategorie", i);
    return out;
  }
  QStringList Names() const {
    QStringList out;
    for (const TKonto* konto : Data().KontoList) out << konto->KontoName;
    return out;
  }
};

TEST_F(KontenVerwaltungTest, RenameCarriesTheNameIntoEveryReferenceAndSurvivesReloading) {
  TCSVTableList* kasse = Konto("Kasse")->csvlKonto;
  TCSVTableList* spar = Konto("Sparbuch")->csvlKonto;
  TCSVTableList* giro = Konto("Giro")->csvlKonto;
  Add(kasse, "Umbuchung von:Giro");
  Add(kasse, "Umbuchung nach:Girokonto");  // another account whose name starts alike
  Add(kasse, "Giro");                      // a main category of that name
  Add(spar, "Umbuchung nach:Giro");
  Add(spar, "Bank:Giro");  // an ordinary category that happens to end in the name
  Add(giro, "Umbuchung nach:Kasse");
  TCSVTableList* payments = Data().ZahlungenTable;
  const int planned = payments->AddNewRecord();
  payments->sfc("Konto", "Giro", planned);
  payments->sfc("Kategorie", "Umbuchung nach:Sparbuch", planned);
  const int plannedTransfer = payments->AddNewRecord();
  payments->sfc("Konto", "Kasse", plannedTransfer);
  payments->sfc("Kategorie", "Umbuchung nach:Giro", plannedTransfer);
  Data().LastKonto = "Giro";
  tf.IsChanged = false;

  EXPECT_EQ(RenameKonto(tf, Data(), *Konto("Giro"), "Haushalt"), 4);
  EXPECT_TRUE(tf.IsChanged);
  EXPECT_EQ(Names(), (QStringList{"Haushalt", "Kasse", "Sparbuch"}));
  EXPECT_EQ(giro->TableName, "Haushalt.konto");
  EXPECT_EQ(Data().LastKonto, "Haushalt");
  EXPECT_EQ(Categories(kasse).mid(1),
            (QStringList{"Umbuchung von:Haushalt", "Umbuchung nach:Girokonto", "Giro"}));
  EXPECT_EQ(Categories(spar).mid(1), (QStringList{"Umbuchung nach:Haushalt", "Bank:Giro"}));
  EXPECT_EQ(Categories(giro).mid(1), QStringList{"Umbuchung nach:Kasse"});
  EXPECT_EQ(payments->gfc("Konto", planned), "Haushalt");
  EXPECT_EQ(payments->gfc("Konto", plannedTransfer), "Kasse");
  EXPECT_EQ(payments->gfc("Kategorie", plannedTransfer), "Umbuchung nach:Haushalt");

  ASSERT_TRUE(tf.SaveToFile(tf.Filename, true));
  const QString file = tf.Filename;
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  EXPECT_EQ(Names(), (QStringList{"Haushalt", "Kasse", "Sparbuch"}));
}

// Every transfer step finds the partner by its name with blanks around it or in another case; the
// rename reaches such a category too, or the pair would lose its partner.
TEST_F(KontenVerwaltungTest, RenameReachesTransfersThatSpellTheAccountOtherwise) {
  TCSVTableList* kasse = Konto("Kasse")->csvlKonto;
  const struct {
    const char* stored;
    const char* renamed;
  } cases[] = {
      {"Umbuchung von: Giro", "Umbuchung von:Haushalt"},
      {"Umbuchung nach:Giro ", "Umbuchung nach:Haushalt"},
      {"Umbuchung nach:giro", "Umbuchung nach:Haushalt"},
      {"Umbuchung von: GIRO ", "Umbuchung von:Haushalt"},
      {"Bank: Giro", "Bank: Giro"},  // no transfer
      {"Umbuchung nach:Girokonto", "Umbuchung nach:Girokonto"},
  };
  for (const auto& c : cases) Add(kasse, c.stored);
  RenameKonto(tf, Data(), *Konto("Giro"), "Haushalt");
  const QStringList categories = Categories(kasse).mid(1);
  ASSERT_EQ(categories.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(categories[i], QString(cases[i].renamed)) << cases[i].stored;
}

// The due payments find a planned payment's account as every lookup does, case ignored; the rename
// must reach such a payment too, or it would be booked nowhere.
TEST_F(KontenVerwaltungTest, RenameReachesPlannedPaymentsThatSpellTheAccountOtherwise) {
  const std::pair<QString, QString> cases[] = {
      {"Giro", "Haushalt"},       {"giro", "Haushalt"}, {" GIRO ", "Haushalt"},
      {"Girokonto", "Girokonto"}, {"Kasse", "Kasse"},
  };
  TCSVTableList* payments = Data().ZahlungenTable;
  for (const auto& [stored, renamed] : cases) payments->sfc("Konto", stored, payments->AddNewRecord());
  RenameKonto(tf, Data(), *Konto("Giro"), "Haushalt");
  for (int i = 0; i < int(std::size(cases)); ++i)
    EXPECT_EQ(payments->gfc("Konto", i), cases[i].second) << cases[i].first.toStdString();
}

// An older file may hold two accounts of one name: every reference leads to the first, so
// renaming the second leaves the references alone; renaming the first takes them along.
TEST_F(KontenVerwaltungTest, OfTwoAccountsOfOneNameOnlyTheFirstTakesTheReferences) {
  TKonto* second = AddNewKonto(tf, Data(), "GIRO.konto", today);
  TKonto* first = Konto("Giro");
  ASSERT_NE(first, second);
  TCSVTableList* kasse = Konto("Kasse")->csvlKonto;
  TCSVTableList* payments = Data().ZahlungenTable;
  const int transfer = Add(kasse, "Umbuchung von:Giro");
  const int planned = payments->AddNewRecord();
  payments->sfc("Konto", "Giro", planned);
  SelectKonto(Data(), "giro");  // the first of the name is current

  EXPECT_EQ(RenameKonto(tf, Data(), *second, "Giro alt"), 0);
  EXPECT_EQ(second->csvlKonto->TableName, "Giro alt.konto");
  EXPECT_EQ(first->KontoName, "Giro");
  EXPECT_EQ(kasse->gfc("Kategorie", transfer), "Umbuchung von:Giro");
  EXPECT_EQ(payments->gfc("Konto", planned), "Giro");
  EXPECT_EQ(Data().LastKonto, "Giro");

  EXPECT_EQ(RenameKonto(tf, Data(), *first, "Haushalt"), 2);
  EXPECT_EQ(kasse->gfc("Kategorie", transfer), "Umbuchung von:Haushalt");
  EXPECT_EQ(payments->gfc("Konto", planned), "Haushalt");
  EXPECT_EQ(Data().LastKonto, "Haushalt");
}

TEST_F(KontenVerwaltungTest, RefusedNamesForRenaming) {
  const struct {
    QString name;
    bool refused;
  } cases[] = {{"Haus:halt", true}, {"Haus.halt", true}, {"a/b", true},      {"a\\b", true},
               {"kasse", true},     {"giro", false},     {"Haushalt", false}};
  for (const auto& c : cases)
    EXPECT_EQ(!RenameKontoError(Data(), *Konto("Giro"), c.name).isEmpty(), c.refused) << c.name.toStdString();
  EXPECT_EQ(RenameKontoError(Data(), *Konto("Giro"), "x:y"), "Unzulässige Zeichen im Namen: \". \\ : /\"");
  EXPECT_TRUE(DuplicateKontoNameError(Data(), "SPARBUCH").contains("\"Sparbuch\""));
  EXPECT_TRUE(DuplicateKontoNameError(Data(), "Reise").isEmpty());
}

TEST_F(KontenVerwaltungTest, NewAccountTitlesAlwaysEndInKonto) {
  EXPECT_EQ(NewKontoTitle("Reise"), "Reise.konto");
  EXPECT_EQ(NewKontoTitle("  Reise.konto "), "Reise.konto");
  // Bare, these would be taken for the planned payments or skipped when the file is next read.
  EXPECT_EQ(NewKontoTitle("Zahlungen"), "Zahlungen.konto");
  EXPECT_EQ(ClassifyTableTitle(NewKontoTitle("Kategorie")), TableRole::Account);
}

// A new database remembers "Girokonto.konto" as the name typed last: neither the table title nor a
// name that exists is offered for a new account.
TEST_F(KontenVerwaltungTest, TheProposedNewAccountNameIsANameAndNoneThatExists) {
  const std::pair<QString, QString> cases[] = {
      {"Girokonto.konto", "Girokonto"},
      {"Reise.konto", "Reise"},
      {" Reise ", "Reise"},
      {"Kasse.konto", ""},
      {"KASSE", ""},
      {"Giro.konto", ""},
      {"", ""},
  };
  for (const auto& [typed, proposed] : cases) {
    Data().NewKontoName = typed;
    EXPECT_EQ(ProposedNewKontoName(Data()), proposed) << typed.toStdString();
  }
}

TEST_F(KontenVerwaltungTest, DeletingTheCurrentAccountMakesItsNeighbourCurrent) {
  const struct {
    QString current, deleted, after;
  } cases[] = {
      {"Kasse", "Kasse", "Giro"},         // the one before
      {"Giro", "Giro", "Kasse"},          // the first: the one after
      {"Sparbuch", "Kasse", "Sparbuch"},  // another one: the current stays
  };
  for (const auto& c : cases) {
    TearDown();  // a fresh database per case
    SetUp();
    SelectKonto(Data(), c.current);
    TCSVTableList* table = Konto(c.deleted)->csvlKonto;
    const int tables = tf.TheTableList.size();
    tf.IsChanged = false;
    RemoveKonto(tf, Data(), Konto(c.deleted));
    EXPECT_TRUE(tf.IsChanged);
    EXPECT_EQ(tf.TheTableList.size(), tables - 1);
    EXPECT_FALSE(tf.TheTableList.contains(table));
    EXPECT_EQ(Konto(c.deleted), nullptr);
    ASSERT_NE(Data().CurrentKonto, nullptr);
    EXPECT_EQ(Data().CurrentKonto->KontoName, c.after) << c.deleted.toStdString();
    EXPECT_EQ(Data().CurrentKontoTable, Data().CurrentKonto->csvlKonto);
  }
}

TEST_F(KontenVerwaltungTest, DeletingRemovesExactlyThatTableAndTheLastLeavesNoAccount) {
  // Kasse and Sparbuch were added in this session: neither table has an identifier yet.
  TCSVTableList* spar = Konto("Sparbuch")->csvlKonto;
  RemoveKonto(tf, Data(), Konto("Sparbuch"));
  EXPECT_FALSE(tf.TheTableList.contains(spar));
  EXPECT_EQ(Names(), (QStringList{"Giro", "Kasse"}));
  RemoveKonto(tf, Data(), Konto("Giro"));
  RemoveKonto(tf, Data(), Konto("Kasse"));
  EXPECT_TRUE(Data().KontoList.isEmpty());
  EXPECT_EQ(Data().CurrentKonto, nullptr);
  EXPECT_EQ(Data().CurrentKontoTable, nullptr);
  EXPECT_EQ(tf.TheTableList.size(), 3) << "the special tables stay";
}

TEST_F(KontenVerwaltungTest, BankDataKeepsLineBreaksOfTheNotesAcrossSavingAndLoading) {
  QStringList values;
  for (const QString& key : KontoPropertyKeys) values << key + " Wert";
  values.last() = "Zeile 1\nZeile 2\r\nZeile 3";
  WriteKontoProperties(*Konto("Kasse")->csvlKonto, values);
  const QString stored = Konto("Kasse")->csvlKonto->GetSectionKeyVal("konto", "info", "");
  EXPECT_EQ(stored, QString("Zeile 1") + QChar(2) + "Zeile 2" + QChar(2) + "Zeile 3");

  ASSERT_TRUE(tf.SaveToFile(tf.Filename, true));
  const QString file = tf.Filename;
  ASSERT_TRUE(LoadKontenDB(tf, Data(), file));
  values.last() = "Zeile 1\nZeile 2\nZeile 3";
  EXPECT_EQ(ReadKontoProperties(*Konto("Kasse")->csvlKonto), values);
  EXPECT_EQ(ReadKontoProperties(*Konto("Giro")->csvlKonto), QStringList(KontoPropertyKeys.size(), QString()));
  EXPECT_EQ(KontoInfo(*Konto("Kasse")->csvlKonto).Caption, " BLZ: BLZ Wert Konto: Nummer Wert");
}

}  // namespace
