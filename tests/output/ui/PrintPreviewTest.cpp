// The print preview: paging, the paper format, and the printed pages of every document as PDF
// files, checked with poppler's pdfinfo and pdftotext (page count, orientation, texts).

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include "book/AssetOverview.h"
#include "book/BookingFixture.h"
#include "book/BookingIndex.h"
#include "book/BookingSearch.h"
#include "book/KontenDB.h"
#include "book/LedgerFixture.h"
#include "output/PrintDocument.h"
#include "output/ui/PainterCanvas.h"
#include "output/ui/frmprev.h"
#include "platform/ui/Printers.h"
#include "store/QV_Table.h"
#include "store/Qv_toolsSettings.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUiServices.h"

namespace {

// Waits at most 30 seconds and checks neither the exit code nor the error output. A tool that is
// missing, fails or takes longer gives an empty or partial text, so the failure shows up in the
// caller's expectations and not here.
QString Run(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The defaults are also what remains when pdfinfo gives nothing to read. A portrait page looks the
// same as no page then, so it is the page count, expected to be at least 1 in the tests, that
// tells an unreadable file.
struct PdfFacts {
  int pages = 0;
  bool landscape = false;
  QString text;
};

PdfFacts ReadPdf(const QString& file) {
  PdfFacts facts;
  const QString info = Run("pdfinfo", {file});
  for (const QString& line : info.split('\n')) {
    if (line.startsWith("Pages:"))
      facts.pages = line.mid(6).trimmed().toInt();
    if (line.startsWith("Page size:")) {
      // pdfinfo writes the size as width, "x", height after padding. "Page size:   842 x 595 pts
      // (A4)" becomes "842", "x", "595", "pts", "(A4)", so parts[0] is the width and parts[2] the
      // height, and 842 > 595 means landscape. A line with fewer than three parts counts as
      // portrait.
      const QStringList parts = line.mid(10).simplified().split(' ');
      facts.landscape = parts.size() > 2 && parts[0].toDouble() > parts[2].toDouble();
    }
  }
  // The "-" sends the text to standard output, the only channel Run reads. With "-layout" the
  // words of a printed line stay side by side, so a text that spans several words can be found
  // with contains().
  facts.text = Run("pdftotext", {"-layout", file, "-"});
  return facts;
}

// Gives each test a booking table, one recurring payment and a temporary folder for its PDF files.
// QTemporaryDir deletes the folder with the test object, so no test sees the files of another.
class PrintPreviewTest : public LedgerFixture {
 protected:
  std::unique_ptr<TCSVTableList> konto;
  std::unique_ptr<TCSVTableList> payments;
  QTemporaryDir out;

  void SetUp() override {
    LedgerFixture::SetUp();
    // 140 bookings, five pages of 28.
    std::vector<BookingRow> rows;
    // Booking i falls on day i + 1 of the year: i = 0 is 01.01.2024 and i = 139 is 19.05.2024, so
    // the range of BookingList() takes in all 140. Only the first is income. Its amount "1234,5"
    // has one decimal and no thousands separator, so finding "1.234,50 €" in a print shows that
    // the amount was formatted.
    for (int i = 0; i < 140; ++i)
      rows.push_back({QString::number(i + 1), QDate(2024, 1, 1).addDays(i).toString("dd.MM.yyyy"),
                      QStringLiteral("Einkauf %1").arg(i + 1), "Haus", i == 0 ? "1234,5" : "",
                      i == 0 ? "" : "10"});
    konto = MakeKonto(rows);
    SetSortedList(*konto, "Datum", TBookingPeriod{}, QString(), QDate(2024, 3, 4));
    payments.reset(NewZahlungenTable());
    const int p = payments->AddNewRecord();
    payments->sfc("Zahlungstyp", "Regelmäßige Ausgaben", p);
    payments->sfc("Datum", "10.03.2024", p);
    payments->sfc("Buchungstext", "Miete", p);
    payments->sfc("Aus", "700,00", p);
    // Twelve times the 700,00 above, in line with the yearly and monthly sums the payment list
    // test passes as its heading.
    payments->sfc("Jahresbetrag", "8400", p);
    SetSortedFilterList(*payments, "Datum", "Regelmäßige Ausgaben", QDate(2024, 3, 4));
  }
  // The booking list of 2024: five pages.
  TPrintDocument BookingList() const {
    return BookingListDocument(*konto, true, EncodeDate(2024, 1, 1), EncodeDate(2024, 12, 31), Now());
  }
  void TearDown() override {
    // ThePrinter() is shared beyond a single test. A file name set through the print dialog would
    // otherwise still direct the output of later tests into a folder that is gone.
    ThePrinter().setOutputFileName(QString());
    LedgerFixture::TearDown();
  }

  // Both tools are needed, since ReadPdf takes the page facts from one and the text from the
  // other. Tests that depend on them skip themselves when this is false.
  static bool HavePoppler() {
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
  }

  // The preview of the document printed into a PDF file.
  PdfFacts Print(TPrintDocument document) {
    Tf_Preview preview(std::move(document));
    // The document has been moved into the preview, so its mode must be read back from there and
    // not from the parameter. The mode in the name keeps the files apart when one test prints
    // several kinds of document.
    const QString file = out.filePath(QStringLiteral("mode%1.pdf").arg(preview.Document().Mode()));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    // Pages count from 1 and the last one is included, so this range is the whole document. A
    // failed print does not end the helper: ReadPdf still runs, and the caller's expectations fail
    // as well.
    EXPECT_TRUE(preview.PrintRange(pdf, 1, preview.PageCount()));
    return ReadPdf(file);
  }
};

}  // namespace

TEST_F(PrintPreviewTest, PagingStatusAndPaperFormat) {
  // Set before the preview is built, because building it is what replaces the format: "DL" has to
  // come out as "DIN A4" both in the settings and on the label.
  Data().PaperFormat = "DL";
  Tf_Preview preview(BookingList());
  EXPECT_EQ(preview.windowTitle(), "Seitenvorschau");
  EXPECT_EQ(preview.PageCount(), 5);
  EXPECT_EQ(Data().PaperFormat, "DIN A4");
  EXPECT_EQ(preview.lbPaperSize->text(), "Papierformat: DIN A4");
  EXPECT_EQ(preview.Document().Table()->Title,
            "Buchungsliste, Ausdruck vom 04.03.2024, 09:00 (Zeitraum: 01.01.2024 bis 31.12.2024)");
  EXPECT_EQ(preview.pnStatus->text(), "Seite 1 von 5");
  // Wider than high, since the booking list is a landscape document.
  EXPECT_EQ(preview.PageImage.size(), QSize(2820, 1950));

  // Stepping back from page 1 and, further down, forward from page 5 must change nothing: the page
  // number stops at both ends and does not wrap round.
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

TEST_F(PrintPreviewTest, NoButtonIsCutEvenInTheSmallestWindow) {
  Tf_Preview preview(BookingList());
  // A maximised window would not take the size asked for next, so the state is cleared first.
  preview.setWindowState(Qt::WindowNoState);
  preview.resize(400, 300);
  preview.show();
  // Lets the pending show and layout events run; before that the button widths are not the ones a
  // user would see.
  QCoreApplication::processEvents();
  const QList<QToolButton*> buttons = preview.pnPrint->findChildren<QToolButton*>();
  // Fixes the number of buttons, so that one added to or taken out of the panel is noticed and the
  // loop cannot pass by checking too few.
  ASSERT_EQ(buttons.size(), 9);
  for (const QToolButton* button : buttons)
    EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  // The 400 pixels asked for are only a wish: the window has to stay at least as wide as its
  // button panel wants to be.
  EXPECT_GE(preview.width(), preview.pnPrint->sizeHint().width());
}

TEST_F(PrintPreviewTest, AnEmptyDocumentShowsOneEmptyPage) {
  // A document without content still counts as one page. The current page 1 is therefore a valid
  // page, and a print from 1 to PageCount() is never an empty range.
  Tf_Preview preview(TPrintDocument{});
  EXPECT_EQ(preview.PageCount(), 1);
  EXPECT_EQ(preview.pnStatus->text(), "Seite 1 von 1");
}

TEST_F(PrintPreviewTest, EveryModePrintsItsPagesTurnedAsTheModeAsks) {
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  SearchHit hit;
  hit.Beleg = "12";
  hit.Buchungstext = "Kino";
  // 123450 cents are 1.234,50 €, the same amount as the first booking, so the cases can look for
  // one printed text.
  hit.Amount = TMoney::FromCents(123450);
  const std::vector<TOverviewRow> overview = {
      {OverviewRowKind::Head, "GUTHABEN"},
      {OverviewRowKind::Account, "Girokonto", TMoney::FromCents(123450), true},
      {OverviewRowKind::Saldo, "SALDO", TMoney::FromCents(123450)}};

  // Each case holds a function and not a finished document, so a document is built only when its
  // turn comes, from the fixture's tables and the locals above. The overview and the receipt are
  // upright, the three lists lie across. Looking for "Seite 1" and "Seite 5" shows that the first
  // and the last page of the booking list were both printed.
  const struct {
    int mode;
    std::function<TPrintDocument()> build;
    int pages;
    bool landscape;
    QStringList texts;
  } cases[] = {
      {pmBuchungsListe,
       [&] { return BookingList(); },
       5,
       true,
       {"Buchungsliste, Ausdruck vom 04.03.2024", "Seite 1", "1.234,50 €", "Seite 5"}},
      {pmZahlungsListe,
       [&] { return PaymentListDocument(*payments, true, "p.a.: 8.400,00 €, p.m.: 700,00 €", Now()); },
       1,
       true,
       {"Zahlungsliste, Ausdruck vom 04.03.2024, p.a.: 8.400,00 €", "Miete", "700,00 €"}},
      {pmVermoegensuebersicht,
       [&] { return OverviewDocument(overview, Now()); },
       1,
       false,
       {"Vermögensübersicht, Ausdruck vom 04.03.2024", "SALDO", "1.234,50 €"}},
      {pmGefundenListe,
       [&] { return SearchResultDocument({hit}, "Summe: 1.234,50 €", Now()); },
       1,
       true,
       {"Suchergebnis, Ausdruck vom", "Betrag: Summe: 1.234,50 €", "Kino"}},
      {pmBeleg,
       [&] { return *ReceiptDocument(*konto, 0, "Giro.konto", Now()); },
       1,
       false,
       {"Belegausdruck Tallibo 2020", "Einnahme:", "1.234,50 €", "Einkauf 1"}},
  };
  for (const auto& c : cases) {
    // The mode in the table only labels a failure; which layout is printed depends on the document
    // that build() returns.
    const PdfFacts pdf = Print(c.build());
    EXPECT_EQ(pdf.pages, c.pages) << c.mode;
    EXPECT_EQ(pdf.landscape, c.landscape) << c.mode;
    for (const QString& text : c.texts)
      EXPECT_TRUE(pdf.text.contains(text)) << c.mode << " " << text.toStdString();
  }
}

TEST_F(PrintPreviewTest, DialogPrintOfPagesTwoToThreeGivesTwoPages) {
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  Tf_Preview preview(BookingList());
  // A file name typed without an extension gets ".pdf".
  const QString file = out.filePath("range.pdf");
  // Plays the user in the print dialog: it runs when the click below opens the dialog, and its
  // return value is the dialog's result.
  TestUi().DialogHandler = [&](QDialog& d) {
    // The cast to a reference throws if some other dialog is opened, so the test cannot pass by
    // answering the wrong one.
    QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(out.filePath("range"));
    printer->setPrintRange(QPrinter::PageRange);
    // Counted from 1 with both ends included: 2 to 3 are two pages.
    printer->setFromTo(2, 3);
    return int(mrOk);
  };
  preview.bnPrint->click();
  const PdfFacts pdf = ReadPdf(file);
  EXPECT_EQ(pdf.pages, 2);
  EXPECT_TRUE(pdf.landscape);
  EXPECT_TRUE(pdf.text.contains("Seite 2"));
  EXPECT_TRUE(pdf.text.contains("Seite 3"));
  // Printed pages keep their number within the whole document. Had the range been numbered afresh,
  // "Seite 1" would be here and "Seite 3" missing.
  EXPECT_FALSE(pdf.text.contains("Seite 1"));
  // The next print starts from all pages again.
  EXPECT_EQ(ThePrinter().printRange(), QPrinter::AllPages);
}

TEST_F(PrintPreviewTest, DirectPrintWithoutPrinterWritesAPdfOrSaysWhyNot) {
  if (HasPrinters())
    GTEST_SKIP() << "this machine has a printer; nothing is printed on it from a test";
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  Tf_Preview preview(OverviewDocument({}, Now()));
  const QString file = out.filePath("direkt.pdf");
  // Without a printer the direct print asks for a file name, and the scripted answer takes the
  // place of the file chooser. The overview has no rows, yet still gives one upright page.
  TestUi().FileAnswers = {file};
  preview.bnPrintDirect->click();
  const PdfFacts pdf = ReadPdf(file);
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_FALSE(pdf.landscape);

  // A file that cannot be written: a German message with its cause, nothing else.
  TestUi().FileAnswers = {out.filePath("fehlt/nirgends/direkt.pdf")};
  preview.bnPrintDirect->click();
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Die PDF-Datei \"" + out.filePath("fehlt/nirgends/direkt.pdf") +
                        "\" konnte nicht geschrieben werden: Der Ordner existiert nicht."});
}

