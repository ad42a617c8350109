// The attachment list and the attachment dialog driven as a user would: entries edited, files
// renamed, vanished entries dropped, pictures zoomed and turned, the scanner stand-in answering.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "book/StatementBookings.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/ImportReport.h"
#include "output/Attachments.h"
#include "output/ui/FAttach.h"
#include "output/ui/FFiles.h"
#include "platform/Scanner.h"
#include "rtl/Clock.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "support/ScriptedUiServices.h"

namespace {

// Gives each test fresh global data, a temporary directory that serves as data path and holds the
// ini file, and a clock fixed at noon on 1 June 2021. These are process-wide, so TearDown has to
// undo them or later tests would see them.
class AttachDialogTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString savedIniPath = QvTools().IniPath;

  void SetUp() override {
    ResetData();
    Data().Datapath = dir.path();
    QvTools().IniPath = dir.filePath("Tallibo.cfg");
    InstallClock(std::make_unique<FixedClock>(QDateTime(QDate(2021, 6, 1), QTime(12, 0))));
  }
  void TearDown() override {
    // Only some tests install a scanner; taking it back here covers them even when an assertion
    // ends the test early.
    InstallScanner(nullptr);
    InstallClock(nullptr);
    QvTools().IniPath = savedIniPath;
    ResetData();
  }

  // A picture file with a red corner at the top left.
  QString Picture(const QString& name, QSize size) {
    // The red corner covers a quarter of each side, rounded down: 500 x 250 for a 2000 x 1000
    // picture, 2 x 2 for 10 x 10, and none at all for a picture one pixel wide. Turning tests
    // follow this corner to tell the directions apart.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < size.height() / 4; ++y)
      for (int x = 0; x < size.width() / 4; ++x) image.setPixel(x, y, qRgb(220, 0, 0));
    const QString path = dir.filePath(name);
    // The file format follows from the name's extension. A fatal assertion is not possible in a
    // function that returns a value, so a failed save is only recorded.
    EXPECT_TRUE(image.save(path));
    return path;
  }
  static void ShowAndWait(QWidget& widget) {
    widget.show();
    // Showing a widget queues layout and paint events; running them here gives the sizes read
    // afterwards their final values.
    QApplication::processEvents();
  }
  // The attachment dialog in its design size, showing the file.
  static void ShowViewer(TF_Attach& dialog, const QString& file) {
    // The size is set before showing because the whole-page zoom depends on the space the dialog
    // leaves for the picture.
    dialog.resize(790, 503);
    dialog.Fr_Scanner->SetFileList({file});
    ShowAndWait(dialog);
  }
  // Does nothing unless the environment variable names a file. The callers share that one path, so
  // in a full run the later picture replaces the earlier one.
  static void KeepShot(QWidget& widget) {
    if (!qEnvironmentVariableIsEmpty("TALLIBO_SHOT"))
      widget.grab().save(qEnvironmentVariable("TALLIBO_SHOT"));
  }
};

// Writes a fixed picture as the "scanned" bitmap.
class PictureScanner : public ReceiptScanner {
 public:
  int SelectImageSource() override { return ScanOk; }
  int AcquireToFileName(const QString& fileName) override {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The format is given explicitly, so the bitmap is written whatever extension the caller's
    // file name has. A failed save answers 1 instead of ScanOk.
    return image.save(fileName, "BMP") ? ScanOk : 1;
  }
};

// Writes bytes that no picture reader takes.
class BrokenScanner : public ReceiptScanner {
 public:
  int SelectImageSource() override { return ScanOk; }
  // Reports success although the content is no picture, so the failure shows up only when the
  // caller tries to load the file.
  int AcquireToFileName(const QString& fileName) override {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write("kein Bild") > 0 ? ScanOk : 1;
  }
};

TEST_F(AttachDialogTest, EditingAnEntryRefusesControlCharactersAndLeavesTheFile) {
  const QString file = Picture("beleg.png", {10, 10});
  TF_Files form;
  form.SetFiles({file});
  // The input dialog is a real window run through the services: answer its box.
  int asked = 0;
  // Runs inside bnEditClick each time the box opens. The first answer contains the separator
  // SepPerson, is refused with a message and brings the box back; the second is accepted. The
  // reference cast throws if a different dialog appears.
  TestUi().DialogHandler = [&](QDialog& dialog) {
    dynamic_cast<TqvInput&>(dialog).edInput->setEditText(
        asked++ == 0 ? "/belege/a" + QString(SepPerson) + "b.png" : QStringLiteral("/belege/neu.png"));
    return int(mrOk);
  };
  form.bnEditClick();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().contains("Steuerzeichen"));
  EXPECT_EQ(form.Files(), QStringList{"/belege/neu.png"});
  EXPECT_TRUE(QFile::exists(file)) << "only the stored path changes";
}

