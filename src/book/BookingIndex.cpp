/*
 * Turns an account's records into list indexes: it works out a period, tests each record against
 * period and filter, builds a text key whose order is the wanted order, and refills the table's
 * SortList in one bulk step. Booking, planned-payment and due-payment lists share that refill and
 * differ in how they choose records. Facts read beforehand run parallel to the stored records, so
 * sorting the records has to move both alike. SortDataList belongs before the index is built,
 * because the index holds record positions that a reordering makes stale.
 */
#include "book/BookingIndex.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "book/BookingFacts.h"
#include "book/KontenDB.h"
#include "book/ListColumns.h"
#include "rtl/DateTime.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"

namespace {

// Amounts beyond this many cents are no bookings; counting them as 0 keeps every sum in range.
// Added to an amount in cents so that the key's digits follow the amount's order.
constexpr qint64 kAmountKeyOffset = 100'000'000'000'000'000LL;

// A field the table doesn't have reads as an empty value, so callers need no check of their own.
QString ValueOf(const TCSVTableList& csvl, const QString& field, int index) {
  const TCSVFieldDef2* def = csvl.FieldDef(field);
  return def ? csvl.FieldValue(def, index) : QString();
}

// Fills the SortList with the entries in the given order of addition, each before the equal keys
// added earlier. Keys of digits only (dates, receipt numbers, amounts) order alike by code units
// and by the collation, and code units are much faster.
void FillSortList(TCSVTableList& csvl, std::vector<std::pair<QString, int>>& entries) {
  TStringList& list = csvl.SortListToRefill();
  list.Clear();
  // Tested while the keys are still in entries, since the loop below moves them out. One key with
  // another character switches the whole list to the collation.
  const bool digits =
      std::all_of(entries.begin(), entries.end(), [](const auto& e) { return IsDigitKey(e.first); });
  list.SetSorted(true);
  list.Duplicates = TDuplicates::dupAccept;
  list.SetCaseSensitive(false);
  list.SetCompareMode(digits ? TCompareMode::Ordinal : TCompareMode::Locale);
  list.Reserve(int(entries.size()));
  list.BeginBulk();
  for (auto& [key, index] : entries) list.AddObject(std::move(key), index);
  // The keys are the list's now: the room they took goes before the list is sorted.
  entries = {};
  list.EndBulk();
}

// DateSortKey and the padded receipt number in one piece.
QString DatumKey(const TBookingFacts& f) {
  // A negative number can't go into the arithmetic below, so the receipt's text key is appended
  // instead.
  if (f.BelegNumber < 0)
    return DateSortKey(QDate::fromJulianDay(f.Day)) + f.BelegKey();
  const QDate date = QDate::fromJulianDay(f.Day);
  QChar digits[16];
  // The receipt number takes the lower eight digits: 5 March 2024 with receipt 42 gives
  // 2024030500000042. It must stay below 100000000 or it would carry into the day. The cast makes
  // the whole calculation 64-bit.
  qint64 n = (qint64(date.year()) * 10000 + date.month() * 100 + date.day()) * 100000000 + f.BelegNumber;
  for (int i = 15; i >= 0; --i, n /= 10) digits[i] = QChar(u'0' + int(n % 10));
  return QString(digits, 16);
}

// The fixed width of 18 digits lets text order stand for numeric order: -12,50 becomes
// 099999999999998750 and 12,50 becomes 100000000000001250.
QString AmountKey(QStringView value) {
  return QStringLiteral("%1").arg(TMoney::FromStored(value).Cents() + kAmountKeyOffset, 18, 10, QChar(u'0'));
}

}  // namespace

// ---------------------------------------------------------------- sort keys

QString DateSortKey(QDate date) {
  const int y = date.year(), m = date.month(), d = date.day();
  const QChar digits[8] = {QChar(u'0' + y / 1000 % 10), QChar(u'0' + y / 100 % 10), QChar(u'0' + y / 10 % 10),
                           QChar(u'0' + y % 10),        QChar(u'0' + m / 10),       QChar(u'0' + m % 10),
                           QChar(u'0' + d / 10),        QChar(u'0' + d % 10)};
  return QString(digits, 8);
}

bool IsAmountSortField(const QString& fieldName) {
  // The fields that sort by amount are the columns that show one.
  return IsAmountColumn(fieldName);
}

