/*
 * Keeps a list of attachment files beside a picture view, with commands to scan, link, open,
 * rename and unlink them. SetFileList and FileList carry the paths in and out; in between, each
 * list item holds its own full path. A change of selection runs FilesClick, which loads the file
 * into Picture and lets cbZoomClick scale it into Display for PaintBoxPic. Picture is the unscaled
 * source of the view, so code that changes it must call cbZoomClick afterwards. Commands for a
 * single entry find their row through ChosenRow.
 */
#include "output/ui/FRAMEScanner.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "dialogs/ui/qv_Input.h"
#include "output/Attachments.h"
#include "output/ui/PictureTools.h"
#include "platform/Scanner.h"
#include "platform/UiServices.h"
#include "store/data.h"

// SP_CustomBase serves as the mark for "no icon": such a button shows only its text, while any
// other value is looked up in the parent's style and shown beside the text.
QToolButton* AttachToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                              int standardIcon) {
  const auto icon = static_cast<QStyle::StandardPixmap>(standardIcon);
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(hint);
  if (icon != QStyle::SP_CustomBase)
    button->setIcon(parent->style()->standardIcon(icon));
  button->setToolButtonStyle(icon == QStyle::SP_CustomBase ? Qt::ToolButtonTextOnly
                                                           : Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

// An empty result means that the user cancelled or that the path was refused, in which case the
// message has already been shown. The path is made absolute before the check, so what is checked
// is exactly what the caller stores.
QString ChooseAttachmentFile(const QString& caption, const QString& filter) {
  const QString file = Ui().OpenFileName(caption, Data().Datapath, filter);
  if (file.isEmpty())
    return {};
  const QString path = QFileInfo(file).absoluteFilePath();
  if (const QString problem = AttachmentPathProblem(path); !problem.isEmpty()) {
    Ui().ShowMessage(problem);
    return {};
  }
  return path;
}

// Returns true only when the entry's file is missing and the user answered Yes; the caller should
// then let the user edit the entry. After an attempt to open the file the result is false, whether
// it worked or not, because a failure is reported here.
bool OpenAttachment(const QString& entry) {
  if (const QString question = MissingAttachmentQuestion(entry); !question.isEmpty())
    return Ui().MessageDlg(question, MsgKind::Confirmation, mbYes | mbNo) == mrYes;
  if (!Ui().OpenUrl(entry))
    Ui().ShowMessage(AttachmentOpenFailed);
  return false;
}

TFrame_Scanner::TFrame_Scanner(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("Frame_Scanner"));
  auto* top = new QFrame(this);
  top->setObjectName(QStringLiteral("PnTop"));
  sbNewScanFile = AttachToolButton(top, "sbNewScanFile", QStringLiteral("&Neu scannen"),
                                   QStringLiteral("Neues Bild scannen"), QStyle::SP_FileIcon);
  sbSource = AttachToolButton(top, "sbSource", QStringLiteral("Quelle"),
                              QStringLiteral("Eingabequelle wählen"), QStyle::SP_DriveHDIcon);
  s100 = AttachToolButton(top, "s100", QStringLiteral("100%"),
                          QStringLiteral("Bild in Originalgröße (100%) anzeigen"), QStyle::SP_CustomBase);
  sbreit = AttachToolButton(top, "sbreit", QStringLiteral("Breite"),
                            QStringLiteral("Bild in Fensterbreite anzeigen"), QStyle::SP_CustomBase);
  sganz = AttachToolButton(top, "sganz", QStringLiteral("Ganz"),
                           QStringLiteral("Bild als Ganzseitendarstellung"), QStyle::SP_CustomBase);
  bn90Links =
      AttachToolButton(top, "bn90Links", QStringLiteral("Links"),
                       QStringLiteral("Bild um 90° nach links drehen (Taste L)"), QStyle::SP_ArrowBack);
  bnDrehen =
      AttachToolButton(top, "bnDrehen", QStringLiteral("Rechts"),
                       QStringLiteral("Bild um 90° nach rechts drehen (Taste R)"), QStyle::SP_ArrowForward);
  cbZoom = new QComboBox(top);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  cbZoom->setToolTip(QStringLiteral("Vergrößerungsfaktor wählen"));
  cbZoom->addItems(ZoomItems());
  // Set before the signals are connected and before a picture exists; the first drawing reads the
  // zoom from this box.
  cbZoom->setCurrentText(ZoomWholePage);
  auto* tools = new QHBoxLayout(top);
  tools->setContentsMargins(4, 2, 4, 2);
  for (QWidget* w : std::initializer_list<QWidget*>{sbNewScanFile, sbSource, s100, sbreit, sganz, bn90Links,
                                                    bnDrehen, cbZoom})
    tools->addWidget(w);
  tools->addStretch();

  Files = new QListWidget(this);
  Files->setObjectName(QStringLiteral("Files"));
  // Several entries can be marked, but only copying uses them all; the other commands work on one
  // row or on the whole list.
  Files->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Files->setMinimumWidth(150);
  Files->setContextMenuPolicy(Qt::CustomContextMenu);
  ScrollPic = new QScrollArea(this);
  ScrollPic->setObjectName(QStringLiteral("ScrollPic"));
  ScrollPic->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  ScrollPic->setBackgroundRole(QPalette::Dark);
  PaintBoxPic = new QLabel;
  PaintBoxPic->setObjectName(QStringLiteral("PaintBoxPic"));
  PaintBoxPic->setScaledContents(false);
  // The scroll area does not resize its widget by default, so cbZoomClick has to give the label
  // its size on every change.
  ScrollPic->setWidget(PaintBoxPic);
  Splitter = new QSplitter(this);
  Splitter->addWidget(Files);
  Splitter->addWidget(ScrollPic);
  // Extra width goes to the picture, while the file list keeps its size.
  Splitter->setStretchFactor(1, 1);
  Splitter->setSizes({250, 540});

  PnPicOptions = new QFrame(this);
  PnPicOptions->setObjectName(QStringLiteral("PnPicOptions"));
  PnPicOptions->setFrameShape(QFrame::StyledPanel);
  lbFolder = new QLabel(PnPicOptions);
  lbFolder->setObjectName(QStringLiteral("lbFolder"));
  lbPixelInfo = new QLabel(PnPicOptions);
  lbPixelInfo->setObjectName(QStringLiteral("lbPixelInfo"));
  auto* bottom = new QHBoxLayout(PnPicOptions);
  bottom->setContentsMargins(6, 2, 6, 2);
  bottom->addWidget(lbFolder, 1);
  bottom->addWidget(lbPixelInfo);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(top);
  layout->addWidget(Splitter, 1);
  layout->addWidget(PnPicOptions);

  PopScanFiles = new QMenu(this);
  PopScanFiles->setObjectName(QStringLiteral("PopScanFiles"));
  PopScanFiles->addAction(QStringLiteral("Öffnen"), this, &TFrame_Scanner::mnu_openFileClick);
  PopScanFiles->addAction(QStringLiteral("Öffnen mit..."), this, &TFrame_Scanner::mnu_OpenWithClick);
  PopScanFiles->addAction(QStringLiteral("Kopieren"), this, &TFrame_Scanner::mnu_FileCopyClick);
  PopScanFiles->addAction(QStringLiteral("Umbenennen"), this, &TFrame_Scanner::mnu_RenameClick);
  PopScanFiles->addSeparator();
  PopScanFiles->addAction(QStringLiteral("Neue Verknüpfung"), this, &TFrame_Scanner::pop_NewLinkClick);
  PopScanFiles->addAction(QStringLiteral("Verknüpfung lösen"), this, &TFrame_Scanner::Verknpfunglsen1Click);
  PopScanFiles->addAction(QStringLiteral("Löschen"), this, &TFrame_Scanner::mnu_DeleteClick);
  // The requested position is relative to the list's viewport, whereas popup expects screen
  // coordinates.
  connect(Files, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopScanFiles->popup(Files->viewport()->mapToGlobal(at)); });

  connect(Files, &QListWidget::itemSelectionChanged, this, &TFrame_Scanner::FilesClick);
  connect(Files, &QListWidget::itemDoubleClicked, this, &TFrame_Scanner::mnu_openFileClick);
  // textActivated is emitted for a choice by the user, not for setCurrentText, so SelectZoom does
  // not draw twice.
  connect(cbZoom, &QComboBox::textActivated, this, &TFrame_Scanner::cbZoomClick);
  connect(s100, &QToolButton::clicked, this, &TFrame_Scanner::s100Click);
  connect(sbreit, &QToolButton::clicked, this, &TFrame_Scanner::sbreitClick);
  connect(sganz, &QToolButton::clicked, this, &TFrame_Scanner::sganzClick);
  connect(bn90Links, &QToolButton::clicked, this, &TFrame_Scanner::bn90LinksClick);
  connect(bnDrehen, &QToolButton::clicked, this, &TFrame_Scanner::bnDrehenClick);
  connect(sbNewScanFile, &QToolButton::clicked, this, &TFrame_Scanner::sbNewScanFileClick);
  connect(sbSource, &QToolButton::clicked, this, &TFrame_Scanner::sbSourceClick);
  auto* left = new QShortcut(QKeySequence(Qt::Key_L), this);
  auto* right = new QShortcut(QKeySequence(Qt::Key_R), this);
  // Limits the plain letter keys to times when the focus is within this frame; otherwise L and R
  // would turn the picture while the user types elsewhere in the window.
  left->setContext(Qt::WidgetWithChildrenShortcut);
  right->setContext(Qt::WidgetWithChildrenShortcut);
  connect(left, &QShortcut::activated, this, &TFrame_Scanner::bn90LinksClick);
  connect(right, &QShortcut::activated, this, &TFrame_Scanner::bnDrehenClick);
}

