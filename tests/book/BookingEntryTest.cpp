/*
 * Checks how a filled-in booking form becomes a record in an account table, and how a stored
 * record becomes form input again. The BelegTest cases build a BelegRequest, pass it to StoreBeleg
 * and compare the outcome with the tables, the learned lists, the files and the save counter of
 * the fixture. An outcome is either Stored with an index and an ID, or refused with a text, or
 * neither for a valid split part; Problems may accompany a booking that was stored. Expected
 * balances start from 100,00 in the current account. The BelegLogic cases need no fixture and call
 * helper functions on tables and lists they build themselves.
 */
#include <gtest/gtest.h>

#include "book/BelegFixture.h"
#include "book/BookingFields.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "store/Qv_tools.h"

namespace {

// Each call returns a fresh, fully filled input, so a test can change single fields without
// touching another case. The line break in the text and the amount with one decimal are
// deliberate: the stored forms differ from the typed ones.
BelegInput Income() {
  BelegInput in;
  in.Beleg = "7";
  in.Datum = EncodeDate(2024, 3, 15);
  in.Buchungstext = "a\nb";
  in.Empfaenger = "Aldi";
  in.Person = "Anna";
  in.Kategorie = "Lebensmittel";
  in.Unterkategorie = "Obst";
  in.Betrag = "12,3";
  return in;
}

// Leaves RecordID, DataEditPos and AfterStored at their defaults; the tests that edit a record or
// hook into storing set these themselves.
BelegRequest NewBooking(BelegKind kind, const BelegInput& in, const QString& konto = "Girokonto") {
  BelegRequest request;
  request.Mode = {kind, BelegSetup::Neu};
  request.Input = in;
  request.KontoText = konto;
  return request;
}

}  // namespace

TEST_F(BelegTest, IncomeIsStoredAsOneExactRecordLineAndSavedOnce) {
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, Income()));
  ASSERT_TRUE(out.Stored);
  EXPECT_TRUE(out.Refusal.isEmpty());
  EXPECT_TRUE(out.Problems.isEmpty());
  ASSERT_EQ(giro->DataList.Count(), 1);
  EXPECT_TRUE(IsGUIDString(out.RecordID));
  // The record begins with character 5, a 0 and the ID, then the fields in the order they are
  // written, not by number: payee (5) and person (11) come before category (4). The line break is
  // stored as character 2, main and subcategory are joined by a colon, and 12,3 is padded to
  // 12,30. Field 8 is the balance, 100,00 + 12,30 = 112,30.
  EXPECT_EQ(giro->DataList[0], QChar(5) + QString("0") + out.RecordID + F(1, "7") + F(2, "15.03.2024") +
                                   F(3, QString("a") + QChar(2) + "b") + F(5, "Aldi") + F(11, "Anna") +
                                   F(4, "Lebensmittel:Obst") + F(6, "12,30") + F(8, "112,30"));
  EXPECT_EQ(out.Target, Data().CurrentKonto);
  EXPECT_EQ(out.Index, 0);
  EXPECT_EQ(giro->Datalistpos, 0);
  EXPECT_EQ(giro->RecordIndexOfID(out.RecordID), 0);
  EXPECT_EQ(Data().LastDate, EncodeDate(2024, 3, 15));
  EXPECT_EQ(Data().LastPerson, "Anna");
  EXPECT_EQ(saves, 1);
  // The save is already counted before this call, but the cleared change flag and the file on disk
  // are checked only after the pending save has been completed.
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_TRUE(QFile::exists(tf.Filename));
}

// The step that runs with a stored booking (a due payment moving on) fails after the booking and
// its payee were written: both tables are as before, and nothing is marked or saved.
TEST_F(BelegTest, AStepThatFailsAfterTheBookingWasWrittenTakesItBackAndSavesNothing) {
  // Taken before the booking, because the new payee adds a row to this table and the rollback must
  // remove exactly that row.
  const TRecordLines empfBefore = empf->DataList;
  BelegRequest request = NewBooking(BelegKind::Einnahme, Income());
  // Runs inside StoreBeleg, when the booking and the payee row already exist, which the two
  // asserts prove before the throw. A failing ASSERT only returns from the lambda; nothing would
  // then be thrown and the EXPECT_THROW below would fail as well.
  request.AfterStored = [this, &empfBefore] {
    ASSERT_EQ(giro->DataList.Count(), 1);
    ASSERT_EQ(empf->DataList.Count(), empfBefore.Count() + 1);
    throw EFileError("Die Zahlung konnte nicht weitergestellt werden.");
  };
  EXPECT_THROW(StoreBeleg(Data(), request), EFileError);
  EXPECT_EQ(giro->DataList.Count(), 0);
  // Compares the contents and not just the count, so a rollback that removed the wrong payee row
  // would show.
  EXPECT_EQ(empf->DataList.ToQStringList(), empfBefore.ToQStringList());
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(QFile::exists(tf.Filename));
}