TEST_F(PrintPreviewTest, APdfThatCannotBeWrittenWholeKeepsTheOldFileAndSaysWhy) {
  if (HasPrinters())
    GTEST_SKIP() << "this machine has a printer; nothing is printed on it from a test";
  Tf_Preview preview(BookingList());
  // The name without an extension gets ".pdf"; the chooser asked about the name typed only.
  const QString file = out.filePath("liste.pdf");
  // Three known bytes stand for an earlier print, so any write to the file, even a partial one,
  // shows when it is read back.
  WriteBytes(file, "alt");
  TestUi().FileAnswers = {out.filePath("liste")};
  TestUi().MessageAnswers = {mrYes};
  {
    // The limit lasts as long as this object. The braces end it before the results are read and
    // before the later prints, which need the room.
    const FileSizeLimit full(2000);
    preview.bnPrintDirect->click();
  }
  EXPECT_EQ(TestUi().Texts("dialog"),
            QStringList{"Die Datei \"" + file + "\" existiert bereits.\r\nWollen Sie sie ersetzen?"});
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Die PDF-Datei \"" + file +
                        "\" konnte nicht geschrieben werden: Die Datei ist zu groß für den Datenträger."});
  EXPECT_EQ(ReadBytes(file), "alt");
  // Together with the unchanged bytes this shows that the broken print left no partial or
  // temporary file in the folder either.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"liste.pdf"});

  // "Nein" keeps the file; with room the answer "Ja" writes the whole PDF.
  TestUi().Calls.clear();
  // The recorded calls were cleared because Texts() would still return the earlier messages. The
  // answers are used up in order: the first click gets "liste" and "Nein", the second gets "liste"
  // and "Ja".
  TestUi().FileAnswers = {out.filePath("liste"), out.filePath("liste")};
  TestUi().MessageAnswers = {mrNo, mrYes};
  preview.bnPrintDirect->click();
  EXPECT_EQ(ReadBytes(file), "alt");
  preview.bnPrintDirect->click();
  EXPECT_TRUE(ReadBytes(file).startsWith("%PDF"));
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  // Only the page count needs poppler, so the rest of the test also runs on machines without it.
  if (HavePoppler()) {
    EXPECT_EQ(ReadPdf(file).pages, 5);
  }

  // The open database is no place for a print.
  TestUi().Calls.clear();
  // The name already ends in ".pdf", so nothing is appended and the file chosen is exactly the one
  // set as open.
  Data().KontoFileName = out.filePath("Haushalt.pdf");
  WriteBytes(Data().KontoFileName, "Kontendatei");
  TestUi().FileAnswers = {Data().KontoFileName};
  preview.bnPrintDirect->click();
  // Must stop the test on failure, as the next line takes the first element of the list.
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message")[0].contains("ist die geöffnete Kontendatei; eine PDF-Datei darf"));
  EXPECT_EQ(ReadBytes(Data().KontoFileName), "Kontendatei");

  // A folder is refused, not offered for replacing.
  TestUi().Calls.clear();
  // The folder carries the extension itself, so the name typed meets it directly. It exists, but
  // must lead to the message and not to the question about replacing.
  ASSERT_TRUE(QDir().mkpath(out.filePath("Ordner.pdf")));
  TestUi().FileAnswers = {out.filePath("Ordner.pdf")};
  preview.bnPrintDirect->click();
  EXPECT_TRUE(TestUi().Texts("dialog").isEmpty());
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"\"" + out.filePath("Ordner.pdf") +
                        "\" ist ein Ordner, keine Datei. Bitte geben Sie einen Dateinamen ein."});

  // A relative name lands in the documents folder, never in the program's working folder.
  TestUi().Calls.clear();
  QvTools().DocumentsDir = out.filePath("Dokumente");
  // The target folder has to be there beforehand: the print does not create missing folders but
  // reports them, as the direct print test shows.
  ASSERT_TRUE(QDir().mkpath(out.filePath("Dokumente/Ausdrucke")));
  TestUi().FileAnswers = {"Ausdrucke/liste"};
  preview.bnPrintDirect->click();
  EXPECT_TRUE(ReadBytes(out.filePath("Dokumente/Ausdrucke/liste.pdf")).startsWith("%PDF"));
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("Ausdrucke/liste.pdf")));
}

