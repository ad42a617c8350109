#pragma once
// The account management: lists the accounts of the open database and creates, renames and
// deletes them, or opens their properties. Creating an account and showing a changed current
// account are the main window's work; it hands them in as hooks.

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class TKonto;

struct KontenVerwHooks {
  // Creates the account table `title` ("name.konto") as the current account and saves; false
  // when it was refused (the reason shown).
  std::function<bool(const QString& title)> NewKonto;
  // The current account, or an account's name, changed: the main window shows it again.
  std::function<void()> KontoChanged;
};

class Tf_Konten : public QDialog {
  Q_OBJECT
 public:
  explicit Tf_Konten(KontenVerwHooks hooks, QWidget* parent = nullptr);

  QLabel* lbKontenCaption;
  QListWidget* lbKonten;
  QPushButton* bnNewKonto;
  QPushButton* bnRenameKonto;
  QPushButton* bnDelKonto;
  QPushButton* bnKontoProp;
  QPushButton* bnClose;
  QLabel* lbStatus;

 public slots:
  void FormCreate();
  void bnNewKontoClick();
  void bnRenameKontoClick();
  void bnDelKontoClick();
  void bnKontoPropClick();

 public:
  void reject() override;  // Esc and the close button: Cancel (2)

 private:
  // The account the selected row stands for; nullptr when none is selected.
  TKonto* SelectedKonto() const;
  void KontoChanged();

  KontenVerwHooks hooks_;
};
