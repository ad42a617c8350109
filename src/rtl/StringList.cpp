/*
 * Holds texts with one integer each in a single array, in free order or sorted by the list's
 * compare rule. That rule, set by mode and case flag, also decides searching, duplicates and name
 * lookup. Adding to a sorted list finds the place by binary search; in a bulk, entries are first
 * appended behind bulkStart_ and EndBulk then sorts and merges them. Loading decodes the bytes and
 * goes through SetText and AddStrings into such a bulk, while saving joins the entries and hands
 * them to WriteFileSafely.
 */
#include "rtl/StringList.h"

#include <QHash>

#include <QFile>
#include <algorithm>
#include <numeric>
#include <utility>

#include "rtl/Exceptions.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"

namespace {
[[noreturn]] void IndexError(int index) {
  throw Exception(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
}
[[noreturn]] void SortedListError() {
  throw Exception(QStringLiteral("Operation bei sortierten Listen nicht zulässig"));
}
[[noreturn]] void DuplicateError() {
  throw Exception(QStringLiteral("Stringliste erlaubt keine Duplikate"));
}

// Above this size a locale sort computes every collation key once instead of collating each pair.
constexpr int kSortKeyThreshold = 64;
}  // namespace

TStringList::TStringList(bool sorted, TDuplicates duplicates, TCompareMode mode, bool caseSensitive)
    : Duplicates(duplicates), sorted_(sorted), caseSensitive_(caseSensitive), mode_(mode) {}

// Sorting only orders: equal entries already present stay, whatever Duplicates says. Switching to
// unsorted keeps the present order.
void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_)
    return;
  if (sorted)
    Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_)
    return;
  caseSensitive_ = caseSensitive;
  if (sorted_)
    Sort();
}

void TStringList::SetCompareMode(TCompareMode mode) {
  if (mode == mode_)
    return;
  mode_ = mode;
  if (sorted_)
    Sort();
}

int TStringList::CompareStrings(const QString& a, const QString& b) const {
  switch (mode_) {
    case TCompareMode::Locale:
      return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
    case TCompareMode::Ascii:
      return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
    case TCompareMode::Ordinal:
      break;
  }
  return CompareStr(a, b);
}

// limit is exclusive; InsertObject passes Count() + 1 so that the position after the last entry is
// allowed.
void TStringList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    IndexError(index);
}

void TStringList::Put(int index, const QString& text) {
  if (sorted_)
    SortedListError();
  CheckIndex(index, Count());
  entries_[index].Text = text;
}

int TStringList::Add(const QString& text) {
  return AddObject(text, 0);
}

int TStringList::AddObject(QString&& text, int object) {
  if (!sorted_ || bulk_) {
    entries_.append({std::move(text), object});
    return Count() - 1;
  }
  return AddObject(std::as_const(text), object);
}

int TStringList::AddObject(const QString& text, int object) {
  if (!sorted_ || bulk_) {
    entries_.append({text, object});
    return Count() - 1;
  }
  int index;
  // Find sets index in both cases, to the first entry not below text. Adding b to a, b, b, c gives
  // index 1: dupAccept inserts there, before the equal ones, while dupIgnore leaves the list and
  // the old entry's object unchanged.
  if (Find(text, index)) {
    if (Duplicates == TDuplicates::dupIgnore)
      return -1;
    if (Duplicates == TDuplicates::dupError)
      DuplicateError();
  }
  entries_.insert(index, {text, object});
  return index;
}

void TStringList::AddUnsorted(const QString& text, int object) {
  entries_.append({text, object});
}

// Calls are not counted: a second BeginBulk keeps the first start, and one EndBulk closes the
// whole bulk. AddStrings therefore ends only a bulk it began itself.
void TStringList::BeginBulk() {
  if (!bulk_)
    bulkStart_ = Count();
  bulk_ = true;
}

