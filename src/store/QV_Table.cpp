// Table records, fields, header sections and the maintenance of older tables.

#include "store/QV_Table.h"

#include "rtl/Guid.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

const QString kSectionPrefix = QStringLiteral("@csv-Section:");
const QString kFieldDefMarker = QStringLiteral("@csv-fielddef");
const QString kHeaderPrefix = QStringLiteral("@csv-");

qsizetype IndexOf(QStringView line, QChar c, qsizetype from) {
  return line.indexOf(c, from);
}

// Bytes are searched for directly: the records of a large table are read this way many times.
qsizetype IndexOf(QByteArrayView line, char c, qsizetype from) {
  if (from >= line.size())
    return -1;
  const void* at = std::memchr(line.data() + from, c, size_t(line.size() - from));
  return at ? static_cast<const char*>(at) - line.data() : -1;
}

bool SameAt(QStringView line, qsizetype at, QStringView nr) {
  return line.sliced(at, nr.size()) == nr;
}

// Field numbers are a byte or two: compared in place, without a call.
bool SameAt(QByteArrayView line, qsizetype at, QByteArrayView nr) {
  const char* bytes = line.data() + at;
  for (qsizetype i = 0; i < nr.size(); ++i)
    if (bytes[i] != nr[i])
      return false;
  return true;
}

// Where the value of field nr starts and ends in a record line: either the line begins with
// nr SepCont, or the first SepFields nr SepCont in it. The separators in the search keep field 1
// apart from field 11. Lines are read as text or as their UTF-8 bytes (the separators are ASCII).
template <typename View, typename Char>
bool LocateField(View line, View nr, Char sepFields, Char sepCont, qsizetype& start, qsizetype& end) {
  if (nr.isEmpty())
    return false;
  const qsizetype n = nr.size();
  qsizetype at = -1;
  if (line.size() > n && line.startsWith(nr) && line[n] == sepCont) {
    at = n + 1;
  } else {
    // Field by field: a separator, the number, SepCont.
    for (qsizetype p = IndexOf(line, sepFields, 0); p >= 0; p = IndexOf(line, sepFields, p + 1))
      if (p + n + 1 < line.size() && line[p + n + 1] == sepCont && SameAt(line, p + 1, nr)) {
        at = p + n + 2;
        break;
      }
    if (at < 0)
      return false;
  }
  start = at;
  end = IndexOf(line, sepFields, at);
  if (end < 0)
    end = line.size();
  return true;
}

// A field number as UTF-8, without an allocation for the usual short ones.
class Utf8Text {
 public:
  explicit Utf8Text(QStringView text) {
    for (QChar c : text) {
      if (c.unicode() >= 0x80) {
        const QByteArray full = text.toUtf8();
        bytes_.clear();
        bytes_.append(full.constData(), full.size());
        return;
      }
      bytes_.append(char(c.unicode()));
    }
  }
  QByteArrayView View() const { return QByteArrayView(bytes_.constData(), bytes_.size()); }

 private:
  QVarLengthArray<char, 16> bytes_;
};

char Ascii(QChar c) {
  // The separators are control characters; nothing else keeps the bytes of a line readable.
  Q_ASSERT(c.unicode() < 0x80);
  return char(c.unicode());
}

}  // namespace

bool TCSVTableList::LocateFieldOf(QStringView line, const TCSVFieldDef2* def, qsizetype& start,
                                  qsizetype& end) const {
  return def && LocateField(line, QStringView(def->Nr), SepFields, SepCont, start, end);
}

bool TCSVTableList::LocateFieldOf(QByteArrayView line, const TCSVFieldDef2* def, qsizetype& start,
                                  qsizetype& end) const {
  return def && LocateField(line, Utf8Text(def->Nr).View(), Ascii(SepFields), Ascii(SepCont), start, end);
}

// ---------------------------------------------------------------------------------------------

namespace {
std::atomic<quint64> tablesMade{0};
}  // namespace

TCSVTableList::TCSVTableList(QChar Sep1, QChar Sep2, QChar Sep3)
    : SepFields(Sep1), SepCont(Sep2), TrennList(Sep3), TrennDef(Sep3), serial_(++tablesMade) {
  DataList.SetOwner(this);
}

TCSVTableList::~TCSVTableList() {
  NoteTableGone(this);
}

quint64 TCSVTableList::SerialsSoFar() {
  return tablesMade;
}

