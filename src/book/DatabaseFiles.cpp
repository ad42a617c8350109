#include "book/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include "book/Categories.h"
#include "book/KontenDB.h"
#include "book/Payees.h"
#include "platform/UiServices.h"
#include "rtl/Exceptions.h"
#include "rtl/Guid.h"
#include "rtl/Money.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

QStringList ReadTextLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return DecodeLines(file.readAll());
}

// A table of an older version: separators #1 #8 #6 and an "ID" field; it comes out in today's
// form with the identifiers as record IDs. An unreadable file is reported and gives no table.
TCSVTableList* ReadOldTable(const QString& fileName, const QString& title, const QString& fieldsWhenEmpty) {
  auto* table = new TCSVTableList(QChar(1), QChar(8), QChar(6));
  bool read = false;
  try {
    read = table->ReadCsvFromFile(fileName);
  } catch (const Exception& error) {
    Ui().ShowMessage(error.Message());
    delete table;
    return nullptr;
  }
  // An empty old file still stands for its account: it gets the current field list.
  if (!read)
    table->NewcsvList(fieldsWhenEmpty);
  table->SetTableName(title);
  table->ChangeSeparators(QChar(4), QChar(5), QChar(6));
  table->SwapIDToZeroPos();
  table->TableID = NewGUIDString();
  return table;
}

}  // namespace

int RemoveStaleSaveCopies(const QString& fileName) {
  // A save writes the new file as "<name>.XXXXXX" beside the database and renames it; a stop
  // between the two leaves that copy behind. Only names of exactly that form (Qt draws six
  // letters, never a digit: a "Kopie1" of the user's stays) and older than the database go: a
  // newer one may belong to a save under way.
  const QFileInfo database(fileName);
  const QDateTime saved = database.lastModified();
  const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(database.fileName()) +
                                     QStringLiteral("\\.[A-Za-z]{6}\\z"));
  int removed = 0;
  for (const QFileInfo& entry : database.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden)) {
    if (!temporary.match(entry.fileName()).hasMatch() || entry.isSymLink() || entry.lastModified() >= saved)
      continue;
    // The name cannot tell such a copy from one the user made ("Haushalt.dbKonto.backup"): it
    // goes to the trash, where the user can get it back; one that cannot go there stays. (Qt's
    // freedesktop trash lies in the data folder and falls back to the working folder without it.)
    if (removed == 0)
      QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (QFile::moveToTrash(entry.absoluteFilePath()))
      ++removed;
  }
  return removed;
}

void ReleaseDatabase(TCSVTableFile& tf, TDataState& data) {
  if (data.ReleasingTables)
    data.ReleasingTables();
  // Its last write finishes, and is reported, before the file may be opened again or replaced.
  FinishPendingSave();
  // The text of its last save goes with it.
  data.Writer->TakeSpareBuffer();
  ReleaseDatabaseBindings(data);
  for (qsizetype i = tf.TheTableList.size() - 1; i >= 0; --i) delete tf.TheTableList[i];
  tf.TheTableList.clear();
  tf.Filename.clear();
  tf.PassWord.clear();
  tf.IsChanged = false;
  data.KategorieList.Clear();
  data.EmpfaengerList.Clear();
}

void ReloadDatabaseLists(const TCSVTableFile& tf, TDataState& data) {
  data.KategorieList.Clear();
  if (const TCSVTableList* table = data.KategorienTable)
    for (int i = 0; i < table->DataList.Count(); ++i) data.KategorieList.Add(table->gfc(Field::Kategorie, i));
  CollectCategories(data, tf);
  RemoveTransferCategories(data.KategorieList);
  data.EmpfaengerList.Clear();
  FillPayeeList(data);
}

bool LoadKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fn) {
  ReleaseDatabase(tf, data);
  bool loaded = false;
  try {
    loaded = tf.LoadFromFile(fn, QString());
  } catch (const Exception& error) {
    Ui().ShowMessage(error.Message());
  }
  if (!loaded) {
    ReleaseDatabase(tf, data);
    return false;
  }
  tf.Filename = fn;
  tf.IsChanged = false;
  RemoveStaleSaveCopies(fn);
  BindDatabaseTables(tf, data);
  if (!data.LastKonto.isEmpty())
    for (TKonto* konto : data.KontoList)
      if (konto->KontoName == data.LastKonto) {
        data.CurrentKonto = konto;
        data.CurrentKontoTable = konto->csvlKonto;
        break;
      }
  ReloadDatabaseLists(tf, data);
  return true;
}

TKonto* AddNewKonto(TCSVTableFile& tf, TDataState& data, const QString& title, TDateTime today) {
  TCSVTableList* table = NewKontoTable(title);
  tf.AddTable(table);
  TKonto* konto = AppendKonto(data, table);
  AddOpeningRecord(*table, today);
  data.KontoFileName = title;
  tf.IsChanged = true;
  return konto;
}

