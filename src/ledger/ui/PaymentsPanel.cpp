/*
 * Shows the planned payments of one type as a sortable list with due text and sum, and on a second
 * tab the same rows as a year plan. The shown type lives in the type button's text, the sort state
 * in Data(); Rebuild filters and sorts the table by both and reloads the model. Refresh wraps
 * Rebuild: it keeps the selection by record ID, fits the columns and renews the sum and, if in
 * sight, the plan. The commands change the table first, then go through Refresh and emit
 * paymentsChanged. The table is not owned here, so SetTable must follow each change of database.
 */
#include "ledger/ui/PaymentsPanel.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "book/BookingIndex.h"
#include "book/DataCommands.h"
#include "book/ListColumns.h"
#include "book/PaymentEntry.h"
#include "book/PaymentPlan.h"
#include "dialogs/ui/fZahlung.h"
#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/ListView.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/SortedTableModel.h"
#include "output/PrintDocument.h"
#include "output/ui/frmprev.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

QStringList Captions(const QVector<TListColumn>& columns) {
  QStringList captions;
  for (const TListColumn& c : columns) captions << c.Caption;
  return captions;
}

// The first of the columns "Buchungstext", "Kategorie", "Empfänger" that share the free width.
constexpr int kFirstFlexible = 3;
// No shared column gets narrower than this; a narrow window scrolls instead.
constexpr int kMinFlexibleWidth = 90;
// "Jahresbetrag" starts wide enough for a four-digit amount.
constexpr int kJahresbetragWidth = 90;

// Fits the columns to their texts and shares the rest of the view's width among the flexible
// columns of its header by what they show.
void LayoutView(QTableView* view, QHeaderView* header) {
  // Starts from the widths the texts need, lets LayoutFlexibleColumns share out the space, and
  // only then applies the lower limit. The limit can push the total beyond the view: a shared
  // column given 60 pixels still becomes 90, and the view scrolls sideways.
  const QVector<int> content = ContentWidths(view);
  QVector<int> widths = content;
  const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  LayoutFlexibleColumns(widths, view->width() - 2 * view->frameWidth(), kFirstFlexible, Data().ShowEmpf,
                        false, scrollBar + 2, content);
  // Columns 3 to 5 are the flexible ones in both tables; the second test guards a table with fewer
  // columns.
  for (int c = kFirstFlexible; c < kFirstFlexible + 3 && c < widths.size(); ++c)
    widths[c] = std::max(widths[c], kMinFlexibleWidth);
  for (int c = 0; c < widths.size(); ++c) header->resizeSection(c, widths[c]);
}

// The payments table lives only as long as its database. A database is released (closed, replaced,
// or at the end) before the page hears of it, and the views may ask for rows in between: the list
// then shows nothing rather than reading freed records.
class TPaymentsModel : public TSortedTableModel {
 public:
  using TSortedTableModel::TSortedTableModel;
  // Only the two pointers are compared, so a table that has already been released is not read. Row
  // count 0 also keeps callers such as SelectRecord from asking for rows.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return Table() && Table() == Data().ZahlungenTable ? TSortedTableModel::rowCount(parent) : 0;
  }
};

}  // namespace

