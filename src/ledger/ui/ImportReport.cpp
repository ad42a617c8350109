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

class TImportReportModel : public QAbstractTableModel {
 public:
  TImportReportModel(const TStatementPlan& plan, QObject* parent)
      : QAbstractTableModel(parent), plan_(plan) {}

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
    const TStatementRow& row = plan_.Rows[index.row()];
    if (role == Qt::TextAlignmentRole && (index.column() == 0 || index.column() == 4))
      return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole) {
      if (index.column() == 5 && !row.Bookable())
        return QColor(0xA0, 0x00, 0x00);
      if (index.column() == 4 && row.Amount < TMoney())
        return QColor(Qt::red);
      return {};
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
      return {};
    switch (index.column()) {
      case 0:
        return QString::number(row.Row);
      case 1:
        return row.Datum;
      case 2:
        return QString(row.Buchungstext).replace(QChar(2), u' ');
      case 3:
        return row.Empfaenger;
      case 4:
        return row.Amount == TMoney() ? QString() : row.Amount.Text(TMoney::Style::Grouped, true);
      case 5:
        return row.Bookable() ? QStringLiteral("wird gebucht") : row.Problem;
    }
    return {};
  }

 private:
  TStatementPlan plan_;
};

}  // namespace

QString ImportReportSummary(const TStatementPlan& plan, const QString& kontoName) {
  const int bookable = plan.BookableCount();
  int duplicates = 0;
  for (const TStatementRow& row : plan.Rows)
    if (row.Duplicate)
      ++duplicates;
  const int left = plan.Rows.size() - bookable;
  QString text = bookable == 1
                     ? QStringLiteral("1 Zeile wird als Buchung in das Konto „%1“ übernommen.").arg(kontoName)
                     : QStringLiteral("%1 Zeilen werden als Buchungen in das Konto „%2“ übernommen.")
                           .arg(bookable)
                           .arg(kontoName);
  if (left > 0) {
    text += u' ';
    text += left == 1 ? QStringLiteral("1 Zeile wird nicht übernommen")
                      : QStringLiteral("%1 Zeilen werden nicht übernommen").arg(left);
    text +=
        duplicates > 0 ? QStringLiteral(", davon %1 bereits gebucht.").arg(duplicates) : QStringLiteral(".");
    text += QStringLiteral(" Den Grund nennt die Spalte „Ergebnis“.");
  }
  return text;
}

TF_ImportReport::TF_ImportReport(const TStatementPlan& plan, const QString& kontoName, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("F_ImportReport"));
  setWindowTitle(QStringLiteral("Import prüfen..."));
  lbSummary = new QLabel(ImportReportSummary(plan, kontoName), this);
  lbSummary->setObjectName(QStringLiteral("lbSummary"));
  lbSummary->setWordWrap(true);
  sgReport = new QTableView(this);
  sgReport->setObjectName(QStringLiteral("sgReport"));
  sgReport->setModel(new TImportReportModel(plan, sgReport));
  sgReport->verticalHeader()->hide();
  sgReport->verticalHeader()->setDefaultSectionSize(20);
  sgReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgReport->setSelectionMode(QAbstractItemView::SingleSelection);
  sgReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgReport->setWordWrap(false);
  const int widths[] = {50, 85, 230, 170, 100};
  for (int c = 0; c < 5; ++c) sgReport->setColumnWidth(c, widths[c]);
  sgReport->horizontalHeader()->setStretchLastSection(true);

  bnOk = new QPushButton(QStringLiteral("Buchungen übernehmen"), this);
  bnOk->setObjectName(QStringLiteral("bnOk"));
  bnOk->setDefault(true);
  bnOk->setEnabled(plan.BookableCount() > 0);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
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
