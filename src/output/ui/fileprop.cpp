/*
 * Lets the user switch a data file's password protection on or off and change its password. The
 * constructor builds the page, connects the buttons and ends with FormCreate(), which sets the box
 * from the password in file_. Clicks on the box go through PasswordProtectionClicked(), which can
 * open the same password dialog as the button. Both paths work on file_.
 */
#include "output/ui/fileprop.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/ui/NavyNote.h"
#include "output/ui/fPassw.h"
#include "platform/UiServices.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"

Tf_fileprop::Tf_fileprop(FilePasswordAccess file, QWidget* parent) : QDialog(parent), file_(file) {
  setWindowTitle(QStringLiteral("Eigenschaften der Datei"));
  TabProperties = new QTabWidget(this);
  TabPassword = new QWidget;
  TabProperties->addTab(TabPassword, QStringLiteral("Passwort"));
  cbPassWord = new QCheckBox(QStringLiteral("Datei vor Zugriff durch Passwort schützen"), TabPassword);
  sbPassword = new QPushButton(QStringLiteral("Passwort ändern..."), TabPassword);
  lbPasswordNote =
      NavyNote(QStringLiteral("Wenn Sie diese Option aktivieren, wird beim Öffnen der Datei nach dem von "
                              "Ihnen vergebenen Passwort gefragt. Die Datei wird außerdem verschlüsselt "
                              "gespeichert. "),
               TabPassword);
  lbChangeNote = NavyNote(QStringLiteral("Ein bereits vergebenes Passwort ändern Sie mit der Schaltfläche "
                                         "\"Passwort ändern...\"."),
                          TabPassword);
  bnOk = new QPushButton(QStringLiteral("OK"), this);
  bnOk->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);

  auto* page = new QVBoxLayout(TabPassword);
  auto* protection = new QHBoxLayout;
  protection->addWidget(cbPassWord, 1);
  protection->addWidget(sbPassword);
  page->addLayout(protection);
  page->addWidget(lbPasswordNote);
  page->addWidget(lbChangeNote);
  page->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOk);
  buttons->addWidget(bnCancel);
  buttons->addWidget(bnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TabProperties);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  // clicked, not toggled: only the user's click acts, never the box being set in code.
  connect(cbPassWord, &QCheckBox::clicked, this, &Tf_fileprop::cbPassWordClick);
  connect(sbPassword, &QPushButton::clicked, this, &Tf_fileprop::sbPasswordClick);
  connect(bnHelp, &QPushButton::clicked, this, &Tf_fileprop::bnHelpClick);
  connect(bnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Must come after the controls exist, because it sets the tab and the box.
  FormCreate();
}

void Tf_fileprop::FormCreate() {
  TabProperties->setCurrentWidget(TabPassword);
  // A new check box is unticked, so a file without a password needs nothing here.
  if (!file_.PassWord.isEmpty())
    cbPassWord->setChecked(true);
}

void Tf_fileprop::cbPassWordClick() {
  if (!isVisible())
    return;
  // The box has already changed when the click arrives, so isChecked() is the state the user asks
  // for. The function's answer is written back: if it returns false after a tick, the box is
  // unticked again.
  const bool checked =
      PasswordProtectionClicked(file_, cbPassWord->isChecked(), [this] { sbPasswordClick(); });
  cbPassWord->setChecked(checked);
}

void Tf_fileprop::sbPasswordClick() {
  // The dialog lives on the stack, so it exists just for the length of this modal call.
  Tf_Passw dialog(file_, this);
  Ui().ExecDialog(dialog);
}

void Tf_fileprop::bnHelpClick() {
  ShowHelpTopic(HelpTopics::FileProperties);
}
