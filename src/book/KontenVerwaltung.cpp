#include "book/KontenVerwaltung.h"

#include "book/DatabaseFiles.h"
#include "book/KontenDB.h"
#include "rtl/Text.h"
#include "store/DataChange.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

const QStringList KontoPropertyKeys{"Bankname",    "BLZ",       "Nummer",       "IBAN",     "Swift-Bic",
                                    "Dispokredit", "Dispozins", "Freistellung", "Homepage", "OnlineHomepage",
                                    "Kontakt1",    "Kontakt2",  "Info"};

namespace {
const QString InfoKey = QStringLiteral("Info");

// Gives every transfer of the table that names the account oldName the partner newName, the name
// matched as FindKonto matches it (blanks around it and its case do not count). Other categories
// whose sub part happens to equal the account's name ("Versicherung:Auto") stay.
int RenameTransferPartners(TCSVTableList& table, const QString& oldName, const QString& newName) {
  const TCSVFieldDef2* def = table.FieldDef(Field::Kategorie);
  if (!def)
    return 0;
  int changed = 0;
  for (int i = 0; i < table.DataList.Count(); ++i) {
    const QString category = table.FieldValue(def, i, false);
    QString partner;
    if (ParseTransferCategory(category, &partner) == TransferSide::None ||
        !AnsiSameText(Trim(partner), oldName))
      continue;
    table.sfc(def->Feldname, MainCategory(category) + u':' + newName, i);
    ++changed;
  }
  return changed;
}
}  // namespace

QString NewKontoTitle(const QString& name) {
  return KontoNameFromTitle(Trim(name)) + KontoExtension;
}

QString ProposedNewKontoName(const TDataState& data) {
  const QString name = KontoNameFromTitle(Trim(data.NewKontoName));
  return FindKonto(data, name) ? QString() : name;
}

QString DuplicateKontoNameError(const TDataState& data, const QString& name, const TKonto* except) {
  for (const TKonto* konto : data.KontoList)
    if (konto != except && AnsiSameText(konto->KontoName, name))
      return QStringLiteral(
                 "Ein Konto mit dem Namen \"%1\" gibt es bereits. Bitte wählen Sie einen anderen Namen.")
          .arg(konto->KontoName);
  return QString();
}

QString KontoNameError(const TDataState& data, const QString& name, const TKonto* except) {
  const QString refused = ForbiddenNameCharsError(name);
  return refused.isEmpty() ? DuplicateKontoNameError(data, name, except) : refused;
}

QString RenameKontoError(const TDataState& data, const TKonto& konto, const QString& newName) {
  return KontoNameError(data, newName, &konto);
}

QString LastKontoMessage() {
  return QStringLiteral(
      "Das letzte Konto kann nicht gelöscht werden: eine Datenbank braucht mindestens ein Konto.");
}

int RenameKonto(TCSVTableFile& tf, TDataState& data, TKonto& konto, const QString& newName) {
  // Every account may name it as a transfer partner.
  TDataChange change(data);
  change.TouchAll();
  const QString oldName = konto.KontoName;
  // A name leads to the first account of that name: the references are that account's, also when
  // an older file holds a second one of the name.
  const bool referenced = FindKonto(data, oldName) == &konto;
  int changed = 0;
  if (referenced)
    for (TCSVTableList* table : tf.TheTableList)
      if (ClassifyTableTitle(table->TableName) == TableRole::Account)
        changed += RenameTransferPartners(*table, oldName, newName);
  konto.csvlKonto->SetTableName(newName + KontoExtension);
  if (TCSVTableList* payments = data.ZahlungenTable; payments && referenced) {
    // A planned transfer names its target account in its category.
    changed += RenameTransferPartners(*payments, oldName, newName);
    // Matched as an account is found by its name: case and blanks around it do not count.
    for (int i = 0; i < payments->DataList.Count(); ++i)
      if (FindKontoTable(data, payments->gfc(Field::Konto, i, false)) == konto.csvlKonto) {
        payments->sfc(Field::Konto, newName, i);
        ++changed;
      }
  }
  change.Commit();
  // The account's own names follow once the change is whole.
  konto.KontoName = newName;
  konto.FileName = newName;
  if ((referenced && AnsiSameText(data.LastKonto, oldName)) || data.CurrentKonto == &konto)
    data.LastKonto = newName;
  return changed;
}

TKonto* NeighbourKonto(const TDataState& data, const TKonto& konto) {
  const int pos = data.KontoList.indexOf(&konto);
  if (pos < 0 || data.KontoList.size() < 2)
    return nullptr;
  return data.KontoList[pos > 0 ? pos - 1 : 1];
}

void RemoveKonto(TCSVTableFile& tf, TDataState& data, TKonto* konto) {
  // A deleted table does not come back: the change only marks and saves.
  TDataChange change(data);
  if (data.CurrentKonto == konto || data.CurrentKontoTable == konto->csvlKonto) {
    TKonto* next = NeighbourKonto(data, *konto);
    data.CurrentKonto = next;
    data.CurrentKontoTable = next ? next->csvlKonto : nullptr;
    if (next)
      data.LastKonto = next->KontoName;
  }
  // By the table itself: a table added in this session has no identifier yet, so an identifier
  // could name another new account's table.
  tf.TheTableList.removeAll(konto->csvlKonto);
  delete konto->csvlKonto;
  data.KontoList.removeAll(konto);
  delete konto;
  change.Commit();
}

QStringList ReadKontoProperties(const TCSVTableList& table) {
  QStringList values;
  for (const QString& key : KontoPropertyKeys) {
    QString value = table.GetSectionKeyVal(KontoSection, key, QString());
    if (key == InfoKey)
      value.replace(QChar(2), u'\n');
    values << value;
  }
  return values;
}

void WriteKontoProperties(TCSVTableList& table, const QStringList& values) {
  for (int i = 0; i < KontoPropertyKeys.size(); ++i) {
    QString value = values.value(i);
    if (KontoPropertyKeys[i] == InfoKey) {
      value.replace(QStringLiteral("\r\n"), QString(QChar(2)));
      value.replace(u'\n', QChar(2));
    }
    table.SetSectionKeyVal(KontoSection, KontoPropertyKeys[i], value);
  }
}
