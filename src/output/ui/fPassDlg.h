#pragma once
// The password prompt the loader shows for an encrypted data file.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPasswordDlg(QWidget* parent = nullptr);

  QLabel* lbPassword;
  QLineEdit* PW;
  QLabel* lbPasswInfo;
  QLabel* lbFile;  // the file's name and folder, set by the loader
  QLabel* imgWarning;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void FormCreate();
  // Enter in a filled entry closes with OK.
  void PWKeyUp(int key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes the loader ask for passwords with TPasswordDlg (run through Ui().ExecDialog).
// The program calls this once at start-up.
void InstallPasswordDialogPrompt();
