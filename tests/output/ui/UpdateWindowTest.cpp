/*
 * Runs the update window and the silent check against a fetch function that lives in the test. The
 * fixture points the settings at a temporary file, fixes the day at 08.03.2024 and answers each
 * request from a map of file contents, noting the address. A test first stores settings and an
 * offer, then opens the window or calls CheckForUpdates, and finally compares the scripted
 * messages, the addresses asked and the settings written. The fetcher, the clock and the settings
 * path are global, so they are put back after each test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QIODevice>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "output/ui/FUpdate.h"
#include "rtl/Clock.h"
#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "support/ScriptedUiServices.h"

namespace {
// The update window against a scripted server: every address asked is recorded; no network.
class UpdateWindow : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Taken when the fixture is constructed, before SetUp changes the path; read any later, it would
  // hold the temporary one.
  QString savedIniPath = QvTools().IniPath;
  ScriptedUiServices* ui = nullptr;
  QStringList asked;
  QMap<QString, QByteArray> files;  // by file name; a missing one fails

  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 8), QTime(10, 0))));
    ui = &TestUi();
    // An empty return value means success, any other text is the cause of the failure. The content
    // goes into the sink, and the last parameter is not used here.
    InstallUpdateFetch([this](const QString& url, QIODevice& sink, qint64) {
      asked << url;
      // The part after the last "/", so the map needs no server name: an address ending in
      // "/Install_Tallibo.dmg" looks up "Install_Tallibo.dmg".
      const QString name = url.section('/', -1);
      if (!files.contains(name))
        return QStringLiteral("Der Server ist nicht erreichbar.");
      sink.write(files[name]);
      return QString();
    });
  }
  void TearDown() override {
    // The installed function holds a pointer to this fixture and must be gone before the fixture
    // is destroyed.
    InstallUpdateFetch(nullptr);
    InstallClock(nullptr);
    QvTools().IniPath = savedIniPath;
  }
  void Store(const QString& key, const QString& value) {
    TIniFile ini(QvTools().IniPath);
    ini.WriteString("Updates", key, value);
  }
  QString Stored(const QString& key) {
    // Opens the file anew on each call and so sees what has really been written. The default
    // "<fehlt>" tells a missing key from an empty value.
    return TMemIniFile(QvTools().IniPath).ReadString("Updates", key, "<fehlt>");
  }
  // Puts a check file on the scripted server, replacing an earlier offer. The last line has no key
  // of its own: it continues the Info text, which the window must show with both lines.
  void Offer(const char* version, const char* date, const char* type) {
    files["Setup_Tallibo_MAC.dat"] =
        QStringLiteral("Version=%1\nDatum=%2\nTyp=%3\nInfo=Neue Auswertung\nund mehr\n")
            .arg(version, date, type)
            .toUtf8();
  }
};
}  // namespace

TEST_F(UpdateWindow, ShowsTheSettingsAsStored) {
  Store("Interval", "14");
  Store("Update-Type", "bugfix");
  TF_Update window;
  EXPECT_EQ(window.windowTitle(), "Update-Prüfung...");
  EXPECT_EQ(window.lbVerCurrent->text(), "3.04 (29.11.2021)");
  EXPECT_EQ(window.cbInterval->currentIndex(), 0);
  EXPECT_EQ(window.cbCheckType->currentIndex(), 1);
  EXPECT_FALSE(window.bnDownLoadInstall->isEnabled());
  window.cbInterval->setCurrentIndex(3);
  // Setting the index in code does not close the list as a user would, so the handler that stores
  // the choice is called directly.
  window.cbIntervalCloseUp();
  EXPECT_EQ(Stored("Interval"), "30");
  // Choosing an interval writes that key alone. The lower-case "bugfix" was recognised but left as
  // it stood; closing the window then stores it in the window's own spelling.
  EXPECT_EQ(Stored("Update-Type"), "bugfix");
  window.bnClose->click();
  EXPECT_EQ(Stored("Update-Type"), "Bugfix");
}

TEST_F(UpdateWindow, ManualCheckReportsANewerVersionAndRecordsTheDay) {
  Offer("3.05", "01.02.2022", "Erweiterung");
  TF_Update window;
  window.show();
  window.bnManualCheck->click();
  EXPECT_EQ(asked, QStringList{DefaultUpdateServer + "/Setup_Tallibo_MAC.dat"});
  EXPECT_EQ(ui->Texts("message"), QStringList{"Eine neuere Programm-Version liegt vor!"});
  EXPECT_EQ(window.lbVerAv->text(), "3.05 (01.02.2022)");
  EXPECT_EQ(window.mInfo->toPlainText(), "Neue Auswertung\nund mehr");
  EXPECT_TRUE(window.bnDownLoadInstall->isEnabled());
  // The day comes from the fixed clock, not from the offer's date.
  EXPECT_EQ(Stored("LastCheck"), "08.03.2024");
}

TEST_F(UpdateWindow, ServerTextIsShownAsPlainText) {
  Offer("3.05", "<img src=\"file:///etc/x\"><b>01.02.2022</b>", "Erweiterung");
  TF_Update window;
  window.bnManualCheck->click();
  EXPECT_EQ(window.lbVerAv->text(), "3.05 (<img src=\"file:///etc/x\"><b>01.02.2022</b>)");
  // QLabel by default guesses whether a text is markup and would render these tags. With the
  // format fixed, they appear as the characters the server sent.
  EXPECT_EQ(window.lbVerAv->textFormat(), Qt::PlainText);
}

TEST_F(UpdateWindow, ManualCheckSaysCurrentUnreadableOrFailed) {
  TF_Update window;
  window.show();
  Offer("3.04", "29.11.2021", "Bugfix");
  window.bnManualCheck->click();
  Offer("3.x", "29.11.2021", "Bugfix");
  window.bnManualCheck->click();
  files.clear();
  // The checks before may have stored the current day. An old date is put back so that the failed
  // check can be seen to leave it alone.
  Store("LastCheck", "01.01.2024");
  window.bnManualCheck->click();
  const QStringList messages = ui->Texts("message");
  ASSERT_EQ(messages.size(), 3);
  EXPECT_EQ(messages[0], "Ihr Programm ist aktuell!");
  EXPECT_EQ(messages[1], "Die Prüfdatei enthält keine lesbare Versionsangabe.");
  EXPECT_TRUE(messages[2].startsWith("Konnte Prüfdatei " + DefaultUpdateServer +
                                     "/Setup_Tallibo_MAC.dat nicht laden"));
  EXPECT_TRUE(messages[2].contains("nicht erreichbar"));
  EXPECT_EQ(Stored("LastCheck"), "01.01.2024");
}

TEST_F(UpdateWindow, PlainHttpServerSettingIsRefusedWithoutAsking) {
  Store("Server", "http://www.quorvelan.de/download");
  TF_Update window;
  window.show();
  window.bnManualCheck->click();
  // The setting is refused before any request goes out, so the fetcher was never called.
  EXPECT_TRUE(asked.isEmpty());
  ASSERT_EQ(ui->Texts("message").size(), 1);
  EXPECT_TRUE(ui->Texts("message")[0].contains("HTTPS"));
  EXPECT_FALSE(window.bnDownLoadInstall->isEnabled());
}

TEST_F(UpdateWindow, DownloadSavesTheImageIntoDownloadsAndNeverOpensIt) {
  Offer("3.05", "01.02.2022", "Erweiterung");
  files["Install_Tallibo.dmg"] = QByteArray(1000, 'd');
  TF_Update window;
  // A child of a hidden window is never visible, so the check of lbDownLoadInfo at the end would
  // mean nothing without this.
  window.show();
  window.bnManualCheck->click();
  window.bnDownLoadInstall->click();
  // The host plays no part in the target, only the file name does, so any address with that name
  // gives the path the window uses.
  const QString target = ImageTarget("https://x/Install_Tallibo.dmg");
  EXPECT_EQ(asked.last(), DefaultUpdateServer + "/Install_Tallibo.dmg");
  QFile image(target);
  ASSERT_TRUE(image.open(QIODevice::ReadOnly));
  EXPECT_EQ(image.readAll(), QByteArray(1000, 'd'));
  image.close();
  EXPECT_TRUE(ui->Texts("url").isEmpty());
  EXPECT_TRUE(ui->Texts("message").last().contains(target));
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.lbDownLoadInfo->isVisible());
  // The image lies outside the temporary folder and would stay behind. The next test expects no
  // file under this very name.
  image.remove();
}

TEST_F(UpdateWindow, FailedDownloadSaysSoAndLeavesNoFile) {
  Offer("3.05", "01.02.2022", "Erweiterung");
  TF_Update window;
  window.show();
  window.bnManualCheck->click();
  // The server has the check file but no image, so the check succeeds and only the download fails.
  window.bnDownLoadInstall->click();
  EXPECT_TRUE(
      ui->Texts("message").last().startsWith("Die neue Programm-Version konnte nicht geladen werden."));
  EXPECT_FALSE(QFile::exists(ImageTarget("https://x/Install_Tallibo.dmg")));
  EXPECT_FALSE(window.lbDownLoadInfo->isVisible());
  EXPECT_TRUE(window.bnClose->isEnabled());
}

TEST_F(UpdateWindow, AutomaticCheckShowsTheWindowOnlyForAWantedNewerOffer) {
  // Not due: nothing is asked.
  Store("Interval", "7");
  // Seven days after 02.03. is 09.03., one day past the fixed 08.03., so no check is due. With
  // 01.03., used below, the seven days end exactly on 08.03., which already counts as due.
  Store("LastCheck", "02.03.2024");
  CheckForUpdates(nullptr);
  EXPECT_TRUE(asked.isEmpty());

  // Due, but only corrections are wanted.
  Store("LastCheck", "01.03.2024");
  Store("Update-Type", "Bugfix");
  Offer("3.05", "01.02.2022", "Erweiterung");
  CheckForUpdates(nullptr);
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(ui->Texts("exec").isEmpty());
  // The day is recorded although the offer was not wanted: a check that got its answer counts as
  // done.
  EXPECT_EQ(Stored("LastCheck"), "08.03.2024");

  // Due and wanted: the window, and no message of the silent check.
  Store("LastCheck", "01.03.2024");
  // The check before moved the date to 08.03., so it had to be set back for this one to be due.
  // Only the offer's type differs now, and that alone brings up the window.
  Offer("3.05", "01.02.2022", "Bugfix");
  CheckForUpdates(nullptr);
  EXPECT_EQ(ui->Texts("exec"), QStringList{"Updates verfügbar..."});
  EXPECT_TRUE(ui->Texts("message").isEmpty());

  // A failed silent check says nothing and leaves the last check as it was.
  files.clear();
  Store("LastCheck", "01.03.2024");
  CheckForUpdates(nullptr);
  EXPECT_TRUE(ui->Texts("message").isEmpty());
  EXPECT_EQ(Stored("LastCheck"), "01.03.2024");
}
