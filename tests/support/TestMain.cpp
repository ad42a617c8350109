// Test entry point: a QApplication on the offscreen platform with Qt's German texts, HOME pointed
// at a temporary folder (tests never touch the real one), and fresh scripted UiServices for every test.

#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include "platform/Clock.h"
#include "platform/ui/Application.h"

namespace {
ScriptedUiServices* current = nullptr;

class FreshServices : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    auto services = std::make_unique<ScriptedUiServices>();
    current = services.get();
    InstallUiServices(std::move(services));
    InstallClock(nullptr);
  }
};
}  // namespace

ScriptedUiServices& TestUi() {
  return *current;
}

int ScriptedUiServices::ExecDialog(QDialog& dialog) {
  Calls.push_back({"exec", dialog.windowTitle()});
  return DialogHandler ? DialogHandler(dialog) : mrCancel;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Dokumente").toUtf8());
  // The shipped resources (default categories, help texts), whichever way the tests are started.
  if (qEnvironmentVariableIsEmpty("TALLIBO_RESOURCES"))
    qputenv("TALLIBO_RESOURCES", TALLIBO_SOURCE_DIR "/resources");
  QApplication app(argc, argv);
  // Qt's own texts in German, as the program loads them.
  InstallQtGermanTranslation();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
  return RUN_ALL_TESTS();
}
