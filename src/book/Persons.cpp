/*
 * Keeps the list of person names and carries a name through the bookings. PersonNames and
 * PersonNamesValue convert between the list and its stored text, and SavePersonData puts that text
 * into the data state and the settings. AddUsedPersons collects names from the bookings and passes
 * each through PersonNameError before it joins. RenamePerson edits the tables but neither the
 * settings nor PersonenNamen, so the list has to be saved separately.
 */
#include "book/Persons.h"

#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"
#include "store/data.h"

#include <algorithm>

namespace {
const QString kSettingsSection = QStringLiteral("Personen");
const QString kKey = QStringLiteral("Namen");

// The match is exact. A split booking holds the marker in "Person", so with splitParts set its
// parts are searched instead. A record counts once however many parts change: two parts of "Anna"
// add 1.
int RenameInTable(TCSVTableList& table, const QString& oldName, const QString& newName, bool splitParts) {
  const TCSVFieldDef2* person = table.FieldDef(Field::Person);
  if (!person)
    return 0;
  int changed = 0;
  for (int i = 0; i < table.DataList.Count(); ++i) {
    const QString value = table.FieldValue(person, i, false);
    if (value == oldName) {
      table.sfc(Field::Person, newName, i);
      ++changed;
    } else if (splitParts && value == SplittPerson) {
      SplitParts parts = ParseSplitField(table.gfc(Field::Splittbuchung, i, false));
      bool any = false;
      for (SplitPart& part : parts)
        if (part.Person == oldName) {
          part.Person = newName;
          any = true;
        }
      // Written back only after a hit, so split fields without oldName keep their stored text.
      if (any) {
        table.sfc(Field::Splittbuchung, JoinSplitField(parts), i);
        ++changed;
      }
    }
  }
  return changed;
}
}  // namespace

QStringList PersonNames(const QString& stored) {
  return SplitItems(SepPerson, stored);
}

QString PersonNamesValue(const QStringList& names) {
  QString value;
  for (const QString& name : names) AddItemTerminated(SepPerson, value, name);
  return value;
}

bool IsBlankPersonName(const QString& name) {
  return Trim(name).isEmpty();
}

bool SamePerson(QStringView a, QStringView b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString PersonNameError(const QStringList& names, const QString& name, int except) {
  const QString wanted = Trim(name);
  if (wanted.isEmpty())
    return {};
  // A control character would break the list or a record line.
  if (std::any_of(wanted.begin(), wanted.end(), [](QChar c) { return c.unicode() < 32; }))
    return QStringLiteral("Der Name darf keine Zeilenumbrüche oder Steuerzeichen enthalten.");
  // Case is ignored here, so "splitt" is refused as well.
  if (AnsiSameText(wanted, SplittPerson))
    return QStringLiteral(
               "Der Name \"%1\" ist für Splittbuchungen reserviert. Bitte wählen Sie einen anderen "
               "Namen.")
        .arg(SplittPerson);
  // Skipping row except lets a name change just its case: row 2 "anna" can become "Anna" with
  // except = 2. The default -1 matches no row.
  for (int i = 0; i < names.size(); ++i)
    if (i != except && AnsiSameText(names[i], wanted))
      return QStringLiteral("Die Person \"%1\" ist bereits eingetragen.").arg(names[i]);
  return {};
}

QString ReadPersonData() {
  return IniReadString(kSettingsSection, kKey, QString());
}

bool SavePersonData(TDataState& data, const QStringList& names) {
  const QString value = PersonNamesValue(names);
  // Set before the file is written, so the running program has the new list even when the write
  // fails.
  data.PersonenNamen = value;
  return IniWriteString(kSettingsSection, kKey, value, SettingsFailure::Shown);
}

int RenamePerson(TDataState& data, const QString& oldName, const QString& newName, const QString& listValue) {
  int changed = 0;
  // A list row "Splitt" or an empty one (older settings) names no person: renaming it must not
  // rewrite the split marker of every split booking or name every booking without a person.
  const bool renamesData = !IsBlankPersonName(oldName) && oldName != SplittPerson;
  TDataChange change(data);
  change.TouchAll();
  for (TKonto* konto : data.KontoList) {
    if (!konto || !konto->csvlKonto)
      continue;
    if (renamesData)
      changed += RenameInTable(*konto->csvlKonto, oldName, newName, true);
    // Not tied to renamesData: the account's copy of the list is updated even when no record may
    // be renamed.
    if (!listValue.isEmpty())
      konto->csvlKonto->SetSectionKeyVal(PersonenSection, kKey, listValue);
  }
  if (data.ZahlungenTable && renamesData)
    changed += RenameInTable(*data.ZahlungenTable, oldName, newName, false);
  change.Commit();
  return changed;
}

void ForEachBookingPerson(const TCSVTableList& table, const std::function<void(const QString&)>& visit) {
  if (!table.FieldDef(Field::Person))
    return;
  for (int i = 0; i < table.DataList.Count(); ++i) {
    const QString person = table.gfc(Field::Person, i, false);
    // The split marker itself is visited too, before the parts; a visitor that wants real names
    // must drop it.
    visit(person);
    if (person == SplittPerson)
      for (const SplitPart& part : ParseSplitField(table.gfc(Field::Splittbuchung, i, false)))
        visit(part.Person);
  }
}

QStringList AddUsedPersons(TDataState& data) {
  QStringList names = PersonNames(data.PersonenNamen);
  QStringList added;
  // names grows with each name taken, which also stops repeats: with "Anna" listed, bookings by
  // "anna", "Ben" and "ben" add just "Ben". Blank names need their own test because
  // PersonNameError gives no message for them.
  const auto take = [&](const QString& person) {
    const QString name = Trim(person);
    if (name.isEmpty() || name == SplittPerson || !PersonNameError(names, name).isEmpty())
      return;
    names << name;
    added << name;
  };
  for (const TKonto* konto : data.KontoList)
    if (konto && konto->csvlKonto)
      ForEachBookingPerson(*konto->csvlKonto, take);
  if (!added.isEmpty())
    SavePersonData(data, names);
  return added;
}
