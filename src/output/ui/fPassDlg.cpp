/*
 * Asks for the password of a data file and hands the answer to the code that wants to open it.
 * InstallPasswordDialogPrompt registers a callback; each call of it builds a new dialog, fills in
 * the file's text, runs the dialog through Ui() and lets PasswordPromptAnswer turn the result code
 * and the entry into an optional password. The dialog watches its own entry through an event
 * filter to catch the Enter key.
 */
#include "output/ui/fPassDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "output/FilePassword.h"
#include "platform/UiServices.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent) {
  setFont(QFont(QStringLiteral("Arial")));
  lbPassword = new QLabel(QStringLiteral("Passwort eingeben:"), this);
  PW = new QLineEdit(this);
  PW->setEchoMode(QLineEdit::Password);
  lbPassword->setBuddy(PW);
  lbPasswInfo = new QLabel(
      QStringLiteral(
          "Die Datei ist verschlüsselt und durch ein Passwort geschützt. Bitte geben Sie das richtige "
          "Passwort ein."),
      this);
  lbPasswInfo->setWordWrap(true);
  lbFile = new QLabel(this);
  lbFile->setWordWrap(true);
  imgWarning = new QLabel(this);
  imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* entry = new QVBoxLayout;
  entry->addWidget(lbPassword);
  entry->addWidget(PW);
  entry->addWidget(lbPasswInfo);
  entry->addWidget(lbFile);
  auto* top = new QHBoxLayout;
  top->addWidget(imgWarning, 0, Qt::AlignTop);
  top->addLayout(entry, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  // Key events go to the focused entry, so the dialog has to filter them there to see the
  // releases.
  PW->installEventFilter(this);
  PW->setFocus();
  FormCreate();
}

void TPasswordDlg::FormCreate() {
  setWindowTitle(ProgramFileName + QStringLiteral(" - Passwortabfrage"));
}

// Key_Return is the main key and Key_Enter the one on the keypad. With an empty entry this handler
// does nothing.
void TPasswordDlg::PWKeyUp(int key) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !PW->text().isEmpty())
    done(mrOk);
}

bool TPasswordDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PW && event->type() == QEvent::KeyRelease)
    PWKeyUp(static_cast<QKeyEvent*>(event)->key());
  // The release is only observed; the event goes on, so the entry handles it as usual.
  return QDialog::eventFilter(watched, event);
}

void InstallPasswordDialogPrompt() {
  SetDefaultPasswordPrompt([](const QString& fileName) -> std::optional<QString> {
    // The dialog lives for one call, so no typed text is carried over to the next file.
    TPasswordDlg dialog;
    dialog.lbFile->setText(PasswordPromptFileText(fileName));
    const int result = Ui().ExecDialog(dialog);
    // The result code goes along with the text, because a cancelled dialog may hold typed text
    // too.
    return PasswordPromptAnswer(result, dialog.PW->text());
  });
}
