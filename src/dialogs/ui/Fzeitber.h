#pragma once
// The time-range dialog: the caller reads the period from the two pickers after OK
// (StartDate, EndDate).

#include "dialogs/ui/PeriodDialog.h"

class QComboBox;

class Tf_Zeitbereich : public TPeriodDialog {
  Q_OBJECT
 public:
  explicit Tf_Zeitbereich(QWidget* parent = nullptr);

  QLabel* lbYearToCaption;
  QListWidget* lbYearTo;

 protected:
  QListWidget* EndYearList() const override { return lbYearTo; }
};

// After a choice in a period list (EvaluationTimeItems) of the evaluation or the search:
// "Zeitraum..." asks for the range and keeps it in von and bis ("dd.mm.yyyy"); a cancelled range
// sets the list back to "Ganzer Zeitraum". Any other choice asks nothing.
void AskFreeTimeRange(QComboBox& cbTime, QString& von, QString& bis, QWidget* parent);