TEST_F(BelegTest, AnAmountTheSumsCannotCountIsRefusedAndNothingStored) {
  BelegInput in = Income();
  in.Betrag = "12.345.678.901.234,56";
  EXPECT_TRUE(BelegOkAllowed(in.Kategorie, in.Betrag));  // OK says why, rather than staying grey
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, in));
  EXPECT_FALSE(out.Stored);
  EXPECT_TRUE(out.Refusal.contains("ist zu groß")) << out.Refusal.toStdString();
  EXPECT_EQ(giro->DataList.Count(), 0);
  EXPECT_EQ(saves, 0);
  // Twelve digits before the comma are still accepted, while the fourteen above are refused; the
  // limit lies somewhere between the two.
  in.Betrag = "999.999.999.999,99";
  EXPECT_TRUE(StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, in)).Stored);
}

TEST_F(BelegTest, EmptyFieldsAreLeftOutOfTheRecord) {
  BelegInput in = Income();
  in.Beleg.clear();
  in.Empfaenger.clear();
  in.Person.clear();
  in.Buchungstext.clear();
  // The blanks around the main category are trimmed, and a subcategory of blanks counts as empty,
  // so the record holds "Lebensmittel" without a trailing colon.
  in.Kategorie = "  Lebensmittel ";
  in.Unterkategorie = "  ";
  in.Betrag = "0,5";
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
  ASSERT_TRUE(out.Stored);
  EXPECT_EQ(giro->DataList[0], QChar(5) + QString("0") + out.RecordID + F(2, "15.03.2024") +
                                   F(4, "Lebensmittel") + F(7, "0,50") + F(8, "99,50"));
}

// The provisional balance is written as every balance is, with two decimals, until the next
// refresh rewrites it.
TEST_F(BelegTest, TheProvisionalBalanceOfANewBookingHasTwoDecimals) {
  const struct {
    BelegKind kind;
    const char* typed;
    const char* bestand;
  } cases[] = {{BelegKind::Einnahme, "12,3", "112,30"},   {BelegKind::Ausgabe, "0,5", "99,50"},
               {BelegKind::Einnahme, "0,1", "100,10"},    {BelegKind::Ausgabe, "123,45", "-23,45"},
               {BelegKind::Einnahme, "1.000", "1100,00"}, {BelegKind::Ausgabe, "100", "0,00"}};
  // The bookings pile up in the same table, yet each balance is worked out from the account's
  // 100,00 and not from the record before: the second case gives 100,00 - 0,50 = 99,50, not 112,30
  // - 0,50. A typed dot groups thousands, so "1.000" gives 1100,00, written without a dot.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    BelegInput in = Income();
    in.Betrag = c.typed;
    ASSERT_TRUE(StoreBeleg(Data(), NewBooking(c.kind, in)).Stored);
    EXPECT_EQ(giro->gfc("Bestand", giro->DataList.Count() - 1), c.bestand);
  }
}

TEST_F(BelegTest, TypedSeparatorsNeverBreakTheRecordLine) {
  BelegInput in = Income();
  // Characters 4, 5 and 6 structure the stored data, so each one typed into a field becomes a
  // space.
  in.Empfaenger = QString("A") + QChar(4) + "B" + QChar(5) + "C" + QChar(6) + "D";
  // A CR LF pair becomes one character 2, not two, and a lone CR becomes one as well.
  in.Buchungstext = "eins\r\nzwei\rdrei";
  StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, in));
  EXPECT_EQ(giro->gfc("Empfänger", 0), "A B C D");
  EXPECT_EQ(giro->gfc("Buchungstext", 0), QString("eins") + QChar(2) + "zwei" + QChar(2) + "drei");
  // The amount follows the cleaned fields in the record, so reading it back correctly shows that
  // the line was not cut short by what was typed.
  EXPECT_EQ(giro->gfc("Ein", 0), "12,30");
}

