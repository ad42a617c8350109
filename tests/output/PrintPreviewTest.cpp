// The print preview: paging, the paper format, and the printed pages of every mode as PDF files,
// checked with poppler's pdfinfo and pdftotext (page count, orientation, texts).

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>

#include "ledger/BookingFixture.h"
#include "ledger/BookingIndex.h"
#include "ledger/KontenDB.h"
#include "ledger/LedgerFixture.h"
#include "output/ui/PainterCanvas.h"
#include "output/ui/frmprev.h"
#include "platform/ui/Printers.h"
#include "store/QV_Table.h"
#include "store/Qv_toolsSettings.h"
#include "support/ScriptedUiServices.h"

namespace {

// Only standard output is returned; neither the exit code nor the error output is looked at. A
// tool that cannot be started gives an empty string, which later shows as a wrong page count.
QString Run(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The defaults are what an unreadable file yields: 0 pages matches no case here, so a PDF that was
// not written fails the page check.
struct PdfFacts {
  int pages = 0;
  bool landscape = false;
  QString text;
};

// Gets page count and orientation from pdfinfo's "label: value" lines and the text from pdftotext.
// The texts of the pages come as one string, so a check on it cannot tell which page a text stands
// on.
PdfFacts ReadPdf(const QString& file) {
  PdfFacts facts;
  const QString info = Run("pdfinfo", {file});
  for (const QString& line : info.split('\n')) {
    if (line.startsWith("Pages:"))
      facts.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith("Page size:")) {
      // After the ten characters of the label the rest reads like "841.89 x 595.28 pts (A4)": part
      // 0 is the width, part 1 the "x", part 2 the height. Here 841.89 > 595.28, so the page is
      // landscape. The size check keeps parts[2] in range when the line is shorter.
      const QStringList parts = line.mid(10).simplified().split(' ');
      facts.landscape = parts.size() > 2 && parts[0].toDouble() > parts[2].toDouble();
    }
  }
  // "-" sends the text to standard output, where Run picks it up; "-layout" keeps words that share
  // a printed line on one text line.
  facts.text = Run("pdftotext", {"-layout", file, "-"});
  return facts;
}

// Owns the two tables and the folder for the PDF files. Data() receives plain pointers to the
// tables, so they must stay in the fixture while a preview reads them.
class PrintPreviewTest : public LedgerFixture {
 protected:
  std::unique_ptr<TCSVTableList> konto;
  std::unique_ptr<TCSVTableList> payments;
  QTemporaryDir out;

  void SetUp() override {
    LedgerFixture::SetUp();
    // 140 bookings, five pages of 28.
    std::vector<BookingRow> rows;
    // Row 0 is the only income (1234,5), the other 139 are expenses of 10. The dates run day by
    // day from 01.01. to 19.05.2024 and so lie inside the print period set below.
    for (int i = 0; i < 140; ++i)
      rows.push_back({QString::number(i + 1), QDate(2024, 1, 1).addDays(i).toString("dd.MM.yyyy"),
                      QStringLiteral("Einkauf %1").arg(i + 1), "Haus", i == 0 ? "1234,5" : "",
                      i == 0 ? "" : "10"});
    konto = MakeKonto(rows);
    SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
    Data().CurrentKontoTable = konto.get();
    Data().PrintFrom = EncodeDate(2024, 1, 1);
    Data().PrintTo = EncodeDate(2024, 12, 31);
    payments.reset(NewZahlungenTable());
    // One monthly payment: 700,00 twelve times makes the yearly 8400. The type text is the same
    // one that the filter below asks for.
    const int p = payments->AddNewRecord();
    payments->sfc("Zahlungstyp", "Regelmäßige Ausgaben", p);
    payments->sfc("Datum", "10.03.2024", p);
    payments->sfc("Buchungstext", "Miete", p);
    payments->sfc("Aus", "700,00", p);
    payments->sfc("Jahresbetrag", "8400", p);
    SetSortedFilterList(*payments, "Datum", "Regelmäßige Ausgaben", QDate(2024, 3, 4));
    Data().ZahlungenTable = payments.get();
  }
  void TearDown() override {
    // ThePrinter() outlives a test, and the dialog test points it at a file. Without the empty
    // name later prints would still go to that file.
    ThePrinter().setOutputFileName(QString());
    LedgerFixture::TearDown();
  }

  static bool HavePoppler() {
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
  }

