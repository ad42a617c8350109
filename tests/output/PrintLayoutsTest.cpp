// The printed pages on a recording canvas: pagination, the frame of a table page, separators,
// amounts, cutting and wrapping texts, the receipt and the asset overview.

#include <gtest/gtest.h>

#include "book/AssetOverview.h"
#include "book/BookingFixture.h"
#include "book/BookingIndex.h"
#include "book/BookingSearch.h"
#include "book/SplitBooking.h"
#include "output/PrintCanvas.h"
#include "output/PrintLayouts.h"
#include "store/Qv_tools.h"

namespace {

using Op = TRecordingCanvas::Op;

// n bookings of January 2024, one a day from the 1st, numbered 1..n, each 10,00 out.
std::unique_ptr<TCSVTableList> Konto(int n, int firstDay = 1) {
  // firstDay shifts the whole series: booking i + 1 falls on day firstDay + i, and addDays carries
  // it over the end of a month.
  std::vector<BookingRow> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back({QString::number(i + 1),
                    QDate(2024, 1, 1).addDays(firstDay - 1 + i).toString("dd.MM.yyyy"),
                    QStringLiteral("Text %1").arg(i + 1), "Haus", "", "10,00"});
  auto konto = MakeKonto(rows);
  StandOn(QDate(2024, 3, 4));
  // The list tests sort the account before they build a layout from it. The receipt tests address
  // records directly by index and do without this step.
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  return konto;
}

// Wraps the layout as a document, oldest booking first. from and to choose the rows that print,
// and "Kopf" stands in the title as "Buchungsliste, Kopf".
TPrintDocument BookingList(const TCSVTableList& konto, QDate from, QDate to) {
  return TPrintDocument(pmBuchungsListe, BookingListLayout(konto, true, FromQDate(from), FromQDate(to),
                                                           QStringLiteral("Kopf")));
}

// The separators between rows: horizontal lines two units under a row.
int Separators(const TRecordingCanvas& canvas) {
  // Fits the landscape table page only. The bounds 200 and 1850 leave out the rules under the
  // title and column names as well as the bottom line, which are horizontal too and would
  // otherwise be counted.
  int n = 0;
  for (const Op& op : canvas.Lines())
    if (op.rect.top() == op.rect.bottom() && op.rect.top() > 200 && op.rect.top() < 1850)
      ++n;
  return n;
}

}  // namespace

// PageFirstRows returns the first row of each page, so the size of the result is the page count.
// Rows that are not printed take no room, and there is at least one page even with nothing to
// print.
TEST(PrintPagination, FirstRowsOfEveryPage) {
  // The inner lambda copies from and to, because it outlives the call that creates it. It returns
  // true for the rows to print, those outside from..to.
  auto outside = [](int from, int to) { return [from, to](int row) { return row < from || row > to; }; };
  struct Case {
    const char* name;
    int rows, perPage;
    // An empty function means that all rows print.
    std::function<bool(int)> printed;
    // With 60 rows and 10 to 19 skipped, page 1 takes rows 1 to 9 and 20 to 38, which is 28, so
    // page 2 starts at 39. When no row prints, the one page starts past the end: 6 for 5 rows.
    std::vector<int> expected;
  } cases[] = {
      {"no rows", 0, 28, {}, {1}},
      {"a full page", 28, 28, {}, {1}},
      {"one row more", 29, 28, {}, {1, 29}},
      {"asset overview full", 42, 42, {}, {1}},
      {"asset overview over", 43, 42, {}, {1, 43}},
      {"rows outside the period after a full page", 31, 28, outside(29, 31), {1}},
      {"rows outside the period first", 33, 28, outside(1, 5), {6}},
      {"rows outside in the middle", 60, 28, outside(10, 19), {1, 39}},
      {"no row in the period", 5, 28, [](int) { return false; }, {6}},
  };
  for (const Case& c : cases) EXPECT_EQ(PageFirstRows(c.rows, c.perPage, c.printed), c.expected) << c.name;
}

