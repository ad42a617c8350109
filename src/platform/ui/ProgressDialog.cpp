#include "platform/ui/ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

TProgress ProgressOf(QProgressDialog& dialog, const QString& label) {
  return [&dialog, label](int done, int total) {
    dialog.setMaximum(total);
    dialog.setValue(done);
    dialog.setLabelText(label.arg(done).arg(total));
    QCoreApplication::processEvents();
    return !dialog.wasCanceled();
  };
}
