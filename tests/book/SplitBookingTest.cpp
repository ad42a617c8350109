/*
 * Tests split bookings from the stored field up to the account's record: parts are joined into one
 * string and parsed back, edited as rows, summed, checked against the total and at last written to
 * a table. The string form ties these steps together, since JoinSplitField cleans and writes what
 * ParseSplitField and ForEachSplitPartCategory read. The tests of sum and check share Amounts,
 * which builds parts that differ in their amount alone.
 */
#include <gtest/gtest.h>

#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "book/SplitBookings.h"
#include "rtl/DateTime.h"
#include "store/QV_Table.h"

namespace {

// Character 5 ends a cell and character 6 stands between two rows. They are QStrings, so + can
// join them with a literal.
const QString C5(QChar(5));
const QString C6(QChar(6));

SplitParts Amounts(const QStringList& amounts) {
  SplitParts rows;
  for (const QString& a : amounts) rows << SplitPart{"Anna", "x", "K:", a};
  return rows;
}

}  // namespace

TEST(SplitFieldTest, RowsAndCellsKeepTheirPlaces) {
  const SplitParts rows{{"", "Miete", "Wohnen:", "500"},
                        {"Ben", "Zeile 1" + QString(QChar(2)) + "Zeile 2", "Haushalt:Putzmittel", "40"}};
  const QString field = JoinSplitField(rows);
  // Each of the four cells is closed by character 5, so an empty person shows as a separator at
  // the very start. Character 6 stands between the rows and not behind the last.
  EXPECT_EQ(field, C5 + "Miete" + C5 + "Wohnen:" + C5 + "500" + C5 + C6 + "Ben" + C5 + "Zeile 1" + QChar(2) +
                       "Zeile 2" + C5 + "Haushalt:Putzmittel" + C5 + "40" + C5);
  EXPECT_EQ(ParseSplitField(field), rows);
  EXPECT_TRUE(ParseSplitField("").isEmpty());
  // A short row keeps its missing cells empty.
  EXPECT_EQ(ParseSplitField("Anna" + C5 + "Brot"), (SplitParts{{"Anna", "Brot", "", ""}}));
}

// Read from the stored bytes, each row gives the category that ParseSplitField gives it.
TEST(SplitFieldTest, CategoriesFromTheBytesAreThoseOfTheParsedRows) {
  const QString fields[] = {
      "",
      JoinSplitField({{"", "Miete", "Wohnen:", "500"}, {"Ben", "Brötchen", "Lebensmittel:Bäcker", "4,50"}}),
      "Anna" + C5 + "Brot",                         // a short row: no category
      "Anna" + C5 + "Brot" + C5 + "Essen",          // no cell end behind the category
      C5 + C5 + "K:" + C5 + "1" + C5 + C6,          // an empty row behind the separator
      C6 + C6 + C5 + C5 + "Ärger" + C5 + "2" + C5,  // empty rows first
      "x" + C5 + C5 + C5 + C5 + C6 + C5 + C5 + "Üben" + C5,
  };
  for (const QString& field : fields) {
    QStringList parsed, read;
    for (const SplitPart& part : ParseSplitField(field)) parsed << part.Kategorie;
    const QByteArray bytes = field.toUtf8();
    // Empty categories are appended too, so a row that one of the two readers skips shows up as a
    // difference between the lists.
    ForEachSplitPartCategory(bytes, [&](QByteArrayView category) { read << QString::fromUtf8(category); });
    EXPECT_EQ(read, parsed) << qPrintable(field);
  }
}

TEST(SplitFieldTest, SeparatorsAndLineBreaksInCellsNeverBreakTheField) {
  const SplitParts rows{{"An" + C5 + "na", "a\r\nb" + C6 + "c", "K" + QString(QChar(4)) + ":", "1"}};
  const QString field = JoinSplitField(rows);
  // One row has four cells, so exactly four separators may remain. The character 5 inside the name
  // has to go, or the cells behind it would shift by one place.
  EXPECT_EQ(field.count(QChar(5)), 4);
  EXPECT_EQ(field.count(QChar(6)), 0);
  // "\r\n" becomes a single character 2, while the separators inside a cell become blanks.
  EXPECT_EQ(ParseSplitField(field), (SplitParts{{"An na", "a" + QString(QChar(2)) + "b c", "K :", "1"}}));
}

