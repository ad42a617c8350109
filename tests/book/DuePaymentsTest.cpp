// Due planned payments: what is due, what a booking is filled with, and how a payment moves on.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "book/BookingIndex.h"
#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "book/PaymentEntry.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// One planned record as six strings in the order type, repetition, date, category, "Ein", "Aus".
// The constructor converts from a brace list, so a test writes {type, repeat, date} and gets an
// expense of 10 under "Wohnung:Miete". A test that cares about category or amount has to pass them
// itself.
struct Payment {
  Payment(QString type, QString repeat, QString datum, QString kategorie = "Wohnung:Miete", QString ein = "",
          QString aus = "10")
      : Zahlungstyp(type), Wiederholung(repeat), Datum(datum), Kategorie(kategorie), Ein(ein), Aus(aus) {}
  QString Zahlungstyp, Wiederholung, Datum, Kategorie, Ein, Aus;
};

// Builds a payments table with one record for each list entry and hands its ownership to the
// caller. The tests address records by their position in the list, so the first entry has to end
// up as record 0, the second as record 1, and so on.
std::unique_ptr<TCSVTableList> Table(const QList<Payment>& payments) {
  std::unique_ptr<TCSVTableList> table(NewZahlungenTable());
  for (const Payment& p : payments) {
    const int i = table->AddNewRecord();
    // Only these six fields are filled. A test that needs "Konto", "Buchungstext", "Empfänger" or
    // "Person" sets them afterwards on the returned table.
    table->sfc("Zahlungstyp", p.Zahlungstyp, i);
    table->sfc("Wiederholung", p.Wiederholung, i);
    table->sfc("Datum", p.Datum, i);
    table->sfc("Kategorie", p.Kategorie, i);
    table->sfc("Ein", p.Ein, i);
    table->sfc("Aus", p.Aus, i);
  }
  return table;
}

// The dates a payment takes after one step each.
QStringList Steps(const QString& type, const QString& repeat, const QString& from, int steps) {
  // One table serves all the steps, so whatever the record keeps between steps takes part in the
  // result. With a fresh table for each step, 29.02.2024 would go to 29.03.2024 and not back to
  // 31.03.2024.
  auto table = Table({{type, repeat, from}});
  QStringList dates;
  for (int i = 0; i < steps; ++i) {
    // This has to be an EXPECT: a fatal ASSERT returns without a value and does not compile in a
    // function that returns a list. After a failure the loop runs on, and the list still gets one
    // date per step.
    EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Moved) << repeat.toStdString();
    dates << table->gfc("Datum", 0);
  }
  return dates;
}

}  // namespace

