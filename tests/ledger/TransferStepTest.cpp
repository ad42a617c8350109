/*
 * Stores transfers between two accounts and checks both bookings that result. Transfer builds the
 * input and Store turns it into a request for StoreBeleg; the tests then read the account tables
 * giro and spar directly. The two sides point at each other: Buchungslink on one holds the XIDX of
 * the other. An edit therefore needs the RecordID from an earlier Store and the partner that
 * booking had until then.
 */
#include <gtest/gtest.h>

#include "dialogs/BelegFixture.h"
#include "ledger/Bookings.h"
#include "ledger/TransferStep.h"

namespace {

class TransferStepTest : public BelegTest {
 protected:
  void SetUp() override {
    BelegTest::SetUp();
    InstallTransferStep();
  }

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

  BelegOutcome Store(const BelegInput& in, BelegSetup setup = BelegSetup::Neu, const QString& id = QString(),
                     const QString& startKat = QString()) {
    BelegRequest r;
    r.Mode = {BelegKind::Umbuchung, setup};
    r.Input = in;
    r.KontoText = "Girokonto";
    r.RecordID = id;
    // Without an id the request is for a new booking and the position is -1. An id is looked up in
    // giro, so edits through this helper must name a booking of that table.
    r.DataEditPos = id.isEmpty() ? -1 : giro->RecordIndexOfID(id);
    r.StartKat = startKat;
    return StoreBeleg(Data(), r);
  }
};

}  // namespace

TEST_F(TransferStepTest, NewTransferBooksBothSidesAndSavesOnce) {
  // The partner already holds Beleg 4, so the counter-booking lands at index 1 and is numbered 5
  // there, although the input says 1.
  AddRecord(*spar, {{"Beleg", "4"}});
  const BelegOutcome out = Store(Transfer("Sparbuch"));
  ASSERT_TRUE(out.Stored);
  EXPECT_TRUE(out.Problems.isEmpty());
  ASSERT_EQ(spar->DataList.Count(), 2);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(giro->gfc("Buchungslink", out.Index), spar->gfc("XIDX", 1));
  EXPECT_EQ(out.ToID, spar->gfc("XIDX", 1));
  EXPECT_EQ(spar->gfc("Buchungslink", 1), out.RecordID);
  EXPECT_EQ(spar->gfc("Kategorie", 1), "Umbuchung von:Girokonto");
  EXPECT_EQ(spar->gfc("Ein", 1), "100,00");
  EXPECT_EQ(spar->gfc("Beleg", 1), "5");
}

TEST_F(TransferStepTest, ATransferIsStoredOnlyWithAnOpenPartnerAccount) {
  const struct {
    const char* partner;
    bool stored;
  } cases[] = {
      {"", false},          // none chosen
      {"Kasse", false},     // no such account
      {" ", false},         // blank
      {"Sparbuch", true},   // another account
      {"Girokonto", true},  // the account itself: both sides there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partner);
    // Counted afresh on each pass, because the bookings of a case that was stored stay in the
    // tables for the next one.
    const int giroBefore = giro->DataList.Count(), sparBefore = spar->DataList.Count(), savesBefore = saves;
    const BelegInput in = Transfer(c.partner);
    EXPECT_EQ(BelegOkAllowed(Data(), {BelegKind::Umbuchung, BelegSetup::Neu}, in), c.stored);
    const BelegOutcome out = Store(in);
    EXPECT_EQ(out.Stored, c.stored);
    if (!c.stored) {
      EXPECT_EQ(out.Refusal, "Bitte wählen Sie unter \"Konto\" ein vorhandenes Konto für die Umbuchung aus.");
      EXPECT_EQ(giro->DataList.Count(), giroBefore);
      EXPECT_EQ(spar->DataList.Count(), sparBefore);
      EXPECT_EQ(saves, savesBefore);
      continue;
    }
    // Never one-sided: the pair is linked both ways.
    TCSVTableList* partner = FindKonto(Data(), c.partner)->csvlKonto;
    // Found by ID rather than by row, since with Girokonto as partner both sides are in one table.
    const int counter = partner->RecordIndexOfID(out.ToID);
    ASSERT_GE(counter, 0);
    EXPECT_EQ(partner->gfc("Buchungslink", counter), out.RecordID);
    EXPECT_EQ(giro->gfc("Buchungslink", giro->RecordIndexOfID(out.RecordID)), out.ToID);
  }
}

TEST_F(TransferStepTest, EditingTheOutgoingSideUpdatesTheCounterBooking) {
  const BelegOutcome first = Store(Transfer("Sparbuch"));
  // Changed on the counter side only. The edit below sends "Anna" again, so "Ben" at the end shows
  // that the edit left this field alone.
  spar->sfc("Person", "Ben", 0);
  BelegInput edited = Transfer("Sparbuch", "250");
  edited.Datum = EncodeDate(2026, 12, 5);
  const BelegOutcome out = Store(edited, BelegSetup::Bearbeiten, first.RecordID, "Sparbuch");
  ASSERT_TRUE(out.Stored);
  ASSERT_EQ(spar->DataList.Count(), 1);
  EXPECT_EQ(spar->gfc("Ein", 0), "250,00");
  EXPECT_EQ(spar->gfc("Datum", 0), "05.12.2026");
  EXPECT_EQ(spar->gfc("Person", 0), "Ben");
  EXPECT_EQ(spar->gfc("Beleg", 0), "1");
}

TEST_F(TransferStepTest, ChangingThePartnerMovesTheCounterBooking) {
  // This account joins after SetUp, so the tables are bound again and Girokonto is set as the
  // current account before anything is stored.
  auto* kasse = Add(NewKontoTable("Kasse.konto"));
  BindDatabaseTables(tf, Data());
  Data().CurrentKonto = FindKonto(Data(), "Girokonto");
  Data().CurrentKontoTable = giro;
  const BelegOutcome first = Store(Transfer("Sparbuch"));
  // The input names the new partner and startKat the old one; the counter-booking must leave
  // Sparbuch and appear in Kasse, while the booking in giro keeps its ID.
  const BelegOutcome out = Store(Transfer("Kasse"), BelegSetup::Bearbeiten, first.RecordID, "Sparbuch");
  ASSERT_TRUE(out.Stored) << out.Refusal.toStdString();
  EXPECT_EQ(spar->DataList.Count(), 0);
  ASSERT_EQ(kasse->DataList.Count(), 1);
  EXPECT_EQ(giro->gfc("Buchungslink", giro->RecordIndexOfID(first.RecordID)), kasse->gfc("XIDX", 0));
  EXPECT_EQ(kasse->gfc("Buchungslink", 0), first.RecordID);
}
