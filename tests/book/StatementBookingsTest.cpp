/*
 * Tests the way from a bank statement to bookings in an account. A context gives the grid's
 * columns their titles, PlanStatementBookings turns the grid into rows with a date, a signed
 * amount and, where needed, a problem, and CommitStatementBookings appends the bookable rows as
 * records. Planning leaves the account unchanged, so a test can look at the reasons for refusal
 * first and at the stored fields afterwards. The account is handed to the plan because its
 * bookings decide which rows count as duplicates.
 */
#include "book/StatementBookings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include "book/BookingFixture.h"
#include "book/Bookings.h"
#include "book/ImportContexts.h"
#include "book/ImportFixture.h"
#include "book/SplitBooking.h"
#include "book/StatementImport.h"
#include "store/Qv_tools.h"

namespace {

// The first row becomes the title line and its length the grid's width, so the rows below must not
// be longer than the titles; a shorter one leaves its last cells unset. SetCell takes the column
// before the row, the reverse of rows[r][c]. An empty list gives a grid without columns and rows,
// since value(0) then yields an empty row.
TImportGrid GridOf(const QList<QStringList>& rows) {
  TImportGrid grid(rows.value(0).size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) grid.SetCell(c, r, rows[r][c]);
  return grid;
}

// The fields of the records appended after `before`.
QStringList Appended(const TCSVTableList& konto, int before, const QString& field) {
  // Starting at `before` keeps the records a test put in beforehand out of the result; 0 reads the
  // whole account. The values stay in record order, so the lists of several fields belong together
  // by position.
  QStringList values;
  for (int i = before; i < konto.DataList.Count(); ++i) values << konto.gfc(field, i, false);
  return values;
}

// What one row is expected to become. cents carries the side as its sign: "-85,00 €" is -8500, an
// expense, and "2.345,67 €" is 234567, income. datum has a four-digit year whatever the file
// wrote, so "28.03.24" gives "28.03.2024".
struct Booked {
  QString datum;
  qint64 cents;
  QString text, party;
};

// The forms in which test lines are turned into a file's bytes. Three of them begin with a
// byte-order mark; Win1252 has none, and ImportTextLines gets nothing but the bytes to tell them
// apart.
enum class TEncoding { Utf8Bom, Win1252, Utf16LE, Utf16BE };

QByteArray Encoded(const QStringList& lines, TEncoding encoding) {
  // The last line ends with a line break like the others, and an empty entry becomes a blank line
  // of the file.
  const QString text = lines.join("\r\n") + "\r\n";
  switch (encoding) {
    case TEncoding::Utf8Bom:
      // toUtf8() writes no byte-order mark, so its three bytes are put in front by hand.
      return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TEncoding::Win1252:
      return EncodeWin1252(text);
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
      // Without the WriteBom flag the encoder would write bare UTF-16, and the byte order could
      // not be read off the start of the file.
      QStringEncoder encoder(
          encoding == TEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
          QStringConverter::Flag::WriteBom);
      // The result turns into a QByteArray within the return statement, while the encoder still
      // exists.
      return encoder.encode(text);
    }
  }
  // Not reached for the four enumerators, which return above; it gives the path behind the switch
  // a value.
  return {};
}

// A file's bytes the way "Importieren..." takes them (lines, separator, preview with a title line,
// context, column check, plan): what is booked, and the reasons of the rows left out, in order
// (each contains its expected text).
void ExpectImport(const std::string& name, const QByteArray& bytes, const QString& context,
                  const QList<Booked>& expected, const QStringList& expectedRefused) {
  const QStringList lines = ImportTextLines(bytes);
  TImportGrid grid;
  // An ASSERT leaves just this helper. The caller's loop goes on with its next case, so the name
  // in the message has to tell which case failed.
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true)) << name;
  // The context comes before the column check and the plan because it rewrites the titles by which
  // columns are found: "Betrag (EUR)", for instance, becomes "Betrag".
  ApplyImportContext(grid, context, 2024);
  ASSERT_EQ(ImportColumnsProblem(grid, context), "") << name;
  // The empty account keeps the duplicate check out of play, so a row is refused for what the file
  // says and not for a booking that exists already.
  auto konto = MakeKonto({});
  const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
  QList<Booked> booked;
  QStringList refused;
  for (const TStatementRow& row : plan.Rows) {
    // Sorts the rows into two lists, both in file order. An index into an expected list therefore
    // counts just the booked or just the refused rows, not the lines of the file.
    if (row.Bookable())
      booked.push_back({row.Datum, row.Amount.Cents(), row.Buchungstext, row.Empfaenger});
    else
      refused << row.Problem;
  }
  // Has to stop on a wrong number, because the loop below uses one index for both lists. The
  // reasons of the refused rows go into the message, as a booking that is missing may well be
  // among them.
  ASSERT_EQ(booked.size(), expected.size()) << name << ": " << refused.join(" | ").toStdString();
  for (int i = 0; i < booked.size(); ++i) {
    EXPECT_EQ(booked[i].datum, expected[i].datum) << name << " row " << i;
    EXPECT_EQ(booked[i].cents, expected[i].cents) << name << " row " << i;
    EXPECT_EQ(booked[i].text, expected[i].text) << name << " row " << i;
    EXPECT_EQ(booked[i].party, expected[i].party) << name << " row " << i;
  }
  // Guards the next loop's indexing in the same way. That loop compares with contains(), so an
  // expected text may be just the telling piece of a longer reason.
  ASSERT_EQ(refused.size(), expectedRefused.size()) << name << ": " << refused.join(" | ").toStdString();
  for (int i = 0; i < refused.size(); ++i)
    EXPECT_TRUE(refused[i].contains(expectedRefused[i])) << name << ": " << refused[i].toStdString();
}

TEST(StatementBookingsTest, AmountsAndDatesAsBanksWriteThem) {
  // These titles are field names the plan knows, so the cases go to PlanStatementBookings without
  // a context that renames columns. Ein and Aus stand beside Betrag, and a case fills whichever it
  // is about.
  const QStringList titles{"Datum", "Buchungstext", "Ein", "Aus", "Betrag"};
  // One row and the record it must give. "-12,50" under Betrag lands in Aus as "12,50", without
  // its sign, and leaves Ein empty; "1.234,56-" lands there too, as "1234,56". A dash behind the
  // comma means no cents, so "50,-" is an income of 50,00 and "-20,-" an expense of 20,00. Two
  // signs at once, as in "(-12,50)" or "-12,00-", make the amount unreadable.
  struct Case {
    QStringList row;  // Datum, Buchungstext, Ein, Aus, Betrag
    // An empty problem means that the row must be booked. Otherwise it holds a piece of the
    // expected reason, and the three other fields are not compared. "1,234-" is refused for its
    // three decimals, whereas in "1,234.56" the point behind the comma shows that the comma
    // separates thousands.
    QString datum, ein, aus, problem;
  } cases[] = {
      {{"01.03.2024", "a", "", "", "-12,50"}, "01.03.2024", "", "12,50", ""},
      {{"01.03.2024", "a", "", "", "12,50"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", "1.234,56"}, "01.03.2024", "1234,56", "", ""},
      {{"01.03.2024", "a", "", "", "12,50 €"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", "12.50"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", " - 7,5 EUR"}, "01.03.2024", "", "7,50", ""},
      // The sign behind the amount, as some banks' exports write it.
      {{"01.03.2024", "a", "", "", "1.234,56-"}, "01.03.2024", "", "1234,56", ""},
      {{"01.03.2024", "a", "", "", "7,50- EUR"}, "01.03.2024", "", "7,50", ""},
      {{"01.03.2024", "a", "", "", "+12,00"}, "01.03.2024", "12,00", "", ""},
      // Whole euros as prices are written: the dash is no sign.
      {{"01.03.2024", "a", "", "", "50,-"}, "01.03.2024", "50,00", "", ""},
      {{"01.03.2024", "a", "", "", "1.234,-- €"}, "01.03.2024", "1234,00", "", ""},
      {{"01.03.2024", "a", "", "", "-20,-"}, "01.03.2024", "", "20,00", ""},
      {{"01.03.2024", "a", "", "", "12,\u2013"}, "01.03.2024", "12,00", "", ""},
      {{"01.03.2024", "a", "50,-", "", ""}, "01.03.2024", "50,00", "", ""},
      // The minus sign and the dash that word processors and spreadsheets write.
      {{"01.03.2024", "a", "", "", "\u221212,34"}, "01.03.2024", "", "12,34", ""},
      {{"01.03.2024", "a", "", "", "\u2013 7,50 €"}, "01.03.2024", "", "7,50", ""},
      {{"01.03.2024", "a", "", "", "1.234,56\u2212"}, "01.03.2024", "", "1234,56", ""},
      // Parentheses, as accounting writes an amount paid.
      {{"01.03.2024", "a", "", "", "(12,50)"}, "01.03.2024", "", "12,50", ""},
      {{"01.03.2024", "a", "", "", "(1.234,56 €)"}, "01.03.2024", "", "1234,56", ""},
      {{"01.03.2024", "a", "", "", "EUR (50,-)"}, "01.03.2024", "", "50,00", ""},
      {{"01.03.2024", "a", "", "", "(-12,50)"}, "", "", "", "kein lesbarer Betrag"},
      {{"01.03.2024", "a", "", "", "12,00+"}, "01.03.2024", "12,00", "", ""},
      {{"01.03.2024", "a", "", "", "-12,00-"}, "", "", "", "kein lesbarer Betrag"},
      {{"01.03.2024", "a", "", "", "1,234-"}, "", "", "", "hat mehr als zwei Nachkommastellen"},
      {{"01.03.2024", "a", "", "-45,00", ""}, "01.03.2024", "", "45,00", ""},
      {{"01.03.2024", "a", "100", "", ""}, "01.03.2024", "100,00", "", ""},
      // With both columns an income row keeps its income: an empty "Aus" clears nothing.
      {{"01.03.2024", "a", "2.480,15", "", ""}, "01.03.2024", "2480,15", "", ""},
      {{"01.03.2024", "a", "0,00", "20,00", ""}, "01.03.2024", "", "20,00", ""},
      {{"05.03.21", "a", "", "", "1"}, "05.03.2021", "1,00", "", ""},
      {{"1.3.2024", "a", "", "", "1"}, "01.03.2024", "1,00", "", ""},
      {{" 31.12.99 ", "a", "", "", "1"}, "31.12.1999", "1,00", "", ""},
      {{"01.03.2024", "a", "", "", "zwölf"}, "", "", "", "„zwölf“ ist kein lesbarer Betrag"},
      // A decimal point with thousands commas, as programs with English settings write it.
      {{"01.03.2024", "a", "", "", "1,234.56"}, "01.03.2024", "1234,56", "", ""},
      {{"01.03.2024", "Summe", "", "", ""}, "", "", "", "ohne Betrag"},
      {{"01.03.2024", "a", "", "", "0,00"}, "", "", "", "ohne Betrag"},
      {{"31.02.2024", "a", "", "", "1"}, "", "", "", "„31.02.2024“ ist kein gültiges Datum"},
      {{"01.03", "a", "", "", "1"}, "", "", "", "„01.03“ ist kein gültiges Datum"},
      {{"", "a", "", "", "1"}, "", "", "", "ohne Datum"},
  };
  // A fresh account for each case: otherwise a row could be held back as a duplicate of an earlier
  // case with the same day, text and amount. It also means that the booked record has index 0.
  for (const Case& c : cases) {
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(GridOf({titles, c.row}), "", *konto, 2024);
    ASSERT_EQ(plan.Rows.size(), 1);
    const std::string label = c.row.join('|').toStdString();
    // contains("") is true whatever the reason, so for a row that should be booked this check
    // proves nothing; the one on Bookable() below does.
    EXPECT_TRUE(plan.Rows[0].Problem.contains(c.problem))
        << label << ": " << plan.Rows[0].Problem.toStdString();
    EXPECT_EQ(plan.Rows[0].Bookable(), c.problem.isEmpty()) << label;
    // Ends the test on a wrong count, because the checks below read record 0, which exists just if
    // the row was booked. Refused rows are committed too and must append nothing.
    ASSERT_EQ(CommitStatementBookings(*konto, plan), c.problem.isEmpty() ? 1 : 0) << label;
    if (!c.problem.isEmpty())
      continue;
    EXPECT_EQ(konto->gfc("Datum", 0), c.datum) << label;
    EXPECT_EQ(konto->gfc("Ein", 0), c.ein) << label;
    EXPECT_EQ(konto->gfc("Aus", 0), c.aus) << label;
  }
}

TEST(StatementBookingsTest, ABadRowInTheMiddleIsNamedAndTheOthersGetTheNextReceiptNumbers) {
  // MakeKonto takes the fields in the order Beleg, Datum, Buchungstext, Kategorie, Ein, Aus. The
  // highest receipt number in this account is 41.
  auto konto =
      MakeKonto({{"7", "01.01.2024", "alt", "", "", "5,00"}, {"41", "02.01.2024", "alt", "", "", "1,00"}});
  // The titles are in mixed case, and the plan has to find their columns all the same. Of the five
  // rows below them, one has a letter behind its date and one is blank.
  const TImportGrid grid = GridOf({{"datum", "BUCHUNGSTEXT", "Kategorie", "Empfänger", "Betrag"},
                                   {"01.03.2024", "Miete", "Wohnung:Miete", "Hausverwaltung", "-750,00"},
                                   {"02.03.2024", "Strom", "", "", "-85,00"},
                                   {"30.03.2024x", "kaputt", "", "", "-1,00"},
                                   {"", "", "", "", ""},
                                   {"04.03.2024", "Gehalt", "Gehalt", "Muster GmbH", "2.480,15"}});
  const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
  ASSERT_EQ(plan.Rows.size(), 4);  // the blank row is no row of the statement
  EXPECT_EQ(plan.BookableCount(), 3);
  // Row counts the grid's rows with the title line as 0. The broken row is the third below the
  // titles, so its Row is 3 while its index in plan.Rows is 2.
  EXPECT_EQ(plan.Rows[2].Row, 3);
  EXPECT_EQ(plan.Rows[2].Problem, "„30.03.2024x“ ist kein gültiges Datum");
  EXPECT_EQ(konto->DataList.Count(), 2) << "the plan changes nothing";

  EXPECT_EQ(CommitStatementBookings(*konto, plan), 3);
  // The numbers go on from 41 without a gap: the refused row between "Strom" and "Gehalt" uses
  // none, so the three booked rows get 42, 43 and 44.
  EXPECT_EQ(Appended(*konto, 2, "Beleg"), (QStringList{"42", "43", "44"}));
  EXPECT_EQ(Appended(*konto, 2, "Buchungstext"), (QStringList{"Miete", "Strom", "Gehalt"}));
  EXPECT_EQ(Appended(*konto, 2, "Kategorie"), (QStringList{"Wohnung:Miete", "", "Gehalt"}));
  EXPECT_EQ(Appended(*konto, 2, "Empfänger"), (QStringList{"Hausverwaltung", "", "Muster GmbH"}));
  EXPECT_EQ(Appended(*konto, 2, "Person"), (QStringList{"", "", ""})) << "\"Keine\" gives no person";
  const QStringList ids = Appended(*konto, 2, kRecordIdField);
  // A set folds equal IDs into one, so a size of 3 means that each new record has an ID of its
  // own.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
  for (const QString& id : ids) EXPECT_TRUE(id.startsWith('{')) << id.toStdString();

  // Date and amount are enough for a booking. The name passed as the second argument ends up in
  // the Person field, and the receipt number follows the 44 of the commit above.
  const TStatementPlan withPerson =
      PlanStatementBookings(GridOf({{"Datum", "Betrag"}, {"05.03.2024", "3"}}), "Anna", *konto, 2024);
  CommitStatementBookings(*konto, withPerson);
  EXPECT_EQ(konto->gfc("Person", konto->DataList.Count() - 1), "Anna");
  EXPECT_EQ(konto->gfc("Beleg", konto->DataList.Count() - 1), "45");
}

TEST(StatementBookingsTest, ImportingAgainFlagsWhatIsBookedAlready) {
  auto konto = MakeKonto({});
  const TImportGrid grid = GridOf({{"Datum", "Buchungstext", "Betrag"},
                                   {"01.03.2024", "Kaffee", "-3,50"},
                                   {"01.03.2024", "Kaffee", "-3,50"},
                                   {"02.03.2024", "Miete  März", "-750,00"}});
  // The same coffee twice on one day is booked twice, because rows are compared with the account
  // and not with each other. The plan is complete before the commit appends the first record, so
  // the first coffee cannot make the second a duplicate.
  ASSERT_EQ(CommitStatementBookings(*konto, PlanStatementBookings(grid, "", *konto, 2024)), 3);

  // The account now holds one booking for each row, two coffees among them, so nothing is left to
  // book. The double blank in the rent's text does not stand in the way of the match.
  const TStatementPlan again = PlanStatementBookings(grid, "", *konto, 2024);
  EXPECT_EQ(again.BookableCount(), 0);
  for (const TStatementRow& row : again.Rows) {
    EXPECT_TRUE(row.Duplicate);
    EXPECT_TRUE(row.Problem.startsWith("bereits gebucht")) << row.Problem.toStdString();
  }
  // One booked coffee absorbs one imported coffee; the second of the day is new, as is another amount.
  auto one = MakeKonto({{"1", "01.03.2024", "kaffee", "", "", "3,50"}});
  // Row 0 matches the stored "kaffee" in spite of its two-digit year and capital letter, and takes
  // the one booking there is. Row 1 has the same amount, written "-3,5", but finds that booking
  // taken. Row 2 differs by 0,50. So two rows can be booked.
  const TStatementPlan partly = PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Betrag"},
                                                              {"01.03.24", "Kaffee", "-3,50"},
                                                              {"01.03.2024", "Kaffee", "-3,5"},
                                                              {"01.03.2024", "Kaffee", "-4,00"}}),
                                                      "", *one, 2024);
  ASSERT_EQ(partly.Rows.size(), 3);
  EXPECT_TRUE(partly.Rows[0].Duplicate);
  EXPECT_FALSE(partly.Rows[1].Duplicate);
  EXPECT_FALSE(partly.Rows[2].Duplicate);
  EXPECT_EQ(partly.BookableCount(), 2);

  // A purpose over two lines in one export and on one line in the other is the same text.
  auto lines = MakeKonto({{"1", "01.03.2024", QStringLiteral("Miete") + SepLine + "März", "", "", "750,00"},
                          {"2", "02.03.2024", "Strom April", "", "", "85,00"}});
  // In the comparison a line break counts as a blank, in both directions: the first booking holds
  // SepLine where the row has a blank, and the second holds a blank where the row has "\r\n".
  const TStatementPlan joined = PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Betrag"},
                                                              {"01.03.2024", "Miete März", "-750,00"},
                                                              {"02.03.2024", "Strom\r\nApril", "-85,00"}}),
                                                      "", *lines, 2024);
  ASSERT_EQ(joined.Rows.size(), 2);
  EXPECT_TRUE(joined.Rows[0].Duplicate);
  EXPECT_TRUE(joined.Rows[1].Duplicate);
}

