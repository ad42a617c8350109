/*
 * Asks a yes/no question in a window with a scrolling text and an optional check box. MyMessageDlg
 * creates the window as a local object, fills its public widgets, runs it and reduces the way it
 * ended to three results. The state of the check box goes back through the reference after each
 * run, whatever the answer was.
 */
#include "dialogs/ui/FMyMsgDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/UiServices.h"

TF_MyMsgDlg::TF_MyMsgDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("F_MyMsgDlg");
  setWindowTitle(QStringLiteral("Nachricht"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(540, 334);

  auto* panel = new QFrame(this);
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, QColor(0xFF, 0xFE, 0xE8));  // light yellow
  panel->setPalette(pal);
  auto* panelLayout = new QVBoxLayout(panel);
  lbInfo = new QPlainTextEdit(panel);
  lbInfo->setReadOnly(true);
  lbInfo->setFrameShape(QFrame::NoFrame);
  lbInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  lbInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbInfo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont bold = lbInfo->font();
  bold.setBold(true);
  lbInfo->setFont(bold);
  QPalette memo = lbInfo->palette();
  // The text field paints its own background in the Base colour, so it needs the panel's yellow as
  // well.
  memo.setColor(QPalette::Base, pal.color(QPalette::Window));
  lbInfo->setPalette(memo);
  panelLayout->addWidget(lbInfo);

  cbOption = new QCheckBox(QStringLiteral("Option"), this);
  cbOption->hide();
  bnOK = new QPushButton(QStringLiteral("&Ja"), this);
  bnESC = new QPushButton(QStringLiteral("&Nein"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  bnHelp->hide();
  bnOK->setDefault(true);
  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrYes); });
  connect(bnESC, &QPushButton::clicked, this, [this] { done(mrNo); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbOption);
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnESC);
  buttons->addWidget(bnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addLayout(buttons);
}

void TF_MyMsgDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // QDialog would end with 0 on Esc, which MyMessageDlg reports as closed; the click makes it a
    // No.
    bnESC->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

int MyMessageDlg(const QString& caption, const QString& text, const QString& checkCaption, bool& checked,
                 QWidget* parent) {
  TF_MyMsgDlg dlg(parent);
  dlg.setWindowTitle(caption);
  // The texts use CR and CR LF as line breaks.
  QString lines = text;
  // CR LF has to go first: replacing the single CR before it would turn one break into two.
  lines.replace("\r\n", "\n").replace('\r', '\n');
  dlg.lbInfo->setPlainText(lines);
  // Set even when the box stays hidden, so that the caller's value comes back unchanged.
  dlg.cbOption->setChecked(checked);
  if (!checkCaption.isEmpty()) {
    dlg.cbOption->setText(checkCaption);
    dlg.cbOption->show();
  }
  const int result = Ui().ExecDialog(dlg);
  checked = dlg.cbOption->isChecked();
  // The window's close button ends the dialog with a code that is neither Yes nor No; it becomes
  // mrCancel.
  return result == mrYes || result == mrNo ? result : mrCancel;
}
