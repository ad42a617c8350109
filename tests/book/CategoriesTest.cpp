// Categories kept in step between the category list, the category table and the bookings; the
// add, rename and delete commands of the categories page.

#include "book/Categories.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// A database in memory: two accounts, the planned payments and the special tables, bound into a
// fresh data state.
class CategoriesTest : public ::testing::Test {
 protected:
  TCSVTableFile tf;
  TCSVTableList* giro = nullptr;
  TCSVTableList* spar = nullptr;

  void SetUp() override {
    ResetData();
    giro = NewKontoTable("Girokonto.konto");
    spar = NewKontoTable("Sparbuch.konto");
    tf.AddTable(giro);
    tf.AddTable(spar);
    CreateDefaultTables(tf, Data());
    BindDatabaseTables(tf, Data());
    Data().TF = &tf;
    Data().CurrentKontoTable = giro;
    tf.IsChanged = false;
  }
  void TearDown() override {
    ReleaseDatabase(tf, Data());
    ResetData();
  }

  static void Book(TCSVTableList* table, const QString& category, const QString& payee = QString()) {
    const int i = table->AddNewRecord();
    table->sfc("Kategorie", category, i);
    table->sfc("Empfänger", payee, i);
  }
  // A split booking whose parts carry these categories.
  static void BookSplit(TCSVTableList* table, const QStringList& partCategories) {
    SplitParts parts;
    for (const QString& category : partCategories) parts << SplitPart{"", "", category, "10"};
    const int i = table->AddNewRecord();
    table->sfc("Kategorie", KatSplittbuchung, i);
    table->sfc("Splittbuchung", JoinSplitField(parts), i);
  }
  static QStringList PartCategories(const TCSVTableList* table, int i) {
    QStringList categories;
    for (const SplitPart& part : ParseSplitField(table->gfc("Splittbuchung", i)))
      categories << part.Kategorie;
    return categories;
  }
  static QStringList Column(const TCSVTableList* table, const QString& field = "Kategorie") {
    QStringList values;
    for (int i = 0; i < table->DataList.Count(); ++i) values << table->gfc(field, i);
    return values;
  }
  static QStringList List() { return Data().KategorieList.ToQStringList(); }
  static void SetList(const QStringList& entries) {
    Data().KategorieList.Clear();
    for (const QString& entry : entries) Data().KategorieList.Add(entry);
  }
  void FillTable(const QStringList& entries) {
    for (const QString& entry : entries) Book(Data().KategorienTable, entry);
  }
};

TEST_F(CategoriesTest, TreeShowsRootsAndTheirSubsButNoTransferNorEmptyOrOrphanSubs) {
  SetList({"Wohnung", "Wohnung:Miete", "Wohnung:Nebenkosten:Strom", "Reise",
           "Reise:", "Umbuchung nach:Sparbuch", "Auto:Steuer", "  "});
  const QList<CategoryNode> tree = CategoryTree(Data().KategorieList);
  ASSERT_EQ(tree.size(), 2);
  EXPECT_EQ(tree[0].Main, "Reise");
  EXPECT_TRUE(tree[0].Subs.isEmpty());
  EXPECT_EQ(tree[1].Main, "Wohnung");
  EXPECT_EQ(tree[1].Subs, (QStringList{"Miete", "Nebenkosten"}));
}

TEST_F(CategoriesTest, CollectingTakesEveryUsedCategoryIntoTheListAndLeavesTheStoredTable) {
  Book(giro, "Lebensmittel:Obst");
  Book(giro, "Umbuchung nach:Sparbuch");
  Book(spar, "Umbuchung von");  // a bare transfer name is never collected
  Book(spar, "Zinsen");
  Book(Data().ZahlungenTable, "Versicherung:KFZ");
  Book(Data().EmpfaengerTable, "Nie");  // the payee table has no categories
  FillTable({"Zinsen"});
  CollectCategories(Data());
  EXPECT_EQ(List(), (QStringList{"Lebensmittel", "Lebensmittel:Obst", "Umbuchung nach",
                                 "Umbuchung nach:Sparbuch", "Versicherung", "Versicherung:KFZ", "Zinsen"}));
  EXPECT_EQ(Column(Data().KategorienTable), QStringList{"Zinsen"});
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);

  // The tree then shows neither the transfer nor its account.
  RemoveTransferCategories(Data().KategorieList);
  QStringList roots;
  for (const CategoryNode& node : CategoryTree(Data().KategorieList)) roots << node.Main;
  EXPECT_EQ(roots, (QStringList{"Lebensmittel", "Versicherung", "Zinsen"}));
}

