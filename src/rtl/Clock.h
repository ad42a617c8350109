#pragma once
// One replaceable clock: backups, due payments, periods and balances all ask it for "now".

#include <QDate>
#include <QDateTime>
#include <memory>

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  QDate today() const { return now().date(); }
};

// A clock that stands still until it is set; tests install one.
class FixedClock : public Clock {
 public:
  explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
  QDateTime now() const override { return at_; }
  void set(const QDateTime& at) { at_ = at; }
  void advanceSecs(qint64 seconds) { at_ = at_.addSecs(seconds); }

 private:
  QDateTime at_;
};

// The clock in use (the system clock unless another was installed).
const Clock& TheClock();
// Installs a clock; nullptr returns to the system clock. Returns the previous one.
std::unique_ptr<Clock> InstallClock(std::unique_ptr<Clock> clock);
