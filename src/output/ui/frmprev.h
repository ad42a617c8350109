#pragma once
// The print preview "Seitenvorschau": everything the program prints goes through it. The caller
// builds the document (output/PrintDocument) and hands it over; the preview shows one page at a
// time, pages and zooms, and prints all pages at once ("Sofort drucken") or a range through the
// printer dialog ("&Dialog"). Without an installed printer the direct print writes a PDF file.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "output/PrintLayouts.h"
#include "output/ui/PainterCanvas.h"

class QLabel;
class QPrinter;
class QScrollArea;
class QTimer;
class QToolButton;
class QWidget;

class Tf_Preview : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Preview(TPrintDocument document, QWidget* parent = nullptr);

  const TPrintDocument& Document() const { return document_; }
  int PageCount() const { return document_.PageCount(); }
  int CurrentPage = 1;
  bool ZoomedView = false;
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

// Builds the document under the busy cursor (a long list's pages are counted before the first one
// shows) and shows its preview modally.
void ShowPrintPreview(QWidget* parent, const std::function<TPrintDocument()>& build);