TEST_F(CategoriesTest, UsedCategoriesComeFromTheCurrentAccountAndThePlannedPaymentsOnly) {
  Book(giro, "Lebensmittel:Obst");
  Book(giro, "Umbuchung nach");
  Book(spar, "Zinsen");
  Book(Data().ZahlungenTable, "Miete");
  CollectUsedCategories(Data());
  EXPECT_EQ(List(), (QStringList{"Lebensmittel:Obst", "Miete"}));
  EXPECT_EQ(Data().KategorienTable->DataList.Count(), 0);
}

TEST_F(CategoriesTest, KatInKontenLooksAtTheAccountsOnly) {
  Book(giro, "KFZ :Steuer");
  Book(spar, "Wohnung:Miete");
  Book(Data().ZahlungenTable, "Reise");
  const struct {
    const char* kat;
    bool used;
  } cases[] = {
      {"KFZ", true},             // trimmed main part
      {"Wohnung", true},         // a sub category in use keeps its main
      {"Wohnung:Miete", true},   // exact
      {"wohnung:Miete", false},  // case counts
      {"Wohnung:Strom", false},  // another sub
      {"Reise", false},          // planned payments do not count
  };
  for (const auto& c : cases) EXPECT_EQ(KatInKonten(Data(), c.kat), c.used) << c.kat;
}

TEST_F(CategoriesTest, AddingAMainCategoryIgnoresANameTheListHoldsInAnotherCase) {
  SetList({"Wohnung"});
  EXPECT_FALSE(AddMainCategory(Data(), "wohnung"));
  EXPECT_FALSE(AddMainCategory(Data(), "   "));
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_TRUE(AddMainCategory(Data(), "Garten"));
  EXPECT_EQ(List(), (QStringList{"Garten", "Wohnung"}));
  EXPECT_EQ(Column(Data().KategorienTable), QStringList{"Garten"});
  EXPECT_TRUE(tf.IsChanged);

  AddSubCategory(Data(), "Garten", "Pflanzen");
  AddSubCategory(Data(), "Garten", "Pflanzen");
  EXPECT_EQ(List(), (QStringList{"Garten", "Garten:Pflanzen", "Wohnung"}));
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Garten", "Garten:Pflanzen"}));
}

TEST_F(CategoriesTest, RenamingAMainCategoryMovesItsSubsAndWithTheBoxEveryBookingAndPayment) {
  SetList({"KFZ", "KFZ:Steuer", "Privat-KFZ:Steuer"});
  FillTable({"KFZ", "KFZ:Steuer", "Privat-KFZ:Steuer"});
  Book(giro, "KFZ");
  Book(giro, "KFZ:Steuer");
  Book(spar, "Privat-KFZ:Steuer");
  Book(spar, "KFZler");
  Book(spar, "Umbuchung nach:KFZ");
  Book(Data().ZahlungenTable, "KFZ:Steuer");

  EXPECT_EQ(RenameMainCategory(Data(), "KFZ", "Auto", true), 3);
  EXPECT_EQ(List(), (QStringList{"Auto", "Auto:Steuer", "Privat-KFZ:Steuer"}));
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Auto:Steuer", "Privat-KFZ:Steuer", "Auto"}));
  EXPECT_EQ(Column(giro), (QStringList{"Auto", "Auto:Steuer"}));
  EXPECT_EQ(Column(spar), (QStringList{"Privat-KFZ:Steuer", "KFZler", "Umbuchung nach:KFZ"}));
  EXPECT_EQ(Column(Data().ZahlungenTable), QStringList{"Auto:Steuer"});
  EXPECT_TRUE(tf.IsChanged);

  // Without the box the bookings keep their text.
  EXPECT_EQ(RenameMainCategory(Data(), "Auto", "Wagen", false), 0);
  EXPECT_EQ(List(), (QStringList{"Privat-KFZ:Steuer", "Wagen", "Wagen:Steuer"}));
  EXPECT_EQ(Column(giro), (QStringList{"Auto", "Auto:Steuer"}));
}

TEST_F(CategoriesTest, RenamingIntoAnExistingCategoryMergesWithoutDoubleRecords) {
  SetList({"Auto", "Auto:Steuer", "KFZ", "KFZ:Steuer"});
  FillTable({"Auto", "Auto:Steuer", "KFZ", "KFZ:Steuer"});
  RenameMainCategory(Data(), "KFZ", "Auto", false);
  EXPECT_EQ(List(), (QStringList{"Auto", "Auto:Steuer"}));
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Auto", "Auto:Steuer"}));

  // Renamed on after the merge, no record is left with the old name, so the file reads back the
  // same tree.
  RenameSubCategory(Data(), "Auto", "Steuer", "Kfz-Steuer", false);
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Auto", "Auto:Kfz-Steuer"}));
  ReloadDatabaseLists(tf, Data());
  EXPECT_EQ(List(), (QStringList{"Auto", "Auto:Kfz-Steuer"}));
}

