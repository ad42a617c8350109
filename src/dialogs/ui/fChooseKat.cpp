/*
 * Shows the categories as a two-column check list and lets the user tick a selection. The
 * constructor turns the stored Data().KatWahl into ticks, and only OK joins the ticks back into
 * it, so leaving any other way keeps the old selection. The ways out all pass through done(),
 * which stores the window position.
 */
#include "dialogs/ui/fChooseKat.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ChooseKat.h"
#include "platform/UiServices.h"
#include "store/data.h"
#include "store/ui/Qv_toolsWindowPos.h"

namespace {

const QString kWinPosKey = QStringLiteral("ChooseKat");
const QColor kPanelColor(0xDA, 0xEB, 0xFD);

// Keeps the list's order, since bnOKClick pairs texts and ticks by index.
QStringList Entries(const QListWidget& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.item(i)->text();
  return entries;
}

}  // namespace

Tf_ChooseKat::Tf_ChooseKat(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_ChooseKat"));
  setWindowTitle(QStringLiteral("Kategorien auswählen..."));
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kPanelColor);
  setPalette(colours);

  bnYes = new QPushButton(QStringLiteral("Alle wählen"), this);
  bnNo = new QPushButton(QStringLiteral("Alle abwählen"), this);
  lbKat = new QListWidget(this);
  lbKat->setObjectName(QStringLiteral("lbKat"));
  // Two columns filled from top to bottom, like a check list with two columns.
  lbKat->setFlow(QListView::TopToBottom);
  // Wrapping starts a new column when one is full; the cell width set in resizeEvent makes two of
  // them fit.
  lbKat->setWrapping(true);
  lbKat->setResizeMode(QListView::Adjust);
  lbKat->setUniformItemSizes(true);
  bnOK = new QPushButton(QStringLiteral("OK"), this);
  bnOK->setDefault(true);
  bnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  // Keeps the Enter key with OK even when another button has the focus.
  for (QPushButton* button : {bnYes, bnNo, bnCancel}) button->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(bnYes);
  top->addWidget(bnNo);
  top->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(bnOK);
  bottom->addWidget(bnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->addLayout(top);
  layout->addWidget(lbKat, 1);
  layout->addLayout(bottom);

  connect(bnYes, &QPushButton::clicked, this, &Tf_ChooseKat::BnYesClick);
  connect(bnNo, &QPushButton::clicked, this, &Tf_ChooseKat::bnNoClick);
  connect(bnOK, &QPushButton::clicked, this, [this] {
    bnOKClick();
    done(mrOk);
  });
  // The button gives mrAbort, while Escape and closing the window go through reject() and give
  // mrCancel.
  connect(bnCancel, &QPushButton::clicked, this, [this] { done(mrAbort); });

  // The window is sizeable; without a stored position Qt centres it over the main window.
  resize(466, 320);
  // Comes after resize so that a stored position takes precedence over the default size.
  LoadWindowPos(*this, kWinPosKey);

  const TStringList& kategorien = Data().KategorieList;
  QStringList entries;
  for (int i = 0; i < kategorien.Count(); ++i) entries << kategorien[i];
  // Must give one value per entry in the same order, as the loop below indexes both lists
  // together.
  const QList<bool> ticked = TicksOfKatWahl(entries, Data().KatWahl);
  for (int i = 0; i < entries.size(); ++i) {
    auto* item = new QListWidgetItem(entries[i], lbKat);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(ticked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

// Reads the boxes as they stand, whether or not OK has stored them.
QStringList Tf_ChooseKat::Ticked() const {
  QStringList ticked;
  for (int i = 0; i < lbKat->count(); ++i)
    if (lbKat->item(i)->checkState() == Qt::Checked)
      ticked << lbKat->item(i)->text();
  return ticked;
}

// Only stores the selection; the lambda connected to the button closes the dialog.
void Tf_ChooseKat::bnOKClick() {
  QList<bool> ticked;
  for (int i = 0; i < lbKat->count(); ++i) ticked << (lbKat->item(i)->checkState() == Qt::Checked);
  Data().KatWahl = JoinKatWahl(Entries(*lbKat), ticked);
}

void Tf_ChooseKat::SetAll(bool ticked) {
  for (int i = 0; i < lbKat->count(); ++i)
    lbKat->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void Tf_ChooseKat::BnYesClick() {
  SetAll(true);
}

void Tf_ChooseKat::bnNoClick() {
  SetAll(false);
}

void Tf_ChooseKat::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int rowHeight = lbKat->fontMetrics().height() + 6;
  // The list's viewport follows only after the layout has run; the dialog's width is known now.
  const int listWidth = width() - 20 - 2 * lbKat->frameWidth();
  // The 20 subtracted above are the layout's left and right margins. With a width of 466 and a
  // frame of 1, listWidth is 444 and a cell is 444 / 2 - 2 = 220 wide, so two cells need 440 and
  // fit. Cells never get narrower than 60.
  lbKat->setGridSize(QSize(std::max(60, listWidth / 2 - 2), rowHeight));
}

// Replaces QDialog's own result for Escape and the close box by mrCancel.
void Tf_ChooseKat::reject() {
  done(mrCancel);
}

void Tf_ChooseKat::done(int result) {
  // Saved before the base class closes the window, while its geometry is still that of the visible
  // dialog.
  SaveWindowPos(*this, kWinPosKey);
  QDialog::done(result);
}
