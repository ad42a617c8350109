/*
 * Shows a print document page by page and prints it, either on a printer or into a PDF file.
 * ShowPrintPreview() builds the document and runs the dialog. ShowPage() renders a page into
 * PageImage, and FitPageToView() scales that image for the window, so zooming and resizing need no
 * new rendering. Both print buttons end in PrintRange(), which paints to the printer or hands over
 * to WritePdf(). The printer returned by ThePrinter() is shared by the methods here, so settings
 * left on it by one print can affect the next.
 */
#include "output/ui/frmprev.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>

#include "output/ui/PainterCanvas.h"
#include "output/ui/fExportTable.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Printers.h"
#include "platform/ui/ProgressDialog.h"
#include "rtl/SaveFile.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {

// Key for the stored window position; the constructor loads and done() saves under the same name.
const QString kWindowName = QStringLiteral("Printform");
const QString kJobTitle = QStringLiteral("Tallibo - Ausdruck...");
const QString kPageProgress = QStringLiteral("Seite %1 von %2 gedruckt");

QToolButton* ToolButton(QWidget* parent, QHBoxLayout* layout, const char* name, const QString& caption,
                        const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(caption);
  button->setToolTip(hint);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Never narrower than the caption: the window cannot be made so small that a button is cut.
  button->setMinimumWidth(std::max(34, button->sizeHint().width()));
  button->setAutoRaise(true);
  layout->addWidget(button);
  return button;
}

// The PDF file for a name the user chose: a relative name in the documents folder, ".pdf" added
// when it has no extension. The chooser asked about replacing the name typed, so only a file that
// the extension or the folder makes another is asked about here. "" when the file is refused or
// not to be replaced.
QString PdfTarget(const QString& chosen) {
  QString file = FileInFolder(chosen, QvTools().DocumentsDir);
  if (QFileInfo(file).suffix().isEmpty())
    file += QStringLiteral(".pdf");
  // The third argument says whether the chooser has already asked about this very file. For a
  // typed "liste" the target ends in "liste.pdf" and differs from chosen, so it is false; a full
  // name with its extension that comes through unchanged gives true.
  return AcceptExportTarget(file, QStringLiteral("Drucken"), file == chosen, etPdf) ? file : QString();
}

}  // namespace

