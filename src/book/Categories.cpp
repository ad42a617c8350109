/*
 * Keeps category names in step in three places: the list in memory, the stored category table, and
 * the "Kategorie" values and split parts of bookings. The collect functions read tables and add to
 * the list only. Adding, renaming and deleting change the list and the table, and renaming can
 * reach into the bookings as well. These edits open a TDataChange, pass a table through Touch
 * before writing to it and call Commit last. A main category and its subs are tied together only
 * by the text before the colon.
 */
#include "book/Categories.h"

#include <QSet>

#include "book/KontenDB.h"
#include "book/SplitBooking.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// Such a text names no partner account, so the collect functions leave it out.
bool IsBareTransferName(const QString& category) {
  return category == KatUmbuchungVon || category == KatUmbuchungNach;
}

// "main" itself or "main:..." (case counts).
bool HasMainPart(const QString& category, const QString& main) {
  // The colon check keeps names apart that merely begin alike: "Auto" covers "Auto:Benzin" but not
  // "Autobahn". The size check keeps the index inside the text.
  return category == main ||
         (category.startsWith(main) && category.size() > main.size() && category[main.size()] == QChar(':'));
}

// The tables of a database whose title does not occur within `skipped`.
QList<TCSVTableList*> TablesOutside(const TCSVTableFile* tf, const QString& skipped) {
  // Without a database the list is empty, so callers can loop over it unchecked.
  QList<TCSVTableList*> tables;
  if (tf)
    for (TCSVTableList* table : tf->TheTableList)
      if (!skipped.contains(table->TableName))
        tables << table;
  return tables;
}

// The tables whose "Kategorie" values are bookings or planned payments.
QList<TCSVTableList*> BookingTables(const TDataState& data) {
  // The category table is left out because RenameCategoryRecords treats it separately: there a
  // name may occur only once, while many bookings may share one.
  return TablesOutside(data.TF, EmpfaengerTitle + "," + KategorienTitle);
}

void AddRecord(TCSVTableList& table, const QString& category) {
  table.sfc(Field::Kategorie, category, table.AddNewRecord());
}

bool HasRecord(const TCSVTableList& table, const QString& category) {
  return table.IndexOF(Field::Kategorie, category, false) >= 0;
}

// The parts of record i when it is a split booking; none otherwise.
SplitParts SplitPartsOf(const TCSVTableList& table, const TCSVFieldDef2* kategorie,
                        const TCSVFieldDef2* parts, int i) {
  // The category decides, not the content of the parts field: parts on a booking with any other
  // category are ignored.
  if (!parts || table.FieldValue(kategorie, i, false) != KatSplittbuchung)
    return {};
  return ParseSplitField(table.FieldValue(parts, i, false));
}

// Rewrites every "Kategorie" value and split part for which rename gives a different text;
// returns how many records changed.
template <typename Rename>
int RenameInTable(TCSVTableList& table, Rename rename) {
  const TCSVFieldDef2* def = table.FieldDef(Field::Kategorie);
  if (!def)
    return 0;
  const TCSVFieldDef2* partsDef = table.FieldDef(Field::Splittbuchung);
  int changed = 0;
  for (int i = 0; i < table.DataList.Count(); ++i) {
    bool recordChanged = false;
    const QString old = table.FieldValue(def, i, false);
    const QString renamed = rename(old);
    if (renamed != old) {
      table.sfc(Field::Kategorie, renamed, i);
      recordChanged = true;
    }
    SplitParts parts = SplitPartsOf(table, def, partsDef, i);
    bool partsChanged = false;
    for (SplitPart& part : parts) {
      const QString renamedPart = rename(part.Kategorie);
      if (renamedPart != part.Kategorie) {
        part.Kategorie = renamedPart;
        partsChanged = true;
      }
    }
    // The field is joined again only when a part really changed; otherwise its stored text stays
    // untouched. A split booking with two renamed parts counts as one changed record.
    if (partsChanged)
      table.sfc(Field::Splittbuchung, JoinSplitField(parts), i);
    if (recordChanged || partsChanged)
      ++changed;
  }
  return changed;
}

