// The sorted, filtered and searchable view of a table (SortList).

#include "rtl/DateTime.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

bool IsDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

int Digits(QStringView s, int from, int count) {
  int value = 0;
  for (int i = from; i < from + count; ++i) value = value * 10 + (s[i].unicode() - u'0');
  return value;
}

bool AllDigits(QStringView s, std::initializer_list<int> positions) {
  return std::all_of(positions.begin(), positions.end(), [&s](int p) { return IsDigit(s[p]); });
}

// "dd.mm.yyyy[ hh:nn]" as twelve digits yyyymmddhhnn; empty when the text is no date.
QString DateKey(QStringView value) {
  if (value.isEmpty())
    return {};
  const QStringView s = value.left(16);
  // The stored form is read directly; anything else goes through the runtime's date reading.
  if (s.size() >= 10 && s[2] == u'.' && s[5] == u'.' && AllDigits(s, {0, 1, 3, 4, 6, 7, 8, 9})) {
    const int day = Digits(s, 0, 2), month = Digits(s, 3, 2), year = Digits(s, 6, 4);
    int hour = 0, minute = 0;
    bool ok = s.size() == 10;
    if (s.size() == 16 && s[10] == u' ' && s[13] == u':' && AllDigits(s, {11, 12, 14, 15})) {
      hour = Digits(s, 11, 2);
      minute = Digits(s, 14, 2);
      ok = hour < 24 && minute < 60;
    }
    if (ok && QDate::isValid(year, month, day)) {
      const bool timed = s.size() == 16;
      const QChar zero(u'0');
      const QChar digits[12] = {s[6],
                                s[7],
                                s[8],
                                s[9],
                                s[3],
                                s[4],
                                s[0],
                                s[1],
                                timed ? s[11] : zero,
                                timed ? s[12] : zero,
                                timed ? s[14] : zero,
                                timed ? s[15] : zero};
      return QString(digits, 12);
    }
  }
  TDateTime dateTime = 0;
  const QString text = s.toString();
  if (TryStrToDateTime(text, dateTime) || TryStrToDate(text, dateTime))
    return FormatDateTime(QStringLiteral("yyyymmddhhnn"), dateTime);
  return {};
}

// The record text with its identifier prefix and every field number blanked out, so that a
// short search term meets only values. Positions stay as they are.
QString CleanedRecordText(const QString& lowered, QChar sepFields, QChar sepCont) {
  QString text = lowered;
  const qsizetype close = text.indexOf(u'}');
  if (close >= 0 && text.contains(u'{'))
    for (qsizetype i = 0; i <= close; ++i) text[i] = u' ';
  for (qsizetype i = text.indexOf(sepFields); i >= 0; i = text.indexOf(sepFields, i)) {
    const qsizetype end = text.indexOf(sepCont, i);
    const qsizetype last = end < 0 ? i : end;
    for (qsizetype k = i; k <= last; ++k) text[k] = u' ';
    i = last + 1;
  }
  return text;
}

bool Occurs(const QString& term, const QString& text, bool wholeWord) {
  return wholeWord ? PosWholeWord(term, text) > 0 : text.contains(term);
}

}  // namespace

// The record line in which every stored value of a relational field is its related text.
QString TCSVTableList::LineWithRelatedTexts(int Idx) const {
  QString line = DataList[Idx];
  for (const auto& def : Fieldlist)
    if (IsRelational(def.get()))
      SetFieldInLine(line, def.get(), GetRelationalContent(GetStr(line, def->Feldname), *def));
  return line;
}

QString TCSVTableList::SortKeyPart(const TCSVFieldDef2* def, int Idx, const QString& related) const {
  const bool calculated = !def->Formula.isEmpty() && def->Typ >= 1 && def->Typ <= 3;
  const QString computed = !related.isNull() ? related
                           : calculated      ? FieldValue(def, Idx, true)
                                             : QString::fromUtf8(FieldView(def, Idx));
  switch (def->Typ) {
    case 1:
      return computed.size() >= 20 ? computed : QString(20 - computed.size(), u'0').append(computed);
    case 3:
      return DateKey(computed);
    default:
      return computed;
  }
}

