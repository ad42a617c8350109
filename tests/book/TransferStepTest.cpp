/*
 * Stores transfers between two accounts and checks both tables afterwards. Transfer builds the
 * input, Store wraps it in a request booked on Girokonto and passes it to StoreBeleg, and the
 * tests then read giro, spar and the saves counter, which they share through BelegTest. A stored
 * transfer is a pair of records, one per account, each holding the other's ID in Buchungslink. A
 * refused one has to leave rows and counter as they were, so the tests note the state before the
 * call and compare it afterwards.
 */
#include <gtest/gtest.h>

#include "book/BelegFixture.h"
#include "book/Bookings.h"

namespace {

class TransferStepTest : public BelegTest {
 protected:
  // The partner account travels in Unterkategorie, while Kategorie holds the direction, here
  // outgoing. The amount stays text as a user would type it: "100" is expected back from the table
  // as "100,00".
  static BelegInput Transfer(const QString& partner, const QString& amount = "100") {
    BelegInput in;
    in.Beleg = "1";
    in.Datum = EncodeDate(2026, 12, 1);
    in.Buchungstext = "Sparrate";
    in.Empfaenger = "Bank";
    in.Person = "Anna";
    in.Kategorie = KatUmbuchungNach;
    in.Unterkategorie = partner;
    in.Betrag = amount;
    return in;
  }

  // With the defaults this books a new transfer. An edit needs all three further arguments: the
  // setup, the ID of the stored record and the partner it had before the edit.
  BelegOutcome Store(const BelegInput& in, BelegSetup setup = BelegSetup::Neu, const QString& id = QString(),
                     const QString& startKat = QString()) {
    BelegRequest r;
    r.Mode = {BelegKind::Umbuchung, setup};
    r.Input = in;
    r.KontoText = "Girokonto";
    r.RecordID = id;
    // The row is looked up from the ID at each call, so a test needs to keep only the ID even if
    // rows have moved. Without an ID the position is -1, meaning no record is being edited.
    r.DataEditPos = id.isEmpty() ? -1 : giro->RecordIndexOfID(id);
    // The former partner tells StoreBeleg which account holds the old counter-booking; the new
    // partner is already in the input.
    r.StartKat = startKat;
    return StoreBeleg(Data(), r);
  }
};

}  // namespace

TEST_F(TransferStepTest, NewTransferBooksBothSidesAndSavesOnce) {
  // Number 4 is already taken in the partner account, so the counter-booking must get 5, counted
  // in its own account, and not the 1 from the input.
  AddRecord(*spar, {{"Beleg", "4"}});
  const BelegOutcome out = Store(Transfer("Sparbuch"));
  ASSERT_TRUE(out.Stored);
  EXPECT_TRUE(out.Problems.isEmpty());
  // Row 0 is the record added above and row 1 the counter-booking; the checks below read row 1, so
  // the test stops here if it is absent.
  ASSERT_EQ(spar->DataList.Count(), 2);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(giro->gfc("Buchungslink", out.Index), spar->gfc("XIDX", 1));
  EXPECT_EQ(out.ToID, spar->gfc("XIDX", 1));
  EXPECT_EQ(spar->gfc("Buchungslink", 1), out.RecordID);
  // The counter-booking carries the opposite direction word and names the source account, and its
  // amount stands in Ein because the money arrives there.
  EXPECT_EQ(spar->gfc("Kategorie", 1), "Umbuchung von:Girokonto");
  EXPECT_EQ(spar->gfc("Ein", 1), "100,00");
  EXPECT_EQ(spar->gfc("Beleg", 1), "5");
}

