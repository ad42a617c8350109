/*
 * Exercises the update check as a chain of free functions: a short text of four or more lines is
 * parsed into an offer, the offer is compared with the program's own version and date, and further
 * functions derive the image address and save the image. Network access is passed in as a
 * FetchFunction, so a scripted one stands in and no request leaves the process. The settings read
 * two pieces of process-wide state, the ini path and the installed clock, which a fixture replaces
 * before each of its tests and puts back afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "output/UpdateCheck.h"
#include "rtl/Clock.h"
#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "support/FileSizeLimit.h"

namespace {

TDateTime At(int y, int m, int d, int h = 0, int min = 0) {
  return FromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

OfferedUpdate Offer(const QString& version, const QString& date, const QString& type = "Erweiterung") {
  return {version, date, type, QString()};
}

// A fetch that answers from a script and records what it was asked.
struct FakeServer {
  // Staying empty proves that an address was refused before the fetch was called.
  QStringList Asked;
  QByteArray Body;
  QString Cause;  // non-empty: fails after writing half the body
  // The lambda captures this, so the server must outlive the returned function. Body and Cause are
  // read at call time, so a test can change them between fetches. An empty return value means
  // success.
  FetchFunction Fetch() {
    return [this](const QString& url, QIODevice& sink, qint64) {
      Asked << url;
      // With a cause set, a body of 4096 bytes puts 2048 into the sink before the failure is
      // reported, so the caller is left with partial data to discard.
      sink.write(Cause.isEmpty() ? Body : Body.left(Body.size() / 2));
      return Cause;
    };
  }
};

}  // namespace

TEST(CheckFile, ReadsValuesAfterTheFirstEqualsAndTheDescriptionToTheEnd) {
  // The third line splits at its first equals sign, leaving "Bugfix=Korrektur" as the value. From
  // the fourth line on everything belongs to the description: CRLF becomes a plain line feed, the
  // equals sign in "zweite=Zeile" survives and the final line break is dropped.
  const auto offered = ParseCheckFile(
      "Version=3.05\r\nDatum=01.02.2022\r\nTyp=Bugfix=Korrektur\r\nInfo=Neu: Export\r\nzweite=Zeile\r\n");
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->AvailVersion, "3.05");
  EXPECT_EQ(offered->AvailDate, "01.02.2022");
  EXPECT_EQ(offered->AvailUpdateType, "Bugfix=Korrektur");
  EXPECT_EQ(offered->AvailInfo, "Neu: Export\nzweite=Zeile");
}

TEST(CheckFile, LineWithoutEqualsIsTakenWholeAndValuesAreCapped) {
  const auto offered =
      ParseCheckFile("3.05\nDatum=" + QByteArray(300, 'x') + "\nBugfix\nInfo=" + QByteArray(20000, 'y'));
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->AvailVersion, "3.05");
  EXPECT_EQ(offered->AvailDate.size(), 200);
  EXPECT_EQ(offered->AvailUpdateType, "Bugfix");
  EXPECT_EQ(offered->AvailInfo.size(), 10000);
}

TEST(CheckFile, ThreeLinesOrFewerOfferNothing) {
  EXPECT_FALSE(ParseCheckFile("Version=3.05\nDatum=01.02.2022\nTyp=Bugfix\n"));
  EXPECT_FALSE(ParseCheckFile(""));
  // An error page served in place of the check file has three lines here and is turned down like
  // any other short answer.
  EXPECT_FALSE(ParseCheckFile("<html>\n<body>nicht gefunden</body>\n</html>"));
}

TEST(VersionComparison, NumbersFirstThenDates) {
  const UpdateProgram program;  // 3.04 of 29.11.2021
  struct Case {
    const char* version;
    const char* date;
    // No value means the offer cannot be compared, which is a different answer from false.
    std::optional<bool> newer;
  } cases[] = {
      {"3.05", "29.11.2021", true},   // higher version
      {"3.05", "01.01.2020", true},   // higher version, earlier date
      {"3.04", "30.11.2021", true},   // same version, later date
      {"3.04", "29.11.2021", false},  // same version and date
      {"3.1", "29.11.2021", false},   // reads as 31
      {"3.03", "28.11.2021", false},    {"3.x", "30.11.2021", std::nullopt},
      {"", "30.11.2021", std::nullopt}, {"3.04", "irgendwann", std::nullopt},
      {"3.05", "irgendwann", true},  // the date is not needed
  };
  // Without the point 3.05 compares as 305 against 304, while 3.1 is only 31 and loses. The date
  // counts only when the numbers are equal, so "irgendwann" spoils the answer for 3.04 but not for
  // 3.05.
  for (const Case& c : cases)
    EXPECT_EQ(IsNewerVersion(Offer(c.version, c.date), program), c.newer) << c.version << " " << c.date;
}

TEST(VersionComparison, AutomaticCheckShowsOnlyWantedNewerOffers) {
  const UpdateProgram program;
  EXPECT_TRUE(AutomaticOfferShown(Offer("3.05", "01.01.2022", "Erweiterung"), program, "All"));
  EXPECT_FALSE(AutomaticOfferShown(Offer("3.05", "01.01.2022", "Erweiterung"), program, "Bugfix"));
  // The filter accepts a longer type that contains the word, so "Bugfix-Release" passes.
  EXPECT_TRUE(AutomaticOfferShown(Offer("3.05", "01.01.2022", "Bugfix-Release"), program, "Bugfix"));
  // Only "Bugfix" exactly filters.
  EXPECT_TRUE(AutomaticOfferShown(Offer("3.05", "01.01.2022", "Erweiterung"), program, "bugfix"));
  EXPECT_FALSE(AutomaticOfferShown(Offer("3.04", "29.11.2021"), program, "All"));
  // An offer that cannot be compared is treated like one that is not newer: nothing is shown.
  EXPECT_FALSE(AutomaticOfferShown(Offer("neu", "29.11.2021"), program, "All"));
  EXPECT_FALSE(AutomaticOfferShown(std::nullopt, program, "All"));
}

TEST(AutomaticCheck, DueIntervalDaysAfterMidnightOfTheLastCheck) {
  // Seven days from midnight of 1 March end at midnight of 8 March, so 23:00 the evening before is
  // too early and 00:01 is due.
  EXPECT_FALSE(IsUpdateCheckDue(7, "01.03.2024", At(2024, 3, 7, 23, 0)));
  EXPECT_TRUE(IsUpdateCheckDue(7, "01.03.2024", At(2024, 3, 8, 0, 1)));
  // An interval of 0 switches the check off, however old the stored date is.
  EXPECT_FALSE(IsUpdateCheckDue(0, "01.01.2000", At(2024, 3, 8)));
  EXPECT_TRUE(IsUpdateCheckDue(14, "01.03.2024", At(2024, 3, 16, 0, 1)));
  // An unreadable date counts as due.
  EXPECT_TRUE(IsUpdateCheckDue(7, "kaputt", At(2024, 3, 8)));
  // Without a stored date the default of yesterday is due for one day only.
  const QString yesterday = "07.03.2024";
  EXPECT_TRUE(IsUpdateCheckDue(1, yesterday, At(2024, 3, 8, 9, 0)));
  EXPECT_FALSE(IsUpdateCheckDue(7, yesterday, At(2024, 3, 8, 9, 0)));
  EXPECT_FALSE(IsUpdateCheckDue(30, yesterday, At(2024, 3, 8, 9, 0)));
}

TEST(UpdateSettings, DropDownEntriesAndStoredValues) {
  // Pairs of days and drop-down entry. Values without an entry of their own, such as 14 or -1,
  // fall back to entry 0.
  const int intervals[][2] = {{0, 0}, {1, 1}, {7, 2}, {30, 3}, {14, 0}, {-1, 0}};
  for (const auto& [days, entry] : intervals) EXPECT_EQ(IntervalIndex(days), entry) << days;
  for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(IntervalIndex(IntervalOfIndex(entry)), entry);
  EXPECT_EQ(UpdateTypeIndex("All"), 0);
  // The comparison is case-sensitive: whatever is not exactly "All" here lands on entry 1.
  EXPECT_EQ(UpdateTypeIndex("all"), 1);
  EXPECT_EQ(UpdateTypeIndex("Bugfix"), 1);
  EXPECT_EQ(UpdateTypeOfIndex(0), "All");
  EXPECT_EQ(UpdateTypeOfIndex(1), "Bugfix");
}

class UpdateSettingsFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  // Initialised when the fixture is constructed, before SetUp overwrites the global path.
  QString savedIniPath = QvTools().IniPath;
  void SetUp() override {
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 8), QTime(10, 0))));
  }
  void TearDown() override {
    QvTools().IniPath = savedIniPath;
    InstallClock(nullptr);
  }
};

TEST_F(UpdateSettingsFile, DefaultsAndWrittenValues) {
  EXPECT_EQ(ReadUpdateInterval(), 0);
  EXPECT_EQ(ReadUpdateType(), "All");
  // With nothing stored, the last check defaults to the day before the fixed clock's 8 March.
  EXPECT_EQ(ReadLastCheck(), "07.03.2024");
  EXPECT_EQ(ReadUpdateProgram().UpdateCheckURL, DefaultUpdateServer + "/Setup_Tallibo_MAC.dat");
  // The writers take drop-down entries while the readers return stored values: entry 2 reads back
  // as 7 days and entry 1 as "Bugfix".
  WriteUpdateInterval(2);
  WriteUpdateType(1);
  WriteLastCheck(Date());
  EXPECT_EQ(ReadUpdateInterval(), 7);
  EXPECT_EQ(ReadUpdateType(), "Bugfix");
  EXPECT_EQ(ReadLastCheck(), "08.03.2024");
  {
    TIniFile ini(QvTools().IniPath);
    ini.WriteString("Updates", "Server", "https://updates.example.org/tallibo/");
  }
  // The stored server ends in a slash and the default does not, yet the joined address has a
  // single slash in both cases.
  EXPECT_EQ(ReadUpdateProgram().UpdateCheckURL, "https://updates.example.org/tallibo/Setup_Tallibo_MAC.dat");
}

TEST(DiskImage, AddressFollowsTheCheckFile) {
  EXPECT_EQ(ImageUrl("https://www.quorvelan.de/download/Setup_Tallibo_MAC.dat"),
            "https://www.quorvelan.de/download/Install_Tallibo.dmg");
  // A point in the host or a folder is no extension.
  EXPECT_EQ(ImageUrl("https://a.b.de/v1.2/Setup"), "https://a.b.de/v1.2/Install.dmg");
}

TEST(DiskImage, FileNameIsOurOwnWhateverTheAddressHolds) {
  struct Case {
    const char* url;
    const char* name;
  } cases[] = {
      {"https://x.de/Install_Tallibo.dmg", "Install_Tallibo.dmg"},
      {"https://x.de/a/..%2F..%2F.bashrc.dmg", "bashrc.dmg"},
      {"https://x.de/..%2F..%2F..%2Fetc%2Fpasswd", "Install_Tallibo.dmg"},
      {"https://x.de/Neu%20Version.dmg", "NeuVersion.dmg"},
      {"https://x.de/tool.exe", "Install_Tallibo.dmg"},
      {"https://x.de/.dmg", "Install_Tallibo.dmg"},
      {"https://x.de/", "Install_Tallibo.dmg"},
  };
  // The name is percent-decoded first, so "..%2F..%2F.bashrc.dmg" turns into a path of which only
  // the last part counts, and its leading dot goes too. Spaces are removed. A name without the
  // .dmg ending, or with nothing before it, is replaced by the default.
  for (const Case& c : cases) EXPECT_EQ(ImageFileName(c.url), c.name) << c.url;
  const QString target = ImageTarget("https://x.de/a/..%2F..%2Fb.dmg");
  EXPECT_EQ(target, IncludeTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)) +
                        "b.dmg");
}

TEST(Fetching, OnlyHttpsAddressesAreAsked) {
  for (const char* url : {"http://x.de/Setup_Tallibo_MAC.dat", "ftp://x.de/a.dat", "file:///etc/passwd",
                          "https:///ohne-host", "Setup_Tallibo_MAC.dat"})
    EXPECT_FALSE(RefusedUrlCause(url).isEmpty()) << url;
  EXPECT_TRUE(RefusedUrlCause("https://x.de/Setup_Tallibo_MAC.dat").isEmpty());

  FakeServer server;
  server.Body = "Version=3.05";
  QByteArray content;
  const FetchOutcome refused = FetchCheckFile(server.Fetch(), "http://x.de/Setup_Tallibo_MAC.dat", content);
  EXPECT_FALSE(refused.Ok);
  EXPECT_TRUE(refused.Cause.contains("HTTPS"));
  QTemporaryDir dir;
  EXPECT_FALSE(DownloadFile(server.Fetch(), "http://x.de/Install_Tallibo.dmg", dir.filePath("a.dmg")).Ok);
  // Neither of the two refused calls reached the fetch function.
  EXPECT_TRUE(server.Asked.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("a.dmg")));
}

TEST(Fetching, CheckFileComesIntoMemory) {
  FakeServer server;
  server.Body = "Version=3.05\nDatum=01.01.2022\nTyp=Bugfix\nInfo=x\n";
  QByteArray content;
  EXPECT_TRUE(FetchCheckFile(server.Fetch(), "https://x.de/Setup_Tallibo_MAC.dat", content).Ok);
  EXPECT_EQ(content, server.Body);
  server.Cause = "Der Server ist nicht erreichbar.";
  // The buffer still holds the first answer here, so a failed fetch has to empty it.
  const FetchOutcome failed = FetchCheckFile(server.Fetch(), "https://x.de/Setup_Tallibo_MAC.dat", content);
  EXPECT_FALSE(failed.Ok);
  EXPECT_EQ(failed.Cause, server.Cause);
  EXPECT_TRUE(content.isEmpty());
}

TEST(Fetching, BrokenDownloadLeavesNoPartialImageAndKeepsAnOldOne) {
  QTemporaryDir dir;
  // The Downloads folder does not exist yet; the download has to create it.
  const QString target = dir.filePath("Downloads/Install_Tallibo.dmg");
  FakeServer server;
  server.Body = QByteArray(4096, 'i');
  server.Cause = "Die Übertragung ist fehlgeschlagen.";
  EXPECT_FALSE(DownloadFile(server.Fetch(), "https://x.de/Install_Tallibo.dmg", target).Ok);
  EXPECT_FALSE(QFile::exists(target));

  server.Cause.clear();
  ASSERT_TRUE(DownloadFile(server.Fetch(), "https://x.de/Install_Tallibo.dmg", target).Ok);
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), server.Body);
  written.close();

  server.Body = QByteArray(100, 'n');
  server.Cause = "Die Übertragung ist fehlgeschlagen.";
  // Fifty bytes of the new body arrive before the failure, and the complete old image must still
  // be in place afterwards.
  EXPECT_FALSE(DownloadFile(server.Fetch(), "https://x.de/Install_Tallibo.dmg", target).Ok);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray(4096, 'i'));
  // Hidden files are listed as well, so a leftover temporary file would raise the count above one.
  EXPECT_EQ(QDir(dir.filePath("Downloads")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Fetching, DownloadOntoAFullDiskKeepsTheOldImageAndReportsFailure) {
  QTemporaryDir dir;
  const QString target = dir.filePath("Install_Tallibo.dmg");
  FakeServer server;
  server.Body = QByteArray(4096, 'i');
  ASSERT_TRUE(DownloadFile(server.Fetch(), "https://x.de/Install_Tallibo.dmg", target).Ok);

  server.Body = QByteArray(1000, 'n');
  FetchOutcome outcome;
  {
    // The limit lives only in this block, so the checks below run without it. The fake ignores
    // failed writes and reports success, so the download itself must notice that 1000 bytes did
    // not fit.
    const FileSizeLimit limit(10);
    outcome = DownloadFile(server.Fetch(), "https://x.de/Install_Tallibo.dmg", target);
  }
  EXPECT_FALSE(outcome.Ok);
  // The server gave no cause, so this text has to come from the writing side.
  EXPECT_FALSE(outcome.Cause.isEmpty());
  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray(4096, 'i'));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
