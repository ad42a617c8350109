#pragma once
// The attachment dialog: the receipt viewer frame with "Übernehmen" and "Abbrechen" above it.
// After "Übernehmen" the frame's file list holds the paths to attach, in order.

#include <QDialog>

#include "output/ui/FFiles.h"
#include "output/ui/FRAMEScanner.h"

class QPushButton;

class TF_Attach : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Attach(QWidget* parent = nullptr);

  QPushButton* bnApply;
  QPushButton* bnCancel;
  TFrame_Scanner* Fr_Scanner;

  TScanBooking ScanBooking;  // the booking selected in the main window's list

  // Scans into the next free receipt file name of the booking; nothing without a booking.
  void Fr_ScannersbNewScanFileClick();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
};
