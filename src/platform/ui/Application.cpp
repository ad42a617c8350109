/*
 * Shows the text of an exception thrown in an event handler in an error box, so that the event
 * loop goes on.
 */
#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool InstallQtGermanTranslation() {
  // The application object owns the translator once it is loaded; a failed load deletes it at
  // once.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QString text = ExceptionText(std::current_exception());
    try {
      // Ui() itself throws when no services are installed, hence the inner try.
      Ui().MessageDlg(text, MsgKind::Error, mbOK, QString());
    } catch (...) {
      // The message itself failed: nothing sensible is left to do but carry on.
    }
    return false;
  }
}
