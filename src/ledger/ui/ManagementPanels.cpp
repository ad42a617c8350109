/*
 * Two management pages, one for the category tree and one for the payee list. Each command follows
 * the same path: ask the user, check the input, change the shared Data(), rebuild the widget from
 * it and emit a signal that the list has changed. The widgets are a mere view of Data(), so a
 * change to the lists has to be followed by ShowTree() or ShowPayees(). Categories travel between
 * the tree and the data functions as text, "Main" or "Main:Sub", payees as row numbers.
 */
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
#include <algorithm>

#include "book/KontenDB.h"
#include "book/Payees.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/PageFrame.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

const QString kConfirmDelete = QStringLiteral("Löschen bestätigen");

// Anything but a clear yes, such as closing the box, counts as no.
bool AskDelete(const QString& question) {
  return Ui().MessageDlg(question, MsgKind::Confirmation, mbYes | mbNo, kConfirmDelete) == mrYes;
}

// Asks for a name; a name `refusal` objects to is shown to the user, and nothing is done.
bool AskName(const QString& caption, const QString& prompt, QString& name,
             QString (*refusal)(const QString&)) {
  // `name` goes in as the preset text and comes back as the entry, so callers that rename fill it
  // first. An empty answer from `refusal` means the name is accepted.
  if (!InputDialog(caption, prompt, name, false))
    return false;
  if (const QString refused = refusal(name); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return false;
  }
  return true;
}

// A node's category text, built from the texts themselves: a name may hold the path's "\\".
QString NodeCategory(const QTreeWidgetItem* node) {
  // No node gives an empty text, which the commands take as "nothing selected".
  if (!node)
    return {};
  return node->parent() ? node->parent()->text(0) + ":" + node->text(0) : node->text(0);
}

}  // namespace

// Walks from the node up to its root and puts each parent's text in front; a null node gives an
// empty path.
QString NodePath(const QTreeWidgetItem* node) {
  QString path;
  for (const QTreeWidgetItem* item = node; item; item = item->parent())
    path = path.isEmpty() ? item->text(0) : item->text(0) + "\\" + path;
  return path;
}

QTreeWidgetItem* FindNodeByPath(const QTreeWidget& tree, const QString& path) {
  QList<QTreeWidgetItem*> pending;
  // Nodes are pushed in reverse because takeLast() takes from the end: the search thus runs
  // through the tree from top to bottom, and the first of several equal paths wins.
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
  // A double click opens the rename dialog, so it must not fold the node as well.
  TVKat->setExpandsOnDoubleClick(false);
  frame.listLayout->addWidget(TVKat, 1);
  connect(TVKat, &QTreeWidget::itemDoubleClicked, this, &TCategoriesPanel::bnKatEditClick);

  popKat = new QMenu(this);
  popKat->setObjectName(QStringLiteral("popKat"));
  popKat->addAction(QStringLiteral("Alle entfalten"), this, &TCategoriesPanel::Alleentfalten1Click);
  popKat->addAction(QStringLiteral("Alle zusammenfalten"), this, &TCategoriesPanel::Allezusammenfalten1Click);
  // The heading and the tree share one menu. The casts give both pointers the common type the
  // braced list needs.
  for (QWidget* widget : {static_cast<QWidget*>(lbKatHeader), static_cast<QWidget*>(TVKat)}) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { popKat->popup(widget->mapToGlobal(at)); });
  }

  connect(bnAddMainkat, &QPushButton::clicked, this, &TCategoriesPanel::bnAddMainkatClick);
  connect(bnAddSubKat, &QPushButton::clicked, this, &TCategoriesPanel::bnAddSubKatClick);
  connect(bnKatEdit, &QPushButton::clicked, this, &TCategoriesPanel::bnKatEditClick);
  connect(bnKatDelete, &QPushButton::clicked, this, &TCategoriesPanel::bnKatDeleteClick);
}