TEST_F(BelegTest, AmountsRoundOnTheDecimalTextAndAnUnreadableAmountStoresNothing) {
  // Ties round to the even digit: 0,125 goes down to 0,12 and 0,135 up to 0,14. 2,675 has to give
  // 2,68; as a binary double it lies just below the tie and would round to 2,67, which is why the
  // decimal text is used.
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"12,3", "12,30"}, {"0,125", "0,12"},       {"0,135", "0,14"}, {"2,675", "2,68"},
               {"", nullptr},     {"1.234,56", "1234,56"}, {"abc", nullptr},  {",", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const int before = giro->DataList.Count();
    const int savesBefore = saves;
    // Reset in every round, so that the check in the refused branch cannot be met or spoiled by a
    // date that an earlier stored case left behind.
    Data().LastDate = 0;
    // OK is enabled exactly for the amounts that can be read, but StoreBeleg does not rely on that
    // and refuses the unreadable ones itself.
    EXPECT_EQ(BelegOkAllowed("Lebensmittel", c.typed), c.stored != nullptr);
    BelegInput in = Income();
    in.Betrag = c.typed;
    const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
    if (c.stored) {
      ASSERT_TRUE(out.Stored);
      EXPECT_EQ(giro->gfc("Aus", giro->DataList.Count() - 1), c.stored);
    } else {
      EXPECT_FALSE(out.Stored);
      EXPECT_FALSE(out.Refusal.isEmpty());
      EXPECT_EQ(giro->DataList.Count(), before);
      EXPECT_EQ(saves, savesBefore);
      EXPECT_EQ(Data().LastDate, 0);
    }
  }
  // A readable amount is not enough: without a category OK stays disabled.
  EXPECT_FALSE(BelegOkAllowed("", "12,3"));
  // Letters, the blank, the euro sign and a minus that is not in front are dropped; digits, dots
  // and commas stay in their order.
  EXPECT_EQ(FilterBetragText("1a2.3,4 €-"), "12.3,4");
  EXPECT_EQ(FilterBetragText("-5,00"), "-5,00") << "a sign in front stays";
  // Filtering drops the e and so changes the value from 1000 to 13. For that reason a stored "1e3"
  // must be turned into 1000,00 before it reaches the box, as the table below expects.
  EXPECT_EQ(FilterBetragText("1e3"), "13");
  // A stored amount the box could not show as it stands is shown as its value, with its sign.
  const std::pair<const char*, const char*> shown[] = {
      {"-5,00", "-5,00"}, {"1e3", "1000,00"}, {"1.234,5", "1.234,5"}, {" 7,5 ", "7,50"},
      {"5", "5"},         {"", ""},           {"-1e2", "-100,00"},    {"abc", "0,00"},
  };
  for (const auto& [stored, box] : shown) EXPECT_EQ(BetragBoxText(stored), box) << stored;
}

TEST_F(BelegTest, ABookingIntoAnotherAccountGetsNoBalanceFromTheCurrentOne) {
  // The account is found although its name is typed in lower case. The balance field stays empty
  // because the only balance at hand belongs to the current account, not to this one.
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, Income(), "sparbuch"));
  ASSERT_TRUE(out.Stored);
  EXPECT_EQ(out.Target->KontoName, "Sparbuch");
  EXPECT_EQ(giro->DataList.Count(), 0);
  ASSERT_EQ(spar->DataList.Count(), 1);
  EXPECT_EQ(spar->gfc("Ein", 0), "12,30");
  EXPECT_EQ(spar->gfc("Bestand", 0), "");
}

TEST_F(BelegTest, AnUnknownAccountIsRefused) {
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Einnahme, Income(), "Kasse"));
  EXPECT_FALSE(out.Stored);
  EXPECT_EQ(out.Refusal, "Bitte wählen Sie ein Konto aus.");
  EXPECT_EQ(saves, 0);
  // The refusal has to come before the payee is learned; otherwise a booking that was never stored
  // would leave "Aldi" in the list.
  EXPECT_EQ(Data().EmpfaengerList.Count(), 0);
}