// The order counts towards the end: FitTimer must exist before ShowPage(), because FitPageToView()
// stops it, and the window position is restored last, over the default size set here.
Tf_Preview::Tf_Preview(TPrintDocument document, QWidget* parent)
    : QDialog(parent), document_(std::move(document)) {
  setObjectName(QStringLiteral("f_Preview"));
  setWindowTitle(QStringLiteral("Seitenvorschau"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(631, 396);

  pnPrint = new QWidget(this);
  pnPrint->setObjectName(QStringLiteral("pnPrint"));
  pnPrint->setAutoFillBackground(true);
  // The bar is a plain QWidget, so its mouse clicks are caught in eventFilter().
  pnPrint->installEventFilter(this);
  auto* bar = new QHBoxLayout(pnPrint);
  bar->setContentsMargins(6, 4, 6, 4);
  pnStatus = new QLabel(QStringLiteral("Seite 1 von 1"), pnPrint);
  pnStatus->setObjectName(QStringLiteral("pnStatus"));
  pnStatus->setMinimumWidth(130);
  pnStatus->setFrameShape(QFrame::StyledPanel);
  pnStatus->setAlignment(Qt::AlignCenter);
  bar->addWidget(pnStatus);
  bar->addSpacing(8);
  bnFirstPage =
      ToolButton(pnPrint, bar, "bnFirstPage", QStringLiteral("I<"), QStringLiteral(" Zur ersten Seite "));
  bnDecPage = ToolButton(pnPrint, bar, "bnDecPage", QStringLiteral("<"), QStringLiteral(" Seite zurück"));
  bnIncPage = ToolButton(pnPrint, bar, "bnIncPage", QStringLiteral(">"), QStringLiteral(" Seite vor "));
  bnLastPage =
      ToolButton(pnPrint, bar, "bnLastPage", QStringLiteral(">I"), QStringLiteral(" Zur letzten Seite "));
  bar->addSpacing(12);
  bnUnzoom = ToolButton(pnPrint, bar, "bnUnzoom", QStringLiteral("Ganze Seite"),
                        QStringLiteral(" Seite verkleinert anzeigen "));
  bnZoom = ToolButton(pnPrint, bar, "bnZoom", QStringLiteral("Seitenbreite"),
                      QStringLiteral(" Seite in Vollbildansicht zeigen "));
  auto* zoomGroup = new QButtonGroup(this);
  for (QToolButton* b : {bnUnzoom, bnZoom}) {
    b->setCheckable(true);
    zoomGroup->addButton(b);
  }
  bnUnzoom->setChecked(true);
  bar->addSpacing(12);
  bnPrintDirect = ToolButton(pnPrint, bar, "bnPrintDirect", QStringLiteral("Drucken"),
                             QStringLiteral(" Sofort drucken "));
  bnPrint = ToolButton(pnPrint, bar, "bnPrint", QStringLiteral("&Dialog"),
                       QStringLiteral(" Druckdialog zum Drucken einer oder mehrerer Seiten "));
  bar->addStretch();
  bnESC =
      ToolButton(pnPrint, bar, "bnESC", QStringLiteral("Schließen"), QStringLiteral(" Vorschau verlassen "));

  PageArea = new QScrollArea(this);
  PageArea->setObjectName(QStringLiteral("PageArea"));
  PageArea->setAlignment(Qt::AlignCenter);
  PageArea->setBackgroundRole(QPalette::Mid);
  img = new QLabel(PageArea);
  img->setObjectName(QStringLiteral("img"));
  img->setScaledContents(true);
  // The scroll area does not resize its widget by default, so FitPageToView() has to give img its
  // size.
  PageArea->setWidget(img);

  auto* pnStatus2 = new QWidget(this);
  pnStatus2->setObjectName(QStringLiteral("pnStatus2"));
  auto* status = new QHBoxLayout(pnStatus2);
  status->setContentsMargins(6, 2, 6, 2);
  lbPaperSize = new QLabel(pnStatus2);
  lbPaperSize->setObjectName(QStringLiteral("lbPaperSize"));
  lbFontName = new QLabel(pnStatus2);
  lbFontSize = new QLabel(pnStatus2);
  status->addWidget(lbPaperSize);
  status->addWidget(lbFontName);
  status->addWidget(lbFontSize);
  status->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnPrint);
  layout->addWidget(PageArea, 1);
  layout->addWidget(pnStatus2);
  // The captions may need more than the 631 pixels set above, depending on font and style; the
  // window is widened to what the layout asks for.
  resize(std::max(width(), minimumSizeHint().width()), height());

  // Collects a burst of resize events into one scaling, because each start() begins the 250 ms
  // anew. Events at 0, 100 and 200 ms lead to a single fit at about 450 ms.
  FitTimer = new QTimer(this);
  FitTimer->setSingleShot(true);
  FitTimer->setInterval(250);
  connect(FitTimer, &QTimer::timeout, this, &Tf_Preview::FitPageToView);
  connect(bnFirstPage, &QToolButton::clicked, this, &Tf_Preview::bnFirstPageClick);
  connect(bnDecPage, &QToolButton::clicked, this, &Tf_Preview::bnDecPageClick);
  connect(bnIncPage, &QToolButton::clicked, this, &Tf_Preview::bnIncPageClick);
  connect(bnLastPage, &QToolButton::clicked, this, &Tf_Preview::bnLastPageClick);
  connect(bnZoom, &QToolButton::clicked, this, &Tf_Preview::bnZoomClick);
  connect(bnUnzoom, &QToolButton::clicked, this, &Tf_Preview::bnUnzoomClick);
  connect(bnPrintDirect, &QToolButton::clicked, this, &Tf_Preview::bnPrintDirectClick);
  connect(bnPrint, &QToolButton::clicked, this, &Tf_Preview::bnPrintClick);
  connect(bnESC, &QToolButton::clicked, this, &QDialog::reject);

  // The paging keys work without the mouse.
  bnDecPage->setShortcut(QKeySequence(Qt::Key_PageUp));
  bnIncPage->setShortcut(QKeySequence(Qt::Key_PageDown));
  bnFirstPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
  bnLastPage->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));

  bnPrintDirect->setToolTip(QStringLiteral("Sofort drucken an: ") +
                            (HasPrinters() ? ThePrinter().printerName() : QStringLiteral("PDF-Datei")));
  // Every new preview starts with A4; the label below reads the name back from Data().
  SetPaperFormat(QStringLiteral("DIN A4"));
  lbPaperSize->setText(QStringLiteral("Papierformat: ") + Data().PaperFormat);
  {
    // The columns of a long list are measured before the first page shows.
    const TBusyCursor busy;
    ShowPage(1);
  }

  // Without a stored position the window opens maximized.
  if (!LoadWindowPos(*this, kWindowName))
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The name is stored before the printer is asked, so it stays in Data() even when the printer
// refuses the paper.
void Tf_Preview::SetPaperFormat(const QString& name) {
  Data().PaperFormat = name;
  // Only a real printer can refuse a paper; printing into a file takes any.
  if (!HasPrinters())
    return;
  // Names other than "DIN A5" and "DL" fall back to A4.
  const QPageSize size(name == QStringLiteral("DIN A5") ? QPageSize::A5
                       : name == QStringLiteral("DL")   ? QPageSize::EnvelopeDL
                                                        : QPageSize::A4);
  if (!ThePrinter().setPageSize(size))
    Ui().ShowMessage(QStringLiteral("Der Druckmodus konnte nicht eingestellt werden."));
}

