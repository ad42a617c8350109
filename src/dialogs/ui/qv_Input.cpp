/*
 * Builds a modal text prompt around an editable combo box and runs it for two free functions.
 * InputDialog and InputDialogEx each create the window on the stack, set their own extras on its
 * public widgets and hand it to RunInput, which fills in the shared parts and executes it. The
 * slots end the dialog through done() with mrOk or mrCancel, and the typed text is copied to the
 * caller only after mrOk. The window must therefore outlive the execution, because the result is
 * read from its widgets afterwards.
 */
#include "dialogs/ui/qv_Input.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/qv_InputHistory.h"
#include "platform/UiServices.h"
#include "store/Qv_tools.h"

TqvInput::TqvInput(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("qvInput"));
  setWindowTitle(QStringLiteral("Bearbeiten..."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  pnHeader = new QFrame(this);
  pnHeader->setFixedHeight(70);
  pnHeader->setAutoFillBackground(true);
  pnHeader->setBackgroundRole(QPalette::Button);
  imgIcon = new QLabel(pnHeader);
  imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  lbPrompt = new QLabel(pnHeader);
  lbPrompt->setWordWrap(true);
  lbPrompt->setMinimumWidth(405);
  auto* panelLayout = new QHBoxLayout(pnHeader);
  panelLayout->addWidget(imgIcon, 0, Qt::AlignTop);
  panelLayout->addWidget(lbPrompt, 1);

  lbInput = new QLabel(QStringLiteral("Text:"), this);
  lbInput->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so its mouse presses are caught in eventFilter, which opens
  // PopInput.
  lbInput->installEventFilter(this);
  edInput = new QComboBox(this);
  edInput->setEditable(true);
  // NoInsert keeps Enter from adding the typed text to the list; bnOKClick updates the list
  // itself.
  edInput->setInsertPolicy(QComboBox::NoInsert);
  edInput->setMinimumWidth(436);
  // With this policy the box emits customContextMenuRequested, which the connection below answers
  // with PopInput.
  edInput->setContextMenuPolicy(Qt::CustomContextMenu);
  bnDir = new QToolButton(this);
  bnDir->setText(QStringLiteral("..."));
  bnDir->setVisible(false);
  cbOption = new QCheckBox(QStringLiteral("Eine Option"), this);
  cbOption->setVisible(false);
  lbMoreInfo = new QLabel(this);
  lbMoreInfo->setWordWrap(true);
  lbMoreInfo->setStyleSheet(QStringLiteral("color: red"));
  lbMoreInfo->setMinimumWidth(411);

  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  bnHelp->setVisible(false);

  PopInput = new QMenu(this);
  PopInput->addAction(QStringLiteral("Einfügen"), this, &TqvInput::PasteClick);
  PopInput->addSeparator();
  PopInput->addAction(QStringLiteral("Alle Listeneinträge löschen"), this, &TqvInput::ClearListClick);
  PopInput->addAction(QStringLiteral("Aktuellen Listeneintrag löschen"), this, &TqvInput::DeleteEntryClick);

  auto* inputRow = new QHBoxLayout;
  inputRow->addWidget(edInput, 1);
  inputRow->addWidget(bnDir);
  auto* body = new QGridLayout;
  body->setContentsMargins(12, 8, 12, 0);
  body->addWidget(lbInput, 0, 0);
  body->addLayout(inputRow, 1, 0);
  body->addWidget(cbOption, 2, 0);
  body->addWidget(lbMoreInfo, 3, 0);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(12, 0, 12, 12);
  buttons->addWidget(bnHelp);
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnESC);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pnHeader);
  layout->addLayout(body);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(503, 258);

  connect(bnOK, &QPushButton::clicked, this, &TqvInput::bnOKClick);
  connect(bnESC, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(bnHelp, &QPushButton::clicked, this, &TqvInput::bnHelpClick);
  connect(bnDir, &QToolButton::clicked, this, &TqvInput::bnDirClick);
  connect(edInput, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopInput->popup(edInput->mapToGlobal(at)); });
  edInput->setFocus();
}

QString TqvInput::Text() const {
  return edInput->currentText();
}

// Rebuilds the drop-down list with the accepted text and then closes. The text is read first
// because clear() also empties the edit field.
void TqvInput::bnOKClick() {
  const QString text = Text();
  QStringList history;
  for (int i = 0; i < edInput->count(); ++i) history << edInput->itemText(i);
  AddToInputHistory(history, text);
  edInput->clear();
  edInput->addItems(history);
  // Filling an empty combo box selects its first entry and shows it as the text. Dropping that
  // selection and then restoring the text, in this order, leaves what the user typed for RunInput
  // to read.
  edInput->setCurrentIndex(-1);
  edInput->setEditText(text);
  done(mrOk);
}