// A new name the list holds in another spelling is that category: the renamed bookings join it as
// the list spells it, and the tree shows them under it. Only the renamed category itself may be
// spelt anew.
TEST_F(CategoriesTest, RenamingIntoACategoryOfAnotherSpellingJoinsIt) {
  const struct {
    const char* oldCategory;
    const char* entered;
    const char* booked;   // a booking of the renamed category, before
    const char* renamed;  // and after
  } cases[] = {
      {"KFZ", "auto", "KFZ:Versicherung", "Auto:Versicherung"},
      {"Auto", "AUTO", "Auto:Steuer", "AUTO:Steuer"},
      {"Wohnung:Miete", "nebenkosten", "Wohnung:Miete", "Wohnung:Nebenkosten"},
      {"Wohnung:Miete", "MIETE", "Wohnung:Miete", "Wohnung:MIETE"},
      // The sub name as the list spells it, under the main category as the tree shows it.
      {"Wohnung:Miete", "strom", "Wohnung:Miete", "Wohnung:Strom"},
  };
  for (const auto& c : cases) {
    SetList({"Auto", "Auto:Steuer", "KFZ", "KFZ:Versicherung", "Wohnung", "Wohnung:Miete",
             "Wohnung:Nebenkosten", "wohnung:Strom"});
    giro->DataList.Clear();
    Book(giro, c.booked);
    const QString old = c.oldCategory;
    if (old.contains(':'))
      RenameSubCategory(Data(), MainCategory(old), SubCategory(old), c.entered, true);
    else
      RenameMainCategory(Data(), old, c.entered, true);
    EXPECT_EQ(giro->gfc("Kategorie", 0), c.renamed) << c.entered;
    const QString renamed = c.renamed;
    bool shown = false;
    for (const CategoryNode& node : CategoryTree(Data().KategorieList))
      shown = shown || (node.Main == MainCategory(renamed) && node.Subs.contains(SubCategory(renamed)));
    // (The list entry "wohnung:Strom" has no node of its own: no root is spelt so.)
    EXPECT_TRUE(shown || QString(c.entered) == "strom") << c.entered;
  }
}

TEST_F(CategoriesTest, RenamingASubCategoryChangesOnlyThatCategory) {
  SetList({"Wohnung", "Wohnung:Miete", "Wohnung:Mietkaution"});
  FillTable({"Wohnung:Miete", "Wohnung:Miete"});
  Book(giro, "Wohnung:Miete");
  Book(giro, "Wohnung:Mietkaution");
  Book(Data().ZahlungenTable, "Wohnung:Miete");
  EXPECT_EQ(RenameSubCategory(Data(), "Wohnung", "Miete", "Kaltmiete", true), 2);
  EXPECT_EQ(List(), (QStringList{"Wohnung", "Wohnung:Kaltmiete", "Wohnung:Mietkaution"}));
  EXPECT_EQ(Column(Data().KategorienTable), QStringList{"Wohnung:Kaltmiete"})
      << "a record left with the old name would bring it back when the file is opened again";
  EXPECT_EQ(Column(giro), (QStringList{"Wohnung:Kaltmiete", "Wohnung:Mietkaution"}));
  EXPECT_EQ(Column(Data().ZahlungenTable), QStringList{"Wohnung:Kaltmiete"});
}

// A blank name, a ":" or a reserved name would turn the renamed bookings into something else
// (no category, a third level, a split booking or a transfer): refused, nothing changes.
TEST_F(CategoriesTest, ARenameThatWouldDamageBookingsIsRefusedAndChangesNothing) {
  SetList({"Reise", "Reise:Hotel", "Splittbuchung", "Anfangsbestand"});
  FillTable({"Reise", "Reise:Hotel"});
  Book(giro, "Reise:Hotel");
  for (const QString& name :
       QStringList{"", "  ", "Urlaub:Sommer", "Splittbuchung", "Anfangsbestand", "Umbuchung nach",
                   // The list, which ignores case, would take these for the reserved names.
                   "splittbuchung", " ANFANGSBESTAND", "umbuchung von"}) {
    EXPECT_FALSE(CategoryRenameError(name).isEmpty()) << name.toStdString();
    EXPECT_EQ(RenameMainCategory(Data(), "Reise", name, true), 0);
    EXPECT_EQ(RenameSubCategory(Data(), "Reise", "Hotel", name, true), 0);
  }
  EXPECT_EQ(List(), (QStringList{"Anfangsbestand", "Reise", "Reise:Hotel", "Splittbuchung"}));
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Reise", "Reise:Hotel"}));
  EXPECT_EQ(Column(giro), QStringList{"Reise:Hotel"});
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_TRUE(CategoryRenameError("Urlaub").isEmpty());
}