void TCSVTableList::SetTableName(const QString& name) {
  NoteTableWrite(this);
  TableName = name;
}

TCSVTableList::TKeptState TCSVTableList::KeptState() const {
  return {DataList, OrgList, TableName, Fieldlist.size(), sortList_, sortListLater_, SortField, Datalistpos};
}

void TCSVTableList::PutBackState(const TKeptState& kept) {
  DataList = kept.dataList;
  OrgList = kept.orgList;
  TableName = kept.tableName;
  // Definitions are only ever appended by the ledger: those added since go again.
  if (Fieldlist.size() > kept.fieldCount)
    Fieldlist.resize(kept.fieldCount);
  // The view and the index as they were with these records: nothing lists a record that is gone.
  sortList_ = kept.sortList;
  sortListLater_ = kept.sortListLater;
  SortField = kept.sortField;
  Datalistpos = kept.datalistpos;
  SetKeyData();
}

void TCSVTableList::ResetLists() {
  NoteTableWrite(this);
  Fieldlist.clear();
  DataList.Clear();
  OrgList = TStringList();
  sortList_ = TStringList(true, TDuplicates::dupAccept);
  sortListLater_ = false;
  CheckList.Clear();
  fieldCache_.clear();
  keyDataStale_ = true;
}

void TCSVTableList::NewcsvList(const QStringList& FieldDefList) {
  ResetLists();
  OrgList.Append(QStringLiteral("@csv-quorvelan-file"));
  OrgList.Append(kFieldDefMarker);
  for (const QString& input : FieldDefList) {
    const QString line = FieldDefLine(input);
    AddFieldDef(line);
    AddToOrgList(line);
  }
}

QString TCSVTableList::FieldDefLine(const QString& input) const {
  static const char* const keys[] = {"Feldname", "Nr",           "MinVal",       "MaxVal",
                                     "Typ",      "NeedInput",    "CheckRange",   "VorgabenTyp",
                                     "Vorgaben", "SubTyp",       "OnlyDiffCont", "ColorCondition",
                                     "Formula",  "PersonalData", "Symbol"};
  const QStringList items = SplitItems(TrennDef, input);
  QString line = QStringLiteral("ID") + SepCont + QStringLiteral("1");
  for (int n = 0; n < 15; ++n)
    line += SepFields + QLatin1String(keys[n]) + SepCont + (n < items.size() ? items[n] : QString());
  return line;
}

TCSVFieldDef2* TCSVTableList::AddField(const QString& FName) {
  if (TCSVFieldDef2* existing = FieldDef(FName))
    return existing;
  const QString line = FieldDefLine(FName + TrennDef + NextFieldNumber());
  AddToOrgList(line);
  return AddFieldDef(line);
}

QString TCSVTableList::NextFieldNumber() const {
  // After the highest number in use, so that no number is given twice.
  qint64 highest = 0;
  for (const auto& def : Fieldlist) highest = std::max(highest, StrToInt64Def(def->Nr, 0));
  if (highest < std::numeric_limits<qint64>::max())
    return QString::number(highest + 1);
  // Nothing is after the largest number: the first one that is free.
  for (qint64 n = 1;; ++n)
    if (std::none_of(Fieldlist.begin(), Fieldlist.end(),
                     [n](const auto& def) { return def->Nr == QString::number(n); }))
      return QString::number(n);
}

void TCSVTableList::NewcsvList(const QString& FieldDefStr) {
  QStringList lines;
  const QStringList names = SplitItems(SepList, FieldDefStr);
  for (int n = 0; n < names.size(); ++n) lines << names[n] + TrennDef + QString::number(n + 1);
  NewcsvList(lines);
}