// The account's dates count in whatever form they were stored, each booking once; a date that
// does not read matches no row.
TEST(StatementBookingsTest, BookedDatesCountInEveryStoredForm) {
  // Two coffees of the same day in two date forms, one tea with a readable date and one without,
  // and a juice whose date does not read.
  auto konto = MakeKonto({{"1", "1.3.2024", "Kaffee", "", "", "3,50"},
                          {"2", "01.03.2024", "Kaffee", "", "", "3,50"},
                          {"3", "1.3.2024", "Tee", "", "", "2,00"},
                          {"4", "kein Datum", "Tee", "", "", "2,00"},
                          {"5", "kein Datum", "Saft", "", "", "1,00"}});
  const TStatementPlan plan = PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Betrag"},
                                                            {"01.03.2024", "Kaffee", "-3,50"},
                                                            {"01.03.2024", "Kaffee", "-3,50"},
                                                            {"01.03.2024", "Kaffee", "-3,50"},
                                                            {"01.03.2024", "Tee", "-2,00"},
                                                            {"01.03.2024", "Tee", "-2,00"},
                                                            {"01.03.2024", "Saft", "-1,00"}}),
                                                    "", *konto, 2024);
  QList<bool> duplicates;
  for (const TStatementRow& row : plan.Rows) duplicates << row.Duplicate;
  // The bookings are used up one by one. The first two coffees find theirs and the third finds
  // none. The first tea takes booking 3; booking 4 has no readable date and does not help the
  // second tea, and booking 5 fails the juice for the same reason.
  EXPECT_EQ(duplicates, (QList<bool>{true, true, false, true, false, false}));
}

TEST(StatementBookingsTest, CellsNeverBreakTheRecordLine) {
  // A cell and what may be stored of it. A line break becomes one SepLine, be it "\r\n" or "\n".
  // Tabs, the control characters 3 to 6 and the non-breaking blank become blanks, a run of blanks
  // shrinks to one, and the ends are trimmed. Characters 5 and 6 side by side between "c" and "d"
  // thus leave a single blank.
  struct Case {
    QString cell, clean;
  } cases[] = {
      {"Zeile 1\r\nZeile 2\nZeile 3", QStringLiteral("Zeile 1") + SepLine + "Zeile 2" + SepLine + "Zeile 3"},
      {"REWE  SAGT   DANKE", "REWE SAGT DANKE"},
      {"a\tb" + QString(QChar(4)) + "c" + QChar(5) + QChar(6) + "d" + QChar(3) + "e", "a b c d e"},
      {QStringLiteral("  1\u00a0000 Dank  "), "1 000 Dank"},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanImportCell(c.cell), c.clean) << c.cell.toStdString();

  auto konto = MakeKonto({});
  // Characters 5 and 6 are the separators of the split field, so an imported cell must not carry
  // them into a record. Here they stand in the text and in the payee.
  const QString text = QStringLiteral("Miete") + QChar(6) + "\r\nMärz";
  const TStatementPlan plan =
      PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Empfänger", "Betrag"},
                                    {"01.03.2024", text, "Haus" + QString(QChar(5)) + "verw", "-1"}}),
                            "", *konto, 2024);
  CommitStatementBookings(*konto, plan);
  ASSERT_EQ(konto->DataList.Count(), 1);
  // The blank that replaced character 6 stays in front of SepLine: trimming works on the ends of
  // the whole cell, not on the end of each line within it.
  EXPECT_EQ(konto->gfc("Buchungstext", 0), QStringLiteral("Miete ") + SepLine + "März");
  EXPECT_EQ(konto->gfc("Empfänger", 0), "Haus verw");
  EXPECT_EQ(konto->gfc("Aus", 0), "1,00");
}

TEST(StatementBookingsTest, SplitAndTransferCategoriesAreNotImported) {
  auto konto = MakeKonto({});
  // A record of the category "Splittbuchung" keeps its parts in a field of that name, which a
  // statement's row does not supply. "Umbuchung nach:Sparbuch" and "Auto:Benzin" both contain a
  // colon, so it is the wording of the transfer that gets a row refused, not the form of the
  // category.
  const TStatementPlan plan = PlanStatementBookings(GridOf({{"Datum", "Kategorie", "Betrag"},
                                                            {"01.03.2024", "Splittbuchung", "-10"},
                                                            {"01.03.2024", "Umbuchung nach:Sparbuch", "-10"},
                                                            {"01.03.2024", "Auto:Benzin", "-10"}}),
                                                    "", *konto, 2024);
  EXPECT_FALSE(plan.Rows[0].Bookable());
  EXPECT_FALSE(plan.Rows[1].Bookable());
  EXPECT_TRUE(plan.Rows[2].Bookable());
}

