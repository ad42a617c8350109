// The page "Zahlungen": the planned payments of one type with their sums and the year plan. The
// page's panel (PaymentsPanel) creates, changes and deletes them; every change tells the
// due-payment count (PaymentsChanged) and ends in the booking list's refresh.

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "ledger/ui/PageFrame.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
const QString kZahlungenPage = QStringLiteral("Zahlungen");
}  // namespace

void Tfrm_Main::CreatePaymentsPage() {
  Zahlungen = EmbedPanel<TPaymentsPanel>(nbAktion, kZahlungenPage);
  // The panel stores and saves a change of the plan; the window tells what counts due payments
  // and refreshes the booking list.
  connect(Zahlungen, &TPaymentsPanel::paymentsChanged, this, [this] {
    emit PaymentsChanged();
    RefreshBookings();
  });
  // A changed plan changes what is due: the banner counts again.
  connect(this, &Tfrm_Main::PaymentsChanged, this, &Tfrm_Main::CheckZahlungen);
  // The status bar is made after the pages.
  connect(Zahlungen, &TPaymentsPanel::positionTextChanged, this,
          [this](const QString& text) { ShowPositionText(QStringLiteral("Zahlungen"), text); });
  // Another database (or none): the panel lets go of the old payments table at once.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    Zahlungen->SetTable(Data().ZahlungenTable);
    if (CurrentPageName() == kZahlungenPage)
      PaymentsPageShown();
  });
}

// The payments table's sorted view is shared with the due page, so it is rebuilt on every entry.
void Tfrm_Main::PaymentsPageShown() {
  Zahlungen->SetTable(Data().ZahlungenTable);
  Zahlungen->Refresh();
}
