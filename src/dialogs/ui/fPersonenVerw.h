#pragma once
// The persons dialog: adds, renames and deletes the persons of the household. A rename also
// renames the person in the open database, which is then saved; the main window redraws its list
// through the hook.

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

class Tf_Personen : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Personen(std::function<void()> bookingsChanged = {}, QWidget* parent = nullptr);

  QLabel* lbHint;
  QLabel* lbPersonenCaption;
  QListWidget* lbPersonen;
  QPushButton* bnNewPerson;
  QPushButton* bnRenamePerson;
  QPushButton* bnDelPerson;
  QPushButton* bnClose;

 public slots:
  void FormCreate();
  void bnNewPersonClick();
  void bnRenamePersonClick();
  void bnDelPersonClick();

 protected:
  void reject() override;  // Esc and the close button: Cancel (2)

 private:
  QStringList Names() const;
  void SavePersonData();

  std::function<void()> bookingsChanged_;
};