// Does not check the page number; the callers keep it in range. The rendered page is kept in
// PageImage for later scaling.
void Tf_Preview::ShowPage(int page) {
  CurrentPage = page;
  PageImage = PageImageOf(document_, page);
  pnStatus->setText(QStringLiteral("Seite %1 von %2").arg(page).arg(PageCount()));
  FitPageToView();
}

void Tf_Preview::bnFirstPageClick() {
  ShowPage(1);
}

void Tf_Preview::bnDecPageClick() {
  if (CurrentPage >= 2)
    ShowPage(CurrentPage - 1);
}

void Tf_Preview::bnIncPageClick() {
  // On page 5 of 5 the test is 6 <= 5, so the click does nothing.
  if (CurrentPage + 1 <= PageCount())
    ShowPage(CurrentPage + 1);
}

void Tf_Preview::bnLastPageClick() {
  ShowPage(PageCount());
}

void Tf_Preview::bnZoomClick() {
  ZoomedView = true;
  // Keeps the button in step with ZoomedView even if the slot is called from code. The group
  // releases the other button.
  bnZoom->setChecked(true);
  FitTimer->start();
}

void Tf_Preview::bnUnzoomClick() {
  ZoomedView = false;
  bnUnzoom->setChecked(true);
  FitTimer->start();
}

// The page fitted into the window, or to its width.
void Tf_Preview::FitPageToView() {
  // A fit that is still pending would just repeat this one, for instance after ShowPage() has
  // called here directly.
  FitTimer->stop();
  const QSize view = PageArea->viewport()->size();
  int w = PageImage.width(), h = PageImage.height();
  // The width view passes the page's own height instead of the window's, so the window's height
  // plays no part and the page may need scrolling. The 40 pixels leave a border around the page.
  if (ZoomedView)
    FitSize(view.width() - 40, h, w, h);
  else
    FitSize(view.width() - 40, view.height() - 40, w, h);
  // A size without area cannot be drawn; the picture shown before stays.
  if (w <= 0 || h <= 0)
    return;
  // Scales from PageImage, not from the pixmap on show, so repeated zooming does not blur the page
  // further.
  img->setPixmap(QPixmap::fromImage(PageImage.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  img->resize(w, h);
}

// Prints the pages from..to, both included, and returns true just when all were painted. Pages 3
// to 5 give 5 - 3 + 1 = 3 steps in the progress dialog. Cancelling returns false without a
// message, since the user asked for it.
bool Tf_Preview::PrintRange(QPrinter& printer, int from, int to) {
  printer.setDocName(kJobTitle);
  const std::unique_ptr<QProgressDialog> dialog = NewProgressDialog(
      this, QStringLiteral("Drucken"), QStringLiteral("%1 Seiten werden gedruckt...").arg(to - from + 1),
      QStringLiteral("Abbrechen"), to - from + 1);
  QProgressDialog& progress = *dialog;
  progress.setObjectName(QStringLiteral("PrintProgress"));
  // Output into a named PDF file takes its own path, so that an existing file survives a failed
  // print.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
    return WritePdf(printer, from, to, ProgressOf(progress, kPageProgress));
  switch (PaintPages(document_, printer, from, to, ProgressOf(progress, kPageProgress))) {
    case PaintResult::Done:
      return true;
    case PaintResult::Cancelled:
      return false;
    case PaintResult::NotOpened:
      break;
  }
  Ui().ShowMessage(QStringLiteral("Der Drucker \"%1\" ist nicht bereit. Bitte prüfen Sie, ob er eingerichtet "
                                  "und eingeschaltet ist.")
                       .arg(printer.printerName()));
  return false;
}

// The PDF is written beside its file and put in its place only when it is whole: a full disk or a
// stopped print leaves the old file as it was (and no new one).
bool Tf_Preview::WritePdf(const QPrinter& printer, int from, int to, const PrintProgress& progress) {
  const QString fileName = printer.outputFileName();
  QSaveFile file(fileName);
  QString cause;
  // Cleared so that an error left by an earlier call is not reported as the cause of this one.
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    cause = WriteErrorCause(file, errno);
  } else {
    PaintResult result;
    {
      // The inner block destroys the writer before the file is committed or cancelled, because the
      // writer works on that file.
      QPdfWriter writer(&file);
      writer.setTitle(kJobTitle);
      writer.setCreator(QStringLiteral("Tallibo"));
      // Resolution and page layout come from the printer, so the set-up made there also applies to
      // the PDF.
      writer.setResolution(printer.resolution());
      writer.setPageLayout(printer.pageLayout());
      result = PaintPages(document_, writer, from, to, progress);
    }
    if (result == PaintResult::Cancelled) {
      file.cancelWriting();
      return false;
    }
    // If the pages are done but the commit fails, control passes on to the message with the cause
    // handed to CommitSaveFile(); the next test leaves that cause alone.
    if (result == PaintResult::Done && CommitSaveFile(file, &cause))
      return true;
    if (result != PaintResult::Done) {
      file.cancelWriting();
      cause = QStringLiteral("Die Seiten konnten nicht erzeugt werden.");
    }
  }
  Ui().ShowMessage(
      QStringLiteral("Die PDF-Datei \"%1\" konnte nicht geschrieben werden: %2").arg(fileName, cause));
  return false;
}

void Tf_Preview::bnPrintDirectClick() {
  if (HasPrinters()) {
    QPrinter& printer = ThePrinter();
    // The shared printer may still carry a file name from an earlier print through the dialog.
    // Without clearing it, this print would go into that file again.
    printer.setOutputFileName(QString());
    PrintRange(printer, 1, PageCount());
    return;
  }
  // No printer installed: the pages go into a PDF file.
  const QString chosen = Ui().SaveFileName(QStringLiteral("Ausdruck als PDF-Datei speichern"),
                                           Data().Datapath, QStringLiteral("PDF-Dateien (*.pdf)"));
  if (chosen.isEmpty())
    return;
  const QString file = PdfTarget(chosen);
  if (file.isEmpty())
    return;
  // A printer object of its own, so the file name and margins set here do not stay on the shared
  // one. A4 is 210 x 297 mm; with 7.5 mm on each side, 195 x 282 mm remain.
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(file);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(7.5, 7.5, 7.5, 7.5), QPageLayout::Millimeter);
  PrintRange(pdf, 1, PageCount());
}

