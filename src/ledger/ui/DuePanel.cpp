/*
 * Lists the payments due up to a chosen horizon and lets the user book the selected one or skip
 * it. Everything shown passes through Refresh, which has the table sorted and summed for the
 * horizon, hands it to the model, fits the columns and restores the selected row. The horizon is
 * held in the text of the header button; a choice from its menu rewrites that text and refreshes.
 * Booking and skipping first ask whether the step is refused, then move the payment on by its
 * record ID, refresh and signal the change.
 */
#include "ledger/ui/DuePanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "book/BookingIndex.h"
#include "book/DuePayments.h"
#include "book/KontenDB.h"
#include "book/ListColumns.h"
#include "dialogs/ui/fBeleg.h"
#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/ListView.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/SortedTableModel.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
// Shared by the menu entry and the button's first text, so that the starting horizon reads exactly
// like the entry that restores it.
const QString kNurFaellige = QStringLiteral("Nur fällige Zahlungen");

// Shows a due payment booked from `konto` in the booking dialog.
void SetupDueBooking(Tf_Beleg& dlg, const TDueBelegInput& due, const TKonto& konto) {
  dlg.SetMode(due.Kind, BelegSetup::Neu);
  // A stored booking is the due payment's one booking: "Ok + weitere Buchung" would leave the
  // payment due after it was booked.
  dlg.HideMoreButton();
  dlg.SelectKonto(konto.KontoName);  // the account's next receipt number
  BelegInput in = due.Input;
  // due.Input is loaded as a whole, receipt number included. The number the dialog proposed for
  // the account is therefore copied in first, which requires SelectKonto to have run; otherwise
  // Load would replace it with the one in due.Input.
  in.Beleg = dlg.Input().Beleg;
  dlg.Load(in);
}

}  // namespace

TDuePanel::TDuePanel(QWidget* parent) : QWidget(parent) {
  const TPageFrame frame =
      BuildPage(this, QStringLiteral("Fällige Zahlungen"), QStringLiteral(" Zeige: "), nullptr);
  pnFaelligBack = frame.actions;
  pnFaelligBack->setObjectName(QStringLiteral("pnFaelligBack"));
  bnFaelligBuchung = ActionButton(frame.actions, frame.actionLayout, "bnFaelligBuchung",
                                  QStringLiteral("Jetzt buchen"), QStyle::SP_DialogApplyButton);
  bnSkipPayment = ActionButton(frame.actions, frame.actionLayout, "bnSkipPayment",
                               QStringLiteral("Zahlung auslassen"), QStyle::SP_MediaSkipForward);
  FinishActions(frame.actions, frame.actionLayout);

  // The header strip: " Zeige: ", the horizon choice, then the rest of the strip.
  PopFaellig = new QMenu(this);
  PopFaellig->setObjectName(QStringLiteral("PopFaellig"));
  // The captions of these entries are more than labels: the chosen one becomes the button text,
  // and Refresh passes that text to SetSortedFaelligList as the horizon. Rewording an entry
  // changes what that function receives.
  PopFaellig->addAction(kNurFaellige);
  PopFaellig->addSeparator();
  PopFaellig->addAction(QStringLiteral("Fällige Zahlungen + 7 Tage"));
  PopFaellig->addAction(QStringLiteral("Fällige Zahlungen + 14 Tage"));
  PopFaellig->addAction(QStringLiteral("Fällige Zahlungen + 30 Tage"));
  PopFaellig->addSeparator();
  PopFaellig->addAction(QStringLiteral("Fällige Zahlungen bis Monatsende"));
  pnFaellig = new QToolButton(this);
  pnFaellig->setObjectName(QStringLiteral("pnFaellig"));
  pnFaellig->setText(QStringLiteral(" ") + kNurFaellige);
  pnFaellig->setCursor(Qt::PointingHandCursor);
  pnFaellig->setPopupMode(QToolButton::InstantPopup);
  pnFaellig->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pnFaellig->setMenu(PopFaellig);
  pnFaellig->setAutoRaise(true);
  pnFaellig->setStyleSheet(
      QStringLiteral("QToolButton { background: #C0C0C0; border: none; padding: 0 16px 0 4px; }"));
  QFont bold = pnFaellig->font();
  bold.setBold(true);
  pnFaellig->setFont(bold);
  pnFaellig->setAutoFillBackground(true);
  QPalette silver = pnFaellig->palette();
  silver.setColor(QPalette::Button, kSilver);
  silver.setColor(QPalette::Window, kSilver);
  pnFaellig->setPalette(silver);
  // The first header item keeps its natural width; the empty bar added last has stretch 1 and
  // fills the rest of the strip.
  frame.headerLayout->setStretch(0, 0);
  frame.headerLayout->addWidget(pnFaellig);
  frame.headerLayout->addWidget(PageBar(QString(), kSilver, Qt::black, this), 1);
  connect(PopFaellig, &QMenu::triggered, this, &TDuePanel::FaelligeZahlungenClick);

  model_ = new TSortedTableModel(this);
  QStringList fields;
  for (const TListColumn& c : DueListColumns()) fields << c.Caption;
  model_->SetColumns(fields);
  sgFaellig = new QTableView(this);
  sgFaellig->setObjectName(QStringLiteral("sgFaellig"));
  sghc3 = new TSortHeaderView(sgFaellig);
  sghc3->setObjectName(QStringLiteral("sghc3"));
  // The order is fixed by SetSortedFaelligList, so the header shows no sort mark and its sections
  // take no clicks.
  sghc3->SetSortMarkShown(false);
  sghc3->SetSortState(Field::Datum, true);
  sghc3->setSectionsClickable(false);
  SetUpListView(sgFaellig, sghc3, model_, new TListCellDelegate(this));
  sgFaellig->installEventFilter(this);
  const QVector<int> widths = StartWidths(DueListColumns());
  for (int c = 0; c < widths.size(); ++c) sghc3->resizeSection(c, widths[c]);
  frame.listLayout->addWidget(sgFaellig, 1);
  // Connected after SetUpListView because a view has no selection model until it has been given a
  // model.
  connect(sgFaellig->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TDuePanel::sgFaelligClick);

  lbFaelligTimeInfo = new QLabel(this);
  lbFaelligTimeInfo->setObjectName(QStringLiteral("lbFaelligTimeInfo"));
  // In a narrow window the sums stay whole; the time line gives way.
  lbFaelligTimeInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lbFaelligeZahlungen = new QLabel(QStringLiteral("Summe:"), this);
  lbFaelligeZahlungen->setObjectName(QStringLiteral("lbFaelligeZahlungen"));
  lbFaelligeZahlungen->setToolTip(QStringLiteral("Zeigt Zahlungen im Jahr bzw. pro Monat an"));
  lbFaelligeZahlungen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont sumFont = lbFaelligeZahlungen->font();
  sumFont.setPixelSize(15);
  lbFaelligeZahlungen->setFont(sumFont);
  QPalette navy = lbFaelligeZahlungen->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
  lbFaelligeZahlungen->setPalette(navy);
  auto* foot = new QHBoxLayout;
  foot->setContentsMargins(2, 4, 2, 0);
  foot->setSpacing(12);
  foot->addWidget(lbFaelligTimeInfo, 1);
  foot->addWidget(lbFaelligeZahlungen);
  frame.listLayout->addLayout(foot);

  connect(bnFaelligBuchung, &QPushButton::clicked, this, &TDuePanel::bnFaelligBuchungClick);
  connect(bnSkipPayment, &QPushButton::clicked, this, &TDuePanel::SkipDuePaymentClick);
}

