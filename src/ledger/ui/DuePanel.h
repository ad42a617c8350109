#pragma once
// The content of the page "Faellig": the action column ("Jetzt buchen", "Zahlung auslassen"), the
// horizon choice, the list of the planned payments due up to the horizon (oldest first) and its
// time and sum lines. The list is the sorted view of the "Zahlungen" table, which the page
// "Zahlungen" uses for its own list too: the main window rebuilds it whenever this page is shown
// and detaches the panel otherwise. Booking and skipping move a payment on (a one-off one is
// deleted, a recurring one gets its next date); a booking and the payment's step are saved
// together, once, so that a due payment is never booked twice nor lost.

#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TCSVTableList;
class TSortHeaderView;
class TSortedTableModel;

class TDuePanel : public QWidget {
  Q_OBJECT
 public:
  explicit TDuePanel(QWidget* parent = nullptr);

  QFrame* pnFaelligBack;
  QPushButton* bnFaelligBuchung;
  QPushButton* bnSkipPayment;
  QToolButton* pnFaellig;  // the horizon: its caption is " " + the chosen menu item
  QMenu* PopFaellig;
  TSortHeaderView* sghc3;
  QTableView* sgFaellig;
  QLabel* lbFaelligTimeInfo;
  QLabel* lbFaelligeZahlungen;

  // Rebuilds the due list of `table` (nullptr: no database) up to the horizon, with its labels;
  // the selection stays on its row where it can.
  void Refresh(TCSVTableList* table);
  // Forgets the table without touching its sorted view (another page owns it now).
  void Detach();
  // The horizon as chosen, trimmed.
  QString Horizon() const;

  int RowCount() const;
  int SelectedRow() const;
  void SelectRow(int row);
  // The record index of the payment drawn in the selected row; -1 when there is none.
  int SelectedRecord() const;
  // " Fäll. Zahlung 2 von 5"; empty while the list is empty.
  QString PositionText() const;
  void LayoutColumns();

 signals:
  void positionTextChanged(const QString& text);
  // A due payment moved on (booked or skipped): the count of due payments changed.
  void duePaymentsChanged();
  // A due payment was booked into its account.
  void bookingStored();

 public slots:
  void FaelligeZahlungenClick(QAction* item);
  void sgFaelligClick();
  // Books the selected due payment through the booking dialog; cancelled, it stays due.
  void bnFaelligBuchungClick();
  // Skips the selected due payment once the user agreed: it moves on without a booking.
  void SkipDuePaymentClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TCSVTableList* table_ = nullptr;
  TSortedTableModel* model_;
};
