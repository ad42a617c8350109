#include "output/ui/FImportXLS.h"

#include <QCheckBox>

#include "output/ui/ImportGrid.h"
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
  TBusyCursor busy;
  TImportGrid grid;
  if (!ReadExcelPreview(grid, ms, cbIsHeader->isChecked()))
    return false;
  ShowGrid(grid);
  return true;
}