TPaymentsPanel::TPaymentsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZahlungenPanel"));
  const TPageFrame frame =
      BuildPage(this, QStringLiteral("Zahlungsverkehr"), QStringLiteral(" Zahlung:"), &pnZahlungen);
  frame.actions->setObjectName(QStringLiteral("pnZahlungsPlanungBack"));
  NewPay = ActionButton(frame.actions, frame.actionLayout, "NewPay", QStringLiteral("Neue Zahlung..."),
                        QStyle::SP_FileIcon);
  EditPay = ActionButton(frame.actions, frame.actionLayout, "EditPay",
                         QStringLiteral("Zahlung bearbeiten..."), QStyle::SP_FileDialogDetailedView);
  NewPayTo = ActionButton(frame.actions, frame.actionLayout, "NewPayTo", QStringLiteral("Neue Umbuchung..."),
                          QStyle::SP_ArrowRight);
  DeletePay = ActionButton(frame.actions, frame.actionLayout, "DeletePay", QStringLiteral("Zahlung löschen"),
                           QStyle::SP_TrashIcon);
  frame.actionLayout->addSpacing(12);
  bnPrintZahlungen = ActionButton(frame.actions, frame.actionLayout, "bnPrintZahlungen",
                                  QStringLiteral("Drucken"), QStyle::SP_DialogSaveButton);
  FinishActions(frame.actions, frame.actionLayout);

  pnZahlungen->setObjectName(QStringLiteral("pnZahlungen"));
  // A fixed width keeps the caption as narrow as its text, so the type button follows directly
  // after it.
  pnZahlungen->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  pnZahlungInfo = new QToolButton(this);
  pnZahlungInfo->setObjectName(QStringLiteral("pnZahlungInfo"));
  // The blank in front is only for looks; ShownType trims it off before the text is used as the
  // type's name.
  pnZahlungInfo->setText(QStringLiteral(" ") + ZtRegelAusgaben);
  pnZahlungInfo->setCursor(Qt::PointingHandCursor);
  pnZahlungInfo->setPopupMode(QToolButton::InstantPopup);
  pnZahlungInfo->setToolButtonStyle(Qt::ToolButtonTextOnly);
  pnZahlungInfo->setMinimumWidth(260);
  pnZahlungInfo->setAutoRaise(true);
  pnZahlungInfo->setStyleSheet(
      QStringLiteral("QToolButton { background: #C0C0C0; border: none; padding: 0 6px; }"));
  QFont bold = pnZahlungInfo->font();
  bold.setBold(true);
  pnZahlungInfo->setFont(bold);
  PopZahlungen = new QMenu(pnZahlungInfo);
  PopZahlungen->setObjectName(QStringLiteral("PopZahlungen"));
  PopZahlungen->setToolTipsVisible(true);
  for (const TZahlungstyp& type : Zahlungstypen()) {
    if (type.Name == ZtEinmalAusgaben || type.Name == ZtAusgabenOhneDatum)
      PopZahlungen->addSeparator();
    // The name is captured as a copy, because the action is triggered long after the loop's
    // reference is gone.
    QAction* item = PopZahlungen->addAction(type.Name, this, [this, name = type.Name] { SelectType(name); });
    if (!type.HasDatum)
      item->setToolTip(QStringLiteral("Einträge verwendbar für die Buchungsschablone"));
  }
  pnZahlungInfo->setMenu(PopZahlungen);
  // The header strip: " Zahlung:", the type button, the rest of the grey bar.
  frame.headerLayout->removeWidget(pnZahlungen);
  // BuildPage had added this bar with stretch 1. Added again without stretch it takes only its own
  // width, and the empty bar at the end fills the rest.
  frame.headerLayout->addWidget(pnZahlungen);
  frame.headerLayout->addWidget(pnZahlungInfo);
  frame.headerLayout->addWidget(PageBar(QString(), QColor(0xC0, 0xC0, 0xC0), Qt::black, this), 1);

  TabPlanViews = new QTabWidget(this);
  TabPlanViews->setObjectName(QStringLiteral("TabPlanViews"));
  TabPlanViews->setTabPosition(QTabWidget::South);
  frame.listLayout->addWidget(TabPlanViews, 1);

  // "Übersicht": the list of the shown type, the row information and the sums.
  TabOverview = new QWidget(TabPlanViews);
  TabOverview->setObjectName(QStringLiteral("TabOverview"));
  auto* overview = new QVBoxLayout(TabOverview);
  overview->setContentsMargins(0, 0, 0, 0);
  overview->setSpacing(0);
  model_ = new TPaymentsModel(this);
  model_->SetColumns(Captions(PaymentListColumns()));
  sgZahlungen = new QTableView(TabOverview);
  sgZahlungen->setObjectName(QStringLiteral("sgZahlungen"));
  sghc2 = new TSortHeaderView(sgZahlungen);
  sghc2->setObjectName(QStringLiteral("sghc2"));
  sgZahlungen->setHorizontalHeader(sghc2);
  sgZahlungen->setModel(model_);
  sgZahlungen->setItemDelegate(new TListCellDelegate(this));
  SetUpListView(sgZahlungen);
  sgZahlungen->setFont(ListFont(this));
  sgZahlungen->installEventFilter(this);
  // Starting widths until the first layout; "Jahresbetrag" gets its own constant instead of the
  // width in the column list.
  for (int c = 0; c < PaymentListColumns().size(); ++c)
    sghc2->resizeSection(c, PaymentListColumns()[c].Caption == Field::Jahresbetrag
                                ? kJahresbetragWidth
                                : PaymentListColumns()[c].Width);
  overview->addWidget(sgZahlungen, 1);
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 4, 6, 4);
  lbTimeTo = new QLabel(TabOverview);
  lbTimeTo->setObjectName(QStringLiteral("lbTimeTo"));
  lbZahlungenSumme = new QLabel(QStringLiteral("Summe:"), TabOverview);
  lbZahlungenSumme->setObjectName(QStringLiteral("lbZahlungenSumme"));
  lbZahlungenSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbZahlungenSumme->setToolTip(QStringLiteral("Zeigt Zahlungen im Jahr bzw. pro Monat an"));
  QFont sumFont = lbZahlungenSumme->font();
  sumFont.setPixelSize(15);
  lbZahlungenSumme->setFont(sumFont);
  bottom->addWidget(lbTimeTo, 1);
  bottom->addWidget(lbZahlungenSumme, 1);
  overview->addLayout(bottom);
  TabPlanViews->addTab(TabOverview, QStringLiteral("Übersicht"));

  // "Monatlich": the year plan.
  TabMonth = new QWidget(TabPlanViews);
  TabMonth->setObjectName(QStringLiteral("TabMonth"));
  auto* month = new QVBoxLayout(TabMonth);
  month->setContentsMargins(0, 0, 0, 0);
  sgMonth = new QTableWidget(0, MonthPlanColumns().size(), TabMonth);
  sgMonth->setObjectName(QStringLiteral("sgMonth"));
  sgHCMonth = new TSortHeaderView(sgMonth);
  sgHCMonth->setObjectName(QStringLiteral("sgHCMonth"));
  // The plan follows the order of the payments list, so its header offers no sorting.
  sgHCMonth->setSectionsClickable(false);
  sgMonth->setHorizontalHeader(sgHCMonth);
  sgMonth->setHorizontalHeaderLabels(Captions(MonthPlanColumns()));
  SetUpListView(sgMonth);
  sgMonth->setFont(ListFont(this));
  sgMonth->installEventFilter(this);
  for (int c = 0; c < MonthPlanColumns().size(); ++c)
    sgHCMonth->resizeSection(c, MonthPlanColumns()[c].Width);
  month->addWidget(sgMonth, 1);
  TabPlanViews->addTab(TabMonth, QStringLiteral("Monatlich"));

  connect(sghc2, &TSortHeaderView::captionClicked, this, &TPaymentsPanel::sghc2Click);
  // A double click edits only when a row is selected, the same condition EditPayClick checks.
  connect(sgZahlungen, &QTableView::doubleClicked, this, [this] {
    if (SelectedRecord() >= 0)
      EditPayClick();
  });
  // The selection model comes into being with setModel, so this connection has to be made after
  // it; another setModel would leave it attached to the old one.
  connect(sgZahlungen->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TPaymentsPanel::sgZahlungenClick);
  // The plan is built when its tab comes to the front; for the other tab RefreshMonthPlan returns
  // at once.
  connect(TabPlanViews, &QTabWidget::currentChanged, this, &TPaymentsPanel::RefreshMonthPlan);
  // The header shows the stored sort state from the start, before the first Rebuild.
  sghc2->SetSortState(Data().PaySortBy, Data().PayDownSort);

  connect(NewPay, &QPushButton::clicked, this, &TPaymentsPanel::NewPayClick);
  connect(EditPay, &QPushButton::clicked, this, &TPaymentsPanel::EditPayClick);
  connect(NewPayTo, &QPushButton::clicked, this, &TPaymentsPanel::NewPayToClick);
  connect(DeletePay, &QPushButton::clicked, this, &TPaymentsPanel::DeletePayClick);
  connect(bnPrintZahlungen, &QPushButton::clicked, this, &TPaymentsPanel::bnPrintZahlungenClick);
}

