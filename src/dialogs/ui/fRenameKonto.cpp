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
  Label1 = new QLabel(QStringLiteral("Aktueller Kontoname:"), this);
  edOld = new QLineEdit(this);
  edOld->setObjectName(QStringLiteral("edOld"));
  edOld->setReadOnly(true);
  edOld->setEnabled(false);
  Label2 = new QLabel(QStringLiteral("Neuer Kontoname:"), this);
  edNew = new QLineEdit(this);
  edNew->setObjectName(QStringLiteral("edNew"));
  Label3 = new QLabel(
      QStringLiteral(
          "Bitte wählen Sie einen neuen Kontonamen. Lassen Sie Sonderzeichen weg, die auch für den "
          "Namen einer Datei unzulässig wären. Alle entsprechenden bisherigen Verweise (Umbuchungen "
          "etc.) in den Buchungslisten werden auf den geänderten Kontonamen angepasst."),
      this);
  Label3->setWordWrap(true);
  Label3->setForegroundRole(QPalette::WindowText);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* fields = new QFormLayout;
  fields->addRow(Label1, edOld);
  fields->addRow(Label2, edNew);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(Label3);
  layout->addStretch();
  layout->addLayout(buttons);
  setMinimumWidth(420);
  edNew->setFocus();

  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void Tf_RenameKonto::ForPerson() {
  setWindowTitle(QStringLiteral("Person umbenennen"));
  Label1->setText(QStringLiteral("Aktueller Name:"));
  Label2->setText(QStringLiteral("Neuer Name:"));
  Label3->setText(
      QStringLiteral("Die Person wird in allen Buchungen, Splittbuchungen und geplanten Zahlungen "
                     "umbenannt."));
}

void Tf_RenameKonto::reject() {
  done(mrCancel);
}