// The capacity depends on the layout, the sheet and the line height, not on the rows, so empty
// tables will do. The figures 28 and 42 are the page sizes that the pagination cases work with.
TEST(PrintPagination, RowsPerPageOfEveryTableLayout) {
  auto konto = Konto(0);
  const int h = PrintLineHeight("DIN A4");
  EXPECT_EQ(h, 38);
  EXPECT_EQ(PrintLineHeight("DIN A5"), 33);
  // SheetOf takes whether the page is portrait: false for the three lists, true for the asset
  // overview.
  EXPECT_EQ(RowsPerPage(BookingListLayout(*konto, true, 0, 0, ""), SheetOf(false), h), 28);
  EXPECT_EQ(RowsPerPage(PaymentListLayout(*konto, true, "", ""), SheetOf(false), h), 27);
  EXPECT_EQ(RowsPerPage(SearchResultLayout({}, "", ""), SheetOf(false), h), 27);
  EXPECT_EQ(RowsPerPage(OverviewLayout({}, ""), SheetOf(true), h), 42);
}

// The printed booking list shows the list's columns with their widths on paper; the amounts close
// the line and take room from the text columns.
TEST(PrintTablePage, BookingListColumnsWidthsAndAmounts) {
  auto konto = Konto(1);
  const TTableLayout layout = BookingListLayout(*konto, true, 0, 0, "");
  EXPECT_EQ(layout.Columns, (QStringList{"Beleg", "Datum", "Person", "Buchungstext", "Kategorie", "Empfänger",
                                         "Ein", "Aus", "Bestand"}));
  // One millimetre is ten canvas units, so the 17 mm of "Aus" become a column 170 units wide.
  EXPECT_EQ(layout.WidthsMm, (QList<int>{12, 20, 20, 53, 45, 55, 17, 17, 20}));
  // From this column on the cells are right-aligned; 6 is "Ein".
  EXPECT_EQ(layout.FirstRightColumn, 6);
  EXPECT_EQ(layout.AmountColumns, (QList<int>{6, 7, 8}));
  // The text columns from Person to Empfänger can give up room. Beleg and Datum are in neither
  // list.
  EXPECT_EQ(layout.SpareColumns, (QList<int>{2, 3, 4, 5}));
  // The amounts are printed as amounts, the texts as stored.
  EXPECT_EQ(layout.Cell(1, 7), "10,00 €");
  EXPECT_EQ(layout.Cell(1, 3), "Text 1");
}

TEST(PrintTablePage, EmptyBookingListPrintsTitleColumnsFrameAndPageNumber) {
  auto konto = Konto(3);
  // The bookings lie before the period.
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 6, 1), QDate(2024, 6, 30));
  // The three bookings are from January and the period is June, so no row prints, but the document
  // still has its one page.
  ASSERT_EQ(doc.PageCount(), 1);
  TRecordingCanvas canvas;
  doc.DrawPage(canvas, 1);
  ASSERT_FALSE(canvas.Ops.isEmpty());
  EXPECT_EQ(canvas.Ops.first().kind, Op::Fill);
  // The white ground covers the whole landscape sheet and has to be drawn first, or it would cover
  // the texts and lines.
  EXPECT_EQ(canvas.Ops.first().rect, QRect(0, 0, 2820, 1950));
  EXPECT_EQ(canvas.Texts(), (QStringList{"Buchungsliste, Kopf", "Beleg", "Datum", "Person", "Buchungstext",
                                         "Kategorie", "Empfänger", "Ein", "Aus", "Bestand", "Seite 1"}));
  // Two rules under the title and the column names, nine column edges, the right border, the bottom.
  EXPECT_EQ(canvas.Lines().size(), 2 + 9 + 1 + 1);
  const Op* page = canvas.Find("Seite 1");
  // The page number starts 20 units below 1870, level with the left edge of the table at 80.
  EXPECT_EQ(page->rect.topLeft(), QPoint(80, 1870 + 20));

  TRecordingCanvas printer;
  printer.Printer = true;
  doc.DrawPage(printer, 1);
  EXPECT_NE(printer.Ops.first().kind, Op::Fill);  // the printer's page is white already
}

// One booking more than a page holds: rows 1 to 28 stand on page 1 and row 29 alone on page 2.
TEST(PrintTablePage, RowsSeparatorsAndTheSecondPage) {
  auto konto = Konto(29);
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31));
  ASSERT_EQ(doc.PageCount(), 2);
  EXPECT_EQ(doc.PageFirstRow(), (std::vector<int>{1, 29}));

  TRecordingCanvas first;
  doc.DrawPage(first, 1);
  EXPECT_TRUE(first.Find("Text 1"));
  EXPECT_TRUE(first.Find("Text 28"));
  EXPECT_FALSE(first.Find("Text 29"));
  EXPECT_EQ(Separators(first), 28);  // another row follows the 28th, on the next page

  TRecordingCanvas second;
  doc.DrawPage(second, 2);
  EXPECT_TRUE(second.Find("Text 29"));
  EXPECT_TRUE(second.Find("Seite 2"));
  EXPECT_EQ(Separators(second), 0);  // the last printed row has none

  // Amounts right-aligned in their column, less the inset on both sides.
  const Op* amount = second.Find("10,00 €");
  // Ends the test if the text was not drawn, since the pointer is dereferenced below.
  ASSERT_TRUE(amount);
  EXPECT_EQ(amount->kind, Op::TextRight);
  // The 17 mm column is 170 units wide and loses 3 on each side, which leaves 164.
  EXPECT_EQ(amount->rect.width(), 170 - 6);
}

