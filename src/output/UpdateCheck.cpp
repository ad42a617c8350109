/*
 * Works out whether a newer program version is on offer and brings its disk image onto the disk.
 * ReadUpdateProgram builds the address, FetchCheckFile loads the bytes, ParseCheckFile splits them
 * into an OfferedUpdate, and IsNewerVersion and OfferWanted judge it; ImageUrl and ImageTarget
 * then supply the two addresses DownloadFile needs. The network access itself is passed in as a
 * FetchFunction, and both fetching functions ask RefusedUrlCause before they call it. No state is
 * kept between calls: what must last goes into the settings section named by Updates.
 */
#include "output/UpdateCheck.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "rtl/SaveFile.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"

namespace {
const QString Updates = QStringLiteral("Updates");
// Counted in characters of the decoded text, not in bytes of the file.
constexpr int MaxValueLength = 200;
constexpr int MaxInfoLength = 10000;
const QString StandardImageName = QStringLiteral("Install_Tallibo.dmg");

// Only the first "=" separates, so "a=b=c" gives "b=c".
QString AfterFirstEquals(const QString& line) {
  const int eq = line.indexOf('=');
  return eq < 0 ? line : line.mid(eq + 1);
}

// Works on a copy, as the caller's text is still needed with its points. Text that is empty, holds
// letters or exceeds 64 bits gives nothing instead of 0, so that IsNewerVersion can tell
// "unreadable" from a low number.
std::optional<qint64> VersionNumber(const QString& version) {
  bool ok = false;
  const qint64 n = QString(version).remove('.').trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}
}  // namespace

UpdateProgram ReadUpdateProgram() {
  UpdateProgram program;
  program.UpdateCheckURL =
      CheckFileUrl(IniReadString(Updates, QStringLiteral("Server"), DefaultUpdateServer));
  return program;
}

// All trailing slashes go before one is added, so "x/download//" and "x/download" lead to the same
// address. An empty server leaves a mere path without a host, which RefusedUrlCause turns down
// later.
QString CheckFileUrl(const QString& server) {
  QString base = server.trimmed();
  while (base.endsWith('/')) base.chop(1);
  return base + '/' + UpdateCheckFileName;
}

std::optional<OfferedUpdate> ParseCheckFile(const QByteArray& content) {
  // The bytes "a\nb\nc\n" split into four pieces, the last one empty. Unless that piece is
  // dropped, a file of three lines would pass the size check below with an empty description.
  QStringList lines = QString::fromUtf8(content).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();  // a final line break ends the last line, it starts none
  for (QString& line : lines)
    if (line.endsWith('\r'))
      line.chop(1);
  if (lines.size() <= 3)
    return std::nullopt;
  OfferedUpdate offered;
  offered.AvailVersion = AfterFirstEquals(lines[0]).left(MaxValueLength);
  offered.AvailDate = AfterFirstEquals(lines[1]).left(MaxValueLength);
  offered.AvailUpdateType = AfterFirstEquals(lines[2]).left(MaxValueLength);
  // Joined before cutting, so that only the first "=" of the whole description counts and those
  // after it stay in the text.
  offered.AvailInfo = AfterFirstEquals(lines.mid(3).join('\n')).left(MaxInfoLength);
  return offered;
}

std::optional<bool> IsNewerVersion(const OfferedUpdate& offered, const UpdateProgram& program) {
  const auto avail = VersionNumber(offered.AvailVersion);
  const auto own = VersionNumber(program.ProgVersion);
  if (!avail || !own)
    return std::nullopt;
  // A greater number settles it alone; the dates are then not even read, so an unreadable date
  // does no harm here.
  if (*avail > *own)
    return true;
  TDateTime availDate = 0, buildDate = 0;
  if (!TryStrToDate(offered.AvailDate, availDate) || !TryStrToDate(program.BuildDate, buildDate))
    return std::nullopt;
  // With the same number on both sides, 30.11.2021 against 29.11.2021 is newer, while an equal
  // date is not.
  return availDate > buildDate;
}

// The offer's type is searched for the word, not compared with it, so a type text naming several
// kinds still passes. The search is case-sensitive. Any setting other than "Bugfix" lets every
// offer through.
bool OfferWanted(const OfferedUpdate& offered, const QString& updateType) {
  return updateType != QStringLiteral("Bugfix") || offered.AvailUpdateType.contains(QStringLiteral("Bugfix"));
}

bool IsUpdateCheckDue(int interval, const QString& lastCheck, TDateTime now) {
  if (interval == 0)
    return false;
  TDateTime last = 0;
  if (!TryStrToDate(lastCheck, last))
    return true;
  // TDateTime counts in days, so the interval is simply added. With lastCheck 10.05. and interval
  // 7, the check is due once midnight at the start of 17.05. has passed, whatever the time of day
  // of the last check.
  return now > last + interval;
}

int IntervalIndex(int interval) {
  switch (interval) {
    case 1:
      return 1;
    case 7:
      return 2;
    case 30:
      return 3;
    default:
      return 0;
  }
}

// Counterpart of IntervalIndex: the order of this table must match the cases there, or a saved
// choice comes back as another entry. An index outside the table, such as -1 for no selection,
// gives 0 and so switches the check off.
int IntervalOfIndex(int index) {
  static const int intervals[] = {0, 1, 7, 30};
  return index >= 0 && index < 4 ? intervals[index] : 0;
}

int UpdateTypeIndex(const QString& type) {
  return type == QStringLiteral("All") ? 0 : 1;
}

QString UpdateTypeOfIndex(int index) {
  return index == 1 ? QStringLiteral("Bugfix") : QStringLiteral("All");
}

