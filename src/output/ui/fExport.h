#pragma once
// The plain-text export of the current account's listed bookings: a file name and the separator;
// "Starten" writes the file and closes the dialog, "Abbrechen" closes it without writing.

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TCSVTableList;

class Tf_Export : public QDialog {
  Q_OBJECT
 public:
  // The table and its listed records (record indexes in list order).
  Tf_Export(const TCSVTableList& table, QList<int> records, QWidget* parent = nullptr);

  QLineEdit* edFile;
  QRadioButton* rbSemi;
  QRadioButton* rbTab;
  QPushButton* bnStart;
  QPushButton* bnCancel;

 public slots:
  void bnStartClick();

 private:
  const TCSVTableList& table_;
  QList<int> records_;
};
