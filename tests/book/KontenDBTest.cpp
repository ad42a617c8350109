/*
 * Checks how table titles turn into accounts and special tables, how new tables and their opening
 * record are filled, and how category texts are split, joined and read as transfers. The binding
 * tests put titled tables into a file in memory, clear the shared data state with ResetData, bind,
 * and then compare names and pointers. The remaining tests work on single tables or plain strings
 * and need no bound data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "book/KontenDB.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// Holds a table file with one empty table per title. The vector owns the tables and keeps the
// order of the titles, so a test can compare a bound pointer with tables[i].
struct Database {
  TCSVTableFile tf;
  std::vector<std::unique_ptr<TCSVTableList>> tables;
  explicit Database(const QStringList& titles) {
    for (const QString& title : titles) {
      tables.push_back(std::make_unique<TCSVTableList>());
      tables.back()->TableName = title;
      tf.AddTable(tables.back().get());
    }
  }
};

QStringList AccountNames(const TDataState& data) {
  QStringList names;
  for (const TKonto* k : data.KontoList) names << k->KontoName;
  return names;
}

}  // namespace

// Titles need not end in ".konto" to become accounts: "Kasse" and "Kategorien alt" do, while
// "Kategorie" becomes neither an account nor the category table. Just the last suffix is cut, so
// "Giro.2020.konto" gives "Giro.2020". The last account, Sparbuch at index 8, ends up current.
TEST(KontenDB, BindingFollowsTheTitles) {
  ResetData();
  Database db({"Zahlungen", "Girokonto.konto", "Kategorien", "Kategorie", "Kategorien alt", "Empfaenger",
               "Giro.2020.konto", "Kasse", "Sparbuch.konto"});
  auto& data = Data();
  BindDatabaseTables(db.tf, data);
  EXPECT_EQ(AccountNames(data),
            (QStringList{"Girokonto", "Kategorien alt", "Giro.2020", "Kasse", "Sparbuch"}));
  EXPECT_EQ(data.ZahlungenTable, db.tables[0].get());
  EXPECT_EQ(data.KategorienTable, db.tables[2].get());
  EXPECT_EQ(data.EmpfaengerTable, db.tables[5].get());
  ASSERT_NE(data.CurrentKonto, nullptr);
  EXPECT_EQ(data.CurrentKonto->KontoName, "Sparbuch");
  EXPECT_EQ(data.CurrentKontoTable, db.tables[8].get());
  // The lookup ignores case and yields null for an unknown name, so callers have to check the
  // result.
  EXPECT_EQ(FindKonto(data, "GIROKONTO"), data.KontoList[0]);
  EXPECT_EQ(FindKonto(data, "Bank"), nullptr);

  // The tables still live in db here; releasing drops the references to them.
  ReleaseDatabaseBindings(data);
  EXPECT_TRUE(data.KontoList.isEmpty());
  EXPECT_EQ(data.CurrentKonto, nullptr);
  EXPECT_EQ(data.ZahlungenTable, nullptr);
}

TEST(KontenDB, DatabaseWithoutAccountsHasNoCurrentAccount) {
  ResetData();
  Database db({"Zahlungen", "Kategorien", "Empfaenger"});
  BindDatabaseTables(db.tf, Data());
  EXPECT_TRUE(Data().KontoList.isEmpty());
  EXPECT_EQ(Data().CurrentKonto, nullptr);
  EXPECT_EQ(Data().CurrentKontoTable, nullptr);
}

TEST(KontenDB, FieldListsOfNewTables) {
  std::unique_ptr<TCSVTableList> konto(NewKontoTable("Reise.konto"));
  const QStringList kontoFields{"Beleg",  "Datum",         "Buchungstext", "Kategorie",    "Empfänger",
                                "Ein",    "Aus",           "Bestand",      "Buchungslink", "MWSt",
                                "Person", "Splittbuchung", "Datalink",     "Bildliste"};
  // Field numbers are texts counted from 1: "Beleg" at index 0 has "1", "Bildliste" at index 13
  // has "14".
  for (int i = 0; i < kontoFields.size(); ++i)
    EXPECT_EQ(konto->GetNrStr(kontoFields[i]), QString::number(i + 1)) << kontoFields[i].toStdString();
  EXPECT_EQ(konto->TableName, "Reise.konto");
  EXPECT_TRUE(konto->TableID.isEmpty());

  std::unique_ptr<TCSVTableList> zahlungen(NewZahlungenTable());
  EXPECT_EQ(zahlungen->Fieldlist.size(), 14);  // the second "Datum" is dropped as a duplicate name
  EXPECT_EQ(zahlungen->GetNrStr("Datum"), "4");
  // The number 15 exceeds the 14 fields kept, so dropping the duplicate leaves a gap in the
  // numbering. A field number must therefore not be used as an index into Fieldlist.
  EXPECT_EQ(zahlungen->GetNrStr("Person"), "15");
  EXPECT_EQ(zahlungen->GetNrStr("Wiederholung"), "12");
  EXPECT_FALSE(zahlungen->TableID.isEmpty());

  std::unique_ptr<TCSVTableList> kat(NewKategorienTable()), empf(NewEmpfaengerTable());
  EXPECT_EQ(kat->GetNrStr("Kategorie"), "1");
  EXPECT_EQ(empf->GetNrStr("Name"), "1");
  EXPECT_EQ(kat->TableName, "Kategorien");
  EXPECT_EQ(empf->TableName, "Empfaenger");
}

TEST(KontenDB, OpeningRecord) {
  std::unique_ptr<TCSVTableList> konto(NewKontoTable("Reise.konto"));
  // The result is the index of the added record, 0 in an empty table. The amounts differ on
  // purpose below: "Ein" holds "0", "Aus" stays empty.
  const int idx = AddOpeningRecord(*konto, EncodeDate(2026, 12, 16));
  EXPECT_EQ(idx, 0);
  EXPECT_EQ(konto->DataList.Count(), 1);
  EXPECT_EQ(konto->gfc("Datum", 0), "16.12.2026");
  EXPECT_EQ(konto->gfc("Beleg", 0), "1");
  EXPECT_EQ(konto->gfc("Kategorie", 0), "Anfangsbestand");
  EXPECT_EQ(konto->gfc("Ein", 0), "0");
  EXPECT_EQ(konto->gfc("Aus", 0), "");
  EXPECT_EQ(konto->gfc("Empfänger", 0), "Selbst");
  EXPECT_EQ(konto->gfc("Bestand", 0), "0");
  EXPECT_TRUE(konto->gfc("Buchungstext", 0).contains("\"Ausgabe\" als Buchungstyp."));
  EXPECT_EQ(konto->gfc("XIDX", 0).size(), 38);
}

TEST(KontenDB, Categories) {
  EXPECT_EQ(MainCategory("Haushalt:Lebensmittel"), "Haushalt");
  EXPECT_EQ(SubCategory("Haushalt:Lebensmittel"), "Lebensmittel");
  // The first colon separates the parts and later ones stay in the subcategory. Without a colon
  // the whole text is the main category; JoinCategory adds no colon for an empty subcategory, so
  // joining reverses the split.
  EXPECT_EQ(SubCategory("Haushalt:a:b"), "a:b");
  EXPECT_EQ(MainCategory("Haushalt"), "Haushalt");
  EXPECT_EQ(SubCategory("Haushalt"), "");
  EXPECT_EQ(JoinCategory("Haushalt", ""), "Haushalt");
  EXPECT_EQ(JoinCategory("Haushalt", "Miete"), "Haushalt:Miete");
  EXPECT_TRUE(IsReservedCategory("Anfangsbestand"));
  EXPECT_TRUE(IsReservedCategory("Umbuchung nach:Kasse"));
  EXPECT_FALSE(IsReservedCategory("Umbuchung"));
  EXPECT_TRUE(IsReservedCategory("splittbuchung"));

  QString partner;
  EXPECT_EQ(TransferToCategory("Kasse"), "Umbuchung nach:Kasse");
  EXPECT_EQ(TransferFromCategory("Giro"), "Umbuchung von:Giro");
  EXPECT_EQ(ParseTransferCategory("Umbuchung nach:Kasse", &partner), TransferSide::Outgoing);
  EXPECT_EQ(partner, "Kasse");
  EXPECT_EQ(ParseTransferCategory("Umbuchung von:Giro.2020", &partner), TransferSide::Incoming);
  EXPECT_EQ(partner, "Giro.2020");
  // Without a colon the side is still recognised, and partner is overwritten with an empty text,
  // so "Giro.2020" from the call before does not linger.
  EXPECT_EQ(ParseTransferCategory("Umbuchung nach", &partner), TransferSide::Outgoing);
  EXPECT_EQ(partner, "");
  EXPECT_EQ(ParseTransferCategory("Haushalt:Miete", &partner), TransferSide::None);
}