// Renames the category table's records through rename. A renamed record whose new text another
// record holds already goes instead: each category is stored once, and no record is left with the
// old text, which would bring the old category back when the file is opened again.
template <typename Rename>
void RenameCategoryRecords(TCSVTableList& table, Rename rename) {
  // Holds the texts present before the first change, so a clash is seen wherever the other record
  // stands. Renaming "Auto" to "KFZ" with "Auto:Benzin" and "KFZ:Benzin" stored deletes the first
  // record and keeps the second.
  QSet<QString> held;
  for (int i = 0; i < table.DataList.Count(); ++i) held.insert(table.gfc(Field::Kategorie, i, false));
  // Runs backwards, as a deletion moves only the records behind it, which are done already.
  for (int i = table.DataList.Count() - 1; i >= 0; --i) {
    const QString old = table.gfc(Field::Kategorie, i, false);
    const QString renamed = rename(old);
    if (renamed == old)
      continue;
    if (held.contains(renamed)) {
      table.DeleteRecord(i);
    } else {
      table.sfc(Field::Kategorie, renamed, i);
      // Makes the new text count as taken: if the old text was stored twice, the second one met is
      // deleted instead of renamed.
      held.insert(renamed);
    }
  }
}

// Deletes every record of the category table whose "Kategorie" matches; returns how many.
template <typename Matches>
int DeleteRecordsWhere(TCSVTableList& table, Matches matches) {
  int deleted = 0;
  // From the end, so that a deletion does not shift records still to be checked.
  for (int i = table.DataList.Count() - 1; i >= 0; --i)
    if (matches(table.gfc(Field::Kategorie, i, false))) {
      table.DeleteRecord(i);
      ++deleted;
    }
  return deleted;
}

// The category list rebuilt through rename (its duplicate rule applies to the results).
template <typename Rename>
void RenameInList(TStringList& list, Rename rename) {
  // Works on a copy, because the list has to be empty before the renamed entries are added again.
  QStringList entries = list.ToQStringList();
  for (QString& entry : entries) entry = rename(entry);
  list.Clear();
  for (const QString& entry : entries) list.Add(entry);
}

void DeleteFromList(TStringList& list, const QString& kat) {
  const int index = list.IndexOf(kat);
  if (index >= 0)
    list.Delete(index);
}

}  // namespace

// Builds the tree in two passes, main categories first, so a sub category finds its node even when
// it stands earlier in the list. Nodes and subs keep the list's order. A sub category whose main
// category is not in the list is left out.
QList<CategoryNode> CategoryTree(const TStringList& kategorieList) {
  QList<CategoryNode> roots;
  // Maps a name to its position in roots; a pointer to the node could become invalid while roots
  // grows.
  QHash<QString, int> rootOf;
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    if (!Trim(entry).isEmpty() && !entry.contains(':') && !rootOf.contains(entry)) {
      rootOf.insert(entry, roots.size());
      roots.append({entry, {}});
    }
  }
  for (int i = 0; i < kategorieList.Count(); ++i) {
    const QString& entry = kategorieList[i];
    if (!entry.contains(':'))
      continue;
    const auto root = rootOf.constFind(MainCategory(entry));
    // Only the second level is shown: "Auto:Benzin:Super" contributes "Benzin", and the check on
    // Subs keeps it from appearing twice.
    const QString sub = entry.section(':', 1, 1);
    if (root != rootOf.constEnd() && !Trim(sub).isEmpty() && !roots[*root].Subs.contains(sub))
      roots[*root].Subs << sub;
  }
  return roots;
}