// Statements as German banks export them, read as the import window reads them.
TEST(StatementBookingsTest, StatementsOfSeveralBanks) {
  struct Case {
    QString file, context;
    // The five lists have one entry per booked row and belong together by position. In the first
    // file the second entries are 04.03.2024, the salary, its payer, 2480,15 under Ein and an
    // empty Aus. The side a booking does not use is expected to be empty, not zero.
    QStringList datum, buchungstext, empfaenger, ein, aus;
    QStringList problems;  // rows left out
  } cases[] = {
      {"genossenschaftsbank_soll_haben_1252.csv",
       "Sonstige",
       {"01.03.2024", "04.03.2024", "11.03.2024", "15.03.2024"},
       {"Abschlag Strom März Vertrag 4711", "Gehalt März 2024", "Kartenzahlung girocard",
        "Miete \"März\" Whg. 3"},
       {"Stadtwerke Düsseldorf AG", "Muster & Söhne GmbH", "Bäckerei Größ", "Wohnungsbau eG"},
       {"", "2480,15", "", ""},
       {"85,00", "", "7,45", "750,00"},
       {"ohne Betrag", "„Kontostand“ ist ein Kontostand, keine Buchung"}},
      {"direktbank_utf8.csv",
       "Sonstige",
       {"29.02.2024", "15.02.2024", "01.02.2024"},
       {"REWE SAGT DANKE 12345", "Rückzahlung Urlaub; Anteil", "Mobilfunk Rechnung 02/2024"},
       {"REWE Markt GmbH", "Jörg Schäfer", "Telefónica Germany GmbH"},
       {"", "150,00", ""},
       {"23,47", "", "1019,99"},
       {}},
      // The classic export of the cooperative banks: amounts without sign beside a column of S and H
      // without title, purposes over several lines, the opening and closing balance below the rows.
      {"volksbank_klassisch_1252.csv",
       "Sonstige",
       {"28.03.2024", "27.03.2024", "26.03.2024"},
       {QString("Basislastschrift%1Abschlag Strom März%1Vertrag 4711").arg(SepLine),
        QString("Gutschrift%1Gehalt März 2024").arg(SepLine), "Kartenzahlung girocard"},
       {"Stadtwerke Düsseldorf AG", "Muster & Söhne GmbH", "Bäckerei Größ"},
       {"", "2480,15", ""},
       {"1285,00", "", "7,45"},
       {"„Anfangssaldo“ ist ein Kontostand, keine Buchung", "„Endsaldo“ ist ein Kontostand, keine Buchung"}},
      {"sparkasse_yy_1252.csv",
       "Sparkasse (KölnBonn)",
       {"28.03.2024", "27.03.2024", "31.12.1999"},
       {"Beitrag Sportverein 1. Quartal", "Überweisung", "Altlast"},
       {"TuS Köln 1874 e.V.", "Grüner Weg Apotheke", "Frau Weiß"},
       {"", "", "1,00"},
       {"36,00", "12,50", ""},
       {}},
      {"wiso_1252.csv",
       "WISO - Mein Geld",
       {"03.02.2024", "04.02.2024"},
       {"Strom Abschlag", "Rückzahlung"},
       {"Stadtwerke Köln", "Jörg Schäfer"},
       {"", "40,00"},
       {"85,00", ""},
       {}},
  };
  for (const Case& c : cases) {
    QFile file(ImportFixture(c.file));
    // This ASSERT stands in the test itself and not in a helper, so a file that cannot be opened
    // ends the whole test and the files behind it are not looked at.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file.toStdString();
    const QStringList lines = ImportTextLines(file.readAll());
    TImportGrid grid;
    ASSERT_TRUE(ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true));
    ApplyImportContext(grid, c.context, 2024);
    ASSERT_EQ(ImportColumnsProblem(grid, c.context).toStdString(), "") << c.file.toStdString();
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
    QStringList problems;
    for (const TStatementRow& row : plan.Rows)
      if (!row.Bookable())
        problems << row.Problem;
    // The reasons are compared as whole texts here, unlike the contains() in ExpectImport, so a
    // changed wording has to be changed in this table too.
    EXPECT_EQ(problems, c.problems) << c.file.toStdString();
    CommitStatementBookings(*konto, plan);
    // The account was empty, so reading from record 0 gives exactly what this statement booked.
    // Comparing whole lists also fails when a row is missing, added or out of order.
    EXPECT_EQ(Appended(*konto, 0, "Datum"), c.datum) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Buchungstext"), c.buchungstext) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Empfänger"), c.empfaenger) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Ein"), c.ein) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Aus"), c.aus) << c.file.toStdString();
  }
}

// Today's exports of German banks (layouts as the banks publish them, data made up), read as the
// import window reads them under "Sonstige": UTF-8 with a byte-order mark or Windows-1252.
TEST(StatementBookingsTest, GermanBankLayoutsUnderSonstige) {
  // An export and what it must give. Where payer and payee have a column each, the sign decides
  // which of them is the other party: for -85,00 € it is the payee, for 2.345,67 € the payer. A
  // balance column beside the amount must not be taken for it: in the last case -85,00 under
  // "Summe" is booked, not 1.915,00 under "Saldo".
  struct Case {
    const char* name;
    // Chooses between the two encodings in the call below: true writes Windows-1252, false UTF-8
    // with a byte-order mark. Umlauts in titles and texts have to survive both.
    bool win1252;
    // The lines of the file as they are, with preamble, blank lines and balance lines. The title
    // line may stand well below the top, behind nine other lines in the second case, or be missing
    // altogether, and then the columns have to be told from their content.
    QStringList lines;
    // The amount is one signed number here, however the file splits it up: 85,00 under "Last" is
    // -8500 and 2.000,00 under "Gut" is 200000. A mark beside the amount works the same way, so
    // 1.285,00 with S is -128500 and 2.000,00 with H is 200000.
    QList<Booked> booked;
    QStringList refused;  // the reasons of the rows left out, in order
  } cases[] = {
      {"direct bank 2023: gender forms, \"Betrag (€)\", payer and payee, two-digit years",
       false,
       {"\"Girokonto\";\"DE02120300000000202051\"", "\"\"", "\"Kontostand vom 31.03.2024:\";\"1.234,56 €\"",
        "\"\"",
        "\"Buchungsdatum\";\"Wertstellung\";\"Status\";\"Zahlungspflichtige*r\";\"Zahlungsempfänger*in\";"
        "\"Verwendungszweck\";\"Umsatztyp\";\"IBAN\";\"Betrag (€)\";\"Gläubiger-ID\";\"Mandatsreferenz\";"
        "\"Kundenreferenz\"",
        "\"28.03.24\";\"28.03.24\";\"Gebucht\";\"Erika Mustermann\";\"Stadtwerke Musterstadt\";\"Abschlag "
        "Strom März\";\"Ausgang\";\"DE12500105170648489890\";\"-85,00 "
        "€\";\"DE98ZZZ09999999999\";\"M-4711\";\"\"",
        "\"27.03.24\";\"27.03.24\";\"Gebucht\";\"Muster & Söhne GmbH\";\"Erika Mustermann\";\"Gehalt März "
        "2024\";\"Eingang\";\"DE12500105170648489890\";\"2.345,67 €\";\"\";\"\";\"\""},
       {{"28.03.2024", -8500, "Abschlag Strom März", "Stadtwerke Musterstadt"},
        {"27.03.2024", 234567, "Gehalt März 2024", "Muster & Söhne GmbH"}},
       {}},
      {"direct bank: preamble, \"Buchung\", transaction type beside the purpose",
       true,
       {"Umsatzanzeige;Datei erstellt am: 31.03.2024 10:00", "", "IBAN;DE02 5001 0517 0000 0000 00",
        "Kontoname;Girokonto", "Zeitraum;01.03.2024 - 31.03.2024", "Saldo;1.234,56;EUR", "",
        "Sortierung;Datum absteigend", "",
        "Buchung;Valuta;Auftraggeber/Empfänger;Buchungstext;Verwendungszweck;Saldo;Währung;Betrag;Währung",
        "30.03.2024;30.03.2024;Bäckerei Größ;Lastschrift;Brötchen und Kuchen;1.234,56;EUR;-12,40;EUR",
        "29.03.2024;28.03.2024;Jörg Schäfer;Gutschrift;Anteil Urlaub;1.246,96;EUR;150,00;EUR"},
       {{"30.03.2024", -1240, "Brötchen und Kuchen", "Bäckerei Größ"},
        {"29.03.2024", 15000, "Anteil Urlaub", "Jörg Schäfer"}},
       {}},
      {"savings bank: every field quoted, type and purpose, value date",
       true,
       {"\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
        "\"Glaeubiger "
        "ID\";\"Mandatsreferenz\";\"Beguenstigter/Zahlungspflichtiger\";\"Kontonummer/IBAN\";\"BIC "
        "(SWIFT-Code)\";"
        "\"Betrag\";\"Waehrung\";\"Info\"",
        "\"DE11370501980000000000\";\"01.03.24\";\"01.03.24\";\"FOLGELASTSCHRIFT\";\"Beitrag Fitness "
        "März\";\"DE77ZZZ00000000000\";\"FIT-1\";\"Sportpark "
        "GmbH\";\"DE44500105175407324931\";\"INGDDEFFXXX\";"
        "\"-29,90\";\"EUR\";\"Umsatz gebucht\"",
        "\"DE11370501980000000000\";\"04.03.24\";\"04.03.24\";\"GUTSCHR. UEBERWEISUNG\";\"\";\"\";\"\";\"Max "
        "Mustermann\";\"DE44500105175407324931\";\"\";\"20,00\";\"EUR\";\"Umsatz gebucht\""},
       {{"01.03.2024", -2990, "Beitrag Fitness März", "Sportpark GmbH"},
        // No purpose: the transaction type stands in.
        {"04.03.2024", 2000, "GUTSCHR. UEBERWEISUNG", "Max Mustermann"}},
       {}},
      {"cooperative bank: unquoted fields, a separator in a name, a third decimal",
       false,
       {"Bezeichnung Auftragskonto;IBAN Auftragskonto;Buchungstag;Valutadatum;Name Zahlungsbeteiligter;IBAN "
        "Zahlungsbeteiligter;Buchungstext;Verwendungszweck;Betrag;Waehrung;Saldo nach Buchung",
        "Girokonto;DE02300606010012345678;05.03.2024;05.03.2024;Stadtwerke;DE12500105170648489890;"
        "Lastschrift;"
        "Wasser März;-6,00;EUR;4.711,00",
        "Girokonto;DE02300606010012345678;06.03.2024;06.03.2024;Müller; Schmidt "
        "GbR;DE12500105170648489890;Überweisung;Rechnung 17;-6,00;EUR;4.705,00",
        "Girokonto;DE02300606010012345678;07.03.2024;07.03.2024;Kiosk;DE1;Kartenzahlung;Zeitung;-1,234;EUR;"
        "4.703,77"},
       {{"05.03.2024", -600, "Wasser März", "Stadtwerke"}},
       {"die Zeile hat 12 Felder, die Titelzeile 11", "„-1,234“ hat mehr als zwei Nachkommastellen"}},
      {"big bank: Soll and Haben, a title with a blank and the balance line below",
       true,
       {"Umsätze Girokonto;Zeitraum: 01.03.2024 - 31.03.2024", "",
        "Buchungstag;Wert;Umsatzart;Begünstigter / Auftraggeber;Verwendungszweck;IBAN;BIC;Kundenreferenz;"
        "Mandatsreferenz ;Gläubiger ID;Fremde Gebühren;Soll;Haben;Währung",
        "02.03.2024;02.03.2024;SEPA-Lastschrift;Versicherung AG;Beitrag Hausrat;DE1;BIC1;;;;;-45,10;;EUR",
        "03.03.2024;03.03.2024;SEPA-Gutschrift;Finanzamt;Erstattung 2023;DE2;BIC2;;;;;;312,00;EUR",
        "Kontostand;31.03.2024;;;1.000,00;EUR"},
       {{"02.03.2024", -4510, "Beitrag Hausrat", "Versicherung AG"},
        {"03.03.2024", 31200, "Erstattung 2023", "Finanzamt"}},
       {"„Kontostand“ ist ein Kontostand, keine Buchung"}},
      {"postal bank: payer and payee in two columns, amounts with €",
       false,
       {"Buchungstag;Wert;Umsatzart;Buchungsdetails;Auftraggeber;Empfänger;Betrag (€);Saldo (€)",
        "01.03.2024;01.03.2024;Lastschrift;Miete März;Erika Mustermann;Hausverwaltung Nord;-750,00 €;250,00 "
        "€",
        "01.03.2024;01.03.2024;Gutschrift;Lohn März;Muster GmbH;Erika Mustermann;1.000,00 €;1.000,00 €"},
       {{"01.03.2024", -75000, "Miete März", "Hausverwaltung Nord"},
        {"01.03.2024", 100000, "Lohn März", "Muster GmbH"}},
       {}},
      {"no title line: columns found from their content",
       false,
       {"01.03.2024;Lastschrift;Stadtwerke Musterstadt;Abschlag Strom Vertrag 4711;-85,00",
        "02.03.2024;Gutschrift;Muster GmbH;Gehalt Februar 2024 Personalnummer 12;2.000,00",
        "03.03.2024;Lastschrift;Bäckerei Größ;Kartenzahlung vom 02.03.;-4,20"},
       {{"01.03.2024", -8500, "Abschlag Strom Vertrag 4711", "Stadtwerke Musterstadt"},
        {"02.03.2024", 200000, "Gehalt Februar 2024 Personalnummer 12", "Muster GmbH"},
        {"03.03.2024", -420, "Kartenzahlung vom 02.03.", "Bäckerei Größ"}},
       {}},
      {"unknown titles, Soll/Haben found from their content",
       true,
       {"Tag;Partner;Info;Last;Gut",
        "01.03.2024;Stadtwerke Musterstadt;Abschlag Strom Vertrag 4711 März;85,00;",
        "02.03.2024;Muster GmbH;Gehalt Februar Personalnummer 12;;2.000,00"},
       {{"01.03.2024", -8500, "Abschlag Strom Vertrag 4711 März", "Stadtwerke Musterstadt"},
        {"02.03.2024", 200000, "Gehalt Februar Personalnummer 12", "Muster GmbH"}},
       {}},
      {"an amount without sign beside S or H",
       false,
       {"Buchungstag;Valuta;Zahlungsempfänger;Vorgang/Verwendungszweck;Währung;Umsatz;Soll/Haben",
        "05.03.2024;05.03.2024;Stadtwerke;Strom;EUR;85,00;S",
        "06.03.2024;06.03.2024;Muster GmbH;Lohn;EUR;10,00;H"},
       {{"05.03.2024", -8500, "Strom", "Stadtwerke"}, {"06.03.2024", 1000, "Lohn", "Muster GmbH"}},
       {}},
      {"cooperative bank, classic export: the column of S and H has no title",
       true,
       {"\"Buchungstag\";\"Valuta\";\"Auftraggeber/Zahlungsempfänger\";\"Empfänger/Zahlungspflichtiger\";"
        "\"Konto-Nr.\";\"IBAN\";\"BLZ\";\"BIC\";\"Vorgang/Verwendungszweck\";\"Kundenreferenz\";"
        "\"Währung\";\"Umsatz\";\" \"",
        "\"05.03.2024\";\"05.03.2024\";\"Erika Mustermann\";\"Stadtwerke Musterstadt\";\"\";"
        "\"DE12500105170648489890\";\"\";\"WELADED1XXX\";\"Abschlag Strom März\";\"\";\"EUR\";"
        "\"1.285,00\";\"S\"",
        "\"06.03.2024\";\"06.03.2024\";\"Muster GmbH\";\"Erika Mustermann\";\"\";"
        "\"DE02300606010012345678\";\"\";\"GENODED1XXX\";\"Gehalt März\";\"\";\"EUR\";\"2.000,00\";"
        "\"H\""},
       {{"05.03.2024", -128500, "Abschlag Strom März", "Stadtwerke Musterstadt"},
        {"06.03.2024", 200000, "Gehalt März", "Muster GmbH"}},
       {}},
      {"direct bank with English titles: dates written year first, commas, decimal points",
       false,
       {"\"Booking Date\",\"Value Date\",\"Partner Name\",\"Partner Iban\",Type,\"Payment Reference\","
        "\"Account Name\",\"Amount (EUR)\",\"Original Amount\",\"Original Currency\",\"Exchange Rate\"",
        "2024-03-05,2024-03-05,\"Stadtwerke Musterstadt\",DE12500105170648489890,\"Direct Debit\","
        "\"Abschlag Strom März\",Hauptkonto,-85.00,,,",
        "2024-03-06,,\"Muster GmbH\",DE12500105170648489890,Income,\"Gehalt März\",Hauptkonto,2345.5,,,"},
       {{"05.03.2024", -8500, "Abschlag Strom März", "Stadtwerke Musterstadt"},
        {"06.03.2024", 234550, "Gehalt März", "Muster GmbH"}},
       {}},
      {"no title line: an IBAN and a BIC are no purpose and no name",
       true,
       {"05.03.2024;Stadtwerke;DE12500105170648489890;WELADED1XXX;Abschlag Strom März;-85,00",
        "06.03.2024;Muster GmbH;DE02300606010012345678;GENODED1XXX;Gehalt März 2024;2.000,00"},
       {{"05.03.2024", -8500, "Abschlag Strom März", "Stadtwerke"},
        {"06.03.2024", 200000, "Gehalt März 2024", "Muster GmbH"}},
       {}},
      {"no title line: the sign behind the amount",
       false,
       {"05.03.2024;Stadtwerke Musterstadt;Abschlag Strom März;1.285,00-",
        "06.03.2024;Muster GmbH;Gehalt März 2024;2.000,00"},
       {{"05.03.2024", -128500, "Abschlag Strom März", "Stadtwerke Musterstadt"},
        {"06.03.2024", 200000, "Gehalt März 2024", "Muster GmbH"}},
       {}},
      {"an unknown amount title beside the balance",
       false,
       {"Buchungstag;Verwendungszweck;Name;Saldo;Summe", "05.03.2024;Strom;Stadtwerke;1.915,00;-85,00",
        "06.03.2024;Lohn;Muster GmbH;3.915,00;2.000,00"},
       {{"05.03.2024", -8500, "Strom", "Stadtwerke"}, {"06.03.2024", 200000, "Lohn", "Muster GmbH"}},
       {}},
  };
  // A separator inside an unquoted name gives one row 12 fields against 11 titles. It is refused
  // as a whole, since the cells behind the name sit one column too far to the right and the amount
  // could be read from the wrong one.
  for (const Case& c : cases)
    ExpectImport(c.name, Encoded(c.lines, c.win1252 ? TEncoding::Win1252 : TEncoding::Utf8Bom), "Sonstige",
                 c.booked, c.refused);
}

