/*
 * Checks the code behind receipts attached to bookings: how a list of paths is packed into one
 * booking field, how receipt files are renamed, filtered and numbered, how pictures are scaled and
 * turned, and how files are copied or moved. The tests share no state. Those that touch files work
 * in a QTemporaryDir of their own, put known bytes there with WriteText, call the function and
 * read the result back with ReadText. Most file tests look at both ends of an operation, since a
 * refused rename, copy or move must leave source and target as they were.
 */
#include "output/Attachments.h"
#include "output/ui/PictureTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "book/KontenDB.h"
#include "output/FmxUtils.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

namespace {

// Written as QString(S) in the first sum of a chain below, so that the sum is a QString and the
// remaining parts are appended to it.
const QChar S = SepPerson;

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the
// calling test runs on with the failure recorded.
void WriteText(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The marker text keeps a file that cannot be opened apart from an empty one, which would also
// read as no bytes.
QByteArray ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
}

// The separator at the end depends on the count: two or four paths end in one, while a single path
// or three paths do not. Splitting must not turn that last separator into an empty path, so each
// row is checked in both directions.
TEST(AttachmentListTest, PathsJoinAndSplitAsTheFieldHoldsThem) {
  struct Case {
    QStringList paths;
    QString field;
  } cases[] = {
      {{}, ""},
      {{"/a.jpg"}, "/a.jpg"},
      {{"/a.jpg", "/b.pdf"}, "/a.jpg" + QString(S) + "/b.pdf" + S},
      {{"/a.jpg", "/b.pdf", "/c d.png"}, "/a.jpg" + QString(S) + "/b.pdf" + S + "/c d.png"},
      {{"/a", "/b", "/c", "/d"}, "/a" + QString(S) + "/b" + S + "/c" + S + "/d" + S},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinAttachmentList(c.paths), c.field) << c.paths.join('|').toStdString();
    EXPECT_EQ(SplitAttachmentList(c.field), c.paths) << c.paths.join('|').toStdString();
  }
}

TEST(AttachmentListTest, APathThatWouldBreakTheRecordLineIsRefused) {
  // The list separator inside a path would split it into two entries, and a newline would end the
  // record line. A path of blanks only is refused too, while umlauts, inner spaces and brackets
  // pass with an empty problem text.
  for (const QString& path : {QStringLiteral("/belege/a\nb.jpg"), "/belege/a" + QString(S) + "b.jpg",
                              "/belege/a" + QString(QChar(4)) + "b.jpg", QStringLiteral("  ")})
    EXPECT_FALSE(AttachmentPathProblem(path).isEmpty()) << path.toStdString();
  EXPECT_EQ(AttachmentPathProblem(QStringLiteral("/belege/Rechnung März 2024 (1).pdf")), "");
}

TEST(AttachmentListTest, StoredInTheBookingFoundByItsId) {
  std::unique_ptr<TCSVTableList> konto(NewKontoTable(QStringLiteral("Giro.konto")));
  const int first = konto->AddNewRecord();
  // The second record makes sure that the booking is found by its id and not by being the last one
  // added.
  konto->AddNewRecord();
  const QString id = konto->gfc(kRecordIdField, first);
  ASSERT_TRUE(StoreAttachmentList(*konto, id, {"/a.jpg", "/b.jpg"}));
  EXPECT_EQ(konto->gfc("Bildliste", first, false), "/a.jpg" + QString(S) + "/b.jpg" + S);
  // Storing an empty list clears the field, so no separator stays behind.
  ASSERT_TRUE(StoreAttachmentList(*konto, id, {}));
  EXPECT_EQ(konto->gfc("Bildliste", first, false), "");
  EXPECT_FALSE(StoreAttachmentList(*konto, "{00000000-0000-0000-0000-000000000000}", {"/a.jpg"}));
}

