/*
 * Asks for a new name and shows the current one beside it. The caller fills edOld, runs the dialog
 * and reads edNew after mrOk. Nothing is checked here: blank or refused names are the caller's
 * concern. The texts are those for an account until ForPerson replaces them.
 */
#include "dialogs/ui/fRenameKonto.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/UiServices.h"

Tf_RenameKonto::Tf_RenameKonto(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kontoname ändern..."));
  lbOld = new QLabel(QStringLiteral("Aktueller Kontoname:"), this);
  edOld = new QLineEdit(this);
  edOld->setObjectName(QStringLiteral("edOld"));
  edOld->setReadOnly(true);
  // A disabled field takes no focus, so Tab skips the old name.
  edOld->setEnabled(false);
  lbNew = new QLabel(QStringLiteral("Neuer Kontoname:"), this);
  edNew = new QLineEdit(this);
  edNew->setObjectName(QStringLiteral("edNew"));
  lbNote = new QLabel(
      QStringLiteral(
          "Bitte wählen Sie einen neuen Kontonamen. Lassen Sie Sonderzeichen weg, die auch für den "
          "Namen einer Datei unzulässig wären. Alle entsprechenden bisherigen Verweise (Umbuchungen "
          "etc.) in den Buchungslisten werden auf den geänderten Kontonamen angepasst."),
      this);
  lbNote->setWordWrap(true);
  lbNote->setForegroundRole(QPalette::WindowText);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* fields = new QFormLayout;
  fields->addRow(lbOld, edOld);
  fields->addRow(lbNew, edNew);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(lbNote);
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(420);
  // Set before the window is shown; Qt remembers the field and gives it the focus on opening.
  edNew->setFocus();

  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Changes texts only; the fields and the results stay the same. Call it before the dialog is run,
// so that the user never sees the account wording.
void Tf_RenameKonto::ForPerson() {
  setWindowTitle(QStringLiteral("Person umbenennen"));
  lbOld->setText(QStringLiteral("Aktueller Name:"));
  lbNew->setText(QStringLiteral("Neuer Name:"));
  lbNote->setText(
      QStringLiteral("Die Person wird in allen Buchungen, Splittbuchungen und geplanten Zahlungen "
                     "umbenannt."));
}

// QDialog's own reject would end with 0; this gives Esc the same result as the cancel button.
void Tf_RenameKonto::reject() {
  done(mrCancel);
}