int ReadUpdateInterval() {
  return IniReadInteger(Updates, QStringLiteral("Interval"), 0);
}

QString ReadUpdateType() {
  return IniReadString(Updates, QStringLiteral("Update-Type"), QStringLiteral("All"));
}

QString ReadLastCheck() {
  // With yesterday as the default, a daily check is due at once on a first run, while an interval
  // of 7 days waits six more days.
  return IniReadString(Updates, QStringLiteral("LastCheck"), DateToStr(Date() - 1));
}

// Takes the position in the drop-down but stores days: index 2 is written as 7, which
// ReadUpdateInterval hands on to IsUpdateCheckDue unchanged.
bool WriteUpdateInterval(int intervalIndex) {
  return IniWriteInteger(Updates, QStringLiteral("Interval"), IntervalOfIndex(intervalIndex),
                         SettingsFailure::Shown);
}

bool WriteUpdateType(int typeIndex) {
  return IniWriteString(Updates, QStringLiteral("Update-Type"), UpdateTypeOfIndex(typeIndex),
                        SettingsFailure::Shown);
}

bool WriteLastCheck(TDateTime today) {
  return IniWriteString(Updates, QStringLiteral("LastCheck"), DateToStr(today), SettingsFailure::Shown);
}

// "Setup_Tallibo_MAC.dat" becomes "Setup_Tallibo_MAC.dmg", then "Install_Tallibo_MAC.dmg" and at
// last "Install_Tallibo.dmg". The two replacements run over the whole address, so a folder
// containing "Setup" or "_MAC" is changed as well.
QString ImageUrl(const QString& checkUrl) {
  QString url = checkUrl;
  // The extension of the address's last part only; a "." in the host or a folder is no extension.
  const int slash = url.lastIndexOf('/');
  const int dot = url.lastIndexOf('.');
  if (dot > slash)
    url.truncate(dot);
  url += QStringLiteral(".dmg");
  url.replace(QStringLiteral("Setup"), QStringLiteral("Install"));
  url.remove(QStringLiteral("_MAC"));
  return url;
}

QString ImageFileName(const QString& imageUrl) {
  // fileName() leaves out a query and decodes percent escapes, so the filter below sees the real
  // characters: an encoded "%2F" arrives as "/" and is dropped.
  const QString last = QUrl(imageUrl).fileName();
  QString name;
  for (const QChar c : last)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
        c == '_')
      name += c;
  while (name.startsWith('.')) name.remove(0, 1);
  // The ending is compared case-sensitively, so "X.DMG" gets the standard name too. A bare ".dmg"
  // has lost its point in the loop above and fails here.
  if (!name.endsWith(QStringLiteral(".dmg")) || name.size() <= 4)
    return StandardImageName;
  return name;
}

QString ImageTarget(const QString& imageUrl) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty())
    folder = QDir::homePath() + QStringLiteral("/Downloads");
  return IncludeTrailingSlash(folder) + ImageFileName(imageUrl);
}

QString RefusedUrlCause(const QString& url) {
  // Strict mode reports malformed addresses as invalid instead of repairing them. QUrl lowers the
  // scheme, so "HTTPS" in capitals passes the comparison below.
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid() || parsed.host().isEmpty())
    return QStringLiteral("Die Adresse \"%1\" ist ungültig.").arg(url);
  if (parsed.scheme() != QStringLiteral("https"))
    return QStringLiteral("Die Adresse \"%1\" wurde abgelehnt: es werden nur sichere HTTPS-Adressen geladen.")
        .arg(url);
  return QString();
}

FetchOutcome FetchCheckFile(const FetchFunction& fetch, const QString& url, QByteArray& content) {
  // Emptied before the address is checked, so a refused address does not leave the bytes of an
  // earlier call with the caller.
  content.clear();
  if (const QString refused = RefusedUrlCause(url); !refused.isEmpty())
    return {false, refused};
  QBuffer buffer(&content);
  buffer.open(QIODevice::WriteOnly);
  const QString cause = fetch(url, buffer, MaxCheckFileBytes);
  // The buffer writes straight into content, so a transfer that broke off has left its first part
  // there; it must not reach ParseCheckFile.
  if (!cause.isEmpty())
    content.clear();
  return {cause.isEmpty(), cause};
}

FetchOutcome DownloadFile(const FetchFunction& fetch, const QString& url, const QString& target) {
  if (const QString refused = RefusedUrlCause(url); !refused.isEmpty())
    return {false, refused};
  // The result is not looked at, because a folder that could not be created makes the open below
  // fail, and that is reported.
  QDir().mkpath(QFileInfo(target).absolutePath());
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly))
    return {false, QStringLiteral("Die Datei \"%1\" konnte nicht angelegt werden.").arg(target)};
  const QString cause = fetch(url, file, MaxImageBytes);
  if (!cause.isEmpty()) {
    file.cancelWriting();
    return {false, cause};
  }
  QString failure;
  // Only the commit puts the new file in target's place, so success may not be reported before it.
  if (!CommitSaveFile(file, &failure))
    return {false,
            QStringLiteral("Die Datei \"%1\" konnte nicht gespeichert werden: %2").arg(target, failure)};
  return {true, QString()};
}

bool AutomaticOfferShown(const std::optional<OfferedUpdate>& offered, const UpdateProgram& program,
                         const QString& updateType) {
  // The test for offered comes first, as the other two dereference it. Comparing with true also
  // turns an undecided IsNewerVersion into false: an automatic check stays silent where versions
  // or dates cannot be read.
  return offered && OfferWanted(*offered, updateType) && IsNewerVersion(*offered, program) == true;
}