// Takes the table without owning it. With nullptr the plan, due text and sum are emptied here;
// after a new table the caller has to call Refresh to bring them up to date.
void TPaymentsPanel::SetTable(TCSVTableList* table) {
  table_ = table;
  model_->SetTable(table);
  if (!table) {
    sgMonth->setRowCount(0);
    lbTimeTo->clear();
    lbZahlungenSumme->setText(PaymentSumText(TMoney()));
  }
}

QString TPaymentsPanel::ShownType() const {
  return Trim(pnZahlungInfo->text());
}

// Changing the button's text is what changes the type, so it must come before Refresh, which reads
// it back through ShownType.
void TPaymentsPanel::SelectType(const QString& type) {
  pnZahlungInfo->setText(QStringLiteral(" ") + type);
  Refresh();
}

// The table's filter list is set first, because Reload is to show its new state. Without a table
// that step is skipped and the model shows no rows. Today's date goes into the filter call, so the
// result can differ from one day to the next.
void TPaymentsPanel::Rebuild() {
  if (table_)
    SetSortedFilterList(*table_, Data().PaySortBy, ShownType(), TheClock().today());
  model_->SetDownSort(Data().PayDownSort);
  model_->Reload();
  sghc2->SetSortState(Data().PaySortBy, Data().PayDownSort);
}

