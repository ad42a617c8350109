#include "rtl/Money.h"

#include <algorithm>

#include "rtl/FormatSettings.h"
#include "rtl/Text.h"

namespace {

enum class ReadResult { Amount, NotANumber, TooLarge };

bool IsDigit(QChar ch) {
  return ch >= u'0' && ch <= u'9';
}

// Reads the text digit by digit, never through a floating-point value, so that what the text says
// is what the cents hold.
ReadResult Read(QStringView text, TMoney::Form form, qint64& cents) {
  const TFormatSettings& fs = FormatSettings();
  qsizetype i = 0, n = text.size();
  while (i < n && text[i].unicode() <= u' ') ++i;
  while (n > i && text[n - 1].unicode() <= u' ') --n;
  if (form == TMoney::Form::Entered && !fs.CurrencyString.isEmpty() &&
      text.mid(i, n - i).endsWith(fs.CurrencyString)) {
    n -= fs.CurrencyString.size();
    while (n > i && text[n - 1].unicode() <= u' ') --n;
  }
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+'))
    negative = text[i++] == u'-';

  // The mantissa's digits from the first significant whole digit on; `point` of them stand before
  // the decimal separator. Digits beyond the room only matter as "something that is not zero".
  constexpr int kRoom = 40;
  char digits[kRoom];
  int count = 0;
  bool droppedNonZero = false;
  bool anyDigit = false;
  qint64 point = 0;
  auto take = [&](int digit) {
    if (count < kRoom)
      digits[count++] = char(digit);
    else if (digit != 0)
      droppedNonZero = true;
  };

  // Whole part: plain digits, or (entered) groups of three behind thousands separators.
  int groupLength = 0;
  bool grouped = false;
  for (; i < n; ++i) {
    if (IsDigit(text[i])) {
      const int digit = text[i].unicode() - u'0';
      anyDigit = true;
      ++groupLength;
      if (digit == 0 && point == 0)
        continue;  // a leading zero
      take(digit);
      ++point;
    } else if (form == TMoney::Form::Entered && text[i] == fs.ThousandSeparator) {
      if (groupLength == 0 || (grouped && groupLength != 3) || (!grouped && groupLength > 3))
        return ReadResult::NotANumber;
      grouped = true;
      groupLength = 0;
    } else {
      break;
    }
  }
  if (grouped && groupLength != 3)
    return ReadResult::NotANumber;
  if (i < n && text[i] == fs.DecimalSeparator) {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      anyDigit = true;
      take(text[i].unicode() - u'0');
    }
  }
  if (!anyDigit)
    return ReadResult::NotANumber;
  if (form == TMoney::Form::Stored && i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
      negativeExponent = text[i++] == u'-';
    qint64 exponent = 0;
    const qsizetype first = i;
    for (; i < n && IsDigit(text[i]); ++i)
      exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 100000);
    if (i == first)
      return ReadResult::NotANumber;
    point += negativeExponent ? -exponent : exponent;
  }
  if (i != n)
    return ReadResult::NotANumber;

  // Whole cents are the digits before position point + 2; the digits after them decide the
  // rounding on the exact decimal text, a tie going to the even cent.
  const qint64 end = point + 2;
  int firstNonZero = 0;
  while (firstNonZero < count && digits[firstNonZero] == 0) ++firstNonZero;
  if (firstNonZero < count && end - firstNonZero > 15)
    return ReadResult::TooLarge;
  if (droppedNonZero && end > count)
    return ReadResult::TooLarge;
  qint64 result = 0;
  for (qint64 k = firstNonZero; k < end; ++k) result = result * 10 + (k < count ? digits[k] : 0);
  if (end >= 0 && end < count) {
    const int decider = digits[end];
    bool restNonZero = droppedNonZero;
    for (qint64 k = end + 1; k < count; ++k) restNonZero = restNonZero || digits[k] != 0;
    if (decider > 5 || (decider == 5 && (restNonZero || result % 2 == 1)))
      ++result;
  }
  if (result > kMaxAmountCents)
    return ReadResult::TooLarge;
  cents = negative ? -result : result;
  return ReadResult::Amount;
}

// Writes the amount from the right into room's end and returns where it starts: the decimals
// (two, or Short without trailing zeros), the separator, the whole part grouped or not, the sign.
constexpr int kTextRoom = 40;
int WriteCents(qint64 cents, TMoney::Style style, char16_t (&room)[kTextRoom]) {
  const TFormatSettings& fs = FormatSettings();
  int at = kTextRoom;
  quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
  const int fraction = int(magnitude % 100);
  magnitude /= 100;
  if (style != TMoney::Style::Short || fraction != 0) {
    if (style != TMoney::Style::Short || fraction % 10 != 0)
      room[--at] = char16_t(u'0' + fraction % 10);
    room[--at] = char16_t(u'0' + fraction / 10);
    room[--at] = fs.DecimalSeparator.unicode();
  }
  int written = 0;
  do {
    if (style == TMoney::Style::Grouped && written > 0 && written % 3 == 0)
      room[--at] = fs.ThousandSeparator.unicode();
    room[--at] = char16_t(u'0' + magnitude % 10);
    magnitude /= 10;
    ++written;
  } while (magnitude != 0);
  if (cents < 0)
    room[--at] = u'-';
  return at;
}

}  // namespace

std::optional<TMoney> TMoney::FromText(QStringView text, Form form) {
  qint64 cents = 0;
  if (Read(text, form, cents) != ReadResult::Amount)
    return std::nullopt;
  return FromCents(cents);
}

bool TMoney::IsAmountText(QStringView text) {
  qint64 cents = 0;
  return Read(text, Form::Entered, cents) != ReadResult::NotANumber;
}

QString TMoney::LimitRefusal(const QString& text) {
  qint64 cents = 0;
  if (Read(text, Form::Entered, cents) != ReadResult::TooLarge)
    return {};
  return QStringLiteral("Der Betrag \"%1\" ist zu groß. Beträge bis %2 können gebucht werden.")
      .arg(Trim(text), FromCents(kMaxAmountCents).Text());
}

QString TMoney::OverflowText() {
  return QStringLiteral("Summe zu groß");
}

QString TMoney::Text(Style style, bool euro) const {
  if (Overflowed())
    return OverflowText();
  char16_t room[kTextRoom];
  const int at = WriteCents(cents_, style, room);
  QString result = QString::fromUtf16(room + at, kTextRoom - at);
  if (euro)
    result += QStringLiteral(" €");
  return result;
}

bool TMoney::IsPlainText(QStringView text) const {
  if (Overflowed())
    return text == OverflowText();
  char16_t room[kTextRoom];
  const int at = WriteCents(cents_, Style::Plain, room);
  return text == QStringView(room + at, kTextRoom - at);
}

TMoney TMoney::Share(int parts) const {
  qint64 units = 0;
  if (Overflowed() || __builtin_mul_overflow(cents_, qint64(100), &units))
    return Overflow();
  units /= parts;  // in 1/10000, cut toward zero
  qint64 cents = units / 100;
  const qint64 rest = units % 100;
  const qint64 half = rest < 0 ? -rest : rest;
  if (half > 50 || (half == 50 && cents % 2 != 0))
    cents += units < 0 ? -1 : 1;
  return FromCents(cents);
}
