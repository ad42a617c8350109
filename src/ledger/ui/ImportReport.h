#pragma once
// The report shown after a statement was read and before anything is booked: every row with the
// booking it becomes or the reason it is left out, a summary, and the choice to take the
// bookable rows over or to book nothing.

#include <QDialog>

#include "book/StatementBookings.h"

class QLabel;
class QPushButton;
class QTableView;

class TF_ImportReport : public QDialog {
  Q_OBJECT
 public:
  TF_ImportReport(const TStatementPlan& plan, const QString& kontoName, QWidget* parent = nullptr);

  QLabel* lbSummary;
  QTableView* sgReport;
  QPushButton* bnOk;
  QPushButton* bnCancel;
};

// The summary line of the report.
QString ImportReportSummary(const TStatementPlan& plan, const QString& kontoName);