TEST(PrintTablePage, RowsOutsideThePeriodAfterAFullPageLeaveNoBlankPageAndNoSeparator) {
  auto konto = Konto(30);  // 28 in January up to the 28th, then the 29th and 30th
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 1, 28));
  // Rows 29 and 30 exist but lie outside the period. Starting a page for them would give a second
  // page with nothing on it.
  EXPECT_EQ(doc.PageCount(), 1);
  TRecordingCanvas canvas;
  doc.DrawPage(canvas, 1);
  EXPECT_TRUE(canvas.Find("Text 28"));
  EXPECT_FALSE(canvas.Find("Text 29"));
  // 28 rows have 27 gaps. The 28th gets no line, because no printed row follows it, unlike in the
  // test before, where the 29th does.
  EXPECT_EQ(Separators(canvas), 27);
}

// A default-constructed document has no layout to draw. It still counts one page, and drawing it
// only fills the ground, so a caller can treat it like any other document.
TEST(PrintTablePage, UnknownModeIsOneEmptyPage) {
  const TPrintDocument doc;
  EXPECT_EQ(doc.PageCount(), 1);
  TRecordingCanvas canvas;
  doc.DrawPage(canvas, 1);
  ASSERT_EQ(canvas.Ops.size(), 1);
  EXPECT_EQ(canvas.Ops.first().kind, Op::Fill);
}

// A number gets grouping points, two decimals and the euro sign, whatever its stored spelling:
// "1234567,891" becomes 1.234.567,89 €. Text that is not a number comes back unchanged, and an
// empty amount stays empty instead of turning into 0,00 €.
TEST(PrintTexts, AmountsAsPrinted) {
  const struct {
    QString in, out;
  } cases[] = {{"1234,5", "1.234,50 €"}, {"", ""},
               {"-3", "-3,00 €"},        {"-1234,5", "-1.234,50 €"},
               {"12 Euro", "12 Euro"},   {"1234567,891", "1.234.567,89 €"}};
  for (const auto& c : cases) EXPECT_EQ(PrintAmountText(c.in), c.out) << c.in.toStdString();
}

// At 25 units five characters fit. Three of them go to the dots, so "abcdef" keeps "ab". At 15
// just the dots are left, and at 14 not even those fit, so the result is empty; a negative width
// gives the same.
TEST(PrintTexts, FitTextWidthCutsWithDotsAndEndsAtTinyWidths) {
  TRecordingCanvas canvas;
  canvas.SetFont(10, false);  // 5 units a character
  const struct {
    QString text;
    int width;
    QString out;
  } cases[] = {
      {"", 0, ""},           {"abcd", 20, "abcd"}, {"abcdef", 25, "ab..."},
      {"abcdef", 15, "..."}, {"abcdef", 14, ""},   {"abcdef", -5, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitTextWidth(c.text, c.width, canvas), c.out) << c.text.toStdString() << " " << c.width;
}

TEST(PrintTexts, WrapTextAtLineBreaksBlanksAndInsideLongWords) {
  TRecordingCanvas canvas;
  canvas.SetFont(10, false);  // 5 units a character: 10 characters fit 50
  // The stored line separator, which forces a new line whatever the width.
  const QString br(SepLine);
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {"kurz", {"kurz"}},
      {"eins" + br + "zwei" + br + "drei", {"eins", "zwei", "drei"}},
      {"Miete fuer den Maerz", {"Miete ", "fuer den ", "Maerz"}},
      {"Donaudampfschifffahrt", {"Donaudampfs", "chifffahrt"}},
      {"ende" + br, {"ende", ""}},
  };
  // The blank stays at the end of the line it closes ("Miete "), so joining the lines loses
  // nothing. A separator at the very end adds an empty last line.
  for (const auto& c : cases) EXPECT_EQ(WrapText(canvas, c.text, 50), c.lines) << c.text.toStdString();
}

