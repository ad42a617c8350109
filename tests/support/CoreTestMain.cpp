// Entry point of the core tests: a QCoreApplication only. The core links no widget library, so a
// core routine that came to need widgets fails to build or link here instead of passing unseen.

#include <QCoreApplication>
#include <QTemporaryDir>

#include "support/ScriptedUiServices.h"
#include "support/TestSetup.h"

// The core never runs a dialog of its own; a handler may still answer one it is handed.
int ScriptedUiServices::ExecDialog(QDialog& dialog) {
  Calls.push_back({"exec", QString()});
  return DialogHandler ? DialogHandler(dialog) : mrCancel;
}

int main(int argc, char** argv) {
  QTemporaryDir home;
  test_setup::UseTemporaryHome(home);
  QCoreApplication app(argc, argv);
  return test_setup::RunAllTests(argc, argv);
}