  // The preview of the mode printed into a PDF file.
  PdfFacts PrintMode(int mode, const TPrintSource& source = {}, int from = 1, int to = 0) {
    // The mode has to be in Data() before the preview is built. The print goes to a QPrinter of
    // its own, so the shared printer keeps its settings; `to` = 0 stands for the last page. The
    // file is named after the mode, so printing a mode twice in one test overwrites the first
    // file.
    Data().PrintMode = mode;
    Tf_Preview preview(source);
    const QString file = out.filePath(QStringLiteral("mode%1.pdf").arg(mode));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    EXPECT_TRUE(preview.PrintRange(pdf, from, to ? to : preview.PageCount()));
    return ReadPdf(file);
  }
};

}  // namespace

TEST_F(PrintPreviewTest, PagingStatusAndPaperFormat) {
  Data().PrintMode = pmBuchungsListe;
  // "DL" is not kept: the preview falls back to DIN A4 and writes that back into Data(), which the
  // checks below read from both places.
  Data().PaperFormat = "DL";
  Tf_Preview preview;
  EXPECT_EQ(preview.windowTitle(), "Seitenvorschau");
  EXPECT_EQ(preview.PageCount(), 5);
  EXPECT_EQ(Data().PaperFormat, "DIN A4");
  EXPECT_EQ(preview.lbPaperSize->text(), "Papierformat: DIN A4");
  EXPECT_EQ(preview.PrintHeaderLine, "Ausdruck vom 04.03.2024, 09:00 (Zeitraum: 01.01.2024 bis 31.12.2024)");
  EXPECT_EQ(preview.pnStatus->text(), "Seite 1 von 5");
  // Wider than high, as the booking list is printed in landscape.
  EXPECT_EQ(preview.PageImage.size(), QSize(2820, 1950));

  // At both ends the buttons do nothing: back on page 1 stays on 1, and forward on page 5 stays on
  // 5.
  preview.bnDecPage->click();
  EXPECT_EQ(preview.CurrentPage, 1);
  preview.bnIncPage->click();
  EXPECT_EQ(preview.pnStatus->text(), "Seite 2 von 5");
  preview.bnLastPage->click();
  preview.bnIncPage->click();
  EXPECT_EQ(preview.CurrentPage, 5);
  preview.bnFirstPage->click();
  EXPECT_EQ(preview.CurrentPage, 1);
}

TEST_F(PrintPreviewTest, UnknownModeShowsOneEmptyPage) {
  Data().PrintMode = 7;
  Tf_Preview preview;
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(preview.pnStatus->text(), "Seite 1 von 1");
}

TEST_F(PrintPreviewTest, EveryModePrintsItsPagesTurnedAsTheModeAsks) {
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  // The booking list and the payment list take their rows from Data(), while the sums, the hits
  // and the overview rows come in through the source. One source serves all modes, as each reads
  // just its own part.
  SearchHit hit;
  hit.Beleg = "12";
  hit.Buchungstext = "Kino";
  hit.Cents = 123450;
  TPrintSource source;
  source.ZahlungenSumme = "p.a.: 8.400,00 €, p.m.: 700,00 €";
  source.SearchHits = {hit};
  source.SearchSumme = "Summe: 1.234,50 €";
  source.Overview = {{OverviewRowKind::Head, "GUTHABEN"},
                     {OverviewRowKind::Account, "Girokonto", 123450, true},
                     {OverviewRowKind::Saldo, "SALDO", 123450}};
  // Row 0 is the one income of the fixture, which is why the receipt must say "Einnahme:",
  // 1.234,50 € and "Einkauf 1".
  PrintBelegIndex = 0;

  // The texts are picked to prove formatting as well as presence: the booked "1234,5" must appear
  // as "1.234,50 €", and "Seite 1" with "Seite 5" shows that the first and last page were printed.
  const struct {
    int mode;
    int pages;
    bool landscape;
    QStringList texts;
  } cases[] = {
      {pmBuchungsListe,
       5,
       true,
       {"Buchungsliste, Ausdruck vom 04.03.2024", "Seite 1", "1.234,50 €", "Seite 5"}},
      {pmZahlungsListe,
       1,
       true,
       {"Zahlungsliste, Ausdruck vom 04.03.2024, p.a.: 8.400,00 €", "Miete", "700,00 €"}},
      {pmVermoegensuebersicht,
       1,
       false,
       {"Vermögensübersicht, Ausdruck vom 04.03.2024", "SALDO", "1.234,50 €"}},
      {pmGefundenListe, 1, true, {"Suchergebnis, Ausdruck vom", "Betrag: Summe: 1.234,50 €", "Kino"}},
      {pmBeleg, 1, false, {"Belegausdruck Tallibo 2010", "Einnahme:", "1.234,50 €", "Einkauf 1"}},
  };
  for (const auto& c : cases) {
    const PdfFacts pdf = PrintMode(c.mode, source);
    EXPECT_EQ(pdf.pages, c.pages) << c.mode;
    EXPECT_EQ(pdf.landscape, c.landscape) << c.mode;
    for (const QString& text : c.texts)
      EXPECT_TRUE(pdf.text.contains(text)) << c.mode << " " << text.toStdString();
  }
}

