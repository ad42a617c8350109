// The page "Uebersicht": every account with today's balance, computed anew each time the page is
// shown (every account counts again); a double click on an account shows its bookings.

#include <QStackedWidget>
#include <QTableView>

#include "ledger/AssetOverview.h"
#include "ledger/ui/OverviewPanel.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/fMain.h"
#include "platform/Clock.h"
#include "store/data.h"

void Tfrm_Main::CreateOverviewPage() {
  Uebersicht = EmbedPanel<TOverviewPanel>(nbAktion, QStringLiteral("Uebersicht"));
  connect(Uebersicht, &TOverviewPanel::accountChosen, this, [this](const QString& name) {
    ShowPage(QStringLiteral("Buchungen"));
    LoadkontofileEx(name);
  });
}

void Tfrm_Main::OverviewPageShown() {
  Uebersicht->ShowRows(CalcOverview(Data().KontoList, TheClock().today()));
  // The lists show their text in grey while they have no focus.
  Uebersicht->sgSum->setFocus();
}