TEST_F(TransferStepTest, ATransferIsStoredOnlyWithAnOpenPartnerAccount) {
  const QString noPartner = "Bitte wählen Sie unter \"Konto\" ein vorhandenes Konto für die Umbuchung aus.";
  const QString itself =
      "Eine Umbuchung auf dasselbe Konto ist nicht möglich. Bitte wählen Sie unter \"Konto\" ein anderes "
      "Konto aus.";
  const struct {
    const char* partner;
    // Offering OK is the looser test: the account itself passes it and is refused only on storing,
    // with a message of its own.
    bool okOffered;
    QString refusal;  // empty: stored
  } cases[] = {
      {"", false, noPartner},        // none chosen
      {"Kasse", false, noPartner},   // no such account
      {" ", false, noPartner},       // blank
      {"Sparbuch", true, ""},        // another account
      {"Girokonto", true, itself},   // the account itself: both halves would cancel out
      {"girokonto ", true, itself},  // the same, as the box may hold it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    // The counts are taken anew for each case because the tables are not reset: the stored
    // Sparbuch case leaves a row in both accounts for the cases after it.
    const int giroBefore = giro->DataList.Count(), sparBefore = spar->DataList.Count(), savesBefore = saves;
    const BelegInput in = Transfer(c.partner);
    EXPECT_EQ(BelegOkAllowed(Data(), {BelegKind::Umbuchung, BelegSetup::Neu}, in), c.okOffered);
    const BelegOutcome out = Store(in);
    EXPECT_EQ(out.Stored, c.refusal.isEmpty());
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(out.Refusal, c.refusal);
      EXPECT_EQ(giro->DataList.Count(), giroBefore);
      EXPECT_EQ(spar->DataList.Count(), sparBefore);
      EXPECT_EQ(saves, savesBefore);
      continue;
    }
    // Never one-sided: the pair is linked both ways.
    TCSVTableList* partner = FindKonto(Data(), c.partner)->csvlKonto;
    // ToID is an ID within the partner's table, so it has to be looked up there and not in giro. A
    // negative index means the table has no such record.
    const int counter = partner->RecordIndexOfID(out.ToID);
    ASSERT_GE(counter, 0);
    EXPECT_EQ(partner->gfc("Buchungslink", counter), out.RecordID);
    EXPECT_EQ(giro->gfc("Buchungslink", giro->RecordIndexOfID(out.RecordID)), out.ToID);
  }
}

TEST_F(TransferStepTest, AnEditedTransferCannotMoveItsPartnerToItsOwnAccount) {
  // The current account is held twice, as account entry and as table, and the two are set together
  // so that they name the same account.
  Data().CurrentKonto = FindKonto(Data(), "Girokonto");
  Data().CurrentKontoTable = giro;
  const BelegOutcome first = Store(Transfer("Sparbuch"));
  ASSERT_TRUE(first.Stored);
  // The whole record line is kept, so that a change to any field would show, not just one to the
  // amount or category.
  const QString before = giro->DataList[first.Index];
  const int savesBefore = saves;
  const BelegOutcome out = Store(Transfer("Girokonto"), BelegSetup::Bearbeiten, first.RecordID, "Sparbuch");
  EXPECT_FALSE(out.Stored);
  EXPECT_TRUE(out.Refusal.startsWith("Eine Umbuchung auf dasselbe Konto ist nicht möglich."));
  EXPECT_EQ(giro->DataList[giro->RecordIndexOfID(first.RecordID)], before);
  // The one row is the counter-booking of the first transfer, which a refused edit must neither
  // remove nor double.
  EXPECT_EQ(spar->DataList.Count(), 1);
  EXPECT_EQ(saves, savesBefore);
}

TEST_F(TransferStepTest, EditingTheOutgoingSideUpdatesTheCounterBooking) {
  const BelegOutcome first = Store(Transfer("Sparbuch"));
  // The counter-booking's person is changed by hand while the edited input still says Anna.
  // Finding Ben afterwards shows that the edit takes over amount and date but leaves the other
  // side's person alone.
  spar->sfc("Person", "Ben", 0);
  BelegInput edited = Transfer("Sparbuch", "250");
  edited.Datum = EncodeDate(2026, 12, 5);
  const BelegOutcome out = Store(edited, BelegSetup::Bearbeiten, first.RecordID, "Sparbuch");
  ASSERT_TRUE(out.Stored);
  // Still one row: the counter-booking is updated through its link, not added a second time.
  ASSERT_EQ(spar->DataList.Count(), 1);
  EXPECT_EQ(spar->gfc("Ein", 0), "250,00");
  EXPECT_EQ(spar->gfc("Datum", 0), "05.12.2026");
  EXPECT_EQ(spar->gfc("Person", 0), "Ben");
  EXPECT_EQ(spar->gfc("Beleg", 0), "1");
}

