#include "ledger/ui/ManagementPanels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ledger/ui/PageFrame.h"

namespace {

// A node's category text, built from the texts themselves: a name may hold the path's "\\".
QString NodeCategory(const QTreeWidgetItem* node) {
  if (!node)
    return {};
  return node->parent() ? node->parent()->text(0) + ":" + node->text(0) : node->text(0);
}

}  // namespace

QString NodePath(const QTreeWidgetItem* node) {
  QString path;
  for (const QTreeWidgetItem* item = node; item; item = item->parent())
    path = path.isEmpty() ? item->text(0) : item->text(0) + "\\" + path;
  return path;
}

QTreeWidgetItem* FindNodeByPath(const QTreeWidget& tree, const QString& path) {
  QList<QTreeWidgetItem*> pending;
  for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) pending << tree.topLevelItem(i);
  while (!pending.isEmpty()) {
    QTreeWidgetItem* item = pending.takeLast();
    if (NodePath(item) == path)
      return item;
    for (int i = item->childCount() - 1; i >= 0; --i) pending << item->child(i);
  }
  return nullptr;
}

// ---------------------------------------------------------------- categories

TCategoriesPanel::TCategoriesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KategorienPanel"));
  const TPageFrame frame = BuildPage(this, QStringLiteral("Kategorien verwalten"),
                                     QStringLiteral(" Kategorieliste"), &lbKatHeader);
  bnAddMainkat = ActionButton(frame.actions, frame.actionLayout, "bnAddMainkat",
                              QStringLiteral("Neue Hauptkategorie..."), QStyle::SP_FileDialogNewFolder);
  bnAddSubKat = ActionButton(frame.actions, frame.actionLayout, "bnAddSubKat",
                             QStringLiteral("Neue Unterkategorie..."), QStyle::SP_FileIcon);
  frame.actionLayout->addSpacing(12);
  bnKatEdit = ActionButton(frame.actions, frame.actionLayout, "bnKatEdit",
                           QStringLiteral("Kategorie bearbeiten..."), QStyle::SP_FileDialogDetailedView);
  bnKatDelete = ActionButton(frame.actions, frame.actionLayout, "bnKatDelete",
                             QStringLiteral("Kategorie löschen..."), QStyle::SP_TrashIcon);
  FinishActions(frame.actions, frame.actionLayout);

  TVKat = new QTreeWidget(this);
  TVKat->setObjectName(QStringLiteral("TVKat"));
  TVKat->setHeaderHidden(true);
  TVKat->setColumnCount(1);
  TVKat->setIndentation(19);
  TVKat->setFont(ListFont(this));
  TVKat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TVKat->setExpandsOnDoubleClick(false);
  frame.listLayout->addWidget(TVKat, 1);
  connect(TVKat, &QTreeWidget::itemDoubleClicked, this, [this] { emit editRequested(); });

  popKat = new QMenu(this);
  popKat->setObjectName(QStringLiteral("popKat"));
  popKat->addAction(QStringLiteral("Alle entfalten"), this, &TCategoriesPanel::Alleentfalten1Click);
  popKat->addAction(QStringLiteral("Alle zusammenfalten"), this, &TCategoriesPanel::Allezusammenfalten1Click);
  for (QWidget* widget : {static_cast<QWidget*>(lbKatHeader), static_cast<QWidget*>(TVKat)}) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { popKat->popup(widget->mapToGlobal(at)); });
  }
}

void TCategoriesPanel::ShowTree(const QList<CategoryNode>& roots, const QString& selectPath) {
  TVKat->setUpdatesEnabled(false);
  // Expanded roots stay expanded across a rebuild.
  QStringList expanded;
  for (int i = 0; i < TVKat->topLevelItemCount(); ++i)
    if (TVKat->topLevelItem(i)->isExpanded())
      expanded << TVKat->topLevelItem(i)->text(0);
  TVKat->clear();
  for (const CategoryNode& node : roots) {
    auto* root = new QTreeWidgetItem(TVKat, {node.Main});
    for (const QString& sub : node.Subs) new QTreeWidgetItem(root, {sub});
    root->setExpanded(expanded.contains(node.Main));
  }
  if (!selectPath.isEmpty())
    SelectCategory(selectPath);
  TVKat->setUpdatesEnabled(true);
}

bool TCategoriesPanel::IsEmpty() const {
  return TVKat->topLevelItemCount() == 0;
}

QString TCategoriesPanel::SelectedCategory() const {
  return NodeCategory(TVKat->currentItem());
}

