/*
 * Builds the print-range dialog on top of TPeriodDialog by adding a paper note and preselecting
 * the current month, then writes the chosen start and end dates to the data state in StoreResult.
 */
#include "dialogs/ui/fDrucken.h"

#include <QLabel>
#include <QLayout>

#include "store/data.h"

Tf_Drucken::Tf_Drucken(QWidget* parent)
    : TPeriodDialog({QStringLiteral("Zeitbereich drucken..."), QStringLiteral("Jahr"),
                     QStringLiteral("Monat von"), QStringLiteral("Monat bis"), QStringLiteral("Abbrechen")},
                    parent) {
  setObjectName(QStringLiteral("f_Drucken"));
  lbPaperNote =
      new QLabel(QStringLiteral("Der Ausdruck erfolgt in DIN-A4-Größe, Querformat. Ändern Sie hier noch bei "
                                "Bedarf den Zeitraum, für den die Buchungen gedruckt werden sollen."),
                 this);
  lbPaperNote->setWordWrap(true);
  // Both notes in the window's text colour here.
  lbHint->setPalette(palette());
  PlaceLists(nullptr, nullptr);
  // The note goes above the hint.
  if (auto* box = qobject_cast<QBoxLayout*>(layout()))
    box->insertWidget(box->indexOf(lbHint), lbPaperNote);
  SelectToday();
  lbMonthClick();
  resize(555, 339);
}

void Tf_Drucken::StoreResult() {
  Data().PrintFrom = StartDate();
  Data().PrintTo = EndDate();
}
