/*
 * Opens, creates, converts and releases the one open database, and finds names and files for it.
 * The tables belong to tf, while data holds pointers to them, the lock on the file and, in its
 * Writer, the file's last known stamp, so these have to change together. Opening runs in a fixed
 * order: lock the new file, release the old database, read, bind the tables, then rebuild the
 * category and payee lists. New and converted databases are built in memory and only marked as
 * changed; the functions here do not write them to disk.
 */
#include "book/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSysInfo>
#include <algorithm>

#include "book/BookingFields.h"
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

// A file that is missing or cannot be opened gives no lines, the same as an empty one;
// ConvertOldData relies on this for an old payee file that may not exist.
QStringList ReadTextLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return DecodeLines(file.readAll());
}

// A table of an older version: separators #1 #8 #6 and an "ID" field; it comes out in today's
// form with the identifiers as record IDs. An unreadable file is reported and gives no table.
TCSVTableList* ReadOldTable(const QString& fileName, const QString& title, const QString& fieldsWhenEmpty) {
  // The table belongs to this function until it is returned, so the error path deletes it;
  // afterwards the caller owns it and hands it to tf.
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

QString DatabaseInUseMessage(const QString& fileName, const TFileLock& lock) {
  TFileLock::Holder holder;
  QString where;
  // The computer is named only when the lock's holder is on another one; otherwise where stays
  // empty and "%2" vanishes from the message. The three texts go into one arg call, so a "%2"
  // inside a file name is not taken for a placeholder.
  if (lock.ReadHolder(holder) && !holder.host.isEmpty() && holder.host != QSysInfo::machineHostName())
    where = QStringLiteral(" (auf dem Rechner \"%1\")").arg(holder.host);
  return QStringLiteral(
             "Die Kontendatei \"%1\" ist gerade in einem anderen Programm geöffnet%2. Damit dort und hier "
             "keine Buchungen verloren gehen, wird sie hier weder geöffnet noch überschrieben.\n\n"
             "Bitte schließen Sie die Datei im anderen Programm und versuchen Sie es dann erneut. Ist sicher "
             "kein Programm mehr mit ihr beschäftigt, löschen Sie die Sperrdatei \"%3\".")
      .arg(fileName, where, lock.FileName());
}

// A database not written yet: its file is locked where that can be had, and a file that another
// program writes under its name meanwhile is not written over.
void ClaimNewDatabaseFile(TDataState& data, const QString& fileName) {
  QString refusal;
  data.DatabaseLock = LockDatabaseFile(fileName, &refusal);
  data.Writer->SetKnownStamp(fileName, StampOf(fileName));
}

// Tables of one name (files joined one after the other, a table copied by hand): an account is
// chosen by its name, so only the first of its name can be shown; of the special tables the last
// is used. Said, so that nothing stays out of sight unsaid; empty when every name is single.
QString SameNamesMessage(const TCSVTableFile& tf, const TDataState& data) {
  QStringList names;  // as the first of each name is called
  QHash<QString, int> count;
  // Counted by lower-case name, as SelectKonto compares: "Giro", "giro" and "Bar" leave "Giro" and
  // "Bar" in names with the counts 2 and 1, and the message lists "Giro" (2-mal) only. The count
  // is raised after the test, so only the first of a name gets into names.
  for (const TKonto* konto : data.KontoList)
    if (count[AnsiLowerCase(konto->KontoName)]++ == 0)
      names << konto->KontoName;
  QStringList accounts;
  for (const QString& name : names)
    if (const int times = count.value(AnsiLowerCase(name)); times > 1)
      accounts << QStringLiteral("\"%1\" (%2-mal)").arg(name).arg(times);
  QStringList special;
  // Unlike account names, these titles are compared exactly.
  for (const QString& title : {ZahlungenTitle, EmpfaengerTitle, KategorienTitle}) {
    const auto times = std::count_if(tf.TheTableList.begin(), tf.TheTableList.end(),
                                     [&](const TCSVTableList* t) { return t->TableName == title; });
    if (times > 1)
      special << QStringLiteral("\"%1\" (%2-mal)").arg(title).arg(times);
  }
  QStringList said;
  if (!accounts.isEmpty())
    said << QStringLiteral(
                "Mehrere Konten tragen denselben Namen: %1. Gezeigt und bebucht wird jeweils nur das erste; "
                "die anderen bleiben unverändert in der Datei. Um das nächste zu sehen, geben Sie dem ersten "
                "mit \"Kontoname ändern...\" einen anderen Namen.")
                .arg(accounts.join(QStringLiteral(", ")));
  if (!special.isEmpty())
    said << QStringLiteral(
                "Diese Tabellen kommen mehrfach vor: %1. Verwendet wird jeweils die letzte; die anderen "
                "bleiben unverändert in der Datei.")
                .arg(special.join(QStringLiteral(", ")));
  if (said.isEmpty())
    return QString();
  return QStringLiteral(
             "Die Kontendatei \"%1\" enthält Tabellen gleichen Namens, wie sie entstehen, wenn "
             "zwei Dateien aneinandergehängt werden.\n\n%2")
      .arg(QDir::toNativeSeparators(tf.Filename), said.join(QStringLiteral("\n\n")));
}

}  // namespace

