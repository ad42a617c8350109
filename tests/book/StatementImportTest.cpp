/*
 * Checks the path a bank export takes into a TImportGrid and on to named columns. File bytes
 * become text lines, the separator is detected from them, and ReadDelimitedLines fills the grid
 * from the header line down; Excel bytes go through ReadExcelPreview instead. ApplyImportContext
 * then rewrites the titles in row 0, and ImportColumnsProblem words the message when a date or
 * amount column is still missing. Most tests run a table of cases through one function and name
 * the failing case in the output. Cells are addressed column first, then row, and a refused read
 * must leave the grid as it was.
 */
#include "book/StatementImport.h"

#include <gtest/gtest.h>

#include <QFile>

#include "book/ImportColumns.h"
#include "book/ImportContexts.h"
#include "book/ImportFixture.h"
#include "store/Qv_tools.h"

namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return without a value and cannot
// stand in a function that returns one. A fixture that does not open is recorded as a failure, and
// the caller goes on with empty bytes.
QByteArray ReadFixture(const QString& name) {
  QFile file(ImportFixture(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Returns the row over the grid's full width, so comparing it with a list also checks the number
// of columns.
QStringList RowOf(const TImportGrid& grid, int row) {
  QStringList cells;
  for (int c = 0; c < grid.ColCount(); ++c) cells << grid.Cell(c, row);
  return cells;
}

// The first row fixes the width, so a column without a title still needs an empty string there.
// Shorter rows below leave their last cells unset. value(0) yields an empty list when there are no
// rows, where rows[0] would be out of range.
TImportGrid GridOf(const QList<QStringList>& rows) {
  TImportGrid grid(rows.value(0).size(), rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) grid.SetCell(c, r, rows[r][c]);
  return grid;
}

TEST(ImportFieldsTest, SplitsByTheFieldRules) {
  // What the cases pin down: a separator at the end adds an empty field, yet an empty line has no
  // fields at all; blanks around a value are kept; a doubled quote inside quotes is one quote; an
  // open quote takes the rest of the line, separators included. Text right after a closing quote
  // starts a field of its own, so one separator there still gives three fields.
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

TEST(ImportFieldsTest, SeparatorSplitsTheMostLinesAlike) {
  // The number of lines split alike counts before the number of fields. Under the title line with
  // a comma, ";" gives 1, 3, 3, 3 fields and "," gives 2, 1, 2, 3, so ";" wins with three equal
  // lines. With a single line the field count decides: "," makes seven fields of the second case,
  // tab only three. A line without any separator falls back to ",".
  struct Case {
    QStringList lines;
    QChar separator;
  } cases[] = {
      {{"Datum;Betrag;\"Miete; Mai\""}, u';'},
      {{"a,b,c\td,e,f\tg,h,i"}, u','},  // more fields, one line each
      {{"ohne Trennzeichen"}, u','},
      {{"a,b,c"}, u','},
      // A title line with a comma does not decide for the table below it.
      {{"Umsätze Girokonto, Erika Mustermann", "Datum;Text;Betrag", "01.03.2024;Miete;-750,00",
        "02.03.2024;Brot, Brötchen;-3,10"},
       u';'},
      // Unquoted German amounts split every line alike by ",", but into fewer fields.
      {{"Datum;Betrag", "01.03.2024;-12,50", "02.03.2024;3,00"}, u';'},
      {{"Datum\tText\tBetrag", "01.03.2024\tBrot, Butter\t-3,10", "02.03.2024\tMiete\t-750,00"}, u'\t'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DetectImportSeparator(c.lines), c.separator) << c.lines.join('|').toStdString();
}

TEST(ImportCsvTest, TheTableStartsAtItsHeaderLineAfterAnyPreamble) {
  // The start is an index into the lines as given, so blank lines count: the first case has three
  // preamble lines and a blank one, which gives 4. In "1;2;3;;" the empty fields at the end add no
  // width, so it only ties with "a;b;c", and the earlier line is taken. A row widened by an
  // unquoted separator, such as "Müller; Schmidt", must not win either, or the bookings above it
  // would be lost as preamble.
  struct Case {
    QStringList lines;
    int start;
  } cases[] = {
      {{"Kontoinhaber:;Erika Mustermann", "Zeitraum:;01.03.2024 - 31.03.2024",
        "Kontostand vom 31.03.2024:;12,00", "", "Buchungstag;Verwendungszweck;Soll;Haben",
        "01.03.2024;Miete;750,00;"},
       4},
      {{"", "Datum;Text;Betrag", "01.03.2024;x;1"}, 1},
      // No titles that name a date and an amount: the widest line.
      {{"Konto 4711", "a;b;c", "1;2;3;;"}, 1},
      {{"Wertstellung;Betrag [€]"}, 0},
      {{}, 0},
      // Without titles the table starts no later than the first booking, whatever row is wider.
      {{"Konto 4711", "01.03.2024;Stadtwerke;-85,00", "02.03.2024;Müller; Schmidt;-6,00"}, 1},
      {{"Konto 4711", "Wann;Wer;Wieviel", "01.03.2024;Stadtwerke;-85,00", "02.03.2024;Müller; Schmidt;-6,00"},
       1},
      {{"Kontostand;31.03.2024;-1,00", "Wann;Wer;Wieviel;Wozu", "01.03.2024;Stadtwerke;-85,00;Strom",
        "02.03.2024;Bäcker;-4,00;Brot", "02.03.2024;Müller; Schmidt;-6,00;Rechnung"},
       1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindImportTableStart(c.lines, u';'), c.start) << c.lines.join('|').toStdString();
  // Titles match whatever their case and the blanks around them.
  for (const char* title :
       {"Buchungstag", "Valutadatum", "Datum", " WERTSTELLUNG ", "Buchung", "Booking Date"})
    EXPECT_TRUE(NamesImportDate(title)) << title;
  for (const char* title :
       {"Betrag (EUR)", "Soll", "haben", "Umsatz", "Ein", "Aus", "Ausgang", "Amount (EUR)"})
    EXPECT_TRUE(NamesImportAmount(title)) << title;
  // These stand in preambles or name a balance. If "Kontostand vom 31.03.2024:" passed as a date
  // or amount title, a line above the table could be taken for its header.
  for (const char* title : {"Kontostand vom 31.03.2024:", "Zeitraum:", "Saldo", "Datei erstellt am"}) {
    EXPECT_FALSE(NamesImportDate(title)) << title;
    EXPECT_FALSE(NamesImportAmount(title)) << title;
  }
}

TEST(ImportCsvTest, PreambleLinesOfABankExportStayOutOfTheTable) {
  const QStringList lines = ImportTextLines(ReadFixture("genossenschaftsbank_soll_haben_1252.csv"));
  TImportGrid grid;
  // The separator has to be known before the header line can be looked for, since the table start
  // is found by the fields of each line. The header line then becomes row 0, whatever stood above
  // it.
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, DetectImportSeparator(lines), true));
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Buchungstag", "Valuta", "Begünstigter/Zahlungspflichtiger",
                                         "Verwendungszweck", "Soll", "Haben"}));
  EXPECT_EQ(grid.RowCount(), 7);
  EXPECT_EQ(RowOf(grid, 4).mid(2, 3), (QStringList{"Wohnungsbau eG", "Miete \"März\" Whg. 3", "750,00"}));
}

TEST(ImportCsvTest, ReadsUtf8AndWindows1252Files) {
  const QStringList utf8 = ImportTextLines(ReadFixture("sparkasse_utf8.csv"));
  // ASSERT, because the lines below index into the list and would run past its end if the file
  // were split differently.
  ASSERT_EQ(utf8.size(), 6);
  EXPECT_TRUE(utf8[0].startsWith("Valutadatum;"));  // the byte-order mark is not part of the text
  EXPECT_TRUE(utf8[3].contains("Bäckerei Groß GmbH"));
  const QStringList win = ImportTextLines(ReadFixture("wiso_1252.csv"));
  ASSERT_EQ(win.size(), 3);
  // The euro sign tells Windows-1252 from Latin-1: its byte 0x80 is a control character in
  // Latin-1, while the umlauts are the same in both.
  EXPECT_EQ(win[0], "Wertstellung;Verwendungszweck;Empfänger/Auftraggeber;Betrag [€]");
  EXPECT_TRUE(win[2].contains("Jörg Schäfer"));
}

TEST(ImportCsvTest, BlankLinesGiveNoRowsAndRowsKeepTheHeaderLinesWidth) {
  // The header line sets four columns. The empty line and ";;;" give no rows, the line of six
  // fields is cut to four, and "x;y" is filled up with empty cells, so three rows remain with the
  // titles.
  const QStringList lines{"Datum;Text;Betrag;x", "", "1;2;3;4;5;6", ";;;", "x;y"};
  TImportGrid grid;
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, u';', true));
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(RowOf(grid, 2), (QStringList{"x", "y", "", ""}));
  // Their values would stand in the wrong columns: the rows carry the reason they are refused.
  EXPECT_EQ(grid.RowProblem(0), "");
  EXPECT_TRUE(grid.RowProblem(1).startsWith("die Zeile hat 6 Felder, die Titelzeile 4"));
  EXPECT_TRUE(grid.RowProblem(2).startsWith("die Zeile hat 2 Felder, die Titelzeile 4"));

  // Without a header line, row 0 gets made-up titles and the first line stays data in row 1. The
  // grid still holds the four columns of the read above, so this also shows that a read replaces
  // the earlier table, width included.
  ASSERT_TRUE(ReadDelimitedLines(grid, {"a;b", "", "c;d"}, u';', false));
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Feld1", "Feld2"}));
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"a", "b"}));
  EXPECT_EQ(RowOf(grid, 2), (QStringList{"c", "d"}));

  // A blank first line does not make a table of one column.
  ASSERT_TRUE(ReadDelimitedLines(grid, {"", "Datum;Betrag", "01.01.2024;3"}, u';', true));
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Datum", "Betrag"}));
}

