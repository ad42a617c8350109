// The launchers of the help menu (help topics, the readme file, the directory window, the about
// box) and the menu of the bank's web addresses beside the account. Addresses and files go to the
// desktop through the one open helper; a bank address only as http or https.

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "book/KontenVerwaltung.h"
#include "ledger/Launchers.h"
#include "ledger/ui/fMain.h"
#include "output/ui/About.h"
#include "output/ui/fMoreInfo.h"
#include "platform/UiServices.h"
#include "store/HelpTopics.h"
#include "store/Qv_tools.h"
#include "store/data.h"

// Fills the help menu and the drop-down of bnInternet and answers their actions. mHilfe and
// bnInternet must exist before CreateHelpCommands runs. The bank entries start without an address:
// whenever their menu is about to open, popInternetPopup copies the current account's values into
// the two actions, and pop_HomepageClick later reads only the chosen action, not the account.
void Tfrm_Main::CreateHelpCommands() {
  auto add = [this](const QString& caption, const char* name, void (Tfrm_Main::*handler)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  Inhalt1 = add(QStringLiteral("&Inhalt"), "Inhalt1", &Tfrm_Main::Inhalt1Click);
  WosindmeineDatengespeichert1 =
      add(QStringLiteral("Wo sind meine Daten gespeichert?"), "WosindmeineDatengespeichert1",
          &Tfrm_Main::WosindmeineDatengespeichert1Click);
  LetzteInformationenLiesmichtxtDatei1 =
      add(QStringLiteral("Letzte Informationen (Liesmich.txt-Datei)"), "LetzteInformationenLiesmichtxtDatei1",
          &Tfrm_Main::LetzteInformationenLiesmichtxtDatei1Click);
  InformationberVerzeichnisse1 =
      add(QStringLiteral("Information über Verzeichnisse..."), "InformationberVerzeichnisse1",
          &Tfrm_Main::InformationberVerzeichnisse1Click);
  Info1 = add(QStringLiteral("Inf&o über Programm und Hersteller..."), "Info1", &Tfrm_Main::Info1Click);
  // The update check is already in the menu: the topics go above it, the about box at the end.
  QAction* first = mHilfe->actions().value(0);
  // In an empty menu first is null, and Qt then appends instead of inserting, so the order stays
  // the same: three topics, separator, directories.
  mHilfe->insertActions(first, {Inhalt1, WosindmeineDatengespeichert1, LetzteInformationenLiesmichtxtDatei1});
  mHilfe->insertSeparator(first);
  mHilfe->insertAction(first, InformationberVerzeichnisse1);
  mHilfe->addSeparator();
  mHilfe->addAction(Info1);
  mHilfe->menuAction()->setVisible(true);

  popInternet = new QMenu(bnInternet);
  popInternet->setObjectName(QStringLiteral("popInternet"));
  // QMenu shows no action tooltips by default; without this the hints set in popInternetPopup
  // would stay hidden.
  popInternet->setToolTipsVisible(true);
  pop_Homepage = popInternet->addAction(QStringLiteral("Homepage Bank"));
  pop_Homepage->setObjectName(QStringLiteral("pop_Homepage"));
  pop_Online = popInternet->addAction(QStringLiteral("Online-Banking-Seite"));
  pop_Online->setObjectName(QStringLiteral("pop_Online"));
  bnInternet->setMenu(popInternet);
  connect(popInternet, &QMenu::aboutToShow, this, &Tfrm_Main::popInternetPopup);
  // The menu's own signal hands over the clicked action, so one slot serves both entries.
  connect(popInternet, &QMenu::triggered, this, &Tfrm_Main::pop_HomepageClick);
}

void Tfrm_Main::Inhalt1Click() {
  ShowHelpTopic(HelpTopics::Index);
}

void Tfrm_Main::WosindmeineDatengespeichert1Click() {
  ShowHelpTopic(HelpTopics::DataLocation);
}

void Tfrm_Main::LetzteInformationenLiesmichtxtDatei1Click() {
  const QString readme = ReadmeFile(QvTools());
  if (!readme.isEmpty())
    Ui().OpenUrl(readme);
}

void Tfrm_Main::InformationberVerzeichnisse1Click() {
  Tf_MoreInfo window(this);
  window.setWindowTitle(QStringLiteral("Information über Verzeichnispfade..."));
  for (const auto& [name, value] : DirectoryInfoRows(QvTools(), Data())) window.AddRow(name, value);
  Ui().ExecDialog(window);
}

void Tfrm_Main::Info1Click() {
  Tf_About about(this);
  Ui().ExecDialog(about);
}

// The addresses travel in the items' data; their hints show them.
void Tfrm_Main::popInternetPopup() {
  const TKonto* konto = Data().CurrentKonto;
  // Without an account or its property table the list is empty; both entries are then overwritten
  // with empty text, so no address of an earlier account remains.
  const QStringList values =
      konto && konto->csvlKonto ? ReadKontoProperties(*konto->csvlKonto) : QStringList();
  const auto value = [&values](const char* key) {
    // An unknown key gives index -1, and a short list may end before the index; value() returns an
    // empty string in both cases. Trimming turns an entry of blanks into an empty one, which
    // pop_HomepageClick answers with NoBankAddressMessage.
    return values.value(KontoPropertyKeys.indexOf(QString::fromLatin1(key))).trimmed();
  };
  for (const auto& [item, key] :
       {std::pair{pop_Homepage, "Homepage"}, std::pair{pop_Online, "OnlineHomepage"}}) {
    item->setData(value(key));
    item->setToolTip(value(key));
  }
}

void Tfrm_Main::pop_HomepageClick(QAction* item) {
  const QString address = item ? item->data().toString() : QString();
  if (address.isEmpty()) {
    Ui().ShowMessage(NoBankAddressMessage);
    return;
  }
  // An invalid URL stands for a refusal: the message gets the address as stored, and nothing is
  // opened.
  const QUrl url = BankAddressUrl(address);
  if (!url.isValid()) {
    Ui().ShowMessage(RefusedBankAddressMessage(address));
    return;
  }
  // The parsed URL goes out, not the raw text; a space in its path, for example, leaves as %20.
  Ui().OpenUrl(url.toString(QUrl::FullyEncoded));
}