// Variants of German exports as the review met them: how banks and payment services write
// amounts, signs, dates, separators, balances and blocks, in every encoding they save in.
TEST(StatementBookingsTest, ExportVariantsAreBookedRightOrRefusedWithTheirReason) {
  using E = TEncoding;
  // An export with its encoding, its context and its expected result. The payment service cases
  // book the net amount: of 100,00 gross less a fee of 2,84 there remain 97,16, which is 9716
  // cents. A mark has to agree with the sign beside it: -2,50 with S is an expense of 2,50, while
  // -2,50 with H contradicts itself and is refused.
  struct Case {
    const char* name;
    E encoding;
    // The cases under "Ohne" use titles that already name the fields, such as Datum, Buchungstext
    // and Betrag. What they show about dates and amounts therefore does not hang on the titles
    // that "Sonstige" assigns.
    QString context;
    // How an amount reads depends on its column. "-1.234" beside "2.000" is an expense of 1234
    // euros, -123400 cents, as the points can separate thousands in both. Beside "5.00" the point
    // is a decimal mark, and "-1.234" is refused for its third decimal. Where "-1.234,56" meets
    // "-5.00" both rows are refused, and just the whole amount 100 is booked.
    QStringList lines;
    // In the program's own table export an S in the untitled last column marks a part of a split
    // booking, not a Soll. The amounts there carry their own signs, so 1500,00 with S must stay an
    // income of 150000 cents; read as a Soll mark, the S would turn a salary into an expense.
    QList<Booked> booked;
    // A further block with other titles is refused line by line. In the card case the caption, the
    // title line and two transactions give four equal reasons, while the blank lines give none. A
    // block that repeats the first title line is read, and just its caption and that title line
    // are refused.
    QStringList refused;  // the reasons of the rows left out, in order
  } cases[] = {
      // Amounts and signs.
      {"payment service: the net amount arrived, not the gross",
       E::Utf8Bom,
       "Sonstige",
       {"\"Datum\",\"Uhrzeit\",\"Zeitzone\",\"Name\",\"Typ\",\"Status\",\"Währung\",\"Brutto\",\"Gebühr\","
        "\"Netto\",\"Absender E-Mail-Adresse\",\"Transaktionscode\",\"Guthaben\"",
        "\"28.11.2025\",\"10:02:11\",\"MEZ\",\"Erika Mustermann\",\"Zahlung erhalten\",\"Abgeschlossen\","
        "\"EUR\",\"100,00\",\"-2,84\",\"97,16\",\"erika@example.org\",\"1AB23\",\"197,16\"",
        "\"29.11.2025\",\"11:00:00\",\"MEZ\",\"Muster Shop\",\"Zahlung gesendet\",\"Abgeschlossen\",\"EUR\","
        "\"-25,00\",\"0,00\",\"-25,00\",\"shop@example.org\",\"1AB24\",\"172,16\""},
       {{"28.11.2025", 9716, "Zahlung erhalten", "Erika Mustermann"},
        {"29.11.2025", -2500, "Zahlung gesendet", "Muster Shop"}},
       {}},
      {"payment service: \"Auswirkung auf Guthaben\" as the net amount",
       E::Win1252,
       "Sonstige",
       {"Datum;Beschreibung;Brutto;Entgelt;Auswirkung auf Guthaben",
        "28.11.2025;Verkauf Fahrrad an Max Muster;100,00;-2,84;97,16",
        "29.11.2025;Einkauf Muster Shop Bestellung 4711;-25,00;0,00;-25,00"},
       {{"28.11.2025", 9716, "Verkauf Fahrrad an Max Muster", ""},
        {"29.11.2025", -2500, "Einkauf Muster Shop Bestellung 4711", ""}},
       {}},
      {"payment service: \"Auswirkung auf Guthaben\" as the Soll/Haben mark of the net amount",
       E::Utf8Bom,
       "Sonstige",
       {"Datum;Name;Brutto;Gebühr;Netto;Auswirkung auf Guthaben",
        "28.11.2025;Erika Mustermann;100,00;2,84;97,16;Haben",
        "29.11.2025;Muster Shop;25,00;0,00;25,00;Soll"},
       {{"28.11.2025", 9716, "", "Erika Mustermann"}, {"29.11.2025", -2500, "", "Muster Shop"}},
       {}},
      {"Soll/Haben in words, an unknown mark and none beside an amount without sign",
       E::Win1252,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag;Soll/Haben", "01.03.2024;Stadtwerke;Strom;85,00;Soll",
        "02.03.2024;Muster GmbH;Lohn;2.000,00;Haben", "03.03.2024;Bäcker;Brot;4,20;Debit",
        "04.03.2024;Finanzamt;Erstattung;312,00;Credit", "05.03.2024;Kiosk;Zeitung;2,50;-",
        "06.03.2024;Oma;Geschenk;50,00;+", "07.03.2024;Versicherung;Beitrag;45,10;X",
        "08.03.2024;Verein;Beitrag;12,00;", "09.03.2024;Kiosk;Zeitung;-2,50;S",
        "10.03.2024;Kiosk;Zeitung;-2,50;H"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"},
        {"02.03.2024", 200000, "Lohn", "Muster GmbH"},
        {"03.03.2024", -420, "Brot", "Bäcker"},
        {"04.03.2024", 31200, "Erstattung", "Finanzamt"},
        {"05.03.2024", -250, "Zeitung", "Kiosk"},
        {"06.03.2024", 5000, "Geschenk", "Oma"},
        {"09.03.2024", -250, "Zeitung", "Kiosk"}},
       {"„X“ ist kein bekanntes Soll/Haben-Kennzeichen", "ohne Soll/Haben-Kennzeichen",
        "das Vorzeichen von „-2,50“ widerspricht dem Kennzeichen „H“"}},
      {"Soll/Haben beside whole euros and a minus sign as typesetting writes it",
       E::Utf8Bom,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag;Soll/Haben", "01.03.2024;Oma;Geschenk;50,-;H",
        "02.03.2024;Verein;Beitrag;20,-;S", "03.03.2024;Kiosk;Zeitung;\u22122,50;S",
        "04.03.2024;Kiosk;Zeitung;\u22122,50;H"},
       {{"01.03.2024", 5000, "Geschenk", "Oma"},
        {"02.03.2024", -2000, "Beitrag", "Verein"},
        {"03.03.2024", -250, "Zeitung", "Kiosk"}},
       {"das Vorzeichen von „\u22122,50“ widerspricht dem Kennzeichen „H“"}},
      {"a column of marks without title, one mark unknown",
       E::Utf8Bom,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Umsatz;", "01.03.2024;Stadtwerke;Strom;85,00;S",
        "02.03.2024;Muster GmbH;Lohn;2.000,00;H", "03.03.2024;Bäcker;Brot;4,20;Soll",
        "04.03.2024;Kiosk;Zeitung;2,50;SH"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"},
        {"02.03.2024", 200000, "Lohn", "Muster GmbH"},
        {"03.03.2024", -420, "Brot", "Bäcker"}},
       {"„SH“ ist kein bekanntes Soll/Haben-Kennzeichen"}},
      {"a row filling both Eingang and Ausgang",
       E::Utf8Bom,
       "Sonstige",
       {"Datum;Verwendungszweck;Eingang;Ausgang", "01.03.2024;Miete;;750,00", "02.03.2024;Lohn;2.000,00;",
        "03.03.2024;Unklar;10,00;20,00"},
       {{"01.03.2024", -75000, "Miete", ""}, {"02.03.2024", 200000, "Lohn", ""}},
       {"Eingang „10,00“ und Ausgang „20,00“ sind beide gefüllt"}},
      {"a row shifted by a separator in a name that keeps the title line's field count",
       E::Win1252,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag;Saldo;", "01.03.2024;Stadtwerke;Strom;-85,00;915,00;",
        "02.03.2024;Müller; Schmidt;4711;-6,00;909,00", "03.03.2024;Bäcker;Brot;-4,20;904,80;"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"}, {"03.03.2024", -420, "Brot", "Bäcker"}},
       {"die Zeile hat 6 gefüllte Felder, die Titelzeile 5 Titel"}},
      {"a statement saved by a spreadsheet: whole amounts and one decimal among amounts with cents",
       E::Win1252,
       "Sonstige",
       {"Buchungstag;Valuta;Auftraggeber/Empfänger;Verwendungszweck;Betrag;Währung",
        "01.12.2025;01.12.2025;Vermieter;Miete;-750;EUR", "02.12.2025;02.12.2025;Bäcker;Brot;-4,2;EUR",
        "03.12.2025;03.12.2025;Muster GmbH;Lohn;2000;EUR",
        "04.12.2025;04.12.2025;Tankstelle;Benzin;-61,37;EUR",
        "05.12.2025;05.12.2025;Supermarkt;Einkauf;-23,45;EUR",
        "06.12.2025;06.12.2025;Kiosk;Zeitung;-2,99;EUR", "07.12.2025;07.12.2025;Bank;Zinsen;1234,56;EUR"},
       {{"01.12.2025", -75000, "Miete", "Vermieter"},
        {"02.12.2025", -420, "Brot", "Bäcker"},
        {"03.12.2025", 200000, "Lohn", "Muster GmbH"},
        {"04.12.2025", -6137, "Benzin", "Tankstelle"},
        {"05.12.2025", -2345, "Einkauf", "Supermarkt"},
        {"06.12.2025", -299, "Zeitung", "Kiosk"},
        {"07.12.2025", 123456, "Zinsen", "Bank"}},
       {}},
      {"a bank writing whole amounts without decimals, under every context",
       E::Win1252,
       "Ohne",
       {"Datum;Buchungstext;Betrag;Währung", "15.12.2025;Stadtwerke Strom Abschlag;-85;EUR",
        "14.12.2025;Muster GmbH Gehalt;2000,5;EUR", "13.12.2025;Bäcker;-4,35;EUR",
        "12.12.2025;Tanken;-61,37;EUR"},
       {{"15.12.2025", -8500, "Stadtwerke Strom Abschlag", ""},
        {"14.12.2025", 200050, "Muster GmbH Gehalt", ""},
        {"13.12.2025", -435, "Bäcker", ""},
        {"12.12.2025", -6137, "Tanken", ""}},
       {}},
      {"a row shifted by a separator in a name behind a title line ending with a separator",
       E::Utf8Bom,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag;", "01.03.2024;Stadtwerke;Strom;-85,00",
        "02.03.2024;Müller; Schmidt;4711;-6,00", "03.03.2024;Bäcker;Brot;-4,20",
        "04.03.2024;Kiosk;Zeitung;-2,50"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"},
        {"03.03.2024", -420, "Brot", "Bäcker"},
        {"04.03.2024", -250, "Zeitung", "Kiosk"}},
       {"die Zeile hat 5 gefüllte Felder, die Titelzeile 4 Titel"}},
      {"our own table export: the split mark in the column without title",
       E::Utf8Bom,
       "Sonstige",
       {"Konto;Datum;Beleg;Buchungstext;Kategorie;Empfänger;Person;Betrag;",
        "Giro;01.12.2025;1;Benzin;Auto;Aral;;-61,37;",
        "Giro;02.12.2025;2;Einkauf;Lebensmittel;Markt;;-20,00;S",
        "Giro;03.12.2025;3;Brötchen;Lebensmittel;Bäcker Größ;;-4,20;"},
       {{"01.12.2025", -6137, "Benzin", "Aral"},
        {"02.12.2025", -2000, "Einkauf", "Markt"},
        {"03.12.2025", -420, "Brötchen", "Bäcker Größ"}},
       {}},
      {"our own table export, most rows parts of split bookings: the split mark is no Soll",
       E::Utf8Bom,
       "Sonstige",
       {"Konto;Datum;Beleg;Buchungstext;Kategorie;Empfänger;Person;Betrag;",
        "Giro;01.12.2025;1;Gehalt;Lohn;Muster GmbH;;1500,00;S",
        "Giro;01.12.2025;1;Gehalt;Bonus;Muster GmbH;;500,00;S",
        "Giro;02.12.2025;2;Einkauf;Lebensmittel;Markt;;-20,00;S",
        "Giro;03.12.2025;3;Zinsen;Zinsen;Bank;;4,20;"},
       {{"01.12.2025", 150000, "Gehalt", "Muster GmbH"},
        {"01.12.2025", 50000, "Gehalt", "Muster GmbH"},
        {"02.12.2025", -2000, "Einkauf", "Markt"},
        {"03.12.2025", 420, "Zinsen", "Bank"}},
       {}},
      // Separators, amounts and dates.
      {"a preamble with commas above a table of semicolons",
       E::Win1252,
       "Sonstige",
       {"Kontoinhaber;Mustermann, Erika", "Saldo;66.331,90;EUR",
        "Hinweis;Umsätze der letzten 30 Tage, ohne Vormerkungen", "",
        "Buchungstag;Valuta;Auftraggeber/Empfänger;Verwendungszweck;Betrag;Währung",
        "01.03.2024;01.03.2024;Stadtwerke;Strom;-85,00;EUR",
        "02.03.2024;02.03.2024;Muster GmbH;Lohn;2.000,00;EUR", "03.03.2024;03.03.2024;Bäcker;Brot;-4,20;EUR",
        "04.03.2024;04.03.2024;Kiosk;Zeitung;-2,50;EUR", "05.03.2024;05.03.2024;Verein;Beitrag;-12,00;EUR",
        "06.03.2024;06.03.2024;Oma;Geschenk;50,00;EUR", "07.03.2024;07.03.2024;Tankstelle;Benzin;-60,10;EUR"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"},
        {"02.03.2024", 200000, "Lohn", "Muster GmbH"},
        {"03.03.2024", -420, "Brot", "Bäcker"},
        {"04.03.2024", -250, "Zeitung", "Kiosk"},
        {"05.03.2024", -1200, "Beitrag", "Verein"},
        {"06.03.2024", 5000, "Geschenk", "Oma"},
        {"07.03.2024", -6010, "Benzin", "Tankstelle"}},
       {}},
      {"no title line: decimal points and thousands commas",
       E::Utf8Bom,
       "Sonstige",
       {"26.11.2025;REWE Markt;Einkauf Lebensmittel;-5.00", "27.11.2025;Muster GmbH;Gehalt November;2,345.00",
        "28.11.2025;Autohaus Nord;Inspektion;-1,234.56"},
       {{"26.11.2025", -500, "Einkauf Lebensmittel", "REWE Markt"},
        {"27.11.2025", 234500, "Gehalt November", "Muster GmbH"},
        {"28.11.2025", -123456, "Inspektion", "Autohaus Nord"}},
       {}},
      {"no title line: commas, dates year first with a time",
       E::Utf8Bom,
       "Sonstige",
       {"2025-11-26 18:02:11,Muster Shop,Bestellung 4711 Kopfhörer,-5.00",
        "2025-11-27 09:15:00,Erika Mustermann,Rückzahlung Essen,12.50"},
       {{"26.11.2025", -500, "Bestellung 4711 Kopfhörer", "Muster Shop"},
        {"27.11.2025", 1250, "Rückzahlung Essen", "Erika Mustermann"}},
       {}},
      {"titles padded with blanks, under every context",
       E::Win1252,
       "Ohne",
       {"\" Datum \";\"Buchungstext  \";\" Empfänger\";\" Betrag \"",
        "\"01.12.25\";\"Strom\";\"Stadtwerke\";\"-85,00\"",
        "\"02.12.25\";\"Lohn\";\"Muster GmbH\";\"2.000,00\""},
       {{"01.12.2025", -8500, "Strom", "Stadtwerke"}, {"02.12.2025", 200000, "Lohn", "Muster GmbH"}},
       {}},
      {"dates day first with dashes, under every context",
       E::Utf8Bom,
       "Ohne",
       {"Datum;Buchungstext;Betrag", "28-11-2025;Miete;-750,00", "1-12-2025;Lohn;2.000,00"},
       {{"28.11.2025", -75000, "Miete", ""}, {"01.12.2025", 200000, "Lohn", ""}},
       {}},
      {"a column writing amounts both ways is unclear",
       E::Utf8Bom,
       "Sonstige",
       {"Datum;Verwendungszweck;Betrag", "01.03.2024;Miete;-1.234,56", "02.03.2024;Strom;-5.00",
        "03.03.2024;Bonus;100"},
       // A whole amount reads the same with either mark.
       {{"03.03.2024", 10000, "Bonus", ""}},
       {"„-1.234,56“: die Spalte schreibt Beträge mit Dezimalkomma und mit Dezimalpunkt",
        "„-5.00“: die Spalte schreibt Beträge mit Dezimalkomma und mit Dezimalpunkt"}},
      {"thousands points without decimals, and a third decimal among decimal points",
       E::Utf8Bom,
       "Ohne",
       {"Datum;Buchungstext;Betrag", "01.03.2024;Auto;-1.234", "02.03.2024;Lohn;2.000"},
       {{"01.03.2024", -123400, "Auto", ""}, {"02.03.2024", 200000, "Lohn", ""}},
       {}},
      {"a third decimal among decimal points",
       E::Utf8Bom,
       "Ohne",
       {"Datum;Buchungstext;Betrag", "01.03.2024;Auto;-1.234", "02.03.2024;Lohn;5.00"},
       {{"02.03.2024", 500, "Lohn", ""}},
       {"„-1.234“ hat mehr als zwei Nachkommastellen"}},
      // Balances and blocks.
      {"balance lines wherever the bank puts them",
       E::Win1252,
       "Sonstige",
       {"Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag;Währung",
        "01.03.2024;01.03.2024;;Alter Kontostand;1.000,00;EUR",
        "02.03.2024;02.03.2024;Stadtwerke;Strom;-85,00;EUR",
        "03.03.2024;03.03.2024;Kreditkarte;Saldo Abrechnung Februar;-120,00;EUR",
        "31.03.2024;31.03.2024;;Neuer Kontostand;795,00;EUR", "Saldo;;795,00;EUR",
        "Kontostand;31.03.2024;795,00", "Endsaldo;;;;795,00;EUR", "Schlusssaldo 31.03.2024;;;;795,00;EUR",
        "Kontostand vom 31.03.2024:;795,00 €"},
       {{"02.03.2024", -8500, "Strom", "Stadtwerke"},
        {"03.03.2024", -12000, "Saldo Abrechnung Februar", "Kreditkarte"}},
       {"„Alter Kontostand“ ist ein Kontostand", "„Neuer Kontostand“ ist ein Kontostand",
        "„Saldo“ ist ein Kontostand", "„Kontostand“ ist ein Kontostand", "„Endsaldo“ ist ein Kontostand",
        "„Schlusssaldo 31.03.2024“ ist ein Kontostand", "„Kontostand vom 31.03.2024:“ ist ein Kontostand"}},
      {"card transactions below their own caption and title line",
       E::Win1252,
       "Sonstige",
       {"Buchungstag;Valuta;Empfänger;Verwendungszweck;Betrag",
        "01.03.2024;01.03.2024;Stadtwerke;Strom;-85,00", "02.03.2024;02.03.2024;Muster GmbH;Lohn;2.000,00",
        "", "Kreditkartenumsätze Karte 4711 **** 1234", "",
        "Belegdatum;Eingangstag;Beschreibung;Betrag (EUR);Ursprünglicher Betrag",
        "03.03.2024;04.03.2024;Hotel Berlin;-120,00;", "05.03.2024;06.03.2024;Restaurant;-45,50;"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"}, {"02.03.2024", 200000, "Lohn", "Muster GmbH"}},
       {"gehört zum weiteren Block „Kreditkartenumsätze Karte 4711 **** 1234“",
        "gehört zum weiteren Block „Kreditkartenumsätze Karte 4711 **** 1234“",
        "gehört zum weiteren Block „Kreditkartenumsätze Karte 4711 **** 1234“",
        "gehört zum weiteren Block „Kreditkartenumsätze Karte 4711 **** 1234“"}},
      {"a second block without caption is named by its title line",
       E::Utf8Bom,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag", "01.03.2024;Stadtwerke;Strom;-85,00",
        "Belegdatum;Buchungsdatum;Beschreibung;Betrag;Karte",
        "03.03.2024;04.03.2024;Hotel Berlin;-120,00;4711"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"}},
       {"gehört zum weiteren Block „Belegdatum; Buchungsdatum; Beschreibung; …“",
        "gehört zum weiteren Block „Belegdatum; Buchungsdatum; Beschreibung; …“"}},
      {"a second block with the same title line is read",
       E::Utf8Bom,
       "Sonstige",
       {"Buchungstag;Empfänger;Verwendungszweck;Betrag", "01.03.2024;Stadtwerke;Strom;-85,00", "",
        "Unterkonto Sparen", "Buchungstag;Empfänger;Verwendungszweck;Betrag",
        "02.03.2024;Muster GmbH;Lohn;2.000,00"},
       {{"01.03.2024", -8500, "Strom", "Stadtwerke"}, {"02.03.2024", 200000, "Lohn", "Muster GmbH"}},
       {"Kopfzeile des weiteren Blocks „Unterkonto Sparen“",
        "Kopfzeile des weiteren Blocks „Unterkonto Sparen“"}},
  };
  // Two of the cases need filled fields to be compared with titles, not fields with fields. Where
  // the title line ends with a separator, a row with a separator in its payee's name can reach the
  // same number of fields. Six filled fields under five titles, or five under four, give it away;
  // otherwise the 4711 of the purpose would stand in the amount's column.
  for (const Case& c : cases)
    ExpectImport(c.name, Encoded(c.lines, c.encoding), c.context, c.booked, c.refused);
  // "Unicode text" of spreadsheet programs: UTF-16 with a byte-order mark, either byte order.
  for (const E encoding : {E::Utf16LE, E::Utf16BE})
    ExpectImport(
        encoding == E::Utf16LE ? "UTF-16 LE" : "UTF-16 BE",
        Encoded({"Buchungstag;Empfänger;Verwendungszweck;Betrag", "01.03.2024;Bäckerei Größ;Brötchen;-4,20"},
                encoding),
        "Sonstige", {{"01.03.2024", -420, "Brötchen", "Bäckerei Größ"}}, {});
}

