/*
 * Finds the backup copies of a database file, lists them and puts a chosen one in the database's
 * place. A search fills Copies, and FillGrid shows Copies[n] in row n; SelectedCopy relies on that
 * rule to get from the current row back to a copy. bnRestoreClick asks, secures the file's lock,
 * reads the copy into memory, closes the open database, swaps the file and opens the result, in
 * that order. Opening, closing and choosing files go through the callbacks in host_, while Data()
 * holds the lock and the backup path.
 */
#include "output/ui/fRestore.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <memory>

#include "book/DatabaseFiles.h"
#include "platform/UiServices.h"
#include "rtl/DateTime.h"
#include "rtl/FileLock.h"
#include "rtl/SaveFile.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {
const QString kWinPosKey = QStringLiteral("Restore");

// The plain byte count follows in brackets, so copies whose formatted sizes look alike can still
// be told apart.
QString SizeText(const TFileInfo& copy) {
  return FormatFileSize(copy.srcSize) + " (" + PadLeft(QString::number(copy.srcSize), '0', 2) + ")";
}

// False with the German cause when the copy cannot be read whole.
bool ReadCopy(const QString& path, QByteArray& content, QString& cause) {
  QFile file(path);
  // errno keeps the value of an earlier failure until something sets it again. Without the reset,
  // FileErrorCause could explain this failure with an old cause.
  errno = 0;
  if (file.open(QIODevice::ReadOnly)) {
    content = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error state is checked
    // afterwards. After a false result, content may hold a part of the file and must not be used.
    if (file.error() == QFileDevice::NoError)
      return true;
  }
  cause = FileErrorCause(errno, file.error());
  return false;
}

// Copies of today, yesterday and the day before stand out.
QColor AgeColour(TDateTime copyDate, TDateTime today) {
  // The whole part of a TDateTime is the day, so this counts calendar days and not spans of 24
  // hours. With today at 45001, a copy from 45000.99 has age 1 and turns blue, though it may be
  // only minutes old at midnight.
  const int age = int(today) - int(copyDate);
  if (age == 0)
    return Qt::red;
  if (age == 1)
    return Qt::blue;
  if (age == 2)
    return Qt::magenta;
  // An invalid colour tells FillGrid to keep the normal one. Older copies end here, and so does a
  // copy dated in the future, whose age is negative.
  return {};
}
}  // namespace

Tf_Restore::Tf_Restore(TRestoreHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  setObjectName(QStringLiteral("f_Restore"));
  setWindowTitle(QStringLiteral("Kontendatei wiederherstellen"));
  BuildLayout();
  resize(680, 430);
  // Runs last, because it writes to the widgets BuildLayout makes, and because a stored window
  // position has to come after the default size.
  FormCreate();
}

