// The table export's writers, read back the way other programs read them: XLS by our own
// statement import, CSV by Python's csv module, HTML by Python's html.parser; RTF checked for
// its escaping, code page and table structure. And the file-name rules of both exports.

#include "output/TableExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "book/BookingFixture.h"
#include "book/BookingSearch.h"
#include "book/ImportContexts.h"
#include "book/StatementBookings.h"
#include "book/StatementImport.h"
#include "output/PlainTextExport.h"
#include "store/Qv_tools.h"
#include "support/PythonScript.h"

namespace {

// The line break as the tables store it, made a QString so that it can be joined to plain
// literals.
const QString LF = QString(SepLine);

// Cells that are no JSON strings become empty, such as the null for a missing class. Output that
// is no JSON gives no rows, so a script that broke off fails the comparison.
QList<QStringList> JsonRows(const QByteArray& json) {
  QList<QStringList> rows;
  for (const QJsonValue& row : QJsonDocument::fromJson(json).array()) {
    QStringList cells;
    for (const QJsonValue& cell : row.toArray()) cells << cell.toString();
    rows << cells;
  }
  return rows;
}

QList<QStringList> GridRows(const TImportGrid& grid) {
  QList<QStringList> rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cell(c, r);
    rows << cells;
  }
  return rows;
}

// Person and category are the same for all hits; the amount is in signed cents, negative for an
// expense: -1250 is -12,50.
SearchHit Hit(const QString& beleg, const QString& datum, const QString& text, const QString& empf,
              qint64 cents) {
  SearchHit hit;
  hit.Beleg = beleg;
  hit.Datum = datum;
  hit.Person = QStringLiteral("Anna");
  hit.Buchungstext = text;
  hit.Kategorie = QStringLiteral("Wohnung:Miete");
  hit.Empfaenger = empf;
  hit.Amount = TMoney::FromCents(cents);
  return hit;
}

// Three hits whose texts hold what breaks naive writers: the separators, quotes, a line break,
// umlauts, markup.
const QList<SearchHit>& Hits() {
  static const QList<SearchHit> hits = {
      Hit("1", "01.02.2024", "Miete, Februar; \"warm\"", "Müller & Söhne", 125050),
      Hit("2", "03.02.2024", "Zeile eins" + LF + "Zeile zwei", "<Miete>", -1250),
      Hit("3", "04.02.2024", "Tab\tdarin", "Groß € GmbH", 700),
  };
  return hits;
}

// The numbers passed are positions in the search window's columns, whereas AmountColumn counts
// within the chosen ones: column 6 is ticked third and so becomes 2. It is -1 when the amount is
// not ticked.
TEST(TableExportTest, TableHoldsTheTickedColumnsInListOrder) {
  const TExportTable table = ExportTableOfHits(Hits(), {0, 3, 6});
  EXPECT_EQ(table.Titles, (QStringList{"Beleg", "Buchungstext", "Betrag"}));
  EXPECT_EQ(table.AmountColumn, 2);
  ASSERT_EQ(table.Rows.size(), 3);
  EXPECT_EQ(table.Rows[0], (QStringList{"1", "Miete, Februar; \"warm\"", "1250,50"}));
  EXPECT_EQ(table.Rows[1][2], "-12,50");
  EXPECT_EQ(ExportTableOfHits(Hits(), {1, 2}).AmountColumn, -1);
}

// --- XLS ----------------------------------------------------------------------------------

TEST(TableExportTest, XlsBytesOfTwoRowsOverThreeColumns) {
  TExportTable table;
  table.Titles = {"A", "B", "C"};
  table.Rows = {{"1", "2", "3"}, {"x", "", "z"}};
  const QByteArray bof = QByteArray::fromHex("090808000000100000000000");
  const QByteArray eof = QByteArray::fromHex("0a000000");
  // 0x0204, length n + 8, row, column, 0, n, text
  const QByteArray rows01 = QByteArray::fromHex(
      "040209000000000000000100 31"
      "040209000000010000000100 32"
      "040209000000020000000100 33"
      "040209000100000000000100 78"
      "040208000100010000000000"
      "040209000100020000000100 7a");
  // The blanks in the hex strings only set the fields apart, as fromHex skips them. The numbers
  // are little-endian: "0402 0900" is type 0x0204 with length 9 for a text of one character. The
  // empty cell still gets a record, with length 8 and no text.
  EXPECT_EQ(ExportGridXls(table, false), bof + rows01 + eof);

  const QByteArray withHeader = ExportGridXls(table, true);
  const QByteArray titles = QByteArray::fromHex(
      "040209000000000000000100 41"
      "040209000000010000000100 42"
      "040209000000020000000100 43");
  // With the header every data row moves down by one.
  QByteArray moved = rows01;
  // A record is 12 bytes plus its text, whose length stands at offset 10; the row stands at offset
  // 4. So the walk goes 13 bytes for a one-character text and 12 for the empty cell. Touching the
  // low bytes alone is enough for rows and lengths this small.
  for (qsizetype pos = 0; pos < moved.size(); pos += 12 + moved[pos + 10])
    moved[pos + 4] = char(moved[pos + 4] + 1);
  EXPECT_EQ(withHeader, bof + titles + moved + eof);
}