TEST_F(TransferStepTest, ChangingThePartnerMovesTheCounterBooking) {
  // Adding the table and binding again makes Kasse an account that a transfer can name; without
  // these steps the same name is refused as a missing partner.
  auto* kasse = Add(NewKontoTable("Kasse.konto"));
  BindDatabaseTables(tf, Data());
  Data().CurrentKonto = FindKonto(Data(), "Girokonto");
  Data().CurrentKontoTable = giro;
  // The old partner as the stored category names it, blanks around included: its counter-booking
  // goes all the same, or the money would arrive twice.
  for (const QString startKat : {"Sparbuch", " Sparbuch "}) {
    SCOPED_TRACE(startKat.toStdString());
    const BelegOutcome first = Store(Transfer("Sparbuch"));
    const BelegOutcome out = Store(Transfer("Kasse"), BelegSetup::Bearbeiten, first.RecordID, startKat);
    ASSERT_TRUE(out.Stored) << out.Refusal.toStdString();
    EXPECT_EQ(spar->DataList.Count(), 0);
    ASSERT_EQ(kasse->DataList.Count(), 1);
    // The record is found by ID because giro keeps the row of the first round, so in the second
    // round the edited record is no longer the only one.
    EXPECT_EQ(giro->gfc("Buchungslink", giro->RecordIndexOfID(first.RecordID)), kasse->gfc("XIDX", 0));
    EXPECT_EQ(kasse->gfc("Buchungslink", 0), first.RecordID);
    // Kasse is emptied so that the next round can again expect exactly one row, at index 0.
    kasse->DeleteRecord(0);
  }
}

TEST_F(TransferStepTest, ACounterBookingThatCannotBeWrittenLeavesNeitherSideAndNoSave) {
  // An account table whose definitions carry no field numbers: no counter-booking can be written
  // into it, nor link back.
  auto* alt = Add(new TCSVTableList(QChar(4), QChar(5), QChar(6)));
  alt->NewcsvList(QStringList{"Beleg", "Datum", "Buchungstext", "Kategorie", "Ein", "Aus", "Buchungslink"});
  // Transfers name the account without the file ending: this table is reached as "Alt".
  alt->TableName = "Alt.konto";
  BindDatabaseTables(tf, Data());
  Data().CurrentKonto = FindKonto(Data(), "Girokonto");
  Data().CurrentKontoTable = giro;
  // A working transfer comes first. It gives the second case something to move and both tables a
  // row whose content can be compared.
  const BelegOutcome first = Store(Transfer("Sparbuch"));
  ASSERT_TRUE(first.Stored);
  const QString giroBefore = giro->DataList[0], sparBefore = spar->DataList[0];
  const int savesBefore = saves;

  const struct {
    const char* what;
    BelegSetup setup;
  } cases[] = {{"a new transfer into it", BelegSetup::Neu},
               {"a transfer moved to it", BelegSetup::Bearbeiten}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The moved transfer also changes the amount to 250, so an edit written to giro before the
    // failure and not taken back would show in the row comparison.
    const BelegOutcome out =
        c.setup == BelegSetup::Neu
            ? Store(Transfer("Alt"))
            : Store(Transfer("Alt", "250"), BelegSetup::Bearbeiten, first.RecordID, "Sparbuch");
    EXPECT_FALSE(out.Stored);
    EXPECT_EQ(out.Refusal,
              "Die Gegenbuchung im Konto \"Alt\" konnte nicht geschrieben werden. Die Umbuchung wurde nicht "
              "gespeichert.");
    EXPECT_EQ(alt->DataList.Count(), 0);
    ASSERT_EQ(giro->DataList.Count(), 1);
    EXPECT_EQ(giro->DataList[0], giroBefore);
    ASSERT_EQ(spar->DataList.Count(), 1) << "the old counter-booking stays";
    EXPECT_EQ(spar->DataList[0], sparBefore);
    // The ID still leads to row 0, so the old record is in place under its own ID and has not been
    // replaced by a new one.
    EXPECT_EQ(giro->RecordIndexOfID(first.RecordID), 0);
    EXPECT_EQ(saves, savesBefore);
  }
}