TEST(ImportCsvTest, AQuotedFieldKeepsItsLineBreaks) {
  const QString br(SepLine);
  // A quote opened at the start of a field joins the following lines to its own until one closes
  // it, so the five lines of the first case give two rows below the titles. If no line closes it,
  // it ends with its own line; otherwise one stray quote would swallow all later bookings. That
  // row then has two fields for three titles, and its last cell stays empty.
  struct Case {
    const char* name;
    QStringList lines;
    QList<QStringList> rows;  // from row 1
  } cases[] = {
      {"a purpose over three lines",
       {"Datum;Text;Betrag", "01.03.2024;\"Lastschrift", "Strom März", "Vertrag 4711\";-85,00",
        "02.03.2024;b;1,00"},
       {{"01.03.2024", "Lastschrift" + br + "Strom März" + br + "Vertrag 4711", "-85,00"},
        {"02.03.2024", "b", "1,00"}}},
      {"the last field over two lines, CR LF and a doubled quote in it",
       {"Datum;Betrag;Text", "01.03.2024;-1,00;\"Miete \"\"März\"\"", "Wohnung 3\"", "02.03.2024;2,00;c"},
       {{"01.03.2024", "-1,00", "Miete \"März\"" + br + "Wohnung 3"}, {"02.03.2024", "2,00", "c"}}},
      {"a quote inside an unquoted field opens nothing",
       {"Datum;Text;Betrag", "01.03.2024;Bildschirm 27\";-99,00", "02.03.2024;b;1,00"},
       {{"01.03.2024", "Bildschirm 27\"", "-99,00"}, {"02.03.2024", "b", "1,00"}}},
      {"a quote that no later line closes runs to the end of its line",
       {"Datum;Text;Betrag", "01.03.2024;\"offen;-1,00", "02.03.2024;b;1,00"},
       {{"01.03.2024", "offen;-1,00", ""}, {"02.03.2024", "b", "1,00"}}},
  };
  for (const Case& c : cases) {
    TImportGrid grid;
    ASSERT_TRUE(ReadDelimitedLines(grid, c.lines, u';', true)) << c.name;
    // The row count is asserted first, since the loop reads as many rows as the case lists.
    ASSERT_EQ(grid.RowCount(), c.rows.size() + 1) << c.name;
    for (int r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(RowOf(grid, r + 1), c.rows[r]) << c.name << " row " << r + 1;
  }
}

TEST(ImportCsvTest, RowsMayLeaveOutBlankFieldsAtTheEndButNoValue) {
  // A row of another length passes only if nothing is lost or shifted by it: surplus fields must
  // be blank, and places left out must belong to empty titles. Three fields fit
  // "Datum;Text;Betrag;" but not "Datum;Text;Betrag;Währung", where a named column would go
  // without its value.
  struct Case {
    QString title, row;
    bool refused;
  } cases[] = {
      {"Datum;Text;Betrag", "01.03.2024;Miete;-750,00", false},
      {"Datum;Text;Betrag;", "01.03.2024;Miete;-750,00", false},  // the empty title's place left out
      {"Datum;Text;Betrag", "01.03.2024;Miete;-750,00;", false},  // a separator at the end
      {"Datum;Text;Betrag", "01.03.2024;Miete; ;;", false},
      {"Datum;Empfänger;Betrag", "01.03.2024;Müller; Schmidt;-6,00", true},
      {"Datum;Text;Betrag", "01.03.2024;Miete", true},
      {"Datum;Text;Betrag;Währung", "01.03.2024;Miete;-750,00", true},
  };
  for (const Case& c : cases) {
    TImportGrid grid;
    ASSERT_TRUE(ReadDelimitedLines(grid, {c.title, c.row}, u';', true));
    EXPECT_EQ(!grid.RowProblem(1).isEmpty(), c.refused) << c.row.toStdString();
  }
  // Among several rows: a separator at the end of every line is the export's habit, but a row
  // shifted by a separator in a name is refused also where its shifted-out last field is empty.
  for (const QString& end : {QString(), QStringLiteral(";")}) {
    TImportGrid rows;
    ASSERT_TRUE(
        ReadDelimitedLines(rows,
                           {"Datum;Empfänger;Betrag;Mandat", "01.03.2024;Stadtwerke;-85,00;M1" + end,
                            "02.03.2024;Müller; Schmidt;-6,00;" + end, "03.03.2024;Bäcker;-4,00;" + end},
                           u';', true));
    EXPECT_EQ(rows.RowProblem(1), "") << end.toStdString();
    EXPECT_TRUE(rows.RowProblem(2).startsWith(QString("die Zeile hat %1 Felder").arg(5 + end.size())))
        << end.toStdString();
    EXPECT_EQ(rows.RowProblem(3), "") << end.toStdString();
  }
  // The reason goes with its row when a title row is put above.
  TImportGrid grid;
  // The first line is read as titles although it is a booking, so the second, with two fields
  // against four, is refused as row 1.
  ASSERT_TRUE(ReadDelimitedLines(grid, {"01.03.2024;x;y;-1,00", "02.03.2024;-2,00"}, u';', true));
  // Moves both rows down by one. The reason must move along, or it would stick to row 1 and refuse
  // the wrong booking.
  grid.InsertRow(0);
  EXPECT_EQ(grid.RowProblem(1), "");
  EXPECT_FALSE(grid.RowProblem(2).isEmpty());
  EXPECT_EQ(grid.Cell(0, 2), "02.03.2024");
}

TEST(ImportCsvTest, RecordSeparatorsInValuesBecomeBlanks) {
  TImportGrid grid;
  // Joined from single characters because in one literal "\x04b" would take the b as another hex
  // digit. Each control character becomes one blank, and blanks at the end of a value are kept,
  // hence "c" with two of them.
  const QString line = QStringLiteral("a") + QChar(4) + "b;c" + QChar(5) + QChar(6);
  ASSERT_TRUE(ReadDelimitedLines(grid, {"x;y", line}, u';', true));
  EXPECT_EQ(RowOf(grid, 1), (QStringList{"a b", "c  "}));
}

TEST(ImportCsvTest, AnAbsurdlyWideFileIsRefusedAndLeavesTheGrid) {
  TImportGrid grid(3, 3);
  grid.SetCell(0, 0, "bleibt");
  // 1500 separators make 1501 fields, so 2000 lines ask for 3,002,000 cells. The lines hold
  // nothing but separators, which elsewhere give no rows; the file is refused all the same.
  const QStringList lines(2000, QString(1500, u';'));
  EXPECT_FALSE(ReadDelimitedLines(grid, lines, u';', true));
  EXPECT_EQ(grid.Cell(0, 0), "bleibt");
}

TEST(ImportXlsTest, ReadsTextCellsWithAndWithoutHeader) {
  // MinimalXls takes row, column, text, the reverse of Cell(column, row). The cells come unordered
  // and with gaps, so the size follows from the highest indices: row 5 and column 3 give six rows
  // and four columns.
  const QByteArray xls = MinimalXls({{0, 0, "Datum"}, {0, 3, "Empfänger"}, {5, 3, "Groß"}, {2, 1, "x"}});
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, xls, true));
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Cell(3, 0), "Empfänger");
  EXPECT_EQ(grid.Cell(3, 5), "Groß");
  // Made-up titles go above the data here, so each cell moves down by one row and the count rises
  // from six to seven.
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
  // Flips one bit in each of the first twelve bytes in turn, so each of them must be compared.
  // Such a file is no error: the read returns true and leaves an empty table of one column and two
  // rows. The same holds for a file of eleven bytes, too short to carry the beginning.
  for (int i = 0; i < 12; ++i) {
    QByteArray bad = good;
    bad[i] = char(bad[i] ^ 0x01);
    TImportGrid grid;
    ASSERT_TRUE(ReadExcelPreview(grid, bad, true));
    EXPECT_EQ(grid, TImportGrid(1, 2)) << "byte " << i;
  }
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, good.left(11), true));
  EXPECT_EQ(grid, TImportGrid(1, 2));
}

