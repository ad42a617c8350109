#pragma once
// Sets a first password for the open data file or changes the current one.

#include <QDialog>

#include "output/FilePassword.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tf_Passw : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Passw(FilePasswordAccess file, QWidget* parent = nullptr);

  QLabel* lbOldPw;
  QLineEdit* edOldPw;
  QLabel* lbNewPw;
  QLineEdit* edNewPW;
  QLabel* lbRepeatPw;
  QLineEdit* edRepeatPW;
  QLabel* lbSaveNote;
  QPushButton* bnOK;
  QPushButton* bnESC;

 public slots:
  void FormShow();
  void bnOKClick();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  FilePasswordAccess file_;
};
