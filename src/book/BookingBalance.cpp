#include "book/BookingBalance.h"

#include <algorithm>
#include <numeric>
#include "book/BookingFacts.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

QString MonthYear(QDate date) {
  static const TFormatSettings german = TFormatSettings::German();
  return FormatDateTime(QStringLiteral("mmm yyyy"), FromQDate(date), german);
}

}  // namespace

TBookingSummary CalcBalance(TCSVTableList& csvl, QDate today) {
  std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, today);
  return CalcBalance(csvl, facts, today);
}

TBookingSummary CalcBalance(TCSVTableList& csvl, std::vector<TBookingFacts>& facts, QDate today,
                            int firstToWrite) {
  TBookingSummary summary;
  const qint64 now = today.toJulianDay();
  qint64 first = now, last = QDate(1900, 1, 1).toJulianDay();
  const TCSVFieldDef2* bestand = csvl.FieldDef(Field::Bestand);
  const TFieldScanner scanner(csvl, {bestand});
  TMoney running;
  std::vector<std::pair<int, QString>> written;  // one pass over the lines when many change
  for (int i = 0; i < int(facts.size()); ++i) {
    TBookingFacts& f = facts[i];
    first = std::min(first, f.Day);
    last = std::max(last, f.Day);
    running += f.Income ? f.Amount : -f.Amount;
    summary.LowestAmount = std::min(summary.LowestAmount, f.Amount);
    summary.HighestAmount = std::max(summary.HighestAmount, f.Amount);
    summary.LowestBalance = std::min(summary.LowestBalance, running);
    summary.HighestBalance = std::max(summary.HighestBalance, running);
    if (bestand && i >= firstToWrite && !(f.BalanceWritten && f.StoredBalance == running)) {
      // Rewriting a line costs more than reading it; most balances stay as they were. Facts read
      // with the balances know already that this one differs (a file of another program has none).
      QStringView stored;
      if (!f.BalanceRead)
        scanner.Scan(csvl, i, &stored);
      if (!stored.data() || !running.IsPlainText(stored))
        written.emplace_back(i, running.Text(TMoney::Style::Plain));
      f.BalanceWritten = true;
      f.StoredBalance = running;
    }
    if (f.Day <= now)
      summary.Saldo = running;
  }
  csvl.SetFieldValues(bestand, written);
  summary.FirstDate = QDate::fromJulianDay(first);
  summary.LastDate = QDate::fromJulianDay(std::max(first, last));
  return summary;
}

void CalcListedTotals(const TCSVTableList& csvl, const std::vector<TBookingFacts>& facts,
                      TBookingSummary& summary) {
  for (const TStringList::Entry& entry : csvl.SortList().Entries()) {
    if (entry.Object < 0 || entry.Object >= int(facts.size()))
      continue;
    const TBookingFacts& f = facts[entry.Object];
    (f.Income ? summary.Income : summary.Expense) += f.Amount;
  }
  summary.RowCount = csvl.SortList().Count();
}

QString SaldoText(QDate today, TMoney saldo) {
  return QStringLiteral("Saldo (") + DateToStr(FromQDate(today)) + QStringLiteral("): ") +
         saldo.Text(TMoney::Style::Grouped, true);
}

QString BuchungCaption(const TBookingSummary& summary) {
  return QStringLiteral("Buchungen - ") + MonthYear(summary.FirstDate) + QStringLiteral(" bis ") +
         MonthYear(summary.LastDate);
}

QString InOutText(const TBookingSummary& summary, const TBookingPeriod& period) {
  QString text = QStringLiteral("EIN : ") + summary.Income.Text(TMoney::Style::Grouped, true) +
                 QStringLiteral("  /  AUS : ") + summary.Expense.Text(TMoney::Style::Grouped, true);
  if (!period.vonZeitBuchung.isEmpty())
    text += QStringLiteral(" (Zeitraum: ") + period.vonZeitBuchung + QStringLiteral(" - ") +
            period.BisZeitBuchung + QStringLiteral(")");
  return text;
}

QString PositionText(int row, int count) {
  return QStringLiteral(" Buchung ") + QString::number(row + 1) + QStringLiteral(" von ") +
         QString::number(count);
}

TBookingSummary RefreshBookingList(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                                   const QString& filterText) {
  TBookingListCache once;
  return once.Refresh(csvl, SortBy, period, filterText);
}

// ---------------------------------------------------------------- refresh in place

namespace {

// More changed records than this are built anew: each one moves entries of the whole index.
constexpr int kMostChangedInPlace = 32;

}  // namespace

TBookingListCache::Settings TBookingListCache::SettingsOf(const TCSVTableList& csvl, const QString& SortBy,
                                                          const TBookingPeriod& period,
                                                          const QString& filterText, QDate today) {
  Settings s;
  s.SortBy = SortBy;
  s.Filter = filterText;
  s.From = period.vonZeitBuchung;
  s.To = period.BisZeitBuchung;
  s.Quartal = period.Quartal;
  s.Year = period.Year;
  s.Today = today;
  for (const QString& field : BookingFactFields()) s.Layout.push_back(quintptr(csvl.FieldDef(field)));
  s.SortDef = csvl.FieldDef(SortBy);
  s.Layout.push_back(csvl.SepFields.unicode());
  s.Layout.push_back(csvl.SepCont.unicode());
  s.Layout.push_back(csvl.Fieldlist.size());
  return s;
}