namespace {

// An entry shows the file's name; the full path is its data and its tip.
QString PathOf(const QListWidgetItem* item) {
  return item->data(Qt::UserRole).toString();
}

// The three values must change together: PathOf reads only the data, while the user sees only the
// name and the tip. A path ending in "2024/Beleg.jpg" is listed as "Beleg.jpg".
void SetPath(QListWidgetItem* item, const QString& path) {
  item->setText(QFileInfo(path).fileName());
  item->setToolTip(path);
  item->setData(Qt::UserRole, path);
}

}  // namespace

QStringList TFrame_Scanner::FileList() const {
  QStringList files;
  for (int i = 0; i < Files->count(); ++i) files << PathOf(Files->item(i));
  return files;
}

// Replaces all entries and selects none of them. The view is not refreshed here, which is why
// mnu_DeleteClick calls FilesClick afterwards.
void TFrame_Scanner::SetFileList(const QStringList& paths) {
  Files->clear();
  for (const QString& path : paths) SetPath(new QListWidgetItem(Files), path);
}

// Appends without looking for an equal path, so the same file can be listed twice. The old
// selection is dropped first so that the new entry is the only one chosen and its picture is the
// one shown.
void TFrame_Scanner::AddFile(const QString& path) {
  Files->clearSelection();
  SetPath(new QListWidgetItem(Files), path);
  Files->setCurrentRow(Files->count() - 1);
  FilesClick();
}