TEST(ImportXlsTest, LineBreaksInATextBecomeSepLine) {
  TImportGrid grid;
  ASSERT_TRUE(ReadExcelPreview(grid, MinimalXls({{1, 0, QStringLiteral("Zeile1\r\nZeile2")}}), true));
  // Spelled out as QChar(2), so the test also fixes the stored character itself. CR LF gives one
  // of them, not two.
  EXPECT_EQ(grid.Cell(0, 1), QStringLiteral("Zeile1") + QChar(2) + "Zeile2");
}

// A file cut short (a download broken off) or one whose records are not the text cells of our
// export (another program's numbers and formulas, a damaged length) is refused with its reason
// and leaves the table as it was: read on, it would lose its last rows or give cells of garbage.
TEST(ImportXlsTest, ACutDamagedOrForeignFileIsRefusedWithItsReason) {
  const QByteArray good =
      MinimalXls({{0, 0, "Datum"}, {0, 1, "Betrag"}, {1, 0, "01.03.2024"}, {1, 1, "-12,50"}});
  // The length is passed because a QByteArray made from the bare literal would stop at the first
  // zero byte.
  const QByteArray endRecord("\x0a\x00\x00\x00", 4);
  const QByteArray cells = good.chopped(4);  // without the end record
  // A record as another program writes it: type, length, then its bytes.
  const auto record = [](int type, const QByteArray& body) {
    QByteArray bytes;
    AppendWord(bytes, type);
    AppendWord(bytes, body.size());
    return bytes + body;
  };
  QByteArray number;  // row 2, column 1, format 0, the double -12.5
  AppendWord(number, 2);
  AppendWord(number, 1);
  AppendWord(number, 0);
  number += QByteArray::fromHex("0000000000002ac0");
  QByteArray unicodeLabel;  // row 2, column 0, format 0, 2 characters, a flag byte, "ab"
  for (const int word : {2, 0, 0, 2}) AppendWord(unicodeLabel, word);
  unicodeLabel += QByteArray::fromHex("006162");
  // mid(12) takes off the file's beginning and chopped(4) its end record, which leaves one cell
  // record: type, length, row, column, format and text length, two bytes each, then the text.
  // Offset 10 is thus the low byte of the text length, raised here from 3 to 9.
  QByteArray longText = MinimalXls({{2, 0, "abc"}}).mid(12).chopped(4);
  longText[10] = 9;  // the text claims more bytes than its record holds
  // Two outcomes are kept apart: a file that stops before a complete end record is cut, while a
  // complete record that is no plain text cell is damaged. In the header case the record announces
  // 0x0b = 11 bytes and only two follow. The label with the flag byte claims two characters but
  // carries three bytes, so a text shorter than its record is refused as well.
  struct Case {
    const char* what;
    QByteArray bytes;
    QString problem;
  } cases[] = {
      {"no end record", cells, ImportExcelCutError},
      {"cut inside the last text", good.chopped(4 + 3), ImportExcelCutError},
      {"cut inside a record's header", cells + QByteArray("\x04\x02\x0b\x00\x02\x00", 6),
       ImportExcelCutError},
      {"cut inside the end record", good.chopped(2), ImportExcelCutError},
      {"a number cell", cells + record(0x0203, number) + endRecord, ImportExcelDamagedError},
      {"a text cell with a flag byte", cells + record(0x0204, unicodeLabel) + endRecord,
       ImportExcelDamagedError},
      {"a text longer than its record", cells + longText + endRecord, ImportExcelDamagedError},
      {"a record too short for a cell", cells + record(0x0204, "abc") + endRecord, ImportExcelDamagedError},
      {"a cell far out", cells + MinimalXls({{65000, 65000, "x"}}).mid(12), ImportTooLargeError},
  };
  for (const Case& c : cases) {
    for (const bool isHeader : {true, false}) {
      // A fresh grid and message for each run, so that neither the kept "bleibt" nor the reason
      // can stem from the run before.
      TImportGrid grid(1, 1);
      grid.SetCell(0, 0, "bleibt");
      QString problem;
      EXPECT_FALSE(ReadExcelPreview(grid, c.bytes, isHeader, &problem)) << c.what;
      EXPECT_EQ(problem, c.problem) << c.what;
      EXPECT_EQ(grid.Cell(0, 0), "bleibt") << c.what;
    }
  }
  // Whole, it reads; whatever follows the end record is not part of the table.
  for (const QByteArray& bytes : {good, good + QByteArray(7, '\xff')}) {
    TImportGrid grid;
    QString problem;
    ASSERT_TRUE(ReadExcelPreview(grid, bytes, true, &problem));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(RowOf(grid, 1), (QStringList{"01.03.2024", "-12,50"}));
  }
}