QString TDuePanel::Horizon() const {
  // The button text carries a leading blank for its looks; it is cut off here.
  return Trim(pnFaellig->text());
}

void TDuePanel::Refresh(TCSVTableList* table) {
  // Read before the model gets its table again, because that can drop the selection.
  const int row = SelectedRow();
  table_ = table;
  if (table_) {
    // Sorting comes before SetTable below, so that the model is filled from the new order, and the
    // same summary feeds both labels.
    const TFaelligSummary summary = SetSortedFaelligList(*table_, pnFaellig->text(), TheClock().today());
    lbFaelligTimeInfo->setText(FaelligTimeInfoText(summary));
    lbFaelligeZahlungen->setText(FaelligSumText(summary));
  } else {
    lbFaelligTimeInfo->clear();
    lbFaelligeZahlungen->setText(QStringLiteral("Summe:"));
  }
  model_->SetTable(table_);
  LayoutColumns();
  // Keeps the old row number within the new list. With row 4 selected and 3 rows left, row 2 is
  // chosen; with no selection (-1) it is row 0; an empty list gives -1.
  SelectRow(std::min(std::max(row, 0), RowCount() - 1));
  sgFaellig->viewport()->update();
  // Called directly because the row number may be the same as before while the row count has
  // changed, and currentRowChanged alone would then not renew the position text.
  sgFaelligClick();
}

void TDuePanel::Detach() {
  // Drops the pointer here and in the model, so that neither reads the table afterwards. The
  // labels keep their text until the next Refresh.
  table_ = nullptr;
  model_->SetTable(nullptr);
}

void TDuePanel::FaelligeZahlungenClick(QAction* item) {
  // Choosing "+ 7 Tage" puts that caption on the button, and the refresh reads the horizon from
  // there. table_ may be null at this point; Refresh allows for it.
  pnFaellig->setText(QStringLiteral(" ") + item->text());
  Refresh(table_);
}

// ---------------------------------------------------------------- rows

int TDuePanel::RowCount() const {
  return model_->rowCount();
}

int TDuePanel::SelectedRow() const {
  return SelectedListRow(sgFaellig);
}

