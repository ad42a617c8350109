/*
 * Follows a bank statement from its bytes to a grid whose rows can become bookings. CSV text is
 * split into lines and fields, XLS bytes are read record by record, and both end in a TImportGrid
 * with the titles in row 0. The bank's context then renames or fixes those titles, dates are
 * widened and repaired, and a last check names the first row that cannot be booked. Input that is
 * too large must be refused before the grid changes, whereas bytes that are no XLS file count as
 * read and give an empty table.
 */
#include "output/StatementImport.h"

#include <gtest/gtest.h>

#include <QFile>

#include "output/ImportFixture.h"

namespace {

// EXPECT instead of ASSERT, since ASSERT_TRUE returns without a value and does not compile in a
// function that returns one. After a failed open the result is empty.
QByteArray ReadFixture(const QString& name) {
  QFile file(ImportFixture(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Takes the full width of the grid, so comparing with a list checks the column count too.
QStringList RowOf(const TImportGrid& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cell(c, row);
  return cells;
}

// The first row sets the width; value(0) gives an empty list when there are no rows, where rows[0]
// would be out of range. A later row must not be longer than the first.
TImportGrid GridOf(const QList<QStringList>& rows) {
  TImportGrid grid(rows.value(0).size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) grid.SetCell(c, r, rows[r][c]);
  return grid;
}

// The rules behind the cases: a separator inside quotes is text, a doubled quote is one quote, and
// blanks are kept. A quote left open runs to the end of the line, and text after a closing quote
// starts a field of its own. A trailing separator adds an empty field, so ";;" gives three, but an
// empty line gives none at all.
TEST(ImportFieldsTest, SplitsByTheFieldRules) {
  struct Case {
    QString line;
    QStringList fields;
  } cases[] = {
      {"Datum;Betrag;\"Miete; Mai\"", {"Datum", "Betrag", "Miete; Mai"}},
      {"\"Er sagte \"\"Hallo\"\"\";2", {"Er sagte \"Hallo\"", "2"}},
      {"a;b;", {"a", "b", ""}},
      {"", {}},
      {" a ; b", {" a ", " b"}},
      {"\"offen;bis zum Ende", {"offen;bis zum Ende"}},
      {"\"zitiert\"danach;x", {"zitiert", "danach", "x"}},
      {";;", {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitImportFields(c.line, u';'), c.fields) << c.line.toStdString();
}

TEST(ImportFieldsTest, SeparatorFollowsTheFieldCountsOfTheFirstLine) {
  EXPECT_EQ(DetectImportSeparator("Datum;Betrag;\"Miete; Mai\""), u';');
  // Tab 3, ";" 1, "," 9: the comma count is compared only with the semicolons.
  EXPECT_EQ(DetectImportSeparator("a,b,c\td,e,f\tg,h,i"), u'\t');
  // The comma is also the fallback when no separator occurs.
  EXPECT_EQ(DetectImportSeparator("ohne Trennzeichen"), u',');
  EXPECT_EQ(DetectImportSeparator("a,b,c"), u',');
}

TEST(ImportCsvTest, ReadsUtf8AndWindows1252Files) {
  const QStringList utf8 = ImportTextLines(ReadFixture("sparkasse_utf8.csv"));
  ASSERT_EQ(utf8.size(), 6);
  EXPECT_TRUE(utf8[0].startsWith("Valutadatum;"));  // the byte-order mark is not part of the text
  EXPECT_TRUE(utf8[3].contains("Bäckerei Groß GmbH"));
  const QStringList win = ImportTextLines(ReadFixture("wiso_1252.csv"));
  ASSERT_EQ(win.size(), 3);
  // No encoding is passed in, so the reader has to tell it from the bytes. The euro sign is the
  // telling character here: it is 0x80 in Windows-1252, but a control character in Latin-1.
  EXPECT_EQ(win[0], "Wertstellung;Verwendungszweck;Empfänger/Auftraggeber;Betrag [€]");
  EXPECT_TRUE(win[2].contains("Jörg Schäfer"));
}

TEST(ImportCsvTest, BlankLinesGiveNoRowsAndRowsKeepTheFirstLinesWidth) {
  // With four columns set by the first line, "5" and "6" are dropped and "x;y" is filled up with
  // two empty cells. The empty line and ";;;", which has only empty fields, give no row, leaving
  // three rows with the title.
  const QStringList lines{"a;b;c;d", "", "1;2;3;4;5;6", ";;;", "x;y"};
  TImportGrid grid;
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, u';', true));
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(RowOf(grid, 2), (QStringList{"x", "y", "", ""}));

  // Without a header in the file the titles Feld1, Feld2 are put in front, so the first line
  // becomes row 1 and no data is taken for titles.
  ASSERT_TRUE(ReadDelimitedLines(grid, {"a;b", "", "c;d"}, u';', false));
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Feld1", "Feld2"}));
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"a", "b"}));
  EXPECT_EQ(RowOf(grid, 2), (QStringList{"c", "d"}));
}

TEST(ImportCsvTest, RecordSeparatorsInValuesBecomeBlanks) {
  TImportGrid grid;
  // Characters 4, 5 and 6 each turn into one blank; they are neither merged nor trimmed, so "c"
  // keeps two blanks behind it.
  const QString line = QStringLiteral("a") + QChar(4) + "b;c" + QChar(5) + QChar(6);
  ASSERT_TRUE(ReadDelimitedLines(grid, {"x;y", line}, u';', true));
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"a b", "c  "}));
}