// A file dialog starts in the folder of the present text, so "/a/b.csv" starts in "/a"; a folder
// dialog starts in the home directory. An empty answer means nothing was chosen and keeps the
// text.
void TqvInput::bnDirClick() {
  const QString chosen =
      BrowseMode == BrowseFile
          ? Ui().OpenFileName(QStringLiteral("Datei wählen"), QFileInfo(Text()).absolutePath(),
                              QStringLiteral("Alle Dateien (*)"))
          : Ui().ExistingDirectory(QStringLiteral("Bitte wählen Sie ein Verzeichnis"), QDir::homePath());
  if (!chosen.isEmpty())
    edInput->setEditText(chosen);
}

void TqvInput::bnHelpClick() {
  ShowHelpTopic(HelpTopic);
}

void TqvInput::PasteClick() {
  const QString text = QApplication::clipboard()->text();
  if (!text.isEmpty())
    edInput->setEditText(text);
}

// clear() would take the typed text away together with the entries, hence the copy.
void TqvInput::ClearListClick() {
  const QString text = Text();
  edInput->clear();
  edInput->setEditText(text);
}

void TqvInput::DeleteEntryClick() {
  // The index is -1 when no entry is selected, for example with an empty list; then nothing is
  // removed.
  if (edInput->currentIndex() >= 0)
    edInput->removeItem(edInput->currentIndex());
}

void TqvInput::showEvent(QShowEvent* event) {
  // Decided at show time because HelpTopic is a public field that is set after construction.
  bnHelp->setVisible(!HelpTopic.isEmpty());
  QDialog::showEvent(event);
  // Read after the base call, since QDialog may still place the window there. Only the top edge is
  // adjusted, and move() is skipped when it already fits.
  if (const QScreen* screen = this->screen()) {
    const int top = InputWindowTop(y(), screen->availableGeometry().top());
    if (top != y())
      move(x(), top);
  }
}

bool TqvInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbInput && event->type() == QEvent::MouseButtonPress) {
    PopInput->popup(lbInput->mapToGlobal(QPoint(0, lbInput->height() + 1)));
    // Returning true consumes the press, so the label does not handle it as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Escape and the window's close button arrive here, so they give the same result code as bnESC.
void TqvInput::reject() {
  done(mrCancel);
}

namespace {
bool RunInput(TqvInput& dlg, const QString& caption, const QString& prompt, QString& value, bool showBrowse) {
  dlg.bnDir->setVisible(showBrowse);
  // Without the "..." button the window shrinks by the button's width plus 10 pixels.
  if (!showBrowse)
    dlg.resize(dlg.width() - dlg.bnDir->sizeHint().width() - 10, dlg.height());
  dlg.setWindowTitle(caption);
  dlg.lbPrompt->setText(prompt);
  dlg.edInput->setEditText(value);
  if (Ui().ExecDialog(dlg) != mrOk)
    return false;
  value = dlg.Text();
  return true;
}
}  // namespace

bool InputDialog(const QString& ACaption, const QString& APrompt, QString& AValue, bool ShowBrowse,
                 const QString& ABrowseMode, const QString& AFieldLabel) {
  TqvInput dlg(QApplication::activeWindow());
  dlg.BrowseMode = ABrowseMode;
  if (!AFieldLabel.isEmpty())
    dlg.lbInput->setText(AFieldLabel);
  return RunInput(dlg, ACaption, APrompt, AValue, ShowBrowse);
}

bool InputDialogEx(const QString& ACaption, const QString& APrompt, const QString& AInfo, QString& AValue,
                   const QString& ACheckCaption, bool& AChecked, bool ShowBrowse) {
  // BrowseMode stays empty here, so "..." chooses a folder.
  TqvInput dlg(QApplication::activeWindow());
  // Set even when the box stays hidden: with an empty ACheckCaption, OK then hands back the same
  // AChecked that came in.
  dlg.cbOption->setChecked(AChecked);
  if (!ACheckCaption.isEmpty()) {
    dlg.cbOption->setText(ACheckCaption);
    dlg.cbOption->setVisible(true);
  }
  dlg.lbMoreInfo->setText(AInfo);
  if (!RunInput(dlg, ACaption, APrompt, AValue, ShowBrowse))
    return false;
  AChecked = dlg.cbOption->isChecked();
  return true;
}