void CreateDefaultTables(TCSVTableFile& tf, TDataState& data) {
  data.ZahlungenTable = NewZahlungenTable();
  tf.AddTable(data.ZahlungenTable);
  data.EmpfaengerTable = NewEmpfaengerTable();
  tf.AddTable(data.EmpfaengerTable);
  data.KategorienTable = NewKategorienTable();
  tf.AddTable(data.KategorienTable);
  tf.IsChanged = true;
}

QString DefaultCategoriesFile(const QString& dataDir, const QString& resourcesDir,
                              const QString& programDir) {
  const QStringList candidates{QDir(dataDir).filePath(StdKatFileName),
                               QDir(resourcesDir).filePath(StdKatFileName),
                               QDir(programDir).filePath(KatVorgabeFileName)};
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile())
      return candidate;
  return QString();
}

void LoadDefaultCategories(TDataState& data, const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isReadable())
    return;
  data.KategorieList.Clear();
  for (const QString& line : ReadTextLines(file)) data.KategorieList.Add(line);
  RemoveTransferCategories(data.KategorieList);
}

void FillCategoryTable(TDataState& data) {
  if (!data.KategorienTable)
    return;
  for (int i = 0; i < data.KategorieList.Count(); ++i) {
    const int idx = data.KategorienTable->AddNewRecord();
    data.KategorienTable->sfc(Field::Kategorie, data.KategorieList[i], idx);
  }
}

bool SaveStdCategories(TDataState& data) {
  QStringList working = data.KategorieList.ToQStringList();
  QSet<QString> held;
  for (const QString& entry : working) held.insert(AnsiLowerCase(entry));
  if (const TCSVTableList* konto = data.CurrentKontoTable)
    for (int i = 0; i < konto->DataList.Count(); ++i) {
      const QString category = konto->gfc(Field::Kategorie, i);
      if (!category.isEmpty() && !held.contains(AnsiLowerCase(category))) {
        held.insert(AnsiLowerCase(category));
        working << category;
      }
    }
  const QString fileName = data.Datapath + "/" + StdKatFileName;
  QByteArray bytes;
  for (const QString& line : working) bytes += line.toUtf8() + '\n';
  QString cause;
  if (!WriteFileSafely(fileName, bytes, &cause)) {
    Ui().ShowMessage(
        QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden: %2").arg(fileName, cause));
    return false;
  }
  data.KategorieList.Clear();
  data.KategorieList.AddStrings(working);
  return true;
}

void NewKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fileName, const QString& categoriesFile,
                 TDateTime today) {
  ReleaseDatabase(tf, data);
  tf.Filename = fileName;
  AddNewKonto(tf, data, FirstKontoTitle, today);
  CreateDefaultTables(tf, data);
  LoadDefaultCategories(data, categoriesFile);
  FillCategoryTable(data);
  data.NewKontoName = FirstKontoTitle;
}

bool IsUnusedNewDatabase(const TDataState& data) {
  if (data.KontoList.size() != 1 || (data.ZahlungenTable && data.ZahlungenTable->DataList.Count() > 0) ||
      (data.EmpfaengerTable && data.EmpfaengerTable->DataList.Count() > 0))
    return false;
  const TKonto* konto = data.KontoList.first();
  const TCSVTableList* table = konto->csvlKonto;
  if (konto->KontoName != KontoNameFromTitle(FirstKontoTitle) || !table || table->DataList.Count() != 1)
    return false;
  const QString ein = table->gfc(Field::Ein, 0);
  return table->gfc(Field::Kategorie, 0) == KatAnfangsbestand &&
         table->gfc(Field::Buchungstext, 0) == OpeningRecordText &&
         table->gfc(Field::Aus, 0).isEmpty() &&
         (ein.isEmpty() || TMoney::FromText(ein) == TMoney());
}

QString DefaultDatabaseFileName(const QString& dataDir) {
  const QString fileName = dataDir + "/" + DefaultDatabaseName;
  return QFileInfo::exists(fileName) ? UniqueFileName(fileName) : fileName;
}

QString ForbiddenNameCharsError(const QString& name) {
  for (QChar ch : {QChar('.'), QChar('\\'), QChar('/'), QChar(':')})
    if (name.contains(ch))
      return QStringLiteral("Unzulässige Zeichen im Namen: \". \\ : /\"");
  return QString();
}

QString NewDatabaseNameError(const QString& name, const QString& dataDir, QString* fileName) {
  // A blank name would make a hidden ".dbKonto".
  if (Trim(name).isEmpty())
    return QStringLiteral("Bitte geben Sie einen Dateinamen ein.");
  if (const QString refused = ForbiddenNameCharsError(name); !refused.isEmpty())
    return refused;
  const QString target = dataDir + "/" + name + DatabaseExtension;
  if (QFileInfo::exists(target))
    return QStringLiteral(
        "Eine Datei mit diesem Namen existiert bereits. Bitte wählen Sie einen anderen Namen.");
  if (fileName)
    *fileName = target;
  return QString();
}