TEST(ImportCsvTest, AnAbsurdlyWideFileIsRefusedAndLeavesTheGrid) {
  TImportGrid grid(3, 3);
  grid.SetCell(0, 0, "bleibt");
  // 1500 separators make 1501 fields, which over 2000 lines would be about three million cells.
  const QStringList lines(2000, QString(1500, u';'));
  EXPECT_FALSE(ReadDelimitedLines(grid, lines, u';', true));
  EXPECT_EQ(grid.Cell(0, 0), "bleibt");
}

TEST(ImportXlsTest, ReadsTextCellsWithAndWithoutHeader) {
  // MinimalXls takes row, column, text, while Cell takes column, row: {5, 3, "Groß"} is read back
  // as Cell(3, 5). The highest row 5 and column 3 give the 6 by 4 grid; without a header one title
  // row is added and everything moves down by one.
  const QByteArray xls = MinimalXls({{0, 0, "Datum"}, {0, 3, "Empfänger"}, {5, 3, "Groß"}, {2, 1, "x"}});
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, xls, true));
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Cell(3, 0), "Empfänger");
  EXPECT_EQ(grid.Cell(3, 5), "Groß");
  ASSERT_TRUE(ReadExcelPreview(grid, xls, false));
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Feld1", "Feld2", "Feld3", "Feld4"}));
  EXPECT_EQ(grid.Cell(0, 1), "Datum");

  // A single row still shows two rows.
  ASSERT_TRUE(ReadExcelPreview(grid, MinimalXls({{0, 0, "a"}}), true));
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST(ImportXlsTest, AnyOtherBeginningGivesTheEmptyTable) {
  const QByteArray good = MinimalXls({{0, 0, "a"}});
  // The first 12 bytes are the record that opens the file. Flipping a single bit in each in turn
  // shows that all of them are compared. A mismatch is no failure: the call returns true and
  // leaves one column with two rows.
  for (int i = 0; i < 12; ++i) {
    QByteArray bad = good;
    bad[i] = char(bad[i] ^ 0x01);
    TImportGrid grid;
    ASSERT_TRUE(ReadExcelPreview(grid, bad, true));
    EXPECT_EQ(grid, TImportGrid(1, 2)) << "byte " << i;
  }
  TImportGrid grid;
  // One byte short of the opening record, which must not be read beyond its end.
  ASSERT_TRUE(ReadExcelPreview(grid, good.left(11), true));
  EXPECT_EQ(grid, TImportGrid(1, 2));
}