// The contexts that write their own titles put them above a file's first booking, whether the
// file has a title line or not.
TEST(StatementBookingsTest, FixedTitlesNeverTakeTheFirstBookingsRow) {
  // A file and a context that supplies titles of its own. The second case has the same bookings as
  // the first below a title line of the file, and that line must be neither booked nor reported as
  // refused.
  struct Case {
    const char* name;
    QString context;
    QStringList lines;
  } cases[] = {
      {"LBB without title line",
       "Landesbank Berlin (LBB)",
       {"1;01.12.2025;01.12.2025;Strom;-85,00;;-85,00", "2;02.12.2025;02.12.2025;Lohn;2.000,00;;2.000,00"}},
      {"LBB with its own title line",
       "Landesbank Berlin (LBB)",
       {"Nr;Buchungstag;Valuta;Text;Brutto;Kurs;Umsatz", "1;01.12.2025;01.12.2025;Strom;-85,00;;-85,00",
        "2;02.12.2025;02.12.2025;Lohn;2.000,00;;2.000,00"}},
      {"Erste Bank without title line",
       "Erste Bank (Österreich)",
       {"01.12.2025;Wien;1;Strom;;-85,00", "02.12.2025;Wien;2;Lohn;;2.000,00"}},
      {"PSK without title line",
       "PSK Bank (Österreich)",
       {"1;Strom;11;01.12.2025;-85,00;", "2;Lohn;12;02.12.2025;2.000,00;"}},
  };
  // One expectation serves the four cases, which hold the same two bookings in three column
  // layouts. If the context wrote its titles over the first line instead of above it, a file
  // without title line would lose the -85,00 and give one booking. The party is empty, as these
  // layouts have no column for it.
  for (const Case& c : cases)
    ExpectImport(c.name, Encoded(c.lines, TEncoding::Win1252), c.context,
                 {{"01.12.2025", -8500, "Strom", ""}, {"02.12.2025", 200000, "Lohn", ""}}, {});
}

