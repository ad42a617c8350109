// Maintenance of field definitions, sections and records that the table engine offers to tables of
// other programs: definition lines, lists outside the table, reminders and deletion dates.

#include "store/FieldNames.h"
#include "store/QV_Table.h"

#include "rtl/Guid.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "rtl/SaveFile.h"

namespace {

const QString kFieldDefMarker = QStringLiteral("@csv-fielddef");
const QString kHeaderPrefix = QStringLiteral("@csv-");
const QString kSectionPrefix = QStringLiteral("@csv-Section:");

// The value of the second pair of a definition line (the field name).
QString SecondPairValue(const QString& line, QChar sepFields, QChar sepCont) {
  // The name is found by position, not by key. With ';' and '=' as separators,
  // "ID=7;Feldname=Ort;Nr=3" gives "Ort". Text after a further SepCont in the pair is cut off, and
  // a line without a second pair gives an empty string.
  const QString pair = line.section(sepFields, 1, 1);
  const qsizetype first = pair.indexOf(sepCont);
  if (first < 0)
    return {};
  const qsizetype second = pair.indexOf(sepCont, first + 1);
  return second < 0 ? pair.mid(first + 1) : pair.mid(first + 1, second - first - 1);
}

bool Due(const QString& value) {
  TDateTime date = 0;
  return (TryStrToDateTime(value, date) || TryStrToDate(value, date)) && date <= Now();
}

}  // namespace

void TCSVTableList::ChangeFieldAtOrgList(const QString& FnOld, const QString& T) {
  // The note has to come before the first change to OrgList, because the open change keeps the
  // table as it stands at this call.
  NoteTableWrite(this);
  const int marker = OrgList.IndexOf(kFieldDefMarker);
  if (marker < 0 || OrgList[marker] != kFieldDefMarker)
    return;
  for (int i = marker + 1; i < OrgList.Count(); ++i)
    if (SecondPairValue(OrgList[i], SepFields, SepCont) == FnOld) {
      OrgList.Put(i, T);
      return;
    }
}

// Feldname has to stay the second pair, since SecondPairValue looks there for the name when a line
// is replaced or deleted. Pairs with empty values are written too.
QString TCSVTableList::DefinitionLine(const TCSVFieldDef2& csvField) const {
  const auto pair = [this](const char* key, const QString& value) {
    return QLatin1String(key) + SepCont + value;
  };
  const auto number = [](qint64 n) { return QString::number(n); };
  const QStringList pairs = {pair("ID", csvField.id),
                             pair("Feldname", csvField.Feldname),
                             pair("Nr", csvField.Nr),
                             pair("MinVal", number(csvField.Minval)),
                             pair("MaxVal", number(csvField.MaxVal)),
                             pair("Typ", number(csvField.Typ)),
                             pair("NeedInput", number(csvField.NeedInput)),
                             pair("CheckRange", number(csvField.CheckRange)),
                             pair("VorgabenTyp", number(csvField.VorgabenTyp)),
                             pair("Vorgaben", csvField.Vorgaben),
                             pair("SubTyp", number(csvField.SubTyp)),
                             pair("OnlyDiffCont", number(csvField.OnlyDiffCont)),
                             pair("ColorCondition", csvField.ColorCondition),
                             pair("Formula", csvField.Formula),
                             pair("PersonalData", number(csvField.PersonalData)),
                             pair("Symbol", csvField.Symbol)};
  return pairs.join(SepFields);
}

// FnOld is the name still standing in OrgList, as csvField may already carry a new one. Unlike in
// ChangeFieldAtOrgList, letter case is ignored and the new line is built from the definition.
void TCSVTableList::ChangeFieldDefAtOrgList(const QString& FnOld, const TCSVFieldDef2& csvField) {
  NoteTableWrite(this);
  const int marker = OrgList.IndexOf(kFieldDefMarker);
  if (marker < 0)
    return;
  for (int i = marker + 1; i < OrgList.Count(); ++i)
    if (SameText(SecondPairValue(OrgList[i], SepFields, SepCont), FnOld)) {
      OrgList.Put(i, DefinitionLine(csvField));
      return;
    }
}

void TCSVTableList::UpdateFieldDef() {
  NoteTableWrite(this);
  Fieldlist.clear();
  bool inside = false;
  for (int i = 0; i < OrgList.Count(); ++i) {
    const QString& line = OrgList[i];
    // The marker itself starts with "@csv-" but is met while inside is still false, so only the
    // next such line ends the block.
    if (inside && line.startsWith(kHeaderPrefix))
      break;
    if (inside)
      AddFieldDef(line);
    else if (SameText(line, kFieldDefMarker))
      inside = true;
  }
}

