#pragma once
// The printed pages: four table layouts (booking list, planned payments, asset overview, search
// result) that run over as many pages as their rows need, and the receipt of one booking on one
// page. Everything is measured in tenths of a millimetre of the drawing area (the sheet less 15 mm
// in each direction) and drawn on a TPrintCanvas.
//
// A document is built once from its rows, counts its pages once (which row starts which page) and
// then draws any page without walking the rows before it.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "rtl/DateTime.h"

class TCSVTableList;
class TPrintCanvas;
struct SearchHit;
struct TOverviewRow;

// Print modes.
enum TPrintMode : int {
  pmBuchungsListe = 0,
  pmZahlungsListe = 2,
  pmVermoegensuebersicht = 3,
  pmGefundenListe = 4,
  pmBeleg = 5,
};

// Landscape for the lists, portrait for the asset overview and the receipt.
bool IsPortraitMode(int mode);

struct TSheet {
  int Width = 0;  // the drawing area in 0.1 mm
  int Height = 0;
};
// A4 less 15 mm each way: 1950 x 2820 upright, 2820 x 1950 across.
TSheet SheetOf(bool portrait);
// The line height: 38 on "DIN A4", otherwise 33.
int PrintLineHeight(const QString& paperFormat);

// "Ausdruck vom 04.03.2024, 09:15", and for every mode but the search result
// " (Zeitraum: 01.01.2024 bis 31.12.2024)".
QString PrintHeaderLine(int mode, TDateTime now, TDateTime from, TDateTime to);
// An amount as printed: "1234,5" -> "1.234,50 €"; empty stays empty; a text that is no stored
// amount (or lies beyond the limit every sum counts to) is printed as it stands.
QString PrintAmountText(const QString& text);
// The text cut to the width with "..." appended; unchanged when it fits. Ends at "..." alone (or
// nothing) when not even that fits.
QString FitTextWidth(const QString& text, int width, TPrintCanvas& canvas);
// The text broken into lines no wider than the width: at the stored line break #2 and at the last
// blank that fits; a word without such a blank is broken where it grows too wide.
QStringList WrapText(TPrintCanvas& canvas, const QString& text, int width);

// A table over pages. Rows count from 1; columns from 0.
struct TTableLayout {
  QString Title;
  QStringList Columns;
  QList<int> WidthsMm;
  int FirstRightColumn = 0;  // this column and the ones after it are right-aligned
  // Columns of money, which is never cut: they widen to their widest value, taking the room from
  // the text columns in SpareColumns, and only a value that still does not fit is set smaller.
  QList<int> AmountColumns;
  QList<int> SpareColumns;
  int MarginLeft = 10, MarginRight = 10, MarginTop = 10, MarginBottom = 10;  // mm
  int X0 = 100;
  int TextInset = 3;       // left-aligned text from the column's edge
  int RightBoxShrink = 6;  // the right-aligned text's box: the column less this
  int RowCount = 0;
  // Rows for which this is false are passed over (the booking list's period); empty: all print.
  std::function<bool(int row)> Printed;
  std::function<QString(int row, int column)> Cell;
  // Where set, an amount column's text before PrintAmountText (Cell is PrintAmountText of it): the
  // widths pass then formats only the largest amounts instead of every row's.
  std::function<QString(int row, int column)> AmountValue;
  std::function<bool(int row, int column)> Bold;  // empty: nothing bold
};

// How many rows a page of the layout holds: each takes one and a half lines.
int RowsPerPage(const TTableLayout& layout, TSheet sheet, int lineHeight);
// The first row of every page (element 0: page 1). Always at least one page; rows passed over take
// no room, and rows passed over after the last printed one start no page.
std::vector<int> PageFirstRows(int rowCount, int rowsPerPage, const std::function<bool(int row)>& printed);

// The receipt of one booking; a split booking's parts are listed under its text.
struct TReceiptPart {
  QString Kategorie, Person, Betrag;
};
struct TReceipt {
  QString KontoName, Bankname, BLZ, Nummer;
  QString Datum, Beleg, Buchungstext, Kategorie, Empfaenger, Person, Ein, Aus;
  QList<TReceiptPart> Parts;
};
// The receipt's booking text takes at most this many lines (a longer one ends with "…"), its
// list of parts at most this many (the last one "…" when there are more), so the amount and the
// closing rule always stay on the page.
inline constexpr int ReceiptTextLines = 16;
inline constexpr int ReceiptPartLines = 16;
// The booking at the record index of the account's table; none when the index is out of range.
std::optional<TReceipt> ReceiptOf(const TCSVTableList& konto, int index, const QString& kontoName);

// The table layouts. `today` in the program's date format.
TTableLayout BookingListLayout(const TCSVTableList& konto, bool downSort, TDateTime from, TDateTime to,
                               const QString& headerLine);
TTableLayout PaymentListLayout(const TCSVTableList& payments, bool downSort, const QString& today,
                               const QString& sumCaption);
TTableLayout SearchResultLayout(const QList<SearchHit>& hits, const QString& headerLine,
                                const QString& sumCaption);
TTableLayout OverviewLayout(const std::vector<TOverviewRow>& rows, const QString& today);

// What the preview shows and prints: one of the layouts, or one empty page.
class TPrintDocument {
 public:
  TPrintDocument() = default;  // an empty page
  TPrintDocument(int mode, TTableLayout table, const QString& paperFormat = QStringLiteral("DIN A4"));
  TPrintDocument(TReceipt receipt, const QString& today,
                 const QString& paperFormat = QStringLiteral("DIN A4"));

  int Mode() const { return mode_; }
  bool Portrait() const { return IsPortraitMode(mode_); }
  TSheet Sheet() const { return SheetOf(Portrait()); }
  int PageCount() const { return static_cast<int>(pageFirstRow_.size()); }
  const std::vector<int>& PageFirstRow() const { return pageFirstRow_; }
  const std::optional<TTableLayout>& Table() const { return table_; }

  // Draws page 1 to PageCount() (any other page draws an empty sheet).
  void DrawPage(TPrintCanvas& canvas, int page) const;
  // The table's column widths in 0.1 mm as printed: WidthsMm with the amount columns widened to
  // their widest printed value. Measured over all printed rows on the first call and kept (every
  // canvas the document is drawn on measures text alike).
  const std::vector<int>& ColumnWidths(TPrintCanvas& canvas) const;

 private:
  void DrawTablePage(TPrintCanvas& canvas, int page) const;
  void DrawReceipt(TPrintCanvas& canvas) const;

  int mode_ = -1;
  int lineHeight_ = 38;
  std::optional<TTableLayout> table_;
  std::optional<TReceipt> receipt_;
  QString today_;
  std::vector<int> pageFirstRow_{1};
  mutable std::vector<int> columnWidths_;
};