bool TCSVTableList::RecordMatches(int Idx, const QStringList& terms, const TCSVFieldDef2* findDef) const {
  if (FindField != kAllFields) {
    QString value = FieldValue(findDef, Idx, true);
    if (IsRelational(findDef))
      value = GetRelationalContent(value, *findDef);
    const QString text = AnsiLowerCase(value);
    return std::all_of(terms.begin(), terms.end(), [&](const QString& term) {
      return !term.isEmpty() && Occurs(term, text, OptFindWord);
    });
  }
  const QString text = AnsiLowerCase(hasRelations_ ? LineWithRelatedTexts(Idx) : DataList[Idx]);
  QString cleaned;
  const auto cleanedText = [&]() -> const QString& {
    if (cleaned.isNull())
      cleaned = CleanedRecordText(text, SepFields, SepCont);
    return cleaned;
  };
  if (terms.size() == 1) {
    const QString& term = terms.front();
    if (term.isEmpty() || !text.contains(term))
      return false;
    if (term.size() == 1)
      return Occurs(term, cleanedText(), OptFindWord);
    return !OptFindWord || PosWholeWord(term, text) > 0;
  }
  for (const QString& term : terms) {
    if (term.isEmpty())
      continue;
    if (!text.contains(term) || !Occurs(term, cleanedText(), OptFindWord))
      return false;
  }
  return true;
}

void TCSVTableList::SetSortedListLater(const QString& ASortField) {
  SortField = ASortField;
  sortList_.Clear();
  sortListLater_ = true;
}

TStringList& TCSVTableList::SortList() {
  if (sortListLater_)
    SetSortedList(SortField);
  return sortList_;
}

const TStringList& TCSVTableList::SortList() const {
  // Building the view changes no record: it is the cache of what the view shows.
  return const_cast<TCSVTableList*>(this)->SortList();
}

TStringList& TCSVTableList::SortListToRefill() {
  sortListLater_ = false;
  return sortList_;
}

void TCSVTableList::SetSortedList(const QString& ASortField) {
  sortListLater_ = false;
  sortList_.Clear();
  sortList_.SetSorted(false);
  const int count = DataList.Count();
  if (ASortField.isEmpty() || Fieldlist.empty()) {
    for (int i = 0; i < count; ++i) sortList_.AddUnsorted(QString(), i);
    return;
  }

  const TCSVFieldDef2* primary = FieldDef(ASortField);
  SortField = ASortField;
  if (!primary) {
    primary = Fieldlist.front().get();
    SortField = primary->Feldname;
  }
  const TCSVFieldDef2* second = SortField2.isEmpty() ? nullptr : FieldDef(SortField2);
  const TCSVFieldDef2* third = SortField3.isEmpty() ? nullptr : FieldDef(SortField3);
  const bool allText = primary->Typ == 0 && (!second || second->Typ == 0) && (!third || third->Typ == 0);
  sortList_.SetCaseSensitive(false);
  sortList_.SetCompareMode(allText ? TCompareMode::Locale : TCompareMode::Ascii);
  const bool numeric = primary->Typ == 1 || primary->Typ == 2;

  QStringList terms;
  for (const QString& item : SplitItems(u'+', FindText)) terms << AnsiLowerCase(Trim(item));
  const TCSVFieldDef2* findDef = FindField == kAllFields ? nullptr : FieldDef(FindField);
  hasRelations_ = std::any_of(Fieldlist.begin(), Fieldlist.end(),
                              [](const auto& def) { return IsRelational(def.get()); });

  for (int i = 0; i < count; ++i) {
    if (!FindText.isEmpty() && !RecordMatches(i, terms, findDef))
      continue;
    // Without a search, the related text of a relational primary field is the key.
    QString key = FindText.isEmpty() && IsRelational(primary)
                      ? SortKeyPart(primary, i, GetRelationalContent(FieldValue(primary, i, true), *primary))
                      : SortKeyPart(primary, i);
    if (!numeric) {
      if (second)
        key += SortKeyPart(second, i);
      if (third)
        key += SortKeyPart(third, i);
    }
    sortList_.AddUnsorted(key, i);
  }

  if (numeric) {
    SortViewNumerically(primary->Typ == 1);
    return;
  }
  if (!allText)
    PresortWithoutLetters();
  sortList_.SetSorted(true);
}

