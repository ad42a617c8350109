#pragma once
// The body of the page "Buchungen": the action column on the left, the booking list of the current
// account beside it, and the page's booking commands: new income, expense, split expense and
// transfer, edit, turn into a split booking, duplicate, delete, swap receipt numbers, the marker,
// the go-to commands, the reminder dates and the attachments. The bookings themselves are changed
// by the core (book/Bookings, book/SplitBookings, the booking dialog's StoreBeleg); every change
// ends in the list's one refresh and bookingsChanged.
//
// The page owns its commands as actions; the main window puts them into its menus ("&Buchung",
// "Bearbei&ten") and toolbar and enables them with the open database.

#include <QList>
#include <QWidget>
#include <functional>

#include "book/BookingEntry.h"

class QAction;
class QKeyEvent;
class QMenu;
class QPushButton;
class TBookingListPanel;

class TBookingsPage : public QWidget {
  Q_OBJECT
 public:
  explicit TBookingsPage(QWidget* parent = nullptr);

  TBookingListPanel* BookingList;

  // The commands; the action column's buttons run the same ones and follow their enabled state.
  QAction* mnu_In;
  QAction* mnu_Out;
  QAction* mnu_Splitt;  // "Ausgabe gesplittet"
  QAction* mnu_Umbuchung;
  QAction* mnu_Edit;
  QAction* InSplittbuchungumwandeln1;
  QAction* Duplizieren1;
  QAction* mnu_Delete;
  QAction* Markersetzenaufheben1;
  QAction* GehezumMarker1;
  QAction* GehezuBelegNr1;
  QAction* GehezuDatum1;
  QAction* Mahndaten1;  // on the list's pop-up menu
  QAction* bnAttach;    // the toolbar's "Anlagen", also on the list's pop-up menu
  QMenu* popBill;
  QAction* pop_ChangeBeleg;

  QPushButton* sbIn;
  QPushButton* sbOut;
  QPushButton* bnSplittbuchung;
  QPushButton* bnUmbuchung;
  QPushButton* sbEdit;
  QPushButton* sbDelete;

  // P is a record index of the current account.
  int GetBillDataPos() const;  // the selected booking's record index; 0 when there is none
  bool HasSelectedBooking() const;
  // Sender nullptr (or a split booking): the split dialog; otherwise the booking dialog.
  void DoEditEntry(int P, QObject* Sender);
  void DeleteEntry(int P);
  // Rebuilds the booking list after a change (store order, balance, view, rows), then tells
  // bookingsChanged.
  void Refresh();

 signals:
  // The bookings changed and the list shows them: what counts them (file size, overview) counts
  // again.
  void bookingsChanged();

 public slots:
  void sbInClick();
  void sbOutClick();
  void bnSplittbuchungClick();
  void bnUmbuchungClick();
  void sbEditClick();
  void sbDeleteClick();
  void Duplizieren1Click();
  void InSplittbuchungumwandeln1Click();
  void Markersetzenaufheben1Click();
  void GehezumMarker1Click();
  void GehezuBelegNr1Click();
  void GehezuDatum1Click();
  void Mahndaten1Click();
  void bnAttachClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void popBillPopup();
  void pop_ChangeBelegClick();

 private:
  void EditKontoEntry(int P);
  QWidget* CreateActionColumn();
  void CreateCommands();
  void NewIncomeOrExpense(BelegKind kind);
  void EditSplittbuchung(int P);
  QList<int> SelectedBookingRows() const;
  int FirstRowWhere(const std::function<bool(int record)>& matches) const;
  bool BookingListKey(QKeyEvent* event);
};
