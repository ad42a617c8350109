/*
 * Collects the old password, the new one and its repetition and passes the three to
 * ChangeFilePassword together with file_. Only a true result closes the dialog with mrOk;
 * otherwise it stays open with the entries as typed. Each showing runs FormShow, which adapts the
 * old entry to whether file_ has a password.
 */
#include "output/ui/fPassw.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ui/NavyNote.h"
#include "platform/UiServices.h"

namespace {
QLineEdit* PasswordEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}
}  // namespace

Tf_Passw::Tf_Passw(FilePasswordAccess file, QWidget* parent) : QDialog(parent), file_(file) {
  setWindowTitle(QStringLiteral("Passwort festlegen oder ändern..."));
  // The & marks the Alt key, and the buddy decides which entry gets the focus: Alt+A leads to
  // edOldPw, Alt+N to edNewPW and Alt+W to edRepeatPW.
  lbOldPw = new QLabel(QStringLiteral("&Altes Passwort:"), this);
  edOldPw = PasswordEdit(this);
  lbOldPw->setBuddy(edOldPw);
  lbNewPw = new QLabel(QStringLiteral("&Neues Passwort:"), this);
  edNewPW = PasswordEdit(this);
  lbNewPw->setBuddy(edNewPW);
  lbRepeatPw = new QLabel(QStringLiteral("Passwort &wiederholen:"), this);
  edRepeatPW = PasswordEdit(this);
  lbRepeatPw->setBuddy(edRepeatPW);
  lbSaveNote = NavyNote(
      QStringLiteral(
          "Hinweis: Die Datei muss anschließend gespeichert werden, damit Änderungen wirksam werden."),
      this);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(lbOldPw, 0, 0);
  grid->addWidget(edOldPw, 0, 1);
  grid->addWidget(lbNewPw, 1, 0);
  grid->addWidget(edNewPW, 1, 1);
  grid->addWidget(lbRepeatPw, 2, 0);
  grid->addWidget(edRepeatPW, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnESC);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(lbSaveNote);
  layout->addLayout(buttons);
  setMinimumWidth(380);
  setTabOrder(edOldPw, edNewPW);
  setTabOrder(edNewPW, edRepeatPW);
  edOldPw->setFocus();

  connect(bnOK, &QPushButton::clicked, this, &Tf_Passw::bnOKClick);
  connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void Tf_Passw::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void Tf_Passw::FormShow() {
  // With a password set, the constructor's state stands: the old entry is enabled and has the
  // focus.
  if (!file_.PassWord.isEmpty())
    return;
  // No password yet: there is no old one to type.
  edOldPw->setEnabled(false);
  QPalette grey = edOldPw->palette();
  // Base is the colour behind the text of a line edit. Taking Button from the same palette keeps
  // the grey in step with the user's colour scheme.
  grey.setColor(QPalette::Base, grey.color(QPalette::Button));
  edOldPw->setPalette(grey);
  edNewPW->setFocus();
}

// The texts go in unchecked, so accepting or refusing them is up to ChangeFilePassword. When the
// file has no password yet, the disabled old entry passes an empty string.
void Tf_Passw::bnOKClick() {
  if (ChangeFilePassword(file_, edOldPw->text(), edNewPW->text(), edRepeatPW->text()))
    done(mrOk);
}
