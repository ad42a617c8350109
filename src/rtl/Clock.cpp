/*
 * Hands out the installed clock or, while the slot is empty, one that reads the system time.
 */
#include "rtl/Clock.h"

namespace {
class SystemClock : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

std::unique_ptr<Clock>& Installed() {
  static std::unique_ptr<Clock> clock;
  return clock;
}
}  // namespace

// The reference lasts only as long as that clock, so do not keep it across InstallClock().
const Clock& TheClock() {
  static SystemClock system;
  auto& installed = Installed();
  return installed ? *installed : static_cast<const Clock&>(system);
}

std::unique_ptr<Clock> InstallClock(std::unique_ptr<Clock> clock) {
  auto previous = std::move(Installed());
  Installed() = std::move(clock);
  return previous;
}
