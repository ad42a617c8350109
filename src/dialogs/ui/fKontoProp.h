#pragma once
// The bank data of one account (section "Konto" of its table): bank, numbers, overdraft,
// addresses, contacts and notes.

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TKonto;

class Tf_KontoProp : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_KontoProp(QWidget* parent = nullptr);

  QLineEdit* edBankName;
  QLineEdit* edBLZ;
  QLineEdit* edKontonummer;
  QLineEdit* edIBAN;
  QLineEdit* edSWIFTBIC;
  QLineEdit* edDispoKredit;
  QLineEdit* edDispoZins;
  QLineEdit* edFreistellung;
  QLineEdit* edInternet;
  QLineEdit* edInternetOnline;
  QLineEdit* edKontakt1;
  QLineEdit* edKontakt2;
  QPlainTextEdit* mInfo;
  QPushButton* bnOK;
  QPushButton* bnCancel;

  // The fields' texts in the order of the section's keys (KontoPropertyKeys), and back.
  QStringList Values() const;
  void SetValues(const QStringList& values);

  void reject() override;  // Esc and the close button: Cancel (2)

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QList<QLineEdit*> lineFields_;  // every field but the notes, in key order
};

// Shows the properties of the open account KontoName (case ignored) and, on OK, stores them in the
// account's table and saves the database. False when the account does not exist or on Abbrechen.
bool ShowKontoProperties(const QString& KontoName);
// The same for that account.
bool ShowKontoProperties(TKonto& konto);
