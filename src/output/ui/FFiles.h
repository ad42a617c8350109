#pragma once
// The attachment list of one booking: the paths of its receipt files, one per line. The window
// only edits the list (add, edit, remove, open); the main window stores it on OK.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

// The booking a scan is made for.
struct TScanBooking {
  bool Valid = false;
  QString Beleg;
  QString Datum;
};

class TF_Files : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Files(QWidget* parent = nullptr);

  QWidget* Toolbar;
  QToolButton* bnAdd;
  QToolButton* bnEdit;
  QToolButton* bnRemove;
  QToolButton* bnOpen;
  QToolButton* bnScanner;
  QListWidget* lbFiles;
  QPushButton* bnOK;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

  TScanBooking ScanBooking;  // handed to the attachment dialog

  void SetFiles(const QStringList& files);
  QStringList Files() const;

  void bnAddClick();
  void bnEditClick();
  void bnRemoveClick();
  void lbFilesDblClick();
  void bnScannerClick();
  void bnHelpClick();
};