void Tf_Preview::bnPrintClick() {
  QPrinter& printer = ThePrinter();
  // Set before the dialog opens, so it starts with the document's orientation.
  printer.setPageOrientation(document_.Portrait() ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
  dialog.setMinMax(1, PageCount());
  dialog.setFromTo(1, PageCount());
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  // The name entered in the print dialog goes through the same check as one from the file chooser.
  // A refusal ends the print before anything is written.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    const QString file = PdfTarget(printer.outputFileName());
    if (file.isEmpty())
      return;
    printer.setOutputFileName(file);
  }
  int from = 1, to = PageCount();
  // A from page of 0 means that none was set, so all pages are printed. With 5 pages, a range of 4
  // to 9 becomes 4 to 5, and a reversed 4 to 2 becomes page 4 alone.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    to = std::min(PageCount(), std::max(from, printer.toPage()));
  }
  PrintRange(printer, from, to);
  // The range belongs to this print only.
  printer.setPrintRange(QPrinter::AllPages);
  // 0, 0 is Qt's value for no range set.
  printer.setFromTo(0, 0);
}

// A click on a free spot of the tool bar shows the page set-up and the printer's page size.
void Tf_Preview::PageSetupCheck() {
  QPrinter& printer = ThePrinter();
  QPageSetupDialog dialog(&printer, this);
  Ui().ExecDialog(dialog);
  // Read after the dialog has closed, so it reflects the new set-up. The values are device pixels
  // of the area inside the margins, and the message gives the height first.
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  Ui().ShowMessage(QStringLiteral("höhe:") + QString::number(page.height()) + QStringLiteral("  x ") +
                   QString::number(page.width()));
}

bool Tf_Preview::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnPrint && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    PageSetupCheck();
    // The release is used up here; other events go on to the base class.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void Tf_Preview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The fit made in the constructor used the viewport's size before the window was laid out, so it
  // is repeated once the window shows.
  FitTimer->start();
}

void Tf_Preview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Resizes before the first show are left to showEvent(), and a minimized window has no view
  // worth fitting.
  if (isVisible() && !isMinimized())
    FitTimer->start();
}

void Tf_Preview::done(int result) {
  // Saved before the base class hides the window, while its position and state are still those the
  // user sees.
  SaveWindowPos(*this, kWindowName);
  QDialog::done(result);
}

void ShowPrintPreview(QWidget* parent, const std::function<TPrintDocument()>& build) {
  TPrintDocument document;
  {
    // The block ends the busy cursor before the dialog runs; otherwise it would stay for as long
    // as the preview is open.
    const TBusyCursor busy;
    document = build();
  }
  Tf_Preview preview(std::move(document), parent);
  Ui().ExecDialog(preview);
}
