#pragma once
// The update check without its window: the check file's address, reading the check file, the
// version comparison, when the automatic check is due, the [Updates] settings, and the download
// of the check file and the disk image through an exchangeable fetch function.
//
// Only HTTPS addresses are fetched. The disk image is saved into the Downloads folder under a
// file name of our own making from the address's last part, and it is never opened or run.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "rtl/DateTime.h"

class QIODevice;

// The running program and where it looks for the check file.
struct UpdateProgram {
  QString ProgVersion = QStringLiteral("3.04");
  QString BuildDate = QStringLiteral("29.11.2021");
  QString UpdateCheckURL;
};

// The values of the last check file read.
struct OfferedUpdate {
  QString AvailVersion;
  QString AvailDate;
  QString AvailUpdateType;
  QString AvailInfo;
};

inline const QString UpdateCheckFileName = QStringLiteral("Setup_Tallibo_MAC.dat");
// The maker's server when [Updates] "Server" holds no address of its own.
inline const QString DefaultUpdateServer = QStringLiteral("https://www.quorvelan.de/download");

// The program's version and build date with the check file's address from [Updates] "Server".
UpdateProgram ReadUpdateProgram();
// The address of the check file below a server address (trailing "/" optional).
QString CheckFileUrl(const QString& server);

// Reads a check file: line 1 version, 2 date, 3 update type, each the text after its first "="
// (the whole line when it has none; at most 200 characters); from line 4 on the description
// (at most 10 000 characters). Nothing when the file has three lines or fewer.
std::optional<OfferedUpdate> ParseCheckFile(const QByteArray& content);

// Whether the offered version is newer: "3.04" reads as 304 after its points are removed; a
// greater number is newer, and so is a later date with a number that is not greater. Nothing
// when the versions or (where needed) the dates cannot be read.
std::optional<bool> IsNewerVersion(const OfferedUpdate& offered, const UpdateProgram& program);

// Whether an offer passes the "Update-Type" setting: "Bugfix" takes only corrections.
bool OfferWanted(const OfferedUpdate& offered, const QString& updateType);

// Whether the automatic check is due: interval days after midnight of lastCheck ("dd.mm.yyyy")
// have passed at now. Interval 0 means never; a date that cannot be read counts as due.
bool IsUpdateCheckDue(int interval, const QString& lastCheck, TDateTime now);

// [Updates] "Interval" and "Update-Type" as the entries of the settings drop-downs.
int IntervalIndex(int interval);           // 0, 1, 7, 30 -> 0..3; anything else 0
int IntervalOfIndex(int index);            // 0..3 -> 0, 1, 7, 30
int UpdateTypeIndex(const QString& type);  // "All" -> 0, anything else 1
QString UpdateTypeOfIndex(int index);      // 0 "All", 1 "Bugfix"

// The settings of the update window and the automatic check.
int ReadUpdateInterval();  // [Updates] "Interval", default 0
QString ReadUpdateType();  // [Updates] "Update-Type", default "All"
QString ReadLastCheck();   // [Updates] "LastCheck", default yesterday
// The writes show a failure with its cause and return false.
bool WriteUpdateInterval(int intervalIndex);
bool WriteUpdateType(int typeIndex);
bool WriteLastCheck(TDateTime today);

// The disk image's address: the check file's address with the extension ".dmg", every "Setup"
// replaced by "Install" and every "_MAC" removed.
QString ImageUrl(const QString& checkUrl);
// The file name the image is saved under: the address's last part with every character outside
// letters, digits, ".", "-" and "_" removed, never starting with "."; "Install_Tallibo.dmg" when
// nothing usable is left or it does not end in ".dmg".
QString ImageFileName(const QString& imageUrl);
// The Downloads folder with the image's file name.
QString ImageTarget(const QString& imageUrl);

// A fetch writes the body of one GET into sink, at most maxBytes; returns an empty text when
// the whole body arrived, else a German cause.
using FetchFunction = std::function<QString(const QString& url, QIODevice& sink, qint64 maxBytes)>;
// The German cause for an address that is not fetched, empty for an allowed HTTPS address.
QString RefusedUrlCause(const QString& url);

inline constexpr qint64 MaxCheckFileBytes = 1 << 20;
inline constexpr qint64 MaxImageBytes = qint64(2) << 30;

struct FetchOutcome {
  bool Ok = false;
  QString Cause;  // German, when not Ok
};
// The check file into memory.
FetchOutcome FetchCheckFile(const FetchFunction& fetch, const QString& url, QByteArray& content);
// The image into target through a temporary file that replaces target only when the whole body
// arrived; a failed download leaves no partial file behind.
FetchOutcome DownloadFile(const FetchFunction& fetch, const QString& url, const QString& target);

// Whether the automatic check shows its window: the check succeeded with a readable offer that
// passes the "Update-Type" setting and is newer.
bool AutomaticOfferShown(const std::optional<OfferedUpdate>& offered, const UpdateProgram& program,
                         const QString& updateType);
