#pragma once
// Every message box, question, prompt, chooser, "open this" and modal run of a dialog goes
// through one interface. The program installs the Qt implementation; tests install a scripted
// one that records what was asked and answers from a script, so nothing blocks on exec().

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class QDialog;

// Modal results, numbered as the program has always numbered them.
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

enum class MsgKind { Information, Warning, Error, Confirmation };

// Buttons of a message box (a set of flags); the German captions are the implementation's job.
enum MsgButton : int {
  mbOK = 1,
  mbCancel = 2,
  mbAbort = 4,
  mbRetry = 8,
  mbIgnore = 16,
  mbYes = 32,
  mbNo = 64,
};

class UiServices {
 public:
  virtual ~UiServices() = default;

  // A plain message: the German text, no title, one OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // A message box with the given kind and buttons; returns the modal result of the button.
  virtual int MessageDlg(const QString& text, MsgKind kind, int buttons,
                         const QString& title = QString()) = 0;
  // Asks for one line of text. Returns false when cancelled; value holds the prefill on entry.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // Asks for a password (the text is hidden). Returns false when cancelled.
  virtual bool PasswordQuery(const QString& caption, const QString& prompt, QString& value) = 0;
  // File choosers: filter in Qt's form ("Kontendatei (*.dbKonto);;Alle Dateien (*)"). Empty when cancelled.
  virtual QString OpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString SaveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString ExistingDirectory(const QString& caption, const QString& dir) = 0;
  // Hands one URL (http, https, mailto) or local file to the desktop. Returns false when refused.
  virtual bool OpenUrl(const QString& urlOrFile) = 0;
  // Runs a dialog modally and returns its modal result (Esc and the close button give mrCancel).
  virtual int ExecDialog(QDialog& dialog) = 0;
};

// Whether a file may be written over: true when it does not exist or the user answers "Ja" to
// the question whether to replace it. `title` is the question's window title.
bool MayReplaceFile(const QString& fileName, const QString& title);

// The installed services; a Qt implementation by default when none was installed.
UiServices& Ui();
// Installs services (takes ownership); returns the previous ones.
std::unique_ptr<UiServices> InstallUiServices(std::unique_ptr<UiServices> services);
// Creates the Qt implementation (defined in the GUI library).
std::unique_ptr<UiServices> CreateQtUiServices();
