#pragma once
// What the booking list needs of every record (date, receipt number, amount), read in one pass
// over the record lines, so that the store order, the running balance, the index and the totals
// of one refresh do not read the same fields again and again.

#include <QDate>
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

class TCSVTableList;
class TCSVFieldDef2;

struct TBookingFacts {
  qint64 Day = 0;           // Julian day of "Datum" (today when empty or unreadable)
  qint64 Cents = 0;         // "Ein" when Income, else "Aus"
  bool Income = false;      // "Ein" is not blank
  qint64 BelegNumber = -1;  // "Beleg" when it is 1 to 8 digits, else -1 and BelegText holds it
  QString BelegText;
  // When read with the stored balances: "Bestand" holds exactly the text of StoredBalance cents.
  bool BalanceWritten = false;
  qint64 StoredBalance = 0;

  // "Beleg" left-padded with "0" to 8 characters.
  QString BelegKey() const;
};

// Reads the values of several fields of record lines in one pass per line, without copying.
class TFieldScanner {
 public:
  TFieldScanner(const TCSVTableList& csvl, std::initializer_list<const TCSVFieldDef2*> defs);
  // values[k] belongs to the k-th definition: empty when the line lacks it (data() is then
  // nullptr) or the definition is nullptr.
  void Scan(QStringView line, QStringView* values) const;

 private:
  static constexpr int kNoNumber = -1;
  std::vector<const TCSVFieldDef2*> defs_;
  std::vector<int> numbers_;  // the field number of each definition, kNoNumber when unusual
  char16_t sepFields_, sepCont_;
};

std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today);
// The facts of the records first .. first + count - 1, with the stored balances when asked.
std::vector<TBookingFacts> ReadBookingFacts(const TCSVTableList& csvl, QDate today, int first, int count,
                                            bool withBalances = false);
