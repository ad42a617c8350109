#pragma once
// Money as a whole number of cents: every sum is exact (100,000 times 0,10 is 10.000,00), and
// amounts are read from and written to text in one place, with the program's fixed German format.

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

// The largest amount, in cents and of either sign, a booking may hold (999.999.999.999,99). Every
// sum reads stored amounts up to it and every entry refuses more, so no amount is counted by one
// sum but dropped by another. A sum of about 92,000 such amounts still leaves the range of the
// cents: it then becomes the overflow value (see TMoney::Overflowed), never a wrong figure.
inline constexpr qint64 kMaxAmountCents = 99'999'999'999'999;
inline bool AmountWithinLimit(qint64 cents) {
  return cents >= -kMaxAmountCents && cents <= kMaxAmountCents;
}

class TMoney {
 public:
  // Which texts the reader takes.
  enum class Form {
    // What a user types or a file to import holds: "1234,56", "1.234,56", "-3", "+7", ",5",
    // surrounding blanks and a trailing "€".
    Entered,
    // What a record holds: "1234,5", "-0,29", "7", and the exponent forms the program has always
    // read there ("1e5"); no thousands dots, no "€".
    Stored,
  };
  // How the writer writes: Grouped "-1.234,50" (lists, sums, print), Plain "-1234,50" (records,
  // the entry fields), Short "-1234,5" / "170" (no trailing zeros after the comma, as the
  // planned payments' yearly amount and a split booking's new total are written).
  enum class Style { Grouped, Plain, Short };

  constexpr TMoney() = default;
  static constexpr TMoney FromCents(qint64 cents) { return TMoney(cents); }
  constexpr qint64 Cents() const { return cents_; }

  // The result of a sum, difference or multiple beyond the range of the cents. It stays so through
  // every further step, compares below every amount and is written as OverflowText(), so a page
  // shows a note instead of a figure with the wrong sign.
  static constexpr TMoney Overflow() { return TMoney(kOverflowCents); }
  constexpr bool Overflowed() const { return cents_ == kOverflowCents; }
  static QString OverflowText();

  // The one reader. More than two decimals are rounded on the exact decimal text, ties to the even
  // cent ("2,675" -> 2,68; "0,125" -> 0,12). Nothing when the text does not read or the amount lies
  // beyond kMaxAmountCents.
  static std::optional<TMoney> FromText(QStringView text, Form form = Form::Entered);
  // A stored amount as every sum counts it: empty, unreadable or beyond the limit is 0.
  static TMoney FromStored(QStringView text) { return FromText(text, Form::Stored).value_or(TMoney()); }
  // Whether the text reads as an amount, whatever its size (an entry's OK stays on for a number
  // too large, so that OK can say why it is refused).
  static bool IsAmountText(QStringView text);
  // The German refusal for an amount an entry must not take: empty when FromText reads it or when
  // it is not a number at all (each dialog words that itself), the limit's message when the number
  // is too large for the sums.
  static QString LimitRefusal(const QString& text);

  // The one writer: two decimals unless Short, with " €" behind it when asked.
  QString Text(Style style = Style::Grouped, bool euro = false) const;
  // True when text is Text(Style::Plain), decided without building that text (a list compares its
  // stored balances with the new ones by the thousand).
  bool IsPlainText(QStringView text) const;

  bool WithinLimit() const { return AmountWithinLimit(cents_); }
  TMoney Abs() const { return cents_ < 0 ? -*this : *this; }
  // One of `parts` equal shares, as a yearly sum is shown per month: the share taken to 1/10000 and
  // cut there, then rounded to cents with ties to the even cent.
  TMoney Share(int parts) const;

  TMoney& operator+=(TMoney other) {
    if (Overflowed() || other.Overflowed() || __builtin_add_overflow(cents_, other.cents_, &cents_))
      cents_ = kOverflowCents;
    return *this;
  }
  TMoney& operator-=(TMoney other) {
    if (Overflowed() || other.Overflowed() || __builtin_sub_overflow(cents_, other.cents_, &cents_))
      cents_ = kOverflowCents;
    return *this;
  }
  friend TMoney operator+(TMoney a, TMoney b) { return a += b; }
  friend TMoney operator-(TMoney a, TMoney b) { return a -= b; }
  friend TMoney operator*(TMoney a, qint64 factor) {
    qint64 cents = 0;
    if (a.Overflowed() || __builtin_mul_overflow(a.cents_, factor, &cents))
      return Overflow();
    return TMoney(cents);
  }
  constexpr TMoney operator-() const { return Overflowed() ? *this : TMoney(-cents_); }
  friend constexpr auto operator<=>(TMoney a, TMoney b) = default;

 private:
  // The one value of the cents that no sum keeps: its negation would not fit.
  static constexpr qint64 kOverflowCents = std::numeric_limits<qint64>::min();
  constexpr explicit TMoney(qint64 cents) : cents_(cents) {}
  qint64 cents_ = 0;
};
