#pragma once
// The application object. An exception that escapes an event handler is shown in a German
// message box and the program carries on, as the program has always done; none crosses
// Qt's event loop.

#include <QApplication>

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own German texts (the buttons of message boxes and button boxes, Qt's file dialog)
// into the running application. False when the translation is not installed; Qt's texts then stay
// English.
bool InstallQtGermanTranslation();