TEST_F(AttachDialogTest, EditingsBrowseButtonPicksAFileNotAFolder) {
  QDir(dir.path()).mkpath("neu");
  const QString moved = Picture("neu/beleg.png", {10, 10});
  TF_Files form;
  form.SetFiles({"/alt/beleg.png"});
  // Queued answer for the file chooser that the browse button opens.
  TestUi().FileAnswers << moved;
  TestUi().DialogHandler = [](QDialog& dialog) {
    auto& input = dynamic_cast<TqvInput&>(dialog);
    // Asks whether the button would show if the dialog did, so the check holds even when the
    // window itself is not on screen.
    EXPECT_TRUE(input.bnDir->isVisibleTo(&input));
    input.bnDir->click();
    return int(mrOk);
  };
  form.bnEditClick();
  EXPECT_EQ(form.Files(), QStringList{moved}) << "the file name is kept";
  // No folder chooser was opened on the way.
  EXPECT_TRUE(TestUi().Texts("dir").isEmpty());
}

// Opening an entry whose file is gone says so and offers to edit the entry, in the list and in the
// viewer's "Öffnen"; an existing file goes to the desktop without a question.
TEST_F(AttachDialogTest, OpeningAVanishedFileSaysSoAndOffersToEditTheEntry) {
  const QString kept = Picture("beleg.png", {10, 10});
  const QString gone = dir.filePath("weg.pdf");
  TF_Files form;
  form.SetFiles({gone, kept});
  QStringList inputs;
  TestUi().DialogHandler = [&](QDialog& dialog) {
    auto& input = dynamic_cast<TqvInput&>(dialog);
    inputs << input.windowTitle();
    input.edInput->setEditText(kept);
    return int(mrOk);
  };
  // Two rounds on the same row: the first refuses to edit, the second accepts, and the handler
  // above then replaces the vanished path with the existing one.
  TestUi().MessageAnswers = {mrNo, mrYes};
  for (int answer = 0; answer < 2; ++answer) {
    form.lbFiles->setCurrentRow(0);
    form.bnOpen->click();
  }
  const QStringList asked = TestUi().Texts("dialog");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[0], MissingAttachmentQuestion(gone));
  EXPECT_TRUE(asked[0].startsWith("Die Datei „" + gone + "“ wurde nicht gefunden."))
      << asked[0].toStdString();
  EXPECT_EQ(inputs, QStringList{"Dateiname bearbeiten"}) << "\"Nein\" leaves the entry";
  // Row 0 now holds the existing file too, so both entries are equal; the list does not merge
  // duplicates.
  EXPECT_EQ(form.Files(), (QStringList{kept, kept}));
  // Neither round handed anything to the desktop, not even after the entry was corrected.
  EXPECT_TRUE(TestUi().Texts("url").isEmpty());

  form.lbFiles->setCurrentRow(1);
  form.bnOpen->click();
  EXPECT_EQ(TestUi().Texts("url"), QStringList{kept});
  EXPECT_EQ(TestUi().Texts("dialog").size(), 2) << "an existing file is opened without a question";

  TF_Attach viewer;
  viewer.Fr_Scanner->SetFileList({gone});
  viewer.Fr_Scanner->Files->setCurrentRow(0);
  // The edit handler from above is still installed, so "yes" again leads to the existing file.
  TestUi().MessageAnswers = {mrYes};
  viewer.Fr_Scanner->mnu_openFileClick();
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  // The log keeps the questions from the list form, so only the last entry belongs to the viewer.
  EXPECT_EQ(TestUi().Texts("dialog").last(), MissingAttachmentQuestion(gone));
  EXPECT_EQ(viewer.Fr_Scanner->FileList(), QStringList{kept});
}