// Gives -1 only for an empty list. With entries but no selection it falls back to row 0: in a list
// of three files with none marked, the commands act on the first. With several marked, it takes
// the first that selectedItems returns.
int TFrame_Scanner::ChosenRow() const {
  if (Files->count() == 0)
    return -1;
  const QList<QListWidgetItem*> selected = Files->selectedItems();
  return selected.isEmpty() ? 0 : Files->row(selected.first());
}

void TFrame_Scanner::FilesClick() {
  lbFolder->clear();
  QListWidgetItem* item = Files->currentItem();
  // The current item can remain after its selection was cleared, so being current is not enough;
  // without this test the picture of an unselected entry would stay in view.
  if (!item || !item->isSelected()) {
    ShowPicture(QString());
    cbZoomClick();
    return;
  }
  ShowPicture(PathOf(item));
  cbZoomClick();
  lbFolder->setText(u' ' + QFileInfo(PathOf(item)).absolutePath());
}

// Changes only Picture and the pixel line; the caller must run cbZoomClick to bring the result on
// screen. Picture is emptied first, so an entry that is no picture or has no file does not leave
// the previous one showing.
void TFrame_Scanner::ShowPicture(const QString& fileName) {
  Picture = QImage();
  lbPixelInfo->clear();
  if (fileName.isEmpty() || !IsPictureFile(fileName) || !QFileInfo(fileName).isFile())
    return;
  // A file that does not load is passed over: the view stays empty.
  QImageReader reader(fileName);
  // Applies the orientation stored in the file, as cameras write it; without it such photos could
  // appear on their side.
  reader.setAutoTransform(true);
  if (!reader.read(&Picture))
    return;
  // The suffix is lowered before the comparison, so "Beleg.BMP" counts as a bitmap just like
  // "Beleg.bmp".
  lbPixelInfo->setText(
      PixelInfoText(Picture, QFileInfo(fileName).suffix().toLower() == QStringLiteral("bmp")));
}