void TBookingListCache::Clear() {
  table_ = nullptr;
  lines_.clear();
  index_.clear();
  facts_.clear();
  moved_.clear();
  changed_.clear();
  inPlace_ = false;
}

TBookingSummary TBookingListCache::Refresh(TCSVTableList& csvl, const QString& SortBy,
                                           const TBookingPeriod& period, const QString& filterText) {
  const QDate today = TheClock().today();
  Settings settings = SettingsOf(csvl, SortBy, period, filterText, today);
  TBookingSummary summary;
  inPlace_ = RefreshInPlace(csvl, settings, summary);
  if (!inPlace_ && table_ == &csvl && settings.Today == settings_.Today &&
      settings.Layout == settings_.Layout && LinesUnchanged(csvl)) {
    // Another order, period or filter of the same records: their order and balances stand.
    summary = balance_;
    SetSortedList(csvl, SortBy, period, filterText, facts_);
    CalcListedTotals(csvl, facts_, summary);
    Keep(csvl, std::move(settings), std::move(facts_), -1);
  } else if (!inPlace_) {
    Clear();
    std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, today, 0, csvl.DataList.Count(), true);
    SortDataList(csvl, facts);
    summary = CalcBalance(csvl, facts, today);
    balance_ = summary;
    SetSortedList(csvl, SortBy, period, filterText, facts);
    CalcListedTotals(csvl, facts, summary);
    lines_ = csvl.DataList.Stamps();
    Keep(csvl, std::move(settings), std::move(facts), -1);
  }
  Data().CurrentSaldo = summary.Saldo;
  return summary;
}

void TBookingListCache::Keep(TCSVTableList& csvl, Settings settings, std::vector<TBookingFacts> facts,
                             int textKeys) {
  table_ = &csvl;
  settings_ = std::move(settings);
  facts_ = std::move(facts);
  const TStringList& index = csvl.SortList();
  index_ = index.Entries();
  compareMode_ = index.CompareMode();
  textKeys_ = textKeys;
  if (textKeys_ < 0) {
    textKeys_ = 0;
    if (compareMode_ != TCompareMode::Ordinal)
      for (const TStringList::Entry& e : std::as_const(index_)) textKeys_ += IsDigitKey(e.Text) ? 0 : 1;
  }
}

bool TBookingListCache::LinesUnchanged(const TCSVTableList& csvl) const {
  const TRecordLines& now = csvl.DataList;
  if (now.Count() != lines_.size())
    return false;
  for (int i = 0; i < now.Count(); ++i)
    if (now.Stamp(i) != lines_[i])
      return false;
  return true;
}