TEST(TableExportTest, XlsIsReadBackByTheStatementImport) {
  TExportTable table = ExportTableOfHits(Hits(), {0, 3, 5, 6});
  // Tells trimming and cutting apart: 255 times "x" comes back only if the blanks go first.
  // Cutting first would leave 253 of them behind the two leading blanks.
  table.Rows[0][1] = "  " + QString(300, u'x') + "  ";
  // Ł and ź have no place in Windows-1252 and become "?", while ó and € are kept. The control
  // character 1 becomes a blank.
  table.Rows[2][1] = "Łódź" + QString(QChar(1)) + "Ende";
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, ExportGridXls(table, true), true));
  // Umlauts and ß are spelled out in the XLS file, in the titles too: "Empfänger" turns into
  // "Empfaenger". The stored line break becomes a comma and a blank.
  const QList<QStringList> expected = {
      {"Beleg", "Buchungstext", "Empfaenger", "Betrag"},
      {"1", QString(255, u'x'), "Mueller & Soehne", "1250,50"},
      {"2", "Zeile eins, Zeile zwei", "<Miete>", "-12,50"},
      {"3", "?ód? Ende", "Gross € GmbH", "7,00"},
  };
  EXPECT_EQ(GridRows(grid), expected);
}

// Bookings exported (the search window's expenses and incomes as XLS, CSV with and without quotes;
// the plain-text export) and imported again:
// into a new account they come back with their dates, amounts, texts, payees and categories
// (umlauts spelled out where the XLS file spells them; the guard against formulas dropped) under
// either context that reads our titles; into the account they came from, every one is booked
// already.
TEST(TableExportTest, OurExportsImportedAgainGiveTheSameBookingsOnce) {
  // The bookings cover the hard cases: an expense and an income on one day, the smallest amount
  // with no texts at all, and texts that begin with -, = and @. They stand in the order that the
  // sort below produces, because the checks compare by index.
  struct Booking {
    QString datum, text, empfaenger, kategorie;
    qint64 cents;
  } bookings[] = {
      {"01.03.2024", "Miete März", "Müller & Söhne", "Wohnung:Miete", -75000},
      {"01.03.2024", "Gehalt", "Bäckerei Groß", "Einkommen", 210050},
      {"02.03.2024", "", "", "", -1},
      {"03.03.2024", "-Rabatt", "=Summe", "@Haushalt", 550},
  };
  auto konto = MakeKonto({});
  for (const Booking& b : bookings) {
    const int i = konto->AddNewRecord();
    konto->sfc("Beleg", QString::number(i + 1), i);
    konto->sfc("Datum", b.datum, i);
    konto->sfc("Buchungstext", b.text, i);
    konto->sfc("Empfänger", b.empfaenger, i);
    konto->sfc("Kategorie", b.kategorie, i);
    // The account keeps the sign in the choice of column, with a positive amount in it: -75000
    // cents is booked as 750,00 in "Aus".
    konto->sfc(b.cents > 0 ? "Ein" : "Aus", TMoney::FromCents(b.cents).Abs().Text(TMoney::Style::Plain), i);
  }
  // The search window lists the expenses, or the incomes, each with its amount as booked.
  SearchOptions search;
  // "*" finds all bookings of the period. A search returns either expenses or incomes, so two
  // searches are needed to get all four.
  search.Term = "*";
  search.Period = {EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31)};
  const QList<SearchHit> expenses = SearchBookings(*konto, search).Hits;
  search.Income = true;
  const QList<SearchHit> incomes = SearchBookings(*konto, search).Hits;
  QList<int> columns;
  for (int c = 0; c < SearchColumnTitles().size(); ++c) columns << c;
  // Texts and payees of the first two bookings, the ones with umlauts: as the XLS file spells
  // them, and as the other formats keep them.
  const QString spelled[][2] = {{"Miete Maerz", "Mueller & Soehne"}, {"Gehalt", "Baeckerei Gross"}};
  const QString kept[][2] = {{"Miete März", "Müller & Söhne"}, {"Gehalt", "Bäckerei Groß"}};
  // `texts` points to one of the two arrays above, which therefore have to outlive this list.
  struct Export {
    const char* what;
    QList<QByteArray> bytes;  // one file, or the expenses' and the incomes' file
    bool xls;
    const QString (*texts)[2];
  } exports[] = {
      {"XLS",
       {ExportHitsBytes(expenses, columns, {efExcel}, nullptr),
        ExportHitsBytes(incomes, columns, {efExcel}, nullptr)},
       true,
       spelled},
      {"CSV",
       {ExportHitsBytes(expenses, columns, {efCsv, true, u';', false}, nullptr),
        ExportHitsBytes(incomes, columns, {efCsv, true, u';', false}, nullptr)},
       false,
       kept},
      {"CSV in quotes",
       {ExportHitsBytes(expenses, columns, {efCsv, true, u'\t', true}, nullptr),
        ExportHitsBytes(incomes, columns, {efCsv, true, u'\t', true}, nullptr)},
       false,
       kept},
      {"plain text", {PlainTextExport(*konto, {0, 1, 2, 3}, u';')}, false, kept},
  };
  // Each export goes the whole way of an import: read into a grid, apply the context, check the
  // columns, plan the bookings. Two contexts are tried because our own titles have to be
  // understood with no renaming and with all of it.
  for (const Export& e : exports) {
    for (const QString context : {"Ohne", "Sonstige"}) {
      const std::string what = e.what + std::string(" under ") + context.toStdString();
      QList<TStatementRow> rows;  // of all files, in the order of the bookings
      QList<TStatementPlan> again;
      for (const QByteArray& bytes : e.bytes) {
        TImportGrid grid;
        if (e.xls) {
          ASSERT_TRUE(ReadExcelPreview(grid, bytes, true)) << what;
        } else {
          const QStringList lines = ImportTextLines(bytes);
          // The separator is not handed over but detected from the lines, so the semicolon and the
          // tab of the exports are tested with it.
          ASSERT_TRUE(ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true)) << what;
        }
        ApplyImportContext(grid, context, 2024);
        ASSERT_EQ(ImportColumnsProblem(grid, context), "") << what;
        // Planned twice: against an empty account, where nothing can be a duplicate, for the
        // contents of the rows, and against the account they were exported from for the
        // recognition of duplicates.
        auto fresh = MakeKonto({});
        rows << PlanStatementBookings(grid, "", *fresh, 2024).Rows;
        again << PlanStatementBookings(grid, "", *konto, 2024);
      }
      // The incomes come from a second file and so stand behind all expenses. Sorting by date,
      // then expense before income, restores the order of `bookings`. Comparing the dates as text
      // works because they share month and year and have two-digit days.
      std::sort(rows.begin(), rows.end(), [](const TStatementRow& a, const TStatementRow& b) {
        return std::pair(a.Datum, a.Amount.Cents() > 0) < std::pair(b.Datum, b.Amount.Cents() > 0);
      });
      // Must stop the test on failure, since the checks below index rows 0 to 3.
      ASSERT_EQ(rows.size(), 4) << what;
      for (int i = 0; i < 4; ++i) {
        const TStatementRow& row = rows[i];
        EXPECT_TRUE(row.Bookable()) << what << " " << row.Problem.toStdString();
        EXPECT_EQ(row.Datum, bookings[i].datum) << what;
        EXPECT_EQ(row.Amount.Cents(), bookings[i].cents) << what;
        EXPECT_EQ(row.Kategorie, bookings[i].kategorie) << what;
      }
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows[i].Buchungstext, e.texts[i][0]) << what;
        EXPECT_EQ(rows[i].Empfaenger, e.texts[i][1]) << what;
      }
      EXPECT_EQ(rows[2].Buchungstext, "") << what;
      // The CSV export writes an apostrophe before such texts. It has to be gone after the import,
      // or the booking would differ from its original.
      EXPECT_EQ(rows[3].Buchungstext, "-Rabatt") << what;
      EXPECT_EQ(rows[3].Empfaenger, "=Summe") << what;
      for (const TStatementPlan& plan : again) {
        // A row recognised as a duplicate must not be bookable as well, otherwise importing twice
        // would double the account.
        EXPECT_EQ(plan.DuplicateCount(), plan.Rows.size()) << what;
        EXPECT_EQ(plan.BookableCount(), 0) << what;
      }
    }
  }
}

