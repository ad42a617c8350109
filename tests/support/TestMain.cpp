// Entry point of the widget tests: a QApplication on the offscreen platform with Qt's German texts.

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include "platform/ui/Application.h"
#include "support/ScriptedUiServices.h"
#include "support/TestSetup.h"

int ScriptedUiServices::ExecDialog(QDialog& dialog) {
  Calls.push_back({"exec", dialog.windowTitle()});
  return DialogHandler ? DialogHandler(dialog) : mrCancel;
}

int main(int argc, char** argv) {
  QTemporaryDir home;
  test_setup::UseTemporaryHome(home);
  QApplication app(argc, argv);
  // Qt's own texts in German, as the program loads them.
  InstallQtGermanTranslation();
  return test_setup::RunAllTests(argc, argv);
}
