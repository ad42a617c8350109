#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

// The text of an error caught as exception_ptr: the safety net shows it for an exception that
// escaped an event handler, the save's writer reports it for a failed backup or write.
TEST(ExceptionText, EscapedExceptionsGetTheirOwnTextOrAGermanOne) {
  const auto textOf = [](auto&& thrower) {
    try {
      thrower();
    } catch (...) {
      return ExceptionText(std::current_exception());
    }
    return QString();
  };
  EXPECT_EQ(textOf([] { throw EConvertError("'abc' ist kein gültiger Gleitkommawert"); }),
            "'abc' ist kein gültiger Gleitkommawert");
  EXPECT_EQ(textOf([] { throw std::bad_alloc(); }), "Nicht genügend Arbeitsspeicher.");
  EXPECT_EQ(textOf([] { throw std::runtime_error("Datei gesperrt"); }), "Datei gesperrt");
  EXPECT_EQ(textOf([] { throw 42; }), "Unbekannter Fehler.");
  // An error that says nothing is never shown as an empty message.
  EXPECT_EQ(textOf([] { throw EFileError(QString()); }), "Unbekannter Fehler.");
}