// Reports repeats too. A split booking with the parts Miete and Strom leads to three visits: its
// own category first, then the two parts.
void ForEachBookingCategory(const TCSVTableList& table, const std::function<void(const QString&)>& visit) {
  const TCSVFieldDef2* def = table.FieldDef(Field::Kategorie);
  if (!def)
    return;
  const TCSVFieldDef2* partsDef = table.FieldDef(Field::Splittbuchung);
  // The category table grows while it is collected into; its new records are known already.
  const int count = table.DataList.Count();
  for (int i = 0; i < count; ++i) {
    // Read once: a split booking is known by its category.
    const QString category = table.FieldValue(def, i, false);
    visit(category);
    if (partsDef && category == KatSplittbuchung)
      for (const SplitPart& part : ParseSplitField(table.FieldValue(partsDef, i, false)))
        visit(part.Kategorie);
  }
}

// Compares raw bytes and builds a QString only for a text not met before, which spares the
// conversion for repeated categories. visit must not write to this table, since the sets point
// into its records. Booking categories and part categories are remembered separately, so a text
// used as both is visited twice; the callers here catch that with a set of their own.
void ForEachDistinctBookingCategory(const TCSVTableList& table,
                                    const std::function<void(const QString&)>& visit) {
  const TCSVFieldDef2* def = table.FieldDef(Field::Kategorie);
  if (!def)
    return;
  const TCSVFieldDef2* partsDef = table.FieldDef(Field::Splittbuchung);
  // Views into the record bytes, which stay as they are while the table is read.
  QSet<QByteArrayView> met, metParts;
  // True when the bytes are new to the set, recognised by the set having grown.
  const auto firstMet = [](QSet<QByteArrayView>& set, QByteArrayView bytes) {
    const qsizetype known = set.size();
    set.insert(bytes);
    return set.size() != known;
  };
  const QByteArray split = KatSplittbuchung.toUtf8();
  const int count = table.DataList.Count();
  for (int i = 0; i < count; ++i) {
    const QUtf8StringView category = table.FieldView(def, i);
    const QByteArrayView bytes(category.data(), category.size());
    if (firstMet(met, bytes))
      visit(category.toString());
    // Stands outside the test for new texts on purpose: split bookings all share one category
    // text, but each has its own parts.
    if (partsDef && bytes == QByteArrayView(split)) {
      const QUtf8StringView parts = table.FieldView(partsDef, i);
      ForEachSplitPartCategory(QByteArrayView(parts.data(), parts.size()), [&](QByteArrayView part) {
        if (firstMet(metParts, part))
          visit(QString::fromUtf8(part));
      });
    }
  }
}

void CollectCategories(TDataState& data) {
  if (data.TF)
    CollectCategories(data, *data.TF);
}

void CollectCategories(TDataState& data, const TCSVTableFile& tf) {
  // Only the list learns them: the stored category table holds the user's own categories, not
  // "Anfangsbestand", "Splittbuchung", transfers or whatever an opened file carries.
  QSet<QString> seen;  // each distinct text is looked at once, however many bookings carry it
  auto collect = [&](const QString& category) {
    if (Trim(category).isEmpty() || seen.contains(category))
      return;
    seen.insert(category);
    int at;
    if (!data.KategorieList.Find(category, at))
      data.KategorieList.Add(category);
  };
  // Only the payee table is skipped. The category table is read along with the bookings, and that
  // is how the stored categories get into the list.
  for (TCSVTableList* table : TablesOutside(&tf, EmpfaengerTitle))
    ForEachDistinctBookingCategory(*table, [&](const QString& text) {
      const QString category = CategoryMeaning(text);
      if (Trim(category).isEmpty() || IsBareTransferName(category))
        return;
      collect(category);
      // "Auto:Benzin" also brings in "Auto"; without that entry CategoryTree would have no node to
      // hang "Benzin" under.
      if (category.contains(':'))
        collect(MainCategory(category));
    });
}

// Looks only at the current account and the planned payments, either of which may be absent.
// Unlike CollectCategories, it does not add the main category of a sub category.
void CollectUsedCategories(TDataState& data) {
  QSet<QString> seen;
  for (const TCSVTableList* table : {data.CurrentKontoTable, data.ZahlungenTable})
    if (table)
      ForEachDistinctBookingCategory(*table, [&](const QString& stored) {
        const QString category = CategoryMeaning(stored);
        if (Trim(category).isEmpty() || IsBareTransferName(category) || seen.contains(category))
          return;
        seen.insert(category);
        data.KategorieList.Add(category);
      });
}

