#pragma once
// The content of the page "Buchungen": the period caption and the list header controls (period
// list, year field with its year menu, filter), the booking list sgBill of the current account
// with its header, the totals and today's balance.
//
// The main window creates one panel, hands it the current account's table (SetTable) and calls
// Refresh() after every change to that account's bookings. The panel reads and writes SortBy,
// DownSort, HeaderClickCol, ShowEmpf, MarkerID and CurrentSaldo of the program's data state.

#include <QString>
#include <QVector>
#include <QWidget>

#include "book/BookingBalance.h"
#include "book/BookingIndex.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;
class QTableView;
class QToolButton;
class TCSVTableList;
class TListCellDelegate;
class TSortHeaderView;
class TSortedTableModel;

class TBookingListPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TBookingListPanel(QWidget* parent = nullptr);

  // The current account's table (nullptr: no account). Refreshes and selects the newest booking;
  // the account shown already keeps its selected booking and scroll position.
  void SetTable(TCSVTableList* table);
  TCSVTableList* Table() const { return table_; }
  // The one refresh after any change to the account's bookings, its period, filter or order:
  // store order, running balance, listed bookings, totals and captions, row count, repaint.
  // The selected booking stays selected when it is still listed.
  void Refresh();

  int RowCount() const;
  // Grid row -> SortList position (-1 when the row does not exist).
  int BillRowToIndex(int row) const;
  // The record index of the selected booking; -1 when none is selected.
  int GetBillDataPos() const;
  int SelectedRow() const;  // -1 when none
  void SelectRow(int row);
  // Selects the row showing the record; false when it is not listed.
  bool SelectRecord(int recordIndex);
  // Selects the booking with that record ID; when the period or the filter hides it, all years
  // are shown unfiltered first. False when the account has no such booking.
  bool ShowRecord(const QString& recordID);
  int TopRow() const;
  void SetTopRow(int row);
  // Shows the newest booking: the last row while DownSort is on, else the first.
  void ShowNewest();
  // " Buchung 3 von 120", empty when the list is empty.
  QString PositionText() const;

  // Column widths of the header (settings "hcInfo" + column number).
  QVector<int> ColumnWidths() const;
  void SetColumnWidths(const QVector<int>& widths);
  // Widens the amount columns to their widest value, then shares the width among the flexible
  // columns (after a resize, a refresh or a change of ShowEmpf). In a window too narrow even
  // then, the amount columns give way and their values are shortened on the right.
  void LayoutColumns();

  // Period and filter as chosen.
  const TBookingPeriod& Period() const { return period_; }
  QString dtYear() const;     // year of the period
  QString dtQuartal() const;  // text of the period list
  QString FilterText() const;
  const TBookingSummary& Summary() const { return summary_; }

  // The controls, named as the program names them.
  QLabel* lbBuchung = nullptr;
  QComboBox* lbQuartal = nullptr;
  QSpinBox* dtYear2 = nullptr;
  QToolButton* bnCalcTime = nullptr;
  QMenu* PopJahre = nullptr;
  QLineEdit* edFilter = nullptr;
  QToolButton* bnFilter = nullptr;
  QTableView* sgBill = nullptr;
  TSortHeaderView* sghc1 = nullptr;
  QLabel* lbInOut = nullptr;
  QLabel* lbBestand = nullptr;

 signals:
  // Double click on a booking: the main window edits it (DoEditEntry).
  void editRequested(int recordIndex);
  // The selected booking changed (-1: none).
  void currentRecordChanged(int recordIndex);
  // The status bar's position text changed.
  void positionTextChanged(const QString& text);
  // SortBy or DownSort changed by a header click.
  void sortChanged();
  // A refresh finished (balances and totals are in Summary()).
  void refreshed();

 public slots:
  void lbQuartalChange();
  void dtYear2Change();
  void PopJahrePopup();
  void bnCalcTimeClick();
  void bnFilterClick();
  void edFilterDblClick();
  void sgBillClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Y1Click(int year);
  void sghc1Click(int column, const QString& caption);
  bool AskTimeRange();
  void SetYearField(int year);
  void ShowLabels();
  void FitAmountColumns(QVector<int>& widths) const;

  TCSVTableList* table_ = nullptr;
  TSortedTableModel* model_ = nullptr;
  TListCellDelegate* delegate_ = nullptr;
  TBookingPeriod period_;
  TBookingSummary summary_;
  TBookingListCache cache_;     // what the last refresh built, so that the next one redoes only what changed
  TBookingListCache previous_;  // the same of the account shown before
  QVector<int> previousWidths_;
  QString selectedID_;  // identifier of the selected booking
  // The widths the columns' texts need (ContentWidths), measured when the account is set and
  // widened by the rows in sight on every layout and scroll.
  QVector<int> contentWidths_;
  bool refreshing_ = false;
};
