/*
 * Builds the about box in code and fills it with texts computed elsewhere. The constructor creates
 * the widgets, takes the contact lines from TheMaker and lays everything out, then calls
 * FormCreate for the texts on system, product and build. After that the dialog only reacts: the OK
 * button ends it, and a mouse release on the homepage label runs through eventFilter to
 * lbHomepageClick.
 */
#include "output/ui/About.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "output/InfoWindows.h"
#include "output/UpdateCheck.h"
#include "platform/UiServices.h"
#include "store/data.h"

namespace {
// Gives a new separator on each call, since a widget can stand in a layout only once; the parent
// deletes it.
QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}
}  // namespace

Tf_About::Tf_About(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_About"));
  setWindowTitle(QStringLiteral("Info über..."));
  // Takes the "?" button out of the title bar, as there is no context help to show.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Set before the labels are created, and the base for the bold font below, so that all texts
  // share one family.
  QFont arial = font();
  arial.setFamily(QStringLiteral("Arial"));
  setFont(arial);
  setAutoFillBackground(true);
  resize(487, 323);

  imgIcon = new QLabel(this);
  imgIcon->setObjectName(QStringLiteral("imgIcon"));
  // An application without a window icon would leave the label blank, so a standard icon of the
  // style steps in.
  const QIcon icon =
      qApp->windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : qApp->windowIcon();
  imgIcon->setPixmap(icon.pixmap(48, 48));
  imgIcon->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ProductName = new QLabel(this);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  QFont bold = arial;
  bold.setBold(true);
  // Scales with the dialog's font instead of naming a fixed size: 10 points become 16.
  bold.setPointSizeF(arial.pointSizeF() * 1.6);
  ProductName->setFont(bold);
  // Shown as it stands: an "&" in the name is no shortcut.
  ProductName->setTextFormat(Qt::PlainText);
  lbOS = new QLabel(this);
  lbOS->setObjectName(QStringLiteral("lbOS"));
  lbOS->setWordWrap(true);
  lbBuild = new QLabel(this);
  lbBuild->setObjectName(QStringLiteral("lbBuild"));
  lbBuild->setWordWrap(true);

  const MakerInfo maker = TheMaker();
  auto* makerName = new QLabel(maker.Name, this);
  makerName->setFont(bold);
  lbHomepage = new QLabel(maker.Homepage, this);
  lbHomepage->setObjectName(QStringLiteral("lbHomepage"));
  lbHomepage->setCursor(Qt::PointingHandCursor);
  lbHomepage->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
  // A QLabel has no clicked signal, so the dialog watches the label's events itself; without this
  // line eventFilter would never see the click.
  lbHomepage->installEventFilter(this);
  auto* contact = new QGridLayout;
  contact->setHorizontalSpacing(12);
  // Each row pairs a caption with its value widget. The homepage label is the one made above, as
  // the cursor, style and event filter are tied to that object.
  const QList<QPair<QString, QWidget*>> lines{
      {QStringLiteral("eMail:"), new QLabel(maker.EMail, this)},
      {QStringLiteral("Homepage:"), lbHomepage},
      {QStringLiteral("Tel:"), new QLabel(maker.Tel, this)},
      {QStringLiteral("Fax:"), new QLabel(maker.Fax, this)},
  };
  for (int i = 0; i < lines.size(); ++i) {
    contact->addWidget(new QLabel(lines[i].first, this), i, 0);
    contact->addWidget(lines[i].second, i, 1);
  }
  // Spare width goes to the values, so the captions stay close to them.
  contact->setColumnStretch(1, 1);

  OKButton = new QPushButton(QStringLiteral("&Ok"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(mrOk); });

  auto* head = new QHBoxLayout;
  head->addWidget(imgIcon);
  auto* title = new QVBoxLayout;
  title->addWidget(ProductName);
  title->addWidget(lbBuild);
  head->addLayout(title, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(head);
  layout->addWidget(Line(this));
  layout->addWidget(lbOS);
  layout->addWidget(Line(this));
  layout->addWidget(makerName);
  layout->addLayout(contact);
  layout->addWidget(Line(this));
  layout->addStretch();
  layout->addLayout(buttons);
  // Must stay behind the creation of the labels, because FormCreate writes into lbOS, ProductName
  // and lbBuild.
  FormCreate();
}

void Tf_About::FormCreate() {
  setBackgroundRole(QPalette::Button);
  lbOS->setText(AboutOSText());
  ProductName->setText(AboutProductName(ProgTitle));
  // A default UpdateProgram already carries the running version and build date. Its address for
  // the check file stays empty, which does not matter here, and no setting has to be read.
  lbBuild->setText(AboutBuildLabel(UpdateProgram{}));
}

// Asks TheMaker again instead of reading the label, so the address opened does not depend on the
// text displayed.
void Tf_About::lbHomepageClick() {
  Ui().OpenUrl(TheMaker().Homepage);
}

// Returning true ends the handling of the release, so the label does not process it as well. All
// other events, and those of other objects, must go on to QDialog.
bool Tf_About::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbHomepage && event->type() == QEvent::MouseButtonRelease) {
    lbHomepageClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
