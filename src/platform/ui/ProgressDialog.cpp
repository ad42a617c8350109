#include "platform/ui/ProgressDialog.h"

#include <QCoreApplication>
#include <QProgressDialog>

std::unique_ptr<QProgressDialog> NewProgressDialog(QWidget* parent, const QString& title,
                                                   const QString& label, const QString& cancelText,
                                                   int maximum) {
  auto dialog = std::make_unique<QProgressDialog>(label, cancelText, 0, maximum, parent);
  dialog->setWindowTitle(title);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAutoReset(false);
  dialog->setAutoClose(false);
  dialog->setMinimumDuration(0);
  dialog->setValue(0);
  return dialog;
}

TProgress ProgressOf(QProgressDialog& dialog, const QString& label) {
  return [&dialog, label](int done, int total) {
    dialog.setMaximum(total);
    dialog.setValue(done);
    dialog.setLabelText(label.arg(done).arg(total));
    // While the window is up it blocks the rest; once hidden (Esc), the user's input waits until
    // the step is done instead of reaching windows whose data the step is changing.
    QCoreApplication::processEvents(dialog.isVisible() ? QEventLoop::AllEvents
                                                       : QEventLoop::ExcludeUserInputEvents);
    return !dialog.wasCanceled();
  };
}
