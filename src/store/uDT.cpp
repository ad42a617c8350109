/*
 * Takes the current and previous year and month from the program's clock.
 */
#include "store/uDT.h"

#include "rtl/Clock.h"

int CurrentYear() {
  return TheClock().today().year();
}

int CurrentMonth() {
  return TheClock().today().month();
}

int PreviousYear() {
  return CurrentYear() - 1;
}

int PreviousMonth() {
  // addMonths shortens the day where needed: 31 March becomes the end of February, so 2.
  return TheClock().today().addMonths(-1).month();
}
