// Program start: Qt's own texts in German, the shared tools fix formats and folders, the data
// state fixes the settings file and the data folder, the automatic backup joins the save routine,
// the single-instance guard runs, then the application with its title, the main window and the
// event loop.

#include "dialogs/ui/BookingPickers.h"
#include "ledger/ui/NoDblTsk.h"
#include "ledger/ui/fMain.h"
#include "output/ui/fPassDlg.h"
#include "output/ui/uHelpTxtVCL.h"
#include "platform/UiServices.h"
#include "platform/ui/Application.h"
#include "rtl/Exceptions.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"
#include "store/data.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallibo"));
  InstallQtGermanTranslation();
  InstallUiServices(CreateQtUiServices());
  InstallPasswordDialogPrompt();
  InstallBookingPickers();
  InstallHelpViewer();
  InitQvTools();
  InitData();

  SingleInstanceGuard guard(QvTools().ConfigDir);
  if (!guard.Acquire())
    return 0;
  SetTheInstanceGuard(&guard);
  // The German sorting is loaded while the window is made.
  StartLoadingGermanCollation();

  QApplication::setApplicationDisplayName(QStringLiteral("Tallibo"));
  int result = 0;
  try {
    Tfrm_Main frm_Main;
    guard.OnCloseRequest = [&frm_Main](int) { frm_Main.close(); };
    frm_Main.show();
    result = app.exec();
    guard.OnCloseRequest = nullptr;
  } catch (...) {
    // An error outside any event handler (during start-up or shutdown): say so and end.
    Ui().MessageDlg(ExceptionText(std::current_exception()), MsgKind::Error, mbOK, QString());
    result = 1;
  }  // the main window writes its settings back as it goes
  SetTheInstanceGuard(nullptr);
  return result;
}
