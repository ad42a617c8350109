/*
 * Lists the accounts of the data state and passes each command on to the account functions or to
 * the main window's hooks. FormCreate fills the rows in the order of KontoList, and SelectedKonto
 * relies on that order to get from a row back to its account. Each command therefore changes the
 * account data first and brings the list row into step afterwards. Changes take effect at once, so
 * neither way of closing the window undoes anything.
 */
#include "dialogs/ui/fKontenVerw.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "dialogs/ui/DialogParts.h"
#include "dialogs/ui/fKontoProp.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

Tf_Konten::Tf_Konten(KontenVerwHooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("f_Konten"));
  setWindowTitle(QStringLiteral("Kontenverwaltung..."));
  lbKontenCaption = new QLabel(QStringLiteral("Konten"), this);
  lbKonten = new QListWidget(this);
  lbKonten->setObjectName(QStringLiteral("lbKonten"));
  lbKonten->setUniformItemSizes(true);
  lbKontenCaption->setBuddy(lbKonten);
  bnNewKonto = new QPushButton(QStringLiteral("Neues Konto"), this);
  bnRenameKonto = new QPushButton(QStringLiteral("Konto umbenennen..."), this);
  bnDelKonto = new QPushButton(QStringLiteral("Konto löschen..."), this);
  bnKontoProp = new QPushButton(QStringLiteral("Eigenschaften..."), this);
  bnClose = new QPushButton(QStringLiteral("&Schließen"), this);
  bnClose->setDefault(true);
  lbStatus = new QLabel(this);
  lbStatus->setFrameShape(QFrame::Panel);
  lbStatus->setFrameShadow(QFrame::Sunken);
  lbStatus->setMinimumHeight(20);

  auto* grid = new QGridLayout;
  grid->addWidget(lbKontenCaption, 0, 0);
  // The list spans rows 1 to 6 beside the buttons. Only the empty row 5 stretches, which keeps the
  // commands at the top and the close button at the bottom.
  grid->addWidget(lbKonten, 1, 0, 6, 1);
  grid->addWidget(bnNewKonto, 1, 1);
  grid->addWidget(bnRenameKonto, 2, 1);
  grid->addWidget(bnDelKonto, 3, 1);
  grid->addWidget(bnKontoProp, 4, 1);
  grid->setRowStretch(5, 1);
  grid->addWidget(bnClose, 6, 1);
  grid->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid, 1);
  layout->addWidget(lbStatus);
  setMinimumSize(460, 320);

  connect(bnNewKonto, &QPushButton::clicked, this, &Tf_Konten::bnNewKontoClick);
  connect(bnRenameKonto, &QPushButton::clicked, this, &Tf_Konten::bnRenameKontoClick);
  connect(bnDelKonto, &QPushButton::clicked, this, &Tf_Konten::bnDelKontoClick);
  connect(bnKontoProp, &QPushButton::clicked, this, &Tf_Konten::bnKontoPropClick);
  connect(bnClose, &QPushButton::clicked, this, [this] { done(mrOk); });
  // Comes last because it fills lbKonten, which must exist by then.
  FormCreate();
}

// Rebuilds the rows from KontoList, one per account and in the same order. Sorting or filtering
// here would break the lookup by row in SelectedKonto.
void Tf_Konten::FormCreate() {
  lbKonten->clear();
  for (const TKonto* konto : Data().KontoList) lbKonten->addItem(NameListRow(konto->KontoName));
  if (lbKonten->count() > 0)
    lbKonten->setCurrentRow(0);
}

void Tf_Konten::reject() {
  done(mrCancel);
}

