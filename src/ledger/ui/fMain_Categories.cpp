// The pages "Kategorien" and "Empfaenger": the category tree and the payee list with their
// commands. The work is done by the core (book/Categories, book/Payees); every change is saved
// once and ends in the booking list's refresh, since renamed categories show there.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "book/Categories.h"
#include "book/KontenDB.h"
#include "book/Payees.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/ManagementPanels.h"
#include "ledger/ui/PageFrame.h"
#include "ledger/ui/fMain.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

namespace {

const QString kKategorienPage = QStringLiteral("Kategorien");
const QString kEmpfaengerPage = QStringLiteral("Empfaenger");
const QString kConfirmDelete = QStringLiteral("Löschen bestätigen");

bool AskDelete(const QString& question) {
  return Ui().MessageDlg(question, MsgKind::Confirmation, mbYes | mbNo, kConfirmDelete) == mrYes;
}

}  // namespace

void Tfrm_Main::CreateCategoryPages() {
  KategorienPanel = EmbedPanel<TCategoriesPanel>(nbAktion, kKategorienPage);
  connect(KategorienPanel->bnAddMainkat, &QPushButton::clicked, this, &Tfrm_Main::bnAddMainkatClick);
  connect(KategorienPanel->bnAddSubKat, &QPushButton::clicked, this, &Tfrm_Main::bnAddSubKatClick);
  connect(KategorienPanel->bnKatEdit, &QPushButton::clicked, this, &Tfrm_Main::bnKatEditClick);
  connect(KategorienPanel->bnKatDelete, &QPushButton::clicked, this, &Tfrm_Main::bnKatDeleteClick);
  connect(KategorienPanel, &TCategoriesPanel::editRequested, this, &Tfrm_Main::bnKatEditClick);

  EmpfaengerPanel = EmbedPanel<TPayeesPanel>(nbAktion, kEmpfaengerPage);
  connect(EmpfaengerPanel->bnNewUser, &QPushButton::clicked, this, &Tfrm_Main::bnNewUserClick);
  connect(EmpfaengerPanel->bnEditUser, &QPushButton::clicked, this, &Tfrm_Main::bnEditUserClick);
  connect(EmpfaengerPanel->bnDeleteUser, &QPushButton::clicked, this, &Tfrm_Main::bnDeleteUserClick);
  connect(EmpfaengerPanel->bnAddEmpfFromAccounts, &QPushButton::clicked, this,
          &Tfrm_Main::bnAddEmpfFromAccountsClick);
  connect(EmpfaengerPanel->lbEmpfaenger, &QListWidget::itemDoubleClicked, this, &Tfrm_Main::bnEditUserClick);
  connect(EmpfaengerPanel->lbEmpfaenger, &QListWidget::currentRowChanged, this,
          &Tfrm_Main::lbEmpfaengerMouseUp);

  // Another database or account: its categories join the list, and the tree is built anew the
  // next time it is shown, so it never shows a closed database's categories.
  connect(this, &Tfrm_Main::CurrentKontoChanged, this, [this] {
    CollectUsedCategories(Data());
    KategorienPanel->TVKat->clear();
  });
}

void Tfrm_Main::PayeePageShown() {
  FillPayeeList(Data());
  ShowPayees(0);
}

// The change saved itself (once, when a table changed); renamed categories then show in the booking
// list.
void Tfrm_Main::CategoriesSaved(bool bookingsShown) {
  if (bookingsShown)
    RefreshBookings();
  else
    ShowFileSize();
}

// ---------------------------------------------------------------- categories

void Tfrm_Main::bnKatClick() {
  ShowPage(kKategorienPage);
}

void Tfrm_Main::Reloadkats() {
  if (!KategorienPanel->IsEmpty())
    return;
  CollectCategories(Data());
  RemoveTransferCategories(Data().KategorieList);
  KategorienPanel->ShowTree(CategoryTree(Data().KategorieList));
}

bool Tfrm_Main::KatInKonten(const QString& Kat) const {
  return ::KatInKonten(Data(), Kat);
}