bool TCategoriesPanel::SelectedHasChildren() const {
  return TVKat->currentItem() && TVKat->currentItem()->childCount() > 0;
}

QStringList TCategoriesPanel::FlatCategories() const {
  QStringList flat;
  for (int i = 0; i < TVKat->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* root = TVKat->topLevelItem(i);
    flat << root->text(0);
    for (int j = 0; j < root->childCount(); ++j) flat << NodeCategory(root->child(j));
  }
  return flat;
}

bool TCategoriesPanel::SelectCategory(const QString& category) {
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < TVKat->topLevelItemCount() && !node; ++i) {
    QTreeWidgetItem* root = TVKat->topLevelItem(i);
    if (NodeCategory(root) == category)
      node = root;
    for (int j = 0; j < root->childCount() && !node; ++j)
      if (NodeCategory(root->child(j)) == category)
        node = root->child(j);
  }
  if (!node)
    return false;
  TVKat->setCurrentItem(node);
  TVKat->scrollToItem(node);
  return true;
}

void TCategoriesPanel::Alleentfalten1Click() {
  TVKat->setUpdatesEnabled(false);
  const int top = TVKat->verticalScrollBar()->value();
  QTreeWidgetItem* topItem = TVKat->itemAt(0, 0);
  TVKat->expandAll();
  if (topItem)
    TVKat->scrollToItem(topItem, QAbstractItemView::PositionAtTop);
  else
    TVKat->verticalScrollBar()->setValue(top);
  TVKat->setUpdatesEnabled(true);
}

void TCategoriesPanel::Allezusammenfalten1Click() {
  TVKat->setUpdatesEnabled(false);
  TVKat->collapseAll();
  TVKat->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- payees

TPayeesPanel::TPayeesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EmpfaengerPanel"));
  const TPageFrame frame =
      BuildPage(this, QStringLiteral("Empfängerliste verwalten"), QStringLiteral(" Empfängerliste"), nullptr);
  pnEmpfaengerAktionen = frame.actions;
  pnEmpfaengerAktionen->setObjectName(QStringLiteral("pnEmpfaengerAktionen"));
  bnNewUser = ActionButton(frame.actions, frame.actionLayout, "bnNewUser", QStringLiteral("Neuer Empfänger"),
                           QStyle::SP_FileIcon);
  bnEditUser = ActionButton(frame.actions, frame.actionLayout, "bnEditUser",
                            QStringLiteral("Empfänger bearbeiten"), QStyle::SP_FileDialogDetailedView);
  bnDeleteUser = ActionButton(frame.actions, frame.actionLayout, "bnDeleteUser",
                              QStringLiteral("Empfänger löschen"), QStyle::SP_TrashIcon);
  FinishActions(frame.actions, frame.actionLayout);

  bnAddEmpfFromAccounts = new QPushButton(QStringLiteral("Aus Konten hinzufügen"), this);
  bnAddEmpfFromAccounts->setObjectName(QStringLiteral("bnAddEmpfFromAccounts"));
  bnAddEmpfFromAccounts->setToolTip(QStringLiteral("Fügt Empfänger aus Kontobuchungen hinzu"));
  frame.headerLayout->addWidget(bnAddEmpfFromAccounts);

  lbEmpfaenger = new QListWidget(this);
  lbEmpfaenger->setObjectName(QStringLiteral("lbEmpfaenger"));
  lbEmpfaenger->setFont(ListFont(this));
  lbEmpfaenger->setUniformItemSizes(true);
  lbEmpfaenger->setStyleSheet(QStringLiteral("QListWidget::item { height: 20px; padding-left: 4px; }"));
  lbEmpfaenger->setEditTriggers(QAbstractItemView::NoEditTriggers);
  frame.listLayout->addWidget(lbEmpfaenger, 1);
}

void TPayeesPanel::ShowNames(const QStringList& names, int select) {
  lbEmpfaenger->clear();
  lbEmpfaenger->addItems(names);
  if (select >= 0 && select < names.size()) {
    lbEmpfaenger->setCurrentRow(select);
    lbEmpfaenger->scrollToItem(lbEmpfaenger->currentItem());
  }
}

int TPayeesPanel::SelectedIndex() const {
  return lbEmpfaenger->currentItem() ? lbEmpfaenger->currentRow() : -1;
}

QString TPayeesPanel::SelectedName() const {
  return lbEmpfaenger->currentItem() ? lbEmpfaenger->currentItem()->text() : QString();
}

int TPayeesPanel::Count() const {
  return lbEmpfaenger->count();
}