QString DatabaseLockFileName(const QString& fileName) {
  // Beside the file itself, whatever link or path it was opened by.
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  const QFileInfo file(canonical.isEmpty() ? fileName : canonical);
  return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".tallibo-lock");
}

bool HoldsDatabaseLock(const TDataState& data, const QString& fileName) {
  if (!data.DatabaseLock || !data.DatabaseLock->IsLocked())
    return false;
  // The same lock file by whatever way its folder is reached: a folder bound to a second place
  // shows the lock held here under another path, and it is still this program's own.
  const FileStamp held = StampOf(data.DatabaseLock->FileName());
  const FileStamp wanted = StampOf(DatabaseLockFileName(fileName));
  // Device and inode decide when both lock files can be looked at; the comparison by path is left
  // for the case that one of them does not exist.
  if (held.exists && wanted.exists)
    return held.device == wanted.device && held.inode == wanted.inode;
  return QFileInfo(data.DatabaseLock->FileName()) == QFileInfo(DatabaseLockFileName(fileName));
}

// Has three outcomes: a lock; null with refusal filled, when another program holds the file; null
// with refusal untouched, when no lock can be made there at all. Callers therefore start with an
// empty refusal and test that text, not the pointer, to decide whether they must stop.
std::unique_ptr<TFileLock> LockDatabaseFile(const QString& fileName, QString* refusal) {
  auto lock = std::make_unique<TFileLock>(DatabaseLockFileName(fileName));
  switch (lock->TryLock()) {
    case TFileLock::Result::Locked:
      return lock;
    case TFileLock::Result::HeldElsewhere:
      if (refusal)
        *refusal = DatabaseInUseMessage(fileName, *lock);
      return nullptr;
    case TFileLock::Result::CannotLock:
      break;
  }
  return nullptr;
}

// Empty means that no other program is known to hold the file, which includes the case that this
// one holds it; hold is then left as it was. With hold the caller keeps the lock just taken, so
// the answer stays true while it works; without it the lock is dropped at the end of the block.
QString DatabaseInUseElsewhere(const TDataState& data, const QString& fileName,
                               std::unique_ptr<TFileLock>* hold) {
  QString refusal;
  if (!HoldsDatabaseLock(data, fileName)) {
    std::unique_ptr<TFileLock> lock = LockDatabaseFile(fileName, &refusal);
    if (hold)
      *hold = std::move(lock);
  }
  return refusal;
}

// Takes the lock of the file the database is to move to, while data keeps the lock of its present
// file. Until Commit both are held, so giving up in between leaves the open database locked as
// before. A file that cannot be locked at all does not stop the switch; only one held elsewhere
// does.
bool TDatabaseFileSwitch::Begin(TDataState& data, const QString& fileName) {
  held_ = HoldsDatabaseLock(data, fileName);
  if (!held_) {
    QString refusal;
    lock_ = LockDatabaseFile(fileName, &refusal);
    if (!refusal.isEmpty()) {
      Ui().ShowMessage(refusal);
      return false;
    }
  }
  // The target's state at this moment becomes the known one, so a later change by another program
  // can be told from it.
  data.Writer->SetKnownStamp(fileName, StampOf(fileName));
  return true;
}

void TDatabaseFileSwitch::Commit(TDataState& data) {
  // Moving the new lock in lets go of the lock on the former file. When the target was already
  // held, data's own lock is the right one and stays.
  if (!held_)
    data.DatabaseLock = std::move(lock_);
}

