#pragma once
// The reminder dates of one booking ("Mahndaten..."): a list the user edits line by line. The
// caller reads the items after OK and stores them; Cancel leaves the booking as it was.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

class Tf_MInfo : public QDialog {
  Q_OBJECT
 public:
  // booking: the line that names the booking the dates belong to.
  Tf_MInfo(const QStringList& items, const QString& booking, QWidget* parent = nullptr);

  // The items as the list shows them now.
  QStringList Items() const;

  QLabel* lbBooking;
  QLabel* lbDataCaption;
  QListWidget* lbData;
  QPushButton* bnDel;
  QPushButton* bnEdit;
  QPushButton* bnAdd;
  QPushButton* bnOK;
  QPushButton* bnCancel;  // Abbrechen

 public slots:
  void bnDelClick();
  void bnEditClick();
  void bnAddClick();

 protected:
  void reject() override;  // Esc and the close button: Cancel (2)
};
