#pragma once
// The template picker: searches the current account's bookings in one field and lists them as
// template lines (person, text, category, payee, amount). The booking dialog runs it through
// Ui().ExecDialog and on result 1 takes SelectedLine().

#include <QDialog>

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TTemplateLinesModel;

class Tf_Vorlage : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Vorlage(QWidget* parent = nullptr);

  QString FindType;    // the kind searched by the last search
  QStringList slFind;  // the hit lines, #1-separated

  QPushButton* bnOK;
  QPushButton* bnCancel;
  QPushButton* bnHelp;
  QLabel* lbFilter;
  QLineEdit* edFilter;
  QPushButton* bnStart;
  QComboBox* cbFields;
  QComboBox* cbFindType;
  QLabel* lbSearchIn;
  QTableView* sgFaellig;

  // The line of the selected grid row; empty when none is selected.
  QString SelectedLine() const;

 public slots:
  void bnStartClick();
  void bnOKClick();
  void bnCancelClick();
  void bnHelpClick();
  void sgFaellig2DblClick();
  void edFilterClickBtn();
  void FormResize();

 public:
  void done(int result) override;  // keeps the window position whatever closes it
  void reject() override;          // Esc anywhere: Cancel (2)

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildLayout();

  TTemplateLinesModel* model_;
};
