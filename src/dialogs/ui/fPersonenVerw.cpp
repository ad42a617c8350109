/*
 * Keeps the list of persons, with the list widget as the working copy while the window is open.
 * FormCreate loads the names from the settings, the commands change the rows, and SavePersonData
 * writes all rows back after each command that gets through. Adding and deleting touch only this
 * list. A rename also goes through the open database and then tells the main window by way of the
 * hook.
 */
#include "dialogs/ui/fPersonenVerw.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "book/Persons.h"
#include "dialogs/ui/DialogParts.h"
#include "dialogs/ui/fRenameKonto.h"
#include "dialogs/ui/qv_Input.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/data.h"

Tf_Personen::Tf_Personen(std::function<void()> bookingsChanged, QWidget* parent)
    : QDialog(parent), bookingsChanged_(std::move(bookingsChanged)) {
  setObjectName(QStringLiteral("f_Personen"));
  setWindowTitle(QStringLiteral("Personenverwaltung..."));

  // The white header strip needs autoFillBackground, because a plain child widget does not paint
  // the window colour of its own palette.
  auto* top = new QFrame(this);
  top->setAutoFillBackground(true);
  QPalette white = top->palette();
  white.setColor(QPalette::Window, Qt::white);
  top->setPalette(white);
  auto* picture = new QLabel(top);
  picture->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(32, 32));
  lbHint = new QLabel(QStringLiteral("Bitte geben Sie einen Namen an oder ändern Sie einen Namen."), top);
  lbHint->setWordWrap(true);
  QFont bold = lbHint->font();
  bold.setBold(true);
  lbHint->setFont(bold);
  QPalette blue = lbHint->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 160));
  lbHint->setPalette(blue);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(picture);
  topLayout->addWidget(lbHint, 1);

  lbPersonenCaption = new QLabel(QStringLiteral("Personen"), this);
  lbPersonen = new QListWidget(this);
  lbPersonen->setObjectName(QStringLiteral("lbPersonen"));
  lbPersonen->setUniformItemSizes(true);
  lbPersonenCaption->setBuddy(lbPersonen);
  bnNewPerson = new QPushButton(QStringLiteral("Neuer Personeneintrag"), this);
  bnRenamePerson = new QPushButton(QStringLiteral("Person umbenennen..."), this);
  bnDelPerson = new QPushButton(QStringLiteral("Person löschen..."), this);
  bnClose = new QPushButton(QStringLiteral("&Schließen"), this);
  bnClose->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(lbPersonenCaption, 0, 0);
  grid->addWidget(lbPersonen, 1, 0, 5, 1);
  grid->addWidget(bnNewPerson, 1, 1);
  grid->addWidget(bnRenamePerson, 2, 1);
  grid->addWidget(bnDelPerson, 3, 1);
  grid->setRowStretch(4, 1);
  grid->addWidget(bnClose, 5, 1);
  grid->setColumnStretch(0, 1);
  auto* layout = new QVBoxLayout(this);
  // The outer layout has no margins so that the white strip reaches the window's edges; the body
  // below brings its own.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(top);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(9, 6, 9, 9);
  body->addLayout(grid, 1);
  layout->addLayout(body, 1);
  setMinimumSize(520, 320);

  connect(bnNewPerson, &QPushButton::clicked, this, &Tf_Personen::bnNewPersonClick);
  connect(bnRenamePerson, &QPushButton::clicked, this, &Tf_Personen::bnRenamePersonClick);
  connect(bnDelPerson, &QPushButton::clicked, this, &Tf_Personen::bnDelPersonClick);
  connect(bnClose, &QPushButton::clicked, this, [this] { done(mrOk); });
  FormCreate();
}

void Tf_Personen::FormCreate() {
  lbPersonen->clear();
  // The list is shared with other windows: read it afresh from the settings.
  for (const QString& name : PersonNames(ReadPersonData())) lbPersonen->addItem(NameListRow(name));
  if (lbPersonen->count() > 0)
    lbPersonen->setCurrentRow(0);
}

// Collects the row texts from top to bottom. Every save and every name check works on this list,
// so a row has to be changed before the call if the change is to be included.
QStringList Tf_Personen::Names() const {
  QStringList names;
  for (int i = 0; i < lbPersonen->count(); ++i) names << lbPersonen->item(i)->text();
  return names;
}

// The leading :: selects the free function. Without it the name would resolve to this member,
// which takes no arguments.
void Tf_Personen::SavePersonData() {
  ::SavePersonData(Data(), Names());
}

void Tf_Personen::bnNewPersonClick() {
  QString name;
  if (InputDialog(QStringLiteral("Neue Person"), QStringLiteral("Bitte Name der Person eingeben"), name,
                  false, QString(), QStringLiteral("Name:")) &&
      !IsBlankPersonName(name)) {
    // Checked against the current rows before the new one is added, so the entry cannot collide
    // with itself. The row then gets the trimmed name.
    const QString refused = PersonNameError(Names(), name);
    if (!refused.isEmpty()) {
      Ui().ShowMessage(refused);
    } else {
      lbPersonen->addItem(NameListRow(Trim(name)));
      lbPersonen->setCurrentRow(lbPersonen->count() - 1);
    }
  }
  // Runs on every path, so after Cancel or a refused name the unchanged list is written again.
  SavePersonData();
}

void Tf_Personen::bnDelPersonClick() {
  const int row = lbPersonen->currentRow();
  if (row < 0)
    return;
  const QString name = lbPersonen->item(row)->text();
  if (Ui().MessageDlg(
          QStringLiteral("Wollen Sie die gewählte Person ") + name + QStringLiteral(" wirklich löschen?"),
          MsgKind::Confirmation, mbYes | mbNo, QStringLiteral("Löschen bestätigen")) != mrYes)
    return;
  // The caller owns an item returned by takeItem, hence the delete. The row must be gone before
  // saving, because the names are read from the rows.
  delete lbPersonen->takeItem(row);
  SavePersonData();
}

void Tf_Personen::bnRenamePersonClick() {
  const int row = lbPersonen->currentRow();
  if (row < 0)
    return;
  const QString oldName = lbPersonen->item(row)->text();
  Tf_RenameKonto dialog(this);
  dialog.ForPerson();
  dialog.edOld->setText(oldName);
  // The blank test covers an OK without input, which ends the command just like Cancel.
  if (Ui().ExecDialog(dialog) != mrOk || IsBlankPersonName(dialog.edNew->text()))
    return;
  const QString newName = Trim(dialog.edNew->text());
  // The row being renamed is passed along, which tells the check which entry of the list the new
  // name is meant to replace.
  const QString refused = PersonNameError(Names(), newName, row);
  if (!refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  // The row changes before Names() is called below. With rows "Anna" and "Ben" and a rename of
  // "Ben" to "Benno", RenamePerson thus receives a list value built from "Anna" and "Benno"; the
  // old name is passed separately from oldName.
  lbPersonen->item(row)->setText(newName);
  TDataState& data = Data();
  RenamePerson(data, oldName, newName, PersonNamesValue(Names()));  // saves the change
  SavePersonData();
  // The hook defaults to an empty function, which must not be called. It runs last, when bookings
  // and person list both carry the new name.
  if (bookingsChanged_)
    bookingsChanged_();
}

void Tf_Personen::reject() {
  done(mrCancel);
}
