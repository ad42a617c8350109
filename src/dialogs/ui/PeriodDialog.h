#pragma once
// The common part of the time-range and print-range dialogs: two date pickers and the year and
// month lists that fill them. A click on a year gives the whole year, a click on a month the
// months between "Monat von" and "Monat bis"; a double click on a list acts as OK.

#include <QDialog>

#include "rtl/DateTime.h"

class QDateEdit;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;

class TPeriodDialog : public QDialog {
  Q_OBJECT
 public:
  // The start and end date of the pickers (without time of day).
  TDateTime StartDate() const;
  TDateTime EndDate() const;

  QLabel* lbStart;
  QDateEdit* edStart;  // start date
  QLabel* lbEnd;
  QDateEdit* edEnd;  // end date
  QLabel* lbYearCaption;
  QListWidget* lbYear;
  QLabel* lbMonthCaption;
  QListWidget* lbMonth;
  QLabel* lbMonthToCaption;
  QListWidget* LbMonthTo;
  QLabel* lbHint;  // the hint
  QPushButton* OKBtn;
  QPushButton* CancelBtn;

  // Once the end date's calendar was opened and closed, the end no longer follows the start.
  bool EndDateSetByHand = false;

 public slots:
  void lbMonthClick();
  void lbYearClick();
  void edStartChange();
  void edEndCloseUp();
  void OKBtnClick();

 protected:
  struct Captions {
    QString Title;
    QString YearFrom;
    QString MonthFrom;
    QString MonthTo;
    QString Cancel;
  };
  explicit TPeriodDialog(const Captions& captions, QWidget* parent);
  // Lays out the lists; endYear (may be nullptr) goes between the start year and the months.
  void PlaceLists(QLabel* endYearLabel, QListWidget* endYear);
  // Selects today's year and month in every list (without running the rules).
  void SelectToday();
  QListWidget* NewList(const QStringList& items);
  // The list that holds the end year.
  virtual QListWidget* EndYearList() const { return lbYear; }
  // What OK stores besides closing; nothing by default.
  virtual void StoreResult() {}

  QGridLayout* lists_;
  bool selecting_ = false;

  bool eventFilter(QObject* watched, QEvent* event) override;
};
