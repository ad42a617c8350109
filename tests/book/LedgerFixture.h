/*
 * Points the environment variables for home, settings and documents at a temporary folder, then
 * initialises the tools and data state, and undoes this after the test. A derived fixture calls
 * this SetUp before its own steps and this TearDown after them.
 */
#pragma once
// A fresh home folder (settings, documents), a fixed clock on a Monday and a fresh data state for
// every test of the ledger: what the program start sets up, without touching the real home.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "book/BookingEntry.h"
#include "rtl/Clock.h"
#include "store/AutoBackup.h"
#include "store/Qv_tools.h"
#include "store/data.h"

class LedgerFixture : public ::testing::Test {
 protected:
  QTemporaryDir home;
  // Captured at construction, before SetUp changes anything, so a test may run TearDown and SetUp
  // again.
  QByteArray savedHome = qgetenv("HOME");
  QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
  QByteArray savedDocuments = qgetenv("XDG_DOCUMENTS_DIR");
  QvToolsState savedTools = QvTools();
  // Not owned: InstallClock receives the unique_ptr.
  FixedClock* clock = nullptr;

  static QDateTime Monday(int hour = 9, int minute = 0) { return {QDate(2024, 3, 4), QTime(hour, minute)}; }

  void SetUp() override {
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Dokumente").toUtf8());
    auto fixed = std::make_unique<FixedClock>(Monday());
    clock = fixed.get();
    InstallClock(std::move(fixed));
    ResetData();
    InitQvTools();
    InitData();
  }
  void TearDown() override {
    ResetData();
    QvTools() = savedTools;
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("XDG_DOCUMENTS_DIR", savedDocuments);
    InstallClock(nullptr);
  }

  QString DataDir() const { return Data().Datapath; }
  QString SettingsFile() const { return QvTools().IniPath; }

  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // The marker tells a file that cannot be opened from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
  }
};
