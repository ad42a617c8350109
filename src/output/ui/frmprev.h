#pragma once
// The print preview "Seitenvorschau": everything the program prints goes through it. The caller
// sets the print mode (Data().PrintMode) and hands what only it knows (TPrintSource); the preview
// counts the pages, shows one page at a time, pages and zooms, and prints all pages at once
// ("Sofort drucken") or a range through the printer dialog ("&Dialog"). Without an installed
// printer the direct print writes a PDF file.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include "book/AssetOverview.h"
#include "book/BookingSearch.h"
#include "output/PrintLayouts.h"
#include "output/ui/PainterCanvas.h"

class QLabel;
class QPrinter;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;

// The record index, in the current account's table, of the booking the receipt prints.
extern int PrintBelegIndex;

// What a caller hands the preview besides the data state.
struct TPrintSource {
  QString ZahlungenSumme;              // the payment list's sum caption
  QList<SearchHit> SearchHits;         // the search result, one hit a row
  QString SearchSumme;                 // the search window's sum caption
  std::vector<TOverviewRow> Overview;  // the asset overview's rows
};

// The pages of the print mode: the current account's booking list in PrintFrom..PrintTo, the
// planned payments, the asset overview, the search result, the receipt of PrintBelegIndex; one
// empty page for any other mode and for a receipt whose booking is gone.
TPrintDocument MakePrintDocument(int mode, const TPrintSource& source, const QString& headerLine);

class Tf_Preview : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Preview(const TPrintSource& source = {}, QWidget* parent = nullptr);

  const TPrintDocument& Document() const { return document_; }
  int PageCount() const { return document_.PageCount(); }
  int CurrentPage = 1;
  bool ZoomedView = false;
  QString PrintHeaderLine;
  QImage PageImage;  // the current page, one pixel a tenth of a millimetre

  QWidget* pnPrint;
  QLabel* pnStatus;
  QToolButton* bnFirstPage;
  QToolButton* bnDecPage;
  QToolButton* bnIncPage;
  QToolButton* bnLastPage;
  QToolButton* bnUnzoom;
  QToolButton* bnZoom;
  QToolButton* bnPrintDirect;
  QToolButton* bnPrint;
  QToolButton* bnESC;
  QLabel* lbPaperSize;
  QLabel* lbFontName;
  QLabel* lbFontSize;
  QScrollArea* PageArea;
  QLabel* img;
  QTimer* FitTimer;

  // Prints pages from..to on the printer, or into its PDF file, with a progress dialog that can
  // stop the print. A printer that cannot be opened or a file that cannot be written gives a
  // German message and false; a stopped print gives false without a message.
  bool PrintRange(QPrinter& printer, int from, int to);

 public slots:
  void bnFirstPageClick();
  void bnDecPageClick();
  void bnIncPageClick();
  void bnLastPageClick();
  void bnZoomClick();
  void bnUnzoomClick();
  void bnPrintDirectClick();
  void bnPrintClick();
  void FitPageToView();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPage(int page);
  bool WritePdf(const QPrinter& printer, int from, int to, const PrintProgress& progress);
  void SetPaperFormat(const QString& name);
  void PageSetupCheck();

  TPrintDocument document_;
};

// Shows the preview of the print mode modally. A receipt whose booking is gone is not previewed;
// the user is told instead.
void ShowPrintPreview(QWidget* parent, const TPrintSource& source = {});