// The categories of transfers and split bookings are made by their own dialogs only: typed or
// chosen for an ordinary booking or a split part they would make a transfer without counter-booking
// or a split booking without parts.
TEST_F(BelegTest, TransferAndSplitWordsAreRefusedOutsideTheirDialogs) {
  const QString transfers = "\"Umbuchung nach\" und \"Umbuchung von\" sind Umbuchungen vorbehalten";
  const QString splits = "\"Splittbuchung\" ist Splittbuchungen vorbehalten";
  // The refusal member is a reference to one of the two strings above, so they must live as long
  // as this table. The entries with blanks around the word show that the check works on the
  // trimmed category.
  const struct {
    BelegKind kind;
    BelegSetup setup;
    const char* kategorie;
    const char* sub;
    const QString& refusal;
  } cases[] = {
      {BelegKind::Ausgabe, BelegSetup::Neu, "Umbuchung nach", "Sparbuch", transfers},
      {BelegKind::Einnahme, BelegSetup::Neu, "Umbuchung von", "Sparbuch", transfers},
      {BelegKind::Ausgabe, BelegSetup::Neu, " Umbuchung nach ", "", transfers},
      {BelegKind::Ausgabe, BelegSetup::Splitteil, "Umbuchung nach", "Sparbuch", transfers},
      {BelegKind::Ausgabe, BelegSetup::Neu, "Splittbuchung", "", splits},
      {BelegKind::Einnahme, BelegSetup::Neu, " Splittbuchung ", "", splits},
      {BelegKind::Ausgabe, BelegSetup::Splitteil, "Splittbuchung", "Lebensmittel", splits},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kategorie);
    BelegInput in = Income();
    in.Kategorie = c.kategorie;
    in.Unterkategorie = c.sub;
    BelegRequest request = NewBooking(c.kind, in);
    request.Mode.Setup = c.setup;
    const BelegOutcome out = StoreBeleg(Data(), request);
    EXPECT_FALSE(out.Stored);
    // Only the beginning is compared, since the message may go on after these words. A split part
    // with a reserved category gets a text here, whereas a valid split part comes back with an
    // empty refusal.
    EXPECT_TRUE(out.Refusal.startsWith(c.refusal)) << out.Refusal.toStdString();
  }
  EXPECT_EQ(giro->DataList.Count(), 0);
  EXPECT_EQ(spar->DataList.Count(), 0);
  EXPECT_EQ(saves, 0);
  // A category that only begins like one is an ordinary category.
  for (const char* kategorie : {"Umbuchungen", "Splittbuchungen"}) {
    BelegInput in = Income();
    in.Kategorie = kategorie;
    EXPECT_TRUE(StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in)).Stored) << kategorie;
  }
}

TEST_F(BelegTest, EditKeepsIdentifierLinkAndTheFieldsTheDialogDoesNotShow) {
  // This value contains characters 5 and 6 itself. It must be carried over as it stands; the
  // cleaning applied to typed fields would destroy the list of parts.
  const QString split =
      QString("Anna") + QChar(5) + "Brot" + QChar(5) + "Essen" + QChar(5) + "3,00" + QChar(6);
  const int idx = AddRecord(*giro, {{"Beleg", "4"},
                                    {"Datum", "01.02.2024"},
                                    {"Kategorie", "Alt"},
                                    {"Ein", "5,00"},
                                    {"Bestand", "105"},
                                    {"Buchungslink", "{LINK}"},
                                    {"MWSt", "19"},
                                    {"Splittbuchung", split},
                                    {"Datalink", "dl"},
                                    {"Bildliste", "/bilder/a.jpg"}});
  const QString id = giro->RecordID(giro->DataList[idx]);
  // A booking put in front while the dialog was open: the edit follows the record's ID.
  giro->DataList.Insert(0, QChar(5) + QString("0{OTHER}") + F(1, "1"));

  BelegRequest request;
  request.Mode = {BelegKind::Ausgabe, BelegSetup::Bearbeiten};
  request.Input = Income();
  request.Input.Empfaenger.clear();
  request.KontoText = "Girokonto";
  request.RecordID = id;
  // By now this position is out of date: the edited record has moved from row 0 to row 1, and row
  // 0 holds {OTHER}. The expected index 1 shows that the ID decides.
  request.DataEditPos = idx;
  const BelegOutcome out = StoreBeleg(Data(), request);
  ASSERT_TRUE(out.Stored);
  EXPECT_EQ(out.Index, 1);
  EXPECT_EQ(out.RecordID, id);
  EXPECT_EQ(giro->DataList.Count(), 2);
  // The fields of the dialog are written first, then the ones it does not show (9, 10, 12, 13 and
  // 14), unchanged. The cleared payee drops out, and the amount moves from income to expense, so
  // field 6 is gone and field 7 appears. The balance is 100,00 - 12,30 = 87,70; neither the
  // replaced 5,00 nor the stored 105 remains in it.
  EXPECT_EQ(giro->DataList[1], QChar(5) + QString("0") + id + F(1, "7") + F(2, "15.03.2024") +
                                   F(3, QString("a") + QChar(2) + "b") + F(11, "Anna") +
                                   F(4, "Lebensmittel:Obst") + F(7, "12,30") + F(8, "87,70") +
                                   F(9, "{LINK}") + F(10, "19") + F(12, split) + F(13, "dl") +
                                   F(14, "/bilder/a.jpg"));
  EXPECT_EQ(Data().BillRecordLine, giro->DataList[1]);
  EXPECT_EQ(giro->Datalistpos, 1);
  EXPECT_EQ(saves, 1);

  // The record is gone: nothing is written.
  giro->DataList.Delete(1);
  // DataEditPos still names an existing row, the one of {OTHER}, so only the missing ID tells that
  // there is nothing left to edit.
  const BelegOutcome gone = StoreBeleg(Data(), request);
  EXPECT_FALSE(gone.Stored);
  EXPECT_FALSE(gone.Refusal.isEmpty());
  EXPECT_EQ(giro->DataList.Count(), 1);
}

