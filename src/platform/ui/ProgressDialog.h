#pragma once
// A progress window that follows a long step of the window thread.

#include <QString>

#include "rtl/Progress.h"

class QProgressDialog;

// Moves the dialog along as the step reports; label has %1 for the work done and %2 for the work
// in all. The windows keep painting themselves and "Abbrechen" stays live meanwhile; the step is
// asked to stop once the user cancelled.
TProgress ProgressOf(QProgressDialog& dialog, const QString& label);
