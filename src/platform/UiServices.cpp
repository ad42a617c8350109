/*
 * Keeps the one installed services object in a function-local static and hands it out through
 * Ui(), which throws as long as nothing has been installed.
 */
#include "platform/UiServices.h"

#include <QFileInfo>
#include <stdexcept>

namespace {
std::unique_ptr<UiServices>& Installed() {
  static std::unique_ptr<UiServices> services;
  return services;
}
}  // namespace

UiServices& Ui() {
  auto& services = Installed();
  if (!services)
    throw std::logic_error("UiServices not installed");
  return *services;
}

std::unique_ptr<UiServices> InstallUiServices(std::unique_ptr<UiServices> services) {
  // Moving out empties the slot, so passing nullptr uninstalls the services and the next Ui()
  // throws.
  auto previous = std::move(Installed());
  Installed() = std::move(services);
  return previous;
}

bool MayReplaceFile(const QString& fileName, const QString& title) {
  return !QFileInfo::exists(fileName) ||
         Ui().MessageDlg(
             QStringLiteral("Die Datei \"%1\" existiert bereits.\r\nWollen Sie sie ersetzen?").arg(fileName),
             MsgKind::Confirmation, mbYes | mbNo, title) == mrYes;
}