TEST(AttachmentFilesTest, RenameNeverReplacesAnotherReceipt) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.jpg"), b = dir.filePath("b.jpg");
  WriteText(a, "A");
  WriteText(b, "B");
  // The target is taken, so the outcome names that case and both files keep their own content.
  EXPECT_EQ(RenameAttachmentFile(a, b), TRenameOutcome::TargetExists);
  EXPECT_EQ(ReadText(a), "A");
  EXPECT_EQ(ReadText(b), "B");
  EXPECT_FALSE(RenameOutcomeMessage(TRenameOutcome::TargetExists, b).isEmpty());

  // Only a name goes in; the folder comes from the old path.
  const QString c = RenamedAttachmentPath(a, "c.jpg");
  EXPECT_EQ(c, dir.filePath("c.jpg"));
  EXPECT_EQ(RenameAttachmentFile(a, c), TRenameOutcome::Renamed);
  EXPECT_FALSE(QFileInfo::exists(a));
  EXPECT_EQ(ReadText(c), "A");
  // Renamed elsewhere already: the entry may follow; nothing there at all: the file is missing.
  EXPECT_EQ(RenameAttachmentFile(a, c), TRenameOutcome::Renamed);
  // Here neither source nor target exists, which separates this outcome from the repeated rename
  // above, where the target was already in place.
  EXPECT_EQ(RenameAttachmentFile(a, dir.filePath("d.jpg")), TRenameOutcome::SourceMissing);
}

// A rename keeps the receipt in its folder: no name typed and no path stored in a booking moves a
// file anywhere else.
TEST(AttachmentFilesTest, RenameNeverLeadsOutOfTheFilesFolder) {
  // A name is refused when it is empty, holds a slash, a backslash or a newline, or is just dots,
  // even with blanks around them as in " . ". Leading dots alone do no harm: "..a.jpg" is an
  // ordinary name.
  const struct {
    QString name;
    bool refused;
  } names[] = {
      {"../a.jpg", true},    {"..", true},
      {" . ", true},         {"/tmp/a.jpg", true},
      {"unter/a.jpg", true}, {"a\\b.jpg", true},
      {"a\nb.jpg", true},    {"", true},
      {"..a.jpg", false},    {"Rechnung März 2024 (1).jpg", false},
  };
  for (const auto& c : names)
    EXPECT_EQ(!AttachmentRenameProblem(c.name).isEmpty(), c.refused) << c.name.toStdString();

  QTemporaryDir dir;
  const QString a = dir.filePath("belege/a.jpg");
  WriteText(a, "A");
  // One target lies above the folder, one below it, and the third is built from a name with "../"
  // without asking AttachmentRenameProblem first. The rename has to refuse them by itself.
  const QString outside[] = {dir.filePath("a.jpg"), dir.filePath("belege/unter/a.jpg"),
                             RenamedAttachmentPath(a, "../b.jpg")};
  for (const QString& target : outside) {
    EXPECT_EQ(RenameAttachmentFile(a, target), TRenameOutcome::Failed) << target.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target)) << target.toStdString();
  }
  EXPECT_EQ(ReadText(a), "A");
  // A relative entry would be looked up beside wherever the program was started.
  EXPECT_EQ(RenameAttachmentFile("belege/a.jpg", "belege/b.jpg"), TRenameOutcome::SourceMissing);
}

TEST(AttachmentFilesTest, LoeschenDropsOnlyEntriesOfVanishedFiles) {
  QTemporaryDir dir;
  WriteText(dir.filePath("a.jpg"), "A");
  WriteText(dir.filePath("b.jpg"), "B");
  // The first path is listed twice: while its file exists both entries stay, in order, and once it
  // is gone both are dropped.
  const QStringList all{dir.filePath("a.jpg"), dir.filePath("b.jpg"), dir.filePath("a.jpg")};
  EXPECT_EQ(ExistingAttachments(all), all);
  QFile::remove(dir.filePath("a.jpg"));
  EXPECT_EQ(ExistingAttachments(all), QStringList{dir.filePath("b.jpg")});
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("b.jpg")));
}

