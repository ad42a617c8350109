#pragma once
// The running balance of an account ("Bestand" of every record), the balance as of today, the
// income and expense of the listed bookings, the captions of the booking list, and the one
// refresh routine that every change to an account's bookings goes through.
//
// Money is summed in whole cents (TMoney): 100,000 bookings of 0,10 give exactly 10.000,00.

#include <QDate>
#include <QString>
#include <vector>

#include "book/BookingFacts.h"
#include "book/BookingIndex.h"
#include "rtl/Money.h"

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
TBookingSummary CalcBalance(TCSVTableList& csvl, const std::vector<TBookingFacts>& facts, QDate today);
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