TEST(TableExportTest, XlsStopsAtTheLastRowTheFormatCanNumber) {
  TExportTable table;
  table.Titles = {"Nr"};
  // The title takes row 0, which leaves rows 1 to 65535, so 65535 of these 65537 data rows fit and
  // 2 are left out. The notice has to name both the limit and the number lost.
  for (int r = 0; r < MaxXlsRow + 2; ++r) table.Rows << QStringList{QString::number(r)};
  QString notice;
  const QByteArray bytes = ExportBytes(table, {efExcel, true, u';', false}, &notice);
  EXPECT_TRUE(notice.contains("65536")) << notice.toStdString();
  EXPECT_TRUE(notice.contains(" 2 ")) << notice.toStdString();
  // The last record before the end record: row 65535 holds data row 65534.
  const QByteArray last = bytes.chopped(4).right(12 + 5);
  EXPECT_EQ(last.mid(4, 2), QByteArray("\xff\xff", 2));
  EXPECT_EQ(last.right(5), "65534");

  // Exactly as many rows as fit. The notice still holds the text from before, so it also has to be
  // cleared when there is nothing to report.
  table.Rows.resize(MaxXlsRow);
  ExportBytes(table, {efExcel, true, u';', false}, &notice);
  EXPECT_TRUE(notice.isEmpty());
}

