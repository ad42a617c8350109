#pragma once
// The content of the page "Uebersicht": the accounts with today's balance under "GUTHABEN" and
// "SCHULDEN", the group sums and the "SALDO" (rows from book/AssetOverview), drawn by the lists'
// cell delegate. A click in column "Berechnen" takes an account in or out of the sums; a double
// click on an account row asks the main window to show its bookings; "Drucken" previews the
// overview as shown.

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <vector>

#include "book/AssetOverview.h"

class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

// The overview's rows as a table of three columns: "Berechnen", "Konto", "Betrag".
class TOverviewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetRows(std::vector<TOverviewRow> rows);
  const std::vector<TOverviewRow>& Rows() const { return rows_; }
  // Takes the account row in or out of the sums; false for any other row.
  bool Toggle(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<TOverviewRow> rows_;
};

class TOverviewPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TOverviewPanel(QWidget* parent = nullptr);

  // Shows the rows; every account counts again.
  void ShowRows(std::vector<TOverviewRow> rows);
  const std::vector<TOverviewRow>& Rows() const { return model_->Rows(); }

  QPushButton* bnPrintVermoegen;
  QLabel* lbKontenliste;
  QTableView* sgSum;

 signals:
  // The account of that name is to be shown on the booking page.
  void accountChosen(const QString& name);

 public slots:
  void sgSumMouseUp(const QModelIndex& index);
  void sgSumDblClick(const QModelIndex& index);
  // "Drucken": the print preview of the overview.
  void bnPrintVermoegenClick();

 private:
  TOverviewModel* model_;
};
