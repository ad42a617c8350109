/*
 * Rounds doubles to raw counts and raw counts to cents.
 */
#include "rtl/Currency.h"

#include "rtl/Numbers.h"

Currency Currency::FromDouble(double value) {
  return FromRaw(Round(value * 10000.0));
}

// Raw 12350 is a tie at 123 cents and becomes 124; 12250 stays 122.
qint64 Currency::ToCents() const {
  qint64 cents = raw_ / 100;
  const qint64 rest = raw_ % 100;  // same sign as raw_
  const qint64 step = raw_ < 0 ? -1 : 1;
  const qint64 half = rest < 0 ? -rest : rest;
  if (half > 50 || (half == 50 && cents % 2 != 0))
    cents += step;
  return cents;
}
