#include "dialogs/ui/Fzeitber.h"

#include <QLabel>
#include <QListWidget>

#include "dialogs/TimeRange.h"
#include "dialogs/ui/DialogParts.h"
#include "rtl/Clock.h"

Tf_Zeitbereich::Tf_Zeitbereich(QWidget* parent)
    : TPeriodDialog({QStringLiteral("Zeitbereich auswählen..."), QStringLiteral("Jahr von:"),
                     QStringLiteral("Monat von:"), QStringLiteral("Monat bis:"), QStringLiteral("Abbrechen")},
                    parent) {
  setObjectName(QStringLiteral("f_Zeitbereich"));
  lbYearTo = NewList(TimeRangeYears(TheClock().today().year()));
  lbYearTo->setObjectName(QStringLiteral("lbYearTo"));
  lbYearToCaption = BuddyLabel(QStringLiteral("Jahr bis:"), lbYearTo, this);
  PlaceLists(lbYearToCaption, lbYearTo);
  connect(lbYearTo, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_)
      lbMonthClick();
  });
  SelectToday();
  resize(607, 352);
}
