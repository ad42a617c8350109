#pragma once
// The content of the page "Zahlungen": the action column, and two tabs at the bottom: "Übersicht"
// lists the planned payments of one type (chosen in the type menu) with their annual and monthly
// sum, "Monatlich" lays the recurring ones out over the months of a year. The figures come from
// book/PaymentPlan; the list is the payments table's sorted view (SetSortedFilterList).
//
// The panel runs its own commands (new, edit, new transfer, delete: a double click edits; print)
// and tells the window through paymentsChanged. The main window hands it the payments table
// (SetTable) and calls Refresh() when the page is shown and after every change. The panel reads
// and writes PaySortBy and PayDownSort of the data state.

#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class TCSVTableList;
class TSortHeaderView;
class TSortedTableModel;

class TPaymentsPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TPaymentsPanel(QWidget* parent = nullptr);

  // The payments table (nullptr while no database is open).
  void SetTable(TCSVTableList* table);
  TCSVTableList* Table() const { return table_; }
  // The type shown: the caption of pnZahlungInfo, trimmed.
  QString ShownType() const;
  // The selected payment's position ("Zahlung 1 von 4"); "" when none is selected.
  QString PositionText() const;
  // Rebuilds the list of the shown type and its sums (and the year plan while it is shown); the
  // selected payment stays selected while it is listed.
  void Refresh();

  int RowCount() const;
  // The record index of the selected payment; -1 when none is selected.
  int SelectedRecord() const;
  // Its record ID; empty when none is selected.
  QString SelectedRecordID() const;
  // Selects the row that shows the record; false when it is not listed.
  bool SelectRecord(int recordIndex);
  void SelectRow(int row);

  QPushButton* NewPay;
  QPushButton* EditPay;
  QPushButton* NewPayTo;
  QPushButton* DeletePay;
  QPushButton* bnPrintZahlungen;
  QTabWidget* TabPlanViews;
  QWidget* TabOverview;
  QWidget* TabMonth;
  QLabel* pnZahlungen;
  QToolButton* pnZahlungInfo;
  QMenu* PopZahlungen;
  TSortHeaderView* sghc2;
  QTableView* sgZahlungen;
  QLabel* lbTimeTo;
  QLabel* lbZahlungenSumme;
  TSortHeaderView* sgHCMonth;
  QTableWidget* sgMonth;

 signals:
  // The status bar's position text changed.
  void positionTextChanged(const QString& text);
  // A planned payment was added, changed or deleted, and saved.
  void paymentsChanged();

 public slots:
  // A type of the type menu was chosen.
  void SelectType(const QString& type);
  void sgZahlungenClick();
  void CalculatePay();
  void RefreshMonthPlan();
  // A new payment of the type shown, a change of the selected one, a new planned transfer, and
  // the deletion of the selected one once the user agreed; each is stored and saved.
  void NewPayClick();
  void EditPayClick();
  void NewPayToClick();
  void DeletePayClick();
  // "Drucken": the print preview of the planned payments, with the sum line as shown.
  void bnPrintZahlungenClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sghc2Click(int column, const QString& caption);
  void Rebuild();
  void LayoutColumns();
  // Rebuilds the list after record `record` was stored, selects it and tells paymentsChanged.
  void PaymentsStored(int record);

  TCSVTableList* table_ = nullptr;
  TSortedTableModel* model_;
};