// A statement whose amounts carry no sign at all, beside a transaction type: where a type names a
// debit ("Lastschrift"), the amounts are sizes and each type says its side; a type that goes
// either way or a return is refused with its reason. Amounts with signs keep them, and a column of
// credits only stays income.
TEST(StatementBookingsTest, AmountsWithoutSignTakeTheirSideFromTheTransactionType) {
  // In the first case eight rows are booked and three refused: 85,00 as "Lastschrift" gives -8500
  // and 1.012,50 as "GUTSCHRIFT" gives 101250. The side comes from the type and not from the
  // purpose, so the "Folgelastschrift" for a "Rentenversicherung" is -9900, although the type
  // "Gehalt/Rente" is income.
  struct Case {
    const char* what;
    QString context;
    QList<QStringList> rows;  // Buchungstag, Buchungsart, Verwendungszweck, Betrag
    // In the second case minus signs show that the column writes its sides itself, so the 85,00
    // without sign stays an income of 8500 even beside "Lastschrift". In the third case no type
    // names a debit, and 20,00 and 1,00 are booked as income.
    QList<qint64> cents;      // of the rows booked, in order
    QStringList refused;      // the reasons of the others, in order
  } cases[] = {
      {"the sides by type",
       "Sonstige",
       {{"01.03.2024", "Lastschrift", "Strom", "85,00"},
        {"02.03.2024", "GUTSCHRIFT", "Erstattung Amt", "1.012,50"},
        {"03.03.2024", "Kartenzahlung", "REWE", "12,34"},
        {"04.03.2024", "Gehalt/Rente", "Lohn März", "2.100,00"},
        {"05.03.2024", "Folgelastschrift", "Rentenversicherung", "99,00"},
        {"06.03.2024", "Gutschr. Überweisung", "Max", "20,00"},
        {"07.03.2024", "Bargeldauszahlung", "Automat", "50,00"},
        {"08.03.2024", "Dauerauftrag", "Miete", "750,00"},
        {"09.03.2024", "Überweisung", "Verein", "30,00"},
        {"10.03.2024", "Rücklastschrift", "Strom", "85,00"},
        {"11.03.2024", "", "Zinsen", "1,00"}},
       {-8500, 101250, -1234, 210000, -9900, 2000, -5000, -75000},
       {"„30,00“ hat kein Vorzeichen, und die Umsatzart „Überweisung“ sagt nicht",
        "„85,00“ hat kein Vorzeichen, und die Umsatzart „Rücklastschrift“ sagt nicht",
        "„1,00“ hat kein Vorzeichen und keine Umsatzart"}},
      {"signed amounts keep their signs",
       "Sonstige",
       {{"01.03.2024", "Lastschrift", "Strom", "-85,00"},
        {"02.03.2024", "Lastschrift", "Strom zurück", "85,00"},
        {"03.03.2024", "Überweisung", "Verein", "-30,00"}},
       {-8500, 8500, -3000},
       {}},
      {"no debit among the types: income as before",
       "Sonstige",
       {{"01.03.2024", "Gutschrift", "Max", "20,00"}, {"02.03.2024", "Zinsen", "Bank", "1,00"}},
       {2000, 100},
       {}},
  };
  for (const Case& c : cases) {
    // Puts the shared title line above the rows of the case. The element type is spelled out so
    // that the inner braces make one row of four titles.
    TImportGrid grid =
        GridOf(QList<QStringList>{{"Buchungstag", "Buchungsart", "Verwendungszweck", "Betrag"}} + c.rows);
    ApplyImportContext(grid, c.context, 2024);
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
    QList<qint64> cents;
    QStringList refused;
    for (const TStatementRow& row : plan.Rows) {
      if (row.Bookable())
        cents << row.Amount.Cents();
      else
        refused << row.Problem;
    }
    EXPECT_EQ(cents, c.cents) << c.what;
    // Ends the test before the loop below could index past the shorter list, and prints the
    // reasons that did come.
    ASSERT_EQ(refused.size(), c.refused.size()) << c.what << ": " << refused.join(" | ").toStdString();
    // startsWith() lets an expected text stop in mid-sentence but ties it to the beginning of the
    // reason, where the amount is quoted. A match thus also tells that the right row was refused.
    for (int i = 0; i < refused.size(); ++i)
      EXPECT_TRUE(refused[i].startsWith(c.refused[i])) << c.what << ": " << refused[i].toStdString();
  }
  // Under "Ohne" the column titled "Umsatzart" says the side too.
  auto konto = MakeKonto({});
  // No context is applied here: the plan itself has to connect the column "Umsatzart" with an
  // amount that has no sign. A single row is enough to make 85,00 an expense of 8500 cents.
  const TStatementPlan plan = PlanStatementBookings(GridOf({{"Datum", "Umsatzart", "Buchungstext", "Betrag"},
                                                            {"01.03.2024", "Lastschrift", "Strom", "85,00"}}),
                                                    "", *konto, 2024);
  ASSERT_EQ(plan.Rows.size(), 1);
  EXPECT_EQ(plan.Rows[0].Amount.Cents(), -8500);
}

// Titles as the banks write them: case, umlauts, currency and gender forms do not matter.
TEST(StatementBookingsTest, SonstigeTitlesTheColumnsItFound) {
  // The titles of a file and those put in their place, column by column. "Buchungstext" stays the
  // text where no purpose column exists, as in the second case, but becomes "Umsatzart" beside
  // "Verwendungszweck 1" in the third. The value date becomes "Datum" where no booking date
  // exists, and "Wertstellung" beside one.
  struct Case {
    QStringList titles, given;
  } cases[] = {
      {{" BUCHUNGSTAG ", "Valutadatum", "Betrag (EUR)", "Zahlungsempfaenger*in", "verwendungszweck"},
       {"Datum", "Wertstellung", "Betrag", "Empfänger", "Buchungstext"}},
      {{"Valuta", "Umsatz in EUR", "Zahlungspflichtige*r", "Buchungstext"},
       {"Datum", "Betrag", "Empfänger", "Buchungstext"}},
      {{"Datum", "Buchungstext", "Verwendungszweck 1", "Verwendungszweck 2", "Betrag [€]", "Name"},
       {"Datum", "Umsatzart", "Buchungstext", "Buchungstext", "Betrag", "Empfänger"}},
      {{"Wertstellung", "Ausgang", "Eingang", "Kategorie", "Konto"},
       {"Datum", "Aus", "Ein", "Kategorie", "Konto"}},
  };
  for (const Case& c : cases) {
    // The grid is a title line without rows, so the result can follow from the titles alone and
    // not from the content of the columns.
    TImportGrid grid = GridOf({c.titles});
    ApplyImportContext(grid, "Sonstige", 2024);
    QStringList given;
    for (int col = 0; col < grid.ColCount(); ++col) given << grid.Cell(col, 0);
    EXPECT_EQ(given, c.given) << c.titles.join('|').toStdString();
  }
  // Several purpose columns make one text.
  auto konto = MakeKonto({});
  // Both purpose columns get the title "Buchungstext", as in the third case above, and the plan
  // joins their cells in column order with a blank between them.
  TImportGrid grid = GridOf({{"Buchungstag", "Verwendungszweck 1", "Verwendungszweck 2", "Betrag"},
                             {"01.03.2024", "Rechnung 17", "Kunde 4711", "-1,00"}});
  ApplyImportContext(grid, "Sonstige", 2024);
  // value(0) yields an empty row if the plan has none, so such a failure shows as a wrong text and
  // not as an access beyond the list.
  EXPECT_EQ(PlanStatementBookings(grid, "", *konto, 2024).Rows.value(0).Buchungstext,
            "Rechnung 17 Kunde 4711");
}

// A booking of either date counts, whichever date an earlier import took.
TEST(StatementBookingsTest, ABookingOnTheValueDateCountsAsBooked) {
  auto konto = MakeKonto({{"1", "02.03.2024", "Miete", "", "", "750,00"}});
  TImportGrid grid = GridOf({{"Buchungstag", "Valuta", "Verwendungszweck", "Betrag"},
                             {"01.03.2024", "02.03.2024", "Miete", "-750,00"},
                             {"01.03.2024", "01.03.2024", "Miete", "-750,00"}});
  ApplyImportContext(grid, "Sonstige", 2024);
  const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
  ASSERT_EQ(plan.Rows.size(), 2);
  // The booking of 02.03. is found through the value date of row 0, yet the row keeps its booking
  // day, 01.03., as Datum. Row 1 has the same text and amount, but both its dates are 01.03., so
  // it is no exact match.
  EXPECT_TRUE(plan.Rows[0].Duplicate);
  EXPECT_EQ(plan.Rows[0].Datum, "01.03.2024");
  EXPECT_FALSE(plan.Rows[1].Duplicate) << "one booking absorbs one row";
}