TEST(ImportXlsTest, ACellFarOutIsRefusedBeforeAnythingChanges) {
  TImportGrid grid;
  grid.SetCell(0, 0, "bleibt");
  // The first cell is valid, yet must not reach the grid: the size has to be known from all
  // records before anything is written. 65001 by 65001 is 4,225,130,001 cells, more than a signed
  // 32-bit int holds. The pointer for the reason may be left out.
  EXPECT_FALSE(ReadExcelPreview(grid, MinimalXls({{0, 0, "a"}, {65000, 65000, "b"}}), true));
  EXPECT_EQ(grid.Cell(0, 0), "bleibt");
}

TEST(ImportContextTest, ReaderFollowsTheFileName) {
  // Only the name counts, not the content: ".xls" anywhere in it and in any case selects the Excel
  // reader, even in "auszug.xls.csv".
  for (const char* name : {"Datei.XLS", "bank.xlsx", "auszug.xls.csv"})
    EXPECT_TRUE(IsExcelImportFile(name)) << name;
  EXPECT_FALSE(IsExcelImportFile("auszug.csv"));
}

// The settings store the choice as its position: a context is appended, never inserted.
TEST(ImportContextTest, TheContextsKeepTheirPositions) {
  const QStringList names{"Ohne",
                          "WISO - Mein Geld",
                          "Sparkasse (KölnBonn)",
                          "Landesbank Berlin (LBB)",
                          "Erste Bank (Österreich)",
                          "PSK Bank (Österreich)",
                          "Sonstige"};
  EXPECT_EQ(ImportContexts(), names);
  ASSERT_EQ(ImportContextTable().size(), names.size());
  for (const QString& name : names) {
    ASSERT_NE(FindImportContext(name), nullptr) << name.toStdString();
    EXPECT_EQ(FindImportContext(name)->Name, name);
  }
  // Compared exactly, as the list shows them.
  EXPECT_EQ(FindImportContext("sonstige"), nullptr);
  EXPECT_EQ(FindImportContext("Sparkasse"), nullptr);
}