TEST(ImportXlsTest, CutTextKeepsItsBytesAndLineBreaksBecomeSepLine) {
  // "abcdef" has to be the last cell, because the cut below hits whatever stands at the end. The
  // line break \r\n becomes the single character 2.
  QByteArray xls = MinimalXls({{1, 0, QStringLiteral("Zeile1\r\nZeile2")}, {1, 1, "abcdef"}});
  xls.chop(4 + 3);  // end record and half of the last text
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, xls, true));
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("Zeile1") + QChar(2) + "Zeile2");
  EXPECT_EQ(grid.Cell(1, 1), "abc");
}

TEST(ImportXlsTest, ACellFarOutIsRefusedBeforeAnythingChanges) {
  TImportGrid grid;
  grid.SetCell(0, 0, "bleibt");
  // The second cell would need 65001 by 65001 cells, over four billion, so the size has to be
  // checked before the grid is enlarged or emptied.
  EXPECT_FALSE(ReadExcelPreview(grid, MinimalXls({{0, 0, "a"}, {65000, 65000, "b"}}), true));
  EXPECT_EQ(grid.Cell(0, 0), "bleibt");
}

TEST(ImportContextTest, ReaderFollowsTheFileName) {
  // ".xls" counts in either case and at any place in the name, so "auszug.xls.csv" goes to the XLS
  // reader as well.
  for (const char* name : {"Datei.XLS", "bank.xlsx", "auszug.xls.csv"})
    EXPECT_TRUE(IsExcelImportFile(name)) << name;
  EXPECT_FALSE(IsExcelImportFile("auszug.csv"));
}

TEST(ImportContextTest, FixedTitlesSetTheColumns) {
  // These contexts set titles by position, whatever the file called them, and also set the width:
  // 9 columns shrink to 7, 8 to 6, and 2 grow to 6. For the PSK only the first five titles are
  // fixed, so the sixth keeps "T5".
  TImportGrid lbb(9, 2);
  for (int c = 0; c < 9; ++c) lbb.SetCell(c, 0, QStringLiteral("T%1").arg(c));
  ApplyImportContext(lbb, "Landesbank Berlin (LBB)", 2024);
  EXPECT_EQ(RowOf(lbb, 0),
            (QStringList{"Nummer", "Datum", "Wert", "Buchungstext", "Brutto", "Umrechnung", "Betrag"}));

  TImportGrid psk(8, 2);
  for (int c = 0; c < 8; ++c) psk.SetCell(c, 0, QStringLiteral("T%1").arg(c));
  ApplyImportContext(psk, "PSK Bank (Österreich)", 2024);
  EXPECT_EQ(RowOf(psk, 0), (QStringList{"Beleg", "Buchungstext", "Nummer", "Datum", "Betrag", "T5"}));

  TImportGrid erste(2, 2);
  ApplyImportContext(erste, "Erste Bank (Österreich)", 2024);
  EXPECT_EQ(RowOf(erste, 0), (QStringList{"Datum", "Ort", "Beleg", "Buchungstext", "Doppel", "Betrag"}));
}

TEST(ImportContextTest, RenamesBelongToTheirContext) {
  const QStringList titles{"Valutadatum",
                           "Wertstellung",
                           "Verwendungszweck",
                           "Begünstigter/Zahlungspflichtiger",
                           "Empfänger/Auftraggeber",
                           "Betrag [€]",
                           "Konto"};
  // Each context renames only its own titles: the Sparkasse takes "Valutadatum" as the date, WISO
  // takes "Wertstellung". "Sonstige" applies both sets, which can yield "Datum" and "Empfänger"
  // twice, and "Ohne" leaves all as it is.
  struct Case {
    QString context;
    QStringList expected;
  } cases[] = {
      {"Sparkasse (KölnBonn)",
       {"Datum", "Wertstellung", "Buchungstext", "Empfänger", "Empfänger/Auftraggeber", "Betrag [€]",
        "Konto"}},
      {"WISO - Mein Geld",
       {"Valutadatum", "Datum", "Buchungstext", "Begünstigter/Zahlungspflichtiger", "Empfänger", "Betrag",
        "Konto"}},
      {"Sonstige", {"Datum", "Datum", "Buchungstext", "Empfänger", "Empfänger", "Betrag", "Konto"}},
      {"Ohne", titles},
  };
  for (const Case& c : cases) {
    TImportGrid grid = GridOf({titles});
    ApplyImportContext(grid, c.context, 2024);
    EXPECT_EQ(RowOf(grid, 0), c.expected) << c.context.toStdString();
  }
}