void TStringList::EndBulk() {
  if (!bulk_)
    return;
  bulk_ = false;
  if (!sorted_)
    return;
  // Only the new tail is sorted; the part before bulkStart_ is taken to be in order still.
  SortEntries(bulkStart_);
  // The new entries end up where one Add after another would have put them: a later one before
  // equal earlier ones and before equal entries that were already there; for dupIgnore only the
  // first one of equal keys stays.
  bool duplicate = false;
  if (bulkStart_ == 0) {
    // Nothing was there before: each run of equal keys is turned round or cut to its first entry
    // where it stands, without a second list.
    int kept = 0;
    for (int start = 0; start < Count();) {
      int end = start + 1;
      while (end < Count() && CompareStrings(entries_[start].Text, entries_[end].Text) == 0) ++end;
      duplicate = duplicate || end - start > 1;
      // The stable sort left equal entries in the order of adding, so a run b1, b2 is turned into
      // b2, b1, as separate Adds would give.
      if (Duplicates == TDuplicates::dupAccept) {
        std::reverse(entries_.begin() + start, entries_.begin() + end);
        kept = end;
      } else {
        if (kept != start)
          entries_[kept] = std::move(entries_[start]);
        ++kept;
      }
      start = end;
    }
    // Cuts off what was moved away or dropped before the exception can be raised, so a caller who
    // catches it finds a sorted list without duplicates.
    entries_.resize(kept);
    if (duplicate && Duplicates == TDuplicates::dupError)
      DuplicateError();
    return;
  }
  QVector<Entry> added;
  added.reserve(Count() - bulkStart_);
  for (int start = bulkStart_; start < Count();) {
    int end = start + 1;
    while (end < Count() && CompareStrings(entries_[start].Text, entries_[end].Text) == 0) ++end;
    int dummy;
    const bool present = bulkStart_ > 0 && FindIn(0, bulkStart_, entries_[start].Text, dummy);
    if (end - start > 1 || present)
      duplicate = true;
    if (Duplicates == TDuplicates::dupAccept) {
      for (int k = end; k > start; --k) added.append(std::move(entries_[k - 1]));
    } else if (!present) {
      added.append(std::move(entries_[start]));
    }
    start = end;
  }
  // Drops the emptied tail, so that Count() is the number of old entries in the merge below.
  entries_.resize(bulkStart_);
  QVector<Entry> merged;
  merged.reserve(entries_.size() + added.size());
  int old = 0;
  for (Entry& entry : added) {
    // The strict comparison puts a new entry before equal old ones: a, b0, c merged with b2, b1
    // gives a, b2, b1, b0, c.
    while (old < Count() && CompareStrings(entries_[old].Text, entry.Text) < 0)
      merged.append(std::move(entries_[old++]));
    merged.append(std::move(entry));
  }
  while (old < Count()) merged.append(std::move(entries_[old++]));
  entries_ = std::move(merged);
  if (duplicate && Duplicates == TDuplicates::dupError)
    DuplicateError();
}

void TStringList::Insert(int index, const QString& text) {
  InsertObject(index, text, 0);
}

void TStringList::InsertObject(int index, const QString& text, int object) {
  if (sorted_)
    SortedListError();
  CheckIndex(index, Count() + 1);
  entries_.insert(index, {text, object});
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  entries_.remove(index);
}

void TStringList::Clear() {
  entries_.clear();
}

// With from equal to to nothing is checked, neither sorting nor range. Otherwise the entry ends at
// index to: Move(0, 2) turns a, b, c into b, c, a.
void TStringList::Move(int from, int to) {
  if (from == to)
    return;
  if (sorted_)
    SortedListError();
  CheckIndex(from, Count());
  CheckIndex(to, Count());
  entries_.move(from, to);
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a, Count());
  CheckIndex(b, Count());
  std::swap(entries_[a], entries_[b]);
}

int TStringList::IndexOf(const QString& text) const {
  // During a bulk the tail is not in order yet and binary search could miss entries, so the list
  // is scanned.
  if (sorted_ && !bulk_) {
    int index;
    return Find(text, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(entries_[i].Text, text) == 0)
      return i;
  return -1;
}

bool TStringList::Find(const QString& text, int& index) const {
  return FindIn(0, Count(), text, index);
}

// Searches from up to, but not including, to, which must be in order. For b in a, b, b, c the
// bounds go from 0, 4 to 0, 2, then 0, 1, then 1, 1, so index is 1. A text above all entries gives
// index = to and false.
bool TStringList::FindIn(int from, int to, const QString& text, int& index) const {
  // Lower bound: the first entry not below text.
  int low = from, high = to;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareStrings(entries_[middle].Text, text) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  index = low;
  return low < to && CompareStrings(entries_[low].Text, text) == 0;
}

int TStringList::IndexOfObject(int object) const {
  for (int i = 0; i < Count(); ++i)
    if (entries_[i].Object == object)
      return i;
  return -1;
}

void TStringList::SortEntries(int from) {
  const int n = Count() - from;
  if (n < 2)
    return;
  if (mode_ == TCompareMode::Locale && n > kSortKeyThreshold) {
    // Collation keys are dear; texts repeat a lot (payees, categories). One key per distinct
    // text, ranked once; the entries are then sorted by their text's rank.
    QHash<QString, int> distinct;
    distinct.reserve(n);
    std::vector<int> textOf(n);
    std::vector<QCollatorSortKey> keys;
    for (int i = 0; i < n; ++i) {
      const QString& text = entries_[from + i].Text;
      auto it = distinct.constFind(text);
      if (it == distinct.constEnd()) {
        // The number is the position the key is about to take in keys, so it is read before
        // push_back.
        it = distinct.insert(text, int(keys.size()));
        keys.push_back(GermanSortKey(text, caseSensitive_));
      }
      textOf[i] = *it;
    }
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return keys[a].compare(keys[b]) < 0; });
    // Texts the collation holds equal (case ignored) share a rank, so the stable sort keeps them in order.
    std::vector<int> rank(keys.size());
    // With case ignored, a, B, b, c get the ranks 0, 1, 1, 3; the gap does no harm, as only the
    // order of ranks counts.
    for (size_t k = 0; k < byKey.size(); ++k)
      rank[byKey[k]] = k > 0 && keys[byKey[k - 1]].compare(keys[byKey[k]]) == 0 ? rank[byKey[k - 1]] : int(k);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rank[textOf[a]] < rank[textOf[b]]; });
    QVector<Entry> sorted;
    sorted.reserve(n);
    // Goes through a second list, since writing straight into entries_ would overwrite entries not
    // yet read.
    for (int i : order) sorted.append(std::move(entries_[from + i]));
    std::move(sorted.begin(), sorted.end(), entries_.begin() + from);
    return;
  }
  const auto less = [this](const Entry& a, const Entry& b) { return CompareStrings(a.Text, b.Text) < 0; };
  // Lists are often filled in their order already (a booking list by date); one pass tells.
  if (!std::is_sorted(entries_.begin() + from, entries_.end(), less))
    std::stable_sort(entries_.begin() + from, entries_.end(), less);
}