TEST(SplitFieldTest, PartFromTheBookingDialogKeepsTheAmountAsTyped) {
  BelegInput in;
  in.Person = "Anna";
  in.Buchungstext = "Brot\nButter";
  in.Kategorie = " Lebensmittel ";
  in.Betrag = "1.234,5";
  EXPECT_EQ(SplitPartFromInput(in),
            (SplitPart{"Anna", "Brot" + QString(QChar(2)) + "Butter", "Lebensmittel", "1.234,5"}));
}

TEST(SplitRowsTest, AddingFillsTheEmptyFirstRowThenAppends) {
  SplitParts rows = InitialSplitRows();
  ASSERT_EQ(rows.size(), 1);
  // The rows start with one empty row, which the first part fills at index 0 instead of leaving a
  // blank part in front. Later parts are appended, and the index returned is that of the new row:
  // 1, then 2.
  EXPECT_EQ(AddSplitRow(rows, {"A", "", "K:", "1"}), 0);
  EXPECT_EQ(AddSplitRow(rows, {"B", "", "K:", "2"}), 1);
  EXPECT_EQ(AddSplitRow(rows, {"", "", "K:", "3"}), 2);
  DeleteSplitRow(rows, 1);
  EXPECT_EQ(rows, (SplitParts{{"A", "", "K:", "1"}, {"", "", "K:", "3"}}));
  DeleteSplitRow(rows, 0);
  DeleteSplitRow(rows, 0);
  EXPECT_EQ(rows, InitialSplitRows());  // the only row is emptied, never removed
  // An index beyond the rows changes nothing.
  DeleteSplitRow(rows, 5);
  EXPECT_EQ(rows.size(), 1);
}