// Leaves tf and data empty and may be called again on an empty database, as LoadKontenDB does
// after a failed read. The order matters: the listeners are told while the tables still exist, the
// pending save ends while the lock is still held, and the bindings in data go before the tables
// they point to are deleted.
void ReleaseDatabase(TCSVTableFile& tf, TDataState& data) {
  if (data.ReleasingTables)
    data.ReleasingTables();
  // Its last write finishes, and is reported, before the file may be opened again or replaced.
  FinishPendingSave();
  // The text of its last save goes with it, and so does its lock: the file is free for others.
  data.Writer->TakeSpareBuffer();
  data.Writer->ForgetKnownStamps();
  data.DatabaseLock.reset();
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
  // The stored table comes before the categories found in bookings. As the list ignores case, an
  // entry "Auto" from the table keeps its spelling when a booking says "auto".
  if (const TCSVTableList* table = data.KategorienTable)
    for (int i = 0; i < table->DataList.Count(); ++i) data.KategorieList.Add(table->gfc(Field::Kategorie, i));
  CollectCategories(data, tf);
  // Collecting skips the transfer names, but the stored table may have brought some in, so they
  // are taken out at the end.
  RemoveTransferCategories(data.KategorieList);
  data.EmpfaengerList.Clear();
  FillPayeeList(data);
}

bool LoadKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fn, const QString& password) {
  // The lists of categories and payees are sorted in German once the file is read.
  StartLoadingGermanCollation();
  // Refused before anything is released: the database open now stays open.
  std::unique_ptr<TFileLock> lock;
  if (HoldsDatabaseLock(data, fn)) {
    // Moved out first, because ReleaseDatabase resets data.DatabaseLock; left there, the file
    // would be free for other programs between release and reading.
    lock = std::move(data.DatabaseLock);
  } else {
    QString refusal;
    lock = LockDatabaseFile(fn, &refusal);
    // Only a filled refusal stops the opening. A null lock without one means the file cannot be
    // locked there, and it is read all the same.
    if (!refusal.isEmpty()) {
      Ui().ShowMessage(refusal);
      // Cleared so that OpenKontenDB does not take this refusal for a wrong password and try
      // again.
      tf.LastLoadPasswordRefused = false;
      return false;
    }
  }
  ReleaseDatabase(tf, data);
  // Taken before reading, once its own last write is done: a file that changes while it is read
  // counts as changed by another program.
  const FileStamp read = StampOf(fn);
  bool loaded = false;
  try {
    loaded = tf.LoadFromFile(fn, password);
  } catch (const Exception& error) {
    Ui().ShowMessage(error.Message());
  }
  if (!loaded) {
    // Clears whatever a broken read left in tf; the lock taken above ends with this function.
    ReleaseDatabase(tf, data);
    return false;
  }
  tf.Filename = fn;
  tf.IsChanged = false;
  data.DatabaseLock = std::move(lock);
  data.Writer->SetKnownStamp(fn, read);
  BindDatabaseTables(tf, data);
  // The account used last is looked up by its exact name and the first match wins. Without a match
  // the current account stays as BindDatabaseTables left it.
  if (!data.LastKonto.isEmpty())
    for (TKonto* konto : data.KontoList)
      if (konto->KontoName == data.LastKonto) {
        data.CurrentKonto = konto;
        data.CurrentKontoTable = konto->csvlKonto;
        break;
      }
  ReloadDatabaseLists(tf, data);
  if (const QString said = SameNamesMessage(tf, data); !said.isEmpty())
    Ui().ShowMessage(said);
  return true;
}

bool OpenKontenDB(TCSVTableFile& tf, TDataState& data, const QString& fn, const QString& password) {
  // A wrong password would otherwise leave the window empty; Abbrechen gives up.
  QString known = password;
  // Only a refused password leads to another try, and that one starts with an empty password so
  // the refused one is not used again. Every other failure ends the loop.
  while (!LoadKontenDB(tf, data, fn, known)) {
    if (!tf.LastLoadPasswordRefused)
      return false;
    known.clear();
  }
  return true;
}

// The new account has exactly one record, the opening one, which IsUnusedNewDatabase counts on.
// Saving is left to the caller; only tf.IsChanged is set.
TKonto* AddNewKonto(TCSVTableFile& tf, TDataState& data, const QString& title, TDateTime today) {
  TCSVTableList* table = NewKontoTable(title);
  tf.AddTable(table);
  TKonto* konto = AppendKonto(data, table);
  AddOpeningRecord(*table, today);
  data.KontoFileName = title;
  tf.IsChanged = true;
  return konto;
}