TEST(ImportContextTest, FixedTitlesSetTheColumns) {
  // The made-up titles show which columns a context names. Fixed titles also set the width: nine
  // columns shrink to seven here and eight to six below, while the grid of two grows to six.
  TImportGrid lbb(9, 2);
  for (int c = 0; c < 9; ++c) lbb.SetCell(c, 0, QStringLiteral("T%1").arg(c));
  ApplyImportContext(lbb, "Landesbank Berlin (LBB)", 2024);
  EXPECT_EQ(RowOf(lbb, 0),
            (QStringList{"Nummer", "Datum", "Wert", "Buchungstext", "Brutto", "Umrechnung", "Betrag"}));

  TImportGrid psk(8, 2);
  for (int c = 0; c < 8; ++c) psk.SetCell(c, 0, QStringLiteral("T%1").arg(c));
  ApplyImportContext(psk, "PSK Bank (Österreich)", 2024);
  // "T5" survives because this context keeps a sixth column without giving it a title.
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
      // Without a booking date the first value date is the date.
      {"Sonstige", {"Datum", "Wertstellung", "Buchungstext", "Empfänger", "Empfänger", "Betrag", "Konto"}},
      {"Ohne", titles},
  };
  // A bank's context renames only the spellings of that bank, whereas "Sonstige" takes them all.
  // There both the "Begünstigter" and the "Empfänger" column end up as "Empfänger", so a title may
  // occur twice and code looking up a column must expect that.
  for (const Case& c : cases) {
    TImportGrid grid = GridOf({titles});
    ApplyImportContext(grid, c.context, 2024);
    EXPECT_EQ(RowOf(grid, 0), c.expected) << c.context.toStdString();
  }
  // The savings banks' own export spells its titles without umlauts.
  TImportGrid sparkasse = GridOf({{"Buchungstag", "Valutadatum", "Verwendungszweck",
                                   "Beguenstigter/Zahlungspflichtiger", "Betrag", "Waehrung"}});
  ApplyImportContext(sparkasse, "Sparkasse (KölnBonn)", 2024);
  EXPECT_EQ(RowOf(sparkasse, 0),
            (QStringList{"Buchungstag", "Datum", "Buchungstext", "Empfänger", "Betrag", "Waehrung"}));
}