// Draws Picture anew at the chosen zoom. It always scales from Picture and not from Display, so
// repeated zooming does not add up losses. Without a picture the label shrinks to 1 by 1 pixel,
// which leaves nothing to scroll.
void TFrame_Scanner::cbZoomClick() {
  if (Picture.isNull()) {
    Display = QImage();
    PaintBoxPic->clear();
    PaintBoxPic->resize(1, 1);
    return;
  }
  const TZoomView view = CalcZoomRect(Picture.size(), cbZoom->currentText(), ScrollPic->size());
  // Checked before scaling, because scaled would allocate the whole enlarged image.
  if (!ZoomViewFits(view.Size)) {
    Display = QImage();
    PaintBoxPic->clear();
    PaintBoxPic->resize(1, 1);
    Ui().ShowMessage(PictureTooLargeMessage);
    return;
  }
  const Qt::ScrollBarPolicy bars = view.ScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  ScrollPic->setHorizontalScrollBarPolicy(bars);
  ScrollPic->setVerticalScrollBarPolicy(bars);
  // Each drawing starts again at the top left corner, since the old position belonged to another
  // size or picture.
  ScrollPic->horizontalScrollBar()->setValue(0);
  ScrollPic->verticalScrollBar()->setValue(0);
  // The aspect ratio is not enforced here; the proportions are those CalcZoomRect put into
  // view.Size.
  Display = Picture.scaled(view.Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  PaintBoxPic->setPixmap(QPixmap::fromImage(Display));
  PaintBoxPic->resize(view.Size);
}

// The box is not editable, so setCurrentText only selects an existing item; a text that is missing
// from ZoomItems would leave the former zoom in force.
void TFrame_Scanner::SelectZoom(const QString& zoom) {
  cbZoom->setCurrentText(zoom);
  cbZoomClick();
}

void TFrame_Scanner::s100Click() {
  SelectZoom(QStringLiteral("100%"));
}
void TFrame_Scanner::sbreitClick() {
  SelectZoom(ZoomWindowWidth);
}
void TFrame_Scanner::sganzClick() {
  SelectZoom(ZoomWholePage);
}

// Turns only the image in memory and writes nothing to the file, so choosing the entry again shows
// it as stored. A quarter turn swaps width and height, 800 x 600 becoming 600 x 800, so the zoom
// has to be worked out anew.
void TFrame_Scanner::bn90LinksClick() {
  Picture = TurnQuarter(Picture, false);
  cbZoomClick();
}

void TFrame_Scanner::bnDrehenClick() {
  Picture = TurnQuarter(Picture, true);
  cbZoomClick();
}

// Zoom choices that follow the window, such as whole page, depend on the size of ScrollPic and
// must be recalculated.
void TFrame_Scanner::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  cbZoomClick();
}

// Scans into a temporary bitmap, saves that under ScanToFile and only then adds the entry. The
// name is asked for only while ScanToFile is empty; once accepted it stays there, so another try
// after a failed scan does not ask again.
void TFrame_Scanner::sbNewScanFileClick() {
  if (ScanToFile.isEmpty()) {
    QString name;
    if (!InputDialog(
            QStringLiteral("Bearbeiten..."),
            QStringLiteral(
                "Bitte geben Sie einen Dateinamen an (Optional mit vorgestelltem Verzeichnisnamen):"),
            name, false))
      return;
    if (const QString problem = AttachmentPathProblem(name); !problem.isEmpty()) {
      Ui().ShowMessage(problem);
      return;
    }
    ScanToFile = name;
  }
  // The driver writes a bitmap file; a private temporary name, never a fixed one.
  QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/TalliboScanXXXXXX.bmp"));
  // Opening creates the file and settles its unique name. It is closed again so that the driver
  // can write to it; the name stays valid, and the file is removed when temp goes out of scope, so
  // the image must be loaded before that.
  if (!temp.open())
    return;
  temp.close();
  if (Scanner().AcquireToFileName(temp.fileName()) != ScanOk)
    return;
  ScanBit = QImage(temp.fileName());
  // Only a receipt on disk becomes an entry of the booking.
  if (!SaveScanFile(ScanBit, ScanToFile)) {
    Ui().ShowMessage(ScanNotSavedMessage(ScanToFile));
    return;
  }
  AddFile(ScanToFile);
}

// An empty message means there is nothing to tell the user.
void TFrame_Scanner::sbSourceClick() {
  if (const QString message = ScannerResultMessage(Scanner().SelectImageSource()); !message.isEmpty())
    Ui().ShowMessage(message);
}