// A main category counts as used when a booking carries it or one of its subs; a sub category
// needs the full text. So "Auto:Benzin" in a booking makes both "Auto" and "Auto:Benzin" used, but
// not "Auto:Steuer".
bool KatInKonten(const TDataState& data, const QString& kat) {
  const bool isMain = !kat.contains(':');
  bool used = false;
  for (const TKonto* konto : data.KontoList)
    if (konto->csvlKonto && !used)
      ForEachBookingCategory(*konto->csvlKonto, [&](const QString& category) {
        // The visit cannot be stopped early, so once used is true the rest of the table skips the
        // comparison, and the loop passes over the remaining accounts.
        used = used || (isMain ? Trim(MainCategory(category)) == kat : CategoryMeaning(category) == kat);
      });
  return used;
}

bool IsProtectedCategoryPath(const QString& category) {
  return category == KatAnfangsbestand || category == KatSplittbuchung;
}

// False means nothing was changed: the name is not allowed or the list has it already. Without a
// category table the name lives in the list only and nothing is committed.
bool AddMainCategory(TDataState& data, const QString& name) {
  int at;
  if (!CategoryRenameError(name).isEmpty() || data.KategorieList.Find(name, at))
    return false;
  TDataChange change(data);
  data.KategorieList.Add(name);
  if (data.KategorienTable) {
    AddRecord(change.Touch(*data.KategorienTable), name);
    change.Commit();
  }
  return true;
}

// Expects main and sub to be checked by the caller. The record test prevents a second stored
// record when the category is in the table already.
void AddSubCategory(TDataState& data, const QString& main, const QString& sub) {
  const QString category = main + ":" + sub;
  TDataChange change(data);
  data.KategorieList.Add(category);
  if (data.KategorienTable && !HasRecord(*data.KategorienTable, category)) {
    AddRecord(change.Touch(*data.KategorienTable), category);
    change.Commit();
  }
}

// An empty result means the name is accepted. It judges a single level, so RenameSubCategory
// passes the sub name alone, without its main category.
QString CategoryRenameError(const QString& newName) {
  if (Trim(newName).isEmpty())
    return QStringLiteral("Bitte geben Sie einen Namen ein.");
  // A colon would turn the name into a path: "Auto:Neu" would be read as a sub category of "Auto".
  if (newName.contains(':'))
    return QStringLiteral("Der Name darf keinen Doppelpunkt (:) enthalten.");
  // The page takes a name without the blanks around it.
  if (IsReservedCategory(Trim(newName)))
    return QStringLiteral("Der Name \"%1\" ist für das Programm reserviert und kann nicht vergeben werden.")
        .arg(Trim(newName));
  return {};
}

QString RenamedCategorySpelling(const TStringList& kategorieList, const QString& oldCategory,
                                const QString& newCategory) {
  int at;
  // Finding the old entry itself means only its spelling changes, and then the entered text wins.
  // In a list that ignores case, "auto" renamed to "Auto" gives "Auto", while "PKW" renamed to
  // "auto" takes over an existing "Auto", so the two merge under one spelling.
  if (!kategorieList.Find(newCategory, at) ||
      kategorieList.CompareStrings(kategorieList[at], oldCategory) == 0)
    return newCategory;
  // A sub category keeps the spelling of the main category whose node it hangs under.
  return newCategory.contains(':') ? MainCategory(newCategory) + ":" + SubCategory(kategorieList[at])
                                   : kategorieList[at];
}

