/*
 * Connects the tables of an opened database file with the program's data state, creates new tables
 * with their first record, and holds the text rules for categories. Binding sorts each table by
 * its title: account tables get a TKonto in KontoList, the special ones a pointer of their own.
 * The data state owns the TKonto objects but only points to the tables, so bindings must be
 * released before they are rebuilt. A transfer is stored as a category whose sub part is the
 * partner account, which is why the transfer functions build on the same split and join as
 * ordinary categories.
 */
#include "book/KontenDB.h"

#include <cmath>

#include "book/BookingFields.h"
#include "rtl/Guid.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

const QString OpeningRecordText = QStringLiteral(
    "Dies Bearbeiten, um den Anfangsbestand festzulegen. Rechnen Sie Ihr Bargeld und ggfls. den Bestand "
    "Ihres Girokontos zusammen. Ist der Bestand negativ, wählen Sie \"Ausgabe\" als Buchungstyp.");

// The exact titles are tested first because they occur in SpecialTablesText themselves and would
// otherwise be ignored. Case counts: "Kategorie" is ignored as a part of that text, while
// "zahlungen" is not found in it and is taken for an account.
TableRole ClassifyTableTitle(const QString& title) {
  if (title == ZahlungenTitle)
    return TableRole::Zahlungen;
  if (title == KategorienTitle)
    return TableRole::Kategorien;
  if (title == EmpfaengerTitle)
    return TableRole::Empfaenger;
  // An empty title occurs inside every text, as a search for it always succeeds.
  return SpecialTablesText.contains(title) ? TableRole::Ignored : TableRole::Account;
}

// The extension is matched in any case, so "Giro.KONTO" gives "Giro".
QString KontoNameFromTitle(const QString& title) {
  if (title.endsWith(KontoExtension, Qt::CaseInsensitive))
    return title.left(title.size() - KontoExtension.size());
  return title;
}

// The current pointers are cleared with the list, since CurrentKonto would otherwise point to a
// freed object.
void ReleaseDatabaseBindings(TDataState& data) {
  qDeleteAll(data.KontoList);
  data.KontoList.clear();
  data.CurrentKonto = nullptr;
  data.CurrentKontoTable = nullptr;
  data.ZahlungenTable = nullptr;
  data.KategorienTable = nullptr;
  data.EmpfaengerTable = nullptr;
}

// The new object belongs to KontoList and is freed by ReleaseDatabaseBindings; the table is only
// pointed to.
TKonto* AppendKonto(TDataState& data, TCSVTableList* table) {
  auto* konto = new TKonto;
  konto->csvlKonto = table;
  konto->FileName = KontoNameFromTitle(table->TableName);
  konto->KontoName = konto->FileName;
  data.KontoList.append(konto);
  data.CurrentKonto = konto;
  data.CurrentKontoTable = table;
  return konto;
}

// Where a special title occurs twice in the file, the later table is the one bound.
void BindDatabaseTables(const TCSVTableFile& tf, TDataState& data) {
  ReleaseDatabaseBindings(data);
  for (TCSVTableList* table : tf.TheTableList) {
    switch (ClassifyTableTitle(table->TableName)) {
      case TableRole::Account:
        AppendKonto(data, table);
        break;
      case TableRole::Zahlungen:
        data.ZahlungenTable = table;
        break;
      case TableRole::Kategorien:
        data.KategorienTable = table;
        break;
      case TableRole::Empfaenger:
        data.EmpfaengerTable = table;
        break;
      case TableRole::Ignored:
        break;
    }
  }
}

// The first match in list order wins when two names differ only in case.
TKonto* FindKonto(const TDataState& data, const QString& name) {
  for (TKonto* konto : data.KontoList)
    if (AnsiSameText(konto->KontoName, name))
      return konto;
  return nullptr;
}

TCSVTableList* FindKontoTable(const TDataState& data, const QString& name) {
  const TKonto* konto = FindKonto(data, Trim(name));
  return konto ? konto->csvlKonto : nullptr;
}

namespace {
// Nothing here keeps the new table: the caller takes it over, and an account table is bound only
// once AppendKonto is called.
TCSVTableList* NewTable(const QString& title, const QString& fields, bool withTableID) {
  auto* table = new TCSVTableList(QChar(4), QChar(5), QChar(6));
  table->NewcsvList(fields);
  table->SetTableName(title);
  if (withTableID)
    table->TableID = NewGUIDString();
  return table;
}
}  // namespace