TEST(DuePayments, RecurringPaymentsMoveOneRepetitionPerStep) {
  const struct {
    const char* type;
    const char* repeat;
    const char* from;
    // The number of dates here is also the number of steps taken, so a row is made longer just by
    // adding dates. The yearly row needs four of them to reach 2028, the next year that has a 29
    // February.
    QStringList expected;
  } cases[] = {
      // A shorter month takes its last day; the planned day comes back after it.
      {"Regelmäßige Ausgaben",
       "Monatlich",
       "31.01.2024",
       {"29.02.2024", "31.03.2024", "30.04.2024", "31.05.2024", "30.06.2024"}},
      {"Regelmäßige Ausgaben", "Monatlich", "31.01.2023", {"28.02.2023", "31.03.2023"}},
      {"Regelmäßige Ausgaben", "Monatlich", "30.01.2024", {"29.02.2024", "30.03.2024"}},
      {"Regelmäßige Ausgaben", "Monatlich", "29.02.2024", {"29.03.2024", "29.04.2024"}},
      {"Regelmäßige Einnahmen", "Wöchentlich", "26.02.2024", {"04.03.2024", "11.03.2024"}},
      {"Regelmäßige Ausgaben", "Alle 2 Wochen", "25.12.2023", {"08.01.2024"}},
      {"Regelmäßige Ausgaben", "Alle 3 Wochen", "01.02.2024", {"22.02.2024"}},
      {"Regelmäßige Ausgaben", "Alle 4 Wochen", "01.02.2024", {"29.02.2024"}},
      {"Regelmäßige Ausgaben", "Alle 2 Monate", "31.12.2023", {"29.02.2024", "30.04.2024", "30.06.2024"}},
      {"Regelmäßige Ausgaben", "Alle 3 Monate", "30.11.2023", {"29.02.2024"}},
      {"Regelmäßige Ausgaben", "Alle 4 Monate", "15.10.2023", {"15.02.2024"}},
      {"Regelmäßige Einnahmen", "Alle 6 Monate", "31.08.2023", {"29.02.2024", "31.08.2024"}},
      {"Regelmäßige Ausgaben",
       "Jährlich",
       "29.02.2024",
       {"28.02.2025", "28.02.2026", "28.02.2027", "29.02.2028"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Steps(c.type, c.repeat, c.from, c.expected.size()), c.expected) << c.repeat;
}

TEST(DuePayments, ATableOfAnOlderFileGainsThePlannedDayOnlyWhenAMonthShortensIt) {
  // A table without the field: a record already on a shortened day steps on as before.
  auto table = Table({{"Regelmäßige Ausgaben", "Monatlich", "29.02.2024"},
                      {"Regelmäßige Ausgaben", "Monatlich", "15.01.2024"}});
  // The rest of the test shows when the field appears, which means nothing if the new table
  // already had it; hence the ASSERT.
  ASSERT_EQ(table->FieldDef("Plantag"), nullptr);
  EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Moved);
  EXPECT_EQ(AdvancePayment(*table, 1), TAdvance::Moved);
  EXPECT_EQ(table->gfc("Datum", 0), "29.03.2024");
  // Both steps landed on a day that exists, 29.03. and 15.02., so there was nothing to remember
  // and the table keeps its old layout.
  EXPECT_EQ(table->FieldDef("Plantag"), nullptr);
  // 31.03. -> 30.04.: the table gains the field, the record keeps 31 for May.
  table->sfc("Datum", "31.03.2024", 0);
  AdvancePayment(*table, 0);
  // Must hold before the values are read: the next two checks are about the content of this field.
  ASSERT_NE(table->FieldDef("Plantag"), nullptr);
  EXPECT_EQ(table->gfc("Plantag", 0), "31");
  // The field is added for the whole table, but only the record whose day was shortened gets a
  // value. The other one reads as empty.
  EXPECT_EQ(table->gfc("Plantag", 1), "");
  // The date is now 30.04.2024 with 31 kept. May has 31 days, so the step returns to the 31st,
  // where the date alone would have given 30.05.2024.
  AdvancePayment(*table, 0);
  EXPECT_EQ(table->gfc("Datum", 0), "31.05.2024");
  EXPECT_EQ(table->gfc("Plantag", 0), "") << "back on its day, nothing more to keep";
  // A planned day left on a date that is no month end (edited by hand) is not taken.
  table->sfc("Plantag", "31", 1);
  table->sfc("Datum", "15.04.2024", 1);
  // 15.04. is not the last day of April, so the kept 31 cannot come from a shortened month. The
  // step goes by the date and gives 15.05.2024, not 31.05.2024.
  AdvancePayment(*table, 1);
  EXPECT_EQ(table->gfc("Datum", 1), "15.05.2024");
}

// The field is added while the program runs, so it has to be written with the table and read back
// with it. The last step proves it: from 30.04.2024 the loaded record reaches 31.05.2024 only if
// the 31 survived the file.
TEST(DuePayments, ThePlannedDayAnOlderTableGainedIsStillThereAfterSavingAndOpening) {
  auto table = Table({{"Regelmäßige Ausgaben", "Monatlich", "31.03.2024"}});
  ASSERT_EQ(AdvancePayment(*table, 0), TAdvance::Moved);
  ASSERT_EQ(table->gfc("Plantag", 0), "31");
  QTemporaryDir dir;
  const QString file = dir.filePath("zahlungen.dat");
  {
    TCSVTableFile tf;
    tf.AddTable(table.get());
    ASSERT_TRUE(tf.SaveToFile(file, true));
    // The list holds the plain pointer of a table that the unique_ptr above still owns. It is
    // taken out before tf goes out of scope, so that the table keeps a single owner.
    tf.TheTableList.clear();
  }
  TCSVTableFile reread;
  ASSERT_TRUE(reread.LoadFromFile(file, QString()));
  ASSERT_EQ(reread.TheTableList.size(), 1);
  // Takes over the loaded table. The pointer must be fetched before the list is cleared, and the
  // list must be cleared so that only this unique_ptr is left as owner.
  const std::unique_ptr<TCSVTableList> loaded(reread.TheTableList.front());
  reread.TheTableList.clear();
  EXPECT_EQ(loaded->gfc("Datum", 0), "30.04.2024");
  EXPECT_EQ(loaded->gfc("Plantag", 0), "31");
  AdvancePayment(*loaded, 0);
  EXPECT_EQ(loaded->gfc("Datum", 0), "31.05.2024");
}

TEST(DuePayments, OneOffPaymentsEndWithTheirStepAndOthersStay) {
  auto table = Table({{"Einmalige zukünftige Ausgaben", "Einmalige Ausgabe", "01.03.2024"},
                      {"Einmalige zukünftige Einnahmen", "Einmalige Einnahme", "01.03.2024"},
                      {"Ausgaben ohne Datum", "Ausgaben ohne Datum", ""},
                      {"Regelmäßige Ausgaben", "Monatlich", "kein Datum"},
                      {"Regelmäßige Ausgaben", "Alle 5 Wochen", "01.03.2024"}});
  // The record's content is kept because its index changes: after two deletions the former record
  // 2 is record 0, and this copy shows that the right ones went.
  const QString third = table->DataList[2];
  EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Deleted);
  // The same index again, but another record: the first deletion moved the planned income from
  // position 1 to 0.
  EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Deleted);
  ASSERT_EQ(table->DataList.Count(), 3);
  EXPECT_EQ(table->DataList[0], third);
  // A payment without a date has no next one, so it stays as it is. From here on the indexes are
  // those after the deletions: 0 is the undated payment, 1 the one with "kein Datum", 2 the one
  // with "Alle 5 Wochen".
  EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Unchanged);
  EXPECT_EQ(AdvancePayment(*table, 1), TAdvance::Unchanged);  // an unreadable date is not guessed
  EXPECT_EQ(AdvancePayment(*table, 2), TAdvance::Unchanged);  // an unknown repetition
  EXPECT_EQ(table->gfc("Datum", 2), "01.03.2024");
  EXPECT_EQ(AdvancePayment(*table, 3), TAdvance::Unchanged);  // no such record
}