// Each table is held twice: tf owns and deletes it, data only points to it.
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
  // The first file that exists wins. The data folder leads, because SaveStdCategories writes the
  // user's own list there, and it has to come before the lists supplied with the program.
  const QStringList candidates{QDir(dataDir).filePath(StdKatFileName),
                               QDir(resourcesDir).filePath(StdKatFileName),
                               QDir(programDir).filePath(KatVorgabeFileName)};
  for (const QString& candidate : candidates)
    if (QFileInfo(candidate).isFile())
      return candidate;
  return QString();
}

void LoadDefaultCategories(TDataState& data, const QString& file) {
  // Tested before the list is cleared, so that without a readable file the categories stay as they
  // are.
  if (file.isEmpty() || !QFileInfo(file).isReadable())
    return;
  data.KategorieList.Clear();
  for (const QString& line : ReadTextLines(file)) data.KategorieList.Add(line);
  RemoveTransferCategories(data.KategorieList);
}

void FillCategoryTable(TDataState& data) {
  if (!data.KategorienTable)
    return;
  // Appends one record per list entry and does not look at records already there, so it belongs on
  // a table just created; a second call would store each category twice.
  for (int i = 0; i < data.KategorieList.Count(); ++i) {
    const int idx = data.KategorienTable->AddNewRecord();
    data.KategorienTable->sfc(Field::Kategorie, data.KategorieList[i], idx);
  }
}

bool SaveStdCategories(TDataState& data) {
  QStringList working = data.KategorieList.ToQStringList();
  QSet<QString> held;
  // held has the lower-case forms for the comparison, working the texts as they will be written.
  // With "Auto" in the list, a booking on "auto" adds nothing, while "Miete" in twelve bookings is
  // added once, at the end.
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
  // The file is written before the list in memory is touched, so a failed write leaves the list as
  // it was.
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
  // Comes first because it clears the file name, the lock and both lists, which the next steps set
  // anew. The category table has to exist before FillCategoryTable, which does nothing without
  // one.
  ReleaseDatabase(tf, data);
  tf.Filename = fileName;
  ClaimNewDatabaseFile(data, fileName);
  AddNewKonto(tf, data, FirstKontoTitle, today);
  CreateDefaultTables(tf, data);
  LoadDefaultCategories(data, categoriesFile);
  FillCategoryTable(data);
  data.NewKontoName = FirstKontoTitle;
}

// True only while nothing has been entered: one account still under its first name, no planned
// payments, no payees, and the opening record as the single booking with no amount or a zero one.
// Categories are not looked at, since a new database is already filled with the default ones.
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
         table->gfc(Field::Buchungstext, 0) == OpeningRecordText && table->gfc(Field::Aus, 0).isEmpty() &&
         (ein.isEmpty() || TMoney::FromText(ein) == TMoney());
}

QString DefaultDatabaseFileName(const QString& dataDir) {
  const QString fileName = dataDir + "/" + DefaultDatabaseName;
  // An existing file of the default name is never chosen; the new database gets a free name beside
  // it.
  return QFileInfo::exists(fileName) ? UniqueFileName(fileName) : fileName;
}

QString ForbiddenNameCharsError(const QString& name) {
  // The dot is refused as well, so a name typed with its extension, such as "Haus.dbKonto", does
  // not get the extension twice.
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
  // The path is handed out only when the name is accepted; after an error fileName keeps its old
  // content.
  if (fileName)
    *fileName = target;
  return QString();
}

QStringList OldKontoFiles(const QString& dataDir) {
  const QDir dir(dataDir);
  QStringList files;
  // Sorted by name, which fixes the order of the converted accounts and the file SelectStartKonto
  // falls back on.
  for (const QString& name : dir.entryList({QStringLiteral("*") + KontoExtension}, QDir::Files, QDir::Name))
    files << dir.filePath(name);
  return files;
}

