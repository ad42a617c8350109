#pragma once
// The payment dialog: creates or changes one planned payment (recurring or one-off income,
// expense or transfer, or an entry without date) in the "Zahlungen" table and saves the database.
// The opener prepares it for a payment type with SetupNew, SetupNewTransfer or SetupEdit and runs
// it through Ui().ExecDialog; ShowNewZahlung and ShowEditZahlung do both. Results: 1 OK (stored),
// 2 cancelled (nothing changed).

#include <QDialog>

#include "dialogs/PaymentEntry.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tf_Zahlung : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Zahlung(QWidget* parent = nullptr);

  // A new payment of `type` (one of the six payment types): title and colour, repetition list,
  // date row, account label, category and payee presets; the current account and the next
  // receipt number of the payments table are proposed.
  void SetupNew(const QString& type);
  // A new planned transfer ("Regelmäßige Ausgaben" with category "Umbuchung nach:<target>"): the
  // source account is chosen in the account box, the target in the sub-category box.
  void SetupNewTransfer();
  // Change of the record `recordID` of the payments table, shown with its values. False (nothing
  // set up) when no record carries that ID.
  bool SetupEdit(const QString& recordID);

  // The mode set up; the title still carries the words a caption-reading caller looks for.
  bool Neu() const { return neu_; }
  BelegKind Kind() const { return kind_; }
  // The payment type the record is stored with.
  QString Zahlungstyp() const { return type_; }
  // The record index of the stored payment after OK (-1 before), and its position in the sorted
  // view of the payments table for a new one.
  int StoredIndex() const { return storedIndex_; }
  int StoredSortPosition() const { return storedSortPosition_; }

  QFrame* pnTitle;
  QLabel* lbBuchung;
  QWidget* pnBack;
  QLabel* lbKonto;
  QComboBox* cbKonto;
  QLabel* Label1;
  QComboBox* cbRepeat;
  QLabel* lbDate;
  QDateEdit* dtp;
  QLabel* lbKat;
  QComboBox* cbKat;
  QLabel* lbUkat;
  QComboBox* cbUKat;
  QLabel* Label3;
  QPlainTextEdit* edBuchung;
  QLabel* lbEmpf;
  QComboBox* cbEmpfaenger;
  QLabel* lbPerson;
  QComboBox* cbPerson;
  QLabel* lbBetrag2;
  QLineEdit* edBetrag;
  QLabel* Label8;
  QLineEdit* edBeleg;
  QPushButton* bnOK;
  QPushButton* bnESC;
  QPushButton* bnHelp;
  QLabel* lbID;

  bool Zahlungsverkehr = false;
  QString ToID;
  QString StartKat;

  // The values of the boxes as a planned payment.
  ZahlungInput Input() const;

 public slots:
  void FormCreate();
  void cbKatClick();
  void cbKatChange();
  void cbKatExit();
  void cbUKatExit();
  void edBuchungChange();
  void edBetragChange();
  void edBuchungKeyUp(int key);
  void bnOKClick();
  void bnHelpClick();

 public:
  void reject() override;  // Esc and the close button: Cancel (2)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  void SetTitle(const QString& text, const QColor& color);
  void SetRepetitions(const QStringList& items, const QString& selected);
  void HideDate(bool hideLabel);
  void MakeTransferForm();
  void FocusAfterKonto();
  void FocusDateOrCategory();

  bool neu_ = true;
  BelegKind kind_ = BelegKind::Ausgabe;
  QString type_;
  int storedIndex_ = -1;
  int storedSortPosition_ = -1;
};

// Opens the payment dialog for a new payment of `type` owned by `owner`; returns its result.
int ShowNewZahlung(QWidget* owner, const QString& type);
// The same for a new planned transfer.
int ShowNewPlannedTransfer(QWidget* owner);
// Opens the payment dialog on the record `recordID`; mrCancel when no record carries that ID.
int ShowEditZahlung(QWidget* owner, const QString& recordID);
