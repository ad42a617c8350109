/*
 * Rethrows a caught error to sort it by type and picks the text to show; Exception derives from
 * std::exception, so its handler must come first.
 */
#include "rtl/Exceptions.h"

#include <new>

QString ExceptionText(const std::exception_ptr& error) {
  const QString unknown = QStringLiteral("Unbekannter Fehler.");
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message().isEmpty() ? unknown : e.Message();
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Nicht genügend Arbeitsspeicher.");
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return unknown;
  }
}
