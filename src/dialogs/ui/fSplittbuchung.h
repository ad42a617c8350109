#pragma once
// The split booking dialog: the common data of one expense (account, description, total, date,
// receipt number, payee) and its parts, each entered through the booking dialog in split-part
// mode. It stores nothing: on result 1 the caller reads Values() and the chosen account.

#include <QDialog>

#include "dialogs/ui/DateBox.h"

#include "book/SplitBookings.h"

class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TKonto;
struct BelegInput;
struct BelegSplitPart;

class Tf_Splittbuchung : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Splittbuchung(QWidget* parent = nullptr);

  // Fills the dialog from a stored record (an edit keeps the booking in its account).
  void SetValues(const SplitBookingValues& values);
  SplitBookingValues Values() const;
  // The parts grid.
  const SplitParts& Parts() const { return parts_; }
  void SetParts(const SplitParts& parts);
  // The account chosen in cbKontoSplitt.
  TKonto* Konto() const;

  QLabel* lbHint;
  QLabel* lbKontoSplitt;
  QComboBox* cbKontoSplitt;
  QLabel* lbInhalt;
  QLineEdit* edInhalt;
  QLabel* lbSummeCaption;
  QLineEdit* edSumme;
  QLabel* lbDatum;
  TDateBox* dtp;
  QLabel* lbBeleg;
  QLineEdit* edBeleg;
  QLabel* lbEmpf;
  QComboBox* cbSplittEmpfaenger;
  QPushButton* bnAdd;
  QHeaderView* sghc3;
  QTableWidget* sgSplitt;
  QMenu* popSplitt;
  QLabel* lbSumme;
  QPushButton* bnOK;
  QPushButton* bnEsc;
  QPushButton* bnHelp;

 public slots:
  void edSummeChange();
  QString CalcNew();
  void bnAddClick();
  void sgSplittDblClick();
  void Einzelbuchunglschen1Click();
  void bnOKClick();
  void bnHelpClick();
  void cbKontoSplittClick();

 public:
  void reject() override;  // Esc and the close button: Cancel (2)

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildLayout();
  void FormCreate();
  // The booking dialog's set-up for a new part or a change of a listed one.
  BelegSplitPart PartSetup(bool edit) const;
  // Takes a part from the booking dialog into row (a new row when row < 0); a payee the part could
  // choose becomes the whole booking's.
  void TakePart(const BelegInput& in, const BelegSplitPart& setup, int row);
  void ShowParts();

  SplitParts parts_;
};
