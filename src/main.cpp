// Program start: the shared tools fix formats and folders, the data state fixes the settings file
// and the data folder, the single-instance guard runs, then the application with its title, the
// main window and the event loop.

#include <QMainWindow>

#include "ledger/TransferStep.h"
#include "ledger/ui/NoDblTsk.h"
#include "platform/UiServices.h"
#include "platform/ui/Application.h"
#include "output/ui/fPassDlg.h"
#include "store/Qv_tools.h"
#include "store/data.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallibo"));
  InstallUiServices(CreateQtUiServices());
  InstallPasswordDialogPrompt();
  InstallTransferStep();
  InitQvTools();
  InitData();

  SingleInstanceGuard guard(QvTools().ConfigDir);
  if (!guard.Acquire())
    return 0;
  SetTheInstanceGuard(&guard);

  QApplication::setApplicationDisplayName(QStringLiteral("Tallibo"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tallibo"));
  window.resize(1106, 669);
  guard.OnCloseRequest = [&window](int) { window.close(); };
  window.show();
  const int result = app.exec();
  SetTheInstanceGuard(nullptr);
  return result;
}