// A savings bank's statement imported under "Sonstige" and under "Sparkasse (KölnBonn)": the contexts
// take different dates, but either way the purpose is the text, and a second import is recognised.
TEST(StatementBookingsTest, TheDuplicateCheckHoldsAcrossContexts) {
  // The two dates differ in both rows: 01.03. and 04.03. in the first, 05.03. and 06.03. in the
  // second. A check against a single date would miss a booking that the other context had stored
  // under the other date. The second row has no purpose, so the contexts must also agree on what
  // stands in for it.
  const QStringList lines{
      "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";\"Verwendungszweck\";"
      "\"Begünstigter/Zahlungspflichtiger\";\"Betrag\";\"Waehrung\"",
      "\"DE11370501980000000000\";\"01.03.24\";\"04.03.24\";\"FOLGELASTSCHRIFT\";\"Beitrag Fitness März\";"
      "\"Sportpark GmbH\";\"-29,90\";\"EUR\"",
      "\"DE11370501980000000000\";\"05.03.24\";\"06.03.24\";\"GUTSCHR. UEBERWEISUNG\";\"\";"
      "\"Max Mustermann\";\"20,00\";\"EUR\""};
  // Reads the lines afresh under the given context and plans them against the account as it
  // stands, so a second call shows what the first import has changed. ASSERT_TRUE returns without
  // a value and cannot be used in a lambda that returns a plan, hence EXPECT_TRUE.
  const auto plan = [&lines](const QString& context, const TCSVTableList& konto) {
    TImportGrid grid;
    EXPECT_TRUE(ReadDelimitedLines(grid, lines, u';', true));
    ApplyImportContext(grid, context, 2024);
    return PlanStatementBookings(grid, "", konto, 2024);
  };
  const QString sonstige = "Sonstige", sparkasse = "Sparkasse (KölnBonn)";
  // Runs both orders, because one context might recognise the bookings of the other without the
  // reverse being true.
  for (const auto& [first, second] : {std::pair{sonstige, sparkasse}, std::pair{sparkasse, sonstige}}) {
    auto konto = MakeKonto({});
    const TStatementPlan before = plan(first, *konto);
    ASSERT_EQ(before.BookableCount(), 2) << first.toStdString();
    // The purpose is the text; the transaction type only stands in for an empty one.
    EXPECT_EQ(before.Rows[0].Buchungstext, "Beitrag Fitness März") << first.toStdString();
    EXPECT_EQ(before.Rows[1].Buchungstext, "GUTSCHR. UEBERWEISUNG") << first.toStdString();
    // Stores the two rows with the date and the text the first context chose. The plan below then
    // meets the same account under the other context.
    CommitStatementBookings(*konto, before);
    const TStatementPlan again = plan(second, *konto);
    ASSERT_EQ(again.Rows.size(), 2);
    EXPECT_TRUE(again.Rows[0].Duplicate) << first.toStdString() << ", then " << second.toStdString();
    EXPECT_TRUE(again.Rows[1].Duplicate) << first.toStdString() << ", then " << second.toStdString();
  }
}

// Rows the bank has not booked yet, as German banks' exports mark them, are named and left out:
// the next statement holds them booked, with their booking day.
TEST(StatementBookingsTest, PendingRowsAreNamedAndNotBooked) {
  // One way of marking a pending row. The mark may stand in an Info or Status column, in place of
  // the booking day or as the transaction type. An empty booking day beside a filled value date
  // counts as a mark too, so such a row is not reported as one without a date.
  struct Case {
    const char* bank;
    QString context;
    QStringList titles;
    QList<QStringList> rows;
    // One flag per row, in the order of the rows. The third row of the first case has a booking
    // day and is pending all the same, because its Info column says "Umsatz vorgemerkt".
    QList<bool> pending;
  } cases[] = {
      {"savings bank, Info column",
       "Sparkasse (KölnBonn)",
       {"Auftragskonto", "Buchungstag", "Valutadatum", "Buchungstext", "Verwendungszweck",
        "Beguenstigter/Zahlungspflichtiger", "Betrag", "Waehrung", "Info"},
       {{"DE1", "", "05.03.24", "KARTENZAHLUNG", "Tankstelle", "Aral", "-99,80", "EUR", "Umsatz vorgemerkt"},
        {"DE1", "04.03.24", "04.03.24", "LASTSCHRIFT", "Strom", "Stadtwerke", "-85,00", "EUR",
         "Umsatz gebucht"},
        {"DE1", "03.03.24", "03.03.24", "LASTSCHRIFT", "Möbel", "Möbelhaus", "-1.143,41", "EUR",
         "Umsatz vorgemerkt"}},
       {true, false, true}},
      {"savings bank under Sonstige",
       "Sonstige",
       {"Auftragskonto", "Buchungstag", "Valutadatum", "Buchungstext", "Verwendungszweck",
        "Beguenstigter/Zahlungspflichtiger", "Betrag", "Waehrung", "Info"},
       {{"DE1", "05.03.24", "05.03.24", "KARTENZAHLUNG", "Tankstelle", "Aral", "-99,80", "EUR",
         "Umsatz vorgemerkt"},
        {"DE1", "04.03.24", "04.03.24", "LASTSCHRIFT", "Strom", "Stadtwerke", "-85,00", "EUR",
         "Umsatz gebucht"}},
       {true, false}},
      {"direct bank, Status column",
       "Sonstige",
       {"Buchungsdatum", "Wertstellung", "Status", "Zahlungspflichtige*r", "Zahlungsempfänger*in",
        "Verwendungszweck", "Umsatztyp", "Betrag (€)"},
       {{"05.03.24", "05.03.24", "Vorgemerkt", "Erika", "Aral", "Tanken", "Ausgang", "-99,80 €"},
        {"04.03.24", "04.03.24", "Gebucht", "Erika", "Stadtwerke", "Strom", "Ausgang", "-85,00 €"}},
       {true, false}},
      {"bank writing \"offen\" as the booking day",
       "Sonstige",
       {"Buchungstag", "Wertstellung (Valuta)", "Vorgang", "Buchungstext", "Umsatz in EUR"},
       {{"offen", "05.03.2024", "Visa-Umsatz", "Aral Tankstelle", "-99,80"},
        {"04.03.2024", "04.03.2024", "Lastschrift", "Strom", "-85,00"}},
       {true, false}},
      {"bank writing \"vorgemerkt\" as the booking day",
       "Sonstige",
       {"Buchungstag", "Valuta", "Verwendungszweck", "Betrag"},
       {{"vorgemerkt", "05.03.2024", "Tanken", "-99,80"}, {"04.03.2024", "04.03.2024", "Strom", "-85,00"}},
       {true, false}},
      {"empty booking day beside the value day",
       "Sonstige",
       {"Buchungstag", "Valuta", "Verwendungszweck", "Betrag"},
       {{"", "05.03.2024", "Tanken", "-99,80"}, {"04.03.2024", "04.03.2024", "Strom", "-85,00"}},
       {true, false}},
      {"transaction type \"Vormerkung\"",
       "Sonstige",
       {"Buchungstag", "Valuta", "Umsatzart", "Verwendungszweck", "Betrag"},
       {{"05.03.2024", "05.03.2024", "Vormerkung", "Tanken", "-99,80"},
        {"04.03.2024", "04.03.2024", "Lastschrift", "Strom", "-85,00"}},
       {true, false}},
      {"status \"offen\"",
       "Ohne",
       {"Datum", "Buchungstext", "Betrag", "Status"},
       {{"05.03.2024", "Tanken", "-99,80", "offen"}, {"04.03.2024", "Strom", "-85,00", "gebucht"}},
       {true, false}},
      {"payment service, status \"Ausstehend\"",
       "Sonstige",
       {"Datum", "Name", "Typ", "Status", "Brutto", "Gebühr", "Netto"},
       {{"05.03.2024", "Muster Shop", "Zahlung", "Ausstehend", "-10,00", "0,00", "-10,00"},
        {"04.03.2024", "Muster Shop", "Zahlung", "Abgeschlossen", "-20,00", "0,00", "-20,00"}},
       {true, false}},
      {"\"ausstehend\" as text",
       "Ohne",
       {"Datum", "Buchungstext", "Betrag"},
       {{"05.03.2024", "ausstehend", "-1,00"}},
       {false}},
      // Texts, payees and categories are words, never a mark; "offen" is one only as a status.
      {"\"offen\" as text, payee or category",
       "Ohne",
       {"Datum", "Buchungstext", "Empfänger", "Kategorie", "Betrag"},
       {{"05.03.2024", "offen", "Offen GmbH", "", "-1,00"},
        {"05.03.2024", "Rechnung", "offen", "", "-2,00"},
        {"05.03.2024", "Rechnung", "", "offen", "-3,00"}},
       {false, false, false}},
  };
  for (const Case& c : cases) {
    // The list starts with the titles as row 0, and << then appends the rows of the case one by
    // one behind them.
    QList<QStringList> rows{c.titles};
    rows << c.rows;
    TImportGrid grid = GridOf(rows);
    ApplyImportContext(grid, c.context, 2024);
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
    // The loop uses one index for the plan and the flags, so the sizes have to agree first. The
    // count also shows that a pending row stays in the plan with its reason and is not dropped as
    // a blank row is.
    ASSERT_EQ(plan.Rows.size(), c.pending.size()) << c.bank;
    for (int i = 0; i < plan.Rows.size(); ++i) {
      const TStatementRow& row = plan.Rows[i];
      EXPECT_EQ(row.Pending, c.pending[i]) << c.bank << ", row " << i << ": " << row.Problem.toStdString();
      // The reason is the same however the bank marked the row. A row that is not pending must be
      // bookable outright, so a refusal for some other cause cannot pass unnoticed.
      if (c.pending[i])
        EXPECT_EQ(row.Problem, "vorgemerkt, noch nicht gebucht") << c.bank << ", row " << i;
      else
        EXPECT_TRUE(row.Bookable()) << c.bank << ", row " << i << ": " << row.Problem.toStdString();
    }
  }
}

// Next month's statement holds the pending rows of this month booked: each is booked once.
TEST(StatementBookingsTest, APendingRowIsBookedOnceWhenTheBankHasBookedIt) {
  const QStringList titles{"Auftragskonto",    "Buchungstag", "Valutadatum",
                           "Verwendungszweck", "Betrag",      "Info"};
  // Plans one month's rows under the savings bank's context. The titles are put in front here, so
  // the two statements of the test have the same layout.
  const auto plan = [&titles](const QList<QStringList>& rows, const TCSVTableList& konto) {
    TImportGrid grid = GridOf(QList<QStringList>{titles} + rows);
    ApplyImportContext(grid, "Sparkasse (KölnBonn)", 2024);
    return PlanStatementBookings(grid, "", konto, 2024);
  };
  auto konto = MakeKonto({});
  // In the first statement the fuel has no booking day and is marked as pending, so just the
  // electricity is booked. Nothing of the pending row reaches the account, or the row could count
  // as a duplicate of itself a month later.
  CommitStatementBookings(*konto, plan({{"DE1", "", "30.03.24", "Tanken", "-99,80", "Umsatz vorgemerkt"},
                                        {"DE1", "28.03.24", "28.03.24", "Strom", "-85,00", "Umsatz gebucht"}},
                                       *konto));
  ASSERT_EQ(konto->DataList.Count(), 1);
  // The fuel now has its booking day, 02.04., and finds no booking of 99,80, so it can be booked.
  // The electricity is listed again and meets its own booking. That is why the commit below
  // returns 1 for two rows.
  const TStatementPlan next = plan({{"DE1", "02.04.24", "02.04.24", "Tanken", "-99,80", "Umsatz gebucht"},
                                    {"DE1", "28.03.24", "28.03.24", "Strom", "-85,00", "Umsatz gebucht"}},
                                   *konto);
  EXPECT_EQ(CommitStatementBookings(*konto, next), 1);
  // The records stand in the order in which they were booked, not in the order of the second
  // statement, where the fuel comes first.
  EXPECT_EQ(Appended(*konto, 0, "Buchungstext"), (QStringList{"Strom", "Tanken"}));
}

// A booking whose text the user edited (or that he booked by hand a few days off) is not booked
// again unasked: a row of its amount near either date of the statement waits for his tick.
TEST(StatementBookingsTest, ARowOfTheSameAmountAFewDaysOffIsAPossibleDuplicate) {
  // A booking in the account and a statement's row of a similar payment. Five days apart is still
  // near and six is not: from 29.02.2024 it is five days to 05.03. and six to 06.03. One near date
  // is enough: a booking of 02.03. is ten days from the booking day 12.03. but one day from the
  // value date 01.03.
  struct Case {
    const char* what;
    // Aus comes before Ein here, the other way round than in MakeKonto, so the call below swaps
    // them. In each case one of the two is empty and thereby gives the side of the booking.
    QString bookingDate, bookingAus, bookingEin;
    QStringList row;  // Buchungstag, Valuta, Verwendungszweck, Betrag
    // Amount and side have to match exactly, however near the day is: 750,01 against 750,00, or an
    // income against an expense of the same size, is not even a possible duplicate.
    bool possible;
  } cases[] = {
      {"the text shortened",
       "01.03.2024",
       "750,00",
       "",
       {"01.03.2024", "01.03.2024", "EREF+4711 SVWZ+Miete März Whg 3", "-750,00"},
       true},
      {"five days before",
       "24.02.2024",
       "750,00",
       "",
       {"29.02.2024", "29.02.2024", "Miete", "-750,00"},
       true},
      {"five days after", "05.03.2024", "750,00", "", {"29.02.2024", "29.02.2024", "Miete", "-750,00"}, true},
      {"six days apart", "06.03.2024", "750,00", "", {"29.02.2024", "29.02.2024", "Miete", "-750,00"}, false},
      {"near the value day only",
       "02.03.2024",
       "750,00",
       "",
       {"12.03.2024", "01.03.2024", "Miete", "-750,00"},
       true},
      {"a cent more", "01.03.2024", "750,01", "", {"01.03.2024", "01.03.2024", "Miete", "-750,00"}, false},
      {"the other side", "01.03.2024", "", "750,00", {"01.03.2024", "01.03.2024", "Miete", "-750,00"}, false},
  };
  for (const Case& c : cases) {
    auto konto = MakeKonto({{"1", c.bookingDate, "Miete März", "", c.bookingEin, c.bookingAus}});
    TImportGrid grid = GridOf({{"Buchungstag", "Valuta", "Verwendungszweck", "Betrag"}, c.row});
    ApplyImportContext(grid, "Sonstige", 2024);
    // Not const, because the row is ticked further down as the user would tick it.
    TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
    ASSERT_EQ(plan.Rows.size(), 1) << c.what;
    // A reference into the plan, so that Confirmed set through it reaches the commit. With a copy
    // the plan's own row would stay unticked, and nothing would be booked.
    TStatementRow& row = plan.Rows[0];
    EXPECT_EQ(row.PossibleDuplicate, c.possible) << c.what;
    // The stored text "Miete März" equals the text of none of these rows, so none is an exact
    // duplicate, even on the same day.
    EXPECT_FALSE(row.Duplicate) << c.what;
    EXPECT_EQ(row.Bookable(), !c.possible) << c.what;
    if (!c.possible)
      continue;
    // The reason quotes the date and the text of the booking in the account, not those of the row,
    // so that the user can find the booking and compare.
    EXPECT_EQ(row.Problem, "möglicherweise bereits gebucht: " + c.bookingDate + " „Miete März“") << c.what;
    // Ticked, it is booked after all.
    row.Confirmed = true;
    EXPECT_TRUE(row.Bookable()) << c.what;
    // The tick is enough: the same plan is committed without planning anew, and the record is
    // added beside the similar one.
    EXPECT_EQ(CommitStatementBookings(*konto, plan), 1) << c.what;
  }
}