// Returns the number of changed bookings and planned payments; records of the category table do
// not count. Renaming to a category that exists merges the two.
int RenameMainCategory(TDataState& data, const QString& oldName, const QString& enteredName,
                       bool inBookings) {
  if (oldName == enteredName || !CategoryRenameError(enteredName).isEmpty())
    return 0;
  const QString newName = RenamedCategorySpelling(data.KategorieList, oldName, enteredName);
  auto rename = [&](const QString& category) {
    // Replaces only the front and keeps the rest: from "Auto" to "KFZ", "Auto:Benzin" becomes
    // "KFZ" plus ":Benzin". Other texts come back unchanged, which the callers take as nothing to
    // do.
    return HasMainPart(category, oldName) ? newName + category.mid(oldName.size()) : category;
  };
  TDataChange change(data);
  DeleteFromList(data.KategorieList, oldName);
  RenameInList(data.KategorieList, rename);
  data.KategorieList.Add(newName);

  if (TCSVTableList* table = change.Touch(data.KategorienTable)) {
    // The main category's own records go first and one is added at the end if needed. The new name
    // thus has a record even when only sub categories were stored before.
    DeleteRecordsWhere(*table, [&](const QString& category) { return category == oldName; });
    RenameCategoryRecords(*table, rename);
    if (!HasRecord(*table, newName))
      AddRecord(*table, newName);
  }
  int changed = 0;
  if (inBookings)
    for (TCSVTableList* table : BookingTables(data)) changed += RenameInTable(change.Touch(*table), rename);
  if (data.KategorienTable || changed > 0)
    change.Commit();
  return changed;
}

// Changes exactly one path, in the list, the category table and, if wanted, the bookings. Returns
// 0 without touching anything when the name stays the same or is not allowed.
int RenameSubCategory(TDataState& data, const QString& main, const QString& oldSub, const QString& newSub,
                      bool inBookings) {
  if (oldSub == newSub || !CategoryRenameError(newSub).isEmpty())
    return 0;
  const QString oldCategory = main + ":" + oldSub;
  const QString newCategory = RenamedCategorySpelling(data.KategorieList, oldCategory, main + ":" + newSub);
  TDataChange change(data);
  // The old entry goes before the new one is added; if only the case changes, a list that ignores
  // case and rejects duplicates would otherwise refuse the new spelling.
  DeleteFromList(data.KategorieList, oldCategory);
  data.KategorieList.Add(newCategory);
  bool listChanged = false;
  if (TCSVTableList* table = change.Touch(data.KategorienTable)) {
    // Has to be asked before the renaming, which leaves no record with the old text.
    listChanged = HasRecord(*table, oldCategory);
    RenameCategoryRecords(
        *table, [&](const QString& category) { return category == oldCategory ? newCategory : category; });
  }
  int changed = 0;
  if (inBookings)
    for (TCSVTableList* table : BookingTables(data))
      changed += RenameInTable(change.Touch(*table), [&](const QString& category) {
        return category == oldCategory ? newCategory : category;
      });
  // A change to the list alone is no reason to commit; a stored record must have been affected.
  if (listChanged || changed > 0)
    change.Commit();
  return changed;
}

QString CategoryInUseMessage(const QString& kat) {
  return QStringLiteral("Die Kategorie \r\r") + kat +
         QStringLiteral(
             "\r\rkann nicht gelöscht werden, da sie noch in Buchungen vorhanden ist. Versehen Sie "
             "zunächst diese Buchungen mit anderen Kategorien.");
}

// Does not look at bookings: the caller asks KatInKonten first and shows CategoryInUseMessage if
// the category is still in use. A booking that kept it would put it back into the list at the next
// CollectCategories.
void DeleteCategory(TDataState& data, const QString& kat) {
  const bool isMain = !kat.contains(':');
  TDataChange change(data);
  DeleteFromList(data.KategorieList, kat);
  // A main category takes its subs along, otherwise they would stay in the list without a node in
  // CategoryTree.
  if (isMain)
    for (int i = data.KategorieList.Count() - 1; i >= 0; --i)
      if (HasMainPart(data.KategorieList[i], kat))
        data.KategorieList.Delete(i);
  // Every record of it goes: one left behind would bring the category back on the next collect.
  if (TCSVTableList* table = change.Touch(data.KategorienTable))
    DeleteRecordsWhere(*table, [&](const QString& category) {
      return isMain ? HasMainPart(category, kat) : category == kat;
    });
  change.Commit();
}
