#pragma once
// Preview of an XLS file in the minimal form the table export writes: its text cells as a table.

#include "output/ui/FImportPreview.h"

class TF_ImportXLS : public TImportPreview {
  Q_OBJECT
 public:
  explicit TF_ImportXLS(QWidget* parent = nullptr);

  // Reads the cells; a file of another form shows an empty table. False (with the message) when
  // it is cut, damaged or too large.
  bool FormShow() override;
  bool ProcessExcelFile();

 protected:
  void cbIsHeaderClick() override { ProcessExcelFile(); }
};