TEST_F(PrintPreviewTest, ALongPrintShowsItsProgressAndAStoppedPdfLeavesNoFile) {
  Tf_Preview preview(BookingList());
  const QString file = out.filePath("abgebrochen.pdf");
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(file);
  // "Abbrechen" once the second of five pages is done.
  QStringList labels;
  // PrintRange does not return until the print ends, so the test can only step in from a timer.
  // With interval 0 it fires whenever PrintRange lets events be processed.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The progress window is a child of the preview and exists only during the print, so early
    // ticks may find none.
    auto* progress = preview.findChild<QProgressDialog*>();
    if (!progress)
      return;
    // The timer can fire many times per page; comparing with the last entry records each text
    // once, in the order shown.
    if (labels.isEmpty() || labels.last() != progress->labelText())
      labels << progress->labelText();
    // The value counts finished pages. Cancelling at 2 makes PrintRange return false, and the last
    // label recorded is the one for page 2.
    if (progress->value() >= 2)
      progress->cancel();
  });
  watch.start(0);
  EXPECT_FALSE(preview.PrintRange(pdf, 1, preview.PageCount()));
  watch.stop();
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  // An empty list would mean that no tick ever saw the progress window. It also has to be ruled
  // out before last() is called.
  ASSERT_FALSE(labels.isEmpty());
  EXPECT_EQ(labels.last(), "Seite 2 von 5 gedruckt");
  auto* progress = preview.findChild<QProgressDialog*>();
  EXPECT_EQ(progress, nullptr);  // gone with its print

  // Not stopped, the whole file is there.
  EXPECT_TRUE(preview.PrintRange(pdf, 1, preview.PageCount()));
  // The same preview and printer are used again, so a stopped print must leave both ready for the
  // next one.
  EXPECT_TRUE(ReadBytes(file).startsWith("%PDF"));
}