// Keys without lower-case ASCII letters (dates, numbers) order by code units under the list's
// rule. Sorting them that way first is much faster, and the list's own sort then finds them in
// order and keeps it.
void TCSVTableList::PresortWithoutLetters() {
  const auto& entries = sortList_.Entries();
  const bool plain = std::none_of(entries.begin(), entries.end(), [](const TStringList::Entry& e) {
    return std::any_of(e.Text.begin(), e.Text.end(), [](QChar c) { return c >= u'a' && c <= u'z'; });
  });
  if (!plain)
    return;
  std::vector<TStringList::Entry> sorted(entries.begin(), entries.end());
  // Short digit keys (dates) pack into one number per key whose order is their code-unit order:
  // one base-11 place per character, 0 after the end.
  std::vector<quint64> packed;
  packed.reserve(sorted.size());
  for (const auto& entry : sorted) {
    if (entry.Text.size() > 15 || !std::all_of(entry.Text.begin(), entry.Text.end(), IsDigit))
      break;
    quint64 value = 0;
    for (int i = 0; i < 15; ++i)
      value = value * 11 + (i < entry.Text.size() ? entry.Text[i].unicode() - u'0' + 1 : 0);
    packed.push_back(value);
  }
  if (packed.size() == sorted.size()) {
    std::vector<int> order(sorted.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&packed](int a, int b) { return packed[a] < packed[b]; });
    std::vector<TStringList::Entry> byNumber;
    byNumber.reserve(sorted.size());
    for (int i : order) byNumber.push_back(std::move(sorted[i]));
    sorted.swap(byNumber);
  } else {
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TStringList::Entry& a, const TStringList::Entry& b) {
                       return QStringView(a.Text).compare(QStringView(b.Text)) < 0;
                     });
  }
  sortList_.Clear();
  for (const auto& entry : sorted) sortList_.AddUnsorted(entry.Text, entry.Object);
}

// Keys that read as numbers compare as numbers, all others by character codes. Mixed keys would
// make that comparison inconsistent (a sort might then never settle), so numbers and texts are
// sorted apart and merged by character codes: whenever the rule is consistent this is its order.
void TCSVTableList::SortViewNumerically(bool integers) {
  struct Item {
    double number;
    QString key;
    int index;
  };
  std::vector<Item> numbers, texts;
  for (const auto& entry : sortList_.Entries()) {
    double number = 0;
    bool isNumber = false;
    if (integers) {
      int value = 0;
      isNumber = TryStrToInt(entry.Text, value);
      number = value;
    } else {
      isNumber = TryStrToFloat(entry.Text, number) && std::isfinite(number);
    }
    (isNumber ? numbers : texts).push_back({number, entry.Text, entry.Object});
  }
  std::stable_sort(numbers.begin(), numbers.end(),
                   [](const Item& a, const Item& b) { return a.number < b.number; });
  std::stable_sort(texts.begin(), texts.end(),
                   [](const Item& a, const Item& b) { return CompareStr(a.key, b.key) < 0; });
  sortList_.Clear();
  size_t n = 0, t = 0;
  while (n < numbers.size() || t < texts.size()) {
    const bool takeNumber =
        t == texts.size() || (n < numbers.size() && CompareStr(numbers[n].key, texts[t].key) <= 0);
    const Item& item = takeNumber ? numbers[n++] : texts[t++];
    sortList_.AddUnsorted(item.key, item.index);
  }
}
