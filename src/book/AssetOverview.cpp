#include "book/AssetOverview.h"

#include <QHash>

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
  std::vector<std::pair<QString, TMoney>> balances;
  for (const TKonto* konto : konten)
    if (konto && konto->csvlKonto)
      balances.emplace_back(konto->KontoName, BalanceToday(*konto->csvlKonto, today));

  std::vector<TOverviewRow> rows;
  auto group = [&](const QString& head, bool credit) {
    rows.push_back({OverviewRowKind::Head, head, {}, true});
    for (const auto& [name, balance] : balances)
      if (credit ? balance > TMoney() : balance < TMoney())
        rows.push_back({OverviewRowKind::Account, name, balance, true});
    rows.push_back({OverviewRowKind::Sum, OverviewSum, {}, true});
    rows.push_back({});
  };
  group(OverviewCredit, true);
  group(OverviewDebt, false);
  rows.push_back({OverviewRowKind::Saldo, OverviewSaldo, {}, true});
  SumOverview(rows);
  return rows;
}

void KeepOverviewChoices(std::vector<TOverviewRow>& rows, const std::vector<TOverviewRow>& previous) {
  // Of accounts of one name (an older file), the n-th row keeps the choice of the n-th before.
  QHash<QString, int> seen;
  for (TOverviewRow& row : rows) {
    if (row.Kind != OverviewRowKind::Account)
      continue;
    int same = seen[row.Name]++;
    for (const TOverviewRow& old : previous)
      if (old.Kind == OverviewRowKind::Account && old.Name == row.Name && same-- == 0) {
        row.Included = old.Included;
        break;
      }
  }
  SumOverview(rows);
}

void SumOverview(std::vector<TOverviewRow>& rows) {
  TMoney group, total;
  for (TOverviewRow& row : rows) {
    switch (row.Kind) {
      case OverviewRowKind::Head:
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
