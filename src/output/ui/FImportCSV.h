#pragma once
// Preview of a delimited text file: the separator (found automatically or chosen) and the
// header option decide how the lines become the table that the import window takes over.

#include <QStringList>

#include "output/ui/FImportPreview.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;

class TF_ImportCSV : public TImportPreview {
  Q_OBJECT
 public:
  explicit TF_ImportCSV(QWidget* parent = nullptr);

  QGroupBox* gpbDelimited;
  QRadioButton* rdbAutomatic;
  QRadioButton* rdbDel1;  // ;
  QRadioButton* rdbDel3;  // ,
  QRadioButton* rdbDel2;  // Tab
  QRadioButton* rdbDel5;  // the user's character in txtCustom
  QLineEdit* txtCustom;

  // Detects the separator and reads the lines. An empty file gives a message and false.
  bool FormShow() override;

  void rdbAutomaticClick();
  void rdbDel1Click() { ProcessTabDelimitedFile(u';'); }
  void rdbDel3Click() { ProcessTabDelimitedFile(u','); }
  void rdbDel2Click() { ProcessTabDelimitedFile(u'\t'); }
  void rdbDel5Click();
  // Reads the lines with this separator into the preview; false after a message when too large.
  bool ProcessTabDelimitedFile(QChar separator);

 protected:
  void cbIsHeaderClick() override;

 private:
  QStringList lines_;
};
