#include "book/AssetOverview.h"

#include "book/BookingFacts.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"
#include "store/data.h"

qint64 BalanceToday(const TCSVTableList& konto, QDate today) {
  const qint64 now = today.toJulianDay();
  qint64 balance = 0;
  for (const TBookingFacts& f : ReadBookingFacts(konto, today))
    if (f.Day <= now)
      balance += f.Income ? f.Cents : -f.Cents;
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
  return CentsToDisplay(Cents);
}

std::vector<TOverviewRow> CalcOverview(const QList<TKonto*>& konten, QDate today) {
  std::vector<std::pair<QString, qint64>> balances;
  for (const TKonto* konto : konten)
    if (konto && konto->csvlKonto)
      balances.emplace_back(konto->KontoName, BalanceToday(*konto->csvlKonto, today));

  std::vector<TOverviewRow> rows;
  auto group = [&](const QString& head, bool credit) {
    rows.push_back({OverviewRowKind::Head, head, 0, true});
    for (const auto& [name, cents] : balances)
      if (credit ? cents > 0 : cents < 0)
        rows.push_back({OverviewRowKind::Account, name, cents, true});
    rows.push_back({OverviewRowKind::Sum, OverviewSum, 0, true});
    rows.push_back({});
  };
  group(OverviewCredit, true);
  group(OverviewDebt, false);
  rows.push_back({OverviewRowKind::Saldo, OverviewSaldo, 0, true});
  SumOverview(rows);
  return rows;
}

void KeepOverviewChoices(std::vector<TOverviewRow>& rows, const std::vector<TOverviewRow>& previous) {
  for (TOverviewRow& row : rows)
    if (row.Kind == OverviewRowKind::Account)
      for (const TOverviewRow& old : previous)
        if (old.Kind == OverviewRowKind::Account && old.Name == row.Name)
          row.Included = old.Included;
  SumOverview(rows);
}

void SumOverview(std::vector<TOverviewRow>& rows) {
  qint64 group = 0, total = 0;
  for (TOverviewRow& row : rows) {
    switch (row.Kind) {
      case OverviewRowKind::Head:
        group = 0;
        break;
      case OverviewRowKind::Account:
        if (row.Included)
          group += row.Cents;
        break;
      case OverviewRowKind::Sum:
        row.Cents = group;
        total += group;
        break;
      case OverviewRowKind::Saldo:
        row.Cents = total;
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
