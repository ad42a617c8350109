#pragma once
// The contents of the pages "Kategorien" and "Empfaenger": a grey title bar, the action column on
// the left, and on the right a header over the category tree or the payee list. The panels only
// hold and show; the main window connects their buttons to its handlers (fMain_Categories.cpp).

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

 public slots:
  void Alleentfalten1Click();
  void Allezusammenfalten1Click();

 signals:
  void editRequested();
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
};

// The node text's path in the tree notation: ancestors' texts, each followed by "\".
QString NodePath(const QTreeWidgetItem* node);
// The first node, depth-first from the first root, whose path equals path exactly.
QTreeWidgetItem* FindNodeByPath(const QTreeWidget& tree, const QString& path);