// Only exactly 1 takes the singular. 21 is there because it ends in 1 and still takes the plural,
// as does 0.
TEST(DuePayments, BannerNamesOnePaymentInTheSingular) {
  const struct {
    int count;
    const char* expected;
  } cases[] = {{1, "1 Zahlung fällig!"},
               {2, "2 Zahlungen fällig!"},
               {3, "3 Zahlungen fällig!"},
               {0, "0 Zahlungen fällig!"},
               {21, "21 Zahlungen fällig!"}};
  for (const auto& c : cases) EXPECT_EQ(FaelligBannerText(c.count), QString::fromUtf8(c.expected)) << c.count;
}

TEST(DuePayments, BannerCountsUpToTodayWhateverTheListShows) {
  auto table = Table({{"Regelmäßige Ausgaben", "Monatlich", "15.02.2024"},
                      {"Regelmäßige Ausgaben", "Monatlich", "16.02.2024"},
                      {"Einmalige zukünftige Einnahmen", "Einmalige Einnahme", "29.02.2024", "", "50", ""},
                      {"Regelmäßige Ausgaben", "Monatlich", "01.01.2023"},
                      {"Ausgaben ohne Datum", "Ausgaben ohne Datum", ""}});
  // A fixed day keeps the result independent of the clock. Due by then are 15.02.2024, as today
  // itself counts, and 01.01.2023; 16.02. and 29.02. are still to come, and the undated payment is
  // not counted.
  const QDate today(2024, 2, 15);
  EXPECT_EQ(CountDuePayments(*table, today), 2);
  EXPECT_EQ(FaelligBannerText(2), "2 Zahlungen fällig!");
  const TFaelligSummary month = SetSortedFaelligList(*table, " Fällige Zahlungen bis Monatsende", today);
  // Up to the end of February all four dated payments are in the list, 29.02.2024 included. The
  // undated one stays out here too.
  EXPECT_EQ(month.Count, 4);
  // Counted again after the list was filled with four entries: the banner's number comes from the
  // table and the day, not from the list shown.
  EXPECT_EQ(CountDuePayments(*table, today), 2);
  // The list runs from the oldest date.
  EXPECT_EQ(table->gfc("Datum", table->SortList().Objects(0)), "01.01.2023");
  EXPECT_EQ(table->gfc("Datum", table->SortList().Objects(3)), "29.02.2024");
}

