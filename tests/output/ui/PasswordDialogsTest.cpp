/*
 * Checks the password prompt, the dialog for changing a password and the file properties dialog
 * that opens it. Some dialogs are shown and clicked directly; those opened by other code are
 * answered through TestUi().DialogHandler, which must be set before the click or call that opens
 * them. The dialogs write straight into a small file object, so the tests read the password and
 * the change mark from there. Handlers installed for the whole program are removed again at the
 * end of their test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "output/ui/fPassDlg.h"
#include "output/ui/fPassw.h"
#include "output/ui/fileprop.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"
#include "support/ScriptedUiServices.h"

namespace {

// These two members are what PasswordAccessOf is given to work with. The dialogs change the object
// in place, so it is declared before the dialog and outlives it.
struct FakeFile {
  QString PassWord;
  TChangeMark IsChanged;
};

// Sends only the release, without a press, and sendEvent delivers it before returning, so the
// effect can be checked on the next line.
void ReleaseKey(QWidget* widget, int key) {
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

// Fills the change dialog and presses OK; returns its modal result (Cancel when OK kept it open).
int FillPasswordChange(QDialog& dialog, const QString& oldPw, const QString& newPw, const QString& repeat) {
  auto* change = dynamic_cast<Tf_Passw*>(&dialog);
  EXPECT_NE(change, nullptr);
  // Shown first, because the return value below relies on visibility: after OK, still visible
  // means refused and hidden means closed.
  change->show();
  change->edOldPw->setText(oldPw);
  change->edNewPW->setText(newPw);
  change->edRepeatPW->setText(repeat);
  change->bnOK->click();
  return change->isVisible() ? mrCancel : change->result();
}

}  // namespace

TEST(PasswordDialog, EnterClosesOnlyAFilledEntry) {
  TPasswordDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Tallibo - Passwortabfrage");
  EXPECT_EQ(dialog.PW->echoMode(), QLineEdit::Password);
  dialog.show();
  // With nothing entered, Return must leave the dialog open; the same key closes it with mrOk once
  // a text is there.
  ReleaseKey(dialog.PW, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  dialog.PW->setText("geheim1");
  ReleaseKey(dialog.PW, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), mrOk);
}

TEST(PasswordDialog, InstalledPromptOpensTheFileWithTheEnteredPassword) {
  const QString fileName = QStringLiteral("/daten/Konten/Haushalt.dbKonto");
  // The content begins with the UTF-8 byte order mark and ends with a line break; Lines() is
  // expected to give neither.
  const QByteArray bytes = EncodeTableFileBytes("\xEF\xBB\xBF@csv-quorvelan-file\n", true, "geheim1");
  InstallPasswordDialogPrompt();
  QString shownFile;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& prompt = dynamic_cast<TPasswordDlg&>(dialog);
    shownFile = prompt.lbFile->text();
    prompt.PW->setText("geheim1");
    return int(mrOk);
  };
  // No password is passed along, so decoding has to ask the installed prompt, which in turn opens
  // the dialog.
  const DecodedTableFile opened = DecodeTableFileBytes(bytes, fileName, QString(), nullptr);
  EXPECT_EQ(opened.status, DecodedTableFile::Status::Ok);
  EXPECT_EQ(opened.Lines(), QStringList{"@csv-quorvelan-file"});
  EXPECT_EQ(shownFile, "Haushalt.dbKonto [ in: /daten/Konten/ ]");
  EXPECT_EQ(TestUi().Texts("exec"), QStringList{"Tallibo - Passwortabfrage"});

  TestUi().DialogHandler = [](QDialog&) { return int(mrCancel); };
  EXPECT_EQ(DecodeTableFileBytes(bytes, fileName, QString(), nullptr).status,
            DecodedTableFile::Status::Cancelled);
  // The prompt applies to the whole program; removing it keeps later tests from opening a dialog.
  SetDefaultPasswordPrompt(nullptr);
}

TEST(PasswordChangeDialog, FirstPasswordNeedsNoOldOneAndStaysOpenOnRejection) {
  FakeFile file;
  Tf_Passw dialog(PasswordAccessOf(file));
  EXPECT_EQ(dialog.windowTitle(), "Passwort festlegen oder ändern...");
  dialog.show();
  // The file has no password yet, so there is no old one to ask for.
  EXPECT_FALSE(dialog.edOldPw->isEnabled());

  // Four characters are one short of the minimum of 5. The refusal keeps the dialog open and the
  // file unchanged, so the same dialog is used again below with exactly five.
  EXPECT_EQ(FillPasswordChange(dialog, "", "abcd", "abcd"), mrCancel);
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Ein Passwort muss mindestens 5 Zeichen haben!"});
  EXPECT_TRUE(file.PassWord.isEmpty());

  EXPECT_EQ(FillPasswordChange(dialog, "", "abcde", "abcde"), mrOk);
  EXPECT_EQ(file.PassWord, "abcde");
  EXPECT_TRUE(file.IsChanged);
}

TEST(PasswordChangeDialog, ExistingPasswordMustBeTypedFirst) {
  FakeFile file{"geheim1", false};
  Tf_Passw dialog(PasswordAccessOf(file));
  dialog.show();
  EXPECT_TRUE(dialog.edOldPw->isEnabled());
  // The new password is too short as well, yet only the old one is complained about: it is checked
  // first and ends the attempt.
  EXPECT_EQ(FillPasswordChange(dialog, "", "", ""), mrCancel);
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Die Eingabe für das alte Passwort ist fehlerhaft!"});
  dialog.bnESC->click();
  EXPECT_EQ(dialog.result(), mrCancel);
  EXPECT_EQ(file.PassWord, "geheim1");
  EXPECT_FALSE(file.IsChanged);
}

TEST(FilePropertiesDialog, ClearingAndTickingAgainRemovesThenAsksForANewPassword) {
  FakeFile file{"geheim1", false};
  Tf_fileprop dialog(PasswordAccessOf(file));
  EXPECT_TRUE(dialog.cbPassWord->isChecked());
  // Ticking the box to match the file on construction must not act like a user's click, which
  // would change the password.
  EXPECT_FALSE(file.IsChanged);
  dialog.show();

  // Unticking removes the password at once, without asking for the old one.
  dialog.cbPassWord->click();
  EXPECT_TRUE(file.PassWord.isEmpty());
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Passwort-Schutz aufgehoben!"});

  // Ticking again asks for a new password; cancelling leaves the file unprotected.
  TestUi().DialogHandler = [](QDialog& change) {
    EXPECT_EQ(change.windowTitle(), "Passwort festlegen oder ändern...");
    return int(mrCancel);
  };
  dialog.cbPassWord->click();
  EXPECT_FALSE(dialog.cbPassWord->isChecked());
  EXPECT_TRUE(file.PassWord.isEmpty());
  EXPECT_TRUE(file.IsChanged);

  TestUi().DialogHandler = [](QDialog& change) {
    // The old password stays empty because protection was removed above, which makes this a first
    // password again.
    return FillPasswordChange(change, "", "neues12", "neues12");
  };
  dialog.cbPassWord->click();
  EXPECT_TRUE(dialog.cbPassWord->isChecked());
  EXPECT_EQ(file.PassWord, "neues12");
  // One dialog was cancelled and one accepted; unticking the box opened none.
  EXPECT_EQ(TestUi().Texts("exec").size(), 2);
}

TEST(FilePropertiesDialog, ChangeButtonAndHelp) {
  FakeFile file{"geheim1", false};
  Tf_fileprop dialog(PasswordAccessOf(file));
  QString topic;
  // The handler refers to the local topic, so it must be removed before the test ends.
  SetHelpTopicHandler([&](const QString& t) { topic = t; });
  dialog.show();
  TestUi().DialogHandler = [](QDialog& change) {
    // The file is still protected here, so the change succeeds only with the right old password.
    return FillPasswordChange(change, "geheim1", "anderes1", "anderes1");
  };
  dialog.sbPassword->click();
  EXPECT_EQ(file.PassWord, "anderes1");
  EXPECT_TRUE(dialog.cbPassWord->isChecked());
  dialog.bnHelp->click();
  SetHelpTopicHandler(nullptr);
  EXPECT_EQ(topic, "Datei_Eigenschaften.htm");
}
