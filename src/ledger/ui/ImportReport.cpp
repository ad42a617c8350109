/*
 * Shows the rows of a statement plan in a dialog and lets the user decide which possible
 * duplicates are booked after all. The table model holds its own copy of the plan, and a tick in
 * the result column changes that copy. Each accepted tick sends dataChanged, on which the dialog
 * rebuilds the summary text and decides again whether the OK button can be pressed. The dialog
 * books nothing itself: it closes with a result code, and the caller fetches the ticked plan
 * through Plan().
 */
#include "ledger/ui/ImportReport.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/UiServices.h"
#include "rtl/Money.h"

namespace {

// Table model with six columns over one plan. Possible duplicates get a check box in the result
// column through three methods that have to agree: flags() makes the cell checkable, data()
// reports the state, and setData() stores it.
class TImportReportModel : public QAbstractTableModel {
 public:
  TImportReportModel(const TStatementPlan& plan, QObject* parent)
      : QAbstractTableModel(parent), plan_(plan) {}

  const TStatementPlan& Plan() const { return plan_; }

  // The rows form a flat table, so a valid parent has no children and both counts answer 0 for it.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : plan_.Rows.size(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    static const char* const titles[] = {"Zeile", "Datum", "Buchungstext", "Empfänger", "Betrag", "Ergebnis"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= 6)
      return {};
    return QString::fromUtf8(titles[section]);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid())
      return {};
    // The row number indexes Rows directly, so the plan's rows must stay in the order and number
    // the view was told of.
    const TStatementRow& row = plan_.Rows[index.row()];
    // A check state is returned for possible duplicates alone; for other rows the request falls
    // through to an empty QVariant, and no box is drawn.
    if (role == Qt::CheckStateRole && index.column() == kResult && row.PossibleDuplicate)
      return row.Confirmed ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 4))
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Dark red marks the reason of a row that is not booked, plain red a negative amount. Other
    // cells return nothing, which leaves them in the view's own text colour.
    if (role == Qt::ForegroundRole) {
      if (index.column() == 5 && !row.Bookable())
        return QColor(0xA0, 0x00, 0x00);
      if (index.column() == 4 && row.Amount < TMoney())
        return QColor(Qt::red);
      return {};
    }
    // The tooltip gets the same text as the cell, so a text cut off by a narrow column can still
    // be read whole.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
      return {};
    switch (index.column()) {
      case 0:
        return QString::number(row.Row);
      case 1:
        return row.Datum;
      case 2:
        // The replacement works on a temporary copy: characters with code 2 show as blanks, while
        // the plan keeps the text unchanged.
        return QString(row.Buchungstext).replace(QChar(2), u' ');
      case 3:
        return row.Empfaenger;
      case 4:
        // An amount of zero shows as an empty cell.
        return row.Amount == TMoney() ? QString() : row.Amount.Text(TMoney::Style::Grouped, true);
      case kResult:
        // A ticked possible duplicate keeps its reason in view, with "wird gebucht, obwohl " put
        // before it; without the tick the reason stands alone.
        if (row.PossibleDuplicate)
          return row.Confirmed ? QStringLiteral("wird gebucht, obwohl ") + row.Problem : row.Problem;
        return row.Bookable() ? QStringLiteral("wird gebucht") : row.Problem;
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag the view would draw the box but ignore clicks on it.
    if (index.isValid() && index.column() == kResult && plan_.Rows[index.row()].PossibleDuplicate)
      flags |= Qt::ItemIsUserCheckable;
    return flags;
  }

  // The tick of a possible duplicate: booked after all.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != kResult)
      return false;
    // This is a row of the model's own copy, so a tick does not reach the plan the caller passed
    // in.
    TStatementRow& row = plan_.Rows[index.row()];
    if (!row.PossibleDuplicate)
      return false;
    // Store the tick before the signal below: PlanChanged() runs during the emit and counts from
    // the plan as it is then.
    row.Confirmed = value.value<Qt::CheckState>() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
  }

  // Column of the outcome and the check box. The colour rule in data() writes the same column as a
  // plain 5, so both have to change together.
  static constexpr int kResult = 5;

 private:
  // The working copy that takes the ticks; Plan() hands out a reference to it, valid as long as
  // the model lives.
  TStatementPlan plan_;
};

}  // namespace