// Builds the key of a single record straight from its fields. It has to keep the same form as
// TBookingListKeys::Key, because AddSortKey puts its result among keys made there.
QString SortKey(const TCSVTableList& csvl, const QString& FieldName, int Index, QDate today) {
  if (FieldName == Field::Datum)
    return DateSortKey(BookingDate(ValueOf(csvl, Field::Datum, Index), today)) +
           BelegSortKey(ValueOf(csvl, Field::Beleg, Index));
  if (FieldName == Field::Beleg)
    return BelegSortKey(ValueOf(csvl, Field::Beleg, Index));
  if (IsAmountSortField(FieldName))
    return AmountKey(ValueOf(csvl, FieldName, Index));
  return ValueOf(csvl, FieldName, Index);
}

int AddSortKey(TCSVTableList& csvl, const QString& FieldName, int Index, QDate today) {
  const QString key = SortKey(csvl, FieldName, Index, today);
  TStringList& list = csvl.SortList();
  if (!list.Sorted())
    list.SetSorted(true);
  // A key with more than digits needs the collation; the entries already there keep their order.
  if (list.CompareMode() != TCompareMode::Locale && !IsDigitKey(key))
    list.SetCompareMode(TCompareMode::Locale);
  // Entries from the returned position on move up by one, so positions noted earlier may no longer
  // fit.
  return list.AddObject(key, Index);
}

// With 5 entries and DownSort off, row 0 gives 4 and row 4 gives 0. The mapping is its own
// inverse, so it also turns a position into a row. Nothing is range-checked: row 0 of an empty
// list gives -1 when DownSort is off.
int BillRowToIndex(int row, int count, bool DownSort) {
  return DownSort ? row : count - 1 - row;
}

// ---------------------------------------------------------------- period

const QStringList& QuartalItems() {
  // Each item's position is its TQuartalItem value ("1. Quartal" is 4, "Januar" 8, "Zeitraum" 20),
  // so a change here needs the same change in the enum.
  static const QStringList items = {
      "Alle Jahre", "Aktuelles Jahr", "Vorjahr",   "Alle Quartale", "1. Quartal", "2. Quartal", "3. Quartal",
      "4. Quartal", "Januar",         "Februar",   "März",          "April",      "Mai",        "Juni",
      "Juli",       "August",         "September", "Oktober",       "November",   "Dezember",   "Zeitraum"};
  return items;
}

std::optional<TDateRange> PeriodRange(const TBookingPeriod& period) {
  if (!period.vonZeitBuchung.isEmpty()) {
    TDateTime von = 0, bis = 0;
    // The range ends before it begins, so no day lies in it. Returning nullopt here would list
    // every booking instead.
    if (!TryStrToDate(Trim(period.vonZeitBuchung), von) || !TryStrToDate(Trim(period.BisZeitBuchung), bis))
      return TDateRange{QDate(1, 1, 2), QDate(1, 1, 1)};
    return TDateRange{ToQDate(von), ToQDate(bis)};
  }
  const int q = period.Quartal;
  const int year = period.Year;
  // The year is taken as given for all three items; nothing is subtracted for "Vorjahr", so Year
  // must already hold the year meant.
  if (q >= qiAktuellesJahr && q <= qiAlleQuartale)
    return TDateRange{QDate(year, 1, 1), QDate(year, 12, 31)};
  if (q >= qiQuartal1 && q < qiQuartal1 + 4) {
    // "3. Quartal" is item 6: (6 - 4) * 3 + 1 = 7, so it starts on 1 July. Three months on and one
    // day back is 30 September, which avoids a table of month lengths.
    const QDate first(year, (q - qiQuartal1) * 3 + 1, 1);
    return TDateRange{first, first.addMonths(3).addDays(-1)};
  }
  if (q >= qiJanuar && q < qiJanuar + 12) {
    const QDate first(year, q - qiJanuar + 1, 1);
    return TDateRange{first, first.addMonths(1).addDays(-1)};
  }
  // "Alle Jahre", and "Zeitraum" before a range was chosen.
  return std::nullopt;
}

// ---------------------------------------------------------------- filter

QString NormalizeFilter(const QString& text) {
  return AnsiLowerCase(Trim(text));
}

