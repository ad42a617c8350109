#pragma once
// Number conversion, formatting and rounding with the program's fixed German conventions.

#include "rtl/FormatSettings.h"

#include <QString>
#include <cstdint>

// Reads a number: optional sign, digits, the decimal separator, optional exponent; blanks
// around it are allowed; no thousands separator. StrToFloat raises EConvertError.
double StrToFloat(const QString& text, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& fs = FormatSettings());
double StrToFloatDef(const QString& text, double fallback, const TFormatSettings& fs = FormatSettings());
// A number as the program reads amounts: 0 when the text does not read.
inline double ReadNumber(const QString& text) {
  return StrToFloatDef(text, 0.0);
}

// Whole numbers (decimal, optional sign, surrounding blanks allowed; "$" hex as the runtime allows).
int StrToInt(const QString& text);  // raises EConvertError
bool TryStrToInt(const QString& text, int& value);
int StrToIntDef(const QString& text, int fallback);
qint64 StrToInt64Def(const QString& text, qint64 fallback);
QString IntToStr(qint64 value);

// General format: the shortest form with at most 15 significant digits, decimal separator,
// no thousands separator, no trailing zeros ("12,5", "0,1", "1E20" as the runtime does).
QString FloatToStr(double value, const TFormatSettings& fs = FormatSettings());
// "%.2f": two decimals, no thousands separator ("-1234,50").
QString FormatFloat2(double value, const TFormatSettings& fs = FormatSettings());
// "%.Nf" for any number of decimals.
QString FormatFixed(double value, int decimals, const TFormatSettings& fs = FormatSettings());
// "%.Nn" for any number of decimals.
QString FormatNumber(double value, int decimals, const TFormatSettings& fs = FormatSettings());

// Rounding with ties to the even neighbour (on the double as it is), and truncation.
qint64 Round(double value);
qint64 Trunc(double value);
