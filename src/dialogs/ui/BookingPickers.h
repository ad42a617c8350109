#pragma once
// The template picker and the calendar as the booking dialog uses them. Installed once at
// program start; until then the booking dialog hides their buttons.

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

// Runs the template picker; the chosen template line, nothing when cancelled.
std::optional<QString> PickBookingTemplate(QWidget* owner);
// Runs the calendar on `date`; the date its date line shows on OK, nothing when cancelled.
std::optional<QDate> PickBookingDate(QWidget* owner, const QDate& date);

// Makes the booking dialog offer both.
void InstallBookingPickers();