std::unique_ptr<TCSVFieldDef2> TCSVTableList::ParseFieldDef(const QString& FDescr) const {
  auto def = std::make_unique<TCSVFieldDef2>();
  for (const QString& pair : FDescr.split(SepFields)) {
    const qsizetype first = pair.indexOf(SepCont);
    const QString key = LowerCase(first < 0 ? pair : pair.left(first));
    QString value;
    if (first >= 0) {
      const qsizetype second = pair.indexOf(SepCont, first + 1);
      value = second < 0 ? pair.mid(first + 1) : pair.mid(first + 1, second - first - 1);
    }
    const auto number = [&value] { return StrToIntDef(value, 0); };
    if (key == u"id")
      def->id = value;
    else if (key == u"feldname")
      def->Feldname = value;
    else if (key == u"nr")
      def->Nr = value;
    else if (key == u"minval")
      def->Minval = StrToInt64Def(value, 0);
    else if (key == u"maxval")
      def->MaxVal = StrToInt64Def(value, 0);
    else if (key == u"typ")
      def->Typ = number();
    else if (key == u"subtyp")
      def->SubTyp = number();
    else if (key == u"needinput")
      def->NeedInput = number();
    else if (key == u"checkrange")
      def->CheckRange = number();
    else if (key == u"vorgabentyp")
      def->VorgabenTyp = number();
    else if (key == u"onlydiffcont")
      def->OnlyDiffCont = number();
    else if (key == u"personaldata")
      def->PersonalData = number();
    else if (key == u"vorgaben")
      def->Vorgaben = value;
    else if (key == u"colorcondition")
      def->ColorCondition = value;
    else if (key == u"formula")
      def->Formula = value;
    else if (key == u"symbol")
      def->Symbol = value;
  }
  return def;
}

TCSVFieldDef2* TCSVTableList::AddFieldDef(const QString& FDescr) {
  NoteTableWrite(this);
  auto def = ParseFieldDef(FDescr);
  for (const auto& existing : Fieldlist)
    if (existing->Feldname == def->Feldname)
      return nullptr;
  Fieldlist.push_back(std::move(def));
  return Fieldlist.back().get();
}

void TCSVTableList::AddToOrgList(const QString& S) {
  NoteTableWrite(this);
  int marker = -1;
  for (int i = 0; i < OrgList.Count(); ++i)
    if (OrgList[i] == kFieldDefMarker) {
      marker = i;
      break;
    }
  if (marker >= 0)
    for (int i = marker + 1; i < OrgList.Count(); ++i)
      if (OrgList[i].startsWith(u'@')) {
        OrgList.Insert(i, S);
        return;
      }
  OrgList.Append(S);
}

TCSVFieldDef2* TCSVTableList::FieldDef(const QString& FName) const {
  if (fieldCacheSize_ != Fieldlist.size()) {
    fieldCache_.clear();
    fieldCacheSize_ = Fieldlist.size();
  }
  const auto cached = fieldCache_.constFind(FName);
  if (cached != fieldCache_.constEnd()) {
    // Trust the cache only while the definition still stands there under the same name.
    const int index = cached->index;
    if (index < 0)
      return nullptr;
    if (size_t(index) < Fieldlist.size() && Fieldlist[index]->Feldname == cached->name)
      return Fieldlist[index].get();
  }
  const QString wanted = AnsiUpperCase(FName);
  int found = -1;
  for (size_t i = 0; i < Fieldlist.size(); ++i)
    if (AnsiUpperCase(Fieldlist[i]->Feldname) == wanted) {
      found = int(i);
      break;
    }
  fieldCache_.insert(FName, {found, found < 0 ? QString() : Fieldlist[found]->Feldname});
  return found < 0 ? nullptr : Fieldlist[found].get();
}

QString TCSVTableList::GetNrStr(const QString& FldName) const {
  const TCSVFieldDef2* def = FieldDef(FldName);
  return def ? def->Nr : QString();
}

QString TCSVTableList::RecordID(const QString& line) const {
  if (line.isEmpty() || line[0] != SepCont)
    return {};
  const qsizetype end = line.indexOf(SepFields);
  return end < 0 ? line.mid(2) : line.mid(2, end - 2);
}

QByteArrayView TCSVTableList::RecordIDBytes(int Idx) const {
  const QByteArrayView line = DataList.Utf8(Idx);
  if (line.isEmpty() || line[0] != Ascii(SepCont))
    return {};
  const qsizetype end = line.indexOf(Ascii(SepFields));
  const qsizetype stop = end < 0 ? line.size() : end;
  return stop <= 2 ? QByteArrayView() : line.sliced(2, stop - 2);
}

QString TCSVTableList::RecordID(int Idx) const {
  return QString::fromUtf8(RecordIDBytes(Idx));
}

QUtf8StringView TCSVTableList::FieldView(const TCSVFieldDef2* def, int Idx) const {
  if (!def || Idx < 0 || Idx >= DataList.Count())
    return {};
  const QByteArrayView line = DataList.Utf8(Idx);
  qsizetype start = 0, end = 0;
  if (!LocateFieldOf(line, def, start, end))
    return {};
  // Not null for an empty value: the field is there.
  return QUtf8StringView(line.data() + start, end - start);
}

