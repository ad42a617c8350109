/*
 * Turns stored record lines into compact booking facts: the day, receipt number, side, amount and,
 * on request, the stored balance. A scanner is built once from the field definitions and then
 * walks each line a single time, handing back views of the wanted values. The reader converts
 * these views into numbers before the next scan overwrites the buffer they point into. Small
 * helpers decide what unreadable dates, blank amounts and unusual receipt numbers count as, so a
 * damaged value still yields a fact.
 */
#include "book/BookingFacts.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

#include "book/KontenDB.h"
#include "rtl/DateTime.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

namespace {

// Checks neither length nor characters: the caller must have made sure that count ASCII digits
// stand at from.
int Digits(QStringView s, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) value = value * 10 + (s[i].unicode() - u'0');
  return value;
}

}  // namespace

QDate BookingDate(QStringView text, QDate today) {
  // The stored form is read directly; anything else goes through the runtime's date reading.
  if (text.size() == 10 && text[2] == u'.' && text[5] == u'.' && IsDigitKey(text.mid(0, 2)) &&
      IsDigitKey(text.mid(3, 2)) && IsDigitKey(text.mid(6, 4))) {
    // The arguments are year, month, day. Digits in the right places can still be no date:
    // "31.02.2024" gives an invalid QDate and so counts as today.
    const QDate date(Digits(text, 6, 4), Digits(text, 3, 2), Digits(text, 0, 2));
    return date.isValid() ? date : today;
  }
  const QString trimmed = Trim(text.toString());
  TDateTime value = 0;
  if (trimmed.isEmpty() || !TryStrToDate(trimmed, value))
    return today;
  const QDate date = ToQDate(value);
  return date.isValid() ? date : today;
}

// "42" becomes "00000042". A text of 8 or more characters stays as it is, which also keeps the pad
// count from going negative.
QString BelegSortKey(const QString& beleg) {
  return beleg.size() >= 8 ? beleg : QString(8 - beleg.size(), u'0') + beleg;
}

