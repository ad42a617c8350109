#pragma once
// The running balance of an account ("Bestand" of every record), the balance as of today, the
// income and expense of the listed bookings, the captions of the booking list, and the one
// refresh routine that every change to an account's bookings goes through.
//
// Money is summed in whole cents (TMoney): 100,000 bookings of 0,10 give exactly 10.000,00.

#include <QDate>
#include <QString>
#include <QVector>
#include <vector>

#include "book/BookingFacts.h"
#include "book/BookingIndex.h"
#include "rtl/Money.h"
#include "rtl/StringList.h"

class TCSVTableList;

struct TBookingSummary {
  TMoney Saldo;               // balance as of today
  TMoney Income;              // "Ein" of the listed bookings
  TMoney Expense;             // "Aus" of the listed bookings without "Ein"
  QDate FirstDate, LastDate;  // of all stored records
  int RowCount = 0;           // listed bookings
  // The extremes of the stored amounts ("Ein" or "Aus") and running balances: their texts are
  // the widest that the amount columns have to show.
  TMoney LowestAmount, HighestAmount;
  TMoney LowestBalance, HighestBalance;
};

// Writes every record's running balance into "Bestand" (stored order) and returns the balance as
// of today and the first and last date of all records. A record adds its "Ein" when that is not
// blank, otherwise it subtracts its "Aus"; a record without a readable date counts as dated today.
TBookingSummary CalcBalance(TCSVTableList& csvl, QDate today);
// The same with the records' facts (stored order); the lines before firstToWrite hold their
// running balance already and are not read. Facts read with the stored balances tell which lines
// hold theirs already and learn the balances written.
TBookingSummary CalcBalance(TCSVTableList& csvl, std::vector<TBookingFacts>& facts, QDate today,
                            int firstToWrite = 0);
// Adds the income and expense of the listed bookings (the SortList) to the summary.
void CalcListedTotals(const TCSVTableList& csvl, const std::vector<TBookingFacts>& facts,
                      TBookingSummary& summary);

// lbBestand: "Saldo (dd.mm.yyyy): 1.234,56 €".
QString SaldoText(QDate today, TMoney saldo);
// lbBuchung: "Buchungen - Jan 2020 bis Mär 2024".
QString BuchungCaption(const TBookingSummary& summary);
// lbInOut: "EIN : ... €  /  AUS : ... €", with the free range when one is chosen.
QString InOutText(const TBookingSummary& summary, const TBookingPeriod& period);
// osbPanels0: " Buchung 3 von 120".
QString PositionText(int row, int count);

// Everything a change to an account's bookings needs, in this order: the stored order by date
// and receipt number, the running balance, the listed bookings by SortBy, their totals. Sets the
// program's current balance (CurrentSaldo). Today comes from the program's clock.
TBookingSummary RefreshBookingList(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                                   const QString& filterText);

// The same refresh, redoing only what changed since the previous one: it keeps the record lines
// as that refresh left them (shared, not copied) with their facts, and finds the records changed
// since by comparing the lines. When a few records were added, changed or deleted and neither a
// filter nor the balance order lists by balances, it puts them in place in the stored order and
// the index, and rewrites the running balance from the first of them on; anything else, or any
// other table, settings or day, is built anew. The result is the same either way.
class TBookingListCache {
 public:
  TBookingSummary Refresh(TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                          const QString& filterText);
  // Lets go of the kept lines.
  void Clear();
  // The table of the last refresh (nullptr: none kept).
  const TCSVTableList* Table() const { return table_; }
  // After a refresh: the record index of the record that had index `before` at the end of the
  // refresh before, or of a changed record carrying the identifier `id`; -1 when that is unknown
  // (after a full build, or when the record was deleted).
  int RecordNow(const TCSVTableList& csvl, int before, const QString& id) const;
  // Whether the last refresh changed the list in place (for tests).
  bool LastWasInPlace() const { return inPlace_; }

 private:
  struct Settings {
    QString SortBy, Filter, From, To;
    int Quartal = 0, Year = 0;
    QDate Today;
    const void* SortDef = nullptr;
    std::vector<quintptr> Layout;  // the definitions of the facts, the separators, the field count
    bool operator==(const Settings&) const = default;
  };
  static Settings SettingsOf(const TCSVTableList& csvl, const QString& SortBy, const TBookingPeriod& period,
                             const QString& filterText, QDate today);
  bool RefreshInPlace(TCSVTableList& csvl, const Settings& settings, TBookingSummary& summary);
  bool LinesUnchanged(const TCSVTableList& csvl) const;
  // Keeps what the next refresh compares with, besides the lines (textKeys < 0: counted here).
  void Keep(TCSVTableList& csvl, Settings settings, std::vector<TBookingFacts> facts, int textKeys);

  const TCSVTableList* table_ = nullptr;
  Settings settings_;
  QList<quint32> lines_;               // the stamps of the record lines after the refresh
  QVector<TStringList::Entry> index_;  // the index after the refresh
  TCompareMode compareMode_ = TCompareMode::Ordinal;
  int textKeys_ = 0;  // keys of the index that are not digits only
  std::vector<TBookingFacts> facts_;
  TBookingSummary balance_;  // the balances and dates of the records (no listed totals)
  bool inPlace_ = false;
  std::vector<int> moved_;    // record index before -> now (-1: changed or deleted)
  std::vector<int> changed_;  // record indexes of the changed records now
};