bool RecordMatchesFilter(const TCSVTableList& csvl, int Index, const QString& filter) {
  if (filter.isEmpty())
    return true;
  // The whole line is lowered once and the views below point into it, so it must outlive them. The
  // filter has to be lower-cased already, as the comparison itself respects case.
  const QString line = AnsiLowerCase(csvl.DataList[Index]);
  const QString linkNr = csvl.FieldDef(Field::Buchungslink) ? csvl.GetNrStr(Field::Buchungslink) : QString();
  const QStringView view(line);
  // Per field: SepFields, its number, SepCont, the value up to the next SepFields.
  for (qsizetype start = view.indexOf(csvl.SepFields); start >= 0;) {
    const qsizetype cont = view.indexOf(csvl.SepCont, start + 1);
    const qsizetype next = view.indexOf(csvl.SepFields, start + 1);
    // No SepCont before the next separator means this piece has no value, so the search goes on at
    // that separator.
    if (cont < 0 || (next >= 0 && cont > next)) {
      start = next;
      continue;
    }
    const qsizetype end = next < 0 ? view.size() : next;
    const QStringView nr = view.mid(start + 1, cont - start - 1);
    if (linkNr.isEmpty() || nr != linkNr) {
      // Each value is searched on its own, so a filter can't match across the border of two
      // fields.
      if (view.mid(cont + 1, end - cont - 1).contains(filter))
        return true;
    }
    start = next;
  }
  return false;
}

// ---------------------------------------------------------------- the three indexes

void SetSortedList(TCSVTableList& csvl, const QString& Sortname, const TBookingPeriod& period,
                   const QString& filterText, QDate today) {
  SetSortedList(csvl, Sortname, period, filterText, ReadBookingFacts(csvl, today));
}

// What depends only on the list is settled here once, not for each record. scanner_ is built from
// def_, so def_ must stay declared before it in the class.
TBookingListKeys::TBookingListKeys(const TCSVTableList& csvl, const QString& Sortname,
                                   const TBookingPeriod& period, const QString& filterText)
    : range_(PeriodRange(period)),
      filter_(NormalizeFilter(filterText)),
      datum_(Sortname == Field::Datum),
      beleg_(Sortname == Field::Beleg),
      amount_(IsAmountSortField(Sortname)),
      def_(csvl.FieldDef(Sortname)),
      scanner_(csvl, {def_}) {
  if (range_) {
    first_ = range_->first.toJulianDay();
    last_ = range_->last.toJulianDay();
  }
}

bool TBookingListKeys::Lists(const TCSVTableList& csvl, int Index, const TBookingFacts& facts) const {
  // The two integer comparisons come first, so the costly lower-casing of a line is spared for
  // records outside the period.
  if (range_ && (facts.Day < first_ || facts.Day > last_))
    return false;
  return RecordMatchesFilter(csvl, Index, filter_);
}

QString TBookingListKeys::Key(const TCSVTableList& csvl, int Index, const TBookingFacts& facts) const {
  if (datum_)
    return DatumKey(facts);
  if (beleg_)
    return facts.BelegKey();
  if (amount_) {
    QStringView value;
    scanner_.Scan(csvl, Index, &value);
    return AmountKey(value);
  }
  return def_ ? csvl.FieldValue(def_, Index) : QString();
}

// Date, then receipt number padded to 8 characters as the sorted list compares it.
bool StoredOrderLess(const TBookingFacts& a, const TBookingFacts& b) {
  if (a.Day != b.Day)
    return a.Day < b.Day;
  // Numbers compare directly; the padded texts are built only when at least one receipt has no
  // number.
  if (a.BelegNumber >= 0 && b.BelegNumber >= 0)
    return a.BelegNumber < b.BelegNumber;
  const QString ka = a.BelegKey(), kb = b.BelegKey();
  if (IsDigitKey(ka) && IsDigitKey(kb))
    return QStringView(ka).compare(QStringView(kb)) < 0;
  return AnsiCompareText(ka, kb) < 0;
}

void SetSortedList(TCSVTableList& csvl, const QString& Sortname, const TBookingPeriod& period,
                   const QString& filterText, const std::vector<TBookingFacts>& facts) {
  const TBookingListKeys keys(csvl, Sortname, period, filterText);
  std::vector<std::pair<QString, int>> entries;
  entries.reserve(facts.size());
  // facts[i] must describe record i, in the same order and number. Records are added in ascending
  // order, so among equal keys the later record ends up first in the index.
  for (int i = 0; i < int(facts.size()); ++i)
    if (keys.Lists(csvl, i, facts[i]))
      entries.emplace_back(keys.Key(csvl, i, facts[i]), i);
  FillSortList(csvl, entries);
}

bool SortDataList(TCSVTableList& csvl, QDate today) {
  std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, today);
  return SortDataList(csvl, facts);
}

