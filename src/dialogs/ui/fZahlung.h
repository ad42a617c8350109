#pragma once
// The payment dialog: creates or changes one planned payment (recurring or one-off income,
// expense or transfer, or an entry without date) in the "Zahlungen" table and saves the database.
// The opener prepares it for a payment type with SetupNew, SetupNewTransfer or SetupEdit and runs
// it through Ui().ExecDialog; ShowNewZahlung and ShowEditZahlung do both. Results: 1 OK (stored),
// 2 cancelled (nothing changed).

#include "book/PaymentEntry.h"
#include "dialogs/ui/EntryDialog.h"

class Tf_Zahlung : public TEntryDialog {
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

  QLabel* lbRepeat;
  QComboBox* cbRepeat;
  QLabel* lbDate;

  // The values of the boxes as a planned payment.
  ZahlungInput Input() const;
  // Shows a planned payment in the dialog set up for its type: every box from `in`, so that
  // Input() gives it back (a payment without date keeps the date box as it is).
  void Load(const ZahlungInput& in);

 public slots:
  void FormCreate();
  void edBuchungChange();
  void EnableOK() override;
  void bnOKClick();
  void bnHelpClick();

 protected:
  const TCSVTableList* CompletionTable() const override;
  bool OffersAccounts() const override { return true; }

 private:
  void BuildLayout();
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
