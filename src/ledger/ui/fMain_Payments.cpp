// The page "Zahlungen": the planned payments of one type with their sums and the year plan. The
// payment dialog stores and saves what it creates or changes; this page deletes and saves itself.
// Every change rebuilds the list, tells the due-payment count (PaymentsChanged) and ends in the
// booking list's refresh.

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "book/PaymentPlan.h"
#include "dialogs/ui/fZahlung.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/PaymentsPanel.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
const QString kZahlungenPage = QStringLiteral("Zahlungen");
}  // namespace

void Tfrm_Main::CreatePaymentsPage() {
  Zahlungen = EmbedPanel<TPaymentsPanel>(nbAktion, kZahlungenPage);
  connect(Zahlungen->NewPay, &QPushButton::clicked, this, &Tfrm_Main::NewPayClick);
  connect(Zahlungen->EditPay, &QPushButton::clicked, this, &Tfrm_Main::EditPayClick);
  connect(Zahlungen->NewPayTo, &QPushButton::clicked, this, &Tfrm_Main::NewPayToClick);
  connect(Zahlungen->DeletePay, &QPushButton::clicked, this, &Tfrm_Main::DeletePayClick);
  connect(Zahlungen, &TPaymentsPanel::editRequested, this, &Tfrm_Main::EditPayClick);
  // A changed plan changes what is due: the banner counts again.
  connect(this, &Tfrm_Main::PaymentsChanged, this, &Tfrm_Main::CheckZahlungen);
  // The status bar is made after the pages.
  connect(Zahlungen, &TPaymentsPanel::positionTextChanged, this,
          [this](const QString& text) { osbPanels0->setText(text); });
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

void Tfrm_Main::PaymentsStored(int record) {
  Zahlungen->Refresh();
  Zahlungen->SelectRecord(record);
  emit PaymentsChanged();
  RefreshBookings();
}

void Tfrm_Main::NewPayClick() {
  if (!Data().ZahlungenTable)
    return;
  Tf_Zahlung dialog(this);
  dialog.SetupNew(Zahlungen->ShownType());
  if (Ui().ExecDialog(dialog) == mrOk)
    PaymentsStored(dialog.StoredIndex());
}

void Tfrm_Main::EditPayClick() {
  const int record = Zahlungen->SelectedRecord();
  if (record >= 0 && ShowEditZahlung(this, Zahlungen->SelectedRecordID()) == mrOk)
    PaymentsStored(record);
}

// A planned transfer is always a recurring expense; a type shown otherwise gives way to that type,
// so the new transfer is in sight (and no listed payment is ever replaced).
void Tfrm_Main::NewPayToClick() {
  if (!Data().ZahlungenTable)
    return;
  Tf_Zahlung dialog(this);
  dialog.SetupNewTransfer();
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  if (Zahlungen->ShownType() != dialog.Zahlungstyp())
    Zahlungen->SelectType(dialog.Zahlungstyp());
  PaymentsStored(dialog.StoredIndex());
}

void Tfrm_Main::DeletePayClick() {
  const int record = Zahlungen->SelectedRecord();
  if (record < 0)
    return;
  TCSVTableList* table = Zahlungen->Table();
  if (Ui().MessageDlg(PaymentDeleteQuestion(*table, record), MsgKind::Confirmation, mbYes | mbNo,
                      QStringLiteral("Löschen bestätigen")) != mrYes)
    return;
  const int row = Zahlungen->sgZahlungen->currentIndex().row();
  TDataChange change;
  change.Touch(*table).DeleteRecord(record);
  change.Commit();
  Zahlungen->Refresh();
  Zahlungen->SelectRow(std::min(row, Zahlungen->RowCount() - 1));
  emit PaymentsChanged();
  RefreshBookings();
}
