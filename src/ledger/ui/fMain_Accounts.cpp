// The account commands of the main window: the account management and the properties of the
// current account (menu "&Konten", the account menu and a click on the bank line).

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <functional>

#include "dialogs/ui/fKontenVerw.h"
#include "dialogs/ui/fKontoProp.h"
#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
// Runs a command when the watched widget is clicked.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick)
      : QObject(parent), onClick_(std::move(onClick)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QWidget*>(watched)->isEnabled()) {
      onClick_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onClick_;
};
}  // namespace

void Tfrm_Main::CreateAccountCommands() {
  Kontenverwaltung1 =
      mKonten->addAction(QStringLiteral("&Kontenverwaltung..."), this, &Tfrm_Main::Kontenverwaltung1Click);
  Kontenverwaltung1->setObjectName(QStringLiteral("Kontenverwaltung1"));
  EigenschaftenaktuellesKonto1 = mKonten->addAction(QStringLiteral("&Eigenschaften aktuelles Konto..."), this,
                                                    &Tfrm_Main::EigenschaftenaktuellesKonto1Click);
  EigenschaftenaktuellesKonto1->setObjectName(QStringLiteral("EigenschaftenaktuellesKonto1"));
  mKonten->menuAction()->setVisible(true);
  AddDatabaseCommand(Kontenverwaltung1);
  AddDatabaseCommand(EigenschaftenaktuellesKonto1);
  lbKontoInfo->setCursor(Qt::PointingHandCursor);
  lbKontoInfo->installEventFilter(
      new ClickFilter(lbKontoInfo, [this] { EigenschaftenaktuellesKonto1Click(); }));
}

void Tfrm_Main::Kontenverwaltung1Click() {
  KontenVerwHooks hooks;
  hooks.NewKonto = [this](const QString& title) { return MakeNewKontoFile(title, true); };
  hooks.KontoChanged = [this] { ShowCurrentKonto(); };
  Tf_Konten dialog(hooks, this);
  Ui().ExecDialog(dialog);
  RefreshBookings();
}

void Tfrm_Main::EigenschaftenaktuellesKonto1Click() {
  TKonto* konto = Data().CurrentKonto;
  if (!konto || !TF || TF->Filename.isEmpty())
    return;
  // The account shown, also where an older file holds a second one of its name.
  if (ShowKontoProperties(*konto)) {
    ShowCurrentKonto();
    ShowFileSize();
  }
}