void Tfrm_Main::bnAddMainkatClick() {
  QString name;
  if (!InputDialog(QStringLiteral("Neue Hauptkategorie"), QStringLiteral("Bitte Kategorienamen eingeben"),
                   name, false))
    return;
  if (const QString refused = CategoryRenameError(name); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  if (!AddMainCategory(Data(), name))
    return;
  KategorienPanel->ShowTree(CategoryTree(Data().KategorieList), name);
  CategoriesSaved(true);
}

void Tfrm_Main::bnAddSubKatClick() {
  const QString main = MainCategory(KategorienPanel->SelectedCategory());
  if (main.isEmpty())
    return;
  QString sub;
  if (!InputDialog(main, QStringLiteral("Bitte neue Unterkategorie eingeben (für: ") + main + ")", sub,
                   false))
    return;
  // The checks of renaming: a blank name, ":" or a reserved name would give another category.
  if (const QString refused = CategoryRenameError(sub); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  AddSubCategory(Data(), main, sub);
  KategorienPanel->ShowTree(CategoryTree(Data().KategorieList), main + ":" + sub);
  CategoriesSaved(true);
}

void Tfrm_Main::bnKatEditClick() {
  const QString category = KategorienPanel->SelectedCategory();
  if (category.isEmpty() || IsProtectedCategoryPath(category))
    return;
  const bool isMain = !category.contains(':');
  const QString main = MainCategory(category);
  const QString oldName = isMain ? category : SubCategory(category);
  QString newName = oldName;
  bool inBookings = false;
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
  if (newName == oldName)
    return;
  const QString refused = CategoryRenameError(newName);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  if (isMain)
    RenameMainCategory(Data(), oldName, newName, inBookings);
  else
    RenameSubCategory(Data(), main, oldName, newName, inBookings);
  KategorienPanel->ShowTree(CategoryTree(Data().KategorieList), isMain ? newName : main + ":" + newName);
  CategoriesSaved(true);
}

void Tfrm_Main::bnKatDeleteClick() {
  const QString category = KategorienPanel->SelectedCategory();
  if (category.isEmpty() || IsProtectedCategoryPath(category))
    return;
  const QStringList flat = KategorienPanel->FlatCategories();
  const int position = flat.indexOf(category);
  const QString previous = position > 0 ? flat[position - 1] : QString();
  const bool isMain = !category.contains(':');
  QString question;
  if (isMain) {
    question = QStringLiteral("Wollen Sie die gewählte Hauptkategorie \"") + category +
               QStringLiteral("\" wirklich löschen?");
    if (KategorienPanel->SelectedHasChildren())
      question += QStringLiteral("\r\rACHTUNG: Auch alle Unterkategorien werden dann gelöscht!!!");
  } else {
    question = QStringLiteral("Wollen Sie die gewählte Kategorie \"") + SubCategory(category) +
               QStringLiteral("\" wirklich löschen?");
  }
  if (!AskDelete(question))
    return;
  if (KatInKonten(category)) {
    Ui().ShowMessage(CategoryInUseMessage(category));
    return;
  }
  DeleteCategory(Data(), category);
  KategorienPanel->ShowTree(CategoryTree(Data().KategorieList), previous);
  CategoriesSaved(true);
}

// ---------------------------------------------------------------- payees

void Tfrm_Main::bnEmpfClick() {
  ShowPage(kEmpfaengerPage);
}

void Tfrm_Main::ShowPayees(int select) {
  EmpfaengerPanel->ShowNames(PayeeDisplayList(Data().EmpfaengerList), select);
  lbEmpfaengerMouseUp();
}

void Tfrm_Main::lbEmpfaengerMouseUp() {
  const int count = EmpfaengerPanel->Count();
  osbPanels0->setText(count > 0 ? PayeePositionText(EmpfaengerPanel->SelectedIndex(), count) : QString());
}

void Tfrm_Main::bnNewUserClick() {
  QString name;
  if (!InputDialog(QStringLiteral("Neuer Empfänger"), QStringLiteral("Bitte Namen eingeben"), name, false))
    return;
  if (const QString refused = PayeeNameError(name); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  AddPayee(Data(), name);
  ShowPayees(PayeeDisplayList(Data().EmpfaengerList).indexOf(name));
  CategoriesSaved(false);
}

void Tfrm_Main::bnEditUserClick() {
  const int index = EmpfaengerPanel->SelectedIndex();
  if (index < 0)
    return;
  QString name = EmpfaengerPanel->SelectedName();
  if (!InputDialog(QStringLiteral("Empfänger ändern"), QStringLiteral("Bitte Namen ändern"), name, false))
    return;
  if (const QString refused = PayeeNameError(name); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  RenamePayee(Data(), index, name);
  ShowPayees(PayeeDisplayList(Data().EmpfaengerList).indexOf(name));
  CategoriesSaved(false);
}

void Tfrm_Main::bnDeleteUserClick() {
  const int index = EmpfaengerPanel->SelectedIndex();
  if (index < 0)
    return;
  const QString name = EmpfaengerPanel->SelectedName();
  if (!AskDelete(QStringLiteral("Wollen Sie den gewählten Empfänger \r\r") + name +
                 QStringLiteral("\r\rwirklich löschen?")))
    return;
  DeletePayee(Data(), index);
  ShowPayees(std::min(index, static_cast<int>(Data().EmpfaengerList.Count()) - 1));
  CategoriesSaved(false);
}

void Tfrm_Main::bnAddEmpfFromAccountsClick() {
  CollectPayees(Data());
  ShowPayees(0);
  CategoriesSaved(false);
}
