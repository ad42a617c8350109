// The main window's controls: menus, toolbar, notebook pages and status bar; page switching.

#include "ledger/ui/fMain.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/DuePanel.h"
#include "ledger/ui/ManagementPanels.h"
#include "ledger/ui/PaymentsPanel.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
// One notebook page with its toolbar button and its entry in the menu "Ansicht". The page string
// is the key throughout: it becomes the page widget's object name and the button's data, and
// ShowPage and nbAktionPageChanged compare against it. Captions and hints are read as UTF-8
// because of their umlauts; the button name is read as Latin-1 and should stay plain ASCII.
struct PageSpec {
  const char* page;
  const char* button;
  const char* caption;
  const char* hint;
  const char* menuCaption;
  QStyle::StandardPixmap icon;
};
// The order matters. It sets the toolbar, the menu and the page indexes, and CreateMenus and
// CreatePages pick entries by number: buttons[0] to buttons[6], and widget(0) for the bookings. An
// entry inserted in the middle shifts those numbers, and a renamed page must be renamed in the
// comparisons further down as well.
const PageSpec kPages[] = {
    {"Buchungen", "bnBuchung", "Konten", "Konto in der Buchungsansicht zeigen", "&Buchungen",
     QStyle::SP_FileDialogDetailedView},
    {"Kategorien", "bnKat", "Kategorien", "Kategorienverwaltung anzeigen", "&Kategorien", QStyle::SP_DirIcon},
    {"Empfaenger", "bnEmpf", "Empfänger", "Empfängerliste verwalten", "&Empfänger",
     QStyle::SP_FileDialogContentsView},
    {"Auswertung", "bnAusw", "Auswertung", "Auswertungen anzeigen", "&Auswertung",
     QStyle::SP_FileDialogInfoView},
    {"Uebersicht", "bnOverview", "Übersicht", "Kontenübersicht anzeigen", "&Übersicht",
     QStyle::SP_ComputerIcon},
    {"Zahlungen", "bnZahlungen", "Zahlungsplanung", "Zahlungen planen", "&Zahlungsplanung",
     QStyle::SP_FileDialogListView},
    {"Faellig", "bnBezahlen", "Fällige Zahlungen", "Fällige und anstehende Zahlungen",
     "Ans&tehende Zahlungen", QStyle::SP_MessageBoxWarning},
};
}  // namespace

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frm_Main"));
  CreateControls();
  FormCreate();
}

Tfrm_Main::~Tfrm_Main() {
  // The widget base deletes the pages after this destructor; a page change it causes then must
  // not reach a window that is half gone.
  disconnect(nbAktion, nullptr, this, nullptr);
  FormDestroy();
}

// Builds the window from the inside out: menus, pages, status bar, then the connections and
// commands that use them. CreateMenus must precede the Create...Commands calls, because it assigns
// databaseCommands_ and would discard commands added earlier. CreateBookingCommands also needs the
// Buchungen object that CreatePages makes.
void Tfrm_Main::CreateControls() {
  setMinimumSize(800, 580);
  resize(1106, 669);
  CreateMenus();
  CreatePages();

  OSB = new QStatusBar(this);
  OSB->setObjectName(QStringLiteral("OSB"));
  setStatusBar(OSB);
  // Labels added with addWidget are covered while the status bar shows a temporary message. Only
  // osbPanels2 has a stretch of 1 and so takes the spare width; the others keep to their text,
  // with at least 120 pixels.
  auto label = [this](const char* name, int stretch) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(120);
    OSB->addWidget(l, stretch);
    return l;
  };
  osbPanels0 = label("osbPanels0", 0);
  osbpanels1 = label("osbpanels1", 0);
  osbPanels2 = label("osbPanels2", 1);
  osbpanels3 = label("osbpanels3", 0);

  SaveTimer = new QTimer(this);
  SaveTimer->setObjectName(QStringLiteral("SaveTimer"));
  // Ten seconds, in milliseconds. The timer is only prepared here, not started.
  SaveTimer->setInterval(10000);
  connect(SaveTimer, &QTimer::timeout, this, &Tfrm_Main::SaveTimerTimer);

  connect(Buchungen->BookingList, &TBookingListPanel::positionTextChanged, this,
          [this](const QString& text) { ShowPositionText(QStringLiteral("Buchungen"), text); });
  // The pages refresh through the one page switch; the status bar it writes exists from here on.
  connect(nbAktion, &QStackedWidget::currentChanged, this, &Tfrm_Main::nbAktionPageChanged);
  CreateBookingCommands();
  CreateAccountCommands();
  CreateOptionsCommands();
  CreateRestoreCommand();
  CreateSearchCommands();
  CreateHelpCommands();
  CreateImportCommands();
  CreatePrintCommands();
  CreateExportCommand();
}