// Builds the text from the plan alone, so the constructor and PlanChanged() get the same wording
// for the same state.
QString ImportReportSummary(const TStatementPlan& plan, const QString& kontoName) {
  const int bookable = plan.BookableCount();
  const int duplicates = plan.DuplicateCount();
  int possible = 0, pending = 0;
  // Adding a bool counts 1 for true. A possible duplicate drops out of this count once it is
  // ticked.
  for (const TStatementRow& row : plan.Rows) {
    possible += row.PossibleDuplicate && !row.Confirmed;
    pending += row.Pending;
  }
  // With 10 rows of which 7 are bookable, left is 3 and the second sentence reads "3 Zeilen werden
  // nicht übernommen". With left at 0 the text ends after the first sentence.
  const int left = plan.Rows.size() - bookable;
  // The account name is filled in last, so a "%1" inside the name is not taken for a placeholder.
  QString text = bookable == 1
                     ? QStringLiteral("1 Zeile wird als Buchung in das Konto „%1“ übernommen.").arg(kontoName)
                     : QStringLiteral("%1 Zeilen werden als Buchungen in das Konto „%2“ übernommen.")
                           .arg(bookable)
                           .arg(kontoName);
  if (left > 0) {
    text += u' ';
    text += left == 1 ? QStringLiteral("1 Zeile wird nicht übernommen")
                      : QStringLiteral("%1 Zeilen werden nicht übernommen").arg(left);
    // Groups with a count of 0 are left out: 2 duplicates and 1 unticked possible one give ",
    // davon 2 bereits gebucht, 1 möglicherweise bereits gebucht.". With no group at all the
    // sentence just gets its full stop.
    QStringList parts;
    if (duplicates > 0)
      parts << QStringLiteral("%1 bereits gebucht").arg(duplicates);
    if (possible > 0)
      parts << QStringLiteral("%1 möglicherweise bereits gebucht").arg(possible);
    if (pending > 0)
      parts << QStringLiteral("%1 vorgemerkt").arg(pending);
    text += parts.isEmpty() ? QStringLiteral(".")
                            : QStringLiteral(", davon ") + parts.join(QStringLiteral(", ")) + u'.';
    text += QStringLiteral(" Den Grund nennt die Spalte „Ergebnis“.");
    // The hint about ticking goes away as soon as no unticked possible duplicate is left.
    if (possible > 0)
      text += QStringLiteral(
          " Eine möglicherweise bereits gebuchte Zeile wird nur gebucht, wenn Sie sie dort ankreuzen.");
  }
  return text;
}

TF_ImportReport::TF_ImportReport(const TStatementPlan& plan, const QString& kontoName, QWidget* parent)
    : QDialog(parent), kontoName_(kontoName) {
  setObjectName(QStringLiteral("F_ImportReport"));
  setWindowTitle(QStringLiteral("Import prüfen..."));
  lbSummary = new QLabel(ImportReportSummary(plan, kontoName), this);
  lbSummary->setObjectName(QStringLiteral("lbSummary"));
  lbSummary->setWordWrap(true);
  sgReport = new QTableView(this);
  sgReport->setObjectName(QStringLiteral("sgReport"));
  // The view is the model's parent and deletes it along with itself.
  auto* model = new TImportReportModel(plan, sgReport);
  sgReport->setModel(model);
  sgReport->verticalHeader()->hide();
  sgReport->verticalHeader()->setDefaultSectionSize(20);
  sgReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgReport->setSelectionMode(QAbstractItemView::SingleSelection);
  sgReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgReport->setWordWrap(false);
  const int widths[] = {50, 85, 230, 170, 100};
  // Five columns get fixed widths, 635 pixels together; the result column takes the rest through
  // the stretched last section.
  for (int c = 0; c < 5; ++c) sgReport->setColumnWidth(c, widths[c]);
  sgReport->horizontalHeader()->setStretchLastSection(true);

  bnOk = new QPushButton(QStringLiteral("Buchungen übernehmen"), this);
  bnOk->setObjectName(QStringLiteral("bnOk"));
  bnOk->setDefault(true);
  bnOk->setEnabled(plan.BookableCount() > 0);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  // Connected to the model's signal rather than to a click, so a change made by keyboard updates
  // the dialog as well.
  connect(model, &QAbstractItemModel::dataChanged, this, &TF_ImportReport::PlanChanged);
  // done() closes the dialog and makes its argument the result of exec().
  connect(bnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOk);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(lbSummary);
  layout->addWidget(sgReport, 1);
  layout->addLayout(buttons);
  resize(980, 460);
}

const TStatementPlan& TF_ImportReport::Plan() const {
  // The cast holds as long as sgReport keeps the model set in the constructor. The reference
  // points into that model and ends with the dialog.
  return static_cast<const TImportReportModel*>(sgReport->model())->Plan();
}

void TF_ImportReport::PlanChanged() {
  lbSummary->setText(ImportReportSummary(Plan(), kontoName_));
  // Unticking the last bookable row disables the button again.
  bnOk->setEnabled(Plan().BookableCount() > 0);
}
