/*
 * Finds the backup copies of a database, deletes or encrypts them, and swaps restored content in
 * for the database with a way back. The register file in the backup folder says which database a
 * copy belongs to; the search drops lines of vanished copies from it, and a deletion takes out the
 * lines of the deleted copy. Encrypting works on whatever the search returns. TRestoreSwap
 * remembers the target and the kept old file between Place and Undo, so Undo belongs only after a
 * Place that returned true.
 */
#include "output/BackupRestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>

#include "output/FmxUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/SaveFile.h"
#include "store/AutoBackup.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"

namespace {

// Makes paths comparable as text: "/data/x/../a.dbKonto" becomes "/data/a.dbKonto". Symbolic links
// are not followed, and the file need not exist.
QString CleanPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString RegisterPath(const QString& backupFolder) {
  return backupFolder + "/" + BackupRegisterName;
}

TFileInfo DescribeCopy(const QString& path, const QString& database) {
  const QFileInfo file(path);
  TFileInfo info;
  info.SrcFile = file.fileName();
  info.SrcPath = IncludeTrailingSlash(file.absolutePath());
  info.srcSize = file.size();
  info.srcdt = FileDateTime(path);
  info.SrcDate = FormatDateTime("dd.mm.yyyy", info.srcdt);
  info.SrcTime = FormatDateTime("hh:nn", info.srcdt);
  // At most three letters in lower case: "dbKonto" becomes "dbk".
  info.FileType = file.suffix().left(3).toLower();
  info.Database = database;
  return info;
}

}  // namespace

// Year first and fixed widths make text order the order of time, as in "2024030514:07,". Copies of
// the same minute are ordered by name, then by path.
QString TFileInfo::SortKey() const {
  return FormatDateTime("yyyymmddhh:nn", srcdt) + "," + SrcFile + "," + SrcPath;
}

// The tests run from coarse to fine and the first objection is returned: "a.dbKonto" fails for its
// missing path, "/data/a" for its missing ending.
QString BackupSearchInputError(const QString& name) {
  if (name.isEmpty())
    return QStringLiteral(
        "Sie müssen zunächst einen Dateinamen (incl. Pfad) in die obige Textzeile eingeben. Der Pfad muss "
        "existieren, die Datei nicht zwingend. Der Dateiname muss aber mit dem Namen einer zuvor "
        "bearbeiteten "
        "Datei übereinstimmen.");
  if (!name.contains('/'))
    return QStringLiteral("Sie müssen auch eine Pfadangaben machen.");
  if (QFileInfo(name).suffix().isEmpty())
    return QStringLiteral("Sie müssen auch eine Dateiendung (.dbKonto) angeben!");
  return {};
}

QString BackupFolder(const QString& backupPath, const QString& progDataDir) {
  return backupPath.isEmpty() ? DefaultBackupPath(progDataDir) : backupPath;
}

// Follows symbolic links where the path exists. canonicalFilePath is empty for a path that does
// not, and the cleaned absolute path stands in.
QString ResolvedPath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool InBackupFolder(const QString& fileName, const QString& backupFolder) {
  if (backupFolder.isEmpty())
    return false;
  const QString backup = ResolvedPath(backupFolder);
  // The folder is resolved rather than the file, because a file about to be saved may not exist
  // yet.
  const QString folder = ResolvedPath(QFileInfo(fileName).absolutePath());
  // The added slash keeps a neighbour out: "/b/Backup2" starts with "/b/Backup" but does not lie
  // in it.
  return folder == backup || folder.startsWith(backup + u'/');
}

QString RefusedSaveAsTarget(const QString& fileName, const QString& backupFolder) {
  if (!InBackupFolder(fileName, backupFolder))
    return {};
  return QStringLiteral(
             "Der Ordner \"%1\" enthält die Sicherungskopien; dorthin wird die Kontendatei nicht "
             "gespeichert. Bitte wählen Sie einen anderen Ordner.")
      .arg(backupFolder);
}