TEST(SplitSumTest, LabelAndRemainder) {
  struct Case {
    QString total;
    QStringList parts;
    QString label;
    QString caption;
  } cases[] = {
      {"100", {"60", "40"}, "100,00 € (Differenz: 0,00)", ", Rest = 0,00"},
      {"100", {"60"}, "60,00 € (Differenz: 40,00)", ", Rest = 40,00"},
      {"", {"12,5", "7,5"}, "20,00 €", ""},
      {"1.000", {"1.234,56"}, "1234,56 € (Differenz: -234,56)", ", Rest = -234,56"},
      {"100", {"abc", "10"}, "10,00 € (Differenz: 90,00)", ", Rest = 90,00"},
      // Footer and part caption name the same rest, also before the first part.
      {"100", {""}, "0,00 € (Differenz: 100,00)", ", Rest = 100,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.join('|').toStdString());
    const SplitParts rows = Amounts(c.parts);
    // The rest is the total minus the parts: 1.000 less 1.234,56 gives -234,56. Without a total no
    // rest is named, and "abc" counts as nothing, which leaves 90,00 of 100.
    EXPECT_EQ(CalcSplitSum(c.total, rows).Label, c.label);
    EXPECT_EQ(SplitPartCaption(c.total, rows), "Neue Ausgabe buchen... (Splittbuchung)" + c.caption);
  }
}

TEST(SplitCheckTest, FirstFailingCheckDecides) {
  const QString kZeroParts =
      "Die Einzelbuchungen ergeben zusammen 0,00. Bitte geben Sie die Beträge der Einzelbuchungen an.";
  struct Case {
    QString text, payee, total;
    QStringList parts;
    bool accept;
    QString message;
    QString newTotal;
  } cases[] = {
      {"", "Markt", "100", {"60", "40"}, false, "Bitte geben Sie eine zusammenfassende Beschreibung an.", ""},
      {"Einkauf", "", "100", {"60", "40"}, false, "Bitte geben Sie einen Empfänger an.", ""},
      {"Einkauf", "Markt", "100", {"100"}, false, "Bitte geben Sie mehrere Einzelbuchungen an.", ""},
      // Parts that come to nothing are not stored, and OK says why.
      {"Einkauf", "Markt", "100", {"0", "0"}, false, kZeroParts, ""},
      {"Einkauf", "Markt", "", {"50", "-50"}, false, kZeroParts, ""},
      {"Einkauf", "Markt", "0", {"0,004", "0"}, false, kZeroParts, ""},
      {"Einkauf", "Markt", "100", {"60", "40"}, true, "", ""},
      {"Einkauf", "Markt", "100", {"33,333", "66,667"}, true, "", ""},
      {"Einkauf", "Markt", "1.234,56", {"1.000", "234,56"}, true, "", ""},
      {"Einkauf", "Markt", "", {"12,5", "7,5"}, true, "", "20"},
      // Each part is within the limit, their total is not.
      {"Einkauf",
       "Markt",
       "",
       {"600.000.000.000", "400.000.000.000"},
       false,
       "Der Betrag \"1.000.000.000.000,00\" ist zu groß. Beträge bis 999.999.999.999,99 können gebucht "
       "werden.",
       ""},
      {"Einkauf",
       "Markt",
       "100",
       {"60", "40,01"},
       false,
       "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!",
       ""},
      // Each part counts in whole cents, as the parent's total is stored.
      {"Einkauf",
       "Markt",
       "100",
       {"0,005", "0,005", "99,99"},
       false,
       "Warnung: Die angegebene Summe und die Summe der Einzelbuchungen stimmen nicht überein!",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts.join('|').toStdString());
    // Amounts are compared in cents, each part by itself: 33,333 and 66,667 count as 33,33 and
    // 66,67 and make 100,00. The parts 0,005, 0,005 and 99,99 would make 100,00 if summed as
    // typed, but not in whole cents, so they are refused. A part of 0,004 counts as zero.
    const SplitCheck check = CheckSplitBooking(c.text, c.payee, c.total, Amounts(c.parts));
    EXPECT_EQ(check.Accept, c.accept);
    EXPECT_EQ(check.Message, c.message);
    // Filled just where no total was given: 12,5 and 7,5 then propose "20". A total that was typed
    // is left alone.
    EXPECT_EQ(check.NewTotal, c.newTotal);
  }
}

TEST(SplitBookingRecordTest, NewRecordAndConversionKeepWhatTheyMust) {
  std::unique_ptr<TCSVTableList> table(NewKontoTable("Girokonto.konto"));
  SplitBookingValues v;
  v.Beleg = "7";
  v.Datum = EncodeDate(2024, 3, 1);
  v.Buchungstext = "Wocheneinkauf";
  v.Empfaenger = "Markt";
  v.Summe = "100";
  v.Parts = {{"Anna", "Brot", "Lebensmittel:", "60"}, {"Ben", "", "Haushalt:Putzmittel", "40"}};
  const int idx = AddSplitBooking(*table, v);
  EXPECT_EQ(table->gfc("Person", idx), "Splitt");
  EXPECT_EQ(table->gfc("Kategorie", idx), "Splittbuchung");
  EXPECT_EQ(table->gfc("Aus", idx), "100,00");
  EXPECT_EQ(table->gfc("Datum", idx), "01.03.2024");
  EXPECT_EQ(table->gfc("Ein", idx), "");
  EXPECT_EQ(table->gfc("Splittbuchung", idx, false), JoinSplitField(v.Parts));
  EXPECT_FALSE(table->gfc("XIDX", idx).isEmpty());
  const SplitBookingValues back = ReadSplitBooking(*table, idx);
  EXPECT_EQ(back.Parts, v.Parts);
  EXPECT_EQ(back.Summe, "100,00");
  EXPECT_EQ(back.Datum, v.Datum);

  // An expense turned into a split booking keeps its ID, link and attachments.
  const int exp = table->AddNewRecord();
  for (const auto& [f, val] : {std::pair<QString, QString>{"Aus", "80"},
                               {"Kategorie", "Haushalt"},
                               {"Buchungslink", "L1"},
                               {"Bildliste", "a.jpg"},
                               {"Datum", "02.03.2024"}})
    table->sfc(f, val, exp);
  // Noted before the conversion, because writing the split booking over the record must not give
  // it a new ID.
  const QString id = table->gfc("XIDX", exp);
  // A plain expense reads as a split booking without parts, so an empty list tells the two kinds
  // apart here.
  EXPECT_TRUE(ReadSplitBooking(*table, exp).Parts.isEmpty());
  v.Summe = "80";
  v.Parts = {{"", "", "A:", "30"}, {"", "", "B:", "50"}};
  WriteSplitBooking(*table, exp, v);
  EXPECT_EQ(table->gfc("XIDX", exp), id);
  EXPECT_EQ(table->gfc("Buchungslink", exp), "L1");
  EXPECT_EQ(table->gfc("Bildliste", exp), "a.jpg");
  EXPECT_EQ(table->gfc("Kategorie", exp), "Splittbuchung");
  EXPECT_EQ(ReadSplitBooking(*table, exp).Parts, v.Parts);
  // The first record is untouched by the second's parts.
  EXPECT_EQ(ReadSplitBooking(*table, idx).Parts.size(), 2);
}