// Two bookings on one account: the first has an income and a text of three lines, the second has
// neither amount filled in.
TEST(PrintReceipt, IncomeExpenseBankKeysAndWrappedText) {
  auto konto =
      MakeKonto({{"7", "04.03.2024", "Erste" + QString(SepLine) + "Zweite" + QString(SepLine) + "Dritte",
                  "Lohn", "1234,5", ""},
                 {"8", "05.03.2024", "Kurz", "Haus", "", ""}});
  konto->sfc("Empfänger", "Firma", 0);
  // Only the bank's name is set. The receipt leaves out the caption of a missing key, so neither
  // "Bankleitzahl: " nor "Kontonummer: " may appear.
  konto->SetSectionKeyVal("Konto", "Bankname", "Stadtbank");

  // The lambda returns a canvas, and ASSERT_TRUE works only in functions returning void, hence
  // EXPECT_TRUE before the dereference.
  auto draw = [&](int index) {
    auto receipt = ReceiptOf(*konto, index, "Giro");
    EXPECT_TRUE(receipt);
    TRecordingCanvas canvas;
    TPrintDocument(*receipt, "04.03.2024").DrawPage(canvas, 1);
    return canvas;
  };
  const TRecordingCanvas income = draw(0);
  // The first eight texts cover the title, the account block and the next heading, which proves
  // that no other bank line comes between.
  EXPECT_EQ(income.Texts().mid(0, 8),
            (QStringList{"Belegausdruck Tallibo 2020 ", "Ausdruck vom 04.03.2024", "KONTODATEN",
                         "Kontoname: ", "Giro", "Bankname: ", "Stadtbank", "BUCHUNGSDATEN"}));
  EXPECT_FALSE(income.Find("Bankleitzahl: "));
  EXPECT_FALSE(income.Find("Kontonummer: "));
  ASSERT_TRUE(income.Find("Einnahme: "));
  const Op* amount = income.Find("1.234,50 €");
  ASSERT_TRUE(amount);
  EXPECT_TRUE(amount->bold);
  // Three lines of text, one under the other, in the value column.
  const Op* first = income.Find("Erste");
  const Op* third = income.Find("Dritte");
  ASSERT_TRUE(first && third);
  // Two line heights of 38 lie between the first and the third line, so the wrapped lines follow
  // without a gap.
  EXPECT_EQ(third->rect.top() - first->rect.top(), 2 * 38);
  EXPECT_EQ(first->rect.left(), 400);
  EXPECT_TRUE(income.Find("Firma"));

  const TRecordingCanvas expense = draw(1);
  // With Ein and Aus both empty the receipt falls back to an expense and prints 0,00 €, although
  // PrintAmountText alone leaves an empty amount empty.
  EXPECT_TRUE(expense.Find("Ausgabe: "));
  EXPECT_TRUE(expense.Find("0,00 €"));
  // The title's date ends where the rule under it ends.
  const Op* date = expense.Find("Ausdruck vom 04.03.2024");
  // QRect::right() is left + width - 1, so one is added to get the true edge: 100 + 1800 = 1900.
  EXPECT_EQ(date->rect.right() + 1, 100 + 1800);
}

// The text has 60 lines, more than a receipt prints, and all three bank keys are set, so the part
// above the amount is at its tallest. The amount must still end above the closing rule.
TEST(PrintReceipt, ALongTextEndsWithDotsAndTheAmountStaysOnThePage) {
  QStringList lines;
  for (int i = 1; i <= 60; ++i) lines << QStringLiteral("Zeile\t%1").arg(i);
  auto konto = MakeKonto({{"1", "04.03.2024", lines.join(SepLine), "Haus", "", "250000"}});
  konto->SetSectionKeyVal("Konto", "Bankname", "Stadtbank");
  konto->SetSectionKeyVal("Konto", "BLZ", "10020030");
  konto->SetSectionKeyVal("Konto", "Nummer", "123456");
  TRecordingCanvas canvas;
  TPrintDocument(*ReceiptOf(*konto, 0, "Giro"), "04.03.2024").DrawPage(canvas, 1);
  // The portrait sheet is 2820 high and the rule lies 100 above its lower edge, at 2720, however
  // long the text is.
  const int rule = 2820 - 100;
  EXPECT_EQ(canvas.Lines().last().rect.top(), rule);
  const Op* amount = canvas.Find("250.000,00 €");
  ASSERT_TRUE(amount);
  EXPECT_LT(amount->rect.bottom(), rule);
  EXPECT_TRUE(canvas.Find("04.03.2024"));
  // Lines count from 1. Line ReceiptTextLines - 1 prints unchanged, line ReceiptTextLines ends
  // with the single character "…", and the next is dropped. The tabs in the stored text have
  // become blanks.
  EXPECT_TRUE(canvas.Find("Zeile " + QString::number(ReceiptTextLines - 1)));
  EXPECT_TRUE(canvas.Find("Zeile " + QString::number(ReceiptTextLines) + "…"));
  EXPECT_FALSE(canvas.Find("Zeile " + QString::number(ReceiptTextLines + 1)));
}

