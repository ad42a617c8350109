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
  {
    TBusyCursor busy;
    TImportGrid grid;
    if (ReadExcelPreview(grid, ms, cbIsHeader->isChecked())) {
      ShowGrid(grid);
      return true;
    }
  }
  // The file is of the right form, only too large: saying it is none would send the user astray.
  Ui().ShowMessage(ImportTooLargeError);
  return false;
}