// Ends an open bulk without applying the duplicate rule; a later EndBulk then does nothing.
void TStringList::Sort() {
  bulk_ = false;
  SortEntries(0);
}

void TStringList::CustomSort(const std::function<int(const Entry&, const Entry&)>& compare) {
  // Binary search needs the list's own order, which a caller's comparison need not follow.
  sorted_ = false;
  std::stable_sort(entries_.begin(), entries_.end(),
                   [&compare](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
}

QString TStringList::Names(int index) const {
  const QString& line = entries_[index].Text;
  // The first '=' divides, here and in ValueFromIndex: a=b=c has the name a and the value b=c. The
  // index is not checked.
  const qsizetype p = line.indexOf(QLatin1Char('='));
  return p < 0 ? QString() : line.left(p);
}

QString TStringList::ValueFromIndex(int index) const {
  const QString& line = entries_[index].Text;
  const qsizetype p = line.indexOf(QLatin1Char('='));
  return p < 0 ? QString() : line.mid(p + 1);
}

// Scans sorted lists too; a line without '=' is passed over even if it equals name.
int TStringList::IndexOfName(const QString& name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString& line = entries_[i].Text;
    const qsizetype p = line.indexOf(QLatin1Char('='));
    if (p >= 0 && CompareStrings(line.left(p), name) == 0)
      return i;
  }
  return -1;
}

QString TStringList::Values(const QString& name) const {
  const int index = IndexOfName(name);
  return index < 0 ? QString() : ValueFromIndex(index);
}

void TStringList::SetValues(const QString& name, const QString& value) {
  const int index = IndexOfName(name);
  if (value.isEmpty()) {
    if (index >= 0)
      Delete(index);
    return;
  }
  const QString line = name + QLatin1Char('=') + value;
  if (index < 0) {
    Add(line);
  } else if (sorted_) {
    // A sorted list cannot change an entry in place; the line moves to its new key.
    const int object = entries_[index].Object;
    // The old line goes first, so that it cannot count as a duplicate of the new one; its object
    // is saved beforehand because it goes with the entry.
    Delete(index);
    AddObject(line, object);
  } else {
    entries_[index].Text = line;
  }
}

QString TStringList::Text() const {
  QString text;
  for (const Entry& e : entries_) {
    text += e.Text;
    // The last entry gets its LF too: a and b give "a\nb\n", which SplitLines turns back into two
    // lines. An entry that itself contains a line break comes back as several.
    text += QLatin1Char('\n');
  }
  return text;
}

void TStringList::SetText(const QString& text) {
  SetStrings(SplitLines(text));
}

QStringList TStringList::ToQStringList() const {
  QStringList lines;
  lines.reserve(entries_.size());
  for (const Entry& e : entries_) lines.append(e.Text);
  return lines;
}

void TStringList::SetStrings(const QStringList& lines) {
  Clear();
  AddStrings(lines);
}

void TStringList::AddStrings(const TStringList& other) {
  const bool nested = bulk_;
  BeginBulk();
  for (const Entry& e : other.entries_) AddObject(e.Text, e.Object);
  if (!nested)
    EndBulk();
}

void TStringList::AddStrings(const QStringList& lines) {
  const bool nested = bulk_;
  BeginBulk();
  // reserve takes the total room, so lines.size() is the right figure only for an empty list.
  if (entries_.isEmpty())
    entries_.reserve(lines.size());
  for (const QString& line : lines) AddObject(line, 0);
  if (!nested)
    EndBulk();
}

void TStringList::Assign(const TStringList& other) {
  entries_ = other.entries_;
  sorted_ = other.sorted_;
  Duplicates = other.Duplicates;
  caseSensitive_ = other.caseSensitive_;
  mode_ = other.mode_;
  // An open bulk ends here, as bulkStart_ counted entries that are now replaced.
  bulk_ = false;
}

bool TStringList::LoadFromFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = file.readAll();
  // readAll cannot report an error itself, so it is asked for separately; returning before SetText
  // leaves the list as it was.
  if (file.error() != QFileDevice::NoError)
    return false;
  SetText(DecodeUtf8OrWin1252(bytes));
  return true;
}

bool TStringList::SaveToFile(const QString& fileName, bool withBom, QString* cause) const {
  QByteArray bytes;
  if (withBom)
    bytes = "\xEF\xBB\xBF";
  bytes += Text().toUtf8();
  // An empty list without BOM is written as an empty file.
  return WriteFileSafely(fileName, bytes, cause);
}