TEST_F(PrintPreviewTest, LargeAmountsArePrintedWholeInEveryMode) {
  if (!HavePoppler())
    GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) fehlen";
  // Record 1 becomes pure income, which is why its expense of 10 from SetUp is emptied. Record 2
  // gets a large expense and a negative balance, and is also the one the receipt below prints.
  konto->sfc("Ein", "250000", 1);
  konto->sfc("Aus", "", 1);
  konto->sfc("Aus", "1234567,89", 2);
  konto->sfc("Bestand", "-10234567,89", 2);
  payments->sfc("Ein", "250000", 0);
  payments->sfc("Aus", "1234567,89", 0);
  payments->sfc("Jahresbetrag", "-10234567,89", 0);
  SearchHit income, expense;
  // In cents: 25000000 is 250.000,00 €, and -123456789 is -1.234.567,89 €.
  income.Amount = TMoney::FromCents(25000000);
  expense.Amount = TMoney::FromCents(-123456789);
  const std::vector<TOverviewRow> overview = {
      {OverviewRowKind::Account, "Girokonto", TMoney::FromCents(25000000), true},
      {OverviewRowKind::Account, "Kredit", TMoney::FromCents(-123456789), true},
      {OverviewRowKind::Saldo, "SALDO", TMoney::FromCents(-1023456789), true}};
  const struct {
    int mode;
    std::function<TPrintDocument()> build;
    QStringList amounts;
  } cases[] = {
      {pmBuchungsListe,
       [&] { return BookingList(); },
       {"250.000,00 €", "1.234.567,89 €", "-10.234.567,89 €"}},
      {pmZahlungsListe,
       [&] { return PaymentListDocument(*payments, true, QString(), Now()); },
       {"250.000,00 €", "1.234.567,89 €", "-10.234.567,89 €"}},
      {pmVermoegensuebersicht,
       [&] { return OverviewDocument(overview, Now()); },
       {"250.000,00 €", "-1.234.567,89 €", "-10.234.567,89 €"}},
      {pmGefundenListe,
       [&] {
         return SearchResultDocument({income, expense}, QString(), Now());
       },
       {"250.000,00 €", "-1.234.567,89 €"}},
      {pmBeleg, [&] { return *ReceiptDocument(*konto, 2, "Giro.konto", Now()); }, {"1.234.567,89 €"}},
  };
  for (const auto& c : cases) {
    const PdfFacts pdf = Print(c.build());
    for (const QString& amount : c.amounts)
      EXPECT_TRUE(pdf.text.contains(amount)) << c.mode << " " << amount.toStdString();
    // An amount could be found in one place and be shortened in another, so no text of the print
    // may contain "...".
    EXPECT_FALSE(pdf.text.contains("...")) << c.mode;
  }
}