void Tfrm_Main::CreateMenus() {
  mDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
  Neu1 = mDatei->addAction(QStringLiteral("&Neue Kontendatei"), this, &Tfrm_Main::Neu1Click);
  mnu_Open = mDatei->addAction(QStringLiteral("&Öffnen"), this, &Tfrm_Main::mnu_OpenClick);
  mnu_Open->setShortcut(QKeySequence::Open);
  mnu_Reopen = mDatei->addMenu(QStringLiteral("&Wieder Öffnen..."));
  connect(mnu_Reopen, &QMenu::aboutToShow, this, &Tfrm_Main::mnu_doReopenClick);
  // Connected to the menu as a whole, so it covers whichever entries the menu holds when one is
  // chosen.
  connect(mnu_Reopen, &QMenu::triggered, this, &Tfrm_Main::mnu_ReopenClick);
  mDatei->addSeparator();
  Speichern1 = mDatei->addAction(QStringLiteral("&Speichern"), this, &Tfrm_Main::Speichern1Click);
  Speichern1->setShortcut(QKeySequence::Save);
  Speichernunter1 =
      mDatei->addAction(QStringLiteral("Speichern &unter..."), this, &Tfrm_Main::Speichernunter1Click);
  Schliessen1 = mDatei->addAction(QStringLiteral("S&chließen"), this, &Tfrm_Main::Schliessen1Click);
  mDatei->addSeparator();
  EigenschaftenPassword1 = mDatei->addAction(QStringLiteral("Eigenschaften (Passwort)"), this,
                                             &Tfrm_Main::EigenschaftenPassword1Click);
  mDatei->addSeparator();
  mBeenden = mDatei->addAction(QStringLiteral("&Beenden"), this, &Tfrm_Main::mBeendenClick);
  mBeenden->setShortcut(QKeySequence::Quit);
  connect(mDatei, &QMenu::aboutToShow, this, &Tfrm_Main::mDateiClick);
  // Commands that need an open database. "Neue Kontendatei", "Öffnen" and "Wieder Öffnen..." are
  // left out, so they remain usable without one. This is an assignment, not an append, and it does
  // not set the enabled state of these four; EnableDisableButtons does.
  databaseCommands_ = {Speichern1, Speichernunter1, Schliessen1, EigenschaftenPassword1};

  // Menus whose commands come with their pages stay out of sight until they have any.
  mBuchung = menuBar()->addMenu(QStringLiteral("&Buchung"));
  mBearbeiten = menuBar()->addMenu(QStringLiteral("Bearbei&ten"));
  mAnsicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
  mKonten = menuBar()->addMenu(QStringLiteral("&Konten"));
  mExtras = menuBar()->addMenu(QStringLiteral("E&xtras"));
  mHilfe = menuBar()->addMenu(QStringLiteral("&Hilfe"));
  // The title in the menu bar belongs to the menu's action, so that is what gets hidden. "Ansicht"
  // is not in the list because the loop below fills it at once.
  for (QMenu* menu : {mBuchung, mBearbeiten, mKonten, mExtras, mHilfe}) menu->menuAction()->setVisible(false);

  ToolBar = new QToolBar(QStringLiteral("Seiten"), this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar->setIconSize(QSize(24, 24));
  ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, ToolBar);
  PageButtons = new QActionGroup(this);
  // Checking one page button unchecks the one before, so nbAktionPageChanged only has to check the
  // new one.
  PageButtons->setExclusive(true);
  QList<QAction*> buttons;
  for (const PageSpec& pageSpec : kPages) {
    const QString page = QString::fromUtf8(pageSpec.page);
    // Every button shows its picture at the toolbar's size, so the captions line up.
    const QIcon icon(style()
                         ->standardIcon(pageSpec.icon)
                         .pixmap(24, 24)
                         .scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* button = new QAction(icon, QString::fromUtf8(pageSpec.caption), this);
    button->setObjectName(QString::fromLatin1(pageSpec.button));
    button->setToolTip(QString::fromUtf8(pageSpec.hint));
    button->setCheckable(true);
    // The key by which nbAktionPageChanged finds the button of the page shown.
    button->setData(page);
    PageButtons->addAction(button);
    ToolBar->addAction(button);
    // The name is captured by value because the loop variable is gone by the time of the click.
    // Both the button and the menu entry only ask for the page; checking the right button is left
    // to nbAktionPageChanged, so the two ways stay in step.
    connect(button, &QAction::triggered, this, [this, page] { ShowPage(page); });
    // Sets the two payment pages, the last two entries of kPages, apart from the five before them.
    if (page == QStringLiteral("Zahlungen"))
      mAnsicht->addSeparator();
    mAnsicht->addAction(QString::fromUtf8(pageSpec.menuCaption), this, [this, page] { ShowPage(page); });
    buttons << button;
  }
  bnBuchung = buttons[0];
  bnKat = buttons[1];
  bnEmpf = buttons[2];
  bnAusw = buttons[3];
  bnOverview = buttons[4];
  bnZahlungen = buttons[5];
  bnBezahlen = buttons[6];
  // The stack makes its first page current as soon as it is added, before currentChanged is
  // connected, so the matching button is checked by hand.
  bnBuchung->setChecked(true);
}

void Tfrm_Main::CreatePages() {
  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  nbAktion = new QStackedWidget(central);
  nbAktion->setObjectName(QStringLiteral("nbAktion"));
  centralLayout->addWidget(nbAktion, 1);
  // Lies below the page stack and not on a page, so once made visible it stays in place through
  // page switches.
  pnFaelligInfo = new QFrame(central);
  pnFaelligInfo->setObjectName(QStringLiteral("pnFaelligInfo"));
  pnFaelligInfo->setVisible(false);
  centralLayout->addWidget(pnFaelligInfo);
  setCentralWidget(central);

  // Creates the pages empty, in the order of kPages. The object name is what ShowPage searches for
  // and CurrentPageName returns.
  for (const PageSpec& pageSpec : kPages) {
    auto* page = new QWidget(nbAktion);
    page->setObjectName(QString::fromUtf8(pageSpec.page));
    nbAktion->addWidget(page);
  }

  QWidget* bookings = nbAktion->widget(0);
  auto* layout = new QVBoxLayout(bookings);
  layout->setContentsMargins(6, 6, 6, 0);
  auto* header = new QHBoxLayout;
  pnKonto = new QToolButton(bookings);
  pnKonto->setObjectName(QStringLiteral("pnKonto"));
  pnKonto->setToolTip(QStringLiteral("Aktuelles Konto / anderes Konto wählen"));
  pnKonto->setPopupMode(QToolButton::InstantPopup);
  pnKonto->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pnKonto->setMinimumWidth(220);
  QFont bold = pnKonto->font();
  bold.setBold(true);
  // Relative to the platform's font: 10 points become 12.
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  pnKonto->setFont(bold);
  PopKonten = new QMenu(pnKonto);
  PopKonten->setObjectName(QStringLiteral("PopKonten"));
  pnKonto->setMenu(PopKonten);
  // With InstantPopup a press on the button opens the menu directly; aboutToShow runs the handler
  // just before it appears.
  connect(PopKonten, &QMenu::aboutToShow, this, &Tfrm_Main::pnKontoMouseUp);
  lbKontoInfo = new QLabel(bookings);
  lbKontoInfo->setObjectName(QStringLiteral("lbKontoInfo"));
  bnInternet = new QToolButton(bookings);
  bnInternet->setObjectName(QStringLiteral("bnInternet"));
  bnInternet->setToolTip(QStringLiteral("Internetseite Bank anzeigen"));
  bnInternet->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
  bnInternet->setText(QStringLiteral("Bank"));
  bnInternet->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bnInternet->setPopupMode(QToolButton::InstantPopup);
  header->addWidget(pnKonto);
  header->addWidget(lbKontoInfo, 1);
  header->addWidget(bnInternet);
  layout->addLayout(header);
  Buchungen = new TBookingsPage(bookings);
  layout->addWidget(Buchungen, 1);

  CreateCategoryPages();
  CreateEvaluationPage();
  CreateOverviewPage();
  CreateDuePage();
  CreatePaymentsPage();
}

// Puts the booking page's own actions into the main menus. As the same QAction objects are used,
// their text, shortcut and enabled state agree wherever they are shown.
void Tfrm_Main::CreateBookingCommands() {
  const auto add = [this](QMenu* menu, const QList<QAction*>& commands) {
    for (QAction* command : commands) {
      // A null entry in the list stands for a separator.
      if (!command) {
        menu->addSeparator();
        continue;
      }
      menu->addAction(command);
      AddDatabaseCommand(command);
    }
    // CreateMenus hid this menu while it was empty.
    menu->menuAction()->setVisible(true);
  };
  TBookingsPage* page = Buchungen;
  add(mBuchung, {page->mnu_In, page->mnu_Out, page->mnu_Splitt, page->mnu_Umbuchung, nullptr, page->mnu_Edit,
                 page->InSplittbuchungumwandeln1, page->Duplizieren1, page->mnu_Delete});
  add(mBearbeiten,
      {page->Markersetzenaufheben1, page->GehezumMarker1, nullptr, page->GehezuBelegNr1, page->GehezuDatum1});
  // Gets no menu entry here, but is still enabled and disabled with the database.
  AddDatabaseCommand(page->Mahndaten1);
  // A change of bookings changes the file and what the overview counts.
  connect(page, &TBookingsPage::bookingsChanged, this, [this] {
    ShowFileSize();
    OverviewDataChanged();
  });
}

void Tfrm_Main::RefreshBookings() {
  Buchungen->Refresh();
}

// Switches by index and leaves the rest to the signal: "Faellig" is found at index 6,
// setCurrentIndex emits currentChanged, and nbAktionPageChanged fills the page. An unknown name
// changes nothing.
void Tfrm_Main::ShowPage(const QString& name) {
  // The page already shown is not switched to again, so nothing is recomputed.
  for (int i = 0; i < nbAktion->count(); ++i)
    if (nbAktion->widget(i)->objectName() == name) {
      nbAktion->setCurrentIndex(i);
      return;
    }
}

// Runs after every change of the current page, whatever caused it. The button and the detaching of
// the due list are handled even while the window is hidden; filling the page and writing the
// position need a visible window. Going from "Faellig" to "Zahlungen", the due panel is detached
// first and only then does PaymentsPageShown run, so the order of these steps must stay.
void Tfrm_Main::nbAktionPageChanged() {
  const QString page = CurrentPageName();
  // setChecked does not emit triggered, so this does not call ShowPage again.
  for (QAction* button : PageButtons->actions())
    if (button->data().toString() == page)
      button->setChecked(true);
  // The payments' sorted view belongs to whichever payment page is shown.
  if (page != QStringLiteral("Faellig"))
    Faellig->Detach();
  // While the window is being created (or is closed) a page is only chosen, not filled.
  if (!isVisible())
    return;
  if (page == QStringLiteral("Buchungen")) {
    KategorienPanel->Reloadkats();
    ShowFileLine();
  } else if (page == QStringLiteral("Kategorien")) {
    KategorienPanel->Reloadkats();
  } else if (page == QStringLiteral("Empfaenger")) {
    EmpfaengerPanel->Refresh();
  } else if (page == QStringLiteral("Auswertung")) {
    EvaluationPageShown();
  } else if (page == QStringLiteral("Uebersicht")) {
    OverviewPageShown();
  } else if (page == QStringLiteral("Zahlungen")) {
    PaymentsPageShown();
  } else if (page == QStringLiteral("Faellig")) {
    DuePageShown();
  }
  // Comes last because the text describes the list that was just filled.
  osbPanels0->setText(PagePositionText());
}

// The status bar's position belongs to the list of the page shown; a page without one shows none.
QString Tfrm_Main::PagePositionText() const {
  // For "Kategorien", "Auswertung" and "Uebersicht" the result is empty, which clears the text
  // left by the page before.
  const QString page = CurrentPageName();
  if (page == QStringLiteral("Buchungen"))
    return Buchungen->BookingList->PositionText();
  if (page == QStringLiteral("Empfaenger"))
    return EmpfaengerPanel->PositionText();
  if (page == QStringLiteral("Zahlungen"))
    return Zahlungen->PositionText();
  if (page == QStringLiteral("Faellig"))
    return Faellig->PositionText();
  return {};
}

// A list may report a new position while another page is in front; such a text is dropped. Nothing
// is lost, as nbAktionPageChanged asks for the current text when the page is shown.
void Tfrm_Main::ShowPositionText(const QString& page, const QString& text) {
  if (CurrentPageName() == page)
    osbPanels0->setText(text);
}

QString Tfrm_Main::CurrentPageName() const {
  // Relies on the stack holding at least one page, which is so once CreatePages has run.
  return nbAktion->currentWidget()->objectName();
}

// Registers a command that needs an open database and sets its state at once, so it is right
// whether it is added before or after a file is opened. With TF null or its Filename empty it
// starts disabled.
void Tfrm_Main::AddDatabaseCommand(QAction* command) {
  databaseCommands_ << command;
  command->setEnabled(TF && !TF->Filename.isEmpty());
}

// Switches everything that needs an open database. The account button is a widget, not an action,
// so it cannot be in the list and is set separately. The page buttons are not touched and keep
// working without a database.
void Tfrm_Main::EnableDisableButtons(bool Enable) {
  for (QAction* command : databaseCommands_) command->setEnabled(Enable);
  pnKonto->setEnabled(Enable);
}
