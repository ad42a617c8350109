#pragma once
// Number and date formats. The program uses one fixed German instance whatever the system
// locale says, so a file written on one machine reads the same on every other.

#include <QChar>
#include <QString>
#include <QStringList>

struct TFormatSettings {
  QChar DecimalSeparator;
  QChar ThousandSeparator;
  QChar DateSeparator;
  QChar TimeSeparator;
  QString ShortDateFormat;
  QString LongDateFormat;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  QString CurrencyString;
  QStringList ShortMonthNames;  // 12 entries, January first; may be empty (then "mmm" gives "")
  QStringList LongMonthNames;   // 12 entries
  QStringList ShortDayNames;    // 7 entries, Sunday first; may be empty
  QStringList LongDayNames;     // 7 entries, Sunday first

  // The fixed German settings: ',' '.' '.' ':' "dd.mm.yyyy" "hh:mm" "€", German names
  // ("Jan", "Feb", "Mär", ...; "So", "Mo", ...).
  static TFormatSettings German();
};

// The process-wide settings that every conversion without an explicit record uses.
// Initialised to TFormatSettings::German(); never read from the system locale.
TFormatSettings& FormatSettings();