TEST_F(AttachDialogTest, APictureTooLargeToDrawIsRefusedWithAMessage) {
  // Fitting one pixel to a window width of, say, 500 would stretch the height to 30,000,000, or 15
  // billion pixels. Shrunk to a whole page or at its own size the same picture is harmless.
  const QString file = Picture("lang.png", {1, 60000});
  TF_Attach dialog;
  ShowViewer(dialog, file);
  TFrame_Scanner& frame = *dialog.Fr_Scanner;
  EXPECT_FALSE(frame.Display.isNull()) << "as a whole page it fits";
  EXPECT_TRUE(TestUi().Texts("message").isEmpty());
  frame.sbreitClick();  // the window's width would ask for gigabytes
  // The refused zoom leaves no older drawing behind.
  EXPECT_TRUE(frame.Display.isNull());
  EXPECT_EQ(TestUi().Texts("message"), QStringList{PictureTooLargeMessage});
  // The refusal affects only the drawing: the loaded picture is still there, and a smaller zoom
  // shows it again.
  frame.s100Click();
  EXPECT_EQ(frame.Display.size(), QSize(1, 60000));
}

TEST_F(AttachDialogTest, RenameRefusesAnExistingNameAndLoeschenDropsVanishedFiles) {
  const QString a = Picture("a.png", {10, 10});
  const QString b = Picture("b.png", {10, 10});
  TF_Attach dialog;
  dialog.Fr_Scanner->AddFile(a);
  dialog.Fr_Scanner->AddFile(b);
  // One name per opening of the input box: the first already exists, the second is free.
  QStringList names{"a.png", "c.png"};
  TestUi().DialogHandler = [&](QDialog& input) {
    dynamic_cast<TqvInput&>(input).edInput->setEditText(names.takeFirst());
    return int(mrOk);
  };
  dialog.Fr_Scanner->Files->setCurrentRow(1);  // b.png onto a.png: refused, asked again
  dialog.Fr_Scanner->mnu_RenameClick();
  ASSERT_EQ(TestUi().Texts("message").size(), 1);
  EXPECT_TRUE(TestUi().Texts("message").first().contains("gibt es bereits"));
  EXPECT_EQ(dialog.Fr_Scanner->FileList(), (QStringList{a, dir.filePath("c.png")}));
  EXPECT_TRUE(QFile::exists(a));
  EXPECT_FALSE(QFile::exists(b));

  // Drops only entries whose file is gone, so the list is unchanged until a.png is removed from
  // disk.
  dialog.Fr_Scanner->mnu_DeleteClick();
  EXPECT_EQ(dialog.Fr_Scanner->FileList().size(), 2) << "all files exist";
  QFile::remove(a);
  dialog.Fr_Scanner->mnu_DeleteClick();
  EXPECT_EQ(dialog.Fr_Scanner->FileList(), QStringList{dir.filePath("c.png")});
  EXPECT_TRUE(QFile::exists(dir.filePath("c.png"))) << "no file is deleted";

  // Removing the link asks first: cancelling keeps the entry, confirming drops it. The file stays
  // on disk in both cases.
  TestUi().MessageAnswers = {mrCancel, mrOk};
  dialog.Fr_Scanner->Verknpfunglsen1Click();
  EXPECT_EQ(dialog.Fr_Scanner->FileList().size(), 1);
  dialog.Fr_Scanner->Verknpfunglsen1Click();
  EXPECT_TRUE(dialog.Fr_Scanner->FileList().isEmpty());
  EXPECT_TRUE(QFile::exists(dir.filePath("c.png")));
}

TEST_F(AttachDialogTest, RenameKeepsTheFileInItsFolder) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("belege"));
  const QString a = Picture("belege/a.png", {10, 10});
  TF_Attach dialog;
  dialog.Fr_Scanner->AddFile(a);
  // The first name climbs out with "..", the second is an absolute path into another folder, and
  // only the plain third one is accepted. Each opening of the box takes one name, so an empty list
  // afterwards proves three attempts.
  QStringList names{"../a.png", dir.filePath("b.png"), "c.png"};
  TestUi().DialogHandler = [&](QDialog& input) {
    dynamic_cast<TqvInput&>(input).edInput->setEditText(names.takeFirst());
    return int(mrOk);
  };
  dialog.Fr_Scanner->mnu_RenameClick();
  EXPECT_TRUE(names.isEmpty()) << "asked again after each refused name";
  EXPECT_EQ(TestUi().Texts("message").size(), 2);
  // Neither refused name moved the file out of its folder.
  EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
  EXPECT_FALSE(QFile::exists(dir.filePath("b.png")));
  EXPECT_EQ(dialog.Fr_Scanner->FileList(), QStringList{dir.filePath("belege/c.png")});
  EXPECT_TRUE(QFile::exists(dir.filePath("belege/c.png")));
}