TEST_F(BelegTest, AnEditedRecordWithoutAmountStaysWithoutAmount) {
  const int idx = AddRecord(*giro, {{"Datum", "01.02.2024"}, {"Kategorie", "Notiz"}});
  BelegRequest request;
  // With the kind Keine there is no amount field to write to: the 12,3 in the input is ignored,
  // and without an amount no balance is written either.
  request.Mode = {BelegKind::Keine, BelegSetup::Bearbeiten};
  request.Input = Income();
  request.RecordID = giro->RecordID(giro->DataList[idx]);
  request.DataEditPos = idx;
  ASSERT_TRUE(StoreBeleg(Data(), request).Stored);
  EXPECT_EQ(giro->gfc("Ein", idx), "");
  EXPECT_EQ(giro->gfc("Aus", idx), "");
  EXPECT_EQ(giro->gfc("Bestand", idx), "");
}

// A stored booking as the dialog opens it for editing.
TEST_F(BelegTest, AStoredBookingOpensAsItsKindWithItsValues) {
  // Stands in for a date that is missing or does not exist, such as 31.02.2024; two cases below
  // expect it.
  const QDate today(2024, 3, 15);
  const QString memo = QString("Lohn") + QChar(2) + "März";
  // Fields left out of an expected input keep their defaults and must come back that way. The
  // table fixes the choice of kind: a transfer category outweighs the amount field, an income
  // outweighs an expense, and a record with neither amount opens as an expense. The category is
  // split at its first colon only, so A:B:C gives A and B:C.
  struct Case {
    const char* name;
    QList<std::pair<QString, QString>> fields;
    BelegKind kind;
    BelegInput input;
  } cases[] = {
      {"income",
       {{"Beleg", "7"},
        {"Datum", "01.03.2024"},
        {"Buchungstext", memo},
        {"Empfänger", "Firma"},
        {"Person", "Anna"},
        {"Kategorie", "Arbeit:Lohn"},
        {"Ein", "1.200,50"}},
       BelegKind::Einnahme,
       {.Beleg = "7",
        .Datum = EncodeDate(2024, 3, 1),
        .Buchungstext = "Lohn\nMärz",
        .Empfaenger = "Firma",
        .Person = "Anna",
        .Kategorie = "Arbeit",
        .Unterkategorie = "Lohn",
        .Betrag = "1.200,50"}},
      {"expense with a category of three levels",
       {{"Datum", "02.03.2024"}, {"Kategorie", "A:B:C"}, {"Aus", "3,20"}},
       BelegKind::Ausgabe,
       {.Datum = EncodeDate(2024, 3, 2), .Kategorie = "A", .Unterkategorie = "B:C", .Betrag = "3,20"}},
      {"outgoing transfer",
       {{"Datum", "03.03.2024"}, {"Kategorie", "Umbuchung nach:Sparbuch"}, {"Aus", "100,00"}},
       BelegKind::Umbuchung,
       {.Datum = EncodeDate(2024, 3, 3),
        .Kategorie = "Umbuchung nach",
        .Unterkategorie = "Sparbuch",
        .Betrag = "100,00"}},
      {"incoming transfer",
       {{"Datum", "04.03.2024"}, {"Kategorie", "Umbuchung von:Sparbuch"}, {"Ein", "50,00"}},
       BelegKind::Umbuchung,
       {.Datum = EncodeDate(2024, 3, 4),
        .Kategorie = "Umbuchung von",
        .Unterkategorie = "Sparbuch",
        .Betrag = "50,00"}},
      {"neither amount, no date",
       {{"Kategorie", "Notiz"}},
       BelegKind::Ausgabe,
       {.Datum = EncodeDate(2024, 3, 15), .Kategorie = "Notiz"}},
      {"unreadable date",
       {{"Datum", "31.02.2024"}, {"Aus", "1,00"}},
       BelegKind::Ausgabe,
       {.Datum = EncodeDate(2024, 3, 15), .Betrag = "1,00"}},
      {"both amounts: income, as the list counts it",
       {{"Datum", "05.03.2024"}, {"Kategorie", "Essen"}, {"Ein", "10,00"}, {"Aus", "4,00"}},
       BelegKind::Einnahme,
       {.Datum = EncodeDate(2024, 3, 5), .Kategorie = "Essen", .Betrag = "10,00"}},
      {"an amount the box cannot show as stored",
       {{"Datum", "06.03.2024"}, {"Aus", "-1e3"}},
       BelegKind::Ausgabe,
       {.Datum = EncodeDate(2024, 3, 6), .Betrag = "-1000,00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStoredBeleg stored = StoredBeleg(*giro, AddRecord(*giro, c.fields), today);
    EXPECT_EQ(stored.Kind, c.kind);
    // Turns an input into a list of strings, so all eight fields are compared at once and a
    // failure prints both sides.
    const auto fields = [](const BelegInput& in) {
      return QStringList{in.Beleg,  DateToStr(in.Datum), in.Buchungstext,   in.Empfaenger,
                         in.Person, in.Kategorie,        in.Unterkategorie, in.Betrag};
    };
    EXPECT_EQ(fields(stored.Input), fields(c.input));
  }
}

TEST_F(BelegTest, PayeesAreLearnedOnceIgnoringCaseIntoListTableAndFile) {
  Data().EmpfaengerList.Add("Aldi");
  BelegInput in = Income();
  in.Empfaenger = "aldi";
  StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(), QStringList{"Aldi"});
  EXPECT_EQ(empf->DataList.Count(), 0);
  // A payee that is already known, even in other case, does not cause the file to be written at
  // all.
  EXPECT_FALSE(QFile::exists(EmpfaengerFileName(Data())));

  // The table knows Netto already (the list is filled from it only by the payees page).
  AddRecord(*empf, {{"Name", "Netto"}});
  // The list and the table are checked separately: Netto is new to the list but not to the table,
  // so it gains a list entry and no second row.
  in.Empfaenger = "Netto";
  StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
  in.Empfaenger = "Bäcker Schön";
  StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(), (QStringList{"Aldi", "Netto", "Bäcker Schön"}));
  ASSERT_EQ(empf->DataList.Count(), 2);
  EXPECT_EQ(empf->gfc("Name", 1), "Bäcker Schön");
  // UTF-8 with a byte order mark and one name a line. The literal is split after the mark and
  // after \xA4 because the A and the c that follow are hex digits and would be read as part of the
  // escape.
  EXPECT_EQ(FileBytes("Empfaenger.dat"), QByteArray("\xEF\xBB\xBF"
                                                    "Aldi\nNetto\nB\xC3\xA4"
                                                    "cker Sch\xC3\xB6n\n"));
  // One save for each of the three bookings; writing the payee file does not count as another.
  EXPECT_EQ(saves, 3);
}

