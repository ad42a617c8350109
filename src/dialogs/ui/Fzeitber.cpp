/*
 * Adds a second year list to the shared period dialog, so that a period can run across years, and
 * opens that dialog when the free range is chosen in a period list. The list has to exist before
 * PlaceLists and SelectToday, because the base class reaches it through EndYearList. The caller's
 * two date texts change only after OK.
 */
#include "dialogs/ui/Fzeitber.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "book/Evaluation.h"
#include "dialogs/TimeRange.h"
#include "dialogs/ui/DialogParts.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"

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
    // While the base class moves the lists itself, selecting_ keeps half-finished selections out
    // of the pickers.
    if (!selecting_)
      lbMonthClick();
  });
  SelectToday();
  resize(607, 352);
}

void AskFreeTimeRange(QComboBox& cbTime, QString& von, QString& bis, QWidget* parent) {
  if (cbTime.currentIndex() != etZeitraum)
    return;
  Tf_Zeitbereich dlg(parent);
  if (Ui().ExecDialog(dlg) == mrOk) {
    von = DateToStr(dlg.StartDate());
    bis = DateToStr(dlg.EndDate());
  } else {
    cbTime.setCurrentIndex(etGanzerZeitraum);
  }
}