TEST(AttachmentFilesTest, ScanFileNamesCountUpInTheFolderOfTheScanYear) {
  QTemporaryDir dir;
  // Two years play a part: the folder is named after the scan year 2021, the file after the year
  // in the date, 2020. The call creates the folder but not the file.
  const QString first = ScanFileName(dir.path(), "17", "05.11.2020", 2021);
  EXPECT_EQ(first, dir.filePath("2021/2020_Beleg_17_Nr1.jpg"));
  EXPECT_TRUE(QFileInfo(dir.filePath("2021")).isDir());
  // A number counts as used once its file exists, so the scan must be written before the next call
  // can give Nr2.
  WriteText(first, "scan");
  EXPECT_EQ(ScanFileName(dir.path(), "17", "05.11.2020", 2021), dir.filePath("2021/2020_Beleg_17_Nr2.jpg"));
  // A receipt number never leads the name out of the folder.
  EXPECT_EQ(ScanFileName(dir.path(), "../../etc/x 1", "05.11.2020", 2021),
            dir.filePath("2021/2020_Beleg_etcx1_Nr1.jpg"));
  // Nor does a link whose target is gone: the scan would be written where it points.
  ASSERT_TRUE(QFile::link(dir.filePath("anderswo/fehlt.jpg"), dir.filePath("2021/2020_Beleg_18_Nr1.jpg")));
  // QFileInfo::exists follows a link and reports false when its target is missing, so that test
  // alone would take Nr1 for free. The link itself has to count as taken.
  EXPECT_EQ(ScanFileName(dir.path(), "18", "05.11.2020", 2021), dir.filePath("2021/2020_Beleg_18_Nr2.jpg"));
}

TEST(PictureViewTest, FitZoomAndQuarterTurns) {
  // The smaller of the two ratios decides: 490/2000 = 0.245 against 390/1000 = 0.39 gives 490 by
  // 245.
  EXPECT_EQ(FitIntoBox(2000, 1000, 490, 390), QSize(490, 245));
  EXPECT_EQ(FitIntoBox(100, 50, 490, 390), QSize(490, 245)) << "a smaller pair is enlarged";
  // In a window of 500 by 400 the whole page gets at most 490 by 390 and is not enlarged.
  // Percentages round, so half of 301 becomes 151, and an unknown zoom text counts as 100%.
  struct Case {
    QSize picture;
    QString zoom;
    QSize shown;
  } cases[] = {
      {{100, 50}, "Ganze Seite", {100, 50}},     {{2000, 1000}, "Ganze Seite", {490, 245}},
      {{1000, 2000}, "Ganze Seite", {195, 390}}, {{301, 200}, "50%", {151, 100}},
      {{301, 200}, "100%", {301, 200}},          {{300, 200}, "150%", {450, 300}},
      {{300, 200}, "Unsinn", {300, 200}},        {{200, 400}, "Fensterbreite", {440, 880}},
      {{400, 10}, "Fensterbreite", {440, 1}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalcZoomRect(c.picture, c.zoom, QSize(500, 400)).Size, c.shown) << c.zoom.toStdString();
  EXPECT_FALSE(CalcZoomRect({100, 50}, "Ganze Seite", {500, 400}).ScrollBars);
  // A percentage asks for scroll bars even where the result, here 50 by 25, would fit the window.
  EXPECT_TRUE(CalcZoomRect({100, 50}, "50%", {500, 400}).ScrollBars);

  // Unequal sides and one red corner show both the swapped size and the direction of the turn.
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::white);
  picture.setPixel(0, 0, qRgb(255, 0, 0));  // top left
  const QImage right = TurnQuarter(picture, true);
  EXPECT_EQ(right.size(), QSize(2, 3));
  EXPECT_EQ(right.pixel(1, 0), qRgb(255, 0, 0)) << "top left goes to top right";
  const QImage left = TurnQuarter(picture, false);
  EXPECT_EQ(left.pixel(0, 2), qRgb(255, 0, 0)) << "top left goes to bottom left";
  EXPECT_EQ(TurnQuarter(right, false), picture);
}