// Each part takes one line with its person, category and amount side by side. The two amounts,
// 1.200,00 and 34,50, add up to the booking's 1.234,50, which prints once more below them.
TEST(PrintReceipt, ASplitBookingListsItsParts) {
  auto konto = MakeKonto({{"1", "04.03.2024", "Wocheneinkauf", "Splittbuchung", "", "1234,5"}});
  konto->sfc("Person", "Splitt", 0);
  konto->sfc(
      "Splittbuchung",
      JoinSplitField({{"Anna", "", "Lebensmittel", "1.200,00"}, {"Ben", "", "Haushalt:Putzmittel", "34,5"}}),
      0);
  TRecordingCanvas canvas;
  TPrintDocument(*ReceiptOf(*konto, 0, "Giro"), "04.03.2024").DrawPage(canvas, 1);
  const Op* caption = canvas.Find("Aufteilung: ");
  ASSERT_TRUE(caption);
  const Op* text = canvas.Find("Wocheneinkauf");
  const Op* first = canvas.Find("Lebensmittel");
  const Op* second = canvas.Find("Haushalt:Putzmittel");
  ASSERT_TRUE(text && first && second);
  EXPECT_GT(first->rect.top(), text->rect.top());
  // The caption shares its line with the first part; the second part follows one line height of 38
  // below.
  EXPECT_EQ(first->rect.top(), caption->rect.top());
  EXPECT_EQ(second->rect.top() - first->rect.top(), 38);
  EXPECT_EQ(canvas.Find("Anna")->rect.top(), first->rect.top());
  EXPECT_EQ(canvas.Find("Ben")->rect.top(), second->rect.top());
  EXPECT_EQ(canvas.Find("1.200,00 €")->rect.top(), first->rect.top());
  // Stored as "34,5": the amounts of the parts are formatted like the total.
  EXPECT_EQ(canvas.Find("34,50 €")->rect.top(), second->rect.top());
  // The total stays where the amount goes, under the parts.
  EXPECT_GT(canvas.Find("1.234,50 €")->rect.top(), second->rect.top());
}

// One record is stored, so 1 is the first index past the end and -1 the last before the start;
// both give no receipt. An amount that is no number prints as it stands.
TEST(PrintReceipt, AMissingRecordAndANonNumericAmount) {
  auto konto = MakeKonto({{"1", "04.03.2024", "Text", "Haus", "", "zwölf"}});
  EXPECT_FALSE(ReceiptOf(*konto, 1, "Giro"));
  EXPECT_FALSE(ReceiptOf(*konto, -1, "Giro"));
  TRecordingCanvas canvas;
  TPrintDocument(*ReceiptOf(*konto, 0, "Giro"), "04.03.2024").DrawPage(canvas, 1);
  EXPECT_TRUE(canvas.Find("zwölf"));
  // The closing rule keeps its place at 2720 even when the amount cannot be read.
  EXPECT_EQ(canvas.Lines().last().rect.top(), 2820 - 100);
}

