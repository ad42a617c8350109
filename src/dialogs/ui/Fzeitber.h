#pragma once
// The time-range dialog: the caller reads the period from the two pickers after OK
// (StartDate, EndDate).

#include "dialogs/ui/PeriodDialog.h"

class Tf_Zeitbereich : public TPeriodDialog {
  Q_OBJECT
 public:
  explicit Tf_Zeitbereich(QWidget* parent = nullptr);

  QLabel* lbYearToCaption;
  QListWidget* lbYearTo;

 protected:
  QListWidget* EndYearList() const override { return lbYearTo; }
};