TEST(ImportContextTest, DateRepairTreatsTheFirstDatumColumnOnly) {
  // A day beyond the month's end is pulled back to its last day, so 30.02.2021 becomes 28.02.2021,
  // while 29.02.2024 stays as a leap day. Two-digit years are widened and blanks around them
  // dropped; a valid date with four digits keeps its form, even without leading zeros.
  const QStringList cells{"30.02.2021", "30.02.21",   "05.03.21",    "",        "05.03.2021",
                          "5.3.2021",   "29.02.2024", "  05.03.21 ", "1.3.2024"};
  const QStringList repaired{"28.02.2021", "28.02.2021", "05.03.2021", "",        "05.03.2021",
                             "5.3.2021",   "29.02.2024", "05.03.2021", "1.3.2024"};
  TImportGrid grid(3, cells.size() + 1);
  grid.SetCell(0, 0, "Text");
  grid.SetCell(1, 0, "Datum");
  // A second column with the same title and the same cells, which must come out unchanged.
  grid.SetCell(2, 0, "Datum");
  for (int r = 0; r < cells.size(); ++r) {
    grid.SetCell(1, r + 1, cells[r]);
    grid.SetCell(2, r + 1, cells[r]);
  }
  RepairImportDates(grid, 2021);
  for (int r = 0; r < cells.size(); ++r) {
    EXPECT_EQ(grid.Cell(1, r + 1), repaired[r]) << cells[r].toStdString();
    EXPECT_EQ(grid.Cell(2, r + 1), cells[r]);
  }
}

