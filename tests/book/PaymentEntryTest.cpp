/*
 * Checks how a planned payment is entered, from the lookup of types and repetitions, through the
 * test that enables OK, to the storing of the record. The value tests need no database. The others
 * run on a table file with a bound payments table and pass a request to StoreZahlung, then inspect
 * the outcome, the stored fields, the learned category and payee, and the number of saves. A
 * refused request must leave the payments table empty and trigger no save. Several tests go on to
 * list, sum or advance the stored payment, so that entry and payment plan are held to the same
 * rules.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "book/BelegFixture.h"
#include "book/BookingIndex.h"
#include "book/DuePayments.h"
#include "book/PaymentEntry.h"
#include "book/PaymentPlan.h"
#include "rtl/DateTime.h"

namespace {

class PaymentEntryTest : public BelegTest {
 protected:
  TCSVTableList* zahlungen = nullptr;
  // A fixed day handed to StoreZahlung and to the sorted list, so results do not depend on the
  // clock.
  const QDate today{2024, 3, 15};

  void SetUp() override {
    // The base fixture must be ready before the payments table can be added. Binding follows the
    // adding, so that Data() refers to the new table.
    BelegTest::SetUp();
    zahlungen = Add(NewZahlungenTable());
    BindDatabaseTables(tf, Data());
  }

  // A complete monthly expense that StoreZahlung accepts. Tests change single fields of it, so a
  // different result can be traced to that field. Neu is left at its default, which makes the
  // request a new payment.
  static ZahlungRequest Monthly(const QString& betrag) {
    ZahlungRequest r;
    r.Kind = BelegKind::Ausgabe;
    r.Input.Zahlungstyp = ZtRegelAusgaben;
    r.Input.Buchung.Beleg = "7";
    r.Input.Konto = "Girokonto";
    r.Input.Wiederholung = "Monatlich";
    r.Input.Buchung.Person = "Anna";
    r.Input.Buchung.Datum = EncodeDate(2024, 4, 1);
    // The line break is part of the test data: it must come back from the record as the single
    // character 2.
    r.Input.Buchung.Buchungstext = "Miete\r\nApril";
    r.Input.Buchung.Empfaenger = "Vermieter";
    r.Input.Buchung.Kategorie = "Wohnung";
    r.Input.Buchung.Unterkategorie = "Miete";
    r.Input.Buchung.Betrag = betrag;
    return r;
  }
};

}  // namespace

TEST(PaymentValues, AnnualAmountIsAmountTimesTheWholeYearlyFactor) {
  // Weeks are counted with whole factors: three weeks give 17 payments a year, so 10,00 becomes
  // 170, and four weeks give 13. Decimals are written only when there are cents, as in 0,52. A
  // repetition without a date or with an unknown name yields an empty text and not a zero.
  const struct {
    const char* repeat;
    qint64 cents;
    const char* expected;
  } cases[] = {
      {"Alle 3 Wochen", 1000, "170"},
      {"Alle 4 Wochen", 1000, "130"},
      {"Monatlich", 1250, "150"},
      {"Einmalige Ausgabe", 9999, "99,99"},
      {"Einmalige Einnahme", 9999, "99,99"},
      {"Wöchentlich", 1, "0,52"},
      {"Alle 2 Wochen", 1000, "260"},
      {"Alle 2 Monate", 1000, "60"},
      {"Alle 3 Monate", 1000, "40"},
      {"Alle 4 Monate", 1000, "30"},
      {"Alle 6 Monate", 1000, "20"},
      {"Jährlich", 123456, "1234,56"},
      {"Ausgaben ohne Datum", 1000, ""},
      {"Einnahmen ohne Datum", 1000, ""},
      {"monatlich", 1000, ""},  // exact, case-sensitive names only
      {"", 1000, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(JahresbetragText(c.repeat, TMoney::FromCents(c.cents)), c.expected) << c.repeat;
}

TEST(PaymentValues, TypesOfferTheirRepetitionsAndTheRecurringOnesStepTheDate) {
  // The order matters, since the lists are compared element by element.
  const QStringList ten{"Wöchentlich",   "Alle 2 Wochen", "Alle 3 Wochen", "Alle 4 Wochen", "Monatlich",
                        "Alle 2 Monate", "Alle 3 Monate", "Alle 4 Monate", "Alle 6 Monate", "Jährlich"};
  EXPECT_EQ(RecurringRepetitions(), ten);
  ASSERT_EQ(Zahlungstypen().size(), 6);
  const struct {
    QString type;
    QStringList offered;
    bool income, hasDate;
  } cases[] = {
      {ZtRegelAusgaben, ten, false, true},
      {ZtRegelEinnahmen, ten, true, true},
      {ZtEinmalAusgaben, {"Einmalige Ausgabe"}, false, true},
      {ZtEinmalEinnahmen, {"Einmalige Einnahme"}, true, true},
      {ZtAusgabenOhneDatum, {"Ausgaben ohne Datum"}, false, false},
      {ZtEinnahmenOhneDatum, {"Einnahmen ohne Datum"}, true, false},
  };
  for (const auto& c : cases) {
    const TZahlungstyp* type = FindZahlungstyp(c.type);
    // An assertion that stops the test, because the lines below dereference the pointer.
    ASSERT_NE(type, nullptr) << c.type.toStdString();
    EXPECT_EQ(RepetitionsFor(*type), c.offered);
    EXPECT_EQ(type->Einnahme, c.income);
    EXPECT_EQ(type->HasDatum, c.hasDate);
  }
  // Names are matched with their case: the type begins with a capital "R", so this spelling finds
  // nothing.
  EXPECT_EQ(FindZahlungstyp("regelmäßige Ausgaben"), nullptr);
  // Weekly repetitions step by days (3 × 7 = 21), monthly and yearly ones by months, which lets a
  // date keep its place in the month.
  EXPECT_EQ(FindWiederholung("Alle 3 Wochen")->StepDays, 21);
  EXPECT_EQ(FindWiederholung("Alle 6 Monate")->StepMonths, 6);
  EXPECT_EQ(FindWiederholung("Jährlich")->StepMonths, 12);
  EXPECT_TRUE(FindWiederholung("Einmalige Einnahme")->OneOff);
  // A payment without a date is not a one-off, although neither of them recurs.
  EXPECT_FALSE(FindWiederholung("Ausgaben ohne Datum")->OneOff);
}

TEST(PaymentValues, OkNeedsCategoryReadableAmountRepetitionAndATransferTarget) {
  // A subcategory cannot stand in for a missing main category, but a main category is enough by
  // itself. The exception is "Umbuchung nach", where the subcategory names the target account and
  // is therefore required. The amount has to be readable: "1.234,50" passes, "1,2,3" does not.
  const struct {
    const char *kat, *ukat, *betrag, *repeat;
    bool ok;
  } cases[] = {
      {"Wohnung", "Miete", "10", "Monatlich", true},
      {"Wohnung", "", "10", "Monatlich", true},  // a main category alone is a category
      {"einnahmen", "", "10", "Monatlich", true},
      {"Anfangsbestand", "", "1.234,50", "Jährlich", true},
      {"", "Miete", "10", "Monatlich", false},
      {"Wohnung", "Miete", "", "Monatlich", false},
      {"Wohnung", "Miete", "1,2,3", "Monatlich", false},
      {"Wohnung", "Miete", "10", "", false},  // repetition list emptied by the opener
      {"Umbuchung nach", "", "10", "Monatlich", false},
      {"Umbuchung nach", "Sparbuch", "10", "Monatlich", true},
  };
  for (const auto& c : cases) EXPECT_EQ(ZahlungOkAllowed(c.kat, c.ukat, c.betrag, c.repeat), c.ok) << c.kat;
}

TEST_F(PaymentEntryTest, NewPaymentIsStoredSortedLearnedAndSavedOnce) {
  Data().PaySortBy = "Beleg";
  // An older payment with receipt 9 is listed first, so that the new one with receipt 7 has to be
  // sorted in front of it and not simply appended to the view.
  const int old = zahlungen->AddNewRecord();
  zahlungen->sfc("Zahlungstyp", ZtRegelAusgaben, old);
  zahlungen->sfc("Beleg", "9", old);
  SetSortedFilterList(*zahlungen, "Beleg", ZtRegelAusgaben, today);

  const ZahlungOutcome out = StoreZahlung(Data(), Monthly("1.234,50"), today);
  ASSERT_TRUE(out.Stored) << out.Refusal.toStdString();
  // The record itself is appended: index 0 is the older payment, so the new one is 1. Its place in
  // the sorted view is a separate number, checked further down.
  ASSERT_EQ(out.Index, 1);
  EXPECT_EQ(zahlungen->RecordID(zahlungen->DataList[1]), out.RecordID);
  // A GUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(out.RecordID.size(), 38);
  const auto v = [&](const char* f) { return zahlungen->gfc(QString::fromUtf8(f), 1); };
  EXPECT_EQ(v("Zahlungstyp"), "Regelmäßige Ausgaben");
  EXPECT_EQ(v("Beleg"), "7");
  EXPECT_EQ(v("Konto"), "Girokonto");
  EXPECT_EQ(v("Wiederholung"), "Monatlich");
  EXPECT_EQ(v("Person"), "Anna");
  EXPECT_EQ(v("Datum"), "01.04.2024");
  EXPECT_EQ(v("Buchungstext"), QString("Miete") + QChar(2) + "April");
  EXPECT_EQ(v("Empfänger"), "Vermieter");
  EXPECT_EQ(v("Kategorie"), "Wohnung:Miete");
  // The amount is stored with two decimals and without the thousands point that was typed.
  EXPECT_EQ(v("Aus"), "1234,50");
  EXPECT_EQ(v("Ein"), "");
  // 1234,50 × 12 = 14814,00, written without decimals because no cents remain.
  EXPECT_EQ(v("Jahresbetrag"), "14814");
  // The sorted view gets the new record at its place: receipt 7 before 9.
  EXPECT_EQ(out.SortPosition, 0);
  ASSERT_EQ(zahlungen->SortList().Count(), 2);
  // The current position points to the record index 1, not to the sort position 0.
  EXPECT_EQ(zahlungen->Datalistpos, 1);

  EXPECT_EQ(saves, 1);
  // The pending save is finished before the flag is read, since the flag is expected to be clear
  // only once saving is done.
  FinishPendingSave();
  EXPECT_FALSE(tf.IsChanged);
  EXPECT_GE(Data().KategorieList.IndexOf("Wohnung:Miete"), 0);
  EXPECT_TRUE(QFile::exists(dir.path() + "/StdKat.dat"));
  EXPECT_GE(Data().EmpfaengerList.IndexOf("Vermieter"), 0);
  // The payee is learned in the list and also as a record of the payee table; no separate payee
  // file is written, unlike the category file.
  EXPECT_GE(empf->IndexOF("Name", "Vermieter", false), 0);
  EXPECT_FALSE(QFile::exists(dir.path() + "/Empfaenger.dat"));
}

TEST_F(PaymentEntryTest, AnAmountTheSumsCannotCountIsRefusedAndNothingStored) {
  // Being readable is enough for OK, so the size limit has to be enforced again when storing,
  // where the refusal text can explain it.
  EXPECT_TRUE(ZahlungOkAllowed("Wohnung", "", "12.345.678.901.234,56", "Monatlich"));  // OK says why
  const ZahlungOutcome out = StoreZahlung(Data(), Monthly("12.345.678.901.234,56"), today);
  EXPECT_FALSE(out.Stored);
  EXPECT_TRUE(out.Refusal.contains("ist zu groß")) << out.Refusal.toStdString();
  EXPECT_EQ(zahlungen->DataList.Count(), 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(PaymentEntryTest, AnAnnualAmountThePlanCannotSumIsRefused) {
  const struct {
    const char* repeat;
    const char* betrag;
    qint64 annual;  // -1: refused
  } cases[] = {
      {"Monatlich", "83.333.333.333,33", 99'999'999'999'996},
      {"Monatlich", "100.000.000.000,00", -1},
      {"Wöchentlich", "20.000.000.000", -1},
      {"Jährlich", "999.999.999.999,99", 99'999'999'999'999},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the annual sum below comes from this one payment.
    zahlungen->DataList.Clear();
    ZahlungRequest r = Monthly(c.betrag);
    r.Input.Wiederholung = c.repeat;
    const ZahlungOutcome out = StoreZahlung(Data(), r, today);
    EXPECT_EQ(out.Stored, c.annual >= 0) << c.betrag;
    if (c.annual < 0) {
      EXPECT_TRUE(out.Refusal.startsWith("Der Jahresbetrag dieser Zahlung (")) << out.Refusal.toStdString();
      EXPECT_EQ(zahlungen->DataList.Count(), 0);
      continue;
    }
    // The sum works on the listed payments, so the list has to be rebuilt after storing.
    SetSortedFilterList(*zahlungen, "Beleg", ZtRegelAusgaben, today);
    EXPECT_EQ(PaymentAnnualSum(*zahlungen, ZtRegelAusgaben).Cents(), c.annual) << c.betrag;
  }
}

TEST_F(PaymentEntryTest, EntryWithoutDateHasNoDateAndNoAnnualAmount) {
  // The request still carries the date 01.04.2024. The type without date must override it, leaving
  // both date and annual amount empty, while the income amount is written as 12,00 under "Ein".
  ZahlungRequest r = Monthly("12");
  r.Kind = BelegKind::Einnahme;
  r.Input.Zahlungstyp = ZtEinnahmenOhneDatum;
  r.Input.Wiederholung = ZtEinnahmenOhneDatum;
  const ZahlungOutcome out = StoreZahlung(Data(), r, today);
  ASSERT_TRUE(out.Stored);
  EXPECT_EQ(zahlungen->gfc("Datum", out.Index), "");
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", out.Index), "");
  EXPECT_EQ(zahlungen->gfc("Ein", out.Index), "12,00");
  EXPECT_EQ(zahlungen->gfc("Aus", out.Index), "");
  EXPECT_EQ(zahlungen->gfc("Wiederholung", out.Index), "Einnahmen ohne Datum");
}

TEST_F(PaymentEntryTest, PlannedTransferCarriesItsAmountOnceAndNoTransferCategoryIsLearned) {
  ZahlungRequest r = Monthly("50");
  r.Kind = BelegKind::Umbuchung;
  r.Input.Buchung.Kategorie = "Umbuchung nach";
  r.Input.Buchung.Unterkategorie = "Sparbuch";
  const ZahlungOutcome out = StoreZahlung(Data(), r, today);
  ASSERT_TRUE(out.Stored);
  const QString line = zahlungen->DataList[out.Index];
  // Inside the record line a field starts with character 4, its number and character 5. Counting
  // that mark proves the amount field was written once; reading it with gfc would not reveal a
  // second copy.
  EXPECT_EQ(line.count(QChar(4) + zahlungen->GetNrStr("Aus") + QChar(5)), 1);
  EXPECT_EQ(zahlungen->gfc("Aus", out.Index), "50,00");
  EXPECT_EQ(zahlungen->gfc("Kategorie", out.Index), "Umbuchung nach:Sparbuch");
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", out.Index), "600");
  // A negative index means not found: the transfer category names an account and must not turn up
  // among the categories offered later.
  EXPECT_LT(Data().KategorieList.IndexOf("Umbuchung nach"), 0);
  EXPECT_LT(Data().KategorieList.IndexOf("Umbuchung nach:Sparbuch"), 0);
}

TEST_F(PaymentEntryTest, EditReplacesTheRecordFoundByItsIdAndKeepsItsLink) {
  const QString first = StoreZahlung(Data(), Monthly("10"), today).RecordID;
  const ZahlungOutcome second = StoreZahlung(Data(), Monthly("20"), today);
  // The link is set directly in the record and is not part of the request, so an edit that rebuilt
  // the record from the request alone would lose it.
  zahlungen->sfc("Buchungslink", "{LINK}", second.Index);
  const QString firstLine = zahlungen->DataList[0];
  // The record moved: it is found by its ID, not by where it was.
  zahlungen->DataList.Exchange(0, 1);

  ZahlungRequest edit = Monthly("3,5");
  edit.Neu = false;
  // After the exchange this ID belongs to index 0, while second.Index still says 1. Editing by the
  // old index would overwrite the first payment.
  edit.RecordID = second.RecordID;
  edit.Input.Wiederholung = "Alle 3 Wochen";
  const ZahlungOutcome out = StoreZahlung(Data(), edit, today);
  ASSERT_TRUE(out.Stored);
  EXPECT_EQ(out.Index, 0);
  EXPECT_EQ(zahlungen->DataList.Count(), 2);
  EXPECT_EQ(zahlungen->DataList[1], firstLine);
  EXPECT_EQ(zahlungen->RecordID(zahlungen->DataList[0]), second.RecordID);
  EXPECT_EQ(zahlungen->gfc("Aus", 0), "3,50");
  // Three weeks count as 17 payments: 3,50 × 17 = 59,50, stored without the trailing zero.
  EXPECT_EQ(zahlungen->gfc("Jahresbetrag", 0), "59,5");
  EXPECT_EQ(zahlungen->gfc("Buchungslink", 0), "{LINK}");
  EXPECT_EQ(Data().BillRecordLine, zahlungen->DataList[0]);
  // Two new payments and one edit, with one save for each.
  EXPECT_EQ(saves, 3);
  EXPECT_FALSE(first.isEmpty());
}

TEST_F(PaymentEntryTest, AnEditKeepsThePlannedMonthEndDayOnlyWhileTheDateStays) {
  // Rent planned for the 31st moves to 29.02.2024 and remembers 31 in "Plantag". If the edit
  // leaves that date alone, the next step returns to 31.03. If the user picks 28.02., the
  // remembered day is dropped and the next date is 28.03.
  const struct {
    QDate edited;
    const char* plannedDay;
    const char* next;
  } cases[] = {{QDate(2024, 2, 29), "31", "31.03.2024"}, {QDate(2024, 2, 28), "", "28.03.2024"}};
  for (const auto& c : cases) {
    // Both cases share the table, so records are addressed through the returned index and ID, not
    // a fixed position.
    ZahlungRequest rent = Monthly("800");
    rent.Input.Buchung.Datum = EncodeDate(2024, 1, 31);
    const ZahlungOutcome stored = StoreZahlung(Data(), rent, today);
    ASSERT_EQ(AdvancePayment(*zahlungen, stored.Index), TAdvance::Moved);
    ASSERT_EQ(zahlungen->gfc("Plantag", stored.Index), "31");

    ZahlungRequest edit = Monthly("850");
    edit.Neu = false;
    edit.RecordID = stored.RecordID;
    edit.Input.Buchung.Datum = FromQDate(c.edited);
    const ZahlungOutcome out = StoreZahlung(Data(), edit, today);
    ASSERT_TRUE(out.Stored) << out.Refusal.toStdString();
    EXPECT_EQ(zahlungen->gfc("Plantag", out.Index), c.plannedDay);
    AdvancePayment(*zahlungen, out.Index);
    EXPECT_EQ(zahlungen->gfc("Datum", out.Index), c.next);
  }
}

TEST_F(PaymentEntryTest, RefusedPaymentsChangeNothing) {
  ZahlungRequest gone = Monthly("10");
  gone.Neu = false;
  // Well formed, but no record has this ID. The edit must be refused and not turned into a new
  // payment.
  gone.RecordID = "{00000000-0000-0000-0000-000000000000}";
  ZahlungRequest noAccount = Monthly("10");
  noAccount.Input.Konto = "";
  ZahlungRequest badAmount = Monthly("1,2,3");
  // What the due payment's booking would refuse at every due date.
  ZahlungRequest split = Monthly("10");
  split.Input.Buchung.Kategorie = "Splittbuchung";
  ZahlungRequest toItself = Monthly("10");
  toItself.Kind = BelegKind::Umbuchung;
  toItself.Input.Buchung.Kategorie = "Umbuchung nach";
  // Written in lower case on purpose: account names are compared without regard to case, so this
  // still means the paying account "Girokonto".
  toItself.Input.Buchung.Unterkategorie = "girokonto";
  // A copy of the request above, so it keeps the subcategory "girokonto". The kind is now an
  // expense, which shows that the check follows the category and not only the kind.
  ZahlungRequest fromItself = toItself;
  fromItself.Kind = BelegKind::Ausgabe;  // typed into an expense's category box
  fromItself.Input.Buchung.Kategorie = "Umbuchung von";
  ZahlungRequest toNowhere = toItself;
  toNowhere.Input.Buchung.Unterkategorie = "Bausparen";
  const struct {
    const char* what;
    ZahlungRequest request;
    QString refusal;
  } cases[] = {
      {"gone", gone, "Die Zahlung ist nicht mehr vorhanden und kann nicht geändert werden."},
      {"no account", noAccount, "Bitte wählen Sie ein Konto aus."},
      {"bad amount", badAmount,
       "Bitte geben Sie Kategorie, Wiederholung und einen gültigen Betrag (z.B. 1234,56 oder 1.234,56) ein."},
      {"split", split,
       "\"Splittbuchung\" ist Splittbuchungen vorbehalten und kann nicht als Kategorie gewählt werden."},
      {"to itself", toItself,
       "Eine Umbuchung auf dasselbe Konto ist nicht möglich. Bitte wählen Sie unter \"Konto\" ein anderes "
       "Konto aus."},
      {"from itself", fromItself,
       "Eine Umbuchung auf dasselbe Konto ist nicht möglich. Bitte wählen Sie unter \"Konto\" ein anderes "
       "Konto aus."},
      {"to nowhere", toNowhere,
       "Bitte wählen Sie unter \"Konto\" ein vorhandenes Konto für die Umbuchung aus."},
  };
  for (const auto& c : cases) {
    const ZahlungOutcome out = StoreZahlung(Data(), c.request, today);
    EXPECT_FALSE(out.Stored) << c.what;
    EXPECT_EQ(out.Refusal, c.refusal) << c.what;
  }
  EXPECT_EQ(zahlungen->DataList.Count(), 0);
  // No category may be learned from a refused payment either, so checks have to come before any
  // learning.
  EXPECT_EQ(Data().KategorieList.Count(), 0);
  EXPECT_EQ(saves, 0);
}