TEST(DuePayments, WhatABookingOfADuePaymentIsFilledWith) {
  auto table =
      Table({{"Regelmäßige Ausgaben", "Monatlich", "01.03.2024", "Wohnung:Miete", "", "750,00"},
             {"Regelmäßige Einnahmen", "Monatlich", "01.03.2024", "Arbeit:Gehalt", "2500", ""},
             {"Regelmäßige Ausgaben", "Monatlich", "01.03.2024", "Umbuchung nach:Sparkonto", "", "100"},
             {"Ausgaben ohne Datum", "Ausgaben ohne Datum", "", "Wohnung", "", "5"}});
  table->sfc("Konto", "Girokonto", 0);
  // A line break inside a stored text is the character with code 2. The booking gets it back as a
  // newline, so "Miete", 2, "März" becomes "Miete\nMärz".
  table->sfc("Buchungstext", QStringLiteral("Miete") + QChar(2) + "März", 0);
  table->sfc("Empfänger", "Vermieter", 0);
  table->sfc("Person", "Anna", 0);

  const TDueBooking rent = DueBookingOf(*table, 0);
  EXPECT_EQ(rent.Kind, BelegKind::Ausgabe);
  EXPECT_EQ(rent.Konto, "Girokonto");
  EXPECT_EQ(rent.Kategorie, "Wohnung");
  EXPECT_EQ(rent.Unterkategorie, "Miete");
  EXPECT_EQ(rent.Buchungstext, "Miete\nMärz");
  EXPECT_EQ(rent.Empfaenger, "Vermieter");
  EXPECT_EQ(rent.Person, "Anna");
  EXPECT_EQ(rent.Betrag, "750,00");
  // The booking carries the ID of the planned record it was filled from, so the two can be
  // matched.
  EXPECT_EQ(rent.RecordID, table->RecordID(table->DataList[0]));

  // A planned income is booked under "Einnahmen", whatever it was planned under.
  const TDueBooking salary = DueBookingOf(*table, 1);
  EXPECT_EQ(salary.Kind, BelegKind::Einnahme);
  EXPECT_EQ(salary.Kategorie, "Einnahmen");
  EXPECT_EQ(salary.Unterkategorie, "Gehalt");
  EXPECT_EQ(salary.Betrag, "2500");

  // The record's type is an ordinary expense; the category "Umbuchung nach" is what makes it a
  // transfer. The part after the colon then names the other account.
  const TDueBooking transfer = DueBookingOf(*table, 2);
  EXPECT_EQ(transfer.Kind, BelegKind::Umbuchung);
  EXPECT_EQ(transfer.Kategorie, "Umbuchung nach");
  EXPECT_EQ(transfer.Unterkategorie, "Sparkonto");

  EXPECT_EQ(DueBookingOf(*table, 3).Kind, BelegKind::Keine);
  // The table has four records, so index 4 is one past the end. It gives Keine, the same answer as
  // an undated payment.
  EXPECT_EQ(DueBookingOf(*table, 4).Kind, BelegKind::Keine);
}