TEST(ImportContextTest, DateRepairTreatsTheFirstDatumColumnOnly) {
  // A day beyond the end of its month moves back to the last one, 30.02. to 28.02.2021, also after
  // a two-digit year was widened. 29.02.2024 stays, as 2024 is a leap year. "5.3.2021" is as long
  // as "05.03.21" but already has four year digits and must not be widened.
  const QStringList cells{"30.02.2021", "30.02.21", "05.03.21", "", "05.03.2021", "5.3.2021", "29.02.2024"};
  const QStringList repaired{"28.02.2021", "28.02.2021", "05.03.2021", "20",
                             "05.03.2021", "5.3.2021",   "29.02.2024"};
  TImportGrid grid(3, cells.size() + 1);
  grid.SetCell(0, 0, "Text");
  grid.SetCell(1, 0, "Datum");
  grid.SetCell(2, 0, "Datum");
  for (int r = 0; r < cells.size(); ++r) {
    grid.SetCell(1, r + 1, cells[r]);
    grid.SetCell(2, r + 1, cells[r]);
  }
  RepairImportDates(grid, 2021);
  for (int r = 0; r < cells.size(); ++r) {
    EXPECT_EQ(grid.Cell(1, r + 1), repaired[r]) << cells[r].toStdString();
    // The second "Datum" column holds the same cells and must come out untouched.
    EXPECT_EQ(grid.Cell(2, r + 1), cells[r]);
  }
}

TEST(ImportContextTest, WideningKeepsFourDigitYears) {
  EXPECT_EQ(WidenImportDate("05.03.21", 2024), "05.03.2021");
  // Blanks around the date are removed before widening.
  EXPECT_EQ(WidenImportDate(" 5.3.21 ", 2024), "5.3.2021");
  EXPECT_EQ(WidenImportDate("5.3.2021", 2024), "5.3.2021");
  EXPECT_EQ(WidenImportDate("15.01.2024", 2024), "15.01.2024");
}

TEST(ImportCheckTest, NamesTheFirstRowThatCannotBecomeABooking) {
  // badRow counts grid rows from the title row 0, so 2 is the case's own row, after a valid one
  // that the check has to pass. -1 means that no row is bad. Rows without an amount, a blank one
  // included, are skipped before their date is looked at; that is why "Summe" is no error.
  struct Case {
    QStringList row;
    int badRow;
    QString mentions;
  } cases[] = {
      {{"05.03.21", "Miete", "-750,00"}, -1, ""},
      {{"31.13.2024", "Miete", "-750,00"}, 2, "„31.13.2024“ ist kein gültiges Datum"},
      {{"", "Miete", "12"}, 2, "kein gültiges Datum"},
      {{"05.03.2024", "Miete", "12,50 EUR"}, 2, "„12,50 EUR“ ist kein gültiger Betrag"},
      {{"Summe", "", ""}, -1, ""},  // no amount: never a booking
      {{"", "", " "}, -1, ""},
  };
  for (const Case& c : cases) {
    const TImportGrid grid = GridOf({{"datum", "Buchungstext", "Betrag"}, {"01.01.2024", "ok", "1"}, c.row});
    int badRow = -1;
    const QString message = CheckImportRows(grid, 2024, &badRow);
    EXPECT_EQ(badRow, c.badRow) << c.row.join('|').toStdString();
    if (c.badRow < 0) {
      EXPECT_TRUE(message.isEmpty());
    } else {
      EXPECT_TRUE(message.startsWith("Zeile 2 der Tabelle")) << message.toStdString();
      EXPECT_TRUE(message.contains(c.mentions)) << message.toStdString();
    }
  }
}

}  // namespace