TEST_F(BelegTest, AnUnwritablePayeeFileIsReportedButTheBookingStays) {
  Data().Datapath = dir.path() + "/fehlt/noch";
  const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, Income()));
  EXPECT_TRUE(out.Stored);
  // A failure to write the payee file goes to Problems, not to Refusal: the booking is already
  // valid, so it stays in the table and is saved.
  ASSERT_EQ(out.Problems.size(), 1);
  EXPECT_TRUE(out.Problems[0].startsWith("Die Empfängerliste"));
  EXPECT_TRUE(out.Problems[0].endsWith("konnte nicht gespeichert werden: Der Ordner existiert nicht."))
      << out.Problems[0].toStdString();
  EXPECT_EQ(giro->DataList.Count(), 1);
  EXPECT_EQ(saves, 1);
}

TEST_F(BelegTest, SplitPartModeStoresNothing) {
  BelegRequest request = NewBooking(BelegKind::Ausgabe, Income());
  request.Mode.Setup = BelegSetup::Splitteil;
  const BelegOutcome out = StoreBeleg(Data(), request);
  EXPECT_FALSE(out.Stored);
  EXPECT_TRUE(out.Refusal.isEmpty());
  EXPECT_EQ(giro->DataList.Count(), 0);
  EXPECT_EQ(Data().EmpfaengerList.Count(), 0);
  EXPECT_EQ(Data().KategorieList.Count(), 0);
  EXPECT_EQ(saves, 0);
  EXPECT_FALSE(QFile::exists(EmpfaengerFileName(Data())));
  // The person is remembered even though neither the booking nor its payee or category was
  // recorded.
  EXPECT_EQ(Data().LastPerson, "Anna");
}