TEST(PrintOverview, SaldoAndSumsBoldAccountsPlain) {
  using K = OverviewRowKind;
  // Head and Blank rows carry no amount, and the three amounts are equal on purpose of the last
  // check, which tells them apart by drawing order.
  const std::vector<TOverviewRow> rows = {{K::Head, "GUTHABEN"},
                                          {K::Account, "Giro", TMoney::FromCents(120000), true},
                                          {K::Sum, "Summe", TMoney::FromCents(120000)},
                                          {K::Blank, ""},
                                          {K::Saldo, "SALDO", TMoney::FromCents(120000)}};
  const TPrintDocument doc(pmVermoegensuebersicht, OverviewLayout(rows, "04.03.2024"));
  // The orientation follows from the mode; nothing else in the constructor call asks for it.
  EXPECT_TRUE(doc.Portrait());
  TRecordingCanvas canvas;
  doc.DrawPage(canvas, 1);
  EXPECT_EQ(canvas.Texts().first(), "Vermögensübersicht, Ausdruck vom 04.03.2024");
  EXPECT_TRUE(canvas.Find("SALDO")->bold);
  EXPECT_TRUE(canvas.Find("GUTHABEN")->bold);
  EXPECT_FALSE(canvas.Find("Giro")->bold);
  // The left margin of 100, the 200 units of the first column and an inset of 5.
  EXPECT_EQ(canvas.Find("Giro")->rect.left(), 100 + 200 + 5);
  // The amounts: the account's plain, the sum's and the balance's bold.
  QList<bool> bold;
  // Collects the weight of each equal amount in drawing order: account, sum, balance.
  for (const Op& op : canvas.Ops)
    if (op.text == "1.200,00 €")
      bold << op.bold;
  EXPECT_EQ(bold, (QList<bool>{false, true, true}));
}

// The search result has no period, so its zero dates must not show up as a "Zeitraum".
TEST(PrintHeader, PeriodForEveryModeButTheSearchResult) {
  const TDateTime now = FromQDateTime(QDateTime(QDate(2024, 3, 4), QTime(9, 15)));
  EXPECT_EQ(PrintHeaderLine(pmBuchungsListe, now, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)),
            "Ausdruck vom 04.03.2024, 09:15 (Zeitraum: 01.01.2024 bis 31.12.2024)");
  EXPECT_EQ(PrintHeaderLine(pmGefundenListe, now, 0, 0), "Ausdruck vom 04.03.2024, 09:15");
}

// Every right-aligned money text on the page: it must lie whole in its box, in its column.
void ExpectAmountsWhole(const TRecordingCanvas& canvas, const QStringList& amounts, const char* mode) {
  // A failed ASSERT leaves just this helper; the calling test goes on with its next table.
  for (const QString& amount : amounts) {
    const Op* op = canvas.Find(amount);
    ASSERT_TRUE(op) << mode << " " << amount.toStdString();
    EXPECT_EQ(op->kind, Op::TextRight) << mode;
    // The recording canvas makes a character half as wide as the font is high, so at height 38
    // each takes 19 units.
    EXPECT_LE(amount.size() * op->fontHeight / 2, op->rect.width()) << mode << " " << amount.toStdString();
  }
  // Cut texts end with three dots, so this also catches a text column that gave up too much room.
  for (const QString& text : canvas.Texts())
    EXPECT_FALSE(text.endsWith("...")) << mode << " " << text.toStdString();
}

// The vertical column edges of a table page, left to right.
QList<int> ColumnEdges(const TRecordingCanvas& canvas) {
  QList<int> edges;
  // Equal left and right make a line vertical; the second condition drops a line without length.
  for (const Op& op : canvas.Lines())
    if (op.rect.left() == op.rect.right() && op.rect.top() != op.rect.bottom())
      edges << op.rect.left();
  return edges;
}