void Tf_Restore::BuildLayout() {
  pnHeader = new QWidget(this);
  pnHeader->setAutoFillBackground(true);
  QPalette white = pnHeader->palette();
  white.setColor(QPalette::Window, Qt::white);
  pnHeader->setPalette(white);
  auto* image = new QLabel(pnHeader);
  image->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
  auto* prompt = new QLabel(QStringLiteral("Bitte wählen Sie, was wiederhergestellt werden soll."), pnHeader);
  QFont bold = prompt->font();
  bold.setBold(true);
  prompt->setFont(bold);
  auto* top = new QHBoxLayout(pnHeader);
  top->addWidget(image);
  top->addWidget(prompt, 1);

  rbAktFile = new QRadioButton(
      QStringLiteral(
          "Die aktuell geladene Kontendatei soll durch eine frühere Version wiederhergestellt werden"),
      this);
  rbOther = new QRadioButton(QStringLiteral("Eine andere Kontendatei soll wiederhergestellt werden"), this);
  edName = new QLineEdit(this);
  bnBrowse = new QPushButton(QStringLiteral("Suchen..."), this);
  lbSizeInfo = new QLabel(this);
  bnFindBackupFiles = new QPushButton(QStringLiteral("Backup-Dateien suchen"), this);
  sgFiles = new QTableWidget(0, 4, this);
  sgFiles->setHorizontalHeaderLabels({QStringLiteral("Datum und Zeit"), QStringLiteral("Größe"),
                                      QStringLiteral("Dateiname"), QStringLiteral("Verzeichnis")});
  sgFiles->verticalHeader()->hide();
  sgFiles->verticalHeader()->setDefaultSectionSize(20);
  sgFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  sgFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgFiles->horizontalHeader()->setStretchLastSection(true);
  sgFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  lbPathInfo = new QLabel(this);
  lbPathInfo->setVisible(false);
  lbPathInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  PopRestore = new QMenu(this);
  PopRestore->addAction(QStringLiteral("Eigenschaften"), this, &Tf_Restore::Eigenschaften1Click);
  PopRestore->addSeparator();
  PopRestore->addAction(QStringLiteral("Datei löschen"), this, &Tf_Restore::Dateilschen1Click);
  bnRestore = new QPushButton(QStringLiteral("Datei wiederherstellen"), this);
  // Stays off until a search has found copies; the search and the deletion then keep it in step
  // with Copies.
  bnRestore->setEnabled(false);
  bnClose = new QPushButton(QStringLiteral("Dialog schließen"), this);
  bnHelpRestoreFile = new QPushButton(QStringLiteral("&Hilfe"), this);

  auto* name = new QHBoxLayout;
  name->addWidget(edName, 1);
  name->addWidget(bnBrowse);
  auto* find = new QHBoxLayout;
  find->addWidget(lbSizeInfo, 1);
  find->addWidget(bnFindBackupFiles);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(10, 6, 10, 0);
  body->addWidget(rbAktFile);
  body->addWidget(rbOther);
  body->addSpacing(6);
  body->addWidget(new QLabel(QStringLiteral("Name der wiederherzustellenden Datei:"), this));
  body->addLayout(name);
  body->addLayout(find);
  body->addWidget(sgFiles, 1);
  body->addWidget(lbPathInfo);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(10, 6, 10, 10);
  buttons->addWidget(bnHelpRestoreFile);
  buttons->addStretch();
  buttons->addWidget(bnRestore);
  buttons->addWidget(bnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnHeader);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(bnBrowse, &QPushButton::clicked, this, &Tf_Restore::bnBrowseClick);
  connect(bnFindBackupFiles, &QPushButton::clicked, this, &Tf_Restore::bnFindBackupFilesClick);
  connect(sgFiles, &QTableWidget::itemSelectionChanged, this, &Tf_Restore::sgFilesClick);
  connect(sgFiles, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Both menu actions need a selected copy, so without one no menu appears.
    if (SelectedCopy())
      PopRestore->popup(sgFiles->viewport()->mapToGlobal(at));
  });
  connect(bnRestore, &QPushButton::clicked, this, &Tf_Restore::bnRestoreClick);
  connect(bnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(bnHelpRestoreFile, &QPushButton::clicked, this, &Tf_Restore::bnHelpRestoreFileClick);
}

void Tf_Restore::FormCreate() {
  // An unset callback counts as no open database; edName then stays empty and gets the focus.
  const QString open = host_.OpenFileName ? host_.OpenFileName() : QString();
  if (!open.isEmpty()) {
    rbAktFile->setChecked(true);
    edName->setText(open);
  } else {
    rbOther->setChecked(true);
    edName->setFocus();
  }
  LoadWindowPos(*this, kWinPosKey);  // else Qt centres the window on its owner
}

void Tf_Restore::reject() {
  done(mrCancel);
}

// Cancelling and a finished restore both end here, so the window position is stored in one place,
// while the window is still showing.
void Tf_Restore::done(int result) {
  SaveWindowPos(*this, kWinPosKey);
  QDialog::done(result);
}

// Worked out anew for each use, so searching and deleting both go by the current setting.
QString Tf_Restore::BackupFolderInUse() const {
  return BackupFolder(Data().BackupPath, QvTools().ProgDataDir);
}

void Tf_Restore::bnBrowseClick() {
  if (!host_.ChooseFile)
    return;
  const QString chosen = host_.ChooseFile();
  // An empty answer keeps the name already entered.
  if (!chosen.isEmpty())
    edName->setText(chosen);
}

void Tf_Restore::bnFindBackupFilesClick() {
  const QString name = edName->text();
  // An empty text means that the name is accepted.
  const QString refused = BackupSearchInputError(name);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  const QFileInfo file(name);
  // The named file may be gone, which is a case for restoring it: the size line is then cleared,
  // and the search goes on all the same.
  if (file.isFile()) {
    const TDateTime modified = FromQDateTime(file.lastModified());
    lbSizeInfo->setText(FormatFileSize(file.size()) + FormatDateTime(", ddd dd.mm.yyyy hh:nn", modified));
  } else {
    lbSizeInfo->clear();
  }
  Copies = FindBackupCopies(name, BackupFolderInUse());
  // Button and grid are updated before the check for an empty result, so the rows of an earlier
  // search do not stay behind when this one finds nothing.
  bnRestore->setEnabled(!Copies.isEmpty());
  FillGrid();
  if (Copies.isEmpty()) {
    Ui().ShowMessage(QStringLiteral("Es wurden keine Backup-Dateien gefunden!"));
    return;
  }
  lbPathInfo->clear();
  lbPathInfo->setVisible(true);
}

