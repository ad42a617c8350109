#pragma once
// What the booking list needs of every record (date, receipt number, amount), read in one pass
// over the record lines, so that the store order, the running balance, the index and the totals
// of one refresh do not read the same fields again and again.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <vector>

#include "rtl/Money.h"

class TCSVTableList;
class TCSVFieldDef2;

// A booking date as stored ("dd.mm.yyyy", also the other forms the runtime reads); an empty or
// unreadable date counts as `today`, so that no record drops out of the balance or a rebuild.
QDate BookingDate(QStringView text, QDate today);

// The receipt number left-padded with "0" to 8 characters.
QString BelegSortKey(const QString& beleg);

// True when a key holds digits only: such keys order alike by code units and by the collation,
// and an index of nothing else compares code units.
bool IsDigitKey(QStringView key);

// True when a stored amount holds nothing but blanks and control characters: a record whose "Ein"
// is not blank counts as income, every other one as expense.
bool IsBlankAmount(QStringView s);

// One for every record of a large account: the flags stand together, so that they share one word.
struct TBookingFacts {
  qint64 Day = 0;           // Julian day of "Datum" (today when empty or unreadable)
  TMoney Amount;            // "Ein" when Income, else "Aus"
  qint64 BelegNumber = -1;  // "Beleg" when it is 1 to 8 digits, else -1 and BelegText holds it
  QString BelegText;
  TMoney StoredBalance;
  bool Income = false;  // "Ein" is not blank
  // When read with the stored balances: "Bestand" holds exactly the text of StoredBalance cents.
  bool BalanceWritten = false;
  // Read with the stored balances: without BalanceWritten the line holds no text of any balance.
  bool BalanceRead = false;

  // "Beleg" left-padded with "0" to 8 characters.
  QString BelegKey() const;
};

// The fields ReadBookingFacts reads, in its order: "Datum", "Beleg", "Ein", "Aus", "Bestand".
const QStringList& BookingFactFields();

// Reads the values of several fields of record lines in one pass per line.
class TFieldScanner {
 public:
  TFieldScanner(const TCSVTableList& csvl, std::initializer_list<const TCSVFieldDef2*> defs);
  // values[k] belongs to the k-th definition: empty when the line lacks it (data() is then
  // nullptr) or the definition is nullptr. The values point into line.
  void Scan(QStringView line, QStringView* values) const;
  // A decoded line would be gone before its values are read: scan the record instead.
  void Scan(QString&& line, QStringView* values) const = delete;
  // The same for record Idx of the table, read in its stored bytes: only the values found are
  // decoded. They stay valid until the next Scan.
  void Scan(const TCSVTableList& csvl, int Idx, QStringView* values) const;

 private:
  static constexpr int kNoNumber = -1;
  // Empties the values; done[k]: nothing to look for. Returns how many fields are wanted.
  int Reset(QStringView* values, bool* done) const;
  std::vector<const TCSVFieldDef2*> defs_;
  std::vector<int> numbers_;     // the field number of each definition, kNoNumber when unusual
  std::vector<QByteArray> nrs_;  // the field number of each definition as UTF-8
  char16_t sepFields_, sepCont_;
  mutable std::vector<char16_t> decoded_;  // the values of the last record scanned
};

std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today);
// The facts of the records first .. first + count - 1, with the stored balances when asked.
std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today, int first, int count,
                                            bool withBalances = false);
