/*
 * Shows the asset overview as a three-column table and lets the user choose which accounts count.
 * The model owns the rows and answers the cell delegate's questions about text, colour and weight
 * through roles; the panel only passes clicks on. A click in the first column goes through
 * sgSumMouseUp to Toggle, which has the sums recalculated and reports the changed cells, so the
 * view repaints itself. Printing reads the same rows, so the user's choice carries over to paper
 * until ShowRows replaces them.
 */
#include "ledger/ui/OverviewPanel.h"

#include <QColor>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/ListView.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/SortedTableModel.h"
#include "output/PrintDocument.h"
#include "output/ui/frmprev.h"
#include "store/data.h"

namespace {
const QStringList kColumns{QStringLiteral("Berechnen"), QStringLiteral("Konto"), QStringLiteral("Betrag")};
constexpr int kIncludedColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kAmountColumn = 2;
}  // namespace

void TOverviewModel::SetRows(std::vector<TOverviewRow> rows) {
  // The row count may change with the new rows, so the views are told to start afresh; a
  // dataChanged would not announce added or removed rows.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

bool TOverviewModel::Toggle(int row) {
  // ToggleOverviewRow changes rows_ in place and refuses rows that are not accounts; then nothing
  // is emitted.
  if (!ToggleOverviewRow(rows_, row))
    return false;
  // The row's choice and every sum below it change.
  emit dataChanged(index(row, 0), index(rowCount() - 1, columnCount() - 1));
  return true;
}

int TOverviewModel::rowCount(const QModelIndex& parent) const {
  // A table's cells have no children, so a valid parent yields no rows.
  return parent.isValid() ? 0 : int(rows_.size());
}

int TOverviewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns.size();
}

QVariant TOverviewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const TOverviewRow& row = rows_[index.row()];
  const int column = index.column();
  const bool amount = column == kAmountColumn;
  switch (role) {
    case Qt::DisplayRole:
      if (column == kIncludedColumn)
        return row.IncludedText();
      if (column == kNameColumn)
        return row.Name;
      // Rows without an amount text stay blank instead of showing a lone " €".
      return row.AmountText().isEmpty() ? QString() : row.AmountText() + QStringLiteral(" €");
    case TSortedTableModel::FieldNameRole:
      return kColumns[column];
    case TSortedTableModel::RecordIndexRole:
      // The rows are neither sorted nor filtered here, so the row number is the record index.
      return index.row();
    case TSortedTableModel::AmountRole:
      return amount;
    case TSortedTableModel::NegativeRole:
      // TMoney() is the zero that amounts are compared with, here and for the red text colour.
      return amount && row.Amount < TMoney();
    case TSortedTableModel::BoldRole:
      // The amounts of sums and saldo; of the names the heads and "SALDO", not "Summe".
      if (amount)
        return row.Kind == OverviewRowKind::Sum || row.Kind == OverviewRowKind::Saldo;
      return column == kNameColumn &&
             (row.Kind == OverviewRowKind::Head || row.Kind == OverviewRowKind::Saldo);
    case Qt::ForegroundRole:
      // An amount that is not shown gets no colour either.
      if (amount && row.Amount < TMoney() && !row.AmountText().isEmpty())
        return QColor(Qt::red);
      return {};
    default:
      return {};
  }
}

QVariant TOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns.size())
    return kColumns[section];
  return {};
}

TOverviewPanel::TOverviewPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("UebersichtPanel"));
  const TPageFrame frame =
      BuildPage(this, QStringLiteral("Vermögensübersicht"), QStringLiteral(" Kontenliste"), &lbKontenliste);
  bnPrintVermoegen = ActionButton(frame.actions, frame.actionLayout, "bnPrintVermoegen",
                                  QStringLiteral("Drucken"), QStyle::SP_DialogSaveButton);
  FinishActions(frame.actions, frame.actionLayout);

  sgSum = new QTableView(this);
  sgSum->setObjectName(QStringLiteral("sgSum"));
  sgSum->setFont(ListFont(this));
  model_ = new TOverviewModel(sgSum);
  SetUpListView(sgSum, new QHeaderView(Qt::Horizontal, sgSum), model_, new TListCellDelegate(sgSum));
  sgSum->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QHeaderView* header = sgSum->horizontalHeader();
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setSectionResizeMode(QHeaderView::Interactive);
  // The name column takes the width the other two leave; those start at 83 and 154 pixels and can
  // be dragged. Settings for single sections need the model's columns to exist, so they come after
  // the list view's set-up.
  header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  header->resizeSection(kIncludedColumn, 83);
  header->resizeSection(kAmountColumn, 154);
  frame.listLayout->addWidget(sgSum, 1);

  connect(sgSum, &QTableView::clicked, this, &TOverviewPanel::sgSumMouseUp);
  connect(sgSum, &QTableView::doubleClicked, this, &TOverviewPanel::sgSumDblClick);
  connect(bnPrintVermoegen, &QPushButton::clicked, this, &TOverviewPanel::bnPrintVermoegenClick);
}

void TOverviewPanel::ShowRows(std::vector<TOverviewRow> rows) {
  model_->SetRows(std::move(rows));
}

void TOverviewPanel::sgSumMouseUp(const QModelIndex& index) {
  // Clicks in the other columns only select; Toggle itself sorts out rows that are not accounts.
  if (index.isValid() && index.column() == kIncludedColumn)
    model_->Toggle(index.row());
}

void TOverviewPanel::sgSumDblClick(const QModelIndex& index) {
  if (!index.isValid() || index.row() >= int(Rows().size()))
    return;
  const TOverviewRow& row = Rows()[index.row()];
  // Heads, sums and the saldo have no bookings of their own to show, so a double click on them
  // does nothing.
  if (row.Kind == OverviewRowKind::Account)
    emit accountChosen(row.Name);
}

// The overview as the page shows it, with the user's choice of accounts that count.
void TOverviewPanel::bnPrintVermoegenClick() {
  // The document is built from the rows whenever the preview calls the function, not from a copy
  // taken at the click.
  ShowPrintPreview(window(), [this] { return OverviewDocument(Rows(), Now()); });
}