TEST_F(PrintPreviewTest, DialogPrintOfPagesTwoToThreeGivesTwoPages) {
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  Data().PrintMode = pmBuchungsListe;
  Tf_Preview preview;
  const QString file = out.filePath("range.pdf");
  // Plays the user in the print dialog. The cast to a reference throws if another dialog comes up,
  // so a wrong dialog cannot pass unnoticed. The settings go to the printer the dialog works on,
  // and mrOk confirms them.
  TestUi().DialogHandler = [&](QDialog& d) {
    QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(2, 3);
    return int(mrOk);
  };
  preview.bnPrint->click();
  const PdfFacts pdf = ReadPdf(file);
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_TRUE(pdf.landscape);
  EXPECT_TRUE(pdf.text.contains("Seite 2"));
  EXPECT_TRUE(pdf.text.contains("Seite 3"));
  EXPECT_FALSE(pdf.text.contains("Seite 1"));
  // The next print starts from all pages again.
  EXPECT_EQ(ThePrinter().printRange(), QPrinter::AllPages);
}

TEST_F(PrintPreviewTest, DirectPrintWithoutPrinterWritesAPdfOrSaysWhyNot) {
  // The fallback to a PDF file is reached only without a printer, and on a machine with one the
  // click would put paper out.
  if (HasPrinters())
    GTEST_SKIP() << "this machine has a printer; nothing is printed on it from a test";
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  Data().PrintMode = pmVermoegensuebersicht;
  Tf_Preview preview;
  const QString file = out.filePath("direkt.pdf");
  // The answer given to the file question that replaces the missing printer.
  TestUi().FileAnswers = {file};
  preview.bnPrintDirect->click();
  const PdfFacts pdf = ReadPdf(file);
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_FALSE(pdf.landscape);

  // A file that cannot be written: a German message, nothing else.
  TestUi().FileAnswers = {out.filePath("fehlt/nirgends/direkt.pdf")};
  preview.bnPrintDirect->click();
  // The messages of both clicks are counted together, so the successful print must have shown
  // none.
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().startsWith("Der Drucker"));
}

TEST_F(PrintPreviewTest, AReceiptWhoseBookingIsGoneIsNotPreviewed) {
  Data().PrintMode = pmBeleg;
  // The fixture's rows are 0 to 139, so 140 is the first index without a booking.
  PrintBelegIndex = 140;
  ShowPrintPreview(nullptr);
  // No dialog may have been run: the refusal comes before the preview opens and consists of the
  // message alone.
  EXPECT_TRUE(TestUi().Texts("exec").isEmpty());
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Die Buchung ist nicht mehr vorhanden; es wird nichts gedruckt."});
}

TEST_F(PrintPreviewTest, PrinterSetUpStoresColourAndQualityThatTheNextStartRestores) {
  TestUi().DialogHandler = [](QDialog& d) {
    dynamic_cast<QPrintDialog&>(d).printer()->setColorMode(QPrinter::Color);
    return int(mrOk);
  };
  ShowPrinterSetup(nullptr);
  // The stored numbers are the settings file's own: colour is 2 and greyscale is 1, whereas
  // QPrinter::Color is 1 and QPrinter::GrayScale is 0. They have to be translated in both
  // directions.
  EXPECT_EQ(IniReadInteger("Printer", "Color", 0), 2);
  EXPECT_EQ(IniReadInteger("Printer", "Quality", 0), -3);

  // The printer is still set to colour from the dialog, so greyscale afterwards can only come from
  // the restored value.
  IniWriteInteger("Printer", "Color", 1);
  RestorePrinterSettings();
  EXPECT_EQ(ThePrinter().colorMode(), QPrinter::GrayScale);
}