bool TBookingListCache::RefreshInPlace(TCSVTableList& csvl, const Settings& settings,
                                       TBookingSummary& summary) {
  moved_.clear();
  changed_.clear();
  if (table_ != &csvl || !(settings == settings_))
    return false;
  // A filter reads every value of a line, the balance included, and the balance order lists by
  // it: a changed record changes the balances of every later one.
  if (!NormalizeFilter(settings.Filter).isEmpty() || settings.SortBy == Field::Bestand)
    return false;
  TStringList& index = csvl.SortList();
  if (index.Entries().constData() != index_.constData() || index.Count() != index_.size() ||
      !index.Sorted() || index.Duplicates != TDuplicates::dupAccept || index.CaseSensitive() ||
      index.CompareMode() != compareMode_)
    return false;

  // The records changed since: the lines between the unchanged first and last ones. (Only const
  // access to the kept lists: anything else would copy them.)
  const QList<quint32>& kept = lines_;
  const QVector<TStringList::Entry>& keptIndex = index_;
  const TRecordLines& now = csvl.DataList;
  const int before = lines_.size(), count = now.Count();
  int head = 0;
  while (head < before && head < count && kept[head] == now.Stamp(head)) ++head;
  int tail = 0;
  while (tail < before - head && tail < count - head &&
         kept[before - 1 - tail] == now.Stamp(count - 1 - tail))
    ++tail;
  const int removed = before - head - tail, added = count - head - tail;
  if (removed + added > kMostChangedInPlace)
    return false;

  // The index entries of the changed records go, the new ones come; an index of digit keys that
  // would have to take a text key, or lose its last text key, is built anew as well.
  const TBookingListKeys keys(csvl, settings.SortBy,
                              TBookingPeriod{settings.Quartal, settings.Year, settings.From, settings.To},
                              settings.Filter);
  std::vector<TBookingFacts> facts = ReadBookingFacts(csvl, settings.Today, head, added, true);
  std::vector<std::pair<QString, int>> newKeys;  // key, record index in the lines as they are now
  int textKeys = textKeys_;
  for (int k = 0; k < added; ++k)
    if (keys.Lists(csvl, head + k, facts[k])) {
      newKeys.emplace_back(keys.Key(csvl, head + k, facts[k]), head + k);
      textKeys += IsDigitKey(newKeys.back().first) ? 0 : 1;
    }
  std::vector<int> goneEntries;
  for (int e = 0; e < keptIndex.size(); ++e) {
    const int record = keptIndex[e].Object;
    if (record >= head && record < head + removed) {
      goneEntries.push_back(e);
      textKeys -= IsDigitKey(keptIndex[e].Text) ? 0 : 1;
    }
  }
  if ((compareMode_ == TCompareMode::Ordinal) != (textKeys == 0))
    return false;

  // From here on the table changes: the kept index, which shares the table's, goes first so that
  // the table's is not copied.
  index_.clear();
  std::vector<TBookingFacts> all = std::move(facts_);
  all.erase(all.begin() + head, all.begin() + head + removed);
  all.insert(all.begin() + head, std::make_move_iterator(facts.begin()),
             std::make_move_iterator(facts.end()));

  // The stored order: the unchanged records are in order; each changed one goes where a stable
  // sort puts it (after equal ones before it, before equal ones after it).
  std::vector<int> order;  // position -> record index as the lines are now; empty: no move
  const int lastChecked = std::min(head + added, count - 1);
  bool inOrder = true;
  for (int i = std::max(head - 1, 0); i < lastChecked && inOrder; ++i)
    inOrder = !StoredOrderLess(all[i + 1], all[i]);
  int firstMoved = count;
  if (!inOrder) {
    std::vector<int> changed(added);
    std::iota(changed.begin(), changed.end(), head);
    std::stable_sort(changed.begin(), changed.end(),
                     [&](int a, int b) { return StoredOrderLess(all[a], all[b]); });
    order.reserve(count);
    auto c = changed.begin();
    for (int r = 0; r <= count; ++r) {
      if (r >= head && r < head + added)
        continue;
      // Changed records that sort before record r (or tie with it and stand before it).
      while (c != changed.end() && (r == count || StoredOrderLess(all[*c], all[r]) ||
                                    (!StoredOrderLess(all[r], all[*c]) && *c < r)))
        order.push_back(*c++);
      if (r < count)
        order.push_back(r);
    }
    firstMoved = 0;
    while (firstMoved < count && order[firstMoved] == firstMoved) ++firstMoved;
    int lastMoved = count - 1;
    while (lastMoved > firstMoved && order[lastMoved] == lastMoved) --lastMoved;
    // Moving lines keeps their stamps: only the changed ones count as changed next time.
    csvl.ReorderRecords(order);
    std::vector<TBookingFacts> span(std::make_move_iterator(all.begin() + firstMoved),
                                    std::make_move_iterator(all.begin() + lastMoved + 1));
    for (int i = firstMoved; i <= lastMoved; ++i) all[i] = std::move(span[order[i] - firstMoved]);
  }
  std::vector<int> position(order.empty() ? 0 : count);  // record index as the lines are now -> now
  for (int i = 0; i < int(order.size()); ++i) position[order[i]] = i;
  const auto placed = [&](int record) { return order.empty() ? record : position[record]; };

  // Where the records were when the index was built -> now.
  moved_.resize(before);
  for (int r = 0; r < before; ++r)
    moved_[r] = r < head ? placed(r) : r < head + removed ? -1 : placed(r - removed + added);
  for (int k = 0; k < added; ++k) changed_.push_back(placed(head + k));

  // The index: gone entries out, the others renumbered, the new ones in where adding them one
  // after another in stored order puts them: before equal keys of earlier records.
  for (auto e = goneEntries.rbegin(); e != goneEntries.rend(); ++e) index.Delete(*e);
  if (!order.empty() || removed != added)
    for (int e = 0; e < index.Count(); ++e) index.SetObject(e, moved_[index.Objects(e)]);
  for (auto& [key, record] : newKeys) {
    const int now = placed(record);
    int at = index.AddObject(key, now);
    while (at + 1 < index.Count() && index.Objects(at + 1) > now &&
           index.CompareStrings(index[at + 1], key) == 0) {
      index.Exchange(at, at + 1);
      ++at;
    }
  }

  const int firstChanged = std::min(head, firstMoved);
  summary = CalcBalance(csvl, all, settings.Today, firstChanged);
  balance_ = summary;
  CalcListedTotals(csvl, all, summary);
  // The kept lines follow the table's from the first change on (balances written included).
  lines_.remove(head, removed);
  lines_.insert(head, added, 0);
  for (int i = firstChanged; i < count; ++i) lines_[i] = csvl.DataList.Stamp(i);
  Keep(csvl, settings, std::move(all), textKeys);
  return true;
}

int TBookingListCache::RecordNow(const TCSVTableList& csvl, int before, const QString& id) const {
  if (!inPlace_ || id.isEmpty())
    return -1;
  const auto carries = [&](int record) {
    return record >= 0 && record < csvl.DataList.Count() && csvl.RecordID(csvl.DataList[record]) == id;
  };
  if (before >= 0 && before < int(moved_.size()) && carries(moved_[before]))
    return moved_[before];
  for (int record : changed_)
    if (carries(record))
      return record;
  return -1;
}
