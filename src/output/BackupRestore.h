#pragma once
// Finding the automatic backup's copies of a database and putting one of them in its place.
//
// The copies are found through the backup's register ("TalliboAutobackup.dat" in the backup
// folder): each line names a copy and the database it was made from. Only copies that lie in the
// backup folder and belong to the database asked for are listed, so a copy of a database of the
// same name from another folder is never offered, and a copy only ever goes back to the database
// the register names for it.

#include <QByteArray>
#include <QList>
#include <QString>

#include "rtl/DateTime.h"

// One backup copy found.
struct TFileInfo {
  QString SrcFile;  // the copy's file name
  QString SrcPath;  // its folder, ending with "/"
  QString SrcTime;  // modification time "hh:mm"
  QString SrcDate;  // modification date "dd.mm.yyyy"
  qint64 srcSize = 0;
  TDateTime srcdt = 0;
  QString FileType;  // the extension without its dot, at most 3 characters, lower case
  QString Database;  // the database the register names for the copy

  QString FullName() const { return SrcPath + SrcFile; }
  // "yyyymmddhh:mm,name,folder": the copies are ordered by it.
  QString SortKey() const;
};

// The German message for a name that cannot be searched for; empty when it is fine.
QString BackupSearchInputError(const QString& name);

// The backup folder in use: backupPath, or the default below the program data folder.
QString BackupFolder(const QString& backupPath, const QString& progDataDir);

// The path a name stands for, links resolved as far as the path exists.
QString ResolvedPath(const QString& path);
// Whether fileName lies in the backup folder or below it: a file written there could replace a
// copy the user falls back on.
bool InBackupFolder(const QString& fileName, const QString& backupFolder);
// Why the open database is not saved under fileName (German), or empty: never into the backup
// folder.
QString RefusedSaveAsTarget(const QString& fileName, const QString& backupFolder);

// The copies of database, newest first. Register lines whose copies are gone are dropped from
// the register. A copy under the database's own name in a weekday or hour folder that no register
// line names (the program stopped between the copy and its line) is listed as well, but only while
// the register knows this database and no other database of the same name.
QList<TFileInfo> FindBackupCopies(const QString& database, const QString& backupFolder);

// Deletes a copy and its register line. False when the file is still there, with the German cause
// in `cause`.
bool DeleteBackupCopy(const TFileInfo& copy, const QString& backupFolder, QString* cause = nullptr);

// After the database's password was set or changed: rewrites its backup copies encrypted with
// newPassword, each keeping its time, so no copy stays readable without it. A copy readable without
// a password or with oldPassword is rewritten; one protected by another password stays as it is.
// A password removed or set again as it was rewrites nothing. Returns the German messages of the
// copies that could not be rewritten.
QStringList EncryptBackupCopies(const QString& database, const QString& backupFolder,
                                const QString& oldPassword, const QString& newPassword);

// Puts the content of a copy in place of its database file. The file being replaced is first
// copied beside it under a dated name, "<name> (vor Wiederherstellung yyyy-mm-dd hh-nn).<ext>",
// and stays there after a restore, so the work done since the copy is never lost.
class TRestoreSwap {
 public:
  // content: the copy as read before anything was closed or saved. False (nothing changed, Error
  // says why) when the replaced file could not be kept or the content could not be written.
  bool Place(const QByteArray& content, const QString& target, TDateTime now);
  // Puts the replaced file back (or removes the restored one when there was none before).
  bool Undo();

  QString Kept;   // where the replaced file is kept; empty when there was none
  QString Error;  // German message of the last failure

 private:
  QString target_;
};

// The name the replaced database is kept under: beside it, dated, not taken yet.
QString KeptDatabaseName(const QString& target, TDateTime now);