void TPaymentsPanel::Refresh() {
  // The ID is read before Rebuild, since row numbers have a new meaning once the list is filtered
  // and sorted again.
  const QString id = SelectedRecordID();
  Rebuild();
  LayoutView(sgZahlungen, sghc2);
  // An ID is only found when there is a table, so table_ is not null on this path.
  const int again = id.isEmpty() ? -1 : table_->RecordIndexOfID(id);
  // The first row is taken when the payment no longer exists or the shown type does not include
  // it; on an empty list SelectRow(0) clears the selection.
  if (again < 0 || !SelectRecord(again))
    SelectRow(0);
  // Called directly because currentRowChanged stays silent when the row number is the same,
  // although another payment may now stand there.
  sgZahlungenClick();
  CalculatePay();
  // The plan in sight follows every change of the list.
  if (TabPlanViews->currentWidget() == TabMonth)
    RefreshMonthPlan();
}

int TPaymentsPanel::RowCount() const {
  return model_->rowCount();
}

// A current index is not enough: clearSelection leaves it in place, so the row must also be
// selected. Returns the record's index in the table, not the row in the view, or -1.
int TPaymentsPanel::SelectedRecord() const {
  const QModelIndex current = sgZahlungen->selectionModel()->currentIndex();
  if (!table_ || !current.isValid() || !sgZahlungen->selectionModel()->isRowSelected(current.row(), {}))
    return -1;
  return model_->RecordIndex(current.row());
}

QString TPaymentsPanel::SelectedRecordID() const {
  const int record = SelectedRecord();
  return record >= 0 ? table_->RecordID(table_->DataList[record]) : QString();
}

bool TPaymentsPanel::SelectRecord(int recordIndex) {
  // An empty list is tested first, so the model is not asked about a table that may be released. A
  // record outside the shown type has no row and gives false, with the selection left as it was.
  const int row = RowCount() > 0 ? model_->RowOfRecord(recordIndex) : -1;
  if (row < 0)
    return false;
  SelectRow(row);
  return true;
}

