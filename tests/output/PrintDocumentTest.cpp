// The documents built from what they print: each layout's title, columns and rows (with the
// amounts and totals as printed), its orientation and pages; the receipt of one booking.

#include <gtest/gtest.h>

#include <functional>

#include "output/PrintCanvas.h"
#include "output/PrintDocument.h"
#include "output/PrintFixture.h"

namespace {

// The printed rows of a table document, each row's cells in column order.
QList<QStringList> PrintedRows(const TTableLayout& table) {
  // Rows count from 1 and columns from 0, which is how Cell takes them, so the two loops start at
  // different numbers.
  QList<QStringList> rows;
  for (int row = 1; row <= table.RowCount; ++row) {
    // Printed is optional: a layout without it prints all its rows. The test for an empty
    // predicate has to come first, since an empty one cannot be called.
    if (table.Printed && !table.Printed(row))
      continue;
    QStringList cells;
    for (int column = 0; column < table.Columns.size(); ++column) cells << table.Cell(row, column);
    rows << cells;
  }
  return rows;
}

}  // namespace

// Runs one table of cases through the document builders. Each case fixes the mode, the
// orientation, the title, the column names and the printed cells, and then checks that drawing
// page 1 begins with that same title, so the layout and the drawn page cannot drift apart.
TEST(PrintDocument, EveryTableDocumentHoldsItsTitleColumnsAndRows) {
  const PrintFixture fx;
  const struct {
    const char* name;
    // Called inside the loop, after the trace is set, so a failure while building names its case
    // too. The lambdas refer to fx, which outlives them.
    std::function<TPrintDocument()> build;
    int mode;
    bool portrait;
    QString title;
    QStringList columns;
    // Bookings 1 (February) and 5 (April) are missing from the March rows, yet booking 1 still
    // counts in the balance: -10,00 plus 2.500,00 gives 2.490,00, Strom brings it to 2.450,00 and
    // Miete to 1.750,00. Reversing the order of the rows leaves each row's balance as it was.
    QList<QStringList> rows;
  } cases[] = {
      {"booking list, newest first: only the period, with the running balance",
       [&] { return BookingListDocument(*fx.konto, false, fx.from, fx.to, fx.now); },
       pmBuchungsListe,
       false,
       "Buchungsliste, Ausdruck vom 04.03.2024, 09:15 (Zeitraum: 01.03.2024 bis 31.03.2024)",
       {"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand"},
       {{"4", "10.03.2024", "", "Miete März", "Haus", "", "", "700,00 €", "1.750,00 €"},
        {"3", "02.03.2024", "Anna", "Strom", "Haus", "Stadtwerke", "", "40,00 €", "2.450,00 €"},
        {"2", "01.03.2024", "", "Gehalt", "Lohn", "", "2.500,00 €", "", "2.490,00 €"}}},
      {"booking list, oldest first",
       [&] { return BookingListDocument(*fx.konto, true, fx.from, fx.to, fx.now); },
       pmBuchungsListe,
       false,
       "Buchungsliste, Ausdruck vom 04.03.2024, 09:15 (Zeitraum: 01.03.2024 bis 31.03.2024)",
       {"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Bestand"},
       {{"2", "01.03.2024", "", "Gehalt", "Lohn", "", "2.500,00 €", "", "2.490,00 €"},
        {"3", "02.03.2024", "Anna", "Strom", "Haus", "Stadtwerke", "", "40,00 €", "2.450,00 €"},
        {"4", "10.03.2024", "", "Miete März", "Haus", "", "", "700,00 €", "1.750,00 €"}}},
      {"planned payments with the page's sum caption",
       [&] { return PaymentListDocument(*fx.payments, true, "p.a.: 8.520,00 €", fx.now); },
       pmZahlungsListe,
       false,
       "Zahlungsliste, Ausdruck vom 04.03.2024, p.a.: 8.520,00 €",
       {"Beleg", "Datum", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Aus", "Wiederholung",
        "Jahresbetrag"},
       {{"", "10.03.2024", "Miete", "Haus", "", "", "700,00 €", "monatlich", "8.400,00 €"},
        {"", "01.04.2024", "Versicherung", "Haus", "", "", "120,00 €", "jährlich", "120,00 €"}}},
      {"asset overview with its sums and the balance",
       [&] { return OverviewDocument(fx.overview, fx.now); },
       pmVermoegensuebersicht,
       true,
       "Vermögensübersicht, Ausdruck vom 04.03.2024",
       {"Berechnet", "Konto", "Betrag"},
       {{"", "GUTHABEN", ""},
        {"Ja", "Girokonto", "1.750,00 €"},
        {"Nein", "Sparbuch", "100,00 €"},
        {"", "Summe", "1.750,00 €"},
        {"", "", ""},
        {"", "SALDO", "1.750,00 €"}}},
      {"search result with the window's sum, no period",
       [&] { return SearchResultDocument(fx.hits, "Summe: -1.247,00 €", fx.now); },
       pmGefundenListe,
       false,
       "Suchergebnis, Ausdruck vom 04.03.2024, 09:15, Betrag: Summe: -1.247,00 €",
       {"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger", "Ein", "Splitt"},
       {{"12", "02.03.2024", "", "Kino", "Freizeit", "", "-12,50 €", ""},
        {"13", "03.03.2024", "Anna", "Einkauf", "", "Markt", "-1.234,50 €", "S"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TPrintDocument document = c.build();
    EXPECT_EQ(document.Mode(), c.mode);
    EXPECT_EQ(document.Portrait(), c.portrait);
    EXPECT_EQ(document.PageCount(), 1);
    // Table() is an optional that is dereferenced below, so a document without a table has to end
    // the test here.
    ASSERT_TRUE(document.Table().has_value());
    EXPECT_EQ(document.Table()->Title, c.title);
    EXPECT_EQ(document.Table()->Columns, c.columns);
    EXPECT_EQ(PrintedRows(*document.Table()), c.rows);
    // The title heads the page.
    TRecordingCanvas canvas;
    document.DrawPage(canvas, 1);
    ASSERT_FALSE(canvas.Texts().isEmpty());
    EXPECT_EQ(canvas.Texts().first(), c.title);
  }
}

// Compares the complete list of bold texts in drawing order, so a text that turns bold by mistake
// fails as surely as one that loses its weight. The caption "Summe" is plain while its amount is
// bold; the balance row is bold in both cells.
TEST(PrintDocument, TheOverviewSetsItsHeadsSumsAndBalanceBold) {
  const PrintFixture fx;
  const TPrintDocument document = OverviewDocument(fx.overview, fx.now);
  TRecordingCanvas canvas;
  document.DrawPage(canvas, 1);
  QStringList bold;
  for (const TRecordingCanvas::Op& op : canvas.Ops)
    if (op.bold && !op.text.isEmpty())
      bold << op.text;
  EXPECT_EQ(bold, (QStringList{"GUTHABEN", "1.750,00 €", "SALDO", "1.750,00 €"}));
}

TEST(PrintDocument, AReceiptOfAnExistingBookingAndNoneOfOneThatIsGone) {
  const PrintFixture fx;
  // The index counts records from 0, so 2 is the booking with Beleg 3. The account name is printed
  // exactly as passed in.
  const std::optional<TPrintDocument> receipt = ReceiptDocument(*fx.konto, 2, "Giro.konto", fx.now);
  ASSERT_TRUE(receipt.has_value());
  EXPECT_EQ(receipt->Mode(), pmBeleg);
  EXPECT_TRUE(receipt->Portrait());
  EXPECT_EQ(receipt->PageCount(), 1);
  TRecordingCanvas canvas;
  receipt->DrawPage(canvas, 1);
  QStringList texts = canvas.Texts();
  // A null QString compares equal to an empty one, so this drops all empty texts and leaves
  // captions and values for the comparison.
  texts.removeAll(QString());
  // Each caption is followed by its value. The booking has an amount under Aus, so the last
  // caption is "Ausgabe: " and not "Einnahme: ".
  EXPECT_EQ(texts, (QStringList{"Belegausdruck Tallibo 2020 ",
                                "Ausdruck vom 04.03.2024",
                                "KONTODATEN",
                                "Kontoname: ",
                                "Giro.konto",
                                "BUCHUNGSDATEN",
                                "Buchungsdatum: ",
                                "02.03.2024",
                                "Belegnummer: ",
                                "3",
                                "Buchungstext: ",
                                "Strom",
                                "Kategorie: ",
                                "Haus",
                                "Empfänger: ",
                                "Stadtwerke",
                                "Person: ",
                                "Anna",
                                "BETRAG",
                                "Ausgabe: ",
                                "40,00 €"}));

  // The account holds five records, 0 to 4; -1 and 5 are the nearest indexes outside on either
  // side.
  for (int gone : {-1, 5})
    EXPECT_FALSE(ReceiptDocument(*fx.konto, gone, "Giro.konto", fx.now).has_value()) << gone;
}