QString TCSVTableList::FieldValue(const TCSVFieldDef2* def, int Idx, bool DoCalculateFormula) const {
  if (def && DoCalculateFormula && !def->Formula.isEmpty() && def->Typ >= 1 && def->Typ <= 3 && Idx >= 0 &&
      Idx < DataList.Count())
    return GetCalculatedVal(*def, Idx);
  return QString::fromUtf8(FieldView(def, Idx));
}

QString TCSVTableList::gfc(const QString& FldName, int Idx, bool DoCalculateFormula) const {
  if (Idx < 0 || Idx >= DataList.Count())
    return {};
  if (FldName == kRecordIdField)
    return RecordID(Idx);
  return FieldValue(FieldDef(FldName), Idx, DoCalculateFormula);
}

QString TCSVTableList::CleanValue(const QString& value) const {
  QString v = value;
  if (v.contains(u'\r') || v.contains(u'\n')) {
    v.replace(QStringLiteral("\r\n"), QString(QChar(2)));
    v.replace(u'\r', QChar(2));
    v.replace(u'\n', QChar(2));
  }
  v.replace(SepFields, u' ');
  v.replace(QChar(4), u' ');
  return v;
}

bool TCSVTableList::SetFieldInLine(QString& line, const TCSVFieldDef2* def, const QString& NewTxt) const {
  if (!def || def->Nr.isEmpty())
    return false;
  const QString value = CleanValue(NewTxt);
  qsizetype start = 0, end = 0;
  if (LocateField(line, def->Nr, SepFields, SepCont, start, end)) {
    line.replace(start, end - start, value);
  } else if (!value.isEmpty()) {
    if (!line.isEmpty())
      line += SepFields;
    line += def->Nr + SepCont + value;
  }
  return true;
}

bool TCSVTableList::FieldEdit(int Idx, const TCSVFieldDef2* def, const QString& NewTxt,
                              TRecordLines::Edit& edit) const {
  QByteArray value = CleanValue(NewTxt).toUtf8();
  const QByteArrayView line = DataList.Utf8(Idx);
  qsizetype start = 0, end = 0;
  if (LocateFieldOf(line, def, start, end)) {
    if (line.sliced(start, end - start) == value)
      return false;
    edit = {Idx, start, end, std::move(value)};
    return true;
  }
  if (value.isEmpty())
    return false;
  QByteArray field;
  if (!line.isEmpty())
    field += Ascii(SepFields);
  field += Utf8Text(def->Nr).View();
  field += Ascii(SepCont);
  field += value;
  edit = {Idx, line.size(), line.size(), std::move(field)};
  return true;
}

bool TCSVTableList::SetFieldInRecord(int Idx, const TCSVFieldDef2* def, const QString& NewTxt) {
  if (!def || def->Nr.isEmpty())
    return false;
  TRecordLines::Edit edit{};
  if (FieldEdit(Idx, def, NewTxt, edit))
    DataList.ReplaceUtf8(edit.index, edit.from, edit.to, edit.with);
  return true;
}

QString TCSVTableList::sfc(const QString& FldName, const QString& NewTxt, int Idx) {
  if (Idx < 0 || Idx >= DataList.Count())
    return {};
  if (AnsiUpperCase(FldName) == kRecordIdField) {
    QString line = DataList[Idx];
    const QString id = CleanValue(NewTxt);
    const QString oldId = RecordID(line);
    if (!line.isEmpty() && line[0] == SepCont) {
      const qsizetype end = line.indexOf(SepFields);
      line = SepCont + QStringLiteral("0") + id + (end < 0 ? QString() : line.mid(end));
    } else {
      // A line of an older table without the identifier prefix keeps its first field.
      line = SepCont + QStringLiteral("0") + id + (line.isEmpty() ? QString() : SepFields + line);
    }
    DataList.Put(Idx, line);
    if (oldId != id)
      keyDataStale_ = true;
    return line;
  }
  const TCSVFieldDef2* def = FieldDef(FldName);
  // A value is never dropped: a table that lacks the field (an older or foreign file) gains it.
  if (!def && !CleanValue(NewTxt).isEmpty())
    def = AddField(FldName);
  SetFieldInRecord(Idx, def, NewTxt);
  return DataList[Idx];
}

