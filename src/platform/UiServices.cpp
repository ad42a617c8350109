#include "platform/UiServices.h"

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
  auto previous = std::move(Installed());
  Installed() = std::move(services);
  return previous;
}
