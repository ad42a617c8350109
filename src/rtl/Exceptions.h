#pragma once
// The runtime's error types. An exception that escapes an event handler is shown in a German
// message box by the application's safety net and the program carries on.

#include <QString>
#include <exception>
#include <stdexcept>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

// A text that is no number or no date.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file that cannot be read or written.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

// The German text of a caught error: its own message, or what it stands for ("Unbekannter
// Fehler." when it says nothing). Shown by the safety net and reported by the save's writer.
QString ExceptionText(const std::exception_ptr& error);
