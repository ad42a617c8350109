/*
 * Shows and edits the bank data of one account as a plain list of texts. ShowKontoProperties reads
 * the values from the account's table, SetValues spreads them over the fields, and after OK Values
 * collects them again for the command that writes them back. Both directions go through
 * lineFields_, so its order is the link between fields and stored keys. The dialog itself checks
 * nothing and changes no data.
 */
#include "dialogs/ui/fKontoProp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "book/DataCommands.h"
#include "book/KontenDB.h"
#include "book/KontenVerwaltung.h"
#include "platform/UiServices.h"
#include "store/QV_Table.h"
#include "store/data.h"

Tf_KontoProp::Tf_KontoProp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_KontoProp"));
  setWindowTitle(QStringLiteral("Kontoeigenschaften"));
  auto edit = [this](const char* name) {
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    return field;
  };
  // Key order of the section.
  edBankName = edit("edBankName");
  edBLZ = edit("edBLZ");
  edKontonummer = edit("edKontonummer");
  edIBAN = edit("edIBAN");
  edSWIFTBIC = edit("edSWIFTBIC");
  edDispoKredit = edit("edDispoKredit");
  edDispoZins = edit("edDispoZins");
  edFreistellung = edit("edFreistellung");
  edInternet = edit("edInternet");
  edInternetOnline = edit("edInternetOnline");
  edKontakt1 = edit("edKontakt1");
  edKontakt2 = edit("edKontakt2");
  lineFields_ = {edBankName,  edBLZ,          edKontonummer, edIBAN,           edSWIFTBIC, edDispoKredit,
                 edDispoZins, edFreistellung, edInternet,    edInternetOnline, edKontakt1, edKontakt2};
  mInfo = new QPlainTextEdit(this);
  mInfo->setObjectName(QStringLiteral("mInfo"));
  mInfo->setTabChangesFocus(true);
  mInfo->setMinimumHeight(80);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setColumnMinimumWidth(2, 16);
  // Each logical column takes three grid columns: label, field and gap. Column 0 uses grid columns
  // 0 and 1, column 1 uses 3 and 4, and grid column 2 is the 16 pixel gap. The buddy is passed
  // separately when the field is a container, so that the label leads to the edit inside it.
  auto place = [&](int row, int column, const QString& caption, QWidget* field, QWidget* buddy = nullptr) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(buddy ? buddy : field);
    grid->addWidget(label, row, column * 3);
    grid->addWidget(field, row, column * 3 + 1);
  };
  // Bank and account on the left, conditions and addresses on the right.
  place(0, 0, QStringLiteral("Bankname:"), edBankName);
  place(1, 0, QStringLiteral("Kontonummer:"), edKontonummer);
  place(2, 0, QStringLiteral("Bankleitzahl:"), edBLZ);
  place(3, 0, QStringLiteral("IBAN:"), edIBAN);
  place(4, 0, QStringLiteral("SWIFT-BIC:"), edSWIFTBIC);
  place(5, 0, QStringLiteral("Dispokredit:"), edDispoKredit);
  auto* interest = new QWidget(this);
  auto* interestLayout = new QHBoxLayout(interest);
  interestLayout->setContentsMargins(0, 0, 0, 0);
  interestLayout->addWidget(edDispoZins, 1);
  interestLayout->addWidget(new QLabel(QStringLiteral("Prozent"), this));
  place(0, 1, QStringLiteral("Dispozins:"), interest, edDispoZins);
  place(1, 1, QStringLiteral("Freistellungsauftrag:"), edFreistellung);
  place(2, 1, QStringLiteral("Homepage Bank:"), edInternet);
  place(3, 1, QStringLiteral("Online-Banking:"), edInternetOnline);
  place(4, 1, QStringLiteral("Kontaktperson 1:"), edKontakt1);
  place(5, 1, QStringLiteral("Kontaktperson 2:"), edKontakt2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  auto* notes = new QLabel(QStringLiteral("Anmerkungen:"), this);
  notes->setBuddy(mInfo);
  layout->addWidget(notes);
  layout->addWidget(mInfo, 1);
  layout->addLayout(buttons);
  setMinimumWidth(640);

  // The fields were created in key order, which would also be the default tab order. This chain
  // makes Tab follow the screen instead, down the left column, down the right one, then notes and
  // buttons.
  QWidget* previous = edBankName;
  for (QWidget* next : std::initializer_list<QWidget*>{
           edKontonummer, edBLZ, edIBAN, edSWIFTBIC, edDispoKredit, edDispoZins, edFreistellung, edInternet,
           edInternetOnline, edKontakt1, edKontakt2, mInfo, bnOK, bnCancel}) {
    setTabOrder(previous, next);
    previous = next;
  }

  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Returns 13 texts: the 12 line fields at indexes 0 to 11 and the notes at index 12. SetValues
// expects the same layout.
QStringList Tf_KontoProp::Values() const {
  QStringList values;
  for (const QLineEdit* field : lineFields_) values << field->text();
  values << mInfo->toPlainText();
  return values;
}

void Tf_KontoProp::SetValues(const QStringList& values) {
  // value() gives an empty text for an index past the end, so a shorter list clears the remaining
  // fields instead of failing.
  for (int i = 0; i < lineFields_.size(); ++i) lineFields_[i]->setText(values.value(i));
  mInfo->setPlainText(values.value(lineFields_.size()));
}

void Tf_KontoProp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edBankName->setFocus();
}

void Tf_KontoProp::reject() {
  done(mrCancel);
}

namespace {
// Shared core of both public overloads; the caption only appears in the window title. Returns true
// after every OK, even if no field was changed, and false when the account has no table or the
// dialog was cancelled.
bool ShowKontoProperties(TKonto& konto, const QString& caption) {
  if (!konto.csvlKonto)
    return false;
  Tf_KontoProp dialog;
  dialog.setWindowTitle(QStringLiteral("Eigenschaften von ") + caption);
  dialog.SetValues(ReadKontoProperties(*konto.csvlKonto));
  if (Ui().ExecDialog(dialog) != mrOk)
    return false;
  // The texts are taken from the fields after the dialog has closed, which works because the
  // dialog lives on this function's stack.
  WriteKontoPropertiesCommand(Data(), *konto.csvlKonto, dialog.Values());
  return true;
}
}  // namespace

bool ShowKontoProperties(const QString& KontoName) {
  // Accepts an account name or a table title, since the name is extracted first. The caption keeps
  // the text as it was passed in.
  TKonto* konto = FindKonto(Data(), KontoNameFromTitle(KontoName));
  return konto && ShowKontoProperties(*konto, KontoName);
}

bool ShowKontoProperties(TKonto& konto) {
  return ShowKontoProperties(konto, konto.KontoName);
}
