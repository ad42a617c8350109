/*
 * Keeps the payee list in memory and the payee table in step. The commands that write the table
 * open a TDataChange first, touch the table before writing to it and commit last. RenamePayee and
 * DeletePayee take an index into the sorted order of PayeeDisplayList, not into the stored list,
 * and put the list back in sorted order. They find the table's record by the name's text, since
 * that index says nothing about a record's position.
 */
#include "book/Payees.h"

#include <QSet>

#include "book/KontenDB.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

QStringList PayeeDisplayList(const TStringList& empfaengerList) {
  // Sorts a copy, so the payee list keeps its own order. Equal names are kept, so the result has
  // one row for each entry of the list.
  TStringList sorted(false, TDuplicates::dupAccept);
  for (int i = 0; i < empfaengerList.Count(); ++i) sorted.AddUnsorted(empfaengerList[i]);
  sorted.Sort();
  return sorted.ToQStringList();
}

void SetPayeeList(TDataState& data, const QStringList& names) {
  data.EmpfaengerList.Clear();
  for (const QString& name : names) data.EmpfaengerList.Add(name);
}

void FillPayeeList(TDataState& data) {
  // Only an empty list is filled: names added to the table later do not get in by calling this
  // again.
  if (!data.EmpfaengerList.IsEmpty() || !data.EmpfaengerTable)
    return;
  const TCSVTableList& table = *data.EmpfaengerTable;
  // The names met so far, sorted by the payee list's own rule: a name is looked up by halves
  // instead of against every name before it.
  TStringList seen(true, TDuplicates::dupIgnore, data.EmpfaengerList.CompareMode(),
                   data.EmpfaengerList.CaseSensitive());
  for (int i = 0; i < table.DataList.Count(); ++i) {
    const QString name = table.gfc(Field::Name, i);
    // Add returns a negative value for a name already in seen. The blank test comes first, so
    // blank names never get into seen.
    if (!Trim(name).isEmpty() && seen.Add(name) >= 0)
      data.EmpfaengerList.Add(name);
  }
}

QString PayeeNameError(const QString& name) {
  return Trim(name).isEmpty() ? QStringLiteral("Bitte geben Sie einen Namen ein.") : QString();
}

void AddPayee(TDataState& data, const QString& name) {
  TDataChange change(data);
  data.EmpfaengerList.Add(name);
  // Without a payee table the name goes into the list alone and nothing is committed.
  if (data.EmpfaengerTable) {
    TCSVTableList& table = change.Touch(*data.EmpfaengerTable);
    table.sfc(Field::Name, name, table.AddNewRecord());
    change.Commit();
  }
}

bool RenamePayee(TDataState& data, int index, const QString& newName) {
  QStringList names = PayeeDisplayList(data.EmpfaengerList);
  if (index < 0 || index >= names.size())
    return false;
  TDataChange change(data);
  // Taken out by position, not by text, so a second payee of the same name stays.
  const QString oldName = names.takeAt(index);
  names << newName;
  TStringList sorted(false, TDuplicates::dupAccept);
  sorted.AddStrings(names);
  sorted.Sort();
  SetPayeeList(data, sorted.ToQStringList());
  if (TCSVTableList* table = data.EmpfaengerTable) {
    const int record = table->IndexOF(Field::Name, oldName, false);
    if (record >= 0) {
      change.Touch(*table).sfc(Field::Name, newName, record);
      change.Commit();
    }
  }
  return true;
}

bool DeletePayee(TDataState& data, int index) {
  QStringList names = PayeeDisplayList(data.EmpfaengerList);
  if (index < 0 || index >= names.size())
    return false;
  TDataChange change(data);
  const QString name = names.takeAt(index);
  // Removing an entry leaves the rest in order, so no new sort is needed here, unlike in
  // RenamePayee.
  SetPayeeList(data, names);
  if (TCSVTableList* table = data.EmpfaengerTable) {
    const int record = table->IndexOF(Field::Name, name, false);
    if (record >= 0)
      change.Touch(*table).DeleteRecord(record);
    change.Commit();
  }
  return true;
}

void CollectPayees(TDataState& data) {
  TDataChange change(data);
  change.Touch(data.EmpfaengerTable);
  QSet<QString> seen;  // each distinct text is looked at once, however many bookings carry it
  if (data.TF)
    for (const TCSVTableList* table : data.TF->TheTableList) {
      if (KategorienTitle.contains(table->TableName))
        continue;
      const TCSVFieldDef2* def = table->FieldDef(Field::Empfaenger);
      if (!def)
        continue;
      for (int i = 0; i < table->DataList.Count(); ++i) {
        const QString payee = table->FieldValue(def, i, false);
        if (seen.contains(payee))
          continue;
        seen.insert(payee);
        // The set compares exact texts, the list by its own rule: "REWE" after "Rewe" passes the
        // set but is found in the list, which ignores case. Trim serves the blank test only; the
        // payee is stored with its blanks as the booking has them.
        if (Trim(payee).isEmpty() || data.EmpfaengerList.IndexOf(payee) >= 0)
          continue;
        data.EmpfaengerList.Add(payee);
        if (data.EmpfaengerTable)
          data.EmpfaengerTable->sfc(Field::Name, payee, data.EmpfaengerTable->AddNewRecord());
      }
    }
  change.Commit();
}

QString PayeePositionText(int index, int count) {
  return QStringLiteral(" Empfänger: %1 von %2").arg(index + 1).arg(count);
}
