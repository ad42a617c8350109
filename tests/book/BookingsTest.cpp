/*
 * Exercises receipt numbers, transfers between two accounts, deleting, duplicating and swapping on
 * the Giro and Sparbuch tables. A transfer is a pair of records whose "Buchungslink" fields hold
 * each other's identifier, and whose categories name the other account. Most tests create such a
 * pair through Transfer, change one side and then check both. Refused operations are checked for
 * leaving the tables as they were.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "book/AccountDatabaseFixture.h"
#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

class BookingsTest : public AccountDatabaseFixture {
 protected:
  // Adds one unlinked booking with fixed date, text, payee and person, and returns its index.
  // Category and amounts decide whether it is a plain booking or one half of a transfer.
  static int Book(TCSVTableList* t, const QString& beleg, const QString& kategorie, const QString& aus,
                  const QString& ein = QString()) {
    const int i = t->AddNewRecord();
    t->sfc("Beleg", beleg, i);
    t->sfc("Datum", "01.12.2026", i);
    t->sfc("Buchungstext", "Sparen", i);
    t->sfc("Empfänger", "Selbst", i);
    t->sfc("Person", "Anna", i);
    t->sfc("Kategorie", kategorie, i);
    t->sfc("Aus", aus, i);
    t->sfc("Ein", ein, i);
    return i;
  }

  // An outgoing transfer Giro -> partner with its counter-booking.
  int Transfer(TCSVTableList* partner, const QString& partnerName, const QString& amount = "100,00") {
    // The outgoing record must exist first, because AddPartnerBooking reads it by index and links
    // the new record to it. "Girokonto" is the name the counter-booking will carry in its
    // category. Passing giro itself as partner puts both halves into one table.
    const int out = Book(giro, QString::number(NextBelegNr(*giro)), TransferToCategory(partnerName), amount);
    EXPECT_GE(AddPartnerBooking(*giro, out, "Girokonto", *partner), 0);
    return out;
  }
};

}  // namespace

TEST_F(BookingsTest, NextBelegNrSkipsWhatIsNoWholeNumber) {
  EXPECT_EQ(NextBelegNr(*giro), 1);
  // The next number is the highest one plus one, not the last one plus one: 3, 12, 7 gives 13. An
  // empty account starts at 1.
  for (const char* b : {"3", "12", "7"}) Book(giro, b, "Haushalt", "1,00");
  EXPECT_EQ(NextBelegNr(*giro), 13);
  // Empty and "A1" are passed over, leaving 5 as the highest.
  for (const char* b : {"", "A1", "5"}) Book(spar, b, "Haushalt", "1,00");
  EXPECT_EQ(NextBelegNr(*spar), 6);
}

// The counter stops at the largest 64-bit number: new numbers beyond it are refused, never wrapped
// round to a negative one; a duplicate that would need one is refused with the reason.
TEST_F(BookingsTest, ReceiptNumbersRefuseAtThe64BitLimit) {
  const qint64 max = std::numeric_limits<qint64>::max();
  // With max - 2 in use, two numbers are left, max - 1 and max. The call returns the first of the
  // requested block; a block of three would need max + 1.
  Book(spar, QString::number(max - 2), "Haushalt", "1,00");
  EXPECT_EQ(NewBelegNrs(*spar, 2), max - 1);
  EXPECT_EQ(NewBelegNrs(*spar, 3), std::nullopt);
  const int last = Book(spar, QString::number(max), "Haushalt", "1,00");
  EXPECT_EQ(NewBelegNrs(*spar), std::nullopt);
  EXPECT_EQ(DuplicateRefusal(Data(), *spar, last), BelegNrExhaustedError);
  // Taken before the refused copy, to show that no half-finished record is left behind.
  const int count = spar->DataList.Count();
  EXPECT_EQ(DuplicateBooking(Data(), *spar, last, "Sparbuch", EncodeDate(2026, 12, 16)), -1);
  EXPECT_EQ(spar->DataList.Count(), count);
  EXPECT_TRUE(BelegNrExhaustedError.contains("9223372036854775807"));
  // A transfer whose counter-booking would need a number of the used-up account.
  EXPECT_EQ(DuplicateRefusal(Data(), *giro, Transfer(spar, "Sparbuch")), BelegNrExhaustedError);
}

TEST_F(BookingsTest, NewTransferWritesALinkedPair) {
  // Gives Sparbuch a receipt number 4, so the counter-booking must get 5 from its own account's
  // numbering and not the 1 of the Giro side.
  Book(spar, "4", "Zinsen", "", "1,00");
  const int out = Transfer(spar, "Sparbuch");
  const int in = FindLinkedRecord(*spar, giro->gfc("XIDX", out));
  // Stops the test if there is no counter-booking, as the index is used in all checks that follow.
  ASSERT_GE(in, 0);
  EXPECT_EQ(giro->gfc("Kategorie", out), "Umbuchung nach:Sparbuch");
  EXPECT_EQ(giro->gfc("Aus", out), "100,00");
  EXPECT_EQ(giro->gfc("Bestand", out), "");
  EXPECT_EQ(giro->gfc("Buchungslink", out), spar->gfc("XIDX", in));
  EXPECT_EQ(spar->gfc("Kategorie", in), "Umbuchung von:Girokonto");
  // The amount changes sides: the expense of one account is the income of the other, and the
  // expense field stays empty.
  EXPECT_EQ(spar->gfc("Ein", in), "100,00");
  EXPECT_EQ(spar->gfc("Aus", in), "");
  EXPECT_EQ(spar->gfc("Beleg", in), "5");
  for (const char* field : {"Datum", "Buchungstext", "Empfänger", "Person"})
    EXPECT_EQ(spar->gfc(field, in), giro->gfc(field, out)) << field;
}

TEST_F(BookingsTest, TransferWithinOneAccountLinksBothRecords) {
  const int out = Transfer(giro, "Girokonto");
  ASSERT_EQ(giro->DataList.Count(), 2);
  // The two records have the indices 0 and 1, so the other one is 1 - out.
  const int in = 1 - out;
  EXPECT_EQ(giro->gfc("Buchungslink", out), giro->gfc("XIDX", in));
  EXPECT_EQ(giro->gfc("Buchungslink", in), giro->gfc("XIDX", out));
  EXPECT_EQ(giro->gfc("Beleg", in), "2");
}

TEST_F(BookingsTest, EditingEitherSideUpdatesTheOther) {
  const int out = Transfer(spar, "Sparbuch");
  const QString outId = giro->gfc("XIDX", out);
  const int in = FindLinkedRecord(*spar, outId);
  // Makes the persons differ, so that it shows whether an edit carries the person across. It does
  // not: date, text, payee and amount belong to the transfer, while person and receipt number stay
  // with each side.
  spar->sfc("Person", "Ben", in);

  TransferValues v{"05.12.2026", "Neu", "Bank", "Anna", "250,00"};
  // The flag says that the edited side is the outgoing one, so the amount goes into "Ein" of the
  // partner. With false, as in the call further down, it goes into "Aus".
  EXPECT_EQ(UpdatePartnerBooking(*spar, outId, true, v, "Girokonto"), in);
  EXPECT_EQ(spar->gfc("Ein", in), "250,00");
  EXPECT_EQ(spar->gfc("Datum", in), "05.12.2026");
  EXPECT_EQ(spar->gfc("Beleg", in), "1");
  EXPECT_EQ(spar->gfc("Person", in), "Ben");

  TransferValues back{"06.12.2026", "Zurück", "Kasse", "Ben", "75,50"};
  EXPECT_EQ(UpdatePartnerBooking(*giro, spar->gfc("XIDX", in), false, back, "Sparbuch"), out);
  EXPECT_EQ(giro->gfc("Aus", out), "75,50");
  EXPECT_EQ(giro->gfc("Buchungstext", out), "Zurück");
  EXPECT_EQ(giro->gfc("Kategorie", out), "Umbuchung nach:Sparbuch");
  EXPECT_EQ(giro->gfc("Person", out), "Anna");

  // An identifier that no record is linked to gives -1.
  EXPECT_EQ(UpdatePartnerBooking(*giro, "{gibt-es-nicht}", false, back, "Sparbuch"), -1);
}

TEST_F(BookingsTest, DeletingATransfer) {
  // The two counts are the records left in each account, and partnerLinked tells whether a
  // remaining counter-booking still carries its link.
  struct Case {
    const char* name;
    bool sameAccount;
    bool partnerGone;
    bool deleteCounter;
    int giroLeft, sparLeft;
    bool partnerLinked;
  } cases[] = {
      {"mit Gegenbuchung", false, false, true, 0, 0, false},
      {"ohne Gegenbuchung", false, false, false, 0, 1, false},
      {"Partnerkonto fehlt", false, true, true, 0, 1, true},
      {"im selben Konto", true, false, true, 0, 0, false},
  };
  for (const auto& c : cases) {
    // Both tables are emptied for each case, since the expected counts are absolute.
    giro->DataList.Clear();
    spar->DataList.Clear();
    const int out = c.sameAccount ? Transfer(giro, "Girokonto") : Transfer(spar, "Sparbuch");
    // The category still names "Sparbuch", which no account is called any more. The booking is
    // deleted all the same, but the counter-booking is neither removed nor unlinked.
    if (c.partnerGone)
      Data().KontoList[1]->KontoName = "Umbenannt";
    const DeleteResult r = DeleteBooking(Data(), *giro, out, c.deleteCounter);
    EXPECT_TRUE(r.Deleted) << c.name;
    EXPECT_EQ(giro->DataList.Count(), c.giroLeft) << c.name;
    EXPECT_EQ(spar->DataList.Count(), c.sparLeft) << c.name;
    if (c.sparLeft == 1) {
      // A counter-booking that is deliberately kept loses its link, as it would otherwise point to
      // a deleted record.
      EXPECT_EQ(!spar->gfc("Buchungslink", 0).isEmpty(), c.partnerLinked) << c.name;
    }
    // Restores the name for the next case, which looks the account up by it.
    Data().KontoList[1]->KontoName = "Sparbuch";
  }
}

// A stored category may name the partner with blanks around it or in another case, as every
// other transfer step accepts it: deleting still reaches the counter-booking.
TEST_F(BookingsTest, DeletingATransferWhoseCategorySpellsThePartnerOtherwise) {
  for (const QString partner : {" Sparbuch", "Sparbuch ", "sparbuch", " SPARBUCH "}) {
    for (const bool deleteCounter : {true, false}) {
      SCOPED_TRACE(partner.toStdString() + (deleteCounter ? " mit" : " ohne") + " Gegenbuchung");
      giro->DataList.Clear();
      spar->DataList.Clear();
      const int out = Transfer(spar, "Sparbuch");
      // Changes just the spelling in the category, after the pair was linked, so the identifiers
      // on both sides still match.
      giro->sfc("Kategorie", TransferToCategory(partner), out);
      const DeleteResult r = DeleteBooking(Data(), *giro, out, deleteCounter);
      EXPECT_TRUE(r.Deleted);
      EXPECT_TRUE(r.PartnerChanged);
      EXPECT_EQ(giro->DataList.Count(), 0);
      // Has to hold before record 0 is read below.
      ASSERT_EQ(spar->DataList.Count(), deleteCounter ? 0 : 1);
      if (!deleteCounter) {
        EXPECT_EQ(spar->gfc("Buchungslink", 0), "");
      }
    }
  }
}

TEST_F(BookingsTest, DeleteQuestionNamesThePartner) {
  const int plain = Book(giro, "7", "Haushalt", "5,00");
  giro->sfc("Buchungstext", QString("Zeile 1") + QChar(2) + "Zeile 2", plain);
  // Starts with a value so that it shows the call clearing it. A plain booking has no
  // counter-booking to offer for deletion; a transfer fills the text in.
  QString check = "x";
  // The character 2 stored between the lines of the text appears as a line break in the question.
  const QString q = DeleteQuestion(*giro, plain, check);
  EXPECT_EQ(q,
            "ACHTUNG: Wollen Sie die gewählte Buchung\r\rBeleg: 7\r\nZeile 1\rZeile 2\r\rvom 01.12.2026 "
            "wirklich löschen?");
  EXPECT_EQ(check, "");
  const int out = Transfer(spar, "Sparbuch");
  EXPECT_TRUE(DeleteQuestion(*giro, out, check).contains("Gegenbuchung im Konto\r\rSparbuch\r\rebenfalls"));
  EXPECT_EQ(check, "Gegenbuchung löschen");
}

TEST_F(BookingsTest, DuplicatingATransferMakesANewPair) {
  const int out = Transfer(spar, "Sparbuch");
  const QString originalLink = giro->gfc("Buchungslink", out);
  // The copy takes the next receipt number and the given date, and gets a counter-booking of its
  // own. If it kept the copied link, both transfers would share one counter-booking, and deleting
  // either would damage the other.
  const int copy = DuplicateBooking(Data(), *giro, out, "Girokonto", EncodeDate(2026, 12, 16));
  ASSERT_EQ(giro->DataList.Count(), 2);
  ASSERT_EQ(spar->DataList.Count(), 2);
  EXPECT_EQ(giro->gfc("Beleg", copy), "2");
  EXPECT_EQ(giro->gfc("Datum", copy), "16.12.2026");
  EXPECT_NE(giro->gfc("XIDX", copy), giro->gfc("XIDX", out));
  EXPECT_EQ(giro->gfc("Buchungslink", out), originalLink);
  const QString copyLink = giro->gfc("Buchungslink", copy);
  EXPECT_FALSE(copyLink.isEmpty());
  EXPECT_NE(copyLink, originalLink);
  // The link of the copy is followed into Sparbuch and back again, which proves that the new pair
  // is linked in both directions.
  const int copyPartner = spar->RecordIndexOfID(copyLink);
  ASSERT_GE(copyPartner, 0);
  EXPECT_EQ(spar->gfc("Buchungslink", copyPartner), giro->gfc("XIDX", copy));

  // Deleting the copy with its counter-booking leaves the original pair whole.
  DeleteBooking(Data(), *giro, copy, true);
  // What remains is the record the original links to, not merely some record.
  EXPECT_EQ(spar->DataList.Count(), 1);
  EXPECT_EQ(spar->gfc("XIDX", 0), originalLink);
}

TEST_F(BookingsTest, ATransferWhosePartnerIsGoneIsNotDuplicated) {
  // Linked (its counter-booking went with the account) and unlinked: a copy would send the money
  // to nowhere.
  const int linked = Book(giro, "1", TransferToCategory("Weg"), "100,00");
  // Gives the first booking a link to a record that does not exist, while the second has none.
  // Both are refused, so the account name in the category decides, not the link.
  giro->sfc("Buchungslink", "{WEG}", linked);
  const int unlinked = Book(giro, "2", TransferFromCategory("Weg"), "", "20,00");
  for (const int idx : {linked, unlinked}) {
    EXPECT_EQ(
        DuplicateRefusal(Data(), *giro, idx),
        "Diese Umbuchung kann nicht dupliziert werden: Das Konto \"Weg\" der Gegenbuchung gibt es nicht "
        "mehr.");
    EXPECT_EQ(DuplicateBooking(Data(), *giro, idx, "Girokonto", EncodeDate(2026, 12, 16)), -1);
    EXPECT_EQ(giro->DataList.Count(), 2);
  }
  // An empty text means that the copy is allowed, as for a transfer with an existing partner and
  // for a plain booking.
  EXPECT_EQ(DuplicateRefusal(Data(), *giro, Transfer(spar, "Sparbuch")), "");
  EXPECT_EQ(DuplicateRefusal(Data(), *giro, Book(giro, "4", "Haushalt", "5,00")), "");
}

TEST_F(BookingsTest, DuplicateAndSwapOfPlainBookings) {
  const int a = Book(giro, "1", "Haushalt", "5,00");
  const int b = Book(giro, "2", "Haushalt", "6,00");
  // The copy gets 3, one above the highest number in the account and not one above the number
  // copied.
  const int copy = DuplicateBooking(Data(), *giro, a, "Girokonto", EncodeDate(2026, 12, 16));
  EXPECT_EQ(giro->gfc("Beleg", copy), "3");
  EXPECT_EQ(giro->gfc("Aus", copy), "5,00");
  EXPECT_EQ(giro->gfc("Buchungslink", copy), "");
  // Exchanges the numbers between the two records; their indices stay the same, so a and b remain
  // valid.
  SwapBelegNr(*giro, a, b);
  EXPECT_EQ(giro->gfc("Beleg", a), "2");
  EXPECT_EQ(giro->gfc("Beleg", b), "1");
}