bool SortDataList(TCSVTableList& csvl, std::vector<TBookingFacts>& facts) {
  // Leaving here touches neither records nor facts, so existing record indexes stay valid.
  if (std::is_sorted(facts.begin(), facts.end(), StoredOrderLess))
    return false;
  std::vector<int> order(facts.size());
  std::iota(order.begin(), order.end(), 0);
  // Only positions are sorted, since the comparison looks facts up by old index. Records dated the
  // 5th, 3rd and 4th give the order 1, 2, 0: each place names the old record that moves there.
  std::stable_sort(order.begin(), order.end(),
                   [&facts](int a, int b) { return StoredOrderLess(facts[a], facts[b]); });
  csvl.ReorderRecords(order);
  std::vector<TBookingFacts> reordered;
  reordered.reserve(facts.size());
  // The facts follow the same permutation, so facts[i] still belongs to record i for a later
  // SetSortedList.
  for (int i : order) reordered.push_back(std::move(facts[i]));
  facts.swap(reordered);
  return true;
}

void SetSortedFilterList(TCSVTableList& csvl, const QString& SortName, const QString& Zahlungstyp,
                         QDate today) {
  const TCSVFieldDef2* typ = csvl.FieldDef(Field::Zahlungstyp);
  std::vector<std::pair<QString, int>> entries;
  // Without a "Zahlungstyp" field nothing is chosen, yet the refill below still runs and clears
  // the previous index.
  for (int i = 0; i < csvl.DataList.Count(); ++i)
    if (typ && csvl.FieldValue(typ, i) == Zahlungstyp)
      entries.emplace_back(SortKey(csvl, SortName, i, today), i);
  FillSortList(csvl, entries);
}

QDate FaelligHorizon(const QString& caption, QDate today) {
  const QString c = Trim(caption);
  if (c == u"Fällige Zahlungen + 7 Tage")
    return today.addDays(7);
  if (c == u"Fällige Zahlungen + 14 Tage")
    return today.addDays(14);
  if (c == u"Fällige Zahlungen + 30 Tage")
    return today.addDays(30);
  // The month's real length is used: 10 February 2024 gives 29 February.
  if (c == u"Fällige Zahlungen bis Monatsende")
    return QDate(today.year(), today.month(), today.daysInMonth());
  return today;  // "Nur fällige Zahlungen"
}

TFaelligSummary SetSortedFaelligList(TCSVTableList& csvl, const QString& pnFaelligCaption, QDate today) {
  TFaelligSummary summary;
  summary.Horizon = FaelligHorizon(pnFaelligCaption, today);
  const TCSVFieldDef2* datum = csvl.FieldDef(Field::Datum);
  std::vector<std::pair<QString, int>> entries;
  for (int i = 0; i < csvl.DataList.Count(); ++i) {
    const QString date = datum ? csvl.FieldValue(datum, i) : QString();
    // Undated records are dropped before BookingDate sees them, as it would count them as today
    // and so as due. There is no lower limit: overdue payments are listed too.
    if (Trim(date).isEmpty() || BookingDate(date, today) > summary.Horizon)
      continue;
    entries.emplace_back(SortKey(csvl, Field::Datum, i, today), i);
    const QString ein = Trim(ValueOf(csvl, Field::Ein, i));
    // A record counts towards one sum only: once "Ein" holds any text, "Aus" is not read.
    if (!ein.isEmpty())
      summary.Income += TMoney::FromStored(ein);
    else
      summary.Expense += TMoney::FromStored(ValueOf(csvl, Field::Aus, i));
    const QString repeat = ValueOf(csvl, Field::Wiederholung, i);
    // Both words are needed, because "Wöchentlich" with its umlaut doesn't contain "Wochen".
    if (repeat.contains(u"Wöchentlich") || repeat.contains(u"Wochen"))
      summary.WeeklyListed = true;
  }
  // The count is taken before FillSortList, which leaves entries empty.
  summary.Count = int(entries.size());
  FillSortList(csvl, entries);
  return summary;
}

QString FaelligTimeInfoText(const TFaelligSummary& summary) {
  QString text = QStringLiteral("Zahlungen bis ") + DateToStr(FromQDate(summary.Horizon));
  if (summary.WeeklyListed)
    text += QStringLiteral(" (Bei wöchentl. Zahlg. wird nur der nächste Zahlungstermin angezeigt!)");
  return text;
}

QString FaelligSumText(const TFaelligSummary& summary) {
  return QStringLiteral("Ein: ") + summary.Income.Text(TMoney::Style::Grouped, true) +
         QStringLiteral(", Aus: ") + summary.Expense.Text(TMoney::Style::Grouped, true);
}

// ---------------------------------------------------------------- header clicks

void ApplyHeaderClick(const QString& caption, QString& SortBy, bool& DownSort) {
  // The comparison is exact, so the caption must be the bare field name; with a " €" after it, it
  // would count as another column.
  if (caption == SortBy)
    DownSort = !DownSort;
  else
    SortBy = caption;
}