QList<TFileInfo> FindBackupCopies(const QString& database, const QString& backupFolder) {
  const QString registerPath = RegisterPath(backupFolder);
  const QString wanted = CleanPath(database);
  // A register line could name any file; only copies inside the backup folder are offered.
  const QString inside = CleanPath(backupFolder) + "/";
  QStringList reg = LoadBackupRegister(registerPath);
  QList<TFileInfo> copies;
  bool dropped = false;
  // Runs backwards so that removeAt shifts only lines already visited.
  for (int i = reg.size() - 1; i >= 0; --i) {
    const auto [copy, owner] = SplitBackupRegisterLine(reg[i]);
    if (copy.isEmpty())
      continue;
    // This comes before the owner is looked at, so lines of vanished copies go whichever database
    // they belong to.
    if (!QFileInfo(copy).isFile()) {
      reg.removeAt(i);
      dropped = true;
      continue;
    }
    if (owner.isEmpty() || CleanPath(owner) != wanted || !CleanPath(copy).startsWith(inside))
      continue;
    copies << DescribeCopy(copy, owner);
  }
  if (dropped)
    SaveBackupRegister(registerPath, reg);
  // A copy made just before the program was stopped may have missed its register line. Such a
  // copy under the database's own name is offered only where it can be nobody else's: the register
  // knows this database and no other database of its name. Without that (a register lost or
  // emptied, another database of the same name backed up there) a copy without a line could be the
  // other's, and is not offered.
  const QString name = QFileInfo(database).fileName();
  // Both answers come from the register as pruned above: a database whose registered copies have
  // all vanished no longer counts as known, and no copies without a line are offered for it.
  bool knowsThis = false;
  bool knowsAnotherOfTheName = false;
  QSet<QString> registered;
  for (const QString& line : reg) {
    const auto [copy, owner] = SplitBackupRegisterLine(line);
    registered.insert(CleanPath(copy));
    if (owner.isEmpty())
      continue;
    if (CleanPath(owner) == wanted)
      knowsThis = true;
    else if (QFileInfo(owner).fileName() == name)
      knowsAnotherOfTheName = true;
  }
  if (knowsThis && !knowsAnotherOfTheName) {
    // 1 January 2024 was a Monday, so the days 1 to 7 give each weekday once. With the day folder
    // and its 24 hour folders, 25 places a day are tried, 175 in all.
    for (int day = 1; day <= 7; ++day) {
      const QString dayFolder = inside + BackupWeekdayName(QDate(2024, 1, day));
      QStringList folders{dayFolder};
      for (int hour = 0; hour < 24; ++hour) folders << dayFolder + "/" + BackupHourFolderName(hour);
      for (const QString& folder : folders) {
        const QString copy = folder + "/" + name;
        // The path built here can be compared with the cleaned register paths because it starts
        // from the cleaned backup folder. Without this test a registered copy would be listed
        // twice.
        if (!registered.contains(copy) && QFileInfo(copy).isFile())
          copies << DescribeCopy(copy, database);
      }
    }
  }
  // The larger key goes first, which puts the newest copy at the top.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const TFileInfo& a, const TFileInfo& b) { return a.SortKey() > b.SortKey(); });
  return copies;
}

bool DeleteBackupCopy(const TFileInfo& copy, const QString& backupFolder, QString* cause) {
  const QString path = copy.FullName();
  QFile file(path);
  // Cleared so that an error left by an earlier call is not reported as the cause.
  errno = 0;
  // A file that is already gone counts as deleted, and its register line is still removed below.
  // If removing fails, the register stays untouched and the copy can still be found.
  if (file.exists() && !file.remove()) {
    if (cause)
      *cause = FileErrorCause(errno, file.error());
    return false;
  }
  const QString registerPath = RegisterPath(backupFolder);
  QStringList reg = LoadBackupRegister(registerPath);
  const QString cleaned = CleanPath(path);
  const auto removed = reg.removeIf(
      [&](const QString& line) { return CleanPath(SplitBackupRegisterLine(line).Copy) == cleaned; });
  if (removed > 0)
    SaveBackupRegister(registerPath, reg);
  return true;
}

