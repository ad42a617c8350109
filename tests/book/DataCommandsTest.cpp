// Every data command is whole or absent: run with its commit made to fail, it leaves every table,
// the name lists, the file on disk and the booking list exactly as they were.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "BelegFixture.h"
#include "book/BookingIndex.h"
#include "book/Categories.h"
#include "book/DataCommands.h"
#include "book/DatabaseFiles.h"
#include "book/DuePayments.h"
#include "book/KontenVerwaltung.h"
#include "book/Payees.h"
#include "book/PaymentEntry.h"
#include "book/SuperEdit.h"
#include "store/DataChange.h"

namespace {

// The fixture stores a small household through the real commands and flattens everything a command
// may change into text lines, so a test can compare the state before and after. The base classes'
// tables are re-exported as public because the case lambdas further down are not members and reach
// them through a DataCommandsTest reference.
class DataCommandsTest : public ZahlungTest {
 public:
  using BelegTest::giro;
  using BelegTest::tf;
  using ZahlungTest::zahlungen;
  TCSVTableList* kategorien = nullptr;

  void SetUp() override {
    ZahlungTest::SetUp();
    // The category table has to be in the file before BindDatabaseTables runs, so that the binding
    // can find it; the categories added below are then meant to reach a table as well as the list.
    kategorien = Add(NewKategorienTable());
    BindDatabaseTables(tf, Data());
    SelectKonto(Data(), "Girokonto");
    ASSERT_EQ(Data().CurrentKontoTable, giro);
    AddCategory("Wohnen");
    AddCategory("Lebensmittel");
    AddRecord(*giro, {{"Beleg", "1"},
                      {"Datum", "01.03.2024"},
                      {"Buchungstext", "Miete"},
                      {"Kategorie", "Wohnen"},
                      {"Empfaenger", "Vermieter"},
                      {"Aus", "500,00"}});
    AddRecord(*giro, {{"Beleg", "2"},
                      {"Datum", "05.03.2024"},
                      {"Buchungstext", "Markt"},
                      {"Kategorie", "Lebensmittel"},
                      {"Aus", "12,34"}});
    // This transfer goes through StoreBeleg instead of AddRecord, so the "delete transfer" and
    // "duplicate" cases work on exactly what the command writes for a transfer.
    BelegRequest transfer;
    transfer.Mode = {BelegKind::Umbuchung, BelegSetup::Neu};
    transfer.Input = {"3", EncodeDate(2024, 3, 6), "Sparen", "", "", "Umbuchung nach", "Sparbuch", "100,00"};
    transfer.KontoText = "Girokonto";
    ASSERT_TRUE(StoreBeleg(Data(), transfer).Stored);
    // A monthly payment dated 10 March, stored with 15 March as the current day, so its date has
    // already passed when "book due payment" advances it.
    ZahlungRequest payment;
    payment.Input = {
        ZtRegelAusgaben,
        "Girokonto",
        "Monatlich",
        {"1", EncodeDate(2024, 3, 10), "Versicherung", "Allianz", "Anna", "Versicherung", "", "30,00"}};
    ASSERT_TRUE(StoreZahlung(Data(), payment, QDate(2024, 3, 15)).Stored);
    AddPayee(Data(), "Vermieter");
    // Set-up's own changes are written out first, so the file on disk matches the tables,
    // IsChanged starts false and the save counter can be zeroed. Without this, a save left over
    // from set-up would look like one caused by the command under test.
    ASSERT_TRUE(FinishPendingSave());
    ASSERT_FALSE(tf.IsChanged);
    ShowLists();
    saves = 0;
  }
  void TearDown() override {
    // The hook is static and its lambda holds the fixture's this pointer, so it must be cleared
    // before the fixture goes away, and before the pending save below, which should not run into
    // it.
    TDataChange::SetCommitFailure(nullptr);
    FinishPendingSave();
    ZahlungTest::TearDown();
  }

  // An ASSERT returns only from the function it stands in: after a failure here the test is marked
  // failed, but SetUp carries on with its next line.
  void AddCategory(const QString& name) { ASSERT_TRUE(AddMainCategory(Data(), name)); }