// A transfer whose partner account was deleted: its side can still be corrected, and another
// partner gets the counter-booking (the dialog asks first).
TEST_F(TransferStepTest, ATransferWhosePartnerIsGoneCanBeEdited) {
  const struct {
    const char* what;
    QString kategorie;    // the stored side
    const char* partner;  // the partner chosen in the dialog
    const char* betrag;
    const char* storedBetrag;
    int day;
    // Doubles as the expected answer of BelegOkAllowed: in these cases OK is offered exactly where
    // storing succeeds.
    bool stored;
    // True where NewPartnerQuestion must return a text, that is when the transfer would go to
    // another account that exists.
    bool asks;
  } cases[] = {
      {"new text", KatUmbuchungNach, "Weg", "100", "100,00", 1, true, false},
      {"new amount", KatUmbuchungNach, "Weg", "75,50", "75,50", 1, true, false},
      {"new date", KatUmbuchungNach, " Weg ", "100", "100,00", 9, true, false},
      {"the incoming side", KatUmbuchungVon, "Weg", "20", "20,00", 3, true, false},
      {"another open partner", KatUmbuchungNach, "Sparbuch", "100", "100,00", 1, true, true},
      {"another partner that does not exist", KatUmbuchungNach, "Kasse", "100", "100,00", 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString stored = c.kategorie + ":Weg";
    // The record is written straight into the table, since Store would refuse a partner without an
    // account. Its link "{WEG}" leads to no record, and the amount goes to Aus or Ein depending on
    // the side.
    const int idx = AddRecord(*giro, {{"Beleg", "7"},
                                      {"Datum", "01.12.2026"},
                                      {"Buchungstext", "alt"},
                                      {"Kategorie", stored},
                                      {c.kategorie == KatUmbuchungNach ? "Aus" : "Ein", "100,00"},
                                      {"Buchungslink", "{WEG}"}});
    const QString id = giro->gfc(kRecordIdField, idx);
    const int sparBefore = spar->DataList.Count(), savesBefore = saves;
    BelegInput in = Transfer(c.partner, c.betrag);
    in.Kategorie = c.kategorie;
    in.Buchungstext = QStringLiteral("neu: ") + c.what;
    in.Datum = EncodeDate(2026, 12, c.day);

    const BelegMode mode{BelegKind::Umbuchung, BelegSetup::Bearbeiten};
    // The fourth argument is the former partner. It lets "Weg" pass although no such account
    // exists, because the partner is unchanged; "Kasse" is missing too but differs from it, so OK
    // is not offered.
    EXPECT_EQ(BelegOkAllowed(Data(), mode, in, "Weg"), c.stored);
    BelegRequest r;
    r.Mode = mode;
    r.Input = in;
    r.StartKat = "Weg";
    // This request carries neither record ID nor position: mode, input and former partner are
    // enough for the expected answer.
    EXPECT_EQ(!NewPartnerQuestion(Data(), r).isEmpty(), c.asks);
    const BelegOutcome out = Store(in, BelegSetup::Bearbeiten, id, "Weg");
    EXPECT_EQ(out.Stored, c.stored) << out.Refusal.toStdString();
    const int now = giro->RecordIndexOfID(id);
    ASSERT_GE(now, 0);
    if (!c.stored) {
      EXPECT_EQ(giro->gfc("Buchungstext", now), "alt");
      EXPECT_EQ(saves, savesBefore);
      continue;
    }
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(giro->gfc("Buchungstext", now), in.Buchungstext);
    EXPECT_EQ(giro->gfc("Datum", now), DateToStr(in.Datum));
    EXPECT_EQ(giro->gfc(c.kategorie == KatUmbuchungNach ? "Aus" : "Ein", now), c.storedBetrag);
    // With the partner unchanged only this side is written. The category must read as before, even
    // where the dialog held " Weg " with blanks.
    if (!c.asks) {
      EXPECT_EQ(giro->gfc("Kategorie", now), stored) << "this side only";
      EXPECT_EQ(spar->DataList.Count(), sparBefore);
      continue;
    }
    // The new partner holds the counter-booking, linked both ways.
    ASSERT_EQ(spar->DataList.Count(), sparBefore + 1);
    // The count before the call is the index of the appended row: with 0 rows before, the new one
    // is row 0.
    EXPECT_EQ(spar->gfc("Buchungslink", sparBefore), id);
    EXPECT_EQ(giro->gfc("Buchungslink", now), spar->gfc(kRecordIdField, sparBefore));
    // The fixed date fits because the one case that asks uses day 1.
    EXPECT_EQ(spar->gfc("Datum", sparBefore), "01.12.2026");
  }
}
