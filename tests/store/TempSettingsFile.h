#pragma once
// A fixture whose settings routines read and write a settings file in a fresh temporary folder.

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "store/Qv_tools.h"

class TempSettingsFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString savedIniPath = QvTools().IniPath;
  void SetUp() override { QvTools().IniPath = dir.filePath("Tallibo.cfg"); }
  void TearDown() override { QvTools().IniPath = savedIniPath; }
};
