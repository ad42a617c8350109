#include "platform/ui/Application.h"

#include <QLibraryInfo>
#include <QTranslator>

#include "platform/UiServices.h"
#include "rtl/Exceptions.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool InstallQtGermanTranslation() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

QString EscapedErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Nicht genügend Arbeitsspeicher.");
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("Unbekannter Fehler.");
  }
}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const QString text = EscapedErrorText(std::current_exception());
    try {
      Ui().MessageDlg(text, MsgKind::Error, mbOK, QString());
    } catch (...) {
      // The message itself failed: nothing sensible is left to do but carry on.
    }
    return false;
  }
}
