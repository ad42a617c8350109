/*
 * Checks that window positions pass through the settings file and back onto real widgets. The
 * fixture gives each test its own file, so no key is there until the test writes it.
 */
#include "store/ui/Qv_toolsWindowPos.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/TempSettingsFile.h"

namespace {
using WindowPosUiTest = TempSettingsFile;

TEST_F(WindowPosUiTest, SavedPositionComesBackAndASecondSaveOverwritesTheKey) {
  QWidget form;
  form.setGeometry(50, 60, 400, 300);
  ASSERT_TRUE(SaveWindowPos(form, "Main"));
  EXPECT_EQ(IniReadString("Winpos", "Main", ""), "50#60#400#300#0");
  form.setGeometry(70, 80, 420, 320);
  ASSERT_TRUE(SaveWindowPos(form, "Main"));
  // Reads the whole section, so a second save that added a line instead of replacing the first
  // would show.
  EXPECT_EQ(TMemIniFile(QvTools().IniPath).ReadSectionValues("Winpos"), QStringList{"Main=70#80#420#320#0"});

  QWidget restored;
  ASSERT_TRUE(LoadWindowPos(restored, "Main"));
  EXPECT_EQ(restored.geometry(), QRect(70, 80, 420, 320));
  EXPECT_FALSE(restored.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowPosUiTest, AbsentKeyLeavesTheWindowAloneAndLimitsApply) {
  QWidget form;
  form.setGeometry(10, 20, 300, 200);
  EXPECT_FALSE(LoadWindowPos(form, "Printform"));
  EXPECT_EQ(form.geometry(), QRect(10, 20, 300, 200));

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Both sizes break the limits, 5000 as too wide and 50 as too low, so each becomes the screen's
  // size less 200. The size is read from normalGeometry because state 2 also maximizes the window.
  IniWriteString("Winpos", "Printform", "0#0#5000#50#2");
  ASSERT_TRUE(LoadWindowPos(form, "Printform"));
  EXPECT_EQ(form.normalGeometry().size(), QSize(screen.width() - 200, screen.height() - 200));
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}
}  // namespace