// Puts amounts too wide for their planned columns into each of the four table layouts and checks
// that they print whole.
TEST(PrintTablePage, AmountsAreNeverCutTheirColumnsTakeRoomFromTheTexts) {
  const QString income = "250.000,00 €", expense = "-1.234.567,89 €", balance = "-12.345.678,90 €";
  auto konto = MakeKonto({{"1", "04.03.2024", "Lohn", "Haus", "250000", ""},
                          {"2", "04.03.2024", "Kauf", "Haus", "", "-1234567,89"}});
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  // Written straight into the field of record 1, because this test computes no balances.
  konto->sfc("Bestand", "-12345678,9", 1);
  TRecordingCanvas list;
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31));
  doc.DrawPage(list, 1);
  ExpectAmountsWhole(list, {income, expense, balance}, "Buchungsliste");
  // The frame keeps its width; the text columns gave the room and still hold their titles.
  const QList<int> edges = ColumnEdges(list);
  // Nine columns have nine left edges, and the right border makes ten.
  ASSERT_EQ(edges.size(), 10);
  EXPECT_EQ(edges.first(), 80);
  EXPECT_EQ(edges.last(), 2820 - 130);
  // edges[3] and edges[4] enclose Buchungstext, planned at 53 mm or 530 units, so a smaller
  // distance shows that it gave room.
  EXPECT_LT(edges[4] - edges[3], 530);
  // The lower limit is the title itself: 12 characters of 19 units plus the insets of 6, which is
  // 234.
  EXPECT_GE(edges[4] - edges[3], int(QString("Buchungstext").size()) * 19 + 6);
  EXPECT_EQ(list.Find(balance)->fontHeight, 38);

  std::unique_ptr<TCSVTableList> payments(NewZahlungenTable());
  const int p = payments->AddNewRecord();
  payments->sfc("Zahlungstyp", "Regelmäßige Ausgaben", p);
  payments->sfc("Datum", "10.03.2024", p);
  payments->sfc("Ein", "250000", p);
  payments->sfc("Aus", "-1234567,89", p);
  payments->sfc("Jahresbetrag", "-123456789", p);
  SetSortedFilterList(*payments, "Datum", "Regelmäßige Ausgaben", QDate(2024, 3, 4));
  TRecordingCanvas plan;
  TPrintDocument(pmZahlungsListe, PaymentListLayout(*payments, true, "04.03.2024", "")).DrawPage(plan, 1);
  ExpectAmountsWhole(plan, {income, expense, "-123.456.789,00 €"}, "Zahlungsliste");

  SearchHit hit;
  hit.Amount = TMoney::FromCents(-1000000000000);
  TRecordingCanvas found;
  TPrintDocument(pmGefundenListe, SearchResultLayout({hit}, "Kopf", "")).DrawPage(found, 1);
  ExpectAmountsWhole(found, {"-10.000.000.000,00 €"}, "Suchergebnis");

  using K = OverviewRowKind;
  TRecordingCanvas overview;
  TPrintDocument(pmVermoegensuebersicht,
                 OverviewLayout({{K::Account, "Giro", TMoney::FromCents(-123456789012), true},
                                 {K::Saldo, "SALDO", TMoney::FromCents(-123456789012)}},
                                "04.03.2024"))
      .DrawPage(overview, 1);
  ExpectAmountsWhole(overview, {"-1.234.567.890,12 €"}, "Vermögensübersicht");
}

// The widest amount of a column need not be its largest: the minus sign makes a smaller amount
// wider. Each is printed whole in the list's font.
TEST(PrintTablePage, TheWidestAmountSetsItsColumnWhateverItsSign) {
  // The second amount has 15 characters and the first, though larger, has 14, so a column fitted
  // to the largest value would be one character short.
  const QStringList amounts = {"9.999.999,00 €", "-1.000.000,00 €", "5,00 €", "-12,50 €", "unleserlich"};
  auto konto = MakeKonto({{"1", "04.03.2024", "A", "Haus", "9999999", ""},
                          {"2", "04.03.2024", "B", "Haus", "-1000000", ""},
                          {"3", "04.03.2024", "C", "Haus", "5", ""},
                          {"4", "04.03.2024", "D", "Haus", "-12,5", ""},
                          {"5", "04.03.2024", "E", "Haus", "unleserlich", ""}});
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  TRecordingCanvas canvas;
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31));
  doc.DrawPage(canvas, 1);
  ExpectAmountsWhole(canvas, amounts, "Buchungsliste");
  for (const QString& amount : amounts)
    EXPECT_EQ(canvas.Find(amount)->fontHeight, 38) << amount.toStdString();
  // The columns are as the widest amount alone makes them.
  auto alone = MakeKonto({{"2", "04.03.2024", "B", "Haus", "-1000000", ""}});
  SetSortedList(*alone, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  // Both accounts must give equal widths, so the four narrower amounts, the unreadable one
  // included, have no influence on the columns.
  EXPECT_EQ(doc.ColumnWidths(canvas),
            BookingList(*alone, QDate(2024, 1, 1), QDate(2024, 12, 31)).ColumnWidths(canvas));
}

// A font that kerns "11" (each pair of ones 5 units closer), as some print fonts do; it counts
// what it measures.
class TKerningCanvas : public TRecordingCanvas {
 public:
  // Counts the calls of TextWidth and is never reset, so it has to be read before anything else is
  // measured.
  int Measured = 0;
  int TextWidth(const QString& text) override {
    ++Measured;
    int pairs = 0;
    // Counts neighbouring ones, overlaps included: "111" holds two pairs. Starting at 1 leaves
    // empty and one-character texts alone.
    for (qsizetype i = 1; i < text.size(); ++i) pairs += text[i - 1] == u'1' && text[i] == u'1';
    return TRecordingCanvas::TextWidth(text) - 5 * pairs;
  }
};

