#pragma once
// The options dialog "Optionen...": a page list on the left selects one of five pages (booking
// list, backup, data folder, printer, start-up). OK writes the settings file and the matching
// values of the data state; Cancel discards everything except the page last shown.

#include <QDialog>

#include "output/OptionsSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class Tfrm_Options : public QDialog {
  Q_OBJECT
 public:
  explicit Tfrm_Options(QWidget* parent = nullptr);

  QLabel* lbHeading;
  QListWidget* lbContent;
  QStackedWidget* nbPages;
  QCheckBox* cbShowEmpf;
  QCheckBox* cbAutoFill;
  QComboBox* cbPrinter;
  QCheckBox* cbGotoFaelligPage;
  QCheckBox* cbRestoreLastLine;
  QRadioButton* rEigeneDateien;
  QLineEdit* edEigeneDateien;
  QRadioButton* rFreieWahl;
  QLineEdit* edFreieWahl;
  QPushButton* bnSelect;
  QLineEdit* edBackup;
  QPushButton* bnBackup;
  QPushButton* bnSetStdBackup;
  QCheckBox* cb7Days;
  QCheckBox* cb24Hours;
  QPushButton* bnOK;
  QPushButton* bnCancel;

 public slots:
  void bnOKClick();
  void lbContentClick();
  void bnSelectClick();
  void bnBackupClick();
  void bnSetStdBackupClick();

 protected:
  // Stores the page shown, whichever button closed the dialog.
  void done(int result) override;

 private:
  void CreateControls();
  void FormCreate();
  QWidget* AddPage(const QString& name);
};