void TDuePanel::SelectRow(int row) {
  SelectListRow(sgFaellig, row);
}

int TDuePanel::SelectedRecord() const {
  return table_ ? model_->RecordIndex(SelectedRow()) : -1;
}

QString TDuePanel::PositionText() const {
  if (!table_ || RowCount() == 0)
    return {};
  // Rows count from 0 and the text from 1: row 2 of 12 reads " Fäll. Zahlung 3 von 12". Without a
  // selection the first row is named.
  return QStringLiteral(" Fäll. Zahlung %1 von %2").arg(std::max(SelectedRow(), 0) + 1).arg(RowCount());
}

void TDuePanel::sgFaelligClick() {
  if (RowCount() > 0)
    emit positionTextChanged(PositionText());
}

// ---------------------------------------------------------------- columns

void TDuePanel::LayoutColumns() {
  QVector<int> widths;
  // Starts from the present widths rather than the initial ones, so repeated layouts build on each
  // other.
  for (int c = 0; c < model_->columnCount(); ++c) widths << sghc3->sectionSize(c);
  const QVector<int> content = ContentWidths(sgFaellig);
  // Widening to the contents precedes the sharing out, so that LayoutFlexibleColumns works with
  // widths that already fit the texts.
  WidenToContents(widths, content);
  const int scrollBar = sgFaellig->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgFaellig);
  // The space is the grid's width less its frame on both sides: 800 pixels with a frame of 1 leave
  // 798. Room for the scroll bar is passed separately.
  LayoutFlexibleColumns(widths, sgFaellig->width() - 2 * sgFaellig->frameWidth(), 2, Data().ShowEmpf, false,
                        scrollBar + 2, content);
  // A width below zero is raised to 0 before it reaches the header.
  for (int c = 0; c < widths.size(); ++c) sghc3->resizeSection(c, std::max(0, widths[c]));
}

bool TDuePanel::eventFilter(QObject* watched, QEvent* event) {
  // The events are merely observed here: the base class call at the end lets the grid handle them
  // too. A resize shares the width out again, a change of focus repaints the rows.
  if (watched == sgFaellig && event->type() == QEvent::Resize)
    LayoutColumns();
  if (watched == sgFaellig && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    sgFaellig->viewport()->update();
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- booking and skipping

void TDuePanel::bnFaelligBuchungClick() {
  TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int record = SelectedRecord();
  if (!zahlungen || record < 0)
    return;
  const QString refusal = DueBookingRefusal(Data(), *zahlungen, record);
  if (!refusal.isEmpty()) {
    Ui().ShowMessage(refusal);  // nothing booked, the payment stays as it is
    return;
  }
  // The booking data and the record ID are copied out before the dialog opens, so what follows
  // does not depend on the record's position in the table.
  const TDueBelegInput due = DueBelegInput(*zahlungen, record);
  const TKonto* konto = FindKonto(Data(), due.Konto);
  const int row = SelectedRow();
  Tf_Beleg dlg(window());
  SetupDueBooking(dlg, due, *konto);
  // Runs inside OK, before its one save: booking and step are written together or not at all.
  dlg.OnStored = [id = due.RecordID] { AdvanceDuePayment(Data(), id); };
  const int result = Ui().ExecDialog(dlg);
  if (result != mrOk)
    return;  // cancelled: nothing booked, the payment stays due
  Refresh(zahlungen);
  // A booked payment may leave the list or move within it, so the selection goes by row number,
  // not by record: if row 5 was the last of 6 and one goes, row 4 is selected.
  SelectRow(std::min(row, RowCount() - 1));
  emit duePaymentsChanged();
  emit bookingStored();
}

void TDuePanel::SkipDuePaymentClick() {
  TCSVTableList* zahlungen = Data().ZahlungenTable;
  const int record = SelectedRecord();
  if (!zahlungen || record < 0)
    return;
  // Asks about the step alone, whereas booking asks DueBookingRefusal, since skipping creates no
  // booking.
  const QString refusal = DueStepRefusal(*zahlungen, record);
  if (!refusal.isEmpty()) {
    Ui().ShowMessage(refusal);
    return;
  }
  const int answer = Ui().MessageDlg(SkipQuestion(*zahlungen, record), MsgKind::Confirmation, mbYes | mbNo,
                                     QStringLiteral("Auslassen bestätigen"));
  if (answer != mrYes)
    return;
  // Noted before the payment moves on, because the refresh below resets the model.
  const int row = SelectedRow();
  // Saves itself when the payment moved on.
  AdvanceDuePayment(Data(), zahlungen->gfc(kRecordIdField, record));
  Refresh(zahlungen);
  SelectRow(std::min(row, RowCount() - 1));
  // bookingStored is not sent here, as skipping changes the due payment without adding a booking
  // to an account.
  emit duePaymentsChanged();
}