// Digits of one width are not given up for a kerned pair: the amount columns are fitted from the
// largest amounts alone, and an amount that kerns less than the largest of its shape fits too.
TEST(PrintTablePage, KernedDigitsKeepTheAmountColumnsFittedFromTheLargestAmounts) {
  std::vector<BookingRow> rows;
  // Four hundred amounts from 1000,25 to 3793,25 make measuring one by one show up in the count.
  for (int i = 0; i < 400; ++i)
    rows.push_back(
        {QString::number(i + 1), "04.03.2024", "Kauf", "Haus", QString::number(1000 + i * 7) + ",25", ""});
  // Prints as 111.111.111,11 €, with seven kerned pairs and so 35 units narrower than its 16
  // characters would be.
  rows.push_back({"401", "04.03.2024", "Lohn", "Haus", "111111111,11", ""});
  // Smaller in value, also 16 characters, but without a kerned pair, so it is the wider of the
  // two. A column fitted to the measured width of the largest amount would be too narrow for it.
  rows.push_back({"402", "04.03.2024", "Lohn", "Haus", "100000000", ""});
  auto konto = MakeKonto(rows);
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  const TPrintDocument doc = BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31));
  TKerningCanvas canvas;
  doc.ColumnWidths(canvas);
  // Checked before the pages are drawn, since drawing may measure as well. There are 402 amounts,
  // so fewer than 100 calls cannot include each of them.
  EXPECT_LT(canvas.Measured, 100);  // not one measure per amount
  for (int page = 1; page <= doc.PageCount(); ++page) doc.DrawPage(canvas, page);
  const QString unkerned = "100.000.000,00 €";
  const Op* op = canvas.Find(unkerned);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->fontHeight, 38);
  EXPECT_LE(canvas.TextWidth(unkerned), op->rect.width());
}

TEST(PrintTablePage, AnAmountWiderThanAllTheRoomIsSetSmallerNotCut) {
  // A stored amount that is no number prints as it stands, and is never cut either.
  const QString unreadable = QString("unleserlich ").repeated(10).trimmed();
  auto konto = MakeKonto({{"1", "04.03.2024", "Kauf", "Haus", "", unreadable}});
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  TRecordingCanvas canvas;
  BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31)).DrawPage(canvas, 1);
  const Op* op = canvas.Find(unreadable);
  ASSERT_TRUE(op);
  // The cell's font shrinks until the text fits its box, as the text columns have no more room to
  // give.
  EXPECT_LT(op->fontHeight, 38);
  EXPECT_LE(unreadable.size() * op->fontHeight / 2, op->rect.width());
  // The row's other cells keep the list's font.
  EXPECT_EQ(canvas.Find("Kauf")->fontHeight, 38);
}

// Covers two columns, text and category, and then checks that no text on the page still contains a
// tab.
TEST(PrintTablePage, ATabInsideATextPrintsAsABlank) {
  auto konto = MakeKonto({{"1", "04.03.2024", "Miete\tMärz", "Haus\tBau", "", "10"}});
  SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
  TRecordingCanvas canvas;
  BookingList(*konto, QDate(2024, 1, 1), QDate(2024, 12, 31)).DrawPage(canvas, 1);
  EXPECT_TRUE(canvas.Find("Miete März"));
  EXPECT_TRUE(canvas.Find("Haus Bau"));
  for (const QString& text : canvas.Texts()) EXPECT_FALSE(text.contains('\t'));
}

TEST(PrintSearchResult, CellsOfTheHits) {
  SearchHit hit;
  hit.Beleg = "3";
  hit.Datum = "04.03.2024";
  hit.Buchungstext = "Kino";
  hit.Empfaenger = "Markt";
  hit.Amount = TMoney::FromCents(1250);
  hit.Split = true;
  // The heading and the sum are joined into the title as passed. The sum is not computed from the
  // hits: it says 1.234,50 € while the one hit is 12,50 €.
  const TPrintDocument doc(pmGefundenListe, SearchResultLayout({hit}, "Kopf", "Summe: 1.234,50 €"));
  TRecordingCanvas canvas;
  doc.DrawPage(canvas, 1);
  EXPECT_EQ(canvas.Texts().first(), "Suchergebnis, Kopf, Betrag: Summe: 1.234,50 €");
  EXPECT_EQ(canvas.Find("12,50 €")->kind, Op::TextRight);
  // The mark of a split booking stands in the last column, which is right-aligned like the amount;
  // the recipient before them is left-aligned.
  EXPECT_EQ(canvas.Find("S")->kind, Op::TextRight);
  EXPECT_EQ(canvas.Find("Markt")->kind, Op::Text);
}
