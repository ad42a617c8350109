#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "output/ui/formopt.h"
#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {
class OptionsDialog : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QvToolsState savedTools = QvTools();
  ScriptedUiServices* ui = nullptr;
  void SetUp() override {
    ResetData();
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    QvTools().DocumentsDir = dir.filePath("Dokumente");
    QvTools().ProgDataDir = dir.filePath("Programmdaten");
    Data().Datapath = dir.filePath("Dokumente/Tallibo");
    ui = &TestUi();
  }
  void TearDown() override {
    QvTools() = savedTools;
    ResetData();
  }
  QString Stored(const QString& section, const QString& key) {
    return TMemIniFile(QvTools().IniPath).ReadString(section, key, "<fehlt>");
  }
  void Store(const QString& section, const QString& key, const QString& value) {
    TIniFile ini(QvTools().IniPath);
    ini.WriteString(section, key, value);
  }
};
}  // namespace

TEST_F(OptionsDialog, OffersFivePagesAndRecognisesTheDocumentsFolderInAnyCase) {
  Data().Datapath = dir.filePath("DOKUMENTE/tallibo");
  Tfrm_Options dialog;
  EXPECT_EQ(dialog.windowTitle(), "Optionen...");
  ASSERT_EQ(dialog.lbContent->count(), 5);
  EXPECT_TRUE(dialog.rEigeneDateien->isChecked());
  EXPECT_EQ(dialog.edEigeneDateien->text(), dir.filePath("Dokumente/Tallibo"));
  EXPECT_EQ(dialog.lbContent->currentItem()->text(), "Allgemein");
  EXPECT_EQ(dialog.nbPages->currentWidget()->objectName(), "Allgemein");
  EXPECT_TRUE(dialog.cbShowEmpf->isChecked());
  EXPECT_FALSE(dialog.cbRestoreLastLine->isChecked());
  // Nothing stored: the backup folder the automatic backup uses.
  EXPECT_EQ(dialog.edBackup->text(), dir.filePath("Programmdaten/TalliboBackup"));
  dialog.lbContent->setCurrentRow(1);
  EXPECT_EQ(dialog.nbPages->currentWidget()->objectName(), "Datensicherung");
}

TEST_F(OptionsDialog, UnofferedLastPageSelectsNothingAndShowsThePrinterPage) {
  Store("Options", "LastOption", "Oberflächendesign");
  Tfrm_Options dialog;
  EXPECT_EQ(dialog.lbContent->currentItem(), nullptr);
  EXPECT_EQ(dialog.nbPages->currentWidget()->objectName(), "Drucker");
  dialog.bnCancel->click();
  EXPECT_EQ(Stored("Options", "LastOption"), "Oberflächendesign");  // no page selected: not written
}

TEST_F(OptionsDialog, OkStoresOptionsAndCreatesADeepFreeDataFolder) {
  Tfrm_Options dialog;
  dialog.cbShowEmpf->setChecked(false);
  dialog.cbGotoFaelligPage->setChecked(true);
  dialog.cb24Hours->setChecked(true);
  dialog.edBackup->setText(dir.filePath("Sicherung"));
  const QString deep = dir.filePath("frei/a/b/c");
  ui->FileAnswers << deep;
  dialog.bnSelectClick();
  EXPECT_TRUE(dialog.rFreieWahl->isChecked());
  dialog.lbContent->setCurrentRow(2);
  dialog.bnOK->click();
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_TRUE(ui->Texts("message").isEmpty());
  EXPECT_TRUE(QDir(deep).exists());
  EXPECT_EQ(Data().Datapath, deep);
  EXPECT_FALSE(Data().ShowEmpf);
  EXPECT_TRUE(Data().TwentyfourHourBackup);
  EXPECT_EQ(Data().BackupPath, dir.filePath("Sicherung"));
  EXPECT_FALSE(Data().GotoFaelligPage);  // acts at the next start
  EXPECT_EQ(Stored("Optionen", "Datapath"), deep);
  EXPECT_EQ(Stored("Optionen", "ShowEmpf"), "0");
  EXPECT_EQ(Stored("Optionen", "GotoFaelligPage"), "1");
  EXPECT_EQ(Stored("Options", "TwentyfourHourBackup"), "1");
  EXPECT_EQ(Stored("Options", "LastOption"), "Datenverzeichnis");
}

TEST_F(OptionsDialog, EmptyFreeFolderKeepsTheDataFolderButStoresTheOtherOptions) {
  const QString before = Data().Datapath;
  Tfrm_Options dialog;
  dialog.rFreieWahl->setChecked(true);
  dialog.edFreieWahl->clear();
  dialog.cbAutoFill->setChecked(false);
  dialog.bnOK->click();
  EXPECT_EQ(ui->Texts("message"),
            QStringList{"Zielverzeichnis konnte nicht erstellt werden. Aktion abgebrochen."});
  EXPECT_EQ(dialog.result(), mrOk);
  EXPECT_EQ(Data().Datapath, before);
  EXPECT_EQ(Stored("Optionen", "Datapath"), "<fehlt>");
  EXPECT_FALSE(Data().AutoFill);
  EXPECT_EQ(Stored("Optionen", "AutoFill"), "0");
}

TEST_F(OptionsDialog, CancelKeepsEverythingButThePageShown) {
  Tfrm_Options dialog;
  dialog.cbShowEmpf->setChecked(false);
  dialog.bnSetStdBackupClick();
  EXPECT_EQ(dialog.edBackup->text(), dir.filePath("Programmdaten/TalliboBackup"));
  ui->FileAnswers << "";  // the folder choice is cancelled
  dialog.edBackup->setText("/eigene/Sicherung");
  dialog.bnBackupClick();
  EXPECT_EQ(dialog.edBackup->text(), "/eigene/Sicherung");
  dialog.lbContent->setCurrentRow(4);
  dialog.bnCancel->click();
  EXPECT_EQ(dialog.result(), mrCancel);
  EXPECT_TRUE(Data().ShowEmpf);
  EXPECT_EQ(Stored("Optionen", "ShowEmpf"), "<fehlt>");
  EXPECT_EQ(Stored("Options", "TalliboAutoBackupPath"), "<fehlt>");
  EXPECT_EQ(Stored("Options", "LastOption"), "Programmstart");
}
