#pragma once
// The automatic backup: before the database is saved, the file as it lies on disk is copied into
// a folder per weekday (a ring of seven) and, when switched on, into a folder per hour inside it
// (a ring of 7 x 24). A register "TalliboAutobackup.dat" in the backup folder records which
// database each copy belongs to, so databases of the same name from different folders do not
// overwrite each other's copies.

#include <QDateTime>
#include <QString>
#include <QStringList>

struct BackupSettings {
  QString BackupPath;  // [Options] "TalliboAutoBackupPath"; empty: program data folder + "/TalliboBackup"
  bool SevenDaysBackup = true;
  bool TwentyfourHourBackup = false;
};

struct BackupOutcome {
  QStringList Copies;  // the copies written
  QStringList Errors;  // German messages, one per failure; the save goes on regardless
};

inline const QString BackupRegisterName = QStringLiteral("TalliboAutobackup.dat");

// The register's lines (copy=database); a missing or unreadable register counts as empty. The
// restore reads and tidies it too.
QStringList LoadBackupRegister(const QString& path);
bool SaveBackupRegister(const QString& path, const QStringList& lines, QString* cause = nullptr);

// A register line split into the copy and the database it was made from. A file or folder name may
// hold "=" itself: the line splits where the database part is a full path and the copy part a file
// that exists, else where the database part is a full path, else at the first "=".
struct BackupRegisterLine {
  QString Copy;
  QString Database;  // empty when the line has no "="
};
BackupRegisterLine SplitBackupRegisterLine(const QString& line);
// The database the register names for copy, or an empty text (letter case of copy not counted).
QString RegisteredDatabase(const QStringList& reg, const QString& copy);
// Names database as the source of copy: replaces copy's line, or adds one.
void SetRegisteredDatabase(QStringList& reg, const QString& copy, const QString& database);

// German weekday names, Monday first; the restore looks for exactly these folders.
QString BackupWeekdayName(const QDate& date);
// The hour folder inside a weekday folder: "0900-Uhr".
QString BackupHourFolderName(int hour);
// The folder used when no backup path is set.
QString DefaultBackupPath(const QString& progDataDir);

// Copies source into the weekday and hour folders as due at `now`. A missing source (a database
// never saved yet) is not copied. password: the database's password; a copy of a file on disk that
// does not have it yet (protected since its last write) is encrypted with it. Never throws: failures
// come back as messages.
BackupOutcome AutoBackup(const QString& source, const BackupSettings& settings, const QString& progDataDir,
                         const QDateTime& now, const QString& password = QString());

// Rewrites the backup copy at path encrypted with newPassword when it reads without a password or
// with oldPassword, keeping its time; a copy under another password, or under newPassword already,
// stays as it is. Returns the German message of a failure, else an empty text.
QString EncryptBackupCopy(const QString& path, const QString& oldPassword, const QString& newPassword);
