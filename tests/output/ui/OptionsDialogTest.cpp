/*
 * Checks what the options dialog shows, what OK and Cancel write back, and which data and backup
 * folders OK accepts. The fixture puts the ini file and the standard folders under a temporary
 * directory. Shared data and stored values must be in place before a dialog is built, because it
 * fills its fields on construction. After the click, results are compared in two places: Data(),
 * which the running program uses, and the ini file, read afresh through Stored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "output/BackupRestore.h"
#include "output/ui/formopt.h"
#include "rtl/IniFile.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {
class OptionsDialog : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // A copy of the whole state, taken before SetUp changes three of its paths, so TearDown can
  // restore them in one assignment.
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
  // Opens the ini file anew on each call and so sees what the dialog has just written. The default
  // "<fehlt>" tells a missing key from one stored with an empty value.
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
  // Differs from the documents folder only in upper and lower case. The dialog must still tick
  // "rEigeneDateien", and it shows the folder's own spelling, not this one.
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
  // The last page is stored by its caption, so a caption that is not in the list can turn up and
  // must not select a wrong entry.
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
  // None of the four levels exists yet; OK has to create them all before the path can become the
  // data folder.
  const QString deep = dir.filePath("frei/a/b/c");
  ui->FileAnswers << deep;
  // Takes the queued folder and also switches the choice to the free folder, which the test never
  // ticks itself.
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
  // The keys are spread over two sections, "Optionen" and "Options"; looking in the wrong one
  // would return "<fehlt>".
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
  // With the free choice ticked and no path given there is nothing to create. Only the change of
  // the data folder is dropped: the dialog still closes with mrOk and AutoFill is stored.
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
  // An own path replaces the standard one first, so the next check can tell a kept entry from one
  // that was reset.
  dialog.edBackup->setText("/eigene/Sicherung");
  dialog.bnBackupClick();
  EXPECT_EQ(dialog.edBackup->text(), "/eigene/Sicherung");
  // The page shown is remembered on Cancel too, unlike the options: row 4 is the fifth page,
  // "Programmstart".
  dialog.lbContent->setCurrentRow(4);
  dialog.bnCancel->click();
  EXPECT_EQ(dialog.result(), mrCancel);
  EXPECT_TRUE(Data().ShowEmpf);
  EXPECT_EQ(Stored("Optionen", "ShowEmpf"), "<fehlt>");
  EXPECT_EQ(Stored("Options", "TalliboAutoBackupPath"), "<fehlt>");
  EXPECT_EQ(Stored("Options", "LastOption"), "Programmstart");
}

// The backup folder entered: one that cannot hold the copies, or one the data folder or the open
// database lies in (saving and exporting there would then be refused), is said at OK and the
// copies go on into the folder in use; any other is taken (and made while a backup is on).
TEST_F(OptionsDialog, ABackupFolderThatCannotServeIsSaidAndTheOneInUseStays) {
  TCSVTableFile open;
  // Only the folder is made, not the database file: the check works on the path of the open file.
  open.Filename = dir.filePath("Konten/Haushalt.dbKonto");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Konten")));
  // A plain file, so no folder can be made beneath it; the case "datei.txt/Sicherung" relies on
  // this.
  QFile file(dir.filePath("datei.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString inUse = dir.filePath("Sicherung");
  // The containment check runs one way. A backup folder inside the data folder is taken
  // (Dokumente/Tallibo/Sicherung), while the data folder itself or a parent of it is refused
  // (Dokumente/Tallibo, Dokumente).
  const struct {
    QString entry;
    QString said;  // the start of the message; empty: taken
    // State of the seven-day box. The 24-hour box is off in each round, so this flag alone decides
    // whether a backup is on.
    bool backupOn = true;
  } cases[] = {
      {dir.filePath("aus/Sicherung"), "", false},
      {dir.filePath("neu/tief/Sicherung"), ""},
      {dir.filePath("Dokumente/Tallibo/Sicherung"), ""},
      {"", ""},
      {"Sicherung2", "Das Sicherungsverzeichnis \"Sicherung2\" ist kein vollständiger Pfad."},
      {dir.filePath("datei.txt/Sicherung"), "Das Sicherungsverzeichnis \"" +
                                                dir.filePath("datei.txt/Sicherung") +
                                                "\" kann nicht angelegt oder beschrieben werden."},
      {dir.filePath("Dokumente/Tallibo"),
       "Im Sicherungsverzeichnis \"" + dir.filePath("Dokumente/Tallibo") + "\" liegt das Datenverzeichnis"},
      {dir.filePath("Dokumente"),
       "Im Sicherungsverzeichnis \"" + dir.filePath("Dokumente") + "\" liegt das Datenverzeichnis"},
      {dir.filePath("Konten"),
       "Im Sicherungsverzeichnis \"" + dir.filePath("Konten") + "\" liegt die geöffnete Kontendatei"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.toStdString());
    Data().TF = &open;
    // Set again in each round, because an accepted entry replaces the path and the next case would
    // otherwise start from it.
    Data().BackupPath = inUse;
    ui->Calls.clear();
    Tfrm_Options dialog;
    dialog.edBackup->setText(c.entry);
    dialog.cb7Days->setChecked(c.backupOn);
    dialog.cb24Hours->setChecked(false);
    dialog.bnOK->click();
    // Taken back before the checks: the table is a local variable, and a failing ASSERT below
    // leaves the test at once, which would leave the shared data pointing at a destroyed object.
    Data().TF = nullptr;
    EXPECT_EQ(dialog.result(), mrOk);
    const QStringList said = ui->Texts("message");
    if (c.said.isEmpty()) {
      EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
      EXPECT_EQ(Data().BackupPath, c.entry);
      EXPECT_EQ(Stored("Options", "TalliboAutoBackupPath"), c.entry);
      // BackupFolder turns the entry into the folder really used, so the empty entry is checked
      // against the standard folder under ProgDataDir.
      EXPECT_EQ(QDir(BackupFolder(c.entry, QvTools().ProgDataDir)).exists(), c.backupOn)
          << "with both backups off no folder is made";
    } else {
      ASSERT_EQ(said.size(), 1);
      EXPECT_TRUE(said[0].startsWith(c.said)) << said[0].toStdString();
      EXPECT_TRUE(said[0].endsWith(" Die Sicherungskopien werden weiter in \"" + inUse + "\" abgelegt."));
      EXPECT_EQ(Data().BackupPath, inUse);
      // After a refusal the ini file holds the folder in use, not the rejected entry, so the next
      // start does not pick that up.
      EXPECT_EQ(Stored("Options", "TalliboAutoBackupPath"), inUse);
    }
  }
}
