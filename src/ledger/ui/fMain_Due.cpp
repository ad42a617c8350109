// The page "Faellig" and the due-payment banner: the list of the planned payments due up to the
// chosen horizon, booking a due payment through the booking dialog and skipping it. Both move the
// payment on (a one-off one is deleted, a recurring one gets its next date); a booking and the
// payment's step are saved together, once, so that a due payment is never booked twice nor lost.

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "dialogs/ui/fBeleg.h"
#include "ledger/ui/DuePanel.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "store/DataChange.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

const QString kFaellig = QStringLiteral("Faellig");

void Colour(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(role, color);
  widget->setPalette(palette);
}

// Shows a due payment booked from `konto` in the booking dialog.
void SetupDueBooking(Tf_Beleg& dlg, const TDueBooking& due, const TKonto& konto) {
  dlg.SetMode(due.Kind, BelegSetup::Neu);
  // A stored booking is the due payment's one booking: "Ok + weitere Buchung" would leave the
  // payment due after it was booked.
  dlg.HideMoreButton();
  dlg.SelectKonto(konto.KontoName);  // the account's next receipt number
  BelegInput in;
  in.Beleg = dlg.Input().Beleg;
  TryStrToDate(due.Datum, in.Datum);
  in.Buchungstext = due.Buchungstext;
  in.Empfaenger = due.Empfaenger;
  in.Person = due.Person;
  in.Kategorie = due.Kind == BelegKind::Umbuchung ? KatUmbuchungNach : due.Kategorie;
  in.Unterkategorie = due.Unterkategorie;
  in.Betrag = due.Betrag;
  dlg.Load(in);
}

}  // namespace

void Tfrm_Main::CreateDuePage() {
  auto* page = nbAktion->findChild<QWidget*>(kFaellig, Qt::FindDirectChildrenOnly);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  Faellig = new TDuePanel(page);
  layout->addWidget(Faellig);
  connect(Faellig, &TDuePanel::bookRequested, this, &Tfrm_Main::bnFaelligBuchungClick);
  connect(Faellig, &TDuePanel::skipRequested, this, &Tfrm_Main::SkipDuePaymentClick);
  connect(Faellig, &TDuePanel::positionTextChanged, this, [this](const QString& text) {
    if (CurrentPageName() == kFaellig)
      osbPanels0->setText(text);
  });
  // Opening, creating or closing a database (start-up included) counts its due payments anew.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    CheckZahlungen();
    if (CurrentPageName() == kFaellig)
      DuePageShown();
  });

  // The banner: a white strip with a black box, its lime count and the red buttons.
  pnFaelligInfo->setFixedHeight(29);
  pnFaelligInfo->setAutoFillBackground(true);
  Colour(pnFaelligInfo, QPalette::Window, Qt::white);
  auto* strip = new QHBoxLayout(pnFaelligInfo);
  strip->setContentsMargins(3, 2, 3, 2);
  auto* box = new QFrame(pnFaelligInfo);
  box->setAutoFillBackground(true);
  Colour(box, QPalette::Window, Qt::black);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->setContentsMargins(6, 0, 2, 0);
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

void Tfrm_Main::DuePageShown() {
  Faellig->Refresh(Data().ZahlungenTable);
  osbPanels0->setText(Faellig->PositionText());
}

void Tfrm_Main::CheckZahlungen() {
  const TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int count = zahlungen ? CountDuePayments(*zahlungen, TheClock().today()) : 0;
  if (count > 0)
    lbFaellig->setText(FaelligBannerText(count));
  pnFaelligInfo->setVisible(count > 0);
}

void Tfrm_Main::AnstehendeZahlungen1Click() {
  ShowPage(kFaellig);
}

void Tfrm_Main::bnGotoFaelligClick() {
  AnstehendeZahlungen1Click();
}

void Tfrm_Main::CloseFaelligWindowClick() {
  pnFaelligInfo->hide();
}

void Tfrm_Main::bnFaelligBuchungClick() {
  TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int record = Faellig->SelectedRecord();
  if (!zahlungen || record < 0)
    return;
  const TDueBooking due = DueBookingOf(*zahlungen, record);
  if (due.Kind == BelegKind::Keine)
    return;
  const QString refusal = DueBookingRefusal(Data(), *zahlungen, record);
  if (!refusal.isEmpty()) {
    Ui().ShowMessage(refusal);  // nothing booked, the payment stays as it is
    return;
  }
  const TKonto* konto = FindKonto(Data(), due.Konto);
  const int row = Faellig->SelectedRow();
  Tf_Beleg dlg(this);
  SetupDueBooking(dlg, due, *konto);
  // Runs inside OK, before its one save: booking and step are written together or not at all.
  dlg.OnStored = [id = due.RecordID] { AdvanceDuePayment(Data(), id); };
  const int result = Ui().ExecDialog(dlg);
  if (result != mrOk)
    return;  // cancelled: nothing booked, the payment stays due
  Faellig->Refresh(zahlungen);
  Faellig->SelectRow(std::min(row, Faellig->RowCount() - 1));
  CheckZahlungen();
  RefreshBookings();
}

void Tfrm_Main::SkipDuePaymentClick() {
  TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int record = Faellig->SelectedRecord();
  if (!zahlungen || record < 0)
    return;
  const QString refusal = DueStepRefusal(*zahlungen, record);
  if (!refusal.isEmpty()) {
    Ui().ShowMessage(refusal);
    return;
  }
  const int answer = Ui().MessageDlg(SkipQuestion(*zahlungen, record), MsgKind::Confirmation, mbYes | mbNo,
                                     QStringLiteral("Auslassen bestätigen"));
  if (answer != mrYes)
    return;
  const int row = Faellig->SelectedRow();
  // Saves itself when the payment moved on.
  AdvanceDuePayment(Data(), zahlungen->gfc(kRecordIdField, record));
  Faellig->Refresh(zahlungen);
  Faellig->SelectRow(std::min(row, Faellig->RowCount() - 1));
  CheckZahlungen();
}
