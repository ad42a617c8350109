#pragma once
// A progress window that follows a long step of the window thread.

#include <QString>
#include <memory>

#include "rtl/Progress.h"

class QProgressDialog;
class QWidget;

// The progress window of a long step: window-modal and shown at once, so that nothing else of the
// window takes input while the step runs; it stays up until the step is done (a cancel is kept for
// the step to see). Without a cancel text it has no "Abbrechen".
std::unique_ptr<QProgressDialog> NewProgressDialog(QWidget* parent, const QString& title,
                                                   const QString& label,
                                                   const QString& cancelText = QString(), int maximum = 0);

// Moves the dialog along as the step reports; label has %1 for the work done and %2 for the work
// in all. The windows keep painting themselves and "Abbrechen" stays live meanwhile; the step is
// asked to stop once the user cancelled.
TProgress ProgressOf(QProgressDialog& dialog, const QString& label);
