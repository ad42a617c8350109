/*
 * Cuts the wanted fields out of record lines and turns them into typed booking facts. A
 * TFieldScanner is set up once for a set of field definitions; ReadBookingFacts then scans each
 * line and parses the values before moving on. The values are views into the line, so they hold
 * only as long as that line is unchanged.
 */
#include "ledger/BookingFacts.h"
#include "ledger/KontenDB.h"

#include "ledger/BookingIndex.h"
#include "store/QV_Table.h"

namespace {

bool Blank(QStringView s) {
  // Tabs and other control characters count as blank too, and so does an empty text.
  for (QChar c : s)
    if (c.unicode() > u' ')
      return false;
  return true;
}

}  // namespace

QString TBookingFacts::BelegKey() const {
  if (BelegNumber < 0)
    return BelegSortKey(BelegText);
  // Filled from the right: 123 becomes "00000123". Eight places suffice because longer receipts
  // are kept in BelegText.
  QChar digits[8];
  qint64 n = BelegNumber;
  for (int i = 7; i >= 0; --i, n /= 10) digits[i] = QChar(u'0' + int(n % 10));
  return QString(digits, 8);
}

TFieldScanner::TFieldScanner(const TCSVTableList& csvl, std::initializer_list<const TCSVFieldDef2*> defs)
    : defs_(defs),
      numbers_(defs_.size(), kNoNumber),
      sepFields_(csvl.SepFields.unicode()),
      sepCont_(csvl.SepCont.unicode()) {
  for (size_t k = 0; k < defs_.size(); ++k) {
    if (!defs_[k])
      continue;
    bool ok = false;
    const int number = defs_[k]->Nr.toInt(&ok);
    // Only a number that converts back to the same text is compared as a number. "7" qualifies,
    // while "07" is matched as text in Scan.
    if (ok && number >= 0 && QString::number(number) == defs_[k]->Nr)
      numbers_[k] = number;
  }
}

void TFieldScanner::Scan(QStringView line, QStringView* values) const {
  const int count = int(defs_.size());
  int wanted = 0;
  for (int k = 0; k < count; ++k) {
    values[k] = QStringView();
    // wanted counts the fields still to be found, so the scan stops early once it has them all.
    wanted += defs_[k] ? 1 : 0;
  }
  const QChar* data = line.data();
  const qsizetype size = line.size();
  qsizetype p = 0;
  while (p < size && data[p].unicode() != sepFields_) ++p;
  while (p < size && wanted > 0) {
    // data[p] is SepFields: the field number follows up to SepCont, then the value.
    qsizetype q = p + 1;
    int nr = 0;
    // Field numbers in their usual form ("1", "12") compare as numbers, far cheaper than texts.
    bool numeric = q < size && !(data[q] == u'0' && q + 1 < size && data[q + 1].unicode() != sepCont_);
    while (q < size && data[q].unicode() != sepCont_ && data[q].unicode() != sepFields_) {
      const char16_t c = data[q].unicode();
      numeric = numeric && c >= u'0' && c <= u'9' && nr < 100000;
      if (numeric)  // a longer number from a damaged file must not overflow
        nr = nr * 10 + (c - u'0');
      ++q;
    }
    // The value runs to the next SepFields, so a SepCont inside it belongs to the value.
    qsizetype stop = q;
    while (stop < size && data[stop].unicode() != sepFields_) ++stop;
    if (q < size && data[q].unicode() == sepCont_) {
      for (int k = 0; k < count; ++k) {
        // A non-null view marks a field already found, even with an empty value, so the first
        // occurrence in the line wins.
        if (!defs_[k] || values[k].data())
          continue;
        const bool match = numbers_[k] != kNoNumber ? numeric && numbers_[k] == nr
                                                    : QStringView(data + p + 1, q - p - 1) == defs_[k]->Nr;
        if (match) {
          values[k] = QStringView(data + q + 1, stop - q - 1);
          --wanted;
          break;
        }
      }
    }
    p = stop;
  }
}

std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today) {
  return ReadBookingFacts(csvl, today, 0, csvl.DataList.Count());
}

std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today, int first, int count,
                                            bool withBalances) {
  const TCSVFieldDef2* datum = csvl.FieldDef(QStringLiteral("Datum"));
  const TCSVFieldDef2* beleg = csvl.FieldDef(QStringLiteral("Beleg"));
  const TCSVFieldDef2* ein = csvl.FieldDef(QStringLiteral("Ein"));
  const TCSVFieldDef2* aus = csvl.FieldDef(QStringLiteral("Aus"));
  std::vector<TBookingFacts> facts(count);
  // A null definition makes the scanner leave values[4] null, and the two balance fields keep
  // their defaults.
  const TCSVFieldDef2* bestand = withBalances ? csvl.FieldDef(QStringLiteral("Bestand")) : nullptr;
  const TFieldScanner scanner(csvl, {datum, beleg, ein, aus, bestand});
  QStringView values[5];
  for (int i = 0; i < count; ++i) {
    scanner.Scan(csvl.DataList[first + i], values);
    TBookingFacts& f = facts[i];
    f.Day = BookingDate(values[0], today).toJulianDay();
    const QStringView receipt = values[1];
    // An empty receipt passes as digits as well and gets number 0, with the key "00000000".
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
    // Any visible character in "Ein" makes the booking an income, and "Aus" is then ignored.
    f.Income = !Blank(values[2]);
    f.Cents = ReadAmountCents(f.Income ? values[2] : values[3]);
    if (values[4].data()) {
      f.StoredBalance = ReadAmountCents(values[4]);
      f.BalanceWritten = IsCentsText(values[4], f.StoredBalance);
    }
  }
  return facts;
}
