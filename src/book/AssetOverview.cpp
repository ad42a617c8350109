/*
 * Turns the accounts' bookings into overview rows and keeps the sums right as accounts are taken
 * in or out. CalcOverview computes a balance per account, splits the accounts by sign into two
 * groups and leaves the sum rows at zero for SumOverview to fill. KeepOverviewChoices and
 * ToggleOverviewRow change only the Included flags and then sum again, so no booking is read anew.
 * The caller's row vector holds all the state.
 */
#include "book/AssetOverview.h"

#include "book/BookingFacts.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"
#include "store/data.h"

TMoney BalanceToday(const TCSVTableList& konto, QDate today) {
  const qint64 now = today.toJulianDay();
  TMoney balance;
  for (const TBookingFacts& f : ReadBookingFacts(konto, today))
    if (f.Day <= now)
      balance += f.Income ? f.Amount : -f.Amount;
  return balance;
}

QString TOverviewRow::IncludedText() const {
  if (Kind != OverviewRowKind::Account)
    return {};
  return Included ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QString TOverviewRow::AmountText() const {
  if (Kind == OverviewRowKind::Head || Kind == OverviewRowKind::Blank)
    return {};
  return Amount.Text();
}

std::vector<TOverviewRow> CalcOverview(const QList<TKonto*>& konten, QDate today) {
  std::vector<TOverviewRow> accounts;
  for (const TKonto* konto : konten)
    if (konto && konto->csvlKonto)
      accounts.push_back({OverviewRowKind::Account, konto->KontoName, BalanceToday(*konto->csvlKonto, today),
                          true, konto->csvlKonto->Serial()});

  std::vector<TOverviewRow> rows;
  auto group = [&](const QString& head, bool credit) {
    rows.push_back({OverviewRowKind::Head, head, {}, true});
    for (const TOverviewRow& account : accounts)
      if (credit ? account.Amount > TMoney() : account.Amount < TMoney())
        rows.push_back(account);
    rows.push_back({OverviewRowKind::Sum, OverviewSum, {}, true});
    // A default row is of kind Blank, which separates the groups.
    rows.push_back({});
  };
  group(OverviewCredit, true);
  group(OverviewDebt, false);
  rows.push_back({OverviewRowKind::Saldo, OverviewSaldo, {}, true});
  SumOverview(rows);
  return rows;
}

void KeepOverviewChoices(std::vector<TOverviewRow>& rows, const std::vector<TOverviewRow>& previous) {
  for (TOverviewRow& row : rows)
    if (row.Kind == OverviewRowKind::Account)
      for (const TOverviewRow& old : previous)
        if (old.Kind == OverviewRowKind::Account && old.Account == row.Account) {
          row.Included = old.Included;
          break;
        }
  SumOverview(rows);
}

// One pass that relies on the row order: a head, its accounts, their sum, and the saldo last. With
// 100.00 and 50.00 in credit and -30.00 in debt, the sums are 150.00 and -30.00 and the saldo
// 120.00; excluding the 50.00 gives 100.00, -30.00 and 70.00.
void SumOverview(std::vector<TOverviewRow>& rows) {
  TMoney group, total;
  for (TOverviewRow& row : rows) {
    switch (row.Kind) {
      case OverviewRowKind::Head:
        // Without this reset the second group would start from the first one's sum.
        group = TMoney();
        break;
      case OverviewRowKind::Account:
        if (row.Included)
          group += row.Amount;
        break;
      case OverviewRowKind::Sum:
        row.Amount = group;
        total += group;
        break;
      case OverviewRowKind::Saldo:
        row.Amount = total;
        break;
      case OverviewRowKind::Blank:
        break;
    }
  }
}

bool ToggleOverviewRow(std::vector<TOverviewRow>& rows, int row) {
  if (row < 0 || row >= int(rows.size()) || rows[row].Kind != OverviewRowKind::Account)
    return false;
  rows[row].Included = !rows[row].Included;
  SumOverview(rows);
  return true;
}