TEST_F(AttachDialogTest, PictureIsShownWholeZoomedAndTurned) {
  const QString file = Picture("quer.png", {2000, 1000});
  TF_Attach dialog;
  ShowViewer(dialog, file);
  TFrame_Scanner& frame = *dialog.Fr_Scanner;
  EXPECT_EQ(frame.Files->currentRow(), 0) << "the first entry is shown on opening";
  EXPECT_EQ(frame.lbPixelInfo->text(), "2000 x 1000 Pixel");
  // Read only after the dialog has been shown, since the layout decides how large the picture area
  // is.
  const QSize box = frame.ScrollPic->size();
  EXPECT_EQ(frame.Display.size(), CalcZoomRect({2000, 1000}, "Ganze Seite", box).Size);
  EXPECT_LE(frame.Display.width(), box.width() - 10);
  KeepShot(dialog);

  frame.s100Click();
  EXPECT_EQ(frame.Display.size(), QSize(2000, 1000));
  frame.cbZoom->setCurrentText("50%");
  frame.cbZoomClick();
  EXPECT_EQ(frame.Display.size(), QSize(1000, 500));
  // A quarter turn clockwise swaps the sides from 2000 x 1000 to 1000 x 2000. The 50 % zoom stays
  // in force, so the drawing becomes 500 x 1000.
  frame.bnDrehenClick();
  EXPECT_EQ(frame.Picture.size(), QSize(1000, 2000));
  EXPECT_EQ(frame.Display.size(), QSize(500, 1000));
  // The pixel from (0, 0) moves to the last column, x = 999, in the first row. The left turn that
  // follows brings it back.
  EXPECT_EQ(frame.Picture.pixelColor(999, 0).red(), 220) << "the red corner turned to the top right";
  frame.bn90LinksClick();
  EXPECT_EQ(frame.Picture.pixelColor(0, 0).red(), 220);
  // Turning works on the loaded picture in memory; reading the file again still gives the original
  // sides.
  EXPECT_EQ(QImage(file).size(), QSize(2000, 1000)) << "the file is not changed";
}

TEST_F(AttachDialogTest, ScannerStandInAnswersNoScannerAndAScanLandsUnderTheBookingsName) {
  TF_Attach dialog;
  dialog.Fr_Scanner->sbSourceClick();
  EXPECT_EQ(TestUi().Texts("message"), QStringList{"Die Datei eztw32.dll konnte nicht gefunden werden!"});
  EXPECT_EQ(ScannerResultMessage(-98), "Die Funktion konnte nicht ausgeführt werden!");
  EXPECT_EQ(ScannerResultMessage(7), "Fehler 7 aufgetreten.");

  dialog.Fr_ScannersbNewScanFileClick();  // no booking selected: nothing
  dialog.ScanBooking = {true, "17", "05.11.2020"};
  dialog.Fr_ScannersbNewScanFileClick();  // no scanner: silently nothing
  EXPECT_TRUE(dialog.Fr_Scanner->FileList().isEmpty());
  // Still the one message from the source button: both scan attempts since then ended without a
  // word.
  EXPECT_EQ(TestUi().Texts("message").size(), 1);

  InstallScanner(std::make_unique<PictureScanner>());
  dialog.Fr_ScannersbNewScanFileClick();
  dialog.Fr_ScannersbNewScanFileClick();
  // The year in the file name comes from the booking's date, 05.11.2020, although the folder is
  // 2021. The number counts up, so a second scan for the same booking does not overwrite the
  // first.
  EXPECT_EQ(dialog.Fr_Scanner->FileList(), (QStringList{dir.filePath("2021/2020_Beleg_17_Nr1.jpg"),
                                                        dir.filePath("2021/2020_Beleg_17_Nr2.jpg")}));
  // The scanned bitmap is converted to JPEG with its 40 x 20 pixels unchanged.
  EXPECT_EQ(QImage(dir.filePath("2021/2020_Beleg_17_Nr1.jpg")).size(), QSize(40, 20));
  EXPECT_EQ(QDir(QDir::tempPath()).entryList({"TalliboScan*"}), QStringList()) << "no scan left behind";
}