TEST_F(BelegTest, CategoriesUsedOnOkAreLearnedExceptTransfers) {
  Data().KategorieList.Add("lebensmittel");
  StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, Income()));
  // The main category and the full path are learned as two entries. The main one is known already,
  // ignoring case, and keeps its old spelling; only the path is added.
  EXPECT_EQ(Data().KategorieList.ToQStringList(), (QStringList{"lebensmittel", "Lebensmittel:Obst"}));

  BelegInput transfer = Income();
  transfer.Kategorie = KatUmbuchungNach;
  transfer.Unterkategorie = "Sparbuch";
  StoreBeleg(Data(), NewBooking(BelegKind::Umbuchung, transfer));
  EXPECT_EQ(Data().KategorieList.Count(), 2);
}

// A pasted line break or a record separator in a name: the lists learn the cleaned value the
// booking stores, so the payee file keeps one name a line and the category list matches the record.
TEST_F(BelegTest, LearntNamesAreExactlyWhatTheRecordStores) {
  const QChar c2(2), c4(4), c6(6);
  const struct {
    QString payee, kategorie, unterkategorie;
  } cases[] = {
      {"Zeile1\nZeile2", "Haus\r\nGarten", "Beet"},
      {QString("Markt") + c4 + "Nord", QString("Kfz") + c6 + "Pflege", ""},
  };
  for (const auto& c : cases) {
    BelegInput in = Income();
    in.Empfaenger = c.payee;
    in.Kategorie = c.kategorie;
    in.Unterkategorie = c.unterkategorie;
    const BelegOutcome out = StoreBeleg(Data(), NewBooking(BelegKind::Ausgabe, in));
    ASSERT_TRUE(out.Stored);
    // Both names are read back from the record, so the lists are compared with what was really
    // stored and not with a second copy of the cleaning rules.
    const QString payee = giro->gfc("Empfänger", out.Index), kategorie = giro->gfc("Kategorie", out.Index);
    EXPECT_GE(Data().EmpfaengerList.IndexOf(payee), 0) << payee.toStdString();
    EXPECT_GE(Data().KategorieList.IndexOf(kategorie), 0) << kategorie.toStdString();
    EXPECT_GE(empf->IndexOF("Name", payee, true), 0);
  }
  EXPECT_EQ(Data().EmpfaengerList.ToQStringList(),
            (QStringList{QString("Zeile1") + c2 + "Zeile2", "Markt Nord"}));
  // The first booking adds two entries, the main category and the path. The second has no
  // subcategory and adds one.
  EXPECT_EQ(
      Data().KategorieList.ToQStringList(),
      (QStringList{QString("Haus") + c2 + "Garten", QString("Haus") + c2 + "Garten:Beet", "Kfz Pflege"}));
  // The break inside the first payee is held as character 2, so the two names end in two line
  // feeds; a raw break would give three.
  EXPECT_EQ(FileBytes("Empfaenger.dat").count('\n'), 2) << "one payee a line";
}

TEST(BelegLogic, ModeFollowsTheCaptions) {
  // The title decides the kind and the caption the setup: "Buchung bearbeiten..." appears with two
  // titles and gives Einnahme for one and Keine for the other. "(Splittbuchung)" in the caption
  // makes Splitteil out of what would otherwise be a new expense.
  const struct {
    const char* caption;
    const char* title;
    BelegKind kind;
    BelegSetup setup;
  } cases[] = {
      {"Neue Einnahme buchen...", "Neue Einnahme", BelegKind::Einnahme, BelegSetup::Neu},
      {"Neue Ausgabe buchen...", "Neue Ausgabe", BelegKind::Ausgabe, BelegSetup::Neu},
      {"Neue Umbuchung erfassen...", "Neue Umbuchung", BelegKind::Umbuchung, BelegSetup::Neu},
      {"Buchung bearbeiten...", "Einnahme", BelegKind::Einnahme, BelegSetup::Bearbeiten},
      {"Umbuchung bearbeiten...", "Umbuchung", BelegKind::Umbuchung, BelegSetup::Bearbeiten},
      {"Buchung bearbeiten...", "Buchung", BelegKind::Keine, BelegSetup::Bearbeiten},
      {"Neue Ausgabe buchen... (Splittbuchung), Rest = 3,00", "Neue Ausgabe", BelegKind::Ausgabe,
       BelegSetup::Splitteil},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const BelegMode mode = BelegModeFromCaptions(c.caption, c.title);
    EXPECT_EQ(mode.Kind, c.kind);
    EXPECT_EQ(mode.Setup, c.setup);
  }
  // For a transfer the direction comes from the category: "von" brings money in, "nach" takes it
  // out, with or without an account after it. Any other category names no field.
  EXPECT_EQ(BelegAmountField(BelegKind::Umbuchung, "Umbuchung von:Giro"), "Ein");
  EXPECT_EQ(BelegAmountField(BelegKind::Umbuchung, "Umbuchung nach"), "Aus");
  EXPECT_EQ(BelegAmountField(BelegKind::Umbuchung, "Miete"), "");
}