// An empty list means that nothing failed, or that there was nothing to do: no new password, or
// one with the same key as the old. A copy that fails adds its message and the others are still
// tried.
QStringList EncryptBackupCopies(const QString& database, const QString& backupFolder,
                                const QString& oldPassword, const QString& newPassword) {
  QStringList failures;
  if (newPassword.isEmpty() || SamePasswordKey(oldPassword, newPassword))
    return failures;
  for (const TFileInfo& copy : FindBackupCopies(database, backupFolder))
    if (const QString failure = EncryptBackupCopy(copy.FullName(), oldPassword, newPassword);
        !failure.isEmpty())
      failures << failure;
  return failures;
}

QString KeptDatabaseName(const QString& target, TDateTime now) {
  const QFileInfo file(target);
  const QString ext = file.suffix().isEmpty() ? QString() : "." + file.suffix();
  // The bracket stays open so that a number can go inside it: "a (vor Wiederherstellung 2024-03-05
  // 14-07).dbKonto" is followed by "a (vor Wiederherstellung 2024-03-05 14-07 2).dbKonto" when the
  // first name is taken.
  const QString stem = file.absolutePath() + "/" + file.completeBaseName() + " (vor Wiederherstellung " +
                       FormatDateTime("yyyy-mm-dd hh-nn", now);
  QString name = stem + ")" + ext;
  for (int n = 2; QFileInfo::exists(name); ++n) name = stem + QStringLiteral(" %1)").arg(n) + ext;
  return name;
}

bool TRestoreSwap::Place(const QByteArray& content, const QString& target, TDateTime now) {
  target_ = target;
  Kept.clear();
  Error.clear();
  QString cause;
  // The old file is copied before anything is written, and a failed copy ends the restore with the
  // target untouched. With no old file Kept stays empty, which tells Undo to remove the target
  // instead of copying back.
  if (QFileInfo::exists(target)) {
    const QString kept = KeptDatabaseName(target, now);
    if (!CopyFileTo(target, kept, &cause)) {
      Error = QStringLiteral(
                  "Die bisherige Datei \"%1\" konnte nicht gesichert werden: %2 Es wurde nichts geändert.")
                  .arg(target, cause);
      return false;
    }
    Kept = kept;
  }
  if (!WriteFileSafely(target, content, &cause)) {
    Error = QStringLiteral(
                "Die Sicherungskopie konnte nicht nach \"%1\" geschrieben werden: %2 Es wurde nichts "
                "geändert.")
                .arg(target, cause);
    if (!Kept.isEmpty())
      QFile::remove(Kept);
    Kept.clear();
    return false;
  }
  return true;
}

bool TRestoreSwap::Undo() {
  // Kept is also empty after a failed Place and after a successful Undo; calling Undo then would
  // delete the file at the target.
  if (Kept.isEmpty()) {
    QFile restored(target_);
    errno = 0;
    // A restored file that has vanished by itself is as good as removed.
    if (restored.remove() || !restored.exists())
      return true;
    Error = QStringLiteral("Die wiederhergestellte Datei \"%1\" konnte nicht entfernt werden: %2")
                .arg(target_, FileErrorCause(errno, restored.error()));
    return false;
  }
  QString cause;
  // The kept file is deleted only once it has been copied back. On failure Kept still names it, so
  // the message can point to it and Undo can be tried again.
  if (!CopyFileTo(Kept, target_, &cause)) {
    Error = QStringLiteral(
                "Die bisherige Datei konnte nicht zurückgeschrieben werden: %1 Sie liegt als \"%2\" bereit.")
                .arg(cause, Kept);
    return false;
  }
  QFile::remove(Kept);
  Kept.clear();
  return true;
}
