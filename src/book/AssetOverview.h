#pragma once
// The asset overview: every open account with its balance as of today, the accounts in credit
// under "GUTHABEN" and those in debt under "SCHULDEN", a sum per group and the "SALDO". The rows
// are plain values, so that the page and the print layout show the same thing.
//
// Money is summed in whole cents.

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

#include "rtl/Money.h"

class TCSVTableList;
class TKonto;

// The balance as of today: every record dated today or earlier counts, whatever its place in the
// table (bookings made from another account are appended out of date order). Records without a
// readable date count as dated today, as in the booking list's balance.
TMoney BalanceToday(const TCSVTableList& konto, QDate today);

enum class OverviewRowKind { Head, Account, Sum, Blank, Saldo };

struct TOverviewRow {
  OverviewRowKind Kind = OverviewRowKind::Blank;
  QString Name;          // "GUTHABEN", "SCHULDEN", the account's name, "Summe", "SALDO"; empty when blank
  TMoney Amount{};       // balance of an account row, the sum of a sum or saldo row
  bool Included = true;  // an account row counts ("Ja") or not ("Nein")
  // The account's table (its serial) on an account row: the account through a rename, and of two
  // accounts of one name (an older file) each one.
  quint64 Account = 0;

  // Column "Berechnen": "Ja" or "Nein" on account rows, empty elsewhere.
  QString IncludedText() const;
  // Column "Betrag": "1.234,56" on account, sum and saldo rows, empty elsewhere.
  QString AmountText() const;
};

inline const QString OverviewCredit = QStringLiteral("GUTHABEN");
inline const QString OverviewDebt = QStringLiteral("SCHULDEN");
inline const QString OverviewSum = QStringLiteral("Summe");
inline const QString OverviewSaldo = QStringLiteral("SALDO");

// The rows for the accounts in list order, every account counted. An account whose balance is
// exactly 0 is in neither group.
std::vector<TOverviewRow> CalcOverview(const QList<TKonto*>& konten, QDate today);
// Rows computed anew after a change: every account still listed keeps the choice ("Ja"/"Nein") it
// had in previous, also when renamed meanwhile; an account new to the list counts; the sums follow.
void KeepOverviewChoices(std::vector<TOverviewRow>& rows, const std::vector<TOverviewRow>& previous);
// Recomputes the group sums and the saldo from the account rows that count.
void SumOverview(std::vector<TOverviewRow>& rows);
// Takes an account row in or out of the sums; any other row is left alone (false).
bool ToggleOverviewRow(std::vector<TOverviewRow>& rows, int row);
