#pragma once
// What the two import previews share: the stream the import window fills, the header option,
// the preview grid, the size line and the OK and Abbrechen buttons.

#include <QByteArray>
#include <QDialog>

#include "book/StatementImport.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TImportGridView;

class TImportPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TImportPreview(QWidget* parent = nullptr);

  QByteArray ms;  // the file's content, filled by the creator before FormShow
  QCheckBox* cbIsHeader;
  TImportGridView* sgPreview;
  QLabel* lbInfo;
  QPushButton* btnOK;
  QPushButton* btnCancel;

  // Reads ms into the preview; the creator calls it once before showing the window. False, after
  // a German message, when the file cannot be shown; the window must then not be shown.
  virtual bool FormShow() = 0;

 protected:
  // The controls above the grid go here.
  QVBoxLayout* top_;
  bool shown_ = false;  // FormShow succeeded: the header option reads the file again
  // Shows the grid, sizes its columns and writes the size line.
  void ShowGrid(const TImportGrid& grid);
  virtual void cbIsHeaderClick() = 0;
};