TKonto* Tf_Konten::SelectedKonto() const {
  const int row = lbKonten->currentRow();
  if (row < 0)
    return nullptr;
  // The rows follow the list of accounts; by its row, so that of two accounts of one name (an
  // older file) the one chosen is the one changed.
  TKonto* konto = Data().KontoList.value(row);
  const QString name = lbKonten->item(row)->text();
  // If the account at this row is missing or bears another name than the row shows, list and rows
  // are out of step and the name decides. The comparison ignores case. value() yields nullptr for
  // a row past the end, so the result can be nullptr and callers must check it.
  return konto && AnsiSameText(konto->KontoName, name) ? konto : FindKonto(Data(), name);
}

void Tf_Konten::KontoChanged() {
  // A hook may be left unset, and calling an empty std::function throws.
  if (hooks_.KontoChanged)
    hooks_.KontoChanged();
}

void Tf_Konten::bnNewKontoClick() {
  TDataState& data = Data();
  QString name = ProposedNewKontoName(data);
  if (!InputDialog(QStringLiteral("Neues Konto anlegen"),
                   QStringLiteral("Bitte geben Sie einen Kontonamen an:"), name, false, QString(),
                   QStringLiteral("Kontoname:")))
    return;
  // Stored before the check for a blank name, so the data state also receives an empty entry.
  data.NewKontoName = name;
  if (Trim(name).isEmpty()) {
    if (lbKonten->count() > 0)
      lbKonten->setCurrentRow(0);
    return;
  }
  // The row is added only once the hook reports success. A missing hook counts as a refusal, and
  // the hook has then shown any reason itself.
  if (!hooks_.NewKonto || !hooks_.NewKonto(NewKontoTitle(name)))
    return;
  // The name goes through the title and back, so the row shows what the table title holds: "Giro"
  // becomes "Giro.konto" and then "Giro" again.
  lbKonten->addItem(NameListRow(KontoNameFromTitle(NewKontoTitle(name))));
  lbKonten->setCurrentRow(lbKonten->count() - 1);
}

void Tf_Konten::bnRenameKontoClick() {
  QListWidgetItem* item = lbKonten->currentItem();
  TKonto* konto = SelectedKonto();
  if (!konto)
    return;
  Tf_RenameKonto dialog(this);
  dialog.edOld->setText(konto->KontoName);
  const bool ok = Ui().ExecDialog(dialog) == mrOk;
  // The dialog object outlives its closing, so the field can still be read here. A blank name
  // after OK is treated like Cancel: nothing is renamed.
  const QString newName = Trim(dialog.edNew->text());
  if (ok && !newName.isEmpty()) {
    const QString refused = RenameKontoError(Data(), *konto, newName);
    if (!refused.isEmpty()) {
      Ui().ShowMessage(refused);
      return;
    }
    RenameKonto(*Data().TF, Data(), *konto, newName);  // saves the change
    item->setText(newName);
  }
  // Reached after a rename and also after Cancel or a blank name; only a refused name returns
  // earlier.
  KontoChanged();
}

void Tf_Konten::bnDelKontoClick() {
  const int row = lbKonten->currentRow();
  if (row < 0)
    return;
  const QString name = lbKonten->item(row)->text();
  // Without an account the booking commands would have nothing to work on.
  if (Data().KontoList.size() < 2) {
    Ui().ShowMessage(LastKontoMessage());
    return;
  }
  if (Ui().MessageDlg(QStringLiteral("Wollen Sie die gewählte Kontendatei ") + name + " wirklich löschen?",
                      MsgKind::Confirmation, mbYes | mbNo, QStringLiteral("Löschen bestätigen")) != mrYes)
    return;
  // Looked up while the row still exists, because SelectedKonto reads the current row. After
  // RemoveKonto the pointer must not be used again.
  TKonto* konto = SelectedKonto();
  if (!konto)
    return;
  RemoveKonto(*Data().TF, Data(), konto);  // saves the change
  // At once: the main window must let go of the freed table before anything repaints.
  KontoChanged();
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete lbKonten->takeItem(row);
}

void Tf_Konten::bnKontoPropClick() {
  if (TKonto* konto = SelectedKonto(); konto && ShowKontoProperties(*konto))
    KontoChanged();
}