// A scan that cannot be saved says so and adds no entry: the booking would point at a file that
// is not there.
TEST_F(AttachDialogTest, AScanThatIsNotSavedAddsNoEntry) {
  const struct {
    const char* what;
    bool brokenPicture;
    // Selects the route: empty goes through the booking's scan button, otherwise the name is set
    // as the scan's target file.
    QString typedName;  // empty: the scan for the booking
  } cases[] = {
      {"no picture arrived", true, ""},
      {"a name the scan cannot be saved as", false, "beleg.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases run in one test and share the log, so without clearing it the second would count
    // the first one's message too.
    TestUi().Calls.clear();
    if (c.brokenPicture)
      InstallScanner(std::make_unique<BrokenScanner>());
    else
      InstallScanner(std::make_unique<PictureScanner>());
    TF_Attach dialog;
    if (c.typedName.isEmpty()) {
      dialog.ScanBooking = {true, "17", "05.11.2020"};
      dialog.Fr_ScannersbNewScanFileClick();
    } else {
      dialog.Fr_Scanner->ScanToFile = dir.filePath(c.typedName);
      dialog.Fr_Scanner->sbNewScanFileClick();
    }
    EXPECT_TRUE(dialog.Fr_Scanner->FileList().isEmpty());
    ASSERT_EQ(TestUi().Texts("message").size(), 1);
    EXPECT_TRUE(TestUi().Texts("message").first().contains("nicht angefügt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("2021/2020_Beleg_17_Nr1.jpg")));
    // An empty name skips this check, as there is no typed file to look for.
    EXPECT_TRUE(c.typedName.isEmpty() || !QFile::exists(dir.filePath(c.typedName)));
  }
}

TEST_F(AttachDialogTest, ImportReportNamesEveryRowAndItsResult) {
  // The seventh value is the reason a row is not booked, empty when it is, and the last one marks
  // rows already booked. Rows 1 and 2 are therefore taken and rows 3 and 4 left out, one of them
  // as already booked, which gives the 2, 2 and 1 in the summary.
  TStatementPlan plan;
  plan.Rows = {
      {1, "01.03.2024", "", "Abschlag Strom März", "Stadtwerke Düsseldorf AG", TMoney::FromCents(-8500), "",
       false},
      {2, "04.03.2024", "", "Gehalt März 2024", "Muster & Söhne GmbH", TMoney::FromCents(248015), "", false},
      {3, "Kontostand", "", "", "", TMoney::FromCents(234567), "„Kontostand“ ist kein gültiges Datum", false},
      {4, "15.03.2024", "", "Miete", "Wohnungsbau eG", TMoney::FromCents(-75000),
       "bereits gebucht (Datum, Betrag und Text gleich)", true}};
  TF_ImportReport report(plan, "Girokonto");
  ShowAndWait(report);
  EXPECT_EQ(
      report.lbSummary->text(),
      "2 Zeilen werden als Buchungen in das Konto „Girokonto“ übernommen. 2 Zeilen werden nicht übernommen, "
      "davon 1 bereits gebucht. Den Grund nennt die Spalte „Ergebnis“.");
  const QAbstractItemModel* model = report.sgReport->model();
  // Amounts are held in cents and shown in German notation: 248015 becomes "2.480,15 €".
  EXPECT_EQ(model->index(1, 4).data().toString(), "2.480,15 €");
  // An empty reason is displayed as "wird gebucht"; otherwise the reason itself fills the column.
  EXPECT_EQ(model->index(0, 5).data().toString(), "wird gebucht");
  EXPECT_EQ(model->index(2, 5).data().toString(), "„Kontostand“ ist kein gültiges Datum");
  EXPECT_TRUE(report.bnOk->isEnabled());
  KeepShot(report);

  TStatementPlan none;
  // Only the row with the invalid date remains, so there is nothing to book and OK must be
  // disabled.
  none.Rows = {plan.Rows[2]};
  TF_ImportReport empty(none, "Girokonto");
  EXPECT_FALSE(empty.bnOk->isEnabled());
}

}  // namespace
