#include "store/AutoBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "rtl/Exceptions.h"
#include "rtl/SaveFile.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"

QString BackupWeekdayName(const QDate& date) {
  static const char* const names[] = {"Montag",  "Dienstag", "Mittwoch", "Donnerstag",
                                      "Freitag", "Samstag",  "Sonntag"};
  return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

QString BackupHourFolderName(int hour) {
  return TwoDigitText(hour) + "00-Uhr";
}

QString DefaultBackupPath(const QString& progDataDir) {
  return progDataDir + "/TalliboBackup";
}

QStringList LoadBackupRegister(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};  // missing or unreadable: counts as empty
  return DecodeLines(f.readAll());
}

bool SaveBackupRegister(const QString& path, const QStringList& lines, QString* cause) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + '\n';
  return WriteFileSafely(path, bytes, cause);
}

namespace {

// Whether line is copy's line: copy, "=", then the database. A longer copy name that begins with
// copy and "=" is another copy's line: its rest after that "=" is no full path.
bool IsLineOf(const QString& line, const QString& copy) {
  if (line.size() <= copy.size() || line[copy.size()] != u'=' ||
      AnsiLowerCase(line.left(copy.size())) != AnsiLowerCase(copy))
    return false;
  const QString database = line.mid(copy.size() + 1);
  return QDir::isAbsolutePath(database) || !database.contains(u'=');
}

}  // namespace

BackupRegisterLine SplitBackupRegisterLine(const QString& line) {
  qsizetype fullPath = -1;
  for (qsizetype eq = line.indexOf(u'='); eq >= 0; eq = line.indexOf(u'=', eq + 1)) {
    if (!QDir::isAbsolutePath(line.mid(eq + 1)))
      continue;
    if (QFileInfo(line.left(eq)).isFile())
      return {line.left(eq), line.mid(eq + 1)};
    if (fullPath < 0)
      fullPath = eq;
  }
  const qsizetype at = fullPath >= 0 ? fullPath : line.indexOf(u'=');
  if (at < 0)
    return {line, QString()};
  return {line.left(at), line.mid(at + 1)};
}

QString RegisteredDatabase(const QStringList& reg, const QString& copy) {
  for (const QString& line : reg)
    if (IsLineOf(line, copy))
      return line.mid(copy.size() + 1);
  return QString();
}

void SetRegisteredDatabase(QStringList& reg, const QString& copy, const QString& database) {
  for (QString& line : reg)
    if (IsLineOf(line, copy)) {
      line = copy + "=" + database;
      return;
    }
  reg << copy + "=" + database;
}

QString EncryptBackupCopy(const QString& path, const QString& oldPassword, const QString& newPassword) {
  // A copy under a password not known here is protected already: nobody is asked for it.
  const PasswordPrompt unknownPassword = [](const QString&) { return std::optional<QString>(); };
  QFile file(path);
  errno = 0;
  QByteArray bytes;
  if (file.open(QIODevice::ReadOnly))
    bytes = file.readAll();
  if (!file.isOpen() || file.error() != QFileDevice::NoError)
    return QStringLiteral("Die Sicherungskopie \"%1\" kann nicht gelesen werden: %2")
        .arg(path, FileErrorCause(errno, file.error()));
  file.close();
  const DecodedTableFile decoded = DecodeTableFileBytes(bytes, path, oldPassword, unknownPassword);
  if (decoded.status == DecodedTableFile::Status::Cancelled ||
      decoded.status == DecodedTableFile::Status::WrongPassword ||
      (decoded.status == DecodedTableFile::Status::Ok && decoded.encrypted &&
       SamePasswordKey(decoded.password, newPassword)))
    return QString();
  if (decoded.status != DecodedTableFile::Status::Ok)
    return QStringLiteral("Die Sicherungskopie \"%1\" ist beschädigt: %2").arg(path, decoded.message);
  const QDateTime taken = QFileInfo(path).lastModified();
  QString cause;
  try {
    const QByteArray encrypted =
        EncodeTableFileBytes(QByteArray("\xEF\xBB\xBF") + decoded.text, decoded.compressed, newPassword);
    if (!WriteFileSafely(path, encrypted, &cause))
      return QStringLiteral("Die Sicherungskopie \"%1\" konnte nicht verschlüsselt werden: %2")
          .arg(path, cause);
  } catch (const Exception& error) {
    return QStringLiteral("Die Sicherungskopie \"%1\" konnte nicht verschlüsselt werden: %2")
        .arg(path, error.Message());
  }
  // The copy's time says when it was taken: the restore lists it so, the backup decides by it.
  QFile rewritten(path);
  if (rewritten.open(QIODevice::ReadWrite))
    rewritten.setFileTime(taken, QFileDevice::FileModificationTime);
  return QString();
}

