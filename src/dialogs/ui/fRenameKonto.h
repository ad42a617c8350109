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

  QLabel* Label1;
  QLineEdit* edOld;  // read-only
  QLabel* Label2;
  QLineEdit* edNew;
  QLabel* Label3;  // the note
  QPushButton* bnOK;
  QPushButton* bnCancel;

  // Captions and note for renaming a person instead of an account.
  void ForPerson();

  void reject() override;  // Esc and the close button: Cancel (2)
};