void TFrame_Scanner::mnu_openFileClick() {
  const int row = ChosenRow();
  // OpenAttachment returns true only if the user wants to correct an entry whose file is missing.
  if (row >= 0 && OpenAttachment(PathOf(Files->item(row))))
    EditMissingEntry(row);
}

void TFrame_Scanner::mnu_OpenWithClick() {
  // The desktop chooses the program; no program is started with the path as its argument.
  mnu_openFileClick();
}

void TFrame_Scanner::mnu_FileCopyClick() {
  QList<QUrl> urls;
  for (const QListWidgetItem* item : Files->selectedItems()) urls << QUrl::fromLocalFile(PathOf(item));
  // With nothing marked, the clipboard keeps its content.
  if (urls.isEmpty())
    return;
  // The clipboard takes ownership of the data object, so it must not be deleted here. The files
  // travel as URLs, which lets a file manager paste the files themselves.
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  QApplication::clipboard()->setMimeData(mime);
}

// Renames the file first and changes the entry only after that has worked, so the list does not
// point to a name that was not created. A refused name or a failed attempt shows its message and
// asks again with the text in name; cancelling the dialog ends the loop with the entry unchanged.
void TFrame_Scanner::mnu_RenameClick() {
  const int row = ChosenRow();
  if (row < 0)
    return;
  const QString oldPath = PathOf(Files->item(row));
  QString name = QFileInfo(oldPath).fileName();
  while (InputDialog(QStringLiteral("Datei umbenennen..."),
                     QStringLiteral("Bitte geben Sie einen neuen Namen ein:"), name, false)) {
    if (const QString problem = AttachmentRenameProblem(name); !problem.isEmpty()) {
      Ui().ShowMessage(problem);
      continue;
    }
    const QString newPath = RenamedAttachmentPath(oldPath, name);
    const TRenameOutcome outcome = RenameAttachmentFile(oldPath, newPath);
    if (outcome == TRenameOutcome::Renamed) {
      SetPath(Files->item(row), newPath);
      Files->setCurrentRow(row);
      return;
    }
    if (outcome != TRenameOutcome::SourceMissing) {
      Ui().ShowMessage(RenameOutcomeMessage(outcome, newPath));
      continue;
    }
    // The file is gone: only the entry can be pointed elsewhere.
    EditMissingEntry(row);
    return;
  }
}

// Changes only the path kept in the entry and touches no file. It needs a valid row, which both
// callers take from ChosenRow. The dialog returns until the path is accepted or the user cancels,
// and cancelling keeps the old path.
void TFrame_Scanner::EditMissingEntry(int row) {
  QString path = PathOf(Files->item(row));
  while (InputDialog(
      QStringLiteral("Datei umbenennen..."),
      QStringLiteral("Ursprungsdatei nicht gefunden, Bitte geben Sie das Verzeichnis, und den neuen "
                     "Namen ein:"),
      path, false)) {
    if (const QString problem = AttachmentPathProblem(path); !problem.isEmpty()) {
      Ui().ShowMessage(problem);
      continue;
    }
    SetPath(Files->item(row), path);
    return;
  }
}

void TFrame_Scanner::pop_NewLinkClick() {
  const QString path = ChooseAttachmentFile(QStringLiteral("Neue Verknüpfung"),
                                            QStringLiteral("Grafikdateien (*.bmp *.jpg *.jpeg)"));
  if (!path.isEmpty())
    AddFile(path);
}

void TFrame_Scanner::Verknpfunglsen1Click() {
  if (Files->count() == 0)
    return;
  if (Ui().MessageDlg(QStringLiteral("Verknüpfung wirklich lösen?"), MsgKind::Confirmation,
                      mbOK | mbCancel) != mrOk)
    return;
  // Deleting the item also takes it out of the list widget; the file on disk stays. The list is
  // not empty here, so ChosenRow gives a valid row, the first one if none is marked.
  delete Files->item(ChosenRow());
  FilesClick();
}

void TFrame_Scanner::mnu_DeleteClick() {
  // Only entries whose files have vanished go; no file is deleted.
  const QStringList kept = ExistingAttachments(FileList());
  // Comparing the counts is enough because kept is FileList with the vanished files left out: five
  // entries with two files gone leave three. With equal counts the list is not rebuilt, which
  // preserves the selection.
  if (kept.size() == Files->count())
    return;
  SetFileList(kept);
  FilesClick();
}