// The parts of a split booking, as the search window exports them, are booked already: a file of
// them imported again books nothing twice. A row of a part's amount a few days off is no
// possible duplicate: a statement's row is a whole booking.
TEST(StatementBookingsTest, ThePartsOfASplitBookingCountAsBooked) {
  // An expense of 100,00 with parts of 30,00 and 70,00, and an income of 2.000,00 with parts of
  // 1.800,00 and 200,00. A part stores person, text, category and amount but neither a date nor a
  // side, so both have to come from the booking it belongs to.
  auto konto = MakeKonto({{"1", "01.03.2024", "Einkauf", "Splittbuchung", "", "100,00"},
                          {"2", "01.03.2024", "Lohn", "Splittbuchung", "2.000,00", ""}});
  konto->sfc("Splittbuchung",
             JoinSplitField({{"", "Brot", "Lebensmittel", "30,00"}, {"", "Seife", "Haushalt", "70,00"}}), 0);
  konto->sfc("Splittbuchung",
             JoinSplitField({{"", "Gehalt", "Einkommen", "1.800,00"}, {"", "Zulage", "Einkommen", "200,00"}}),
             1);
  // The first three rows are parts, and the fourth is the whole of the first booking. Parts and
  // whole count side by side, although the rows of 30,00, 70,00 and 100,00 together make twice the
  // money of that booking.
  const TStatementPlan plan = PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Betrag"},
                                                            {"01.03.2024", "Brot", "-30,00"},
                                                            {"01.03.2024", "seife", "-70,00"},
                                                            {"01.03.2024", "Zulage", "200,00"},
                                                            {"01.03.2024", "Einkauf", "-100,00"},
                                                            {"01.03.2024", "Brot", "30,00"},
                                                            {"03.03.2024", "Brot", "-30,00"}}),
                                                    "", *konto, 2024);
  QList<bool> duplicates, bookable;
  for (const TStatementRow& row : plan.Rows) {
    duplicates << row.Duplicate;
    bookable << row.Bookable();
  }
  // The fifth row has the bread's text, day and amount but is income, while the bread is part of
  // an expense. The sixth is on the right side but two days late.
  EXPECT_EQ(duplicates, (QList<bool>{true, true, true, true, false, false}));
  // The exact opposite of the list above. For the last row this also shows that it is not held
  // back as a possible duplicate, although a part with its text and amount lies two days away.
  EXPECT_EQ(bookable, (QList<bool>{false, false, false, false, true, true}));
}

// Each booking stands for one row: an exact duplicate takes its booking first, two equal rows
// against one booking make one possible duplicate, and the nearest booking is the one named.
TEST(StatementBookingsTest, ABookingStandsForOneRowOnly) {
  const QStringList titles{"Datum", "Buchungstext", "Betrag"};
  auto konto = MakeKonto({{"1", "01.03.2024", "Kaffee", "", "", "3,50"}});
  // Two equal rows, one day after the booking and with its amount but another text. Row 0 takes
  // the booking as its possible duplicate. None is left for row 1, which can be booked, so
  // BookableCount() is 1.
  TStatementPlan twice = PlanStatementBookings(
      GridOf({titles, {"02.03.2024", "Café Kaffee", "-3,50"}, {"02.03.2024", "Café Kaffee", "-3,50"}}), "",
      *konto, 2024);
  ASSERT_EQ(twice.Rows.size(), 2);
  EXPECT_TRUE(twice.Rows[0].PossibleDuplicate);
  EXPECT_FALSE(twice.Rows[1].PossibleDuplicate);
  EXPECT_EQ(twice.BookableCount(), 1);

  // The exact duplicate comes later in the statement and still takes the booking.
  const TStatementPlan exact = PlanStatementBookings(
      GridOf({titles, {"02.03.2024", "Café Kaffee", "-3,50"}, {"01.03.2024", "Kaffee", "-3,50"}}), "", *konto,
      2024);
  ASSERT_EQ(exact.Rows.size(), 2);
  // If the rows were settled one after the other, row 0 would take the booking, and the true
  // duplicate in row 1 would be booked again. Exact matches therefore have to be found for the
  // whole statement before near ones are looked for.
  EXPECT_FALSE(exact.Rows[0].PossibleDuplicate);
  EXPECT_TRUE(exact.Rows[0].Bookable());
  EXPECT_TRUE(exact.Rows[1].Duplicate);

  // Both bookings have the row's amount and lie within five days of 01.03.2024: 26.02. is four
  // days away, as the month has a 29th, and 03.03. is two.
  auto two = MakeKonto(
      {{"1", "26.02.2024", "Miete alt", "", "", "750,00"}, {"2", "03.03.2024", "Miete", "", "", "750,00"}});
  const TStatementPlan nearest =
      PlanStatementBookings(GridOf({titles, {"01.03.2024", "SVWZ+Miete", "-750,00"}}), "", *two, 2024);
  ASSERT_EQ(nearest.Rows.size(), 1);
  // The nearer booking is named although it stands second in the account, so the order of the
  // records does not decide.
  EXPECT_EQ(nearest.Rows[0].Problem, "möglicherweise bereits gebucht: 03.03.2024 „Miete“");
}

// Receipt numbers are counted in 64 bits.
TEST(StatementBookingsTest, ReceiptNumbersBeyondTwoToThe31stGoOnCounting) {
  // 2147483647 is the largest signed 32-bit number. The next receipt has to be 2147483648 and must
  // not wrap round to a negative number.
  auto konto = MakeKonto({{"2147483647", "01.01.2024", "alt", "", "", "1,00"}});
  CommitStatementBookings(
      *konto, PlanStatementBookings(GridOf({{"Datum", "Betrag"}, {"01.03.2024", "1"}}), "", *konto, 2024));
  EXPECT_EQ(konto->gfc("Beleg", 1), "2147483648");
  auto big = MakeKonto({{"5000000000", "01.01.2024", "alt", "", "", "1,00"}});
  // NextBelegNr gives the highest number of the account plus one. 5000000000 is too large even for
  // an unsigned 32-bit number, so reading the stored number needs the wide type as much as
  // counting on does.
  EXPECT_EQ(NextBelegNr(*big), 5000000001LL);
}

// A statement whose rows would take the receipt numbers past the largest 64-bit number books none.
TEST(StatementBookingsTest, AStatementBeyondTheLastReceiptNumberBooksNothing) {
  auto konto = MakeKonto({{"9223372036854775806", "01.01.2024", "alt", "", "", "1,00"}});
  const TImportGrid two = GridOf({{"Datum", "Betrag"}, {"01.03.2024", "1"}, {"02.03.2024", "2"}});
  // The account's highest number is one below 9223372036854775807, the largest signed 64-bit
  // number. The first row could still take that one, but the second would overflow. The commit
  // then returns -1 and appends neither row, not even the one that would fit.
  EXPECT_EQ(CommitStatementBookings(*konto, PlanStatementBookings(two, "", *konto, 2024)), -1);
  EXPECT_EQ(konto->DataList.Count(), 1);
  const TImportGrid one = GridOf({{"Datum", "Betrag"}, {"01.03.2024", "1"}});
  // With a single row the last number is used up exactly, so the limit itself is still a valid
  // receipt number.
  EXPECT_EQ(CommitStatementBookings(*konto, PlanStatementBookings(one, "", *konto, 2024)), 1);
  EXPECT_EQ(konto->gfc("Beleg", 1), "9223372036854775807");
}

}  // namespace

// A long statement tells how far reading and booking are, now and then, up to the whole; a
// reading cancelled on the way books nothing.
TEST(StatementBookingsTest, ALongStatementReportsProgressAndACancelledReadingBooksNothing) {
  QList<QStringList> rows{{"Datum", "Buchungstext", "Betrag"}};
  // 1234 is no round number: reports given every so many hundred rows would miss the end unless a
  // last one is made for it. The running number gives each row a text of its own.
  for (int i = 0; i < 1234; ++i)
    rows << QStringList{"01.03.2024", QStringLiteral("Zeile %1").arg(i), "-1,00"};
  const TImportGrid grid = GridOf(rows);
  auto konto = MakeKonto({});

  // Builds a progress callback that notes both numbers and answers whether to go on: with a stopAt
  // of -1 it says yes each time, otherwise as long as d is below stopAt. The returned lambda holds
  // references to the two lists and a copy of stopAt, so the lists must outlive the run it is
  // passed to.
  const auto recorder = [](QList<int>& done, QList<int>& total, int stopAt) {
    return [&done, &total, stopAt](int d, int t) {
      done << d;
      total << t;
      return stopAt < 0 || d < stopAt;
    };
  };
  // For 1234 rows all / 100 is 12, so from 3 to 11 reports are accepted. The numbers have to rise
  // strictly, which also rules out reporting the end twice, and the last must be the whole. The
  // total has to be the same in each report.
  const auto checkRising = [](const QList<int>& done, const QList<int>& total, int all) {
    ASSERT_GE(done.size(), 3) << "told now and then";
    EXPECT_LT(done.size(), all / 100) << "not for every row";
    EXPECT_EQ(done.last(), all);
    for (int i = 1; i < done.size(); ++i) EXPECT_GT(done[i], done[i - 1]);
    for (const int t : total) EXPECT_EQ(t, all);
  };

  QList<int> done, total;
  const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024, recorder(done, total, -1));
  EXPECT_FALSE(plan.Cancelled);
  ASSERT_EQ(plan.Rows.size(), 1234);
  checkRising(done, total, 1234);

  // The lists serve all three runs. Left uncleared, they would make the next run's first number
  // follow the 1234 of this one and break the rising order that checkRising asks for.
  done.clear();
  total.clear();
  // Booking runs to its end whatever the answer.
  EXPECT_EQ(CommitStatementBookings(*konto, plan, recorder(done, total, 0)), 1234);
  // With a stopAt of 0 the callback answers false each time, yet the reports go up to 1234.
  // Stopping in the middle would leave part of the statement in the account.
  checkRising(done, total, 1234);
  EXPECT_EQ(konto->DataList.Count(), 1234);

  auto other = MakeKonto({});
  done.clear();
  total.clear();
  // Reports below 600 are answered with true, the first one from 600 on with false.
  const TStatementPlan cancelled = PlanStatementBookings(grid, "", *other, 2024, recorder(done, total, 600));
  EXPECT_TRUE(cancelled.Cancelled);
  // The rows read before the stop are dropped and not handed over as a shorter plan, so the commit
  // below has nothing it could book.
  EXPECT_TRUE(cancelled.Rows.isEmpty());
  // No report falls between 600 and 1000, or the reading would have ended there. The number
  // expected here thus hangs on the interval between reports and changes with it.
  EXPECT_EQ(done.last(), 1000) << "stopped at the first answer false";
  // A cancelled plan gives 0, the answer for nothing to book, and not the -1 of a statement that
  // runs out of receipt numbers.
  EXPECT_EQ(CommitStatementBookings(*other, cancelled), 0);
  EXPECT_EQ(other->DataList.Count(), 0);
}