void Tf_Restore::FillGrid() {
  // Copies has already changed here, so an old row number may stand for a different copy; the old
  // selection is dropped first.
  sgFiles->clearSelection();
  sgFiles->setRowCount(int(Copies.size()));
  // Taken once, so all rows are compared with the same day even if midnight passes meanwhile.
  const TDateTime today = Date();
  for (int row = 0; row < Copies.size(); ++row) {
    const TFileInfo& copy = Copies[row];
    const QStringList texts = {FormatDateTime("ddd ", copy.srcdt) + copy.SrcDate + " " + copy.SrcTime,
                               SizeText(copy), copy.SrcFile, copy.SrcPath};
    const QColor colour = AgeColour(copy.srcdt, today);
    for (int column = 0; column < texts.size(); ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setToolTip(texts[column]);
      // The size column is right-aligned and, through the else, keeps the normal colour; the other
      // three columns show the age colour.
      if (column == 1)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      else if (colour.isValid())
        item->setForeground(colour);
      sgFiles->setItem(row, column, item);
    }
  }
  sgFiles->resizeColumnsToContents();
  // Adds 20 pixels of space to the first three columns. The fourth is stretched to the window's
  // edge anyway.
  for (int column = 0; column < 3; ++column)
    sgFiles->setColumnWidth(column, sgFiles->columnWidth(column) + 20);
  if (!Copies.isEmpty())
    sgFiles->selectRow(0);
}

const TFileInfo* Tf_Restore::SelectedCopy() const {
  const int row = sgFiles->currentRow();
  // A current row alone is not enough, since Qt can keep one after the selection is cleared. The
  // upper bound covers the moments when Copies is already shorter than the grid. The returned
  // pointer goes into Copies and holds only until that list changes.
  if (row < 0 || row >= Copies.size() || !sgFiles->selectionModel()->hasSelection())
    return nullptr;
  return &Copies[row];
}

void Tf_Restore::sgFilesClick() {
  // Also runs when the selection is cleared; the label then keeps its text.
  if (const TFileInfo* copy = SelectedCopy())
    lbPathInfo->setText(copy->SrcPath);
}