TEST_F(CategoriesTest, DeletingAMainCategoryTakesItsSubsAndEveryRecordButNotThePayments) {
  SetList({"Reise", "Reise:Hotel", "Reisebus", "Wohnung"});
  FillTable({"Reise", "Reise:Hotel", "Reise", "Reisebus"});
  Book(Data().ZahlungenTable, "Reise:Hotel");
  ASSERT_FALSE(KatInKonten(Data(), "Reise"));
  DeleteCategory(Data(), "Reise");
  EXPECT_EQ(List(), (QStringList{"Reisebus", "Wohnung"}));
  EXPECT_EQ(Column(Data().KategorienTable), QStringList{"Reisebus"});
  EXPECT_EQ(Column(Data().ZahlungenTable), QStringList{"Reise:Hotel"});
  EXPECT_TRUE(tf.IsChanged);

  // Deleted records stay deleted: collecting again brings back only what the payments use.
  DeleteCategory(Data(), "Reisebus");
  CollectCategories(Data());
  EXPECT_EQ(List(), (QStringList{"Reise", "Reise:Hotel", "Wohnung"}));
}

TEST_F(CategoriesTest, DeletingASubCategoryKeepsItsMainAndSiblings) {
  SetList({"Reise", "Reise:Bahn", "Reise:Hotel"});
  FillTable({"Reise:Hotel", "Reise", "Reise:Hotel", "Reise:Bahn"});
  DeleteCategory(Data(), "Reise:Hotel");
  EXPECT_EQ(List(), (QStringList{"Reise", "Reise:Bahn"}));
  EXPECT_EQ(Column(Data().KategorienTable), (QStringList{"Reise", "Reise:Bahn"}));
}

TEST_F(CategoriesTest, WithoutACategoryTableOnlyTheListChanges) {
  Data().KategorienTable = nullptr;
  SetList({"KFZ", "KFZ:Steuer"});
  Book(giro, "KFZ:Steuer");
  EXPECT_TRUE(AddMainCategory(Data(), "Garten"));
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_EQ(RenameMainCategory(Data(), "KFZ", "Auto", true), 1);
  DeleteCategory(Data(), "Garten");
  EXPECT_EQ(List(), (QStringList{"Auto", "Auto:Steuer"}));
}

// A category used only by split parts is in use: it is collected, cannot be deleted, and a
// rename reaches the parts ("Garten:" is "Garten").
TEST_F(CategoriesTest, SplitPartsCountAsUseAndAreRenamedWithTheirBookings) {
  BookSplit(giro, {"Garten:", "Haushalt:Putzmittel"});
  BookSplit(spar, {"Haushalt:Putzmittel", "Haushaltsgeld"});
  const struct {
    const char* kat;
    bool used;
  } cases[] = {
      {"Garten", true},
      {"Haushalt", true},
      {"Haushalt:Putzmittel", true},
      {"Haushalt:Besen", false},
  };
  for (const auto& c : cases) EXPECT_EQ(KatInKonten(Data(), c.kat), c.used) << c.kat;

  CollectCategories(Data());
  EXPECT_EQ(List(),
            (QStringList{"Garten", "Haushalt", "Haushalt:Putzmittel", "Haushaltsgeld", "Splittbuchung"}));

  EXPECT_EQ(RenameMainCategory(Data(), "Garten", "Balkon", true), 1);
  EXPECT_EQ(RenameSubCategory(Data(), "Haushalt", "Putzmittel", "Reinigung", true), 2);
  EXPECT_EQ(PartCategories(giro, 0), (QStringList{"Balkon:", "Haushalt:Reinigung"}));
  EXPECT_EQ(PartCategories(spar, 0), (QStringList{"Haushalt:Reinigung", "Haushaltsgeld"}));
  EXPECT_EQ(giro->gfc("Kategorie", 0), KatSplittbuchung);
  EXPECT_FALSE(KatInKonten(Data(), "Garten"));
  EXPECT_TRUE(KatInKonten(Data(), "Balkon"));
}

// However many bookings and parts carry a category, it is visited once as a booking's and once
// as a part's.
TEST_F(CategoriesTest, EachDistinctCategoryOfBookingsAndOfPartsIsVisitedOnce) {
  Book(giro, "Auto");
  Book(giro, "Auto");
  Book(giro, "Haushalt");
  BookSplit(giro, {"Haushalt", "Garten", "Haushalt"});
  BookSplit(giro, {"Garten", "Auto"});
  QStringList visited;
  ForEachDistinctBookingCategory(*giro, [&](const QString& category) { visited << category; });
  EXPECT_EQ(visited, (QStringList{"Auto", "Haushalt", KatSplittbuchung, "Haushalt", "Garten", "Auto"}));
}

}  // namespace
