/*
 * Edits a list of file paths in which the list widget itself is the only store. The caller fills
 * it with SetFiles, shows the dialog and, after mrOk, fetches the result with Files. Every button
 * changes the lines at once, so cancelling undoes nothing here: it is up to the caller to ignore
 * the list. Adding, editing, removing and opening touch only entries, working on the current line,
 * and a scan appends the paths collected by TF_Attach.
 */
#include "output/ui/FFiles.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/ui/qv_Input.h"
#include "output/Attachments.h"
#include "output/ui/FAttach.h"
#include "platform/UiServices.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"
#include "store/data.h"

TF_Files::TF_Files(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_Files"));
  setWindowTitle(QStringLiteral("Anlagen verwalten..."));
  Toolbar = new QWidget(this);
  Toolbar->setObjectName(QStringLiteral("Toolbar"));
  bnAdd = AttachToolButton(Toolbar, "bnAdd", QStringLiteral("Hinzufügen"), QStringLiteral("Datei hinzufügen"),
                           QStyle::SP_FileDialogNewFolder);
  bnEdit = AttachToolButton(Toolbar, "bnEdit", QStringLiteral("Bearbeiten"),
                            QStringLiteral("Dateiname bearbeiten"), QStyle::SP_FileDialogDetailedView);
  bnRemove = AttachToolButton(Toolbar, "bnRemove", QStringLiteral("Entfernen"),
                              QStringLiteral("Dateieintrag entfernen"), QStyle::SP_DialogDiscardButton);
  bnOpen = AttachToolButton(Toolbar, "bnOpen", QStringLiteral("Öffnen"),
                            QStringLiteral("Öffnet ausgewählte Datei"), QStyle::SP_DialogOpenButton);
  bnScanner =
      AttachToolButton(Toolbar, "bnScanner", QStringLiteral("Scannen..."), QString(), QStyle::SP_DriveCDIcon);
  auto* tools = new QHBoxLayout(Toolbar);
  tools->setContentsMargins(6, 4, 6, 4);
  // Added in the order in which they appear; the stretch that follows pushes the scan button to
  // the right edge.
  for (QToolButton* button : {bnAdd, bnEdit, bnRemove, bnOpen}) tools->addWidget(button);
  tools->addStretch();
  tools->addWidget(bnScanner);

  lbFiles = new QListWidget(this);
  lbFiles->setObjectName(QStringLiteral("lbFiles"));
  lbFiles->setUniformItemSizes(true);
  lbFiles->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 18px; }"));

  bnOK = new QPushButton(QStringLiteral("Ok"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  // Enter triggers this button.
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnHelp = new QPushButton(QStringLiteral("Hilfe"), this);
  bnHelp->setObjectName(QStringLiteral("bnHelp"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bnHelp);
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Toolbar);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 8, 8);
  body->addWidget(lbFiles, 1);
  body->addLayout(buttons);
  layout->addLayout(body, 1);
  resize(789, 469);
  lbFiles->setFocus();

  connect(bnAdd, &QToolButton::clicked, this, &TF_Files::bnAddClick);
  connect(bnEdit, &QToolButton::clicked, this, &TF_Files::bnEditClick);
  connect(bnRemove, &QToolButton::clicked, this, &TF_Files::bnRemoveClick);
  // The button and a double click share one handler, so both treat a file in the same way.
  connect(bnOpen, &QToolButton::clicked, this, &TF_Files::lbFilesDblClick);
  connect(bnScanner, &QToolButton::clicked, this, &TF_Files::bnScannerClick);
  connect(lbFiles, &QListWidget::itemDoubleClicked, this, &TF_Files::lbFilesDblClick);
  // Ends the dialog with a result only; the list stays readable through Files as long as the
  // object lives.
  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, &TF_Files::bnHelpClick);
  // The scan is not offered: the dialog behind it has no scanner to work with.
  bnScanner->hide();
}

// Replaces whatever was listed. The first line becomes current, because editing, removing and
// opening do nothing without a current line.
void TF_Files::SetFiles(const QStringList& files) {
  lbFiles->clear();
  lbFiles->addItems(files);
  if (lbFiles->count() > 0)
    lbFiles->setCurrentRow(0);
}

// Returns the lines from top to bottom, duplicates included.
QStringList TF_Files::Files() const {
  QStringList files;
  for (int i = 0; i < lbFiles->count(); ++i) files << lbFiles->item(i)->text();
  return files;
}

void TF_Files::bnAddClick() {
  const QString path =
      ChooseAttachmentFile(QStringLiteral("Datei hinzufügen"), QStringLiteral("Alle Dateien (*)"));
  if (path.isEmpty())
    return;
  lbFiles->addItem(path);
  // Makes the new line current, so that a following edit or remove applies to it.
  lbFiles->setCurrentRow(lbFiles->count() - 1);
}

void TF_Files::bnEditClick() {
  QListWidgetItem* item = lbFiles->currentItem();
  if (!item)
    return;
  // Lives outside the loop, so after a refused path the dialog opens again with the text just
  // typed and not with the old entry. Cancelling leaves the loop without touching the item.
  QString value = item->text();
  // "..." chooses a file: the entry is a receipt's path, never a folder.
  while (InputDialog(QStringLiteral("Dateiname bearbeiten"), QStringLiteral("Bitte Namen angeben:"), value,
                     true, TqvInput::BrowseFile)) {
    // An empty text means the path is acceptable; anything else is the message for the user, and
    // the loop asks again.
    const QString problem = AttachmentPathProblem(value);
    if (problem.isEmpty()) {
      // Only the stored path changes; the file keeps its name.
      item->setText(value);
      return;
    }
    Ui().ShowMessage(problem);
  }
}

// Deleting a QListWidgetItem also takes it out of its list. The file on disk is not touched.
void TF_Files::bnRemoveClick() {
  if (QListWidgetItem* item = lbFiles->currentItem())
    delete item;
}

// Uses the current line and not the item the signal carries, since the toolbar button has none to
// pass. When OpenAttachment answers true, the edit dialog follows for the same line.
void TF_Files::lbFilesDblClick() {
  if (QListWidgetItem* item = lbFiles->currentItem(); item && OpenAttachment(item->text()))
    bnEditClick();
}

void TF_Files::bnScannerClick() {
  TF_Attach dialog(this);
  // Must be handed over before the dialog runs: without a valid booking its scan button does
  // nothing.
  dialog.ScanBooking = ScanBooking;
  // The paths are read while the local dialog still exists, and are appended behind the present
  // lines without comparing them.
  if (Ui().ExecDialog(dialog) == mrOk)
    lbFiles->addItems(dialog.Fr_Scanner->FileList());
}

void TF_Files::bnHelpClick() {
  ShowHelpTopic(HelpTopics::Attachments);
}
