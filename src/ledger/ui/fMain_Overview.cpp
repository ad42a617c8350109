// The page "Uebersicht": every account with today's balance, computed anew each time the page is
// shown (every account counts again) and after every change of bookings or accounts while it is
// shown (the choices stay); a double click on an account shows its bookings.

#include <QStackedWidget>
#include <QTableView>

#include "book/AssetOverview.h"
#include "book/KontenDB.h"
#include "ledger/ui/OverviewPanel.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/fMain.h"
#include "rtl/Clock.h"
#include "store/data.h"

void Tfrm_Main::CreateOverviewPage() {
  Uebersicht = EmbedPanel<TOverviewPanel>(nbAktion, QStringLiteral("Uebersicht"));
  connect(Uebersicht, &TOverviewPanel::accountChosen, this, [this](const QString& name) {
    // A row whose account is gone by now leads nowhere.
    if (!FindKonto(Data(), name))
      return;
    ShowPage(QStringLiteral("Buchungen"));
    LoadkontofileEx(name);
  });
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, &Tfrm_Main::OverviewDataChanged);
}

void Tfrm_Main::OverviewDataChanged() {
  if (CurrentPageName() != QStringLiteral("Uebersicht") || Uebersicht->Rows().empty())
    return;
  std::vector<TOverviewRow> rows = CalcOverview(Data().KontoList, TheClock().today());
  KeepOverviewChoices(rows, Uebersicht->Rows());
  Uebersicht->ShowRows(std::move(rows));
}

void Tfrm_Main::OverviewPageShown() {
  Uebersicht->ShowRows(CalcOverview(Data().KontoList, TheClock().today()));
  // The lists show their text in grey while they have no focus.
  Uebersicht->sgSum->setFocus();
}