// A row out of range is a permitted way to select nothing; DeletePayClick relies on this when the
// last payment has gone.
void TPaymentsPanel::SelectRow(int row) {
  if (row < 0 || row >= RowCount()) {
    sgZahlungen->selectionModel()->clearSelection();
    return;
  }
  const QModelIndex index = model_->index(row, 0);
  // Selecting and setting the current row in one call means sgZahlungenClick already sees the row
  // as selected when currentRowChanged arrives.
  sgZahlungen->selectionModel()->setCurrentIndex(
      index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  sgZahlungen->scrollTo(index);
}

void TPaymentsPanel::sghc2Click(int, const QString& caption) {
  // The clicked caption sets the sort field and direction in Data(), from where Rebuild takes
  // them. The header's arrow is then set from the same values.
  ApplyHeaderClick(caption, Data().PaySortBy, Data().PayDownSort);
  Refresh();
  LayoutColumns();
}

void TPaymentsPanel::sgZahlungenClick() {
  // Cleared first, so no due text of an earlier payment remains when nothing is selected.
  lbTimeTo->clear();
  const int record = SelectedRecord();
  if (record < 0)
    return;
  lbTimeTo->setText(PaymentDueText(table_->gfc(Field::Datum, record), FromQDateTime(TheClock().now())));
  emit positionTextChanged(PositionText());
}

QString TPaymentsPanel::PositionText() const {
  if (SelectedRecord() < 0)
    return {};
  return PaymentPositionText(sgZahlungen->selectionModel()->currentIndex().row(), RowCount());
}

void TPaymentsPanel::CalculatePay() {
  // The sum is worked out from the table and the shown type, not from the rows in view; without a
  // table it is zero.
  lbZahlungenSumme->setText(PaymentSumText(table_ ? PaymentAnnualSum(*table_, ShownType()) : TMoney()));
}

void TPaymentsPanel::RefreshMonthPlan() {
  if (TabPlanViews->currentWidget() != TabMonth)
    return;
  QList<int> records;
  // The plan takes the rows as listed, so it has the same filter and the same order as the first
  // tab.
  for (int row = 0; row < RowCount(); ++row) records << model_->RecordIndex(row);
  const QVector<YearPlanRow> plan =
      table_ ? BuildYearPlan(*table_, records, TheClock().today().year()) : QVector<YearPlanRow>();
  // Old items must go, because empty plan cells are skipped below and would otherwise keep their
  // former text.
  sgMonth->clearContents();
  sgMonth->setRowCount(plan.size());
  QFont bold = sgMonth->font();
  bold.setBold(true);
  // The second limit on c keeps both setItem and MonthPlanColumns()[c] within the columns the
  // table was created with.
  for (int r = 0; r < plan.size(); ++r)
    for (int c = 0; c < plan[r].cells.size() && c < sgMonth->columnCount(); ++c) {
      if (plan[r].cells[c].isEmpty())
        continue;
      auto* item = new QTableWidgetItem(plan[r].cells[c]);
      if (IsAmountColumn(MonthPlanColumns()[c].Caption))
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Rows that are not single payments are set in bold to stand out.
      if (plan[r].kind != YearPlanRow::Payment)
        item->setFont(bold);
      sgMonth->setItem(r, c, item);
    }
  // Comes last, as the widths are measured from the cells just filled.
  LayoutView(sgMonth, sgHCMonth);
}

void TPaymentsPanel::LayoutColumns() {
  LayoutView(sgZahlungen, sghc2);
  LayoutView(sgMonth, sgHCMonth);
}

bool TPaymentsPanel::eventFilter(QObject* watched, QEvent* event) {
  // Both tables are laid out when either one is resized. The event is not swallowed, so the table
  // still handles its own resizing.
  if ((watched == sgZahlungen || watched == sgMonth) && event->type() == QEvent::Resize)
    LayoutColumns();
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- creating, changing, deleting

void TPaymentsPanel::PaymentsStored(int record) {
  // Refresh first restores the former selection, then the stored payment is selected instead. If
  // it was stored under a type that is not shown, SelectRecord finds no row and the selection made
  // by Refresh stays.
  Refresh();
  SelectRecord(record);
  emit paymentsChanged();
}

void TPaymentsPanel::NewPayClick() {
  if (!Data().ZahlungenTable)
    return;
  Tf_Zahlung dialog(window());
  // The new payment starts with the type in view, so it normally appears in the list at once.
  dialog.SetupNew(ShownType());
  if (Ui().ExecDialog(dialog) == mrOk)
    PaymentsStored(dialog.StoredIndex());
}

void TPaymentsPanel::EditPayClick() {
  const int record = SelectedRecord();
  // Cancelling leaves list and selection untouched. If the type was changed in the dialog, the
  // payment leaves this list.
  if (record >= 0 && ShowEditZahlung(window(), SelectedRecordID()) == mrOk)
    PaymentsStored(record);
}

// A planned transfer is always a recurring expense; a type shown otherwise gives way to that type,
// so the new transfer is in sight (and no listed payment is ever replaced).
void TPaymentsPanel::NewPayToClick() {
  if (!Data().ZahlungenTable)
    return;
  Tf_Zahlung dialog(window());
  dialog.SetupNewTransfer();
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  // The type has to change before PaymentsStored, or SelectRecord would look for the transfer in a
  // list that does not contain it.
  if (ShownType() != dialog.Zahlungstyp())
    SelectType(dialog.Zahlungstyp());
  PaymentsStored(dialog.StoredIndex());
}

void TPaymentsPanel::DeletePayClick() {
  const int record = SelectedRecord();
  if (record < 0)
    return;
  TCSVTableList* table = Table();
  if (Ui().MessageDlg(PaymentDeleteQuestion(*table, record), MsgKind::Confirmation, mbYes | mbNo,
                      QStringLiteral("Löschen bestätigen")) != mrYes)
    return;
  // The row is noted before deleting, since afterwards the payment can no longer be found by its
  // record.
  const int row = sgZahlungen->currentIndex().row();
  DeletePaymentCommand(Data(), *table, record);
  Refresh();
  // The selection stays at the same place: with five rows, deleting row 2 selects the payment that
  // moved up, deleting row 4 gives min(4, 3) = 3, and deleting the only row gives -1, which clears
  // the selection.
  SelectRow(std::min(row, RowCount() - 1));
  emit paymentsChanged();
}

// ---------------------------------------------------------------- printing

void TPaymentsPanel::bnPrintZahlungenClick() {
  if (!Data().ZahlungenTable)
    return;
  // The sum is taken from the label, so the printout carries the same text as the page. The table
  // is looked up when the preview asks for the document, so it must still be open then.
  ShowPrintPreview(window(), [this] {
    return PaymentListDocument(*Data().ZahlungenTable, Data().PayDownSort, lbZahlungenSumme->text(), Now());
  });
}
