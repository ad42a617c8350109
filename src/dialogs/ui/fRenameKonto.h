#pragma once
// The prompt for a new name beside the current one: accounts (account management) and persons.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tf_RenameKonto : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_RenameKonto(QWidget* parent = nullptr);

  QLabel* lbOld;
  QLineEdit* edOld;  // read-only
  QLabel* lbNew;
  QLineEdit* edNew;
  QLabel* lbNote;  // the note
  QPushButton* bnOK;
  QPushButton* bnCancel;

  // Captions and note for renaming a person instead of an account.
  void ForPerson();

  void reject() override;  // Esc and the close button: Cancel (2)
};