QString TCSVTableList::GetStr(const QString& txt, const QString& FldName) const {
  const TCSVFieldDef2* def = FieldDef(FldName);
  qsizetype start = 0, end = 0;
  if (!def || !LocateField(txt, def->Nr, SepFields, SepCont, start, end))
    return {};
  return txt.mid(start, end - start);
}

void TCSVTableList::SetStr(QString& S, const QString& FldName, const QString& NewTxt) const {
  SetFieldInLine(S, FieldDef(FldName), NewTxt);
}

void TCSVTableList::SetStr(QString& S, const TCSVFieldDef2* def, const QString& NewTxt) const {
  SetFieldInLine(S, def, NewTxt);
}

void TCSVTableList::SetFieldValue(const TCSVFieldDef2* def, const QString& NewTxt, int Idx) {
  if (Idx >= 0 && Idx < DataList.Count())
    SetFieldInRecord(Idx, def, NewTxt);
}

void TCSVTableList::SetFieldValues(const TCSVFieldDef2* def,
                                   const std::vector<std::pair<int, QString>>& values) {
  if (!def || def->Nr.isEmpty())
    return;
  // Edits are taken from the lines as they are now: one pass needs each line once, in order.
  if (std::adjacent_find(values.begin(), values.end(),
                         [](const auto& a, const auto& b) { return a.first >= b.first; }) != values.end()) {
    for (const auto& [idx, value] : values)
      if (idx >= 0 && idx < DataList.Count())
        SetFieldInRecord(idx, def, value);
    return;
  }
  std::vector<TRecordLines::Edit> edits;
  edits.reserve(values.size());
  for (const auto& [idx, value] : values) {
    TRecordLines::Edit edit{};
    if (idx >= 0 && idx < DataList.Count() && FieldEdit(idx, def, value, edit))
      edits.push_back(std::move(edit));
  }
  DataList.ReplaceUtf8(edits);
}

int TCSVTableList::IndexOF(const QString& FldName, const QString& Txt, bool IgnoreUpperLowercase) const {
  const TCSVFieldDef2* def = FieldDef(FldName);
  const QString wanted = IgnoreUpperLowercase ? AnsiLowerCase(Txt) : Txt;
  for (int i = 0; i < DataList.Count(); ++i) {
    const QString value = FieldValue(def, i, true);
    if ((IgnoreUpperLowercase ? AnsiLowerCase(value) : value) == wanted)
      return i;
  }
  return -1;
}

int TCSVTableList::AddNewRecord() {
  DataList.Append(SepCont + QStringLiteral("0") + NewGUIDString());
  return DataList.Count() - 1;
}

bool TCSVTableList::DeleteRecord(int Index) {
  if (Index < 0 || Index >= DataList.Count())
    return false;
  DataList.Delete(Index);
  keyDataStale_ = true;
  return true;
}

void TCSVTableList::ReorderRecords(const std::vector<int>& order) {
  // A few lines appended since the index was last used join it first (a booking just stored
  // moving to its date), so that it is renumbered rather than built anew. With an identifier
  // carried twice the first record must keep the entry: built anew then.
  const int behind = DataList.Count() - keyDataLines_;
  if (!keyDataStale_ && keyDataLayout_ == DataList.Layout() && behind > 0 && behind < keyDataLines_)
    CatchUpKeyData();
  const bool current = !keyDataStale_ && keyDataLayout_ == DataList.Layout() &&
                       keyDataLines_ == DataList.Count() && keyData_.size() == DataList.Count();
  DataList.Reorder(order);
  if (!current)
    return;
  std::vector<int> position(order.size());
  for (int k = 0; k < int(order.size()); ++k) position[order[k]] = k;
  for (auto it = keyData_.begin(); it != keyData_.end(); ++it) it.value() = position[it.value()];
  keyDataLayout_ = DataList.Layout();
}

// --- identifier index ------------------------------------------------------------------------

namespace {
thread_local qint64 keyDataBuilds = 0;
}  // namespace

qint64 TCSVTableList::KeyDataBuilds() {
  return keyDataBuilds;
}

void TCSVTableList::SetKeyData() {
  ++keyDataBuilds;
  keyData_.clear();
  keyData_.reserve(DataList.Count());
  keyDataLines_ = 0;
  keyDataLayout_ = DataList.Layout();
  keyDataStale_ = false;
  CatchUpKeyData();
}