TEST(DuePayments, TheBookingDialogsInputForADuePayment) {
  // The payment's type, date, category, "Ein" and "Aus", then the booking's kind, category,
  // sub-category and amount.
  const struct {
    const char *type, *datum, *kategorie, *ein, *aus;
    // The kind follows from type, category and sign together. With both amounts filled the type
    // decides which one is read: the income with "12,5" and "3" takes "Ein", the expense with "5"
    // and "7" takes "Aus".
    BelegKind kind;
    // An amount that can be used as it stands keeps its stored text, such as "2500" or "1.234,5".
    // One that has to be converted is written anew with two decimals: "-20" becomes "20,00" on the
    // other side, and "1e3" becomes "1000,00".
    const char *bookedKategorie, *bookedSub, *betrag;
  } cases[] = {
      {"Regelmäßige Ausgaben", "01.03.2024", "Wohnung:Miete", "", "750,00", BelegKind::Ausgabe, "Wohnung",
       "Miete", "750,00"},
      // The amount as stored.
      {"Einmalige zukünftige Ausgaben", "15.04.2024", "Auto", "", "1.234,5", BelegKind::Ausgabe, "Auto", "",
       "1.234,5"},
      // A planned income is booked under "Einnahmen", its planned sub-category kept.
      {"Regelmäßige Einnahmen", "01.03.2024", "Arbeit:Gehalt", "2500", "", BelegKind::Einnahme, "Einnahmen",
       "Gehalt", "2500"},
      {"Einmalige zukünftige Einnahmen", "02.05.2024", "Erstattung", "12,5", "3", BelegKind::Einnahme,
       "Einnahmen", "", "12,5"},
      {"Regelmäßige Ausgaben", "01.03.2024", "Umbuchung nach:Sparkonto", "", "100", BelegKind::Umbuchung,
       "Umbuchung nach", "Sparkonto", "100"},
      // A planned transfer in: older files keep its amount in "Ein".
      {"Regelmäßige Ausgaben", "01.03.2024", "Umbuchung von:Sparkonto", "100", "", BelegKind::Umbuchung,
       "Umbuchung von", "Sparkonto", "100"},
      {"Regelmäßige Ausgaben", "01.03.2024", "Umbuchung von:Sparkonto", "", "100", BelegKind::Umbuchung,
       "Umbuchung von", "Sparkonto", "100"},
      // An expense is read as the payment dialog reads it: "Aus", or "Ein" when "Aus" is empty.
      {"Regelmäßige Ausgaben", "01.03.2024", "Verein", "12", "", BelegKind::Ausgabe, "Verein", "", "12"},
      {"Einmalige zukünftige Ausgaben", "15.04.2024", "Auto", "5", "7", BelegKind::Ausgabe, "Auto", "", "7"},
      // A negative amount moves money the other way: booked on the other side with its value.
      {"Regelmäßige Ausgaben", "01.03.2024", "Versicherung", "", "-20,00", BelegKind::Einnahme,
       "Versicherung", "", "20,00"},
      {"Regelmäßige Einnahmen", "01.03.2024", "Arbeit:Gehalt", "-20", "", BelegKind::Ausgabe, "Einnahmen",
       "Gehalt", "20,00"},
      {"Regelmäßige Ausgaben", "01.03.2024", "Umbuchung nach:Sparkonto", "", "-100", BelegKind::Umbuchung,
       "Umbuchung von", "Sparkonto", "100,00"},
      {"Regelmäßige Ausgaben", "01.03.2024", "Umbuchung von:Sparkonto", "-100", "", BelegKind::Umbuchung,
       "Umbuchung nach", "Sparkonto", "100,00"},
      // A stored form the amount box cannot show comes as its value.
      {"Einmalige zukünftige Ausgaben", "15.04.2024", "Auto", "", "1e3", BelegKind::Ausgabe, "Auto", "",
       "1000,00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kategorie) + " " + c.ein + c.aus);
    // The repetition is "Monatlich" in every row, for one-off payments too, as the expected input
    // does not depend on it.
    auto table = Table({{c.type, "Monatlich", c.datum, c.kategorie, c.ein, c.aus}});
    table->sfc("Konto", "Girokonto", 0);
    table->sfc("Buchungstext", QStringLiteral("Zeile 1") + QChar(2) + "Zeile 2", 0);
    table->sfc("Empfänger", "Bank", 0);
    table->sfc("Person", "Anna", 0);
    const TDueBelegInput due = DueBelegInput(*table, 0);
    EXPECT_EQ(due.Kind, c.kind);
    EXPECT_EQ(due.Konto, "Girokonto");
    EXPECT_EQ(due.RecordID, table->RecordID(table->DataList[0]));
    const BelegInput& in = due.Input;
    EXPECT_EQ(in.Kategorie, c.bookedKategorie);
    EXPECT_EQ(in.Unterkategorie, c.bookedSub);
    EXPECT_EQ(in.Betrag, c.betrag);
    // Compared as dates, not as text, because the dialog's input holds a date value and the table
    // a string.
    EXPECT_EQ(ToQDate(in.Datum), QDate::fromString(c.datum, "dd.MM.yyyy"));
    EXPECT_EQ(in.Buchungstext, "Zeile 1\nZeile 2");
    EXPECT_EQ(in.Empfaenger, "Bank");
    EXPECT_EQ(in.Person, "Anna");
    EXPECT_TRUE(in.Beleg.isEmpty());  // the dialog proposes the account's next receipt number
  }

  auto undated = Table({{"Ausgaben ohne Datum", "Ausgaben ohne Datum", "", "Wohnung", "", "5"}});
  EXPECT_EQ(DueBelegInput(*undated, 0).Kind, BelegKind::Keine);
  // Index 1 is past the only record and gives Keine as well, so a caller has to look at Kind
  // before it uses the input.
  EXPECT_EQ(DueBelegInput(*undated, 1).Kind, BelegKind::Keine);
}

TEST(DuePayments, QuestionAndMessageTexts) {
  auto table = Table({{"Regelmäßige Ausgaben", "Monatlich", "01.03.2024"}});
  table->sfc("Buchungstext", QStringLiteral("Miete") + QChar(2) + "März", 0);
  // The stored line break becomes "\r" in this question, while a booking's text gets "\n" for the
  // same character.
  EXPECT_EQ(SkipQuestion(*table, 0),
            "Wollen Sie die gewählte Buchung\r\rMiete\rMärz\r\rvom 01.03.2024 wirklich auslassen?");
  EXPECT_EQ(
      KontoNotFoundText("Alt"),
      "Eine Kontendatei mit dem Namen \"Alt\" wurde nicht gefunden!\r\nEntweder existiert die Kontendatei "
      "nicht mehr, oder Sie haben sie umbenannt. Passen Sie dann in der Zahlungsverwaltung die "
      "entsprechenden Buchungsdaten (die Namen der Konten) an.");
}

// DueStepRefusal tells beforehand whether a payment can be stepped on: an empty text means yes,
// otherwise the text names the value that prevents it. For a one-off type the repetition does not
// matter; for a recurring one it must be a known repetition.
TEST(DuePayments, OnlyAPaymentThatCanMoveOnMayBeBookedOrSkipped) {
  const struct {
    const char* type;
    const char* repeat;
    const char* named;  // what the refusal names; nullptr: no refusal
  } cases[] = {
      {"Regelmäßige Ausgaben", "Monatlich", nullptr},
      {"Einmalige zukünftige Ausgaben", "Einmalige Ausgabe", nullptr},
      {"Einmalige zukünftige Einnahmen", "Täglich", nullptr},  // the type ends it all the same
      {"Regelmäßige Ausgaben", "Täglich", "Täglich"},
      {"Regelmäßige Einnahmen", "", ""},
      {"Regelmäßige Ausgaben", "Ausgaben ohne Datum", "Ausgaben ohne Datum"},
      // The type is at fault, not the repetition.
      {"Ausgaben ohne Datum", "Ausgaben ohne Datum", "Ausgaben ohne Datum"},
      {"Regelmässige Ausgaben", "Monatlich", "Regelmässige Ausgaben"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " / " + c.repeat);
    auto table = Table({{c.type, c.repeat, "01.03.2024"}});
    const QString refusal = DueStepRefusal(*table, 0);
    EXPECT_EQ(!refusal.isEmpty(), c.named != nullptr);
    // Tests the pointer, not the text: the row with an empty repetition is refused too, and its
    // named is "" rather than nullptr.
    if (c.named) {
      // The quotes belong to the search text. Without them the row with the empty repetition would
      // look for an empty string, which every text contains.
      EXPECT_TRUE(refusal.contains(QStringLiteral("\"%1\"").arg(c.named))) << refusal.toStdString();
    }
  }
  // A record of an unknown type whose repetition would end it is still no booking.
  auto unknown = Table({{"Einmalige Ausgaben", "Einmalige Ausgabe", "01.03.2024"}});
  // "Einmalige Ausgaben" is not the known type "Einmalige zukünftige Ausgaben". The refusal has to
  // name the type, as the repetition "Einmalige Ausgabe" is a known one.
  EXPECT_TRUE(DueBookingRefusal(Data(), *unknown, 0).contains("\"Einmalige Ausgaben\""));
}

// A date the due list reads is booked and stepped on; one it cannot read (listed as due today)
// is refused with what to do about it.
TEST(DuePayments, ADateThatDoesNotReadIsRefusedWithWhatToDo) {
  const struct {
    const char* datum;
    const char* next;  // empty: refused
  } cases[] = {{"01.03.2024", "01.04.2024"},
               {"1.3.2024", "01.04.2024"},
               {" 01.03.2024", "01.04.2024"},
               {"31.04.2024", ""},
               {"1.3.", ""},
               {"Monatsende", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.datum);
    auto table = Table({{"Regelmäßige Ausgaben", "Monatlich", c.datum}});
    table->sfc("Datum", c.datum, 0);  // as stored, blanks included
    const QString refusal = DueStepRefusal(*table, 0);
    // An empty next marks a refused row, so its first character decides which half of the checks
    // applies.
    if (*c.next) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Moved);
      // The new date is written in full form however the old one was typed: "1.3.2024" and the one
      // with a leading blank both become "01.04.2024".
      EXPECT_EQ(table->gfc("Datum", 0), c.next);
    } else {
      EXPECT_EQ(refusal, QStringLiteral("Das Datum \"%1\" dieser Zahlung ist kein gültiges Datum.\r\nBitte "
                                        "korrigieren Sie es in der Zahlungsverwaltung.")
                             .arg(c.datum));
      // The step agrees with the refusal: a date such as 31.04.2024, which no calendar has, is not
      // moved to a neighbouring day, and the record stays as it is.
      EXPECT_EQ(AdvancePayment(*table, 0), TAdvance::Unchanged);
    }
  }
}
