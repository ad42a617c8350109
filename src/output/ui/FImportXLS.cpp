#include "output/ui/FImportXLS.h"

#include <QCheckBox>

#include "output/ui/ImportGrid.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"

TF_ImportXLS::TF_ImportXLS(QWidget* parent) : TImportPreview(parent) {
  setObjectName(QStringLiteral("F_ImportXLS"));
  setWindowTitle(QStringLiteral("Importieren von Excel-Datei..."));
  resize(705, 365);
}

bool TF_ImportXLS::FormShow() {
  shown_ = ProcessExcelFile();
  return shown_;
}

bool TF_ImportXLS::ProcessExcelFile() {
  QString problem;
  {
    TBusyCursor busy;
    TImportGrid grid;
    if (ReadExcelPreview(grid, ms, cbIsHeader->isChecked(), &problem)) {
      ShowGrid(grid);
      return true;
    }
  }
  // Cut, damaged or too large: saying it is no Excel file at all would send the user astray.
  Ui().ShowMessage(problem);
  return false;
}
