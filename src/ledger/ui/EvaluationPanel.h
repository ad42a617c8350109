#pragma once
// The content of the page "Auswertung": the choices on the left (period, person, category, with
// transfers, expenses or income), the category rows with their sums, the person sums and the list
// of the bookings that went into the sums. The sums come from book/Evaluation.
//
// The main window runs PageEntry() each time the page becomes active and answers the panel's
// requests to edit a booking or to show it on the booking page.

#include <QList>
#include <QString>
#include <QWidget>

#include "book/Evaluation.h"
#include "rtl/StringList.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class TCSVTableList;
class TEvaluationHitModel;
class TF_Chart;
struct TDataState;

class TEvaluationPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TEvaluationPanel(QWidget* parent = nullptr);

  // Rebuilds the category choice and the rows from the categories of the data state's category
  // list and of the current account's bookings, and the persons; then evaluates the account.
  void PageEntry(const TDataState& data);
  // Forgets the account's table before it is freed; the next page entry evaluates anew.
  void Detach() { table_ = nullptr; }

  // The source record index of the selected result row; -1 when none is selected.
  int SelectedSource() const;
  // Selects the first result row whose source record carries that record ID.
  void SelectRecordID(const QString& id);
  const EvaluationResult& Result() const { return result_; }

  // The selection rows (included, name, sum) and the last category choice.
  KatWahlRows slKatWahl;
  QString oldKat;
  // The period chosen with "Zeitraum..." ("dd.mm.yyyy").
  QString vonZeit;
  QString bisZeit;

  QPushButton* bnUpdate;
  QComboBox* cbTime;
  QComboBox* cbPersons;
  QComboBox* cbKat;
  QCheckBox* cbUmbuchung;
  QComboBox* cbSearchType;
  QLabel* pnAuswertung;
  QLabel* lbAuswertungSumme;
  QTabWidget* TabResults;
  QTableWidget* sgKatWahl;
  QTableWidget* lbPersons;
  QLabel* lbAnzahl;
  QTableView* sgAdvResult;
  QPushButton* bnChartKopie;
  TF_Chart* F_Chart;  // the chart of the tab "Diagramm"
  QMenu* PopAuswertung;
  QAction* Eintragbearbeiten1;
  QAction* GehezuEintrag1;

 signals:
  // The booking (record index in the current account) is to be edited / shown on the booking page.
  void editRequested(int source);
  void gotoRequested(int source);
  // "Mit Umbuchungen" changed: the page is to be rebuilt.
  void rebuildRequested();

 public slots:
  void bnUpdateClick();
  void cbTimeClick();
  void cbKatClick();
  void sgKatWahlMouseDown(int row, int column);
  void sgAdvResultClick();
  void cbSearchTypeExit();
  void bnChartKopieClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowRows();
  // The result's columns show their texts whole; "Buchungstext" and "Kategorie" share the rest.
  void LayoutResultColumns();
  void ShowPersons();
  void ShowChart(const EvaluationOptions& options);
  QStringList KategorieEntries() const;
  bool Income() const;

  TCSVTableList* table_ = nullptr;  // the account evaluated at the last page entry
  TStringList kategorien_;          // the categories offered at the last page entry
  QStringList persons_;
  EvaluationResult result_;
  TEvaluationHitModel* model_;
};