  // What the pages do after a command: the booking list and the planned payments are rebuilt.
  void ShowLists() {
    // The day is fixed at 15 March 2024, the one the planned payments are stored with, so the rows
    // do not depend on the date of the test run.
    SetSortedList(*giro, Field::Datum, TBookingPeriod(), QString(), QDate(2024, 3, 15));
    SetSortedFilterList(*zahlungen, Field::Datum, ZtRegelAusgaben, QDate(2024, 3, 15));
  }

  // Everything a command may change, the lists shown included.
  QStringList State() const {
    // Each line starts with a letter for its source: T table and field count, H OrgList, D
    // DataList, S a row of the shown list, A account with its file name, K categories, E payees.
    // The letter keeps equal texts from different places apart and shows in a failure where the
    // change sits. K and E are one entry each, so a single changed name reports the whole list.
    QStringList state;
    for (const TCSVTableList* table : tf.TheTableList) {
      state << "T" + table->TableName << QString::number(table->Fieldlist.size());
      for (int i = 0; i < table->OrgList.Count(); ++i) state << "H" + table->OrgList[i];
      for (int i = 0; i < table->DataList.Count(); ++i) state << "D" + table->DataList[i];
      for (const auto& entry : table->SortList().Entries())
        state << QString("S%1 %2").arg(entry.Object).arg(entry.Text);
    }
    for (const TKonto* konto : Data().KontoList) state << "A" + konto->KontoName + "|" + konto->FileName;
    state << "K" + Data().KategorieList.Text() << "E" + Data().EmpfaengerList.Text();
    return state;
  }
  // The lines of now that before lacks (+) and of before that now lacks (-): empty when equal.
  static QString Difference(const QStringList& before, const QStringList& now) {
    // Lines are looked up by content, not position. Before {a, b} and now {a, c} gives "+ c" and
    // "- b".
    QString diff;
    for (const QString& line : now)
      if (!before.contains(line))
        diff += "+ " + line + "\n";
    for (const QString& line : before)
      if (!now.contains(line))
        diff += "- " + line + "\n";
    // The lookups above miss a changed order or a changed number of equal lines, such as {a, a, b}
    // against {a, b}. Comparing the lists themselves catches both, so the result is empty only
    // when they are equal.
    if (diff.isEmpty() && before != now)
      diff = "(the same lines in another order)";
    return diff;
  }
  int IndexOf(const QString& text) const { return giro->IndexOF("Buchungstext", text, false); }
  // Rows and record IDs are looked up by booking text when a case runs, since the cases are built
  // before any fixture has stored a record.
  QString IdOf(const QString& text) const { return giro->gfc(kRecordIdField, IndexOf(text)); }
};

struct CommandCase {
  const char* name;
  std::function<void(DataCommandsTest&)> run;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
  *os << c.name;
}

// The parts add up to the total, 20,00 + 10,00 = 30,00; keep that when changing an amount.
SplitBookingValues Split() {
  SplitBookingValues v;
  v.Beleg = "9";
  v.Datum = EncodeDate(2024, 3, 12);
  v.Buchungstext = "Einkauf";
  v.Empfaenger = "Kaufhaus";
  v.Summe = "30,00";
  v.Parts = {{"Anna", "Hemd", "Kleidung", "20,00"}, {"Ben", "Brot", "Lebensmittel", "10,00"}};
  return v;
}

// With Bearbeiten the caller must still fill in RecordID and DataEditPos, which name the booking
// to overwrite.
BelegRequest Booking(BelegSetup setup, const QString& person) {
  BelegRequest request;
  request.Mode = {BelegKind::Ausgabe, setup};
  request.Input = {"7", EncodeDate(2024, 3, 14), "Tanken", "Tankstelle", person, "Auto", "", "45,00"};
  request.KontoText = "Girokonto";
  return request;
}

// A stored split booking teaches the categories of its parts, as a stored booking teaches its own:
// the next booking dialog offers them.
TEST_F(DataCommandsTest, AStoredSplitBookingTeachesThePartsCategories) {
  SplitBookingValues v = Split();
  v.Parts = {{"", "Seife", "Drogerie:Seife", "20,00"}, {"", "Erde", "Garten:", "10,00"}};
  AddSplitBookingCommand(Data(), *giro, v);
  // The edit replaces "Garten:", yet "Garten" is still expected below: a category once learnt
  // stays in the list even when the booking that taught it no longer uses it.
  v.Parts[1].Kategorie = "Balkon:Töpfe";
  WriteSplitBookingCommand(Data(), *giro, IndexOf("Einkauf"), v);
  for (const char* category : {"Drogerie", "Drogerie:Seife", "Garten", "Balkon", "Balkon:Töpfe"})
    EXPECT_GE(Data().KategorieList.IndexOf(category), 0) << category;
  // An empty sub category is dropped when learnt, so "Garten:" enters the list as "Garten".
  EXPECT_LT(Data().KategorieList.IndexOf("Garten:"), 0);
  EXPECT_TRUE(MainCategories(Data().KategorieList, giro).contains("Drogerie"));
}

// A subclass of its own carries the parameter, so the plain TEST_F on DataCommandsTest still runs
// just once.
class EveryCommandTest : public DataCommandsTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EveryCommandTest, WithItsCommitFailingLeavesTablesFileAndListsAsBefore) {
  const QStringList before = State();
  const QByteArray fileBefore = FileBytes("Haushalt.dbKonto");
  // Two empty reads would compare equal at the end and prove nothing.
  ASSERT_FALSE(fileBefore.isEmpty());
  // The commit fails after the command's steps, once the pages have shown what it did.
  TDataChange::SetCommitFailure([this] {
    // Rebuilding the lists here fills them from the already changed tables, so undoing the command
    // must restore the shown lists too, not just the records.
    ShowLists();
    throw std::runtime_error("Die Änderung konnte nicht abgeschlossen werden.");
  });
  // This also proves that the command reaches its commit: one that refused its input and returned
  // early would throw nothing and fail here.
  EXPECT_THROW(GetParam().run(*this), std::runtime_error);
  TDataChange::SetCommitFailure(nullptr);
  EXPECT_FALSE(DataChangeOpen());
  EXPECT_EQ(Difference(before, State()).toStdString(), "");
  EXPECT_FALSE(tf.IsChanged);
  // With the hook cleared, a save the failed command had left pending would run now and show up in
  // the counter or in the file's bytes.
  EXPECT_TRUE(FinishPendingSave());
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(FileBytes("Haushalt.dbKonto"), fileBefore);
  // The list rebuilt from the tables shows the same rows.
  ShowLists();
  // The earlier comparison saw the lists as the rollback left them; this one sees them derived
  // afresh from the restored tables.
  EXPECT_EQ(Difference(before, State()).toStdString(), "");
}

