// The Qt side of UiServices: German button captions, no title on plain messages, Esc and the
// close button give Cancel.

#include "platform/OpenDocument.h"
#include "platform/UiServices.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A running modal dialog comes first, so that a new box opens above it and not behind it. The
// result may be null, and the dialog then has no parent.
QWidget* ActiveParent() {
  QWidget* w = QApplication::activeModalWidget();
  if (!w)
    w = QApplication::activeWindow();
  return w;
}

// Ties a MsgButton flag to the modal result, UTF-8 caption and Qt role of its button.
struct ButtonSpec {
  int flag;
  int result;
  const char* caption;
  QMessageBox::ButtonRole role;
};

// The order matters: MessageDlg adds buttons in this sequence and makes the first one the default,
// so Yes is the default of a Yes/No question.
const ButtonSpec kButtons[] = {
    {mbYes, mrYes, "&Ja", QMessageBox::YesRole},
    {mbNo, mrNo, "&Nein", QMessageBox::NoRole},
    {mbOK, mrOk, "OK", QMessageBox::AcceptRole},
    {mbCancel, mrCancel, "Abbrechen", QMessageBox::RejectRole},
    {mbAbort, mrAbort, "Abb&rechen", QMessageBox::RejectRole},
    {mbRetry, mrRetry, "&Wiederholen", QMessageBox::AcceptRole},
    {mbIgnore, mrIgnore, "&Ignorieren", QMessageBox::AcceptRole},
};

// Plain messages go through MessageDlg, and both text queries go through Ask. The dialogs created
// here take ActiveParent() as their parent at the moment they open.
class QtUiServices : public UiServices {
 public:
  void ShowMessage(const QString& text) override { MessageDlg(text, MsgKind::Information, mbOK, QString()); }

  // Builds the box from the flags and remembers which result belongs to which button. For example,
  // mbYes | mbNo is 96: the rows for 32 and 64 match, Yes becomes the default, Esc means No, and
  // the call returns 6 or 7.
  int MessageDlg(const QString& text, MsgKind kind, int buttons, const QString& title) override {
    QMessageBox box(ActiveParent());
    // Plain messages pass an empty title and so carry the application's name.
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    switch (kind) {
      case MsgKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
      case MsgKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
      case MsgKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
      case MsgKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Without a flag no button would be recorded in made, and the call could only return the
    // mrCancel fallback.
    if (buttons == 0)
      buttons = mbOK;
    QList<QPair<QAbstractButton*, int>> made;
    // Follows the escape button chosen below. If both Cancel and Abort are shown, Abort gets Esc,
    // since its table row comes later and the last match wins.
    int escapeResult = mrCancel;
    for (const auto& entry : kButtons) {
      if (!(buttons & entry.flag))
        continue;
      QPushButton* b = box.addButton(QString::fromUtf8(entry.caption), entry.role);
      made.append({b, entry.result});
      if (made.size() == 1)
        box.setDefaultButton(b);
    }
    // Esc gives Cancel when there is such a button, else No, else the only button.
    for (const auto& m : made)
      if (m.second == mrCancel || m.second == mrAbort)
        box.setEscapeButton(m.first), escapeResult = m.second;
    if (!box.escapeButton())
      for (const auto& m : made)
        if (m.second == mrNo)
          box.setEscapeButton(m.first), escapeResult = m.second;
    if (!box.escapeButton() && made.size() == 1)
      box.setEscapeButton(made.first().first), escapeResult = made.first().second;
    box.exec();
    // The value exec() returns is opaque for custom buttons, so the result is looked up by the
    // clicked button itself.
    for (const auto& m : made)
      if (box.clickedButton() == m.first)
        return m.second;
    return escapeResult;
  }

  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
    return Ask(caption, prompt, value, QLineEdit::Normal);
  }

  bool PasswordQuery(const QString& caption, const QString& prompt, QString& value) override {
    return Ask(caption, prompt, value, QLineEdit::Password);
  }

  QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) override {
    return QFileDialog::getOpenFileName(ActiveParent(), caption, dir, filter);
  }
  QString SaveFileName(const QString& caption, const QString& dir, const QString& filter) override {
    return QFileDialog::getSaveFileName(ActiveParent(), caption, dir, filter);
  }
  QString ExistingDirectory(const QString& caption, const QString& dir) override {
    return QFileDialog::getExistingDirectory(ActiveParent(), caption, dir);
  }
  bool OpenUrl(const QString& urlOrFile) override { return OpenDocumentWithDesktop(urlOrFile); }

  int ExecDialog(QDialog& dialog) override {
    // Accepted is 1, the same number as mrOk, so it passes through unchanged, as does any other
    // nonzero result a dialog ends with.
    const int result = dialog.exec();
    // Esc and the window's close button make Qt return 0 (Rejected): that is Cancel here.
    return result == QDialog::Rejected ? mrCancel : result;
  }

 private:
  // The caller's value is the prefill and is overwritten only after OK, so a cancelled query
  // leaves it as it was. The echo mode alone separates a password from plain text.
  static bool Ask(const QString& caption, const QString& prompt, QString& value, QLineEdit::EchoMode echo) {
    QInputDialog dlg(ActiveParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextEchoMode(echo);
    dlg.setTextValue(value);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dlg.exec() != QDialog::Accepted)
      return false;
    value = dlg.textValue();
    return true;
  }
};

}  // namespace

std::unique_ptr<UiServices> CreateQtUiServices() {
  return std::make_unique<QtUiServices>();
}
