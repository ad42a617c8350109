#pragma once
// What the booking dialog and the payment dialog have in common: the title panel, the seven entry
// fields (category, sub-category, text, payee, person, amount, receipt number) with their labels,
// the account box, the date, the buttons, and the handlers of categories, keys, focus and amount.
// Each dialog lays the fields out, adds its own controls and says how OK is enabled, where the
// text is completed from and whether a transfer offers the accounts.

#include <QDialog>

#include "dialogs/ui/DateBox.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCSVTableList;
struct BelegInput;

class TEntryDialog : public QDialog {
  Q_OBJECT
 public:
  ~TEntryDialog() override;

  // Selects an entry of a list box by its text (none when absent).
  static void SelectText(QComboBox* box, const QString& text);
  // The booking as the entry fields and the date hold it now.
  BelegInput EntryInput() const;

  QFrame* pnTitle;
  QLabel* lbBuchung;
  QWidget* pnBack;
  QLabel* lbKat;
  QComboBox* cbKat;
  QLabel* lbUkat;
  QComboBox* cbUKat;
  QLabel* lbText;
  QPlainTextEdit* edBuchung;
  QLabel* lbEmpf;
  QComboBox* cbEmpfaenger;
  QLabel* lbPerson;
  QComboBox* cbPerson;
  QLabel* lbBetrag;
  QLineEdit* edBetrag;
  QLabel* lbBeleg;
  QLineEdit* edBeleg;
  QLabel* lbKonto;
  QComboBox* cbKonto;
  TDateBox* dtp;
  QPushButton* bnOK;
  QPushButton* bnESC;
  QPushButton* bnHelp;
  QLabel* lbID;

  bool Zahlungsverkehr = false;
  QString ToID;      // counter-booking created by the last transfer
  QString StartKat;  // edit of a transfer: the partner when the dialog opened

 public slots:
  void cbKatClick();
  void cbKatChange();
  void cbKatExit();
  void cbUKatExit();
  void edBetragChange();
  void edBuchungKeyUp(int key);
  // Enables OK and its companions as the dialog's rule says.
  virtual void EnableOK() = 0;

 public:
  void reject() override;  // Esc and the close button: Cancel (2)

 protected:
  // Creates the shared controls; categoryRows is how many lines the category lists drop down.
  TEntryDialog(QWidget* parent, int categoryRows);

  // Binds the shared handlers; called by the dialog once its own controls exist.
  // afterCategoryChoice takes the focus when a category is chosen from the list.
  void ConnectEntryFields(QWidget* afterCategoryChoice);
  // Fills accounts, persons (sorted or in stored order), payees and categories, and the date.
  void FillEntryLists(bool sortPersons);
  void SetTitle(const QString& text, const QColor& color);

  // The table the booking text is completed from.
  virtual const TCSVTableList* CompletionTable() const = 0;
  // Whether a transfer word in the category box offers the accounts as sub-categories.
  virtual bool OffersAccounts() const = 0;
  // A sub-category set before the dialog is shown stays even when the category does not list it.
  bool keepsSubCategoryBeforeShow_ = false;
  // The last key pressed in the text typed a character: only then does its release complete the
  // text (Strg+A, arrows and the like keep the selection they made).
  bool typedIntoBuchung_ = false;

  bool eventFilter(QObject* watched, QEvent* event) override;
};
