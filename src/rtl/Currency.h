#pragma once
// The runtime's Currency: a signed 64-bit count of 1/10000, every addition exact and every
// conversion from a floating-point value rounded (ties to even) to a whole count.

#include <QString>
#include <cstdint>

class Currency {
public:
  constexpr Currency() = default;
  static constexpr Currency FromRaw(qint64 raw) { Currency c; c.raw_ = raw; return c; }
  static Currency FromDouble(double value);
  static constexpr Currency FromCents(qint64 cents) { return FromRaw(cents * 100); }

  constexpr qint64 Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
  // Rounded to whole cents, ties to even.
  qint64 ToCents() const;

  Currency& operator+=(Currency other) { raw_ += other.raw_; return *this; }
  Currency& operator-=(Currency other) { raw_ -= other.raw_; return *this; }
  // Adds a floating-point value as the runtime does: converted and rounded first.
  Currency& operator+=(double value) { return *this += FromDouble(value); }
  friend Currency operator+(Currency a, Currency b) { return a += b; }
  friend Currency operator-(Currency a, Currency b) { return a -= b; }
  Currency operator-() const { return FromRaw(-raw_); }
  friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
  qint64 raw_ = 0;
};
