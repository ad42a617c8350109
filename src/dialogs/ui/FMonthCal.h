#pragma once
// The calendar dialog: picks a date on a month sheet (year line, month grid, day grid with Monday
// first, date line with a shortcut to today). The caller sets mCal, runs it through
// Ui().ExecDialog and on result 1 reads the date line (DateLineText), not mCal: month and year
// navigation alone leave the date line as it was.

#include <QDialog>

#include "rtl/DateTime.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TF_MonthCal : public QDialog {
  Q_OBJECT
 public:
  explicit TF_MonthCal(QWidget* parent = nullptr);

  int wYear = 0;
  int wMonth = 1;
  int wDay = 1;
  TDateTime mCal = 0;  // the date handed in and the last day clicked

  QLabel* pnYear;
  QPushButton* bnYearMinus;
  QPushButton* bnYearPlus1;
  QTableWidget* sgMonth;
  QTableWidget* mCalSG;
  QLabel* pnToday;
  QLabel* lbToday;
  QLabel* lbTime;
  QPushButton* bnOK;
  QPushButton* bnESC;

  // The date the dialog hands back, as "dd.mm.yyyy".
  QString DateLineText() const;

 public slots:
  void FormShow();
  void bnYearMinusClick();
  void bnYearPlus1Click();
  void sgMonthMouseUp();
  void mCalSGClick();
  void lbTodayClick();
  void FillCalWithDays();
  void SetCalDay(int day);
  void SetCalMonth(int month);

 public:
  void reject() override;  // Esc: Cancel (2)

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void SetDateLine(TDateTime date);
  void SetYear(int year);
};