QStringList OldKontoFiles(const QString& dataDir) {
  const QDir dir(dataDir);
  QStringList files;
  for (const QString& name : dir.entryList({QStringLiteral("*") + KontoExtension}, QDir::Files, QDir::Name))
    files << dir.filePath(name);
  return files;
}

void ConvertOldData(TCSVTableFile& tf, TDataState& data, const QString& dataDir,
                    const QString& categoriesFile, TDateTime today) {
  ReleaseDatabase(tf, data);
  tf.Filename = DefaultDatabaseFileName(dataDir);
  for (const QString& file : OldKontoFiles(dataDir))
    if (TCSVTableList* table = ReadOldTable(file, QFileInfo(file).fileName(), KontoFieldList)) {
      tf.AddTable(table);
      AppendKonto(data, table);
    }
  if (data.KontoList.isEmpty())
    AddNewKonto(tf, data, FirstKontoTitle, today);

  const QString oldZahlungen = dataDir + "/" + OldZahlungenFileName;
  data.ZahlungenTable = QFileInfo::exists(oldZahlungen)
                            ? ReadOldTable(oldZahlungen, ZahlungenTitle, ZahlungenFieldList)
                            : nullptr;
  if (!data.ZahlungenTable)
    data.ZahlungenTable = NewZahlungenTable();
  tf.AddTable(data.ZahlungenTable);

  data.EmpfaengerTable = NewEmpfaengerTable();
  const QString oldEmpfaenger = dataDir + "/" + OldEmpfaengerFileName;
  for (const QString& line : ReadTextLines(oldEmpfaenger)) {
    if (Trim(line).isEmpty())
      continue;
    data.EmpfaengerList.Add(line);
    data.EmpfaengerTable->sfc(Field::Name, line, data.EmpfaengerTable->AddNewRecord());
  }
  tf.AddTable(data.EmpfaengerTable);

  data.KategorienTable = NewKategorienTable();
  tf.AddTable(data.KategorienTable);
  LoadDefaultCategories(data, categoriesFile);
  FillCategoryTable(data);
  tf.IsChanged = true;
}

StartupOpen OpenDatabaseAtStart(TCSVTableFile& tf, TDataState& data, const QString& categoriesFile,
                                TDateTime today) {
  if (!data.IsConvertedToVersion3) {
    ConvertOldData(tf, data, data.Datapath, categoriesFile, today);
    return StartupOpen::Converted;
  }
  const QString last = data.LastKontenDBFile;
  if (!last.isEmpty() && QFileInfo::exists(last)) {
    // A wrong password asks again (the window would otherwise stay empty); Abbrechen gives up.
    while (!LoadKontenDB(tf, data, last))
      if (!tf.LastLoadPasswordRefused)
        return StartupOpen::Failed;
    return StartupOpen::Opened;
  }
  if (!last.isEmpty())
    Ui().ShowMessage(QStringLiteral("Die zuletzt geöffnete Kontendatei \"%1\" wurde nicht gefunden.\n"
                                    "Es wird eine neue Kontendatei angelegt.")
                         .arg(last));
  NewKontenDB(tf, data, DefaultDatabaseFileName(data.Datapath), categoriesFile, today);
  return StartupOpen::Created;
}

TKonto* SelectKonto(TDataState& data, const QString& name) {
  const QString wanted = AnsiLowerCase(KontoNameFromTitle(name));
  for (TKonto* konto : data.KontoList)
    if (AnsiLowerCase(konto->KontoName) == wanted) {
      data.CurrentKonto = konto;
      data.CurrentKontoTable = konto->csvlKonto;
      data.LastKonto = konto->KontoName;
      return konto;
    }
  return nullptr;
}

KontoInfoText KontoInfo(const TCSVTableList& konto) {
  auto value = [&](const char* key) {
    return konto.GetSectionKeyVal(KontoSection, QString::fromUtf8(key), QString());
  };
  KontoInfoText info;
  QString text;
  if (!value("BLZ").isEmpty())
    text = " BLZ: " + value("BLZ");
  if (!value("Nummer").isEmpty())
    text += " Konto: " + value("Nummer");
  info.Caption = text;
  const QString infoText = QString(value("Info")).replace(QChar(2), QChar('\n'));
  info.Hint = value("Bankname");
  if (info.Hint.isEmpty())
    info.Hint = infoText;
  else if (!infoText.isEmpty())
    info.Hint += ", " + infoText;
  return info;
}

void SelectStartKonto(TDataState& data, const QString& lastFile, const QStringList& oldKontoFiles) {
  data.KontoFileName = data.Datapath + "/" + QFileInfo(lastFile).fileName();
  if (!QFileInfo::exists(data.KontoFileName) && !oldKontoFiles.isEmpty())
    data.KontoFileName = oldKontoFiles.first();
  if (data.LastKonto.isEmpty() && !data.KontoFileName.isEmpty())
    SelectKonto(data, QFileInfo(data.KontoFileName).fileName());
  else
    SelectKonto(data, data.LastKonto);
}
