/*
 * Edits a list of text lines in a modal dialog that ends with mrOk or mrCancel. The list widget is
 * the only store: the constructor fills it from the given strings, the slots of the list buttons
 * change its rows in place, and Items() reads them back. The caller's own strings are not touched,
 * so Items() has to be asked while the dialog still exists.
 */
#include "output/ui/fMInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "output/InfoWindows.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"

Tf_MInfo::Tf_MInfo(const QStringList& items, const QString& booking, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_MInfo"));
  setWindowTitle(QStringLiteral("Mahndaten..."));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  lbBooking = new QLabel(booking, this);
  lbBooking->setObjectName(QStringLiteral("lbBooking"));
  lbBooking->setWordWrap(true);
  lbDataCaption = new QLabel(QStringLiteral("Mahnungen erfolgten am:"), this);
  lbData = new QListWidget(this);
  lbData->setObjectName(QStringLiteral("lbData"));
  lbData->addItems(items);
  lbDataCaption->setBuddy(lbData);
  auto button = [this](const char* name, const QString& text, const QString& hint) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Enter means OK, wherever the focus is.
    b->setAutoDefault(false);
    return b;
  };
  bnDel = button("bnDel", QStringLiteral("Löschen"), QStringLiteral("Entfernt den gewählten Eintrag"));
  bnEdit = button("bnEdit", QStringLiteral("Bearbeiten"), QStringLiteral("Ändert den gewählten Eintrag"));
  bnAdd = button("bnAdd", QStringLiteral("Hinzufügen"),
                 QStringLiteral("Fügt einen Eintrag mit dem heutigen Datum an"));
  bnOK = button("bnOK", QStringLiteral("OK"), QString());
  bnOK->setDefault(true);
  bnCancel = button("bnCancel", QStringLiteral("Abbrechen"), QString());

  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(bnDel);
  listButtons->addWidget(bnEdit);
  listButtons->addWidget(bnAdd);
  listButtons->addStretch();
  auto* body = new QHBoxLayout;
  body->addWidget(lbData, 1);
  body->addLayout(listButtons);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbBooking);
  layout->addWidget(lbDataCaption);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(380, 260);

  connect(bnDel, &QPushButton::clicked, this, &Tf_MInfo::bnDelClick);
  connect(bnEdit, &QPushButton::clicked, this, &Tf_MInfo::bnEditClick);
  connect(bnAdd, &QPushButton::clicked, this, &Tf_MInfo::bnAddClick);
  // The signal's item is dropped: bnEditClick works on the current row, which the double click has
  // just set.
  connect(lbData, &QListWidget::itemDoubleClicked, this, &Tf_MInfo::bnEditClick);
  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Reads from top to bottom; an emptied list gives an empty QStringList.
QStringList Tf_MInfo::Items() const {
  QStringList items;
  for (int i = 0; i < lbData->count(); ++i) items << lbData->item(i)->text();
  return items;
}

// Without a current row the pointer is null and delete does nothing. Deleting a QListWidgetItem
// also takes it out of its list, so the rows below move up and Items() no longer returns it.
void Tf_MInfo::bnDelClick() {
  delete lbData->currentItem();
}

void Tf_MInfo::bnEditClick() {
  QListWidgetItem* item = lbData->currentItem();
  if (!item)
    return;
  // The query works on a copy, so the row keeps its old text unless InputQuery returns true.
  QString text = item->text();
  if (Ui().InputQuery(QStringLiteral("Eintrag bearbeiten"), QStringLiteral("Neuer Text:"), text))
    item->setText(text);
}

void Tf_MInfo::bnAddClick() {
  // The suggestion starts from the clock's current day, and no row exists until the user confirms
  // it.
  QString text = NewReminderItem(TheClock().today());
  if (!Ui().InputQuery(QStringLiteral("Eintrag hinzufügen"), QStringLiteral("Neuer Text:"), text))
    return;
  lbData->addItem(text);
  // The new row becomes the current one, so bnDel and bnEdit act on it next. With three rows
  // before, count() is now 4 and the row is 3.
  lbData->setCurrentRow(lbData->count() - 1);
  lbData->setFocus();
}

// QDialog's own reject() would end with Rejected, which is 0. Esc has to give the same code as
// bnCancel.
void Tf_MInfo::reject() {
  done(mrCancel);
}