// Rebuilds the whole tree from `roots`, then selects `selectPath` if it is given and found.
// Pointers to earlier items are invalid afterwards, because clear() deletes them.
void TCategoriesPanel::ShowTree(const QList<CategoryNode>& roots, const QString& selectPath) {
  // Painting is off until the end, so the empty and half-filled tree does not flicker.
  TVKat->setUpdatesEnabled(false);
  // Expanded roots stay expanded across a rebuild.
  QStringList expanded;
  // Roots alone are looked at, as the tree has two levels. They are remembered by name, so a
  // renamed root starts out collapsed.
  for (int i = 0; i < TVKat->topLevelItemCount(); ++i)
    if (TVKat->topLevelItem(i)->isExpanded())
      expanded << TVKat->topLevelItem(i)->text(0);
  TVKat->clear();
  for (const CategoryNode& node : roots) {
    auto* root = new QTreeWidgetItem(TVKat, {node.Main});
    // Passing the parent to the constructor inserts the item and hands its ownership to the tree.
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

// The "Main:Sub" form that the data functions expect, not the backslash path of NodePath().
QString TCategoriesPanel::SelectedCategory() const {
  return NodeCategory(TVKat->currentItem());
}

bool TCategoriesPanel::SelectedHasChildren() const {
  return TVKat->currentItem() && TVKat->currentItem()->childCount() > 0;
}

// Lists each main category directly before its sub categories, in tree order; bnKatDeleteClick()
// relies on this to find the entry above the deleted one.
QStringList TCategoriesPanel::FlatCategories() const {
  QStringList flat;
  for (int i = 0; i < TVKat->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* root = TVKat->topLevelItem(i);
    flat << root->text(0);
    for (int j = 0; j < root->childCount(); ++j) flat << NodeCategory(root->child(j));
  }
  return flat;
}

// Compares the full category text exactly, including upper and lower case. Without a match the
// current selection stays as it is and the result is false.
bool TCategoriesPanel::SelectCategory(const QString& category) {
  QTreeWidgetItem* node = nullptr;
  // Both loops also stop on `node`, so the first match is kept.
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
  // Scrolling to a sub category also unfolds its parent, so the selected node is in sight.
  TVKat->scrollToItem(node);
  return true;
}

void TCategoriesPanel::Alleentfalten1Click() {
  TVKat->setUpdatesEnabled(false);
  const int top = TVKat->verticalScrollBar()->value();
  // Taken before unfolding, since afterwards another item may lie at the top edge.
  QTreeWidgetItem* topItem = TVKat->itemAt(0, 0);
  TVKat->expandAll();
  // Unfolding roots above the visible part pushes everything down; scrolling back to the
  // remembered item keeps the view in place. The plain scroll value serves when no item was there.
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

// ---------------------------------------------------------------- category commands

void TCategoriesPanel::Reloadkats() {
  // Fills an empty tree and leaves a filled one alone, so calling it again is cheap but does not
  // pick up later changes.
  if (!IsEmpty())
    return;
  CollectCategories(Data());
  // Has to come between collecting and showing, or the transfer categories would appear in the
  // tree.
  RemoveTransferCategories(Data().KategorieList);
  ShowTree(CategoryTree(Data().KategorieList));
}

void TCategoriesPanel::bnAddMainkatClick() {
  QString name;
  if (!AskName(QStringLiteral("Neue Hauptkategorie"), QStringLiteral("Bitte Kategorienamen eingeben"), name,
               CategoryRenameError))
    return;
  // As the booking dialog stores a category: a blank around it would make a look-alike.
  name = Trim(name);
  // When nothing was added, the tree is not rebuilt and no signal goes out.
  if (!AddMainCategory(Data(), name))
    return;
  ShowTree(CategoryTree(Data().KategorieList), name);
  emit categoriesChanged();
}

void TCategoriesPanel::bnAddSubKatClick() {
  // With a sub category selected, its main category counts: on "Auto:Benzin" the new entry goes
  // under "Auto", beside "Benzin".
  const QString main = MainCategory(SelectedCategory());
  // A reserved category takes no sub categories: "Splittbuchung:x" would be refused by every booking.
  if (main.isEmpty() || IsProtectedCategoryPath(main))
    return;
  QString sub;
  // The checks of renaming: a blank name, ":" or a reserved name would give another category.
  if (!AskName(main, QStringLiteral("Bitte neue Unterkategorie eingeben (für: ") + main + ")", sub,
               CategoryRenameError))
    return;
  sub = Trim(sub);
  AddSubCategory(Data(), main, sub);
  // Selecting the new entry also unfolds its main category if that was collapsed.
  ShowTree(CategoryTree(Data().KategorieList), main + ":" + sub);
  emit categoriesChanged();
}

void TCategoriesPanel::bnKatEditClick() {
  const QString category = SelectedCategory();
  if (category.isEmpty() || IsProtectedCategoryPath(category))
    return;
  // The colon tells the two levels apart: "Auto" is a main category, "Auto:Benzin" a sub category
  // whose own name is "Benzin".
  const bool isMain = !category.contains(':');
  const QString main = MainCategory(category);
  const QString oldName = isMain ? category : SubCategory(category);
  QString newName = oldName;
  bool inBookings = false;
  // The dialog returns two answers, the new name and whether existing bookings are to follow.
  // AskName() has no room for the second, so its refusal check is repeated below.
  if (!InputDialogEx(
          QStringLiteral("Ändern: ") + oldName,
          isMain ? QStringLiteral("Bitte Kategorienamen (Hauptkategorie) ändern")
                 : QStringLiteral("Bitte Kategorienamen (Unterkategorie) ändern"),
          QStringLiteral(
              "Bitte auch angeben, ob alle bisherigen Kategorie-Einträge in allen Konten geändert werden "
              "sollen."),
          newName, QStringLiteral("Kategorie-Namen in allen bisherigen Buchungen anpassen"), inBookings,
          false))
    return;
  newName = Trim(newName);
  // An unchanged name ends the command, even when the box for the bookings was ticked.
  if (newName == oldName)
    return;
  const QString refused = CategoryRenameError(newName);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  // The node to select: a name the list holds in another spelling is renamed into as spelt there.
  const QString renamed =
      RenamedCategorySpelling(Data().KategorieList, category, isMain ? newName : main + ":" + newName);
  // `renamed` was worked out above because it needs the list as it stood before this change.
  if (isMain)
    RenameMainCategory(Data(), oldName, newName, inBookings);
  else
    RenameSubCategory(Data(), main, oldName, newName, inBookings);
  ShowTree(CategoryTree(Data().KategorieList), renamed);
  emit categoriesChanged();
}

void TCategoriesPanel::bnKatDeleteClick() {
  const QString category = SelectedCategory();
  if (category.isEmpty() || IsProtectedCategoryPath(category))
    return;
  const QStringList flat = FlatCategories();
  const int position = flat.indexOf(category);
  // The entry above gets the selection afterwards: with "A", "A:x", "B", deleting "B" selects
  // "A:x". For the first entry, `previous` is empty and nothing is selected. Sub categories
  // deleted along with a main category come after it, so `previous` is not one of them.
  const QString previous = position > 0 ? flat[position - 1] : QString();
  const bool isMain = !category.contains(':');
  QString question;
  if (isMain) {
    question = QStringLiteral("Wollen Sie die gewählte Hauptkategorie \"") + category +
               QStringLiteral("\" wirklich löschen?");
    // The warning appears just when the main category really has sub categories.
    if (SelectedHasChildren())
      question += QStringLiteral("\r\rACHTUNG: Auch alle Unterkategorien werden dann gelöscht!!!");
  } else {
    question = QStringLiteral("Wollen Sie die gewählte Kategorie \"") + SubCategory(category) +
               QStringLiteral("\" wirklich löschen?");
  }
  if (!AskDelete(question))
    return;
  // Checked after the user agreed and before anything is deleted: a category still used in the
  // accounts stays, and the user is told so.
  if (KatInKonten(Data(), category)) {
    Ui().ShowMessage(CategoryInUseMessage(category));
    return;
  }
  DeleteCategory(Data(), category);
  ShowTree(CategoryTree(Data().KategorieList), previous);
  emit categoriesChanged();
}

// ---------------------------------------------------------------- payees

TPayeesPanel::TPayeesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("EmpfaengerPanel"));
  // No pointer for the heading label is passed, as this page does not use it later.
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

  connect(bnNewUser, &QPushButton::clicked, this, &TPayeesPanel::bnNewUserClick);
  connect(bnEditUser, &QPushButton::clicked, this, &TPayeesPanel::bnEditUserClick);
  connect(bnDeleteUser, &QPushButton::clicked, this, &TPayeesPanel::bnDeleteUserClick);
  connect(bnAddEmpfFromAccounts, &QPushButton::clicked, this, &TPayeesPanel::bnAddEmpfFromAccountsClick);
  connect(lbEmpfaenger, &QListWidget::itemDoubleClicked, this, &TPayeesPanel::bnEditUserClick);
  // Tied to the change of the current row, so moving by keyboard updates the position text as well
  // as a click.
  connect(lbEmpfaenger, &QListWidget::currentRowChanged, this, &TPayeesPanel::lbEmpfaengerMouseUp);
}

// Replaces all names; a `select` outside the list, such as -1, leaves no row chosen.
void TPayeesPanel::ShowNames(const QStringList& names, int select) {
  lbEmpfaenger->clear();
  lbEmpfaenger->addItems(names);
  if (select >= 0 && select < names.size()) {
    lbEmpfaenger->setCurrentRow(select);
    lbEmpfaenger->scrollToItem(lbEmpfaenger->currentItem());
  }
}

// The row is passed on as the payee's index to RenamePayee() and DeletePayee(), so
// PayeeDisplayList() must keep the order and length of EmpfaengerList.
int TPayeesPanel::SelectedIndex() const {
  return lbEmpfaenger->currentItem() ? lbEmpfaenger->currentRow() : -1;
}

QString TPayeesPanel::SelectedName() const {
  return lbEmpfaenger->currentItem() ? lbEmpfaenger->currentItem()->text() : QString();
}

int TPayeesPanel::Count() const {
  return lbEmpfaenger->count();
}

// ---------------------------------------------------------------- payee commands

void TPayeesPanel::Refresh() {
  FillPayeeList(Data());
  ShowPayees(0);
}

void TPayeesPanel::ShowPayees(int select) {
  ShowNames(PayeeDisplayList(Data().EmpfaengerList), select);
  // Called directly as well, because a list that was empty and stays empty changes no current row
  // and would send no position text.
  lbEmpfaengerMouseUp();
}

void TPayeesPanel::PayeeStored(const QString& name) {
  // The name is looked up in the rebuilt list, since its row may have changed. If it is not found,
  // indexOf() gives -1 and no row is selected.
  ShowPayees(PayeeDisplayList(Data().EmpfaengerList).indexOf(name));
  emit payeesChanged();
}

void TPayeesPanel::lbEmpfaengerMouseUp() {
  emit positionTextChanged(PositionText());
}

QString TPayeesPanel::PositionText() const {
  const int count = Count();
  // An empty list gives an empty text, which clears the position display.
  return count > 0 ? PayeePositionText(SelectedIndex(), count) : QString();
}

void TPayeesPanel::bnNewUserClick() {
  QString name;
  if (!AskName(QStringLiteral("Neuer Empfänger"), QStringLiteral("Bitte Namen eingeben"), name,
               PayeeNameError))
    return;
  AddPayee(Data(), name);
  PayeeStored(name);
}

void TPayeesPanel::bnEditUserClick() {
  const int index = SelectedIndex();
  if (index < 0)
    return;
  // Presets the dialog with the present name.
  QString name = SelectedName();
  if (!AskName(QStringLiteral("Empfänger ändern"), QStringLiteral("Bitte Namen ändern"), name,
               PayeeNameError))
    return;
  RenamePayee(Data(), index, name);
  PayeeStored(name);
}

void TPayeesPanel::bnDeleteUserClick() {
  const int index = SelectedIndex();
  if (index < 0)
    return;
  const QString name = SelectedName();
  if (!AskDelete(QStringLiteral("Wollen Sie den gewählten Empfänger \r\r") + name +
                 QStringLiteral("\r\rwirklich löschen?")))
    return;
  DeletePayee(Data(), index);
  // The next payee moves up into the same row. Deleting row 4 of 5 leaves 4 entries, so min(4, 3)
  // selects the new last row; deleting the sole entry gives min(0, -1) = -1, no selection. The
  // cast gives std::min two arguments of one type.
  ShowPayees(std::min(index, static_cast<int>(Data().EmpfaengerList.Count()) - 1));
  emit payeesChanged();
}

void TPayeesPanel::bnAddEmpfFromAccountsClick() {
  CollectPayees(Data());
  // The list may have grown anywhere, so the selection starts again at the first row.
  ShowPayees(0);
  emit payeesChanged();
}