void ConvertOldData(TCSVTableFile& tf, TDataState& data, const QString& dataDir,
                    const QString& categoriesFile, TDateTime today) {
  ReleaseDatabase(tf, data);
  tf.Filename = DefaultDatabaseFileName(dataDir);
  ClaimNewDatabaseFile(data, tf.Filename);
  // An old file that cannot be read has been reported by ReadOldTable and is passed over; the
  // others are still converted. The old files are only read here.
  for (const QString& file : OldKontoFiles(dataDir))
    if (TCSVTableList* table = ReadOldTable(file, QFileInfo(file).fileName(), KontoFieldList())) {
      tf.AddTable(table);
      AppendKonto(data, table);
    }
  if (data.KontoList.isEmpty())
    AddNewKonto(tf, data, FirstKontoTitle, today);

  const QString oldZahlungen = dataDir + "/" + OldZahlungenFileName;
  data.ZahlungenTable = QFileInfo::exists(oldZahlungen)
                            ? ReadOldTable(oldZahlungen, ZahlungenTitle, ZahlungenFieldList)
                            : nullptr;
  // Null stands both for a missing old file and for an unreadable one; either way the database
  // gets an empty payments table.
  if (!data.ZahlungenTable)
    data.ZahlungenTable = NewZahlungenTable();
  tf.AddTable(data.ZahlungenTable);

  data.EmpfaengerTable = NewEmpfaengerTable();
  const QString oldEmpfaenger = dataDir + "/" + OldEmpfaengerFileName;
  for (const QString& line : ReadTextLines(oldEmpfaenger)) {
    if (Trim(line).isEmpty())
      continue;
    // List and table are filled side by side, so the payees are there at once without a reload.
    data.EmpfaengerList.Add(line);
    data.EmpfaengerTable->sfc(Field::Name, line, data.EmpfaengerTable->AddNewRecord());
  }
  tf.AddTable(data.EmpfaengerTable);

  data.KategorienTable = NewKategorienTable();
  tf.AddTable(data.KategorienTable);
  // Needs the category table created just above, as FillCategoryTable copies the list into it.
  LoadDefaultCategories(data, categoriesFile);
  FillCategoryTable(data);
  tf.IsChanged = true;
}

StartupOpen OpenDatabaseAtStart(TCSVTableFile& tf, TDataState& data, const QString& categoriesFile,
                                TDateTime today) {
  // The order of the questions decides: old data is converted before anything else counts, and a
  // database the user closed stays closed even if its file exists.
  if (!data.IsConvertedToVersion3) {
    ConvertOldData(tf, data, data.Datapath, categoriesFile, today);
    return StartupOpen::Converted;
  }
  if (data.ClosedByUser)
    return StartupOpen::Closed;
  const QString last = data.LastKontenDBFile;
  if (!last.isEmpty() && QFileInfo::exists(last)) {
    // A file that exists but does not open gives Failed, and no new database is put in its place.
    // A new one is made only when no last file is known, or when it is gone, which is said first.
    return OpenKontenDB(tf, data, last) ? StartupOpen::Opened : StartupOpen::Failed;
  }
  if (!last.isEmpty())
    Ui().ShowMessage(QStringLiteral("Die zuletzt geöffnete Kontendatei \"%1\" wurde nicht gefunden.\n"
                                    "Es wird eine neue Kontendatei angelegt.")
                         .arg(last));
  NewKontenDB(tf, data, DefaultDatabaseFileName(data.Datapath), categoriesFile, today);
  return StartupOpen::Created;
}

TKonto* SelectKonto(TDataState& data, const QString& name) {
  // Worked out before LastKonto is written, since SelectStartKonto passes data.LastKonto itself as
  // name. The name may be a file title too, and case does not count; without a match the selection
  // stays as it was.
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
  // Each part shows only when it has a value: BLZ 12345678 and Nummer 4711 give " BLZ: 12345678
  // Konto: 4711", and with neither the caption is empty.
  if (!value("BLZ").isEmpty())
    text = " BLZ: " + value("BLZ");
  if (!value("Nummer").isEmpty())
    text += " Konto: " + value("Nummer");
  info.Caption = text;
  // The stored value keeps its line breaks as character 2; they become real ones for the hint.
  const QString infoText = QString(value("Info")).replace(QChar(2), QChar('\n'));
  info.Hint = value("Bankname");
  // The bank name leads and the info follows after a comma; if one of them is missing, the other
  // stands alone.
  if (info.Hint.isEmpty())
    info.Hint = infoText;
  else if (!infoText.isEmpty())
    info.Hint += ", " + infoText;
  return info;
}

// KontoFileName becomes the last file's name within the data folder or, if no such file exists,
// the first old account file. It chooses the account only when no LastKonto is remembered;
// otherwise the remembered name decides.
void SelectStartKonto(TDataState& data, const QString& lastFile, const QStringList& oldKontoFiles) {
  data.KontoFileName = data.Datapath + "/" + QFileInfo(lastFile).fileName();
  if (!QFileInfo::exists(data.KontoFileName) && !oldKontoFiles.isEmpty())
    data.KontoFileName = oldKontoFiles.first();
  if (data.LastKonto.isEmpty() && !data.KontoFileName.isEmpty())
    SelectKonto(data, QFileInfo(data.KontoFileName).fileName());
  else
    SelectKonto(data, data.LastKonto);
}
