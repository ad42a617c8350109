#pragma once
// The runtime's string list: strings with one integer each (the record index of a view entry),
// optionally kept sorted, with rules for duplicates.
//
// Sorted lists: Add puts a new entry before existing equal keys (binary search), Find returns
// the first equal entry. Building a large sorted list entry by entry is quadratic; use
// BeginBulk, Add for every entry, EndBulk (the same result as Add one by one, duplicate rule
// included), or AddUnsorted for every entry and then Sort() once (stable: equal keys keep the
// order in which they were appended, the reverse of what Add one by one gives).

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

enum class TDuplicates { dupIgnore, dupAccept, dupError };

enum class TCompareMode {
  Locale,   // German collation; case ignored unless CaseSensitive (AnsiCompareText/AnsiCompareStr)
  Ascii,    // ordinal after ASCII folding unless CaseSensitive (CompareText/CompareStr)
  Ordinal,  // code units, case always counts
};

class TStringList {
 public:
  struct Entry {
    QString Text;
    int Object = 0;  // the integer attached to the entry (a record index)
  };

  TStringList() = default;
  explicit TStringList(bool sorted, TDuplicates duplicates = TDuplicates::dupIgnore,
                       TCompareMode mode = TCompareMode::Locale, bool caseSensitive = false);

  // Properties. Changing Sorted to true, the compare mode or the case rule re-sorts a sorted list.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);
  TCompareMode CompareMode() const { return mode_; }
  void SetCompareMode(TCompareMode mode);

  int Count() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.isEmpty(); }
  const QString& operator[](int index) const { return entries_[index].Text; }
  const QString& Strings(int index) const { return entries_[index].Text; }
  // Replaces an entry's text (raises Exception on a sorted list, as the runtime does).
  void Put(int index, const QString& text);
  int Objects(int index) const { return entries_[index].Object; }
  void SetObject(int index, int object) { entries_[index].Object = object; }
  const QVector<Entry>& Entries() const { return entries_; }

  // Adds an entry; returns its index, or -1 when a duplicate was ignored (dupIgnore on a
  // sorted list). dupError raises Exception. On an unsorted list the entry is appended.
  int Add(const QString& text);
  int AddObject(const QString& text, int object);
  int AddObject(QString&& text, int object);
  // Appends without keeping order; call Sort() afterwards.
  void AddUnsorted(const QString& text, int object = 0);
  // Between BeginBulk and EndBulk, Add and AddObject on a sorted list only append (their result
  // is then the appended position); EndBulk puts the new entries where Add one by one would have
  // put them and applies the duplicate rule (dupError raises there, after dropping the
  // duplicates). Find must not be used in between.
  void BeginBulk();
  void EndBulk();
  // Room for count entries in all, so that adding them one by one does not move the list.
  void Reserve(int count) { entries_.reserve(count); }
  void Append(const QString& text) { AddUnsorted(text); }
  void Insert(int index, const QString& text);  // unsorted lists only
  void InsertObject(int index, const QString& text, int object);
  void Delete(int index);
  void Clear();
  void Move(int from, int to);
  void Exchange(int a, int b);

  // Index of the first entry equal to text under the list's compare rule; -1 when absent.
  int IndexOf(const QString& text) const;
  // Sorted lists: binary search; true when found, index = first equal entry or the insert position.
  bool Find(const QString& text, int& index) const;
  int IndexOfObject(int object) const;

  // Stable sort by the list's compare rule (a sorted list is always sorted).
  void Sort();
  // Stable sort by a caller's comparison (<0, 0, >0); a sorted list becomes unsorted.
  void CustomSort(const std::function<int(const Entry&, const Entry&)>& compare);
  // Compare two texts by the list's rule.
  int CompareStrings(const QString& a, const QString& b) const;

  // Lines of name=value.
  QString Names(int index) const;
  QString ValueFromIndex(int index) const;
  int IndexOfName(const QString& name) const;  // name compared by the list's rule
  QString Values(const QString& name) const;
  void SetValues(const QString& name, const QString& value);  // empty value deletes the line

  // All entries joined by LF (each followed by LF); SetText splits as SplitLines does.
  QString Text() const;
  void SetText(const QString& text);
  QStringList ToQStringList() const;
  void SetStrings(const QStringList& lines);
  void AddStrings(const TStringList& other);
  void AddStrings(const QStringList& lines);
  void Assign(const TStringList& other);  // texts, objects and properties

  // Reads and writes a text file (UTF-8; reading also takes a BOM and falls back to
  // Windows-1252). SaveToFile writes UTF-8 without BOM, LF line ends, by rename; it returns false
  // on failure, with the German cause in `cause`.
  bool LoadFromFile(const QString& fileName);
  bool SaveToFile(const QString& fileName, bool withBom = false, QString* cause = nullptr) const;

 private:
  void CheckIndex(int index, int limit) const;
  bool FindIn(int from, int to, const QString& text, int& index) const;
  void SortEntries(int from);

  QVector<Entry> entries_;
  bool bulk_ = false;
  int bulkStart_ = 0;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TCompareMode mode_ = TCompareMode::Locale;
};
