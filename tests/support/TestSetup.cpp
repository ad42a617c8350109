#include "support/TestSetup.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <memory>

#include "rtl/Clock.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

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

namespace test_setup {

void UseTemporaryHome(const QTemporaryDir& home) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Dokumente").toUtf8());
  // The shipped resources (default categories, help texts), whichever way the tests are started.
  if (qEnvironmentVariableIsEmpty("TALLIBO_RESOURCES"))
    qputenv("TALLIBO_RESOURCES", TALLIBO_SOURCE_DIR "/resources");
}

int RunAllTests(int& argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
  const int result = RUN_ALL_TESTS();
  // A save the last test handed to the writer may still be under way: it wakes the application,
  // which must still be there.
  Data().Writer->WaitUntilIdle();
  return result;
}

}  // namespace test_setup