// An empty key passes as well. Digits of other scripts do not, since only "0" to "9" count.
bool IsDigitKey(QStringView key) {
  return std::all_of(key.begin(), key.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A "0" is content, so a record with "Ein" holding "0" counts as income. A no-break space lies
// above the blank and is content too.
bool IsBlankAmount(QStringView s) {
  for (QChar c : s)
    if (c.unicode() > u' ')
      return false;
  return true;
}

// Must agree with BelegSortKey for the same receipt: 42 is written from the right as "00000042",
// and an empty receipt, read as number 0, gives eight zeros just as padding does.
QString TBookingFacts::BelegKey() const {
  if (BelegNumber < 0)
    return BelegSortKey(BelegText);
  QChar digits[8];
  qint64 n = BelegNumber;
  for (int i = 7; i >= 0; --i, n /= 10) digits[i] = QChar(u'0' + int(n % 10));
  return QString(digits, 8);
}

namespace {

// Finds the values of the wanted fields in one pass over a line (text or UTF-8 bytes: the
// separators are ASCII): found(k, start, end) for each. Field numbers in their usual form ("1",
// "12") compare as numbers, far cheaper than texts.
// The position of the next c at or after from, size when none.
qsizetype NextOf(const char* data, qsizetype from, qsizetype size, char c) {
  const void* at = from < size ? std::memchr(data + from, c, size - from) : nullptr;
  return at ? static_cast<const char*>(at) - data : size;
}

qsizetype NextOf(const char16_t* data, qsizetype from, qsizetype size, char16_t c) {
  const qsizetype at = from < size ? QStringView(data + from, size - from).indexOf(QChar(c)) : -1;
  return at < 0 ? size : from + at;
}

// With F and C for the two separators, "F1Cab F2C7" yields "ab " for field 1 and "7" for field 2.
// The first occurrence of a field wins, and the walk ends as soon as nothing is wanted any more,
// so fields near the front make a scan cheap.
template <typename Char, typename SameNr, typename Found>
void ScanLine(const Char* data, qsizetype size, Char sepFields, Char sepCont, const std::vector<int>& numbers,
              bool* done, int wanted, const SameNr& sameNr, const Found& found) {
  const int count = int(numbers.size());
  qsizetype p = NextOf(data, 0, size, sepFields);
  while (p < size && wanted > 0) {
    // data[p] is SepFields: the field number follows up to SepCont, then the value.
    qsizetype q = p + 1;
    int nr = 0;
    // A number with a leading zero, such as "01", is not numeric and can match only by text; a
    // lone "0" is.
    bool numeric = q < size && !(data[q] == Char('0') && q + 1 < size && data[q + 1] != sepCont);
    while (q < size && data[q] != sepCont && data[q] != sepFields) {
      const Char c = data[q];
      // The limit is tested before the digit is added, so nr reaches 999999 at most, and a seventh
      // digit turns numeric off for the rest of the number.
      numeric = numeric && c >= Char('0') && c <= Char('9') && nr < 100000;
      if (numeric)  // a longer number from a damaged file must not overflow
        nr = nr * 10 + int(c - Char('0'));
      ++q;
    }
    const qsizetype stop = NextOf(data, q, size, sepFields);
    // A piece that reaches the next field separator or the line end without a SepCont has no value
    // and is skipped.
    if (q < size && data[q] == sepCont) {
      for (int k = 0; k < count; ++k) {
        if (done[k])
          continue;
        const bool match = numbers[k] != -1 ? numeric && numbers[k] == nr : sameNr(k, p + 1, q);
        if (match) {
          found(k, q + 1, stop);
          done[k] = true;
          --wanted;
          break;
        }
      }
    }
    p = stop;
  }
}

}  // namespace

// Keeps the definition pointers, not copies, so the table's definitions must outlive the scanner.
// The other vectors take their size from defs_, which therefore has to stay declared first.
TFieldScanner::TFieldScanner(const TCSVTableList& csvl, std::initializer_list<const TCSVFieldDef2*> defs)
    : defs_(defs),
      numbers_(defs_.size(), kNoNumber),
      nrs_(defs_.size()),
      sepFields_(csvl.SepFields.unicode()),
      sepCont_(csvl.SepCont.unicode()) {
  for (size_t k = 0; k < defs_.size(); ++k) {
    if (!defs_[k])
      continue;
    nrs_[k] = defs_[k]->Nr.toUtf8();
    bool ok = false;
    const int number = defs_[k]->Nr.toInt(&ok);
    // Only a number that prints back to the same text is compared as a number: "07" reads as 7,
    // prints as "7" and so stays with the text comparison.
    if (ok && number >= 0 && QString::number(number) == defs_[k]->Nr)
      numbers_[k] = number;
  }
}

int TFieldScanner::Reset(QStringView* values, bool* done) const {
  int wanted = 0;
  for (size_t k = 0; k < defs_.size(); ++k) {
    values[k] = QStringView();
    // A missing definition starts as done, which keeps the match callbacks from dereferencing its
    // null pointer.
    done[k] = !defs_[k];
    wanted += defs_[k] ? 1 : 0;
  }
  return wanted;
}

void TFieldScanner::Scan(QStringView line, QStringView* values) const {
  const int count = int(defs_.size());
  QVarLengthArray<bool, 16> done(count);
  const int wanted = Reset(values, done.data());
  const char16_t* data = line.utf16();
  ScanLine(
      data, line.size(), sepFields_, sepCont_, numbers_, done.data(), wanted,
      [&](int k, qsizetype from, qsizetype to) {
        return QStringView(data + from, to - from) == defs_[k]->Nr;
      },
      [&](int k, qsizetype from, qsizetype to) { values[k] = QStringView(data + from, to - from); });
}

// Works in two steps: the scan notes byte ranges and adds up their length, then the values are
// decoded one after another. The buffer is shared by all calls on this object, so one scanner must
// not be used from two threads at once.
void TFieldScanner::Scan(const TCSVTableList& csvl, int Idx, QStringView* values) const {
  const int count = int(defs_.size());
  QVarLengthArray<bool, 16> done(count);
  const int wanted = Reset(values, done.data());
  const QByteArrayView line = csvl.DataList.Utf8(Idx);
  const char* data = line.data();
  // Where each value stands in the bytes; decoded below into one buffer (UTF-16 takes no more
  // code units than UTF-8 takes bytes).
  QVarLengthArray<qsizetype, 16> from(count), to(count);
  // Starting at 1 keeps the buffer from being empty, so a field that is present with an empty
  // value still gets a non-null data() and differs from a missing one.
  qsizetype room = 1;
  ScanLine(
      data, line.size(), char(sepFields_), char(sepCont_), numbers_, done.data(), wanted,
      [&](int k, qsizetype a, qsizetype b) {
        return QByteArrayView(data + a, b - a) == QByteArrayView(nrs_[k]);
      },
      [&](int k, qsizetype a, qsizetype b) {
        from[k] = a;
        to[k] = b;
        room += b - a;
      });
  // Grown before any view is taken, since a later resize could move the buffer under them. It
  // never shrinks, so later records mostly reuse it.
  if (decoded_.size() < size_t(room))
    decoded_.resize(room);
  char16_t* out = decoded_.data();
  for (int k = 0; k < count; ++k) {
    if (!defs_[k] || !done[k])
      continue;
    char16_t* start = out;
    // Unsigned, because bytes from 0x80 up would be negative where char is signed and would pass
    // the ASCII test.
    const uchar* in = reinterpret_cast<const uchar*>(data + from[k]);
    const qsizetype n = to[k] - from[k];
    qsizetype i = 0;
    while (i < n && in[i] < 0x80) *out++ = in[i++];
    if (i < n) {
      // Not plain ASCII: the rest of the value goes through the decoder.
      const QString rest = QString::fromUtf8(data + from[k] + i, n - i);
      std::copy(rest.utf16(), rest.utf16() + rest.size(), out);
      out += rest.size();
    }
    values[k] = QStringView(start, out - start);
  }
}

// ReadBookingFacts picks definitions by position in this list, so a change of order here must be
// made there too.
const QStringList& BookingFactFields() {
  static const QStringList fields = {Field::Datum, Field::Beleg, Field::Ein, Field::Aus, Field::Bestand};
  return fields;
}

std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today) {
  return ReadBookingFacts(csvl, today, 0, csvl.DataList.Count());
}

// The range first to first + count - 1 must lie within the table; it is not checked here.
std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today, int first, int count,
                                            bool withBalances) {
  const QStringList& fields = BookingFactFields();
  const auto def = [&csvl, &fields](int k) { return csvl.FieldDef(fields[k]); };
  std::vector<TBookingFacts> facts(count);
  const TCSVFieldDef2* bestand = withBalances ? def(4) : nullptr;
  const TFieldScanner scanner(csvl, {def(0), def(1), def(2), def(3), bestand});
  QStringView values[5];
  for (int i = 0; i < count; ++i) {
    scanner.Scan(csvl, first + i, values);
    TBookingFacts& f = facts[i];
    f.Day = BookingDate(values[0], today).toJulianDay();
    const QStringView receipt = values[1];
    // At most 8 digits keep the number within 99999999, which BelegKey can write without loss.
    // "A12" or a longer receipt is kept as text, copied because the view lasts only until the next
    // scan.
    bool digits = receipt.size() <= 8;
    qint64 number = 0;
    for (QChar c : receipt) {
      if (!digits || c < u'0' || c > u'9') {
        digits = false;
        break;
      }
      number = number * 10 + (c.unicode() - u'0');
    }
    if (digits)
      f.BelegNumber = number;
    else
      f.BelegText = receipt.toString();
    // The side is settled first, then the amount is read from it: a blank "Ein" with "Aus" at
    // "5,00" gives an expense of 5,00. When both are filled, "Ein" wins.
    f.Income = !IsBlankAmount(values[2]);
    f.Amount = TMoney::FromStored(f.Income ? values[2] : values[3]);
    f.BalanceRead = bestand != nullptr;
    // Tests for presence, not for content: the pointer is null when the line lacks the field or
    // the balances were not asked for, and StoredBalance then keeps its default.
    if (values[4].data()) {
      f.StoredBalance = TMoney::FromStored(values[4]);
      f.BalanceWritten = f.StoredBalance.IsPlainText(values[4]);
    }
  }
  return facts;
}
