#pragma once
// The print-range dialog: one year list; OK stores the period in the print settings
// (Data().PrintFrom, Data().PrintTo). Opens on the current month.

#include "dialogs/ui/PeriodDialog.h"

class Tf_Drucken : public TPeriodDialog {
  Q_OBJECT
 public:
  explicit Tf_Drucken(QWidget* parent = nullptr);

  QLabel* lbPaperNote;  // the note on the paper format

 protected:
  void StoreResult() override;
};
