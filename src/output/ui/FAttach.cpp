/*
 * Puts two closing buttons above a scanner frame and ties the frame to one booking. The caller
 * sets ScanBooking before showing the dialog and, after mrOk, reads the files from Fr_Scanner. The
 * window position is restored in the constructor and saved in done.
 */
#include "output/ui/FAttach.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "output/Attachments.h"
#include "platform/UiServices.h"
#include "store/data.h"
#include "store/uDT.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {
const QString kPositionName = QStringLiteral("AttachScan");
}

TF_Attach::TF_Attach(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_Attach"));
  setWindowTitle(QStringLiteral("Anlagen (Belege) bearbeiten..."));
  auto* top = new QFrame(this);
  top->setObjectName(QStringLiteral("PnButtons"));
  bnApply = new QPushButton(QStringLiteral("Übernehmen"), top);
  bnApply->setObjectName(QStringLiteral("bnApply"));
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), top);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  auto* buttons = new QHBoxLayout(top);
  buttons->setContentsMargins(6, 6, 6, 0);
  buttons->addWidget(bnApply);
  buttons->addWidget(bnCancel);
  buttons->addStretch();
  Fr_Scanner = new TFrame_Scanner(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  layout->addWidget(Fr_Scanner, 1);
  resize(790, 503);
  // Without a stored position the dialog is centred over the window that holds its parent.
  if (!LoadWindowPos(*this, kPositionName) && parentWidget())
    move(parentWidget()->window()->geometry().center() - rect().center());
  Fr_Scanner->Files->setFocus();

  connect(bnApply, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // The scan button scans for the booking, not into a name typed each time.
  disconnect(Fr_Scanner->sbNewScanFile, nullptr, Fr_Scanner, nullptr);
  // Works only together with the disconnect above: with the frame's own connection still in place,
  // one click would start two scans.
  connect(Fr_Scanner->sbNewScanFile, &QToolButton::clicked, this, &TF_Attach::Fr_ScannersbNewScanFileClick);
}

void TF_Attach::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Selects the first file on opening. FilesClick is called explicitly, so the frame handles the
  // row as if clicked.
  if (Fr_Scanner->Files->count() > 0) {
    Fr_Scanner->Files->setCurrentRow(0);
    Fr_Scanner->FilesClick();
  }
}

// Both buttons end here, and so do Esc and the close box through reject, so the position is saved
// on each of these ways.
void TF_Attach::done(int result) {
  SaveWindowPos(*this, kPositionName);
  QDialog::done(result);
}

void TF_Attach::Fr_ScannersbNewScanFileClick() {
  if (!ScanBooking.Valid)
    return;
  // The target name must be set before the frame's handler runs, as that handler does the scan.
  Fr_Scanner->ScanToFile = ScanFileName(Data().Datapath, ScanBooking.Beleg, ScanBooking.Datum, CurrentYear());
  Fr_Scanner->sbNewScanFileClick();
}