void TCSVTableList::dfc(const QString& FldName, int Idx) {
  if (Idx < 0 || Idx >= DataList.Count())
    return;
  const TCSVFieldDef2* def = FieldDef(FldName);
  QString line = DataList[Idx];
  qsizetype start = 0, end = 0;
  if (!LocateFieldOf(line, def, start, end))
    return;
  // Besides the value, the field's number and one separator character in front of it go. With a
  // two-digit Nr and a value from 20 to 25, that is 8 characters from position 17 on.
  line.remove(start - def->Nr.size() - 1, end - start + def->Nr.size() + 1);
  if (line.endsWith(SepFields))
    line.chop(1);
  DataList.Put(Idx, line);
}

QString TCSVTableList::AListgfc(const QStringList& AList, const QString& FldName, int Idx) const {
  if (Idx < 0 || Idx >= AList.size())
    return {};
  return GetStr(AList[Idx], FldName);
}

// Writes into the caller's list by this table's field definitions. The changed line is returned
// only when the field was there before, so an empty result does not mean that nothing was written.
QString TCSVTableList::AListsfc(QStringList& AList, const QString& FldName, const QString& NewTxt,
                                int Idx) const {
  if (Idx < 0 || Idx >= AList.size())
    return {};
  qsizetype start = 0, end = 0;
  const bool present = LocateFieldOf(AList[Idx], FieldDef(FldName), start, end);
  SetStr(AList[Idx], FldName, NewTxt);
  return present ? AList[Idx] : QString();
}

bool TCSVTableList::AddSection(const QString& SecName) {
  NoteTableWrite(this);
  OrgList.Append(kSectionPrefix + SecName);
  return false;
}

bool TCSVTableList::DeleteSectionKeyVal(const QString& SecName, const QString& Key) {
  NoteTableWrite(this);
  const int header = SectionHeaderIndex(SecName);
  const int key = header < 0 ? -1 : SectionKeyIndex(header, Key);
  if (key >= 0)
    OrgList.Delete(key);
  return true;
}

QStringList TCSVTableList::GetSectionList(const QString& SecName) const {
  QStringList keys;
  const int header = SectionHeaderIndex(SecName);
  if (header < 0)
    return keys;
  // Any further "@csv-" line ends the section. The key is the text before the first '=', so
  // "B=2=x" gives "B"; a line without '=' is taken whole, and repeated keys stay repeated.
  for (int i = header + 1; i < OrgList.Count() && !OrgList[i].startsWith(kHeaderPrefix); ++i)
    keys << OrgList[i].section(u'=', 0, 0);
  return keys;
}

bool TCSVTableList::ExchangeSectionKeyVal(const QString& SecName, const QString& KeyA, const QString& KeyB) {
  NoteTableWrite(this);
  const int header = SectionHeaderIndex(SecName);
  if (header < 0)
    return false;
  // The last matching line of each key.
  const auto last = [&](const QString& key) {
    int found = -1;
    for (int at = SectionKeyIndex(header, key); at >= 0; at = SectionKeyIndex(at, key)) found = at;
    return found;
  };
  const int a = last(KeyA);
  const int b = last(KeyB);
  if (a < 0 || b < 0)
    return false;
  OrgList.Exchange(a, b);
  return true;
}

QString TCSVTableList::GetNew(int idx) {
  const QString id = NewGUIDString();
  // KeyData() comes first because the identifier index is built when it is asked for; only then
  // may keyData_ be added to. The caller has to put the record at idx for the entry to hold.
  if (!KeyData().contains(id))
    keyData_.insert(id, idx);
  return SepCont + QStringLiteral("0") + id;
}

void TCSVTableList::DelFieldFromFieldList(const QString& S) {
  NoteTableWrite(this);
  for (auto it = Fieldlist.begin(); it != Fieldlist.end(); ++it)
    if ((*it)->Feldname == S) {
      Fieldlist.erase(it);
      break;
    }
  const int marker = OrgList.IndexOf(kFieldDefMarker);
  if (marker < 0)
    return;
  for (int i = marker + 1; i < OrgList.Count(); ++i)
    if (SecondPairValue(OrgList[i], SepFields, SepCont) == S) {
      OrgList.Delete(i);
      return;
    }
}