void Tf_Restore::bnRestoreClick() {
  const TFileInfo* selected = SelectedCopy();
  if (!selected)
    return;
  // An own copy, because the pointer leads into Copies, and what follows runs message boxes and
  // callbacks before the last use.
  const TFileInfo copy = *selected;
  // The copy goes back only to the database the backup made it from.
  const QString target = copy.Database;
  const QString question = "Wollen Sie die Datei \r\n\r\n" + target + "\r\n\r\n" +
                           "wirklich durch die Datei " + "\r\n\r\n" + copy.FullName() + "\r\n" + "vom " +
                           copy.SrcDate + " " + copy.SrcTime + ", " + FormatFileSize(copy.srcSize) +
                           "\r\n\r\n" + "ersetzen?\r\n\r\n" +
                           "Alles, was seit dieser Sicherungskopie gebucht oder geändert wurde, wird dabei "
                           "ersetzt. Die bisherige Datei wird daneben aufbewahrt.";
  if (Ui().MessageDlg(question, MsgKind::Confirmation, mbYes | mbNo, QStringLiteral("Ersetzen bestätigen")) !=
      mrYes)
    return;

  // A database another program has open is not replaced under it; and from here until the copy is
  // open in its place the file stays locked, so no other program opens it in between.
  const bool openHere = HoldsDatabaseLock(Data(), target);
  // Filled in one of two ways: by DatabaseInUseElsewhere through the pointer, or, when the target
  // is open here, by the move out of Data() just before the closing.
  std::unique_ptr<TFileLock> lock;
  if (const QString refused = DatabaseInUseElsewhere(Data(), target, &lock); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  // Read before closing: the closing save backs the open database up first, and that backup may
  // write over this very copy.
  QByteArray content;
  QString cause;
  if (!ReadCopy(copy.FullName(), content, cause)) {
    Ui().ShowMessage(
        QStringLiteral("Die Sicherungskopie \"%1\" kann nicht gelesen werden: %2 Es wurde nichts "
                       "wiederhergestellt.")
            .arg(copy.FullName(), cause));
    return;
  }
  // This may be another file than the target: with A open and a copy of B chosen, A is closed for
  // the restore and opened again if it fails. It is empty when no database was open.
  const QString previous = host_.OpenFileName();
  // Opened again after a failure with the password it is open with now: the user is not asked for
  // it a second time, right after cancelling the copy's prompt.
  const QString previousPassword = Data().TF ? Data().TF->PassWord : QString();
  // The open database's own lock outlasts its closing.
  if (openHere)
    lock = std::move(Data().DatabaseLock);
  if (!host_.CloseDatabase()) {
    // Nothing was replaced, so the lock goes back to Data(), where it came from, unless Data() has
    // got one in the meantime.
    if (openHere && !Data().DatabaseLock)
      Data().DatabaseLock = std::move(lock);
    Ui().ShowMessage(
        QStringLiteral("Die geöffnete Kontendatei konnte nicht gespeichert werden. Es wurde nichts "
                       "wiederhergestellt."));
    return;
  }
  // Whatever is opened next takes the lock over when it is this file, else lets it go.
  Data().DatabaseLock = std::move(lock);
  // One object for the whole swap: Undo() and Kept below refer to what Place() did.
  TRestoreSwap swap;
  // Works from the bytes in memory, so it does not matter if the closing save has written over the
  // backup file by now.
  if (!swap.Place(content, target, Now())) {
    Ui().ShowMessage(swap.Error);
    // The database that was open before comes back. If there was none, nothing would take the lock
    // over, and without the reset the target would stay locked for other programs.
    if (!previous.isEmpty())
      host_.OpenDatabase(previous, previousPassword);
    else
      Data().DatabaseLock.reset();
    return;
  }
  // The copy may have been saved with another password than the current one, so none is passed
  // along.
  if (!host_.OpenDatabase(target, QString())) {
    // Has to come before the reopening: when the previous file is the target itself, OpenDatabase
    // would otherwise find the copy in its place again. If the undoing fails, its error is shown
    // and nothing is opened.
    if (!swap.Undo()) {
      Ui().ShowMessage(swap.Error);
      return;
    }
    Ui().ShowMessage(
        QStringLiteral("Die Sicherungskopie konnte nicht geöffnet werden. Die bisherige Datei ist "
                       "unverändert."));
    if (!previous.isEmpty())
      host_.OpenDatabase(previous, previousPassword);
    return;
  }
  // Set only after the copy has been opened, so a failed restore leaves the remembered name alone.
  Data().LastKontenDBFile = target;
  QString confirmation = QStringLiteral("Kontendatenbank wurde wiederhergestellt!");
  // The second sentence needs a file name, so it is left out when Kept is empty.
  if (!swap.Kept.isEmpty())
    confirmation += QStringLiteral("\r\n\r\nDie bisherige Datei wurde aufbewahrt als:\r\n") + swap.Kept;
  Ui().ShowMessage(confirmation);
  done(mrOk);
}

void Tf_Restore::Eigenschaften1Click() {
  const TFileInfo* copy = SelectedCopy();
  if (!copy)
    return;
  // One arg() call with all the texts fills the places in a single pass, so a %1 inside a file
  // name is not taken for a place.
  Ui().ShowMessage(QStringLiteral("Sicherungskopie: %1\r\nvom %2 %3, %4\r\n\r\nKopie der Kontendatei: %5")
                       .arg(copy->FullName(), copy->SrcDate, copy->SrcTime, SizeText(*copy), copy->Database));
}

void Tf_Restore::Dateilschen1Click() {
  const TFileInfo* copy = SelectedCopy();
  if (!copy)
    return;
  // Remembered now, because FillGrid moves the selection to row 0.
  const int row = sgFiles->currentRow();
  if (Ui().MessageDlg(QStringLiteral("Wollen Sie die Sicherungskopie\r\n\r\n%1\r\n\r\nwirklich löschen?")
                          .arg(copy->FullName()),
                      MsgKind::Confirmation, mbYes | mbNo) != mrYes)
    return;
  QString cause;
  if (!DeleteBackupCopy(*copy, BackupFolderInUse(), &cause)) {
    Ui().ShowMessage(
        QStringLiteral("Die Datei \"%1\" konnte nicht gelöscht werden: %2").arg(copy->FullName(), cause));
    return;
  }
  // From here on the pointer copy is no longer valid; its last use is in the deletion above. The
  // list changes only after the file is really gone, so a failed deletion keeps its row.
  Copies.removeAt(row);
  bnRestore->setEnabled(!Copies.isEmpty());
  FillGrid();
  // Selects the copy that moved up into the gap, or the new last one. Of five rows, deleting row 2
  // selects row 2 again, and deleting row 4 gives min(4, 3) = 3.
  if (!Copies.isEmpty())
    sgFiles->selectRow(std::min(row, int(Copies.size()) - 1));
}

void Tf_Restore::bnHelpRestoreFileClick() {
  ShowHelpTopic(HelpTopics::Restore);
}
