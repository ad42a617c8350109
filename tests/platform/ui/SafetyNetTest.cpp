/*
 * Checks that EscapedErrorText gives an exception's own message where it has one, and a fixed
 * German text for a failed allocation or a thrown value that is no exception.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "rtl/Exceptions.h"

// The text the safety net shows for an exception that escaped an event handler.
TEST(SafetyNet, EscapedExceptionsGetTheirOwnTextOrAGermanOne) {
  const auto textOf = [](auto&& thrower) {
    try {
      thrower();
    } catch (...) {
      // Taken inside the handler, because current_exception is null once the handler is left.
      return EscapedErrorText(std::current_exception());
    }
    return QString();
  };
  EXPECT_EQ(textOf([] { throw EConvertError("'abc' ist kein gültiger Gleitkommawert"); }),
            "'abc' ist kein gültiger Gleitkommawert");
  EXPECT_EQ(textOf([] { throw std::bad_alloc(); }), "Nicht genügend Arbeitsspeicher.");
  EXPECT_EQ(textOf([] { throw std::runtime_error("Datei gesperrt"); }), "Datei gesperrt");
  EXPECT_EQ(textOf([] { throw 42; }), "Unbekannter Fehler.");
}