void TCSVTableList::FilterSortedList(const QString& ASortField) {
  // The entries are copied before SortField changes and the view is emptied, since the loop below
  // refills the view from them. Only records already in the view are tested, so one filtered out
  // earlier does not come back here.
  const QVector<TStringList::Entry> entries = SortList().Entries();
  SortField = ASortField;
  QStringList terms;
  for (const QString& item : SplitItems(u'+', FindText)) terms << AnsiLowerCase(Trim(item));
  const TCSVFieldDef2* findDef = FindField == kAllFields ? nullptr : FieldDef(FindField);
  hasRelations_ = std::any_of(Fieldlist.begin(), Fieldlist.end(),
                              [](const auto& def) { return IsRelational(def.get()); });
  TStringList& view = SortListToRefill();
  view.Clear();
  view.SetSorted(false);
  for (const auto& entry : entries)
    if (FindText.isEmpty() || RecordMatches(entry.Object, terms, findDef))
      view.AddUnsorted(entry.Text, entry.Object);
  const TCSVFieldDef2* primary = FieldDef(SortField);
  // Compared as text, "10" would come before "9", so these two types are ordered by number. An
  // unknown sort field falls back to text order.
  if (primary && (primary->Typ == 1 || primary->Typ == 2))
    SortViewNumerically(primary->Typ == 1);
  else
    view.SetSorted(true);
}

int TCSVTableList::GetIDX(int idx) const {
  // The view itself stays ascending; a descending row is mirrored, so with 5 entries row 0 becomes
  // 4.
  return SortAToZ ? idx : SortList().Count() - idx - 1;
}

void TCSVTableList::FixSpecialSeperatorsInField(const QString& FieldName, QChar sSearchSep,
                                                QChar sReplaceSep) {
  const TCSVFieldDef2* def = FieldDef(FieldName);
  if (!def)
    return;
  for (int i = 0; i < DataList.Count(); ++i) {
    QString line = DataList[i];
    qsizetype start = 0, end = 0;
    if (!LocateFieldOf(line, def, start, end))
      continue;
    QString value = line.mid(start, end - start);
    // Lines without the character are not put back, because Put would give them a new stamp and
    // make them look changed.
    if (!value.contains(sSearchSep))
      continue;
    value.replace(sSearchSep, sReplaceSep);
    line.replace(start, end - start, value);
    DataList.Put(i, line);
  }
}

void TCSVTableList::CheckForReminders(bool ShowOnlyDue) {
  slRemind.Clear();
  const TCSVFieldDef2* date = nullptr;
  const TCSVFieldDef2* text = nullptr;
  for (const auto& def : Fieldlist) {
    // The first field of each kind wins. Without a date field slRemind stays empty, whereas a
    // missing text field only leaves the middle part of the entries blank.
    if (def->SubTyp == 10 && !date)
      date = def.get();
    if (def->SubTyp == 11 && !text)
      text = def.get();
  }
  if (!date)
    return;
  for (int i = 0; i < DataList.Count(); ++i) {
    const QString value = FieldValue(date, i, true);
    if (value.isEmpty() || (ShowOnlyDue && !Due(value)))
      continue;
    slRemind.Add(value + SepList + (text ? FieldValue(text, i, true) : QString()) + SepList + RecordID(i));
  }
}

void TCSVTableList::CheckForToDelete(bool ShowOnlyDue) {
  slToDelete.Clear();
  const TCSVFieldDef2* date = nullptr;
  for (const auto& def : Fieldlist)
    if (def->SubTyp == 12) {
      date = def.get();
      break;
    }
  if (!date)
    return;
  const TCSVFieldDef2* anonymised = FieldDef(Field::DsgvoAnonymisiert);
  for (int i = 0; i < DataList.Count(); ++i) {
    const QString value = FieldValue(date, i, true);
    if (value.isEmpty() || (ShowOnlyDue && !Due(value)))
      continue;
    // Records already marked as anonymised are left out, in whatever letter case; without that
    // field the test is skipped.
    if (anonymised && SameText(FieldValue(anonymised, i, true), QStringLiteral("JA")))
      continue;
    slToDelete.Add(value + SepList + SepList + RecordID(i));
  }
}

bool TCSVTableList::SaveCsvToFile(const QString& Fname) const {
  QByteArray bytes;
  SaveCsvToStream(bytes);
  bytes.remove(0, 3);  // no byte-order mark in this form
  QSaveFile file(Fname);
  // After a short write CommitSaveFile is not reached, and QSaveFile then leaves an existing file
  // as it was.
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && CommitSaveFile(file);
}