TEST(BelegLogic, NextReceiptNumberCountsOnlyWholeNumbers) {
  TCSVTableList konto;
  konto.NewcsvList(KontoFieldList());
  EXPECT_EQ(NextBelegNr(konto), 1);
  for (const char* beleg : {"3", "12", "", "7", "abc", "12a", " 9 "})
    konto.sfc("Beleg", beleg, konto.AddNewRecord());
  // The highest whole number, 12, plus one, whatever its position; the number of records, seven,
  // plays no part. An empty table starts at 1.
  EXPECT_EQ(NextBelegNr(konto), 13);
}

TEST(BelegLogic, CompletionTakesTheFirstStoredTextThatBeginsWithTheTypedOne) {
  TCSVTableList konto;
  konto.NewcsvList(KontoFieldList());
  for (const QString& text :
       {QString("Lohn"), QString("Miete Mai") + QChar(2) + "Wohnung", QString("Miete Juni")})
    konto.sfc("Buchungstext", text, konto.AddNewRecord());
  // Case is ignored, and the character 2 of the stored text comes back as a line break.
  EXPECT_EQ(CompleteBuchungstext(konto, "mie"), "Miete Mai\nWohnung");
  EXPECT_EQ(CompleteBuchungstext(konto, "MIETE J"), "Miete Juni");
  // Two letters are too few to complete anything, although "mie" above finds a match.
  EXPECT_EQ(CompleteBuchungstext(konto, "mi"), "");
  EXPECT_EQ(CompleteBuchungstext(konto, "Miete Juli"), "");
}

TEST(BelegLogic, CategoryListsOfferMainsAndSubsOnce) {
  // The list is sorted and drops duplicates, so the expected order below is alphabetical and not
  // the order of adding.
  TStringList list(true, TDuplicates::dupIgnore);
  for (const char* k :
       {"Auto:Benzin", "Umbuchung nach", " ", "Wohnung", "Umbuchung nach:Sparbuch", "Splittbuchung"})
    list.Add(k);
  // Removes the blank entry and the bare "Umbuchung nach", but keeps the transfer category that
  // names an account.
  RemoveTransferCategories(list);
  EXPECT_EQ(list.ToQStringList(),
            (QStringList{"Auto:Benzin", "Splittbuchung", "Umbuchung nach:Sparbuch", "Wohnung"}));

  // A split booking's own category is not offered: the booking dialog refuses it.
  TCSVTableList konto;
  konto.NewcsvList(KontoFieldList());
  for (const char* k : {"auto:Reifen", "Freizeit", "Auto:Benzin", "", "Auto:", "Splittbuchung"})
    konto.sfc("Kategorie", k, konto.AddNewRecord());
  // The mains from the list come first, then the new ones from the account. Duplicates are found
  // ignoring case, so "auto" adds nothing beside "Auto".
  EXPECT_EQ(MainCategories(list, &konto), (QStringList{"Auto", "Umbuchung nach", "Wohnung", "Freizeit"}));
  // Unlike the mains, subcategories are looked up by exact case, so Reifen belongs to "auto" only.
  // Benzin is in both sources but offered once, and "Auto:" adds no empty entry.
  EXPECT_EQ(SubCategories("Auto", &konto, list), (QStringList{"Benzin"}));
  EXPECT_EQ(SubCategories("auto", &konto, list), (QStringList{"Reifen"}));
}

TEST(BelegLogic, TemplateLineGivesTextCategoryPayeeAndAmount) {
  const QString line =
      QStringList{"Anna", QString("Brot") + QChar(2) + "Milch", "Essen:Bäcker", "Beck", "3,20"}.join(
          QChar(1));
  // Character 1 separates the parts, and the text is the second of them, after the person. The
  // category stays whole, colon included, and character 2 becomes a line break again.
  const BelegTemplate t = ParseTemplateLine(line);
  EXPECT_EQ(t.Buchungstext, "Brot\nMilch");
  EXPECT_EQ(t.Kategorie, "Essen:Bäcker");
  EXPECT_EQ(t.Empfaenger, "Beck");
  EXPECT_EQ(t.Betrag, "3,20");
}