// A new account's table gets its identifier from the table store when the file is next loaded.
TCSVTableList* NewKontoTable(const QString& title) {
  return NewTable(title, KontoFieldList(), false);
}
TCSVTableList* NewZahlungenTable() {
  return NewTable(ZahlungenTitle, ZahlungenFieldList, true);
}
TCSVTableList* NewKategorienTable() {
  return NewTable(KategorienTitle, Field::Kategorie, true);
}
TCSVTableList* NewEmpfaengerTable() {
  return NewTable(EmpfaengerTitle, Field::Name, true);
}

// The amounts stay at "0" until the user edits the record, as its text asks; the category is what
// marks it as the opening one.
int AddOpeningRecord(TCSVTableList& konto, TDateTime today) {
  const int idx = konto.AddNewRecord();
  konto.sfc(Field::Datum, DateToStr(today), idx);
  konto.sfc(Field::Bestand, "0", idx);
  konto.sfc(Field::Empfaenger, "Selbst", idx);
  konto.sfc(Field::Beleg, "1", idx);
  konto.sfc(Field::Buchungstext, OpeningRecordText, idx);
  konto.sfc(Field::Kategorie, KatAnfangsbestand, idx);
  konto.sfc(Field::Ein, "0", idx);
  return idx;
}

// "Auto:Benzin:Super" gives "Auto" here and "Benzin:Super" in SubCategory; a category without a
// colon is all main part.
QString MainCategory(const QString& category) {
  const int colon = category.indexOf(':');
  return colon < 0 ? category : category.left(colon);
}

// Empty for "Auto" and for "Auto:" alike.
QString SubCategory(const QString& category) {
  const int colon = category.indexOf(':');
  return colon < 0 ? QString() : category.mid(colon + 1);
}

// Leaves out the colon for an empty sub part, so splitting "Auto:" and joining it again gives
// "Auto".
QString JoinCategory(const QString& main, const QString& sub) {
  return sub.isEmpty() ? main : main + ":" + sub;
}

// "Auto: " becomes "Auto", while "Auto:Benzin" comes back unchanged.
QString CategoryMeaning(const QString& category) {
  const int colon = category.indexOf(':');
  return colon >= 0 && Trim(category.mid(colon + 1)).isEmpty() ? category.left(colon) : category;
}

// Only the main part is tested, so "Umbuchung nach:Giro" is reserved as well.
bool IsReservedCategory(const QString& category) {
  // In any spelling: the category list, which ignores case, takes "splittbuchung" for the reserved
  // name.
  const QString main = MainCategory(category);
  for (const QString& reserved : {KatAnfangsbestand, KatSplittbuchung, KatUmbuchungNach, KatUmbuchungVon})
    if (AnsiSameText(main, reserved))
      return true;
  return false;
}

// An empty account gives the bare "Umbuchung nach". An account name with a colon survives the way
// back through ParseTransferCategory, because only the first colon splits.
QString TransferToCategory(const QString& targetAccount) {
  return JoinCategory(KatUmbuchungNach, targetAccount);
}
QString TransferFromCategory(const QString& sourceAccount) {
  return JoinCategory(KatUmbuchungVon, sourceAccount);
}

void RemoveTransferCategories(TStringList& list) {
  // Runs backwards so that a deletion does not shift entries still to be visited.
  for (int i = list.Count() - 1; i >= 0; --i) {
    // Trimmed for the test only; entries that stay keep their blanks.
    const QString entry = Trim(list[i]);
    if (entry.isEmpty() || entry == KatUmbuchungVon || entry == KatUmbuchungNach)
      list.Delete(i);
  }
}

TransferSide ParseTransferCategory(const QString& category, QString* partnerAccount) {
  const QString main = MainCategory(category);
  TransferSide side = TransferSide::None;
  if (main == KatUmbuchungNach)
    side = TransferSide::Outgoing;
  else if (main == KatUmbuchungVon)
    side = TransferSide::Incoming;
  // Written in every case when a pointer is given, so no earlier value remains: "Auto:Benzin"
  // yields None and an empty partner, not "Benzin".
  if (partnerAccount)
    *partnerAccount = side == TransferSide::None ? QString() : SubCategory(category);
  return side;
}
