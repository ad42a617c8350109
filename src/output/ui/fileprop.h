#pragma once
// The properties of the open data file: its one page switches password protection on and off.
// Every change is made when a control is used; OK and "Abbrechen" only close the window.

#include <QDialog>

#include "output/FilePassword.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

class Tf_fileprop : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_fileprop(FilePasswordAccess file, QWidget* parent = nullptr);

  QTabWidget* TabProperties;
  QWidget* TabPassword;
  QCheckBox* cbPassWord;
  QPushButton* sbPassword;
  QLabel* lbPasswordNote;
  QLabel* lbChangeNote;
  QPushButton* bnOk;
  QPushButton* bnCancel;
  QPushButton* bnHelp;

 public slots:
  void FormCreate();
  void cbPassWordClick();
  void sbPasswordClick();
  void bnHelpClick();

 private:
  FilePasswordAccess file_;
};