TEST_F(PrintPreviewTest, PrinterSetUpStoresColourAndQualityThatTheNextStartRestores) {
  // Stays installed for the whole test, so the second set-up further down is also confirmed with
  // OK.
  TestUi().DialogHandler = [](QDialog& d) {
    dynamic_cast<QPrintDialog&>(d).printer()->setColorMode(QPrinter::Color);
    return int(mrOk);
  };
  ShowPrinterSetup(nullptr);
  // The stored number is not Qt's own enum value: 2 is written for QPrinter::Color, and 1 is read
  // back as GrayScale below. The default 0 differs from both, so a missing key fails the check.
  EXPECT_EQ(IniReadInteger("Printer", "Color", 0), 2);
  EXPECT_EQ(IniReadInteger("Printer", "Quality", 0), -3);

  // Written straight into the settings, past the printer, so the change of colour mode can only
  // come from the restore.
  IniWriteInteger("Printer", "Color", 1);
  RestorePrinterSettings();
  EXPECT_EQ(ThePrinter().colorMode(), QPrinter::GrayScale);

  // A settings file that cannot take the choice says so, once, with its cause.
  QvTools().IniPath = home.path() + "/Ordner.cfg";
  // A folder under the name of the settings file cannot be opened for writing, whatever rights the
  // user running the test has.
  ASSERT_TRUE(QDir().mkpath(QvTools().IniPath));
  TestUi().Calls.clear();
  ShowPrinterSetup(nullptr);
  EXPECT_EQ(TestUi().Texts("message"),
            QStringList{"Die Einstellungen konnten nicht in \"" + QvTools().IniPath +
                        "\" gespeichert werden: Unter diesem Namen liegt ein Ordner, keine Datei."});
}
