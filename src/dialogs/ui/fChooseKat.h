#pragma once
// The category choice of the evaluation: ticks any set of entries of the category list. OK
// remembers the ticks for the rest of the run (KatWahl of the data state), so the next opening
// shows them again; the caller reads the ticked entries after OK.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

class Tf_ChooseKat : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_ChooseKat(QWidget* parent = nullptr);

  QPushButton* bnYes;
  QPushButton* bnNo;
  QListWidget* lbKat;
  QPushButton* bnOK;
  QPushButton* bnCancel;

  // The ticked entries in list order.
  QStringList Ticked() const;

 public slots:
  void bnOKClick();
  void BnYesClick();
  void bnNoClick();

 public:
  void done(int result) override;  // keeps the window position whatever closes it
  void reject() override;          // Esc and the close button: Cancel (2)

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetAll(bool ticked);
};