void TCSVTableList::CatchUpKeyData() const {
  if (keyDataStale_ || keyDataLayout_ != DataList.Layout() || keyDataLines_ > DataList.Count()) {
    const_cast<TCSVTableList*>(this)->SetKeyData();
    return;
  }
  for (; keyDataLines_ < DataList.Count(); ++keyDataLines_) {
    const QString id = RecordID(keyDataLines_);
    if (!keyData_.contains(id))
      keyData_.insert(id, keyDataLines_);
  }
}

const QHash<QString, int>& TCSVTableList::KeyData() const {
  CatchUpKeyData();
  return keyData_;
}

int TCSVTableList::RecordIndexOfID(const QString& id) const {
  const QByteArray wanted = id.toUtf8();
  const auto lookup = [&]() -> int {
    const auto it = KeyData().constFind(id);
    if (it == keyData_.constEnd())
      return -1;
    const int idx = it.value();
    return idx < DataList.Count() && RecordIDBytes(idx) == QByteArrayView(wanted) ? idx : -2;
  };
  int idx = lookup();
  if (idx == -2) {
    // Lines were replaced behind the index's back.
    const_cast<TCSVTableList*>(this)->SetKeyData();
    idx = lookup();
  }
  return idx < 0 ? -1 : idx;
}

// --- header sections -------------------------------------------------------------------------

int TCSVTableList::SectionHeaderIndex(const QString& SecName) const {
  const QString wanted = AnsiLowerCase(SecName);
  for (int i = 0; i < OrgList.Count(); ++i) {
    const QString& line = OrgList[i];
    if (line.startsWith(kSectionPrefix) && AnsiLowerCase(line.mid(kSectionPrefix.size())) == wanted)
      return i;
  }
  return -1;
}

int TCSVTableList::SectionKeyIndex(int header, const QString& Key) const {
  const QString wanted = AnsiLowerCase(Key) + u'=';
  for (int i = header + 1; i < OrgList.Count(); ++i) {
    const QString& line = OrgList[i];
    if (line.startsWith(kHeaderPrefix))
      break;
    if (line.size() >= wanted.size() && AnsiLowerCase(line.left(wanted.size())) == wanted)
      return i;
  }
  return -1;
}

bool TCSVTableList::AddSectionKey(const QString& SecName, const QString& Key, const QString& InitData) {
  NoteTableWrite(this);
  const QString line = Key + u'=' + CleanValue(InitData);
  const int header = SectionHeaderIndex(SecName);
  if (header >= 0) {
    OrgList.Insert(header + 1, line);
  } else {
    OrgList.Append(kSectionPrefix + SecName);
    OrgList.Append(line);
  }
  return true;
}

bool TCSVTableList::SetSectionKeyVal(const QString& SecName, const QString& Key, const QString& NewData) {
  NoteTableWrite(this);
  const QString value = CleanHeaderValue(NewData);
  const int header = SectionHeaderIndex(SecName);
  const int key = header < 0 ? -1 : SectionKeyIndex(header, Key);
  if (key >= 0) {
    OrgList.Put(key, Key + u'=' + value);
    return true;
  }
  return AddSectionKey(SecName, Key, value);
}

// Header lines carry no separators of their own, but a blank is safer than a control character
// that a later reader might split at. A value is read the way it is written, so a save never
// changes what the program showed (a foreign file's table name holding a separator, say).
QString TCSVTableList::CleanHeaderValue(const QString& value) const {
  QString v = CleanValue(value);
  v.replace(QChar(5), u' ');
  v.replace(QChar(6), u' ');
  return v;
}

QString TCSVTableList::GetSectionKeyVal(const QString& Secname, const QString& Key,
                                        const QString& Default) const {
  const int header = SectionHeaderIndex(Secname);
  const int key = header < 0 ? -1 : SectionKeyIndex(header, Key);
  if (key < 0)
    return Default;
  const QString& line = OrgList[key];
  return CleanHeaderValue(line.mid(line.indexOf(u'=') + 1));
}

// --- maintenance of older tables -------------------------------------------------------------

// Blank lines belong to no table when a file is read (the writer never writes them); a table read
// in another way drops them too, so its first save and open agree.
void TCSVTableList::DropBlankRecords() {
  const auto blank = [](QByteArrayView line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
  };
  for (int i = DataList.Count() - 1; i >= 0; --i)
    if (blank(DataList.Utf8(i)))
      DataList.Delete(i);
}

