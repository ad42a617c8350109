// The page "Faellig" and the due-payment banner: the page's panel (DuePanel) lists, books and
// skips the due payments; the window places it, counts the due payments for the banner and
// refreshes the booking list after a payment was booked.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "book/DuePayments.h"
#include "ledger/ui/DuePanel.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

// The page's object name: findChild, ShowPage and the comparison with CurrentPageName all depend
// on this exact spelling.
const QString kFaellig = QStringLiteral("Faellig");

// Changes one role in a copy of the widget's palette and sets it back, so the other roles keep
// their colours.
void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

}  // namespace

// The notebook page and pnFaelligInfo must exist before this runs: the page is looked up by name,
// the banner frame is only filled here.
void Tfrm_Main::CreateDuePage() {
  auto* page = nbAktion->findChild<QWidget*>(kFaellig, Qt::FindDirectChildrenOnly);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  Faellig = new TDuePanel(page);
  layout->addWidget(Faellig);
  connect(Faellig, &TDuePanel::duePaymentsChanged, this, &Tfrm_Main::CheckZahlungen);
  connect(Faellig, &TDuePanel::bookingStored, this, &Tfrm_Main::RefreshBookings);
  connect(Faellig, &TDuePanel::positionTextChanged, this,
          [this](const QString& text) { ShowPositionText(kFaellig, text); });
  // Opening, creating or closing a database (start-up included) counts its due payments anew.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    // The banner counts whatever page is shown, while the list is refreshed only on its own page.
    // ReleaseTables detached the panel from the old tables, so this refresh also hands it the new
    // one.
    CheckZahlungen();
    if (CurrentPageName() == kFaellig)
      DuePageShown();
  });

  // The banner: a white strip with a black box, its lime count and the red buttons.
  pnFaelligInfo->setFixedHeight(29);
  // A child widget does not paint its own Window colour unless this is set; the white strip and
  // the black box both need it.
  pnFaelligInfo->setAutoFillBackground(true);
  Colour(pnFaelligInfo, QPalette::Window, Qt::white);
  auto* strip = new QHBoxLayout(pnFaelligInfo);
  strip->setContentsMargins(3, 2, 3, 2);
  auto* box = new QFrame(pnFaelligInfo);
  box->setAutoFillBackground(true);
  Colour(box, QPalette::Window, Qt::black);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(6, 0, 2, 0);
  // Placeholder text: CheckZahlungen writes the real count before it shows the banner.
  lbFaellig = new QLabel(QStringLiteral("X Anstehende Zahlungen"), box);
  lbFaellig->setObjectName(QStringLiteral("lbFaellig"));
  lbFaellig->setAlignment(Qt::AlignCenter);
  Colour(lbFaellig, QPalette::WindowText, QColor(0, 0xFF, 0));
  QFont bold = lbFaellig->font();
  bold.setBold(true);
  lbFaellig->setFont(bold);
  bnGotoFaellig = new QPushButton(QStringLiteral("Fällige Zahlungen buchen..."), box);
  bnGotoFaellig->setObjectName(QStringLiteral("bnGotoFaellig"));
  bnGotoFaellig->setStyleSheet(QStringLiteral("color: red; padding: 1px 8px;"));
  boxLayout->addWidget(lbFaellig, 1);
  boxLayout->addWidget(bnGotoFaellig);
  CloseFaelligWindow = new QToolButton(pnFaelligInfo);
  CloseFaelligWindow->setObjectName(QStringLiteral("CloseFaelligWindow"));
  CloseFaelligWindow->setText(QStringLiteral("✕"));
  CloseFaelligWindow->setToolTip(QStringLiteral("Schließen"));
  CloseFaelligWindow->setAutoRaise(true);
  CloseFaelligWindow->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  strip->addWidget(box, 1);
  strip->addWidget(CloseFaelligWindow);
  connect(bnGotoFaellig, &QPushButton::clicked, this, &Tfrm_Main::bnGotoFaelligClick);
  connect(CloseFaelligWindow, &QToolButton::clicked, this, &Tfrm_Main::CloseFaelligWindowClick);
}

// The panel is refreshed first, because its position text is read from the refreshed list.
void Tfrm_Main::DuePageShown() {
  Faellig->Refresh(Data().ZahlungenTable);
  osbPanels0->setText(Faellig->PositionText());
}

// Without a payments table the count is 0, which hides the banner. With 3 due payments the text is
// set for 3 and the strip shown; at 0 the old text stays, unseen.
void Tfrm_Main::CheckZahlungen() {
  const TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int count = zahlungen ? CountDuePayments(*zahlungen, TheClock().today()) : 0;
  if (count > 0)
    lbFaellig->setText(FaelligBannerText(count));
  pnFaelligInfo->setVisible(count > 0);
}

// The banner stays up here; changes to the due payments made on the page trigger the recount that
// updates or hides it.
void Tfrm_Main::bnGotoFaelligClick() {
  ShowPage(kFaellig);
}

// The dismissal is not remembered: the next CheckZahlungen that finds a due payment, for example
// after switching accounts, shows the banner again.
void Tfrm_Main::CloseFaelligWindowClick() {
  pnFaelligInfo->hide();
}
