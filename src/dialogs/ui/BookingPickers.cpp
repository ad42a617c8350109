/*
 * Wraps two modal dialogs as functions that return a choice or nothing, and hands them to Tf_Beleg
 * as its pickers. Each call builds its own dialog, which is gone when the call returns.
 */
#include "dialogs/ui/BookingPickers.h"

#include "dialogs/ui/FMonthCal.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fVorlage.h"
#include "platform/UiServices.h"
#include "rtl/DateTime.h"

std::optional<QString> PickBookingTemplate(QWidget* owner) {
  Tf_Vorlage dlg(owner);
  if (Ui().ExecDialog(dlg) != mrOk)
    return std::nullopt;
  const QString line = dlg.SelectedLine();
  if (line.isEmpty())
    return std::nullopt;
  return line;
}

std::optional<QDate> PickBookingDate(QWidget* owner, const QDate& date) {
  TF_MonthCal dlg(owner);
  dlg.mCal = FromQDate(date);
  if (Ui().ExecDialog(dlg) != mrOk)
    return std::nullopt;
  TDateTime picked = 0;
  // The result comes from the date line's text, not from mCal; a text that is no date counts as a
  // cancel.
  if (!TryStrToDate(dlg.DateLineText(), picked))
    return std::nullopt;
  return ToQDate(picked);
}

void InstallBookingPickers() {
  // The picker starts on "Ausgabe" whatever the booking's kind; the user chooses the kind there.
  Tf_Beleg::SetTemplatePicker([](QWidget* owner, const QString&) { return PickBookingTemplate(owner); });
  Tf_Beleg::SetCalendarPicker(PickBookingDate);
}
