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

  QLabel* Label1;
  QLineEdit* edOldPw;
  QLabel* Label2;
  QLineEdit* edNewPW;
  QLabel* Label3;
  QLineEdit* edRepeatPW;
  QLabel* Label4;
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
