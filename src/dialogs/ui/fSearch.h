#pragma once
// The search window: the bookings of the current account that contain a text, within a period,
// among incomes or expenses, with their count and sum. It exists once beside the main window and is
// not modal; the main window creates it on first use and answers its requests to edit, delete or
// show a hit, and to print or export the hits. Its bulk edit ("Ersetzen") changes the hits in
// memory; the main window saves.
//
// The result grid sgExport is what the result print and the export read: eight columns (receipt,
// date, person, text, category, payee, amount "%.2f", "S" for split bookings), and each row's hit
// (record ID and split-row number) through Hits().

#include <QList>
#include <QString>
#include <QWidget>

#include "book/BookingSearch.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TSearchHitModel;

class Tf_Search : public QWidget {
  Q_OBJECT
 public:
  explicit Tf_Search(QWidget* parent = nullptr);

  // The hits of the last search, one per grid row, and the account they belong to.
  const QList<SearchHit>& Hits() const;
  const QString& KontoName() const { return kontoName_; }
  // The selected row (from 0); -1 when none.
  int SelectedRow() const;
  void SelectRow(int row);
  // The options the controls give now.
  SearchOptions Options() const;

  QLineEdit* edFind;
  QComboBox* cbTime;
  QPushButton* bnZeitraum;
  QComboBox* cbSearchType;
  QPushButton* bnStart;
  QPushButton* bnReset;
  QPushButton* bnReplace;
  QPushButton* bnPrintListe;
  QPushButton* bnExport;
  QTableView* sgExport;
  QMenu* popExportEdit;
  QAction* Bearbeiten1;
  QAction* Loeschen1;
  QCheckBox* cbSplittWide;
  QLabel* lbResult;
  QLabel* lbSumme;
  QPushButton* bnClose;
  QPushButton* bnGotToEntry;
  QPushButton* bnHelpFind;
  // The period "Zeitraum..." ("dd.mm.yyyy").
  QString vonZeit;
  QString bisZeit;

 signals:
  // A hit is to be edited, deleted or shown in the booking list (the main window resolves it).
  void editRequested(const SearchHit& hit);
  void deleteRequested(const SearchHit& hit);
  void gotoRequested(const SearchHit& hit);
  // The bulk edit changed bookings of the account KontoName(): to be saved and shown.
  void bookingsChanged();
  // The hits are to be printed (with the sum caption lbSumme shows) or exported.
  void printRequested(const QList<SearchHit>& hits, const QString& sumCaption);
  void exportRequested(const QList<SearchHit>& hits);

 public slots:
  void bnStartClick();
  void bnResetClick();
  void cbTimeClick();
  void bnZeitraumClick();
  void bnReplaceClick();
  void bnPrintListeClick();
  void bnExportClick();
  void bnGotToEntryClick();
  void EditSelected();
  void DeleteSelected();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const SearchHit* SelectedHit() const;

  TSearchHitModel* model_;
  QString kontoName_;
};
