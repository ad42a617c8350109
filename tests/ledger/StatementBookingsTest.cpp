/*
 * Checks how rows of a bank statement become records of an account. A grid with a title row goes
 * through PlanStatementBookings, which judges the rows against the account without changing it,
 * and CommitStatementBookings then appends the bookable ones. Because duplicates and receipt
 * numbers depend on what the account already holds, tests start from an account of their own and
 * plan again after a commit. The last test puts the file reading in front, from raw bytes through
 * separator detection and the bank's context to the same plan and commit.
 */
#include "ledger/StatementBookings.h"

#include <gtest/gtest.h>

#include <QFile>

#include "BookingFixture.h"
#include "output/ImportFixture.h"
#include "output/StatementImport.h"
#include "store/Qv_tools.h"

namespace {

// The first row sets the width, so it must be at least as long as the others. With no rows,
// value(0) gives an empty list and the grid has no columns.
TImportGrid GridOf(const QList<QStringList>& rows) {
  TImportGrid grid(rows.value(0).size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) grid.SetCell(c, r, rows[r][c]);
  return grid;
}

// The fields of the records appended after `before`.
QStringList Appended(const TCSVTableList& konto, int before, const QString& field) {
  QStringList values;
  // With `before` at 0 this reads the whole account; otherwise it is the record count from before
  // the commit.
  for (int i = before; i < konto.DataList.Count(); ++i) values << konto.gfc(field, i, false);
  return values;
}

TEST(StatementBookingsTest, AmountsAndDatesAsBanksWriteThem) {
  // The sign in "Betrag" picks the column: "-12,50" is booked as 12,50 in "Aus" and "12,50" as
  // 12,50 in "Ein". A negative "Aus" such as "-45,00" still counts as an expense of 45,00.
  const QStringList titles{"Datum", "Buchungstext", "Ein", "Aus", "Betrag"};
  // A point is a thousands mark in "1.234,56" but a decimal point in "12.50", while "1,234.56" is
  // refused instead of guessed at. Two-digit years land in either century: 21 becomes 2021 and 99
  // becomes 1999.
  struct Case {
    QStringList row;  // Datum, Buchungstext, Ein, Aus, Betrag
    QString datum, ein, aus, problem;
  } cases[] = {
      {{"01.03.2024", "a", "", "", "-12,50"}, "01.03.2024", "", "12,50", ""},
      {{"01.03.2024", "a", "", "", "12,50"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", "1.234,56"}, "01.03.2024", "1234,56", "", ""},
      {{"01.03.2024", "a", "", "", "12,50 €"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", "12.50"}, "01.03.2024", "12,50", "", ""},
      {{"01.03.2024", "a", "", "", " - 7,5 EUR"}, "01.03.2024", "", "7,50", ""},
      {{"01.03.2024", "a", "", "-45,00", ""}, "01.03.2024", "", "45,00", ""},
      {{"01.03.2024", "a", "100", "", ""}, "01.03.2024", "100,00", "", ""},
      // With both columns an income row keeps its income: an empty "Aus" clears nothing.
      {{"01.03.2024", "a", "2.480,15", "", ""}, "01.03.2024", "2480,15", "", ""},
      {{"01.03.2024", "a", "0,00", "20,00", ""}, "01.03.2024", "", "20,00", ""},
      {{"05.03.21", "a", "", "", "1"}, "05.03.2021", "1,00", "", ""},
      {{"1.3.2024", "a", "", "", "1"}, "01.03.2024", "1,00", "", ""},
      {{" 31.12.99 ", "a", "", "", "1"}, "31.12.1999", "1,00", "", ""},
      {{"01.03.2024", "a", "", "", "zwölf"}, "", "", "", "„zwölf“ ist kein lesbarer Betrag"},
      {{"01.03.2024", "a", "", "", "1,234.56"}, "", "", "", "kein lesbarer Betrag"},
      {{"01.03.2024", "Summe", "", "", ""}, "", "", "", "ohne Betrag"},
      {{"01.03.2024", "a", "", "", "0,00"}, "", "", "", "ohne Betrag"},
      {{"31.02.2024", "a", "", "", "1"}, "", "", "", "„31.02.2024“ ist kein gültiges Datum"},
      {{"01.03", "a", "", "", "1"}, "", "", "", "„01.03“ ist kein gültiges Datum"},
      {{"", "a", "", "", "1"}, "", "", "", "ohne Datum"},
  };
  for (const Case& c : cases) {
    // A new account for each case keeps an earlier booking from marking a later row as a
    // duplicate.
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(GridOf({titles, c.row}), "", *konto, 2024);
    ASSERT_EQ(plan.Rows.size(), 1);
    const std::string label = c.row.join('|').toStdString();
    // An expected problem may be just part of the message. For good rows the empty text is
    // contained in anything, so the Bookable check below is what proves that they have no problem.
    EXPECT_TRUE(plan.Rows[0].Problem.contains(c.problem))
        << label << ": " << plan.Rows[0].Problem.toStdString();
    EXPECT_EQ(plan.Rows[0].Bookable(), c.problem.isEmpty()) << label;
    // Committing a plan with a refused row is allowed: the row is skipped and the count returned
    // is 0.
    ASSERT_EQ(CommitStatementBookings(*konto, plan), c.problem.isEmpty() ? 1 : 0) << label;
    // A refused row leaves the account empty, so there is no record 0 to read.
    if (!c.problem.isEmpty())
      continue;
    EXPECT_EQ(konto->gfc("Datum", 0), c.datum) << label;
    EXPECT_EQ(konto->gfc("Ein", 0), c.ein) << label;
    EXPECT_EQ(konto->gfc("Aus", 0), c.aus) << label;
  }
}

TEST(StatementBookingsTest, ABadRowInTheMiddleIsNamedAndTheOthersGetTheNextReceiptNumbers) {
  auto konto =
      MakeKonto({{"7", "01.01.2024", "alt", "", "", "5,00"}, {"41", "02.01.2024", "alt", "", "", "1,00"}});
  // The titles are matched regardless of case: "datum" and "BUCHUNGSTEXT" fill the fields "Datum"
  // and "Buchungstext".
  const TImportGrid grid = GridOf({{"datum", "BUCHUNGSTEXT", "Kategorie", "Empfänger", "Betrag"},
                                   {"01.03.2024", "Miete", "Wohnung:Miete", "Hausverwaltung", "-750,00"},
                                   {"02.03.2024", "Strom", "", "", "-85,00"},
                                   {"30.03.2024x", "kaputt", "", "", "-1,00"},
                                   {"", "", "", "", ""},
                                   {"04.03.2024", "Gehalt", "Gehalt", "Muster GmbH", "2.480,15"}});
  const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
  ASSERT_EQ(plan.Rows.size(), 4);  // the blank row is no row of the statement
  EXPECT_EQ(plan.BookableCount(), 3);
  // Row is the position in the grid, with the titles at 0. The bad line is the third row of the
  // plan and sits at grid row 3.
  EXPECT_EQ(plan.Rows[2].Row, 3);
  EXPECT_EQ(plan.Rows[2].Problem, "„30.03.2024x“ ist kein gültiges Datum");
  EXPECT_EQ(konto->DataList.Count(), 2) << "the plan changes nothing";

  EXPECT_EQ(CommitStatementBookings(*konto, plan), 3);
  // Numbering goes on from the 41 already in the account, and the refused row between "Strom" and
  // "Gehalt" uses up no number.
  EXPECT_EQ(Appended(*konto, 2, "Beleg"), (QStringList{"42", "43", "44"}));
  EXPECT_EQ(Appended(*konto, 2, "Buchungstext"), (QStringList{"Miete", "Strom", "Gehalt"}));
  EXPECT_EQ(Appended(*konto, 2, "Kategorie"), (QStringList{"Wohnung:Miete", "", "Gehalt"}));
  EXPECT_EQ(Appended(*konto, 2, "Empfänger"), (QStringList{"Hausverwaltung", "", "Muster GmbH"}));
  EXPECT_EQ(Appended(*konto, 2, "Person"), (QStringList{"", "", ""})) << "\"Keine\" gives no person";
  const QStringList ids = Appended(*konto, 2, kRecordIdField);
  // The set drops repeats, so a size of 3 means that the three new records have different ids.
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
  for (const QString& id : ids) EXPECT_TRUE(id.startsWith('{')) << id.toStdString();

  // A date and an amount are enough for a booking; the text column may be missing altogether. The
  // person comes from the argument, not from the grid.
  const TStatementPlan withPerson =
      PlanStatementBookings(GridOf({{"Datum", "Betrag"}, {"05.03.2024", "3"}}), "Anna", *konto, 2024);
  CommitStatementBookings(*konto, withPerson);
  EXPECT_EQ(konto->gfc("Person", konto->DataList.Count() - 1), "Anna");
  EXPECT_EQ(konto->gfc("Beleg", konto->DataList.Count() - 1), "45");
}

TEST(StatementBookingsTest, ImportingAgainFlagsWhatIsBookedAlready) {
  auto konto = MakeKonto({});
  // The two equal coffees are both booked the first time, because rows are compared with the
  // account and not with each other. The double space in "Miete  März" checks that the comparison
  // on the second import uses the cleaned text, as the record holds it with one space.
  const TImportGrid grid = GridOf({{"Datum", "Buchungstext", "Betrag"},
                                   {"01.03.2024", "Kaffee", "-3,50"},
                                   {"01.03.2024", "Kaffee", "-3,50"},
                                   {"02.03.2024", "Miete  März", "-750,00"}});
  ASSERT_EQ(CommitStatementBookings(*konto, PlanStatementBookings(grid, "", *konto, 2024)), 3);

  const TStatementPlan again = PlanStatementBookings(grid, "", *konto, 2024);
  // Both coffees are flagged, since the account now holds two of them to match.
  EXPECT_EQ(again.BookableCount(), 0);
  for (const TStatementRow& row : again.Rows) {
    EXPECT_TRUE(row.Duplicate);
    EXPECT_TRUE(row.Problem.startsWith("bereits gebucht")) << row.Problem.toStdString();
  }
  // One booked coffee absorbs one imported coffee; the second of the day is new, as is another amount.
  auto one = MakeKonto({{"1", "01.03.2024", "kaffee", "", "", "3,50"}});
  // The first row matches the booked record although the year has two digits and the text differs
  // in case. "-3,5" is the same amount, but that record is already used up, so the row is new.
  // "-4,00" matches nothing.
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
}

TEST(StatementBookingsTest, CellsNeverBreakTheRecordLine) {
  // Line breaks turn into SepLine, with "\r\n" counting as one break. Tabs, no-break spaces and
  // the control characters 3 to 6 become spaces, and a run of them shrinks to one: characters 5
  // and 6 between "c" and "d" leave a single space.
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
  // The control character stands right before the break, so its space remains in front of SepLine:
  // "Miete ", SepLine, "März".
  const QString text = QStringLiteral("Miete") + QChar(6) + "\r\nMärz";
  const TStatementPlan plan =
      PlanStatementBookings(GridOf({{"Datum", "Buchungstext", "Empfänger", "Betrag"},
                                    {"01.03.2024", text, "Haus" + QString(QChar(5)) + "verw", "-1"}}),
                            "", *konto, 2024);
  CommitStatementBookings(*konto, plan);
  // One record shows that neither the break nor the control characters split the booking when it
  // was stored.
  ASSERT_EQ(konto->DataList.Count(), 1);
  EXPECT_EQ(konto->gfc("Buchungstext", 0), QStringLiteral("Miete ") + SepLine + "März");
  EXPECT_EQ(konto->gfc("Empfänger", 0), "Haus verw");
  EXPECT_EQ(konto->gfc("Aus", 0), "1,00");
}

TEST(StatementBookingsTest, SplitAndTransferCategoriesAreNotImported) {
  auto konto = MakeKonto({});
  // The colon alone does not rule a category out: "Auto:Benzin" is bookable, while "Umbuchung
  // nach:Sparbuch" and "Splittbuchung" are not.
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
  // The five lists run in parallel, one entry per booked record, with an empty text where a field
  // is empty. Refused rows appear in problems only, so the first file has four bookings and two
  // messages.
  struct Case {
    QString file, context;
    QStringList datum, buchungstext, empfaenger, ein, aus;
    QStringList problems;  // rows left out
  } cases[] = {
      {"volksbank_soll_haben_1252.csv",
       "Sonstige",
       {"01.03.2024", "04.03.2024", "11.03.2024", "15.03.2024"},
       {"Abschlag Strom März Vertrag 4711", "Gehalt März 2024", "Kartenzahlung girocard",
        "Miete \"März\" Whg. 3"},
       {"Stadtwerke Düsseldorf AG", "Muster & Söhne GmbH", "Bäckerei Größ", "Wohnungsbau eG"},
       {"", "2480,15", "", ""},
       {"85,00", "", "7,45", "750,00"},
       {"ohne Betrag", "„Kontostand“ ist kein gültiges Datum"}},
      {"direktbank_utf8.csv",
       "Sonstige",
       {"29.02.2024", "15.02.2024", "01.02.2024"},
       {"REWE SAGT DANKE 12345", "Rückzahlung Urlaub; Anteil", "Mobilfunk Rechnung 02/2024"},
       {"REWE Markt GmbH", "Jörg Schäfer", "Telefónica Germany GmbH"},
       {"", "150,00", ""},
       {"23,47", "", "1019,99"},
       {}},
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
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file.toStdString();
    // The separator is detected from the decoded lines, so decoding has to come first.
    const QStringList lines = ImportTextLines(file.readAll());
    TImportGrid grid;
    ASSERT_TRUE(ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true));
    // The context is applied before the column check, because the check and the plan need the
    // columns under the names that the bookings use.
    ApplyImportContext(grid, c.context, 2024);
    // The empty text means that the columns are usable. Comparing as std::string lets a failure
    // print the message readably.
    ASSERT_EQ(ImportColumnsProblem(grid).toStdString(), "") << c.file.toStdString();
    auto konto = MakeKonto({});
    const TStatementPlan plan = PlanStatementBookings(grid, "", *konto, 2024);
    QStringList problems;
    for (const TStatementRow& row : plan.Rows)
      if (!row.Bookable())
        problems << row.Problem;
    // Here the messages must match in full and in statement order, unlike the partial match used
    // for single amounts and dates.
    EXPECT_EQ(problems, c.problems) << c.file.toStdString();
    CommitStatementBookings(*konto, plan);
    // Records keep the order of the statement and are not sorted by date: the second file runs
    // from 29.02. back to 01.02.2024.
    EXPECT_EQ(Appended(*konto, 0, "Datum"), c.datum) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Buchungstext"), c.buchungstext) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Empfänger"), c.empfaenger) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Ein"), c.ein) << c.file.toStdString();
    EXPECT_EQ(Appended(*konto, 0, "Aus"), c.aus) << c.file.toStdString();
  }
}

}  // namespace
