#pragma once
// UiServices for tests: records every question and answers from a script, never blocks.

#include "platform/UiServices.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <functional>
#include <optional>

class ScriptedUiServices : public UiServices {
 public:
  struct Call {
    QString Kind;  // "message", "dialog", "input", "password", "open", "save", "dir", "url", "exec"
    QString Text;  // the text or prompt shown
  };

  QVector<Call> Calls;
  // Answers taken in order; when a queue is empty the default answer is used.
  QList<int> MessageAnswers;
  int DefaultMessageAnswer = mrOk;
  QList<std::optional<QString>> InputAnswers;     // nullopt: cancelled
  QList<std::optional<QString>> PasswordAnswers;  // nullopt: cancelled
  QStringList FileAnswers;                        // "" : cancelled
  QStringList SaveProposals;                      // the name each save chooser proposed
  bool OpenUrlResult = true;
  // Runs a dialog "modally": the handler may drive its controls and returns the modal result.
  std::function<int(QDialog&)> DialogHandler;

  QStringList Texts(const QString& kind = QString()) const {
    QStringList out;
    for (const auto& c : Calls)
      if (kind.isEmpty() || c.Kind == kind)
        out << c.Text;
    return out;
  }

  // Set when a message or question came from another thread than the window's.
  bool CalledOffWindowThread = false;

  void ShowMessage(const QString& text) override {
    NoteThread();
    Calls.push_back({"message", text});
  }
  int MessageDlg(const QString& text, MsgKind, int, const QString& = QString()) override {
    NoteThread();
    Calls.push_back({"dialog", text});
    return MessageAnswers.isEmpty() ? DefaultMessageAnswer : MessageAnswers.takeFirst();
  }
  bool InputQuery(const QString& caption, const QString& prompt, QString& value) override {
    Calls.push_back({"input", caption + "|" + prompt});
    return Answer(InputAnswers, value);
  }
  bool PasswordQuery(const QString& caption, const QString& prompt, QString& value) override {
    Calls.push_back({"password", caption + "|" + prompt});
    return Answer(PasswordAnswers, value);
  }
  QString OpenFileName(const QString& caption, const QString&, const QString&) override {
    Calls.push_back({"open", caption});
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
  }
  QString SaveFileName(const QString& caption, const QString& proposed, const QString&) override {
    Calls.push_back({"save", caption});
    SaveProposals << proposed;
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
  }
  QString ExistingDirectory(const QString& caption, const QString&) override {
    Calls.push_back({"dir", caption});
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
  }
  bool OpenUrl(const QString& urlOrFile) override {
    Calls.push_back({"url", urlOrFile});
    return OpenUrlResult;
  }
  int ExecDialog(QDialog& dialog) override;

 private:
  void NoteThread() {
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
      CalledOffWindowThread = true;
  }
  static bool Answer(QList<std::optional<QString>>& queue, QString& value) {
    if (queue.isEmpty())
      return false;
    auto answer = queue.takeFirst();
    if (!answer)
      return false;
    value = *answer;
    return true;
  }
};

// The scripted services installed for the running test (TestMain installs a fresh one per test).
ScriptedUiServices& TestUi();
