#pragma once
// The report shown after a statement was read and before anything is booked: every row with the
// booking it becomes or the reason it is left out, a summary, and the choice to take the
// bookable rows over or to book nothing. A row that is possibly booked already is booked only when
// the user ticks it.

#include <QDialog>

#include "book/StatementBookings.h"

class QLabel;
class QPushButton;
class QTableView;

class TF_ImportReport : public QDialog {
  Q_OBJECT
 public:
  TF_ImportReport(const TStatementPlan& plan, const QString& kontoName, QWidget* parent = nullptr);

  // The plan with the user's ticks: what "Buchungen übernehmen" books.
  const TStatementPlan& Plan() const;

  QLabel* lbSummary;
  QTableView* sgReport;
  QPushButton* bnOk;
  QPushButton* bnCancel;

 private:
  QString kontoName_;
  void PlanChanged();
};

// The summary line of the report.
QString ImportReportSummary(const TStatementPlan& plan, const QString& kontoName);