void TCSVTableList::ChangeSeparators(QChar Sep1, QChar Sep2, QChar Sep3) {
  NoteTableWrite(this);
  const auto replaceAll = [](auto& list, QChar from, QChar to) {
    for (int i = 0; i < list.Count(); ++i)
      if (list[i].contains(from)) {
        QString line = list[i];
        line.replace(from, to);
        list.Put(i, line);
      }
  };
  const QChar olds[] = {SepFields, SepCont, TrennList};
  const QChar news[] = {Sep1, Sep2, Sep3};
  // A new separator that was text under the old ones stays text: as a blank, the way a value is
  // stored, so that a definition or record does not split differently at the next open than now.
  for (const QChar sep : news)
    if (std::find(std::begin(olds), std::end(olds), sep) == std::end(olds)) {
      replaceAll(DataList, sep, u' ');
      replaceAll(OrgList, sep, u' ');
      // The definitions read from those lines, as the next open reads them.
      for (const auto& def : Fieldlist)
        for (QString* text : {&def->id, &def->Feldname, &def->Nr, &def->Vorgaben, &def->ColorCondition,
                              &def->Formula, &def->Symbol})
          text->replace(sep, u' ');
      DropBlankRecords();
    }
  for (int n = 0; n < 3; ++n)
    if (olds[n] != news[n]) {
      replaceAll(DataList, olds[n], news[n]);
      replaceAll(OrgList, olds[n], news[n]);
    }
  SepFields = Sep1;
  SepCont = Sep2;
  TrennList = TrennDef = Sep3;
  keyDataStale_ = true;
}

void TCSVTableList::SwapIDToZeroPos() {
  NoteTableWrite(this);
  auto it =
      std::find_if(Fieldlist.begin(), Fieldlist.end(), [](const auto& d) { return d->Feldname == u"ID"; });
  if (it == Fieldlist.end())
    return;
  const QString nr = (*it)->Nr;
  const QString fieldStart = nr + SepCont;
  for (int i = 0; i < DataList.Count(); ++i) {
    const QString& line = DataList[i];
    QString id;
    QStringList rest;
    // The field may stand anywhere, at the start of the line too (older lines have no prefix).
    for (const QString& part : line.split(SepFields)) {
      if (!nr.isEmpty() && part.startsWith(fieldStart)) {
        if (id.isEmpty())
          id = part.mid(fieldStart.size());
      } else if (!part.isEmpty()) {
        rest << part;
      }
    }
    QString result = SepCont + QStringLiteral("0") + id;
    if (!rest.isEmpty())
      result += SepFields + rest.join(SepFields);
    DataList.Put(i, result);
  }
  Fieldlist.erase(it);
  // Only the identifier's definition lines go (a repeated one was ignored when read, and would
  // become the field at the next open); other definitions keep their numbers, and lines outside
  // the definitions are no definitions.
  const auto [first, end] = FieldDefLines();
  for (int i = end - 1; i >= first; --i)
    if (ParseFieldDef(OrgList[i])->Feldname == u"ID")
      OrgList.Delete(i);
  keyDataStale_ = true;
}

void TCSVTableList::CheckIDEntrys() {
  // Only empty and repeated identifiers are renewed: the others are the targets of links.
  QSet<QString> seen;
  seen.reserve(DataList.Count());
  for (int i = 0; i < DataList.Count(); ++i) {
    const QString id = RecordID(i);
    if (id.isEmpty() || seen.contains(id))
      sfc(kRecordIdField, NewGUIDString(), i);
    else
      seen.insert(id);
  }
  keyDataStale_ = true;
}

void TCSVTableList::CheckFieldDefInOrglist() {
  NoteTableWrite(this);
  int marker = -1;
  for (int i = 0; i < OrgList.Count(); ++i)
    if (OrgList[i].compare(kFieldDefMarker, Qt::CaseInsensitive) == 0) {
      marker = i;
      break;
    }
  if (marker < 0)
    return;
  int p = -1;
  for (int i = marker + 1; i < OrgList.Count(); ++i)
    if (OrgList[i].startsWith(kHeaderPrefix)) {
      p = i;
      break;
    }
  if (p < 0)
    return;
  const QString defStart = QStringLiteral("Feldname") + SepCont;
  for (int i = p + 1; i < OrgList.Count(); ++i)
    if (OrgList[i].startsWith(defStart)) {
      OrgList.Move(i, p);
      ++p;
    }
}
