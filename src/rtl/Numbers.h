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
inline double ReadNumber(const QString& text) { return StrToFloatDef(text, 0.0); }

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
// "%.2n" (and "%.215n", which is the same): two decimals, thousands grouped ("-1.234,50").
QString FormatNumber2(double value, const TFormatSettings& fs = FormatSettings());
// "%.Nn" for any number of decimals.
QString FormatNumber(double value, int decimals, const TFormatSettings& fs = FormatSettings());

// Rounding with ties to the even neighbour (on the double as it is), and truncation.
qint64 Round(double value);
qint64 Trunc(double value);
// Rounds to cents, ties to even (SimpleRoundTo/RoundTo(x, -2) with banker's rule).
double RoundToCents(double value);

// The largest amount, in cents and of either sign, a booking may hold (999.999.999.999,99). Every
// sum reads stored amounts up to it and every entry refuses more, so a total never overflows and
// no amount is counted by one sum but dropped by another.
inline constexpr qint64 kMaxAmountCents = 99'999'999'999'999;
inline bool AmountWithinLimit(qint64 cents) {
  return cents >= -kMaxAmountCents && cents <= kMaxAmountCents;
}

// Reads a stored amount into whole cents, the one reader behind every sum: the stored form
// ("-1234,5") exactly, anything else as StrToFloat reads numbers; empty, unreadable or beyond
// kMaxAmountCents counts as 0.
qint64 ReadAmountCents(QStringView text);

// Reads an amount typed by a user or stored in a file into whole cents. Accepts "1234,56",
// "1.234,56", "-3", "0,125" (rounded on the exact decimal text, ties to even: "2,675" -> 268),
// surrounding blanks and a trailing "€". Returns false (cents untouched) when it does not read
// or lies beyond kMaxAmountCents.
bool TryParseCents(const QString& text, qint64& cents);
// Whether the text reads as an amount, whatever its size (an entry's OK stays on for a number
// too large, so that OK can say why it is refused).
bool IsAmountText(const QString& text);
// The German refusal for an amount an entry must not take: empty when TryParseCents reads it or
// when it is not a number at all (each dialog words that itself), the limit's message when the
// number is too large for the sums.
QString AmountLimitRefusal(const QString& text);
// Cents as stored in a record: "%.2f" ("1234,56", "-0,50").
QString CentsToStr(qint64 cents);
// True when text is CentsToStr(cents), decided without building that text (a list compares its
// stored balances with the new ones by the thousand).
bool IsCentsText(QStringView text, qint64 cents);
// Cents as shown: "%.2n" ("1.234,56").
QString CentsToDisplay(qint64 cents);