TEST(TableExportTest, XlsTextsCutAtTheirLimitAreNamedInTheNotice) {
  TExportTable table;
  table.Titles = {"Text"};
  // The limit itself is still allowed: 300 and 256 characters are cut, 255 are not. Taking rows
  // away step by step leads through the plural, the singular and the empty notice.
  table.Rows = {{QString(300, 'a')}, {QString(MaxXlsText, 'b')}, {QString(256, 'c')}};
  QString notice;
  ExportBytes(table, {efExcel, true, u';', false}, &notice);
  EXPECT_EQ(notice, "2 Texte waren länger als 255 Zeichen und wurden gekürzt.");
  table.Rows.removeLast();
  ExportBytes(table, {efExcel, true, u';', false}, &notice);
  EXPECT_EQ(notice, "Ein Text war länger als 255 Zeichen und wurde gekürzt.");
  table.Rows.removeFirst();
  ExportBytes(table, {efExcel, true, u';', false}, &notice);
  EXPECT_TRUE(notice.isEmpty());
}

TEST(TableExportTest, NoTickedColumnWritesEmptyRows) {
  const TExportTable table = ExportTableOfHits(Hits(), {});
  // Without columns the opening record is followed directly by the end record.
  EXPECT_EQ(ExportGridXls(table, true), QByteArray::fromHex("0908080000001000000000000a000000"));
  // Here the rows remain as empty lines, one for the title and three for the hits. HTML likewise
  // keeps four rows without cells, while RTF starts no table row at all.
  EXPECT_EQ(ExportGridCsv(table, {efCsv, true, u';', false}), "\xEF\xBB\xBF\n\n\n\n");
  const QString html = QString::fromUtf8(ExportGridHtml(table, true));
  EXPECT_EQ(html.count("<TR>"), 4);
  EXPECT_FALSE(html.contains("<TD"));
  EXPECT_FALSE(ExportGridRtf(table, true).contains("\\trowd"));
}

// --- CSV ----------------------------------------------------------------------------------

const char* const kReadCsv =
    "import csv, io, json, sys\n"
    "data = sys.stdin.buffer.read()\n"
    "assert data.startswith(b'\\xef\\xbb\\xbf'), 'no byte-order mark'\n"
    "assert b'\\r' not in data, 'CR in file'\n"
    "text = data.decode('utf-8-sig')\n"
    "rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=sys.argv[1]))\n"
    "print(json.dumps(rows))\n";

