#pragma once
// The columns of the main window's lists (caption = the field shown, start width in pixels) and
// how their flexible columns share the width of the window.

#include <QString>
#include <QVector>

struct TListColumn {
  QString Caption;
  int Width;
};

// The booking list's columns come from the table of booking fields (BookingFields.h): "Beleg" 65,
// "Datum" 80, "Person" 80, "Buchungstext" 210, "Kategorie" 210, "Empfänger" 200, "Ein" 80, "Aus" 80,
// "Bestand" 120.
const QVector<TListColumn>& BookingListColumns();  // sghc1
const QVector<TListColumn>& PaymentListColumns();  // sghc2
const QVector<TListColumn>& DueListColumns();      // sghc3
const QVector<TListColumn>& MonthPlanColumns();    // sgHCMonth
QVector<int> StartWidths(const QVector<TListColumn>& columns);

// Columns whose values are amounts: right-aligned, shown with thousands separators.
bool IsAmountColumn(const QString& caption);
// Columns whose header caption is followed by " €".
bool IsEuroColumn(const QString& caption);

// The three flexible columns from `firstFlexible` ("Buchungstext", "Kategorie", "Empfänger") share
// what the other columns and the scroll bar leave of `width`. Without `contentWidths` the first
// two get a third (half when ShowEmpf is off) less 6 pixels, the third a third. With the widths
// the columns' texts need (one per column of the list), they share the room by content
// (ShareByContent), the text column "Buchungstext" taking what is left over. With ShowEmpf off
// the payee column gets width 0 when `hidePayee`, else keeps its width. No width goes below 0 in
// a narrow window.
void LayoutFlexibleColumns(QVector<int>& widths, int width, int firstFlexible, bool ShowEmpf, bool hidePayee,
                           int scrollBarWidth, const QVector<int>& contentWidths = {});

// Shares `room` among columns that need `wanted` pixels each. When all fit, each gets what it
// needs and column `stretch` also takes what is left. When they do not, the narrower ones still
// get theirs and the wider ones share the rest evenly: no text is cut while another column has
// room to spare. No width goes below 0.
QVector<int> ShareByContent(const QVector<int>& wanted, int room, int stretch);

// When the columns together are wider than width, the amount columns give up the excess, evenly
// and none below minWidth: their values are then shortened on the right (the sign stays) instead
// of being cut off at the list's edge.
void SqueezeAmountColumns(QVector<int>& widths, const QVector<TListColumn>& columns, int width, int minWidth);