// A new data command gets its case here. Its input must fit the records made in SetUp and be
// accepted, since the test expects the commit to be reached.
INSTANTIATE_TEST_SUITE_P(
    DataCommands, EveryCommandTest,
    ::testing::Values(
        CommandCase{"store", [](DataCommandsTest&) { StoreBeleg(Data(), Booking(BelegSetup::Neu, "Anna")); }},
        CommandCase{"edit",
                    [](DataCommandsTest& t) {
                      BelegRequest request = Booking(BelegSetup::Bearbeiten, "Ben");
                      request.RecordID = t.IdOf("Markt");
                      request.DataEditPos = t.IndexOf("Markt");
                      StoreBeleg(Data(), request);
                    }},
        CommandCase{"transfer",
                    [](DataCommandsTest&) {
                      // An expense request becomes a transfer by its kind and its two category
                      // fields: "Umbuchung nach" as category and the target account as sub
                      // category.
                      BelegRequest request = Booking(BelegSetup::Neu, "");
                      request.Mode.Kind = BelegKind::Umbuchung;
                      request.Input.Kategorie = "Umbuchung nach";
                      request.Input.Unterkategorie = "Sparbuch";
                      StoreBeleg(Data(), request);
                    }},
        CommandCase{
            "delete",
            [](DataCommandsTest& t) { DeleteBookingCommand(Data(), *t.giro, t.IndexOf("Miete"), true); }},
        CommandCase{
            "delete transfer",
            [](DataCommandsTest& t) { DeleteBookingCommand(Data(), *t.giro, t.IndexOf("Sparen"), true); }},
        CommandCase{"duplicate",
                    [](DataCommandsTest& t) {
                      DuplicateBookingCommand(Data(), *t.giro, t.IndexOf("Sparen"), "Girokonto",
                                              EncodeDate(2024, 3, 15),
                                              [&t](const QString&) { t.ShowLists(); });
                    }},
        CommandCase{"new split",
                    [](DataCommandsTest& t) { AddSplitBookingCommand(Data(), *t.giro, Split()); }},
        CommandCase{"edit split",
                    [](DataCommandsTest& t) {
                      WriteSplitBookingCommand(Data(), *t.giro, t.IndexOf("Markt"), Split());
                    }},
        CommandCase{"swap receipt numbers",
                    [](DataCommandsTest& t) {
                      SwapBelegNrCommand(Data(), *t.giro, t.IndexOf("Miete"), t.IndexOf("Markt"));
                    }},
        CommandCase{"conditional edit",
                    [](DataCommandsTest& t) {
                      SuperEditOptions options;
                      options.Field = "Buchungstext";
                      options.ResText = "Geändert";
                      // Planning and applying are separate calls that share the same options; only
                      // the planned changes are handed on to be applied.
                      const SuperEditPlan plan =
                          PlanSuperEdit(*t.giro, {{t.IdOf("Miete")}, {t.IdOf("Markt")}}, options);
                      ApplySuperEdit(Data(), *t.giro, "Girokonto", plan.Changes, options);
                    }},
        CommandCase{"rename account",
                    [](DataCommandsTest& t) {
                      RenameKonto(t.tf, Data(), *FindKonto(Data(), "Sparbuch"), "Tagesgeld");
                    }},
        CommandCase{"account properties",
                    [](DataCommandsTest& t) {
                      WriteKontoPropertiesCommand(Data(), *t.giro, {"Sparkasse", "DE00 1234"});
                    }},
        CommandCase{"new category", [](DataCommandsTest&) { AddMainCategory(Data(), "Reisen"); }},
        CommandCase{"rename category",
                    [](DataCommandsTest&) { RenameMainCategory(Data(), "Wohnen", "Miete", true); }},
        CommandCase{"delete category", [](DataCommandsTest&) { DeleteCategory(Data(), "Lebensmittel"); }},
        CommandCase{"new payee", [](DataCommandsTest&) { AddPayee(Data(), "Bäcker"); }},
        CommandCase{"rename payee", [](DataCommandsTest&) { RenamePayee(Data(), 0, "Hausverwaltung"); }},
        CommandCase{"import",
                    [](DataCommandsTest& t) {
                      TStatementPlan plan;
                      TStatementRow row;
                      row.Row = 1;
                      row.Datum = "13.03.2024";
                      row.Kategorie = "Lebensmittel";
                      row.Buchungstext = "Bäckerei";
                      // Amounts are signed cents, so -450 is an outgoing 4,50.
                      row.Amount = TMoney::FromCents(-450);
                      plan.Rows = {row};
                      CommitStatementBookingsCommand(Data(), *t.giro, plan);
                    }},
        CommandCase{"reminders",
                    [](DataCommandsTest& t) {
                      StoreReminderItemsCommand(Data(), *t.giro, t.IdOf("Miete"), {"01.4.2024 : gemahnt"});
                    }},
        CommandCase{"attachments",
                    [](DataCommandsTest& t) {
                      StoreAttachmentListCommand(Data(), *t.giro, t.IdOf("Miete"), {"/tmp/Rechnung.pdf"});
                    }},
        CommandCase{"planned payment",
                    [](DataCommandsTest&) {
                      ZahlungRequest payment;
                      payment.Input = {ZtRegelAusgaben,
                                       "Girokonto",
                                       "Jährlich",
                                       {"2", EncodeDate(2024, 4, 1), "Steuer", "Finanzamt", "Ben", "Steuern",
                                        "", "300,00"}};
                      StoreZahlung(Data(), payment, QDate(2024, 3, 15));
                    }},
        CommandCase{"delete planned payment",
                    [](DataCommandsTest& t) { DeletePaymentCommand(Data(), *t.zahlungen, 0); }},
        CommandCase{
            "book due payment",
            [](DataCommandsTest& t) { AdvanceDuePayment(Data(), t.zahlungen->gfc(kRecordIdField, 0)); }}),
    [](const ::testing::TestParamInfo<CommandCase>& info) {
      // GoogleTest allows only ASCII letters, digits and underscores in these names, and each must
      // be unique: "delete planned payment" becomes "delete_planned_payment". Only spaces are
      // replaced, so a case name must not contain umlauts or hyphens.
      QString name = QString::fromUtf8(info.param.name);
      name.replace(' ', '_');
      return name.toStdString();
    });

}  // namespace
