#include <QMainWindow>

#include "platform/UiServices.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallibo"));
  InstallUiServices(CreateQtUiServices());
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Tallibo"));
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