TEST(TableExportTest, CsvIsReadBackByPythonsCsvModule) {
  if (!HavePython())
    GTEST_SKIP() << "python3 not found";
  // text0 keeps its double quotes unless quoting is switched on, when they become apostrophes.
  // text1 is what the stored line break turns into: the CSV file holds no line breaks inside a
  // field.
  const QString text0 = "Miete, Februar; \"warm\"";
  const QString text1 = "Zeile eins, Zeile zwei";
  struct Case {
    const char* name;
    TExportOptions options;
    QList<int> columns;
    QList<QStringList> expected;
  };
  // Each separator also occurs in a text or an amount where possible: "1250,50" and "Miete,
  // Februar" against the comma, "Tab\tdarin" against the tab, the semicolon in text0 against the
  // semicolon.
  const Case cases[] = {
      {"Komma: amounts and texts with commas stay whole",
       {efCsv, true, u',', false},
       {1, 3, 6},
       {{"Datum", "Buchungstext", "Betrag"},
        {"01.02.2024", text0, "1250,50"},
        {"03.02.2024", text1, "-12,50"},
        {"04.02.2024", "Tab\tdarin", "7,00"}}},
      {"Semikolon in quotes: a double quote becomes an apostrophe",
       {efCsv, true, u';', true},
       {0, 3},
       {{"Beleg", "Buchungstext"}, {"1", "Miete, Februar; 'warm'"}, {"2", text1}, {"3", "Tab\tdarin"}}},
      {"Tabulator without header, date left out",
       {efCsv, false, u'\t', false},
       {0, 2, 3, 4, 5, 6},
       {{"1", "Anna", text0, "Wohnung:Miete", "Müller & Söhne", "1250,50"},
        {"2", "Anna", text1, "Wohnung:Miete", "<Miete>", "-12,50"},
        {"3", "Anna", "Tab\tdarin", "Wohnung:Miete", "Groß € GmbH", "7,00"}}},
      {"Andere", {efCsv, true, u'|', false}, {6}, {{"Betrag"}, {"1250,50"}, {"-12,50"}, {"7,00"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray csv = ExportGridCsv(ExportTableOfHits(Hits(), c.columns), c.options);
    // Starts with a text so that the check shows the call clears it; CSV has no limit to report
    // here.
    QString notice = "alt";
    EXPECT_EQ(ExportHitsBytes(Hits(), c.columns, c.options, &notice), csv) << "written from the hits";
    EXPECT_EQ(notice, QString());
    // The script gets the separator as its argument. It also insists on the byte-order mark and on
    // lines without a carriage return; if that fails it prints no rows.
    const auto output = RunPython(kReadCsv, {QString(c.options.Separator)}, csv);
    ASSERT_TRUE(output);
    EXPECT_EQ(JsonRows(*output), c.expected);
  }
}

// The hits give every form the bytes and the notice of their table, formulas, quotes and line
// breaks included.
TEST(TableExportTest, HitsAreExportedAsTheirTable) {
  // A copy, because Hits() returns a list shared by the other tests.
  QList<SearchHit> hits = Hits();
  hits << Hit("4", "05.02.2024", "=1+1 \"zitiert\"", QString("Zeile") + SepLine + "zwei", -99);
  for (const int format : {efCsv, efRtf, efWord, efExcel, efHtml})
    for (const bool header : {true, false}) {
      // A single number that differs for each pair of format and header, enough to find the
      // failing one.
      SCOPED_TRACE(format * 2 + header);
      // Quoting is tied to the header the other way round, so both settings of both options are
      // run in two passes instead of four.
      const TExportOptions options{format, header, u';', !header};
      QString fromTable, fromHits = "alt";
      const QByteArray expected = ExportBytes(ExportTableOfHits(hits, {0, 3, 5, 6}), options, &fromTable);
      EXPECT_EQ(ExportHitsBytes(hits, {0, 3, 5, 6}, options, &fromHits), expected);
      EXPECT_EQ(fromHits, fromTable);
    }
}

// A bank statement's text such as "=1+1" must not be computed when the file is opened: texts that a
// spreadsheet would read as a formula start with an apostrophe; amounts and other numbers do not.
TEST(TableExportTest, CsvTextsThatLookLikeFormulasStayTexts) {
  if (!HavePython())
    GTEST_SKIP() << "python3 not found";
  // The hits mark the border between number and formula: "-5" is a number and stays bare, while
  // "+49 170 1234567" and "-Rabatt-" begin like one but are none and get the apostrophe. The
  // negative amount in its own column stays a number.
  const QList<SearchHit> hits = {Hit("1", "01.02.2024", "=1+1", "@Laden", -1250),
                                 Hit("2", "02.02.2024", "+49 170 1234567", "-Rabatt-", 700),
                                 Hit("3", "03.02.2024", "-5", "=HYPERLINK(\"x\")", 100)};
  const TExportTable table = ExportTableOfHits(hits, {3, 5, 6});
  const QList<QStringList> expected = {{"Buchungstext", "Empfänger", "Betrag"},
                                       {"'=1+1", "'@Laden", "-12,50"},
                                       {"'+49 170 1234567", "'-Rabatt-", "7,00"},
                                       {"-5", "'=HYPERLINK(\"x\")", "1,00"}};
  for (const bool quotes : {false, true}) {
    SCOPED_TRACE(quotes);
    QList<QStringList> rows = expected;
    // Two rules meet here: the leading apostrophe guards the text, and the quote option turns the
    // inner double quotes into apostrophes as well.
    if (quotes)
      rows[3][1] = "'=HYPERLINK('x')";
    const auto output = RunPython(kReadCsv, {";"}, ExportGridCsv(table, {efCsv, true, u';', quotes}));
    ASSERT_TRUE(output);
    EXPECT_EQ(JsonRows(*output), rows);
  }
}

TEST(TableExportTest, ADoubleQuoteIsNoSeparator) {
  // The null character means that there is no usable separator. A double quote would be mistaken
  // for the quoting of fields, and an empty input names no character.
  EXPECT_TRUE(ExportSeparator(esAndere, "\"").isNull());
  EXPECT_TRUE(ExportSeparator(esAndere, "").isNull());
  EXPECT_EQ(ExportSeparator(esAndere, "|"), u'|');
}

TEST(TableExportTest, CsvQuotesOnlyWhatNeedsIt) {
  TExportTable table;
  table.Titles = {"a", "b"};
  table.Rows = {{"12,50", "x\"y"}};
  // The comma in "12,50" needs no quotes as the separator is a semicolon; the inner double quote
  // does, and is doubled. With quoting switched on all fields are enclosed and the inner quote
  // becomes an apostrophe instead.
  EXPECT_EQ(ExportGridCsv(table, {efCsv, true, u';', false}),
            "\xEF\xBB\xBF"
            "a;b\n12,50;\"x\"\"y\"\n");
  EXPECT_EQ(ExportGridCsv(table, {efCsv, false, u';', true}), "\xEF\xBB\xBF\"12,50\";\"x'y\"\n");
}

// Lines longer in UTF-8 than their characters (euro signs take three bytes, quotes are doubled)
// and a header the room was not taken for come out whole; an export without lines is the
// byte-order mark alone.
TEST(TableExportTest, CsvLinesLongerThanTheirCharactersComeOutWhole) {
  TExportTable table;
  table.Titles = {QString(3000, u'T')};
  // 2000 euro signs take 6000 bytes, and 1500 quotes become 3000 plus the enclosing pair, so a
  // buffer sized by the number of characters would be too small.
  table.Rows = {{QString(2000, QChar(0x20AC))}, {QString(1500, u'"')}, {"Straße"}};
  const QByteArray csv = ExportGridCsv(table, {efCsv, true, u';', false});
  // The literal is broken before the "e" because the compiler would otherwise read it as another
  // digit of the escape \x9F.
  const QByteArray expected = "\xEF\xBB\xBF" + QByteArray(3000, 'T') + "\n" +
                              QString(2000, QChar(0x20AC)).toUtf8() + "\n\"" + QByteArray(3000, '"') +
                              "\"\nStra\xC3\x9F"
                              "e\n";
  EXPECT_EQ(csv, expected);
  // Neither a header nor rows: no line end may follow the mark.
  EXPECT_EQ(ExportGridCsv(TExportTable(), {efCsv, false, u';', false}), "\xEF\xBB\xBF");
}

// --- RTF ----------------------------------------------------------------------------------

TEST(TableExportTest, RtfEscapesSpecialCharactersAndKeepsItsCodePage) {
  TExportTable table;
  table.Titles = {"Text", "Betrag"};
  // Braces and the backslash are RTF's own syntax and must be escaped. The second row has blanks
  // at both ends, a stored line break, and characters inside and outside Windows-1252.
  table.Rows = {{"{Klammer} und \\Pfad", "12,50"}, {"  Grüße" + LF + "€ 5  ", "Łódź 中"}};
  const QByteArray rtf = ExportGridRtf(table, true);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\fbidis\\ansi\\ansicpg1252"));
  EXPECT_TRUE(rtf.endsWith("\\par}\n"));
  // The only line end is the one closing the file; line breaks in the texts must not reach it as
  // such.
  EXPECT_EQ(rtf.count('\n'), 1);
  EXPECT_TRUE(rtf.contains("\\intbl Text\\cell Betrag\\cell\\row"));
  EXPECT_TRUE(rtf.contains(" \\{Klammer\\} und \\\\Pfad\\cell 12,50\\cell"));
  // Windows-1252 bytes for what it holds, \uN? for the rest.
  EXPECT_TRUE(
      rtf.contains(" Gr\xFC\xDF"
                   "e, \x80 5\\cell \\u321?\xF3"
                   "d\\u378? \\u20013?\\cell"));

  // Groups balance and every row has as many cells as cell boundaries.
  const QString text = QString::fromLatin1(rtf);
  // Escaped braces and backslashes are text, not structure, and would spoil the brace count.
  const QString unescaped = QString(text).remove(QRegularExpression(R"(\\[\\{}])"));
  EXPECT_EQ(unescaped.count('{'), unescaped.count('}'));
  // "\trowd" does not match here, as its backslash is followed by "t"; only the row ends split the
  // text.
  const QStringList rows = text.split("\\row");
  ASSERT_EQ(rows.size(), 4);  // three rows and the tail
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(rows[r].count("\\cellx"), 2) << r;
    // "\cellx" sets a cell's right edge and "\cell" ends its contents. The look-ahead keeps the
    // first from being counted as the second, and both must come to 2 for the two columns.
    EXPECT_EQ(rows[r].count(QRegularExpression(R"(\\cell(?!x))")), 2) << r;
  }
  EXPECT_EQ(ExportGridRtf(table, false).count("\\row"), 2);
}

// --- HTML ---------------------------------------------------------------------------------

const char* const kReadHtml =
    "import html.parser, json, sys\n"
    "class P(html.parser.HTMLParser):\n"
    "    def __init__(self):\n"
    "        super().__init__(convert_charrefs=True)\n"
    "        self.rows, self.cell, self.charset, self.classes = [], None, None, []\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        a = dict(attrs)\n"
    "        if tag == 'meta': self.charset = a.get('charset')\n"
    "        if tag == 'tr': self.rows.append([])\n"
    "        if tag == 'td': self.cell = ''; self.classes.append(a.get('class'))\n"
    "        if tag == 'br' and self.cell is not None: self.cell += '\\n'\n"
    "    def handle_endtag(self, tag):\n"
    "        if tag == 'td': self.rows[-1].append(self.cell.replace('\\xa0', '')); self.cell = None\n"
    "    def handle_data(self, data):\n"
    "        if self.cell is not None: self.cell += data\n"
    "p = P()\n"
    "p.feed(sys.stdin.buffer.read().decode('utf-8'))\n"
    "print(json.dumps([[p.charset]] + [p.classes] + p.rows))\n";

TEST(TableExportTest, HtmlCellsParseBackToTheirTexts) {
  if (!HavePython())
    GTEST_SKIP() << "python3 not found";
  TExportTable table = ExportTableOfHits(Hits(), {3, 5, 6});
  // A cell of blanks only must come back empty; the script removes non-breaking spaces, so a
  // filler of that kind would not count as text.
  table.Rows[2][0] = "  ";
  const auto output = RunPython(kReadHtml, {}, ExportGridHtml(table, true));
  ASSERT_TRUE(output);
  const QList<QStringList> rows = JsonRows(*output);
  // The script puts the charset and the list of cell classes in front, so the title is row 2 and
  // the three hits are rows 3 to 5.
  ASSERT_EQ(rows.size(), 6);
  EXPECT_EQ(rows[0], QStringList{"utf-8"});
  // The first six classes belong to the title row and the first hit, three cells each. Text cells
  // are c0 in the title and c2 below, the amount column has c1 and c3.
  EXPECT_EQ(rows[1].mid(0, 6), (QStringList{"c0", "c0", "c1", "c2", "c2", "c3"}));
  EXPECT_EQ(rows[2], (QStringList{"Buchungstext", "Empfänger", "Betrag"}));
  EXPECT_EQ(rows[3], (QStringList{"Miete, Februar; \"warm\"", "Müller & Söhne", "1250,50"}));
  // Here the stored line break survives as a <br>, which the script turns into \n, whereas CSV and
  // XLS write a comma and a blank.
  EXPECT_EQ(rows[4], (QStringList{"Zeile eins\nZeile zwei", "<Miete>", "-12,50"}));
  EXPECT_EQ(rows[5], (QStringList{"", "Groß € GmbH", "7,00"}));
}

// A spreadsheet program opens the HTML table as well and computes what reads as a formula: texts
// are guarded as in the CSV file, amounts stay numbers.
TEST(TableExportTest, HtmlTextsThatLookLikeFormulasStayTexts) {
  if (!HavePython())
    GTEST_SKIP() << "python3 not found";
  const QList<SearchHit> hits = {Hit("1", "01.02.2024", "=1+1", "@Laden", -1250),
                                 Hit("2", "02.02.2024", "-5", "=HYPERLINK(\"http://x\")", 700)};
  const auto output = RunPython(kReadHtml, {}, ExportGridHtml(ExportTableOfHits(hits, {3, 5, 6}), false));
  ASSERT_TRUE(output);
  const QList<QStringList> rows = JsonRows(*output);
  // Without a title row: the charset, the classes and two hits.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[2], (QStringList{"'=1+1", "'@Laden", "-12,50"}));
  EXPECT_EQ(rows[3], (QStringList{"-5", "'=HYPERLINK(\"http://x\")", "7,00"}));
}

// --- file names ---------------------------------------------------------------------------

TEST(TableExportTest, FileNames) {
  struct Case {
    QString edited;
    int format;
    QString expected;
  };
  // The last extension is replaced by that of the format, and one is added where none exists. A
  // dot in a folder's name or at the start of the file name does not begin an extension, and
  // ".html" is kept for HTML in either case. An empty name becomes "Datendatei"; relative names
  // are resolved against the given folder, with "." and ".." worked out.
  const Case cases[] = {
      {"Auszug.txt", efExcel, "/daten/Auszug.xls"},
      {"", efCsv, "/daten/Datendatei.csv"},
      {"bericht", efWord, "/daten/bericht.doc"},
      {"/tmp/a.b/liste", efHtml, "/tmp/a.b/liste.htm"},
      {"/tmp/archiv.tar.gz", efRtf, "/tmp/archiv.tar.rtf"},
      {".profil", efCsv, "/daten/.profil.csv"},
      {"seite.html", efHtml, "/daten/seite.html"},
      {"seite.HTML", efHtml, "/daten/seite.HTML"},
      {"seite.html", efCsv, "/daten/seite.csv"},
      // A relative name never lands in the working folder.
      {"unter/liste", efCsv, "/daten/unter/liste.csv"},
      {"./liste", efCsv, "/daten/liste.csv"},
      {"../liste", efExcel, "/liste.xls"},
      {"/tmp/./a/../liste", efCsv, "/tmp/liste.csv"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExportFileName(c.edited, c.format, "/daten"), c.expected) << c.edited.toStdString();

  // The plain-text export differs in two points: an extension already typed is kept, whatever it
  // is, and an empty name stays empty instead of getting a default.
  const std::pair<QString, QString> plain[] = {
      {"export", "/daten/export.txt"},          {"auszug.csv", "/daten/auszug.csv"},
      {"/tmp/a.b/liste", "/tmp/a.b/liste.txt"}, {"unter/export", "/daten/unter/export.txt"},
      {"./export.csv", "/daten/export.csv"},    {"", ""},
  };
  for (const auto& [edited, expected] : plain)
    EXPECT_EQ(PlainTextFileName(edited, "/daten/"), expected) << edited.toStdString();
}

TEST(TableExportTest, TheOpenDatabaseAndTheBackupFolderAreNoExportTargets) {
  QTemporaryDir dir;
  const QString database = dir.filePath("Haushalt.dbKonto");
  const QString backup = dir.filePath("TalliboBackup");
  ASSERT_TRUE(QDir().mkpath(backup + "/Montag"));
  {
    // The database has to exist on disk, as the link made next is to be followed to a real file.
    // The block closes it first.
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QFile::link(database, dir.filePath("verweis.dbKonto")));
  // The same file is reached by its name, by a detour and by a link, and must be recognised each
  // time. "TalliboBackup2" only begins like the backup folder, so comparing the start of the path
  // is not enough: files in it are allowed.
  const struct {
    QString file;
    const char* refusal;  // nullptr: may be written
  } cases[] = {
      {database, "ist die geöffnete Kontendatei"},
      {dir.filePath("./unter/../Haushalt.dbKonto"), "ist die geöffnete Kontendatei"},
      {dir.filePath("verweis.dbKonto"), "ist die geöffnete Kontendatei"},
      {backup + "/liste.csv", "enthält die Sicherungskopien"},
      {backup + "/Montag/liste.csv", "enthält die Sicherungskopien"},
      {dir.filePath("TalliboBackup2/liste.csv"), nullptr},
      {dir.filePath("Haushalt.csv"), nullptr},
      // A folder is no file to replace.
      {dir.filePath("TalliboBackup2"), "ist ein Ordner, keine Datei"},
  };
  // Created after the table, which holds names only, but needed before the loop: the last case is
  // refused because the path is an existing folder.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("TalliboBackup2")));
  for (const auto& c : cases) {
    const QString refused = RefusedExportTarget(c.file, database, backup);
    if (c.refusal)
      EXPECT_TRUE(refused.contains(QString::fromUtf8(c.refusal))) << c.file.toStdString();
    else
      EXPECT_TRUE(refused.isEmpty()) << c.file.toStdString();
  }

  // A refused PDF file is named as one, not as an export.
  const QString pdf[] = {RefusedExportTarget(database, database, backup, etPdf),
                         RefusedExportTarget(backup + "/liste.pdf", database, backup, etPdf)};
  for (const QString& refused : pdf) {
    EXPECT_TRUE(refused.contains("PDF-Datei")) << refused.toStdString();
    // Without its first letter the word is found as "Export" and as "export".
    EXPECT_FALSE(refused.contains("xport")) << refused.toStdString();
  }
}

TEST(TableExportTest, AFailedWriteIsReportedInGerman) {
  // The folder does not exist, so opening the file fails; the returned text is the message for the
  // user.
  EXPECT_TRUE(WriteExportFile("/nicht/vorhanden/x.csv", "a").contains("konnte nicht geschrieben werden"));
}

}  // namespace