namespace {

QString FolderFailure(const QString& folder) {
  const int error = errno;
  return QStringLiteral("Der Sicherungsordner \"%1\" konnte nicht angelegt werden: %2")
      .arg(folder, FileErrorCause(error == 0 ? ENOENT : error));
}

// The copy's name in folder: the database's own name, or the clash name when the register
// gives this target to a database of the same name from another folder. Folders that differ only
// in where their "/" stand give one clash name: a number tells their copies apart.
QString TargetFor(const QString& folder, const QString& source, const QStringList& reg) {
  const auto takenByAnother = [&](const QString& target) {
    const QString owner = RegisteredDatabase(reg, target);
    return !owner.isEmpty() && owner != source;
  };
  const QString name = QFileInfo(source).fileName();
  QString target = folder + "/" + name;
  if (!takenByAnother(target))
    return target;
  QString sourceFolder = QFileInfo(source).absolutePath();
  sourceFolder.remove('/').remove(':').remove('\\');
  target = folder + "/" + sourceFolder + "-" + name;
  for (int n = 2; takenByAnother(target); ++n)
    target = folder + "/" + sourceFolder + "-" + QString::number(n) + "-" + name;
  return target;
}

class BackupRun {
 public:
  BackupRun(const QString& source, const QString& password, const QDateTime& now, BackupOutcome& outcome,
            QStringList& reg)
      : source_(source), password_(password), now_(now), outcome_(outcome), reg_(reg) {}

  // Copies when `due` says the existing copy is out of date (or there is none).
  void Copy(const QString& folder, const std::function<bool(const QDateTime&)>& due) {
    errno = 0;
    if (!QDir().mkpath(folder)) {
      outcome_.Errors << FolderFailure(folder);
      return;
    }
    const QString target = TargetFor(folder, source_, reg_);
    const QFileInfo existing(target);
    if (existing.exists() && !due(existing.lastModified()))
      return;
    if (!QFileInfo::exists(source_))
      return;
    QString cause;
    if (!CopyFileTo(source_, target, &cause)) {
      outcome_.Errors << QStringLiteral("Die Sicherungskopie \"%1\" konnte nicht geschrieben werden: %2")
                             .arg(target, cause);
      return;
    }
    // The copy carries the time it was made, by the program's clock, so "already copied today"
    // means the same on every run.
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite))
      copy.setFileTime(now_, QFileDevice::FileModificationTime);
    copy.close();
    // A database protected since its last write still lies on disk without the password: its copy
    // gets it now, so no copy made after the password was set can be read without it.
    if (!password_.isEmpty())
      if (const QString failure = EncryptBackupCopy(target, QString(), password_); !failure.isEmpty())
        outcome_.Errors << failure;
    SetRegisteredDatabase(reg_, target, source_);
    outcome_.Copies << target;
  }

 private:
  QString source_;
  QString password_;
  QDateTime now_;
  BackupOutcome& outcome_;
  QStringList& reg_;
};

}  // namespace

BackupOutcome AutoBackup(const QString& source, const BackupSettings& settings, const QString& progDataDir,
                         const QDateTime& now, const QString& password) {
  BackupOutcome outcome;
  const QString base = settings.BackupPath.isEmpty() ? DefaultBackupPath(progDataDir) : settings.BackupPath;
  errno = 0;
  if (!QDir().mkpath(base)) {
    outcome.Errors << FolderFailure(base);
    return outcome;
  }
  const QString registerPath = base + "/" + BackupRegisterName;
  RemoveStaleTemporaryCopies(registerPath);
  QStringList reg = LoadBackupRegister(registerPath);
  const QStringList registerBefore = reg;
  BackupRun run(source, password, now, outcome, reg);
  const QString dayFolder = base + "/" + BackupWeekdayName(now.date());

  if (settings.SevenDaysBackup)
    run.Copy(dayFolder, [&](const QDateTime& modified) { return modified.date() != now.date(); });
  if (settings.TwentyfourHourBackup) {
    const QString hourFolder = dayFolder + "/" + BackupHourFolderName(now.time().hour());
    run.Copy(hourFolder, [&](const QDateTime& modified) {
      return modified.date() != now.date() || modified.time().hour() != now.time().hour();
    });
  }
  // Written only when a copy changed it: a run that copied nothing has nothing to record.
  QString cause;
  if (reg != registerBefore && !SaveBackupRegister(registerPath, reg, &cause))
    outcome.Errors << QStringLiteral("Das Sicherungsverzeichnis \"%1\" konnte nicht geschrieben werden: %2")
                          .arg(registerPath, cause);
  return outcome;
}
