// The about box's product name and build label, and the folder a row of the information window
// opens.

#include "output/InfoWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "output/UpdateCheck.h"
#include "store/data.h"

TEST(InfoWindows, ProductNameIsTheTitlesSecondPart) {
  const std::pair<const char*, const char*> cases[] = {
      {"Quorvelan - Tallibo 2020", "Tallibo 2020"},
      {"Maker -  Haus & Hof  - Beta", "Haus & Hof"},  // an "&" stays as it is
      {"Tallibo 2020", ""},
      {"", ""},
  };
  for (const auto& [title, name] : cases) EXPECT_EQ(AboutProductName(title), name) << title;
  EXPECT_EQ(AboutProductName(ProgTitle), "Tallibo 2020");
}

TEST(InfoWindows, BuildLabelNamesDateVersionAndToolChain) {
  const QString label = AboutBuildLabel(UpdateProgram{});
  EXPECT_TRUE(label.startsWith("(Build: 29.11.2021, Version 3.04, ")) << label.toStdString();
  EXPECT_TRUE(label.endsWith(")"));
}

TEST(InfoWindows, FolderOfARowValue) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).absolutePath();
  QFile file(folder + "/Tallibo.cfg");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const std::pair<QString, QString> cases[] = {
      {folder + "/Tallibo.cfg", folder},  // a file: its folder
      {folder, folder},                   // a folder: itself
      {folder + "/", folder},
      {folder + "/fehlt", ""},  // nothing there: nothing opened
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FolderToShow(value), expected) << value.toStdString();
}
