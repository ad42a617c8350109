/*
 * Supplies the column sets of the main window's lists and works out their pixel widths. Each set
 * is a static table, built on the first call and handed out by reference; StartWidths turns one
 * into the plain width vector that the layout functions then change in place.
 * LayoutFlexibleColumns fits three adjacent text columns into the window and leaves a division by
 * content to ShareByContent, while SqueezeAmountColumns takes pixels from the columns that
 * IsAmountColumn knows by caption. Widths and columns are matched by index alone, so both vectors
 * must keep the same order.
 */
#include "book/ListColumns.h"

#include <QStringList>
#include <algorithm>

#include "book/BookingFields.h"
#include "store/FieldNames.h"

const QVector<TListColumn>& BookingListColumns() {
  static const QVector<TListColumn> columns = [] {
    QVector<TListColumn> list;
    for (const TBookingField* f : BookingFieldsBy(&TBookingField::Column))
      list.push_back({f->Name, f->Width});
    return list;
  }();
  return columns;
}

const QVector<TListColumn>& PaymentListColumns() {
  static const QVector<TListColumn> columns = {{"Monat", 55},
                                               {Field::Datum, 80},
                                               {Field::Person, 80},
                                               {Field::Buchungstext, 210},
                                               {Field::Kategorie, 100},
                                               {Field::Empfaenger, 100},
                                               {Field::Ein, 80},
                                               {Field::Aus, 80},
                                               {Field::Wiederholung, 100},
                                               {Field::Jahresbetrag, 50}};
  return columns;
}

const QVector<TListColumn>& DueListColumns() {
  static const QVector<TListColumn> columns = {
      {Field::Datum, 80},      {Field::Person, 80},      {Field::Buchungstext, 210},
      {Field::Kategorie, 210}, {Field::Empfaenger, 200}, {Field::Ein, 80},
      {Field::Aus, 80}};
  return columns;
}

const QVector<TListColumn>& MonthPlanColumns() {
  static const QVector<TListColumn> columns = {{"Monat", 55},
                                               {Field::Datum, 80},
                                               {Field::Person, 80},
                                               {Field::Buchungstext, 210},
                                               {Field::Kategorie, 210},
                                               {Field::Empfaenger, 200},
                                               {Field::Ein, 80},
                                               {Field::Aus, 80},
                                               {Field::Wiederholung, 120},
                                               {"Monatsbetrag", 100}};
  return columns;
}

QVector<int> StartWidths(const QVector<TListColumn>& columns) {
  QVector<int> widths;
  for (const TListColumn& c : columns) widths << c.Width;
  return widths;
}

// The caption must match exactly, case included: pass the bare field name, not a header text with
// " €" appended.
bool IsAmountColumn(const QString& caption) {
  // The booking's amounts, and those of the evaluation and the planned payments.
  static const QStringList amounts = BookingFieldNames(&TBookingField::Column, &TBookingField::Amount) +
                                     QStringList{"Netto", Field::Jahresbetrag};
  return amounts.contains(caption);
}

bool IsEuroColumn(const QString& caption) {
  static const QStringList euro = BookingFieldNames(&TBookingField::Column, &TBookingField::Euro);
  return euro.contains(caption);
}

void LayoutFlexibleColumns(QVector<int>& widths, int width, int firstFlexible, bool ShowEmpf, bool hidePayee,
                           int scrollBarWidth, const QVector<int>& contentWidths) {
  // All three columns must exist even with ShowEmpf off, because the third is still left out of
  // the sum below and may be set to 0. Otherwise the widths stay as they are.
  if (firstFlexible < 0 || firstFlexible + 3 > widths.size())
    return;
  const int n = ShowEmpf ? 3 : 2;
  int others = 0;
  for (int c = 0; c < widths.size(); ++c)
    if (c < firstFlexible || c >= firstFlexible + 3)
      others += widths[c];
  const int free = width - others - scrollBarWidth + 2;
  // contentWidths is indexed like widths, so the slice starts at firstFlexible; a vector too short
  // for it, such as the empty default, leads to the even split. The stretch index 0 counts within
  // the slice and so means column firstFlexible.
  if (contentWidths.size() >= firstFlexible + n) {
    const QVector<int> shares = ShareByContent(contentWidths.mid(firstFlexible, n), free, 0);
    for (int i = 0; i < n; ++i) widths[firstFlexible + i] = shares[i];
  } else {
    // With free = 685 and three columns, 685 / 3 = 228: the first two get 222 and the third 228. A
    // negative free ends at 0 through std::max.
    widths[firstFlexible] = std::max(0, free / n - 6);
    widths[firstFlexible + 1] = std::max(0, free / n - 6);
    if (ShowEmpf)
      widths[firstFlexible + 2] = std::max(0, free / n);
  }
  if (!ShowEmpf && hidePayee)
    widths[firstFlexible + 2] = 0;
}

QVector<int> ShareByContent(const QVector<int>& wanted, int room, int stretch) {
  const int n = wanted.size();
  QVector<int> shares(n, 0);
  room = std::max(0, room);
  int needed = 0;
  for (int w : wanted) needed += std::max(0, w);
  if (needed <= room) {
    for (int i = 0; i < n; ++i) shares[i] = std::max(0, wanted[i]);
    // A stretch outside the columns, such as -1, leaves the surplus undistributed.
    if (stretch >= 0 && stretch < n)
      shares[stretch] += room - needed;
    return shares;
  }
  // Narrowest first: each gets what it needs up to an even share of what the others left.
  QVector<int> order(n);
  // Only indexes are sorted, so each share can be written back to its column's own place.
  for (int i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return wanted[a] < wanted[b]; });
  int left = room;
  for (int k = 0; k < n; ++k) {
    const int i = order[k];
    // Wanted 50, 300 and 200 with room for 400: 50 fits below 400 / 3 = 133, which leaves 350; 200
    // is cut to 350 / 2 = 175, and 300 gets the remaining 175. The last column divides by 1, so
    // what integer division dropped goes to it.
    const int even = left / (n - k);
    shares[i] = std::clamp(wanted[i], 0, even);
    left -= shares[i];
  }
  return shares;
}

void SqueezeAmountColumns(QVector<int>& widths, const QVector<TListColumn>& columns, int width,
                          int minWidth) {
  int excess = -width;
  for (int w : widths) excess += w;
  // A column that reaches minWidth gives less than its share, so further passes spread the rest
  // over the others. Excess 100 on amounts of 80, 80 and 120 with minWidth 50: the first pass cuts
  // 30, 30 and 33, the second takes the last 7 from the third column. Each pass cuts at least one
  // pixel, so the loop ends.
  while (excess > 0) {
    QVector<int> shrinkable;
    for (int c = 0; c < widths.size() && c < columns.size(); ++c)
      if (IsAmountColumn(columns[c].Caption) && widths[c] > minWidth)
        shrinkable << c;
    // Every amount column is at its minimum: the list stays wider than the window.
    if (shrinkable.isEmpty())
      return;
    // At least 1, or an excess smaller than the number of columns would give a share of 0 and the
    // loop would not end.
    const int share = std::max(1, excess / int(shrinkable.size()));
    for (int c : shrinkable) {
      const int cut = std::min({share, widths[c] - minWidth, excess});
      widths[c] -= cut;
      excess -= cut;
    }
  }
}
