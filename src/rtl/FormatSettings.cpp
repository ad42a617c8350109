/*
 * Builds the German format record and hands out one shared instance of it. FormatSettings()
 * creates that instance on its first call and returns a reference that can be written through, so
 * a change reaches each later conversion that falls back on the default argument. German() returns
 * a fresh record by value, which a caller can alter without touching the shared one.
 */
#include "rtl/FormatSettings.h"

TFormatSettings TFormatSettings::German() {
  TFormatSettings fs;
  fs.DecimalSeparator = QLatin1Char(',');
  fs.ThousandSeparator = QLatin1Char('.');
  fs.DateSeparator = QLatin1Char('.');
  fs.TimeSeparator = QLatin1Char(':');
  fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
  fs.LongDateFormat = QStringLiteral("dddd, d. mmmm yyyy");
  fs.ShortTimeFormat = QStringLiteral("hh:mm");
  fs.LongTimeFormat = QStringLiteral("hh:mm:ss");
  fs.CurrencyString = QStringLiteral("€");
  // The lists count from 0 and months from 1: March, month 3, is entry 2.
  fs.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär"),
                        QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                        QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
  fs.LongMonthNames = {QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
                       QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
                       QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
                       QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
  // Sunday must stay first: DayOfWeek() gives 1 for Sunday, which is entry 0.
  fs.ShortDayNames = {QStringLiteral("So"), QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                      QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa")};
  fs.LongDayNames = {QStringLiteral("Sonntag"),  QStringLiteral("Montag"),     QStringLiteral("Dienstag"),
                     QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),
                     QStringLiteral("Samstag")};
  return fs;
}

TFormatSettings& FormatSettings() {
  static TFormatSettings settings = TFormatSettings::German();
  return settings;
}