TEST(ImportContextTest, WideningTakesTheCenturyNearestTodayAndKeepsFourDigitYears) {
  // Two digits become the latest year that is no later than the one after the given year. In 2024
  // that makes 25 into 2025 but 26 into 1926, and in 2099 the year 00 becomes 2100. So a booking
  // dated just after New Year still fits. Day and month are not padded, and text without a full
  // date comes back as it is.
  struct Case {
    QString cell;
    int year;
    QString widened;
  } cases[] = {
      {"05.03.21", 2024, "05.03.2021"},
      {" 5.3.21 ", 2024, "5.3.2021"},
      {"5.3.2021", 2024, "5.3.2021"},
      {"1.3.2024", 2024, "1.3.2024"},
      {"15.01.2024", 2024, "15.01.2024"},
      {"31.12.99", 2024, "31.12.1999"},
      {"02.01.25", 2024, "02.01.2025"},
      {"02.01.26", 2024, "02.01.1926"},
      {"03.01.00", 2099, "03.01.2100"},
      {"05.03", 2024, "05.03"},
      {"abc", 2024, "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(WidenImportDate(c.cell, c.year), c.widened) << c.cell.toStdString();
}

TEST(ImportContextTest, OtherBanksTitlesUnderSonstige) {
  TImportGrid grid =
      GridOf({{"Buchungstag", "Soll", "Haben", "Betrag (EUR)", "Auftraggeber / Begünstigter"}});
  ApplyImportContext(grid, "Sonstige", 2024);
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Datum", "Aus", "Ein", "Betrag", "Empfänger"}));
  // The same kind of titles under a bank's own context: the general synonyms are not applied
  // there, so they stay as the file has them.
  TImportGrid ohne = GridOf({{"Buchungstag", "Soll"}});
  ApplyImportContext(ohne, "Sparkasse (KölnBonn)", 2024);
  EXPECT_EQ(RowOf(ohne, 0), (QStringList{"Buchungstag", "Soll"}));
}

TEST(ImportContextTest, TitlesAreComparedAsBanksVaryThem) {
  // The currency goes, whether in brackets or as "in EUR", as do endings such as "*in" and
  // ":innen"; umlauts are spelled out, and blanks around a slash or doubled ones vanish. "Akteur"
  // guards the currency rule: its last three letters are "eur", but it is a word of its own and
  // must stay whole.
  struct Case {
    QString title, normalized;
  } cases[] = {
      {" Betrag (€) ", "betrag"},
      {"Betrag (EUR)", "betrag"},
      {"Betrag [€]", "betrag"},
      {"Umsatz in EUR", "umsatz"},
      {"Saldo (€)", "saldo"},
      {"Zahlungsempfänger*in", "zahlungsempfaenger"},
      {"Zahlungspflichtige*r", "zahlungspflichtige"},
      {"Empfänger:innen", "empfaenger"},
      {"Begünstigter / Auftraggeber", "beguenstigter/auftraggeber"},
      {"Beguenstigter/Zahlungspflichtiger", "beguenstigter/zahlungspflichtiger"},
      {"Gläubiger  ID", "glaeubiger id"},
      {"Größe", "groesse"},
      {"Akteur", "akteur"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeImportTitle(c.title), c.normalized) << c.title.toStdString();
}

// Soll and Haben without titles: the first pair of columns in which every row fills exactly one
// with an amount, wherever it stands among columns of other content.
TEST(ImportContextTest, SollAndHabenAreFoundByHowTheirRowsAreFilled) {
  struct Case {
    const char* what;
    QList<QStringList> rows;
    int soll, haben;
  };
  // "Datum" comes first, so the loop's 250 and 299 land in columns 251 and 300.
  QStringList wideTitles{"Datum"}, wideFirst{"01.03.2024"}, wideSecond{"02.03.2024"};
  for (int c = 0; c < 300; ++c) {
    wideTitles << QString();
    wideFirst << (c == 250 ? "5,00" : QString());
    wideSecond << (c == 299 ? "7,00" : QString());
  }
  // Position alone tells the two apart: the left column of the pair becomes "Aus" and the right
  // one "Ein", also where the first booking fills the right one. In the second case columns 3 and
  // 4 would fit as well, but the pair 2 and 3 comes first.
  const Case cases[] = {
      {"side by side", {{"Datum", "", ""}, {"01.03.2024", "5,00", ""}, {"02.03.2024", "", "7,00"}}, 1, 2},
      {"a column of text and a later twin are passed by",
       {{"Datum", "", "", "", ""},
        {"01.03.2024", "x", "5,00", "", "1,00"},
        {"02.03.2024", "", "", "7,00", ""}},
       2,
       3},
      {"Haben before Soll",
       {{"Datum", "", ""}, {"01.03.2024", "", "5,00"}, {"02.03.2024", "7,00", ""}},
       1,
       2},
      {"far apart among empty columns", {wideTitles, wideFirst, wideSecond}, 251, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TImportGrid grid = GridOf(c.rows);
    ApplyImportContext(grid, "Sonstige", 2024);
    const QStringList titles = RowOf(grid, 0);
    EXPECT_EQ(titles.value(c.soll), "Aus");
    EXPECT_EQ(titles.value(c.haben), "Ein");
    // Just one pair may be named; a later pair that fits too must keep its empty titles.
    EXPECT_EQ(titles.count("Aus"), 1);
    EXPECT_EQ(titles.count("Ein"), 1);
  }
}

TEST(ImportContextTest, AFileWithoutTitleLineGetsTitlesFromItsContent) {
  const QStringList lines{"01.03.2024;Lastschrift;Stadtwerke Musterstadt;Abschlag Strom Vertrag 4711;-85,00",
                          "02.03.2024;Gutschrift;Muster GmbH;Gehalt Februar 2024;2.000,00",
                          "03.03.2024;Lastschrift;Bäckerei Größ;Kartenzahlung;-4,20"};
  TImportGrid grid;
  // Read as if it had a header, so the first booking lands in row 0. "Sonstige" has to notice that
  // and put a title row above it, which makes four rows out of three; a column it cannot place
  // gets a numbered title such as "Feld2".
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, u';', true));
  ApplyImportContext(grid, "Sonstige", 2024);
  ASSERT_EQ(grid.RowCount(), 4) << "the first booking stays a booking";
  EXPECT_EQ(RowOf(grid, 0), (QStringList{"Datum", "Feld2", "Empfänger", "Buchungstext", "Betrag"}));
  EXPECT_EQ(RowOf(grid, 1).first(), "01.03.2024");
  // Other contexts leave the titles to the file.
  ASSERT_TRUE(ReadDelimitedLines(grid, lines, u';', true));
  ApplyImportContext(grid, "Ohne", 2024);
  EXPECT_EQ(grid.RowCount(), 3);
}

// A table without the columns names the one missing and what the file holds, and sends the user
// only to a context that finds the columns.
TEST(ImportCheckTest, ATableNeedsADateAndAnAmountColumn) {
  struct Case {
    const char* name;
    QList<QStringList> rows;
    QString context;
    QStringList says;     // "" for no problem
    QStringList saysNot;  // texts the message must not hold
  } cases[] = {
      {"titles in any case", {{"datum", "Text", "BETRAG"}}, "Ohne", {}, {}},
      {"Ein or Aus is enough", {{"Datum", "Aus"}}, "Ohne", {}, {}},
      {"a booking day that the column search reads",
       {{"Buchungstag", "Betrag"}, {"01.03.2024", "-1,00"}},
       "Ohne",
       {"Die Tabelle enthält keine Spalte „Datum“.",
        "Gelesen wurden 1 Zeile in 2 Spalten: „Buchungstag“, „Betrag“.",
        "Der Importkontext „Sonstige“ findet die Spalten dieser Datei"},
       {}},
      {"Soll and Haben that the column search reads",
       {{"Datum", "Soll", "Haben"}, {"01.03.2024", "1,00", ""}},
       "Sparkasse (KölnBonn)",
       {"keine Spalte „Betrag“ (oder „Ein“ und „Aus“)", "Der Importkontext „Sonstige“ findet"},
       {}},
      {"nothing a context could find",
       {{"Wann", "Wieviel"}, {"irgendwann", "viel"}},
       "Sonstige",
       {"keine Spalte „Datum“, und keine Spalte enthält in jeder Zeile ein Datum", "„Wann“, „Wieviel“",
        "Bitte prüfen Sie, ob die Datei ein Kontoauszug ist"},
       {"Importkontext"}},
      {"no amount the column search finds",
       {{"Datum", "Text"}, {"01.03.2024", "Miete"}},
       "Ohne",
       {"keine Spalte „Betrag“ (oder „Ein“ und „Aus“).", "Bitte prüfen Sie"},
       {"Importkontext", "in jeder Zeile"}},
      {"lines not split by the separator",
       {{"Datum,Betrag"}, {"01.03.2024,-1,00"}},
       "Sonstige",
       {"Die Zeilen der Datei wurden nicht in Spalten geteilt", "Trennzeichen"},
       {"Importkontext"}},
      {"an empty table", {{"", ""}}, "Ohne", {"keine Spalte „Datum“", "(ohne Titel)"}, {"Importkontext"}},
  };
  // The context is not applied to the grid here, only passed along as the user's choice, so the
  // titles are judged as they stand. An empty result means the table can be used.
  for (const Case& c : cases) {
    const QString problem = ImportColumnsProblem(GridOf(c.rows), c.context);
    EXPECT_EQ(problem.isEmpty(), c.says.isEmpty()) << c.name << ": " << problem.toStdString();
    for (const QString& text : c.says)
      EXPECT_TRUE(problem.contains(text)) << c.name << ": " << problem.toStdString();
    // Advice to switch the context must be missing where "Sonstige" would not find the columns
    // either, or the user would be sent round to the same message.
    for (const QString& text : c.saysNot)
      EXPECT_FALSE(problem.contains(text)) << c.name << ": " << problem.toStdString();
  }
}

}  // namespace
