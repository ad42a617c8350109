/*
 * Looks up earlier bookings as templates for a new one and compares the lines that
 * FindTemplateLines returns. The fixture fills the Giro account with three expenses and one income
 * before each test, and some tests add a split booking or transfers. A search names a field, a
 * text and the kind of booking, and the kind decides which amount must be present. The last test
 * checks the column widths of the template list on its own, without an account.
 */
#include <gtest/gtest.h>

#include "book/BelegFixture.h"
#include "book/BookingTemplates.h"
#include "store/Qv_tools.h"

namespace {

// A template is one string with its items separated by character 1, in the order person, text,
// category, payee, amount.
QString Line(const QStringList& items) {
  return items.join(QChar(1));
}

class BookingTemplatesTest : public BelegTest {
 protected:
  // The base class has to run first, since the records are added to the giro table right after it.
  void SetUp() override {
    BelegTest::SetUp();
    AddRecord(*giro, {{"Person", "Anna"},
                      {"Buchungstext", QString("Wohnungsmiete") + QChar(2) + "März"},
                      {"Kategorie", "Wohnen:Miete"},
                      {"Empfänger", "Vermieter"},
                      {"Aus", "1250,00"}});
    AddRecord(
        *giro,
        {{"Buchungstext", "Gehalt"}, {"Kategorie", "Einnahmen"}, {"Empfänger", "Firma"}, {"Ein", "2400,00"}});
    AddRecord(*giro, {{"Buchungstext", "Tanken"}, {"Kategorie", "Auto:Benzin"}, {"Aus", "60,00"}});
    AddRecord(*giro, {{"Buchungstext", "Inspektion"}, {"Kategorie", "Auto"}, {"Aus", "300,00"}});
  }

  // A split booking with two parts.
  void AddSplit(const QString& aus) {
    // In the stored field, character 5 ends each item and character 6 separates the parts.
    const QChar c(5), r(6);
    AddRecord(*giro,
              {{"Person", "Splitt"},
               {"Buchungstext", "Wocheneinkauf"},
               {"Kategorie", "Splittbuchung"},
               {"Empfänger", "Markt"},
               {"Aus", aus},
               {"Splittbuchung", QString("Ben") + c + "Obst" + c + "Lebensmittel:" + c + "7,25" + c + r +
                                     "Anna" + c + "Seife" + c + "Haushalt:Putzmittel" + c + "2,75" + c}});
  }
};

TEST_F(BookingTemplatesTest, SearchIsCaseInsensitiveInsideTheFieldAndKeepsStoredValues) {
  // The term matches in the middle of the text, and the character 2 inside that text comes back
  // unchanged.
  EXPECT_EQ(FindTemplateLines(*giro, "Buchungstext", "MIETE", "Ausgabe"),
            QStringList{Line({"Anna", QString("Wohnungsmiete") + QChar(2) + "März", "Wohnen:Miete",
                              "Vermieter", "1250,00"})});
  // Main category and sub-category alike, in stored order.
  const QStringList auto_ = FindTemplateLines(*giro, "Kategorie", "auto", "Ausgabe");
  ASSERT_EQ(auto_.size(), 2);
  // GetItem counts from 1 here: item 2 is the text and item 5 the amount.
  EXPECT_EQ(GetItem(QChar(1), auto_[0], 2), "Tanken");
  EXPECT_EQ(GetItem(QChar(1), auto_[1], 2), "Inspektion");
  EXPECT_EQ(GetItem(QChar(1), auto_[1], 5), "300,00");
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "", "Ausgabe").isEmpty());
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "Urlaub", "Ausgabe").isEmpty());
}

TEST_F(BookingTemplatesTest, TheKindDecidesWhichAmountABookingNeeds) {
  struct Case {
    QString field, filter, kind;
    QStringList texts;
  };
  // The letter "e" occurs in all four texts, so the kind alone separates the results: "Gehalt" has
  // an income, the other three an expense. For the same reason "firma" finds nothing among the
  // expenses.
  const Case cases[] = {
      {"Buchungstext", "e", "Einnahme", {"Gehalt"}},
      {"Buchungstext",
       "e",
       "Ausgabe",
       {QString("Wohnungsmiete") + QChar(2) + "März", "Tanken", "Inspektion"}},
      {"Empfänger", "firma", "Ausgabe", {}},
      // An income searched by its expense field: the dialog never writes both amounts.
      {"Aus", "0", "Einnahme", {}},
      {"Ein", "2400", "Einnahme", {"Gehalt"}},
  };
  for (const Case& c : cases) {
    QStringList texts;
    for (const QString& line : FindTemplateLines(*giro, c.field, c.filter, c.kind))
      texts << GetItem(QChar(1), line, 2);
    EXPECT_EQ(texts, c.texts) << c.field.toStdString() << " " << c.filter.toStdString() << " "
                              << c.kind.toStdString();
  }
}

TEST_F(BookingTemplatesTest, TransfersAreNeverTemplates) {
  // Taken over into an income or expense, they would be transfers without counter-booking.
  AddRecord(*giro,
            {{"Buchungstext", "Sparrate"}, {"Kategorie", "Umbuchung nach:Sparbuch"}, {"Aus", "100,00"}});
  // The second transfer has an income, so both directions are covered under the kind that fits
  // their amount. The last search matches the category itself and still finds nothing.
  AddRecord(*giro,
            {{"Buchungstext", "Sparrate zurück"}, {"Kategorie", "Umbuchung von:Sparbuch"}, {"Ein", "50,00"}});
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "sparrate", "Ausgabe").isEmpty());
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "sparrate", "Einnahme").isEmpty());
  EXPECT_TRUE(FindTemplateLines(*giro, "Kategorie", "umbuchung", "Ausgabe").isEmpty());
}

TEST_F(BookingTemplatesTest, ASplitBookingGivesOneTemplatePerPartWithItsPayee) {
  AddSplit("10,00");
  // The term is found in the booking's own text, not in the parts. Each part supplies person,
  // text, category and amount, while "Markt" comes from the booking.
  EXPECT_EQ(FindTemplateLines(*giro, "Buchungstext", "wochen", "Ausgabe"),
            (QStringList{Line({"Ben", "Obst", "Lebensmittel:", "Markt", "7,25"}),
                         Line({"Anna", "Seife", "Haushalt:Putzmittel", "Markt", "2,75"})}));
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "wochen", "Einnahme").isEmpty());
}

TEST_F(BookingTemplatesTest, ASplitBookingWithoutTotalGivesNoTemplates) {
  // The parts still carry 7,25 and 2,75, but the kind is judged by the booking's own amount, which
  // is empty.
  AddSplit("");
  EXPECT_TRUE(FindTemplateLines(*giro, "Buchungstext", "wochen", "Ausgabe").isEmpty());
}

TEST(TemplateColumnsTest, MiddleColumnsShareTheRoomLeft) {
  // 600 - 64 - 103 - 16 + 2 = 419, a third is 139.
  const TemplateColumnWidths w = TemplateMiddleColumns(600, 64, 103, 16);
  EXPECT_EQ(w.Text, 133);
  EXPECT_EQ(w.Kategorie, 133);
  EXPECT_EQ(w.Empfaenger, 139);
}

}  // namespace
