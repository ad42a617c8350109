/*
 * Makes random GUID texts and checks such texts by form alone: length, braces, hyphens and ASCII
 * hex digits.
 */
#include "rtl/Guid.h"

#include <QUuid>

QString NewGUIDString() {
  return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool IsGUIDString(const QString& s) {
  if (s.size() != 38 || s.front() != QLatin1Char('{') || s.back() != QLatin1Char('}'))
    return false;
  for (int i = 1; i < 37; ++i) {
    const QChar ch = s[i];
    // With the brace at 0, eight digits fill 1 to 8, so the first hyphen is at 9.
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (ch != QLatin1Char('-'))
        return false;
    } else if (!(ch.isDigit() && ch.unicode() < 128) && !(ch >= QLatin1Char('A') && ch <= QLatin1Char('F')) &&
               !(ch >= QLatin1Char('a') && ch <= QLatin1Char('f'))) {
      return false;
    }
  }
  return true;
}
