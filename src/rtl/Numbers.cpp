/*
 * Converts text to numbers and back, and rounds doubles to whole numbers. The readers ParseFloat
 * and ParseInteger accept a text only when it is used up to its last character, and they set their
 * result only on success; the public functions turn a failure into an exception, a false or the
 * fallback. The writers share one path: ToDigits gives decimal digits with an exponent,
 * StripTrailingZeros shortens them, and FloatToStr or Fixed lays them out with the caller's
 * separators. Ties differ by route: Fixed rounds them away from zero on digit text, while Round
 * takes the even neighbour of the double.
 */
#include "rtl/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "rtl/Exceptions.h"
#include "rtl/Text.h"

namespace {

bool IsDigit(QChar ch) {
  return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Reads the number into a plain C-locale text and converts that with std::from_chars, which
// never looks at LC_NUMERIC (strtod would read "1,5" under a German system locale).
bool ParseFloat(const QString& text, double& value, const TFormatSettings& fs) {
  const QString s = Trim(text);
  std::string plain;
  plain.reserve(s.size());
  qsizetype i = 0;
  const qsizetype n = s.size();
  if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
    // Only a minus is copied, because std::from_chars refuses a leading plus.
    if (s[i] == QLatin1Char('-'))
      plain += '-';
    ++i;
  }
  int mantissaDigits = 0;
  while (i < n && IsDigit(s[i])) {
    plain += char(s[i++].unicode());
    ++mantissaDigits;
  }
  if (i < n && s[i] == fs.DecimalSeparator) {
    plain += '.';
    ++i;
    while (i < n && IsDigit(s[i])) {
      plain += char(s[i++].unicode());
      ++mantissaDigits;
    }
  }
  // At least one digit must stand before or after the separator: ",5" and "5," both read, a lone
  // "-" or "," does not.
  if (mantissaDigits == 0)
    return false;
  if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
    plain += 'e';
    ++i;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
      plain += char(s[i++].unicode());
    int exponentDigits = 0;
    while (i < n && IsDigit(s[i])) {
      plain += char(s[i++].unicode());
      ++exponentDigits;
    }
    // An "e" without digits fails here. std::from_chars alone would stop before the "e" and leave
    // the rest unread.
    if (exponentDigits == 0)
      return false;
  }
  // Anything left over refuses the whole text. With a decimal comma "1.234,5" stops at the dot, so
  // it fails instead of reading as 1.
  if (i != n)
    return false;
  double result = 0;
  const char* first = plain.data();
  const char* last = first + plain.size();
  const auto [end, error] = std::from_chars(first, last, result);
  // A number beyond the range of a double, such as "1e400", is reported as an error by
  // std::from_chars and reads as invalid, not as infinity.
  if (error != std::errc() || end != last || !std::isfinite(result))
    return false;
  value = result;
  return true;
}

// A value as decimal digits: value = 0.digits * 10^exponent (no leading zero digit), as the
// runtime's float-to-text conversion works on.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // empty for zero
  int exponent = 0;
};

DecimalDigits ToDigits(double value, int significant) {
  DecimalDigits d;
  d.negative = std::signbit(value);
  if (value == 0)
    return d;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, significant - 1);
  const std::string text(buffer, result.ptr);
  const auto e = text.find('e');
  for (std::size_t k = 0; k < e; ++k)
    if (text[k] != '.')
      d.digits += text[k];
  d.exponent = std::stoi(text.substr(e + 1)) + 1;
  return d;
}

void StripTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Keeps `decimals` places after the point, rounding the digit text half away from zero as the
// runtime's Format does.
void RoundDigits(DecimalDigits& d, int decimals) {
  // Index of the first digit to drop. Digits 125 with exponent 0 and two decimals give keep = 2;
  // the 5 there rounds up to 0.13.
  const int keep = d.exponent + decimals;
  if (keep >= static_cast<int>(d.digits.size()))
    return;
  // The first digit lies at least one place beyond the one that decides the rounding, so the value
  // is zero at this precision.
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    // The carry runs left through the nines. Digits 99996 with exponent 2 and two decimals are cut
    // to 9999, turn into 0000, then get a leading 1 and exponent 3, which is 100.00. With keep = 0
    // the same branch turns 0.005 into 0.01.
    int k = keep - 1;
    while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
    if (k >= 0) {
      ++d.digits[k];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

QString NonFinite(double value) {
  if (std::isnan(value))
    return QStringLiteral("NAN");
  return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Grouped(const QString& integerPart, QChar separator) {
  QString result;
  const qsizetype n = integerPart.size();
  for (qsizetype k = 0; k < n; ++k) {
    // Counting from the right end puts the separators correctly for any length: in "1234567" they
    // fall before k = 1 and k = 4. The test for k > 0 keeps "123456" from starting with one.
    if (k > 0 && (n - k) % 3 == 0)
      result += separator;
    result += integerPart[k];
  }
  return result;
}

QString Fixed(double value, int decimals, const TFormatSettings& fs, bool grouped) {
  if (!std::isfinite(value))
    return NonFinite(value);
  decimals = std::clamp(decimals, 0, 18);
  // 17 significant digits identify a double, so its binary error can show in the rounding: 2.675
  // gives 2.6749999999999998 and is written as 2,67 with two decimals.
  DecimalDigits d = ToDigits(value, 17);
  StripTrailingZeros(d);
  RoundDigits(d, decimals);
  QString integerPart, fraction;
  const int len = static_cast<int>(d.digits.size());
  for (int k = 0; k < d.exponent; ++k) integerPart += QLatin1Char(k < len ? d.digits[k] : '0');
  if (integerPart.isEmpty())
    integerPart = QStringLiteral("0");
  for (int k = 0; k < decimals; ++k) {
    // The index is negative for zeros between the point and the first digit: 0.05 has digit 5 and
    // exponent -1, so k = 0 writes 0 and k = 1 writes the 5.
    const int index = d.exponent + k;
    fraction += QLatin1Char(index >= 0 && index < len ? d.digits[index] : '0');
  }
  // A value that rounds to zero is shown without a sign.
  QString result = (d.negative && !d.digits.empty()) ? QStringLiteral("-") : QString();
  result += grouped ? Grouped(integerPart, fs.ThousandSeparator) : integerPart;
  if (decimals > 0)
    result += fs.DecimalSeparator + fraction;
  return result;
}

// Ties to the even neighbour, on the double as it is; no range limit.
double RoundHalfEven(double value) {
  // floor goes down for negative values too: -2.5 gives lower = -3 and rest = 0.5, and since -3 is
  // odd the result is -2.
  const double lower = std::floor(value);
  const double rest = value - lower;  // exact: both lie in the same binade or rest is 0
  if (rest > 0.5)
    return lower + 1;
  if (rest < 0.5)
    return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

qint64 CheckedInt64(double value) {
  // 2^63 is exactly representable; everything below it converts.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
    throw Exception(QStringLiteral("Ungültige Gleitkommaoperation"));
  return static_cast<qint64>(value);
}

// The maximum bounds decimal input, while hexMaximum bounds the unsigned bit pattern of hex input.
bool ParseInteger(const QString& text, qint64 minimum, qint64 maximum, quint64 hexMaximum, qint64& value) {
  const QString s = Trim(text);
  qsizetype i = 0;
  const qsizetype n = s.size();
  bool negative = false;
  if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
    negative = s[i++] == QLatin1Char('-');
  int base = 10;
  if (i < n && s[i] == QLatin1Char('$')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == QLatin1Char('0') &&
             (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
    base = 16;
    i += 2;
  }
  // A sign or hex prefix without digits is no number.
  if (i == n)
    return false;
  quint64 magnitude = 0;
  // The decimal limit is one above the maximum, because the minimum's magnitude is that much
  // larger: "-2147483648" must pass the loop for an int. The same digits without a minus are
  // refused after it.
  const quint64 limit = base == 16 ? hexMaximum : quint64(maximum) + 1;
  for (; i < n; ++i) {
    const int digit = QChar(s[i]).digitValue();
    const ushort code = s[i].unicode();
    int v;
    // digitValue also knows digits of other scripts; the code check admits only ASCII ones.
    if (code < 128 && digit >= 0) {
      v = digit;
    } else if (base == 16 && code >= 'a' && code <= 'f') {
      v = code - 'a' + 10;
    } else if (base == 16 && code >= 'A' && code <= 'F') {
      v = code - 'A' + 10;
    } else {
      return false;
    }
    // Testing before multiplying keeps magnitude from wrapping around. For a decimal int,
    // 214748364 may still take an 8 but not a 9.
    if (magnitude > (limit - v) / base)
      return false;
    magnitude = magnitude * base + v;
  }
  if (base == 16) {
    // Hex digits give the bit pattern, as the runtime reads "$FFFFFFFF" as -1.
    qint64 pattern = maximum == std::numeric_limits<qint64>::max() ? qint64(magnitude)
                                                                   : qint64(qint32(quint32(magnitude)));
    value = negative ? -pattern : pattern;
    return true;
  }
  if (!negative && magnitude > quint64(maximum))
    return false;
  if (negative && magnitude > quint64(-(minimum + 1)) + 1)
    return false;
  value = negative ? qint64(0 - magnitude) : qint64(magnitude);
  return true;
}

bool TryInt(const QString& text, int& value) {
  qint64 v;
  if (!ParseInteger(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0xFFFFFFFFull, v))
    return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

double StrToFloat(const QString& text, const TFormatSettings& fs) {
  double value;
  if (!ParseFloat(text, value, fs))
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
  return value;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs) {
  return ParseFloat(text, value, fs);
}

double StrToFloatDef(const QString& text, double fallback, const TFormatSettings& fs) {
  double value;
  return ParseFloat(text, value, fs) ? value : fallback;
}

int StrToInt(const QString& text) {
  int value;
  if (!TryInt(text, value))
    throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
  return value;
}

bool TryStrToInt(const QString& text, int& value) {
  return TryInt(text, value);
}

int StrToIntDef(const QString& text, int fallback) {
  int value;
  return TryInt(text, value) ? value : fallback;
}

qint64 StrToInt64Def(const QString& text, qint64 fallback) {
  qint64 value;
  // The full unsigned range as hex limit lets all 16 hex digits through, so "$FFFFFFFFFFFFFFFF"
  // reads as -1.
  return ParseInteger(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                      std::numeric_limits<quint64>::max(), value)
             ? value
             : fallback;
}

QString IntToStr(qint64 value) {
  return QString::number(value);
}

QString FloatToStr(double value, const TFormatSettings& fs) {
  if (!std::isfinite(value))
    return NonFinite(value);
  // 15 digits hide binary noise: 0.1 + 0.2 is written as 0,3.
  constexpr int kPrecision = 15;
  DecimalDigits d = ToDigits(value, kPrecision);
  StripTrailingZeros(d);
  if (d.digits.empty())
    return QStringLiteral("0");
  QString result = d.negative ? QStringLiteral("-") : QString();
  const int len = static_cast<int>(d.digits.size());
  // Plain notation covers exponents -3 to 15: 0.0001 is written as 0,0001, but 0.00001 as 1E-5 and
  // 1e15 as 1E15.
  if (d.exponent > kPrecision || d.exponent < -3) {
    result += QLatin1Char(d.digits[0]);
    if (len > 1)
      result += fs.DecimalSeparator + QString::fromLatin1(d.digits.data() + 1, len - 1);
    result += QLatin1Char('E') + QString::number(d.exponent - 1);
    return result;
  }
  if (d.exponent <= 0) {
    result += QLatin1Char('0') + QString(fs.DecimalSeparator) + QString(-d.exponent, QLatin1Char('0')) +
              QString::fromLatin1(d.digits.data(), len);
    return result;
  }
  for (int k = 0; k < d.exponent; ++k) result += QLatin1Char(k < len ? d.digits[k] : '0');
  if (len > d.exponent)
    result += fs.DecimalSeparator + QString::fromLatin1(d.digits.data() + d.exponent, len - d.exponent);
  return result;
}

QString FormatFloat2(double value, const TFormatSettings& fs) {
  return Fixed(value, 2, fs, false);
}
QString FormatFixed(double value, int decimals, const TFormatSettings& fs) {
  return Fixed(value, decimals, fs, false);
}
QString FormatNumber(double value, int decimals, const TFormatSettings& fs) {
  return Fixed(value, decimals, fs, true);
}

qint64 Round(double value) {
  return CheckedInt64(RoundHalfEven(value));
}
// Cuts toward zero, so -2.7 gives -2; out-of-range values and NaN raise the same exception as in
// Round.
qint64 Trunc(double value) {
  return CheckedInt64(std::trunc(value));
}