TEST(FileUtilitiesTest, CopyCreatesTheFolderAndReplacesTheTargetOnlyByACompleteCopy) {
  QTemporaryDir dir;
  const QString source = dir.filePath("quelle.txt");
  WriteText(source, "neu");
  const QString target = dir.filePath("neu/tief/ziel.txt");
  ASSERT_TRUE(CopyFileForced(source, target));
  EXPECT_EQ(ReadText(target), "neu");
  WriteText(target, "alt");
  ASSERT_TRUE(CopyFileForced(source, target));
  EXPECT_EQ(ReadText(target), "neu");

  // A copy that fails keeps the target as it was.
  WriteText(target, "alt");
  EXPECT_FALSE(CopyFileForced(dir.filePath("fehlt.txt"), target));
  EXPECT_EQ(ReadText(target), "alt");
  const QString blocked = dir.filePath("ordner");
  QDir().mkpath(blocked + "/inhalt");
  EXPECT_FALSE(CopyFileForced(source, blocked));
  EXPECT_TRUE(QFileInfo(blocked + "/inhalt").isDir());
  // The last refused copy aimed at this very folder, so a partial file could have stayed here;
  // QDir::Files leaves the folder "ordner" out of the list.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.*"}, QDir::Files), (QStringList{"quelle.txt"}))
      << "no temporary left";
}

TEST(FileUtilitiesTest, MoveDeletesTheSourceOnlyAfterTheFileArrived) {
  QTemporaryDir dir;
  const QString source = dir.filePath("quelle.txt");
  WriteText(source, "inhalt");
  const QString target = dir.filePath("ziel/datei.txt");
  // An older file at the target is replaced by the move.
  WriteText(target, "alt");
  ASSERT_TRUE(MoveFileForced(source, target));
  EXPECT_FALSE(QFileInfo::exists(source));
  EXPECT_EQ(ReadText(target), "inhalt");

  // The target cannot take the file: the source stays.
  WriteText(source, "inhalt");
  // A folder with content stands where the file should go, so the move cannot finish.
  QDir().mkpath(dir.filePath("besetzt/inhalt"));
  EXPECT_FALSE(MoveFileForced(source, dir.filePath("besetzt")));
  EXPECT_EQ(ReadText(source), "inhalt");
  EXPECT_FALSE(MoveFileForced(dir.filePath("fehlt.txt"), target));
  EXPECT_EQ(ReadText(target), "inhalt");

  EXPECT_TRUE(DeleteFileTracked(source));
  // The file is already gone, and the second call reports that it deleted nothing.
  EXPECT_FALSE(DeleteFileTracked(source));
}

TEST(FileUtilitiesTest, MoveAcrossFileSystemsCopiesAndDeletes) {
  // The shared-memory folder lies on a file system of its own on most machines.
  QTemporaryDir other(QStringLiteral("/dev/shm/tallibo-XXXXXX"));
  QTemporaryDir dir;
  // On one file system a plain rename would do and the copying would go untested. Validity comes
  // first, as the shared-memory folder may not exist.
  if (!other.isValid() || QStorageInfo(other.path()).device() == QStorageInfo(dir.path()).device())
    GTEST_SKIP() << "no second file system";
  const QString source = other.filePath("beleg.jpg");
  WriteText(source, "bild");
  // The folder "2024" does not exist yet, so the move has to create it as well.
  ASSERT_TRUE(MoveFileForced(source, dir.filePath("2024/beleg.jpg")));
  EXPECT_FALSE(QFileInfo::exists(source));
  EXPECT_EQ(ReadText(dir.filePath("2024/beleg.jpg")), "bild");
}

}  // namespace
