// The page "Auswertung": the evaluation panel in the notebook, rebuilt each time the page becomes
// active; its bookings are edited through the main window's booking commands and shown on the
// booking page.

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ledger/ui/BookingListPanel.h"
#include "ledger/ui/BookingsPage.h"
#include "ledger/ui/EvaluationPanel.h"
#include "ledger/ui/fMain.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
const QString kAuswertung = QStringLiteral("Auswertung");
}  // namespace

void Tfrm_Main::CreateEvaluationPage() {
  auto* page = nbAktion->findChild<QWidget*>(kAuswertung, Qt::FindDirectChildrenOnly);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  Auswertung = new TEvaluationPanel(page);
  layout->addWidget(Auswertung);
  connect(Auswertung, &TEvaluationPanel::rebuildRequested, this, [this] {
    if (CurrentPageName() == kAuswertung)
      EvaluationPageShown();
  });
  // The account management is open from every page: the account evaluated may be deleted there
  // or another one become current. Shown, the page evaluates the current one; hidden, it lets go.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    if (CurrentPageName() == kAuswertung && isVisible())
      EvaluationPageShown();
    else
      Auswertung->Detach();
  });
  connect(Auswertung, &TEvaluationPanel::editRequested, this, &Tfrm_Main::EditEvaluatedEntry);
  connect(Auswertung, &TEvaluationPanel::gotoRequested, this, [this](int source) {
    // A booking the list does not show (other period, filter) is not found.
    if (Buchungen->BookingList->SelectRecord(source))
      ShowPage(QStringLiteral("Buchungen"));
  });
}

void Tfrm_Main::EvaluationPageShown() {
  if (!isVisible())
    return;
  osbPanels2->clear();
  Auswertung->PageEntry(Data());
}

// Editing may re-order the account's records, so the booking is found again by its record ID.
void Tfrm_Main::EditEvaluatedEntry(int source) {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table || source < 0 || source >= table->DataList.Count())
    return;
  const QString id = table->RecordID(table->DataList[source]);
  Buchungen->DoEditEntry(source, Auswertung);
  Auswertung->bnUpdateClick();
  Auswertung->SelectRecordID(id);
}
