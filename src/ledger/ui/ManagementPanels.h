#pragma once
// The contents of the pages "Kategorien" and "Empfaenger": a grey title bar, the action column on
// the left, and on the right a header over the category tree or the payee list. Each panel runs its
// own commands on the data state through the core (book/Categories, book/Payees); a change is saved
// once, and the panel tells the window (categoriesChanged, payeesChanged) so the booking list or the
// file size shows it. The main window creates the pages (fMain_Categories.cpp).

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "book/Categories.h"

class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class TCategoriesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TCategoriesPanel(QWidget* parent = nullptr);

  QPushButton* bnAddMainkat;
  QPushButton* bnAddSubKat;
  QPushButton* bnKatEdit;
  QPushButton* bnKatDelete;
  QLabel* lbKatHeader;
  QTreeWidget* TVKat;
  QMenu* popKat;

  // Replaces the tree's nodes by these; then selects the node of selectPath (a category text).
  void ShowTree(const QList<CategoryNode>& roots, const QString& selectPath = QString());
  bool IsEmpty() const;
  // The selected node as a category text ("main" or "main:sub"); empty without a selection.
  QString SelectedCategory() const;
  bool SelectedHasChildren() const;
  // Every node's category text in the tree's flat order (a parent before its children).
  QStringList FlatCategories() const;
  bool SelectCategory(const QString& category);
  // Fills the tree from the category list while the tree has no node.
  void Reloadkats();

 public slots:
  void Alleentfalten1Click();
  void Allezusammenfalten1Click();
  // A new main category, a new sub category of the selected one's main category, renaming the
  // selected one (in the bookings too when asked) and deleting it once the user agreed and no
  // booking uses it; each is saved.
  void bnAddMainkatClick();
  void bnAddSubKatClick();
  void bnKatEditClick();
  void bnKatDeleteClick();

 signals:
  // A category was added, renamed or deleted, and saved: renamed ones show in the booking list.
  void categoriesChanged();
};

class TPayeesPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TPayeesPanel(QWidget* parent = nullptr);

  QFrame* pnEmpfaengerAktionen;
  QPushButton* bnNewUser;
  QPushButton* bnEditUser;
  QPushButton* bnDeleteUser;
  QPushButton* bnAddEmpfFromAccounts;
  QListWidget* lbEmpfaenger;

  // Shows names in their order and selects row `select` (none when out of range).
  void ShowNames(const QStringList& names, int select);
  int SelectedIndex() const;  // -1 when none
  QString SelectedName() const;
  int Count() const;
  // Fills the list from the payee table and selects the first name.
  void Refresh();
  // The selected name's position (" Empfänger: 2 von 5"); "" when the list is empty.
  QString PositionText() const;

 public slots:
  // A new payee, renaming the selected one (also on a double click), deleting it once the user
  // agreed, and taking in the payees of the accounts' bookings; each is saved.
  void bnNewUserClick();
  void bnEditUserClick();
  void bnDeleteUserClick();
  void bnAddEmpfFromAccountsClick();
  // Tells the selected name's position (" Empfänger: 2 von 5") for the status bar.
  void lbEmpfaengerMouseUp();

 signals:
  void positionTextChanged(const QString& text);
  // A payee was added, renamed or deleted, and saved.
  void payeesChanged();

 private:
  // Shows the payee list and selects row `select`.
  void ShowPayees(int select);
  // Shows the list after `name` was stored, selects it and tells payeesChanged.
  void PayeeStored(const QString& name);
};

// The node text's path in the tree notation: ancestors' texts, each followed by "\".
QString NodePath(const QTreeWidgetItem* node);
// The first node, depth-first from the first root, whose path equals path exactly.
QTreeWidgetItem* FindNodeByPath(const QTreeWidget& tree, const QString& path);
