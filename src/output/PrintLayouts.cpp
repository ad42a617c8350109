/*
 * Turns tables, search hits, overview rows and single bookings into pages on a TPrintCanvas. The
 * layout functions describe a table through columns, widths and callbacks that deliver a cell's
 * text on demand; TPrintDocument divides the rows into pages when it is built and draws one page
 * at a time. Lengths are tenths of a millimetre, except the margins and the WidthsMm values, and
 * printed rows count from 1. RowsPerPage and DrawTablePage must advance by the same row height, or
 * rows run over the bottom rule. Text that does not fit is shortened, while amounts get wider
 * columns or a smaller font.
 */
#include "output/PrintLayouts.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "book/AssetOverview.h"
#include "book/BookingFields.h"
#include "book/BookingIndex.h"
#include "book/BookingSearch.h"
#include "book/SplitBooking.h"
#include "output/InfoWindows.h"
#include "output/PrintCanvas.h"
#include "rtl/Clock.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

constexpr int kTitleHeight = 40;
constexpr int kAmountGap = 20;  // 2 mm
// Cells that are cut end with three dots; a booking text or split list that goes on ends with the
// single character.
const QString kEllipsis = QStringLiteral("...");
const QString kGoesOn = QStringLiteral("…");

// Read as UTF-8 because a caption can hold an umlaut, as "Empfänger" does.
QStringList ColumnList(const char* names) {
  return QString::fromUtf8(names).split(QLatin1Char('@'));
}

QList<int> WidthList(const char* widths) {
  QList<int> out;
  for (const QString& w : QString::fromLatin1(widths).split(QLatin1Char('@'))) out << w.toInt();
  return out;
}

// A stored value on one line: its line breaks and tabs become blanks (a tab would jump to the
// painter's next tab stop, over the columns beside it).
QString OneLine(QString value) {
  return value.replace(SepLine, QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
}

// A line of text that goes on: it ends with "…", within the width.
QString EndedShort(QString line, int width, TPrintCanvas& canvas) {
  while (!line.isEmpty() && canvas.TextWidth(line + kGoesOn) > width) line.chop(1);
  // Even when nothing of the line is left, the mark itself is returned, so the reader still sees
  // that text is missing.
  return line + kGoesOn;
}

// The cells of a table's sorted view, in the order of its list, as the printed columns name them.
TTableLayout SortedViewLayout(const TCSVTableList& table, bool downSort, const QStringList& columns,
                              const QStringList& amountColumns) {
  TTableLayout layout;
  layout.Columns = columns;
  layout.RowCount = table.SortList().Count();
  // Held by shared pointers because the callbacks outlive this function and are copied along with
  // the layout; the copies share one list.
  auto defs = std::make_shared<std::vector<const TCSVFieldDef2*>>();
  auto amounts = std::make_shared<std::vector<bool>>();
  for (const QString& name : columns) {
    defs->push_back(table.FieldDef(name));
    amounts->push_back(amountColumns.contains(name));
  }
  // The callbacks keep a plain pointer to the table and the row count of this moment. The table
  // must outlive the layout, and its sorted list must stay as it is until the last page is drawn.
  const TCSVTableList* source = &table;
  const int count = layout.RowCount;
  layout.AmountValue = [source, count, downSort, defs](int row, int column) {
    // Printed rows count from 1, while BillRowToIndex is handed them counted from 0.
    const int record = source->SortList().Objects(BillRowToIndex(row - 1, count, downSort));
    return OneLine(source->FieldValue((*defs)[column], record));
  };
  // Cell builds on AmountValue: that one gives the value as read, this one the amount in its
  // printed form. WidenAmountColumns uses the first to avoid formatting every row.
  layout.Cell = [value = layout.AmountValue, amounts](int row, int column) {
    const QString text = value(row, column);
    return (*amounts)[column] ? PrintAmountText(text) : text;
  };
  return layout;
}

// The first row from `row` on that is printed; rowCount + 1 when none is left.
int NextPrinted(int row, int rowCount, const std::function<bool(int row)>& printed) {
  while (row <= rowCount && printed && !printed(row)) ++row;
  return row;
}

// The four margins are in millimetres and are multiplied by 10 where they are used; x0 is already
// in tenths.
void SetMargins(TTableLayout& layout, int left, int right, int top, int bottom, int x0) {
  layout.MarginLeft = left;
  layout.MarginRight = right;
  layout.MarginTop = top;
  layout.MarginBottom = bottom;
  layout.X0 = x0;
}

// Whether every digit is as wide as "0" in the list's font, plain and bold: then a printed amount's
// width depends only on where its digits are. Single digits, as a run of one digit is kerned in
// some fonts ("11"); measured in a font ten times as large too, so that a difference below the
// unit shows.
bool DigitsShareOneWidth(TPrintCanvas& canvas, int lineHeight) {
  for (const int height : {lineHeight, lineHeight * 10})
    for (const bool bold : {false, true}) {
      // The canvas is left in whichever font was measured last, so a caller has to set its own
      // before it measures or draws.
      canvas.SetFont(height, bold);
      const int zero = canvas.TextWidth(QStringLiteral("0"));
      for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (canvas.TextWidth(QString(QChar(digit))) != zero)
          return false;
    }
  return true;
}

// The shape of a printed amount, every digit a "0"; false for a text with other characters.
bool DigitShape(QString& text) {
  // "1.234,50 €" becomes "0.000,00 €". The text is changed in place, so after a false result it
  // may be partly overwritten.
  for (QChar& ch : text) {
    if (ch.isDigit())
      ch = u'0';
    else if (!QStringView(u".,- €").contains(ch))
      return false;
  }
  return true;
}

// The room a right-aligned value has in a column of the width.
int ValueRoom(const TTableLayout& t, int width) {
  // At least 6 is kept free. In the asset overview a column of 250 with a shrink of 30 leaves 220
  // for the value.
  return width - std::max(6, t.RightBoxShrink);
}

// Shares `amount` out over the columns in proportion to their weights; the rounding goes to the
// last column with a weight.
std::vector<int> Shares(int amount, const QList<int>& columns, const std::vector<int>& weights) {
  // An amount of 10 over three equal weights gives 3, 3 and 4, so the shares add up to the amount
  // exactly. With no weight above zero all shares stay 0 and nothing is divided.
  std::vector<int> shares(weights.size(), 0);
  qint64 total = 0;
  int last = -1;
  for (const int k : columns)
    if (weights[k] > 0) {
      total += weights[k];
      last = k;
    }
  int given = 0;
  for (const int k : columns)
    if (weights[k] > 0 && k != last) {
      // Multiplied as 64-bit, since the product of two lengths could exceed an int before the
      // division.
      shares[k] = static_cast<int>(qint64(amount) * weights[k] / total);
      given += shares[k];
    }
  if (last >= 0)
    shares[last] = amount - given;
  return shares;
}

// The columns' widths with every amount column as wide as its widest printed value needs, as far
// as the spare text columns can give room: each down to half its width, never below its title.
std::vector<int> WidenAmountColumns(const TTableLayout& t, TPrintCanvas& canvas, int lineHeight) {
  std::vector<int> widths;
  for (int k = 0; k < t.Columns.size(); ++k) widths.push_back(t.WidthsMm.value(k) * 10);
  if (t.AmountColumns.isEmpty())
    return widths;
  const bool evenDigits = DigitsShareOneWidth(canvas, lineHeight);
  // Each distinct text is measured once; with even digits an amount's shape stands for all alike.
  QHash<QString, int> measured;
  const auto widthOf = [&](const QString& text, bool bold) {
    // Works on a copy, as DigitShape may alter a text it then rejects; the key falls back to the
    // untouched text in that case.
    QString shape = text;
    const bool shaped = evenDigits && DigitShape(shape);
    // The suffix keeps plain and bold widths of the same text apart.
    const QString key = (shaped ? shape : text) + (bold ? u'b' : u'n');
    auto it = measured.constFind(key);
    if (it == measured.cend()) {
      canvas.SetFont(lineHeight, bold);
      int width = canvas.TextWidth(text);
      // A kerned pair of digits ("11") makes an amount narrower than others of its shape: the
      // shape itself, all "0", stands for them too.
      if (shaped && shape != text)
        width = std::max(width, canvas.TextWidth(shape));
      it = measured.insert(key, width);
    }
    return *it;
  };
  // With even digits, of the amounts that are numbers only the largest of each sign (plain and
  // bold) needs its printed form: a larger amount never has fewer digits. Formatting every row
  // would cost far more than reading it.
  struct Largest {
    // Starting at -1 lets an amount of zero take the place. Row 0 means that no row was found, as
    // rows count from 1.
    qint64 cents = -1;
    int row = 0;
  };
  // Four places for each column: 0 plain, 1 plain's bold counterpart, 2 negative, 3 negative and
  // bold. The loop after the rows gets the bold flag back as kind % 2.
  std::vector<std::array<Largest, 4>> largest(widths.size());
  std::vector<int> widest(widths.size(), 0);
  for (int row = NextPrinted(1, t.RowCount, t.Printed); row <= t.RowCount;
       row = NextPrinted(row + 1, t.RowCount, t.Printed))
    for (const int k : t.AmountColumns) {
      const bool bold = t.Bold && t.Bold(row, k);
      // The two lists built by SortedViewLayout provide AmountValue. For the other layouts, and
      // for a value that is no number, the printed cell itself is measured below.
      if (evenDigits && t.AmountValue) {
        const QString value = t.AmountValue(row, k);
        if (value.isEmpty())
          continue;
        if (const std::optional<TMoney> amount = TMoney::FromText(value, TMoney::Form::Stored)) {
          Largest& l = largest[k][(*amount < TMoney() ? 2 : 0) + (bold ? 1 : 0)];
          if (amount->Abs().Cents() > l.cents)
            l = {amount->Abs().Cents(), row};
          continue;
        }
      }
      const QString text = t.Cell(row, k);
      if (!text.isEmpty())
        widest[k] = std::max(widest[k], widthOf(text, bold));
    }
  for (const int k : t.AmountColumns)
    for (int kind = 0; kind < 4; ++kind)
      if (largest[k][kind].row > 0)
        widest[k] = std::max(widest[k], widthOf(t.Cell(largest[k][kind].row, k), kind % 2 == 1));
  // Back to the plain line font, because the column titles measured below are drawn in it.
  canvas.SetFont(lineHeight, false);

  std::vector<int> need(widths.size(), 0), slack(widths.size(), 0);
  int deficit = 0, spare = 0;
  for (const int k : t.AmountColumns) {
    // A widened column keeps a gap before its widest value, so it does not run into the edge.
    need[k] = widest[k] > ValueRoom(t, widths[k]) ? widest[k] + kAmountGap - ValueRoom(t, widths[k]) : 0;
    deficit += need[k];
  }
  for (const int k : t.SpareColumns) {
    // A column of 460 may shrink to 230; if its title measures 240, it stops at 246 and can lend
    // 214.
    const int floor = std::max(widths[k] / 2, canvas.TextWidth(t.Columns[k]) + 6);
    slack[k] = std::max(0, widths[k] - floor);
    spare += slack[k];
  }
  // With too little spare room the whole of it is moved and shared out by need; DrawTablePage then
  // sets the amounts that still do not fit in a smaller font.
  const int moved = std::min(deficit, spare);
  if (moved == 0)
    return widths;
  const std::vector<int> given = Shares(moved, t.SpareColumns, slack);
  const std::vector<int> got = Shares(moved, t.AmountColumns, need);
  // What is given and what is got both add up to moved, so the table keeps its total width. A
  // column of 170 with 164 of room and a widest value of 180 needs 180 + 20 - 164 = 36 and becomes
  // 206 wide.
  for (size_t k = 0; k < widths.size(); ++k) widths[k] += got[k] - given[k];
  return widths;
}

}  // namespace

bool IsPortraitMode(int mode) {
  return mode == pmVermoegensuebersicht || mode == pmBeleg;
}

// A4 less 15 mm in each direction: 1950 by 2820 upright, 2820 by 1950 across.
TSheet SheetOf(bool portrait) {
  return portrait ? TSheet{2100 - 150, 2970 - 150} : TSheet{2970 - 150, 2100 - 150};
}

int PrintLineHeight(const QString& paperFormat) {
  return paperFormat == QStringLiteral("DIN A4") ? 38 : 33;
}

// In the mode pmGefundenListe no period is printed and from and to go unused.
QString PrintHeaderLine(int mode, TDateTime now, TDateTime from, TDateTime to) {
  QString line =
      QStringLiteral("Ausdruck vom ") + DateToStr(now) + QStringLiteral(", ") + TimeToStr(now).left(5);
  if (mode != pmGefundenListe)
    line += QStringLiteral(" (Zeitraum: ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), from) +
            QStringLiteral(" bis ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), to) + QStringLiteral(")");
  return line;
}

QString PrintAmountText(const QString& text) {
  if (text.isEmpty())
    return text;
  const std::optional<TMoney> amount = TMoney::FromText(text, TMoney::Form::Stored);
  // A text that cannot be read as a stored amount is printed as it stands instead of being
  // dropped.
  return amount ? amount->Text(TMoney::Style::Grouped, true) : text;
}

QString FitTextWidth(const QString& text, int width, TPrintCanvas& canvas) {
  if (text.isEmpty() || canvas.TextWidth(text) <= width)
    return text;
  // Shortens from the end until text and dots fit together. At 5 units a character and a width of
  // 30, "Buchung" becomes "Buc...".
  QString cut = text;
  while (!cut.isEmpty() && canvas.TextWidth(cut + kEllipsis) > width) cut.chop(1);
  // Where not even the dots fit, the cell stays empty so that nothing runs into the next column.
  if (cut.isEmpty() && canvas.TextWidth(kEllipsis) > width)
    return QString();
  return cut + kEllipsis;
}

// Grows a line character by character and breaks it once it is too wide. At 5 units a character
// and a width of 50, "Miete Maerz" measures 55 and becomes "Miete " and "Maerz". The canvas must
// already be in the font the text is drawn in.
QStringList WrapText(TPrintCanvas& canvas, const QString& text, int width) {
  QStringList lines;
  QString line;
  for (const QChar ch : text) {
    // A stored line break ends the line at once, and two in a row leave an empty line.
    if (ch == SepLine) {
      lines << line;
      line.clear();
      continue;
    }
    line += ch;
    if (canvas.TextWidth(line) <= width)
      continue;
    qsizetype blank = -1;
    // Searches backwards for the last blank whose left part fits. The blank stays at the end of
    // the finished line, and the rest of the word starts the next one.
    for (qsizetype i = line.size() - 1; i >= 0; --i)
      if (line[i] == QLatin1Char(' ') && canvas.TextWidth(line.left(i + 1)) < width) {
        blank = i;
        break;
      }
    if (blank >= 0) {
      lines << line.left(blank + 1);
      line = line.mid(blank + 1);
    } else {
      lines << line;
      line.clear();
    }
  }
  // The last line is added even when it is empty, so an empty text gives one empty line;
  // DrawReceipt tests for an empty text first.
  lines << line;
  return lines;
}

int RowsPerPage(const TTableLayout& layout, TSheet sheet, int lineHeight) {
  // The six line heights make room for the title and the column heads, which take 40 and three
  // line heights in DrawTablePage.
  const int area = sheet.Height - (layout.MarginTop + layout.MarginBottom) * 10 - 6 * lineHeight;
  // Must match the advance in DrawTablePage. The booking list at line height 33 has an area of
  // 1950 - 160 - 198 = 1592 and a step of 49, which gives 33 rows.
  const int step = lineHeight + lineHeight / 2;
  // Rows go on while the room used so far is below the area.
  return std::max(1, (area + step - 1) / step);
}

// Five printed rows at two a page start the pages at 1, 3 and 5. rowsPerPage must be at least 1,
// or the loop would not move on; RowsPerPage sees to that.
std::vector<int> PageFirstRows(int rowCount, int rowsPerPage, const std::function<bool(int row)>& printed) {
  std::vector<int> first;
  int row = NextPrinted(1, rowCount, printed);
  for (;;) {
    // Stored before the check for the end, so a list without printed rows still gets one page,
    // with its title and column heads but no rows.
    first.push_back(row);
    for (int slot = 0; slot < rowsPerPage && row <= rowCount; ++slot)
      row = NextPrinted(row + 1, rowCount, printed);
    if (row > rowCount)
      return first;
  }
}

std::optional<TReceipt> ReceiptOf(const TCSVTableList& konto, int index, const QString& kontoName) {
  if (index < 0 || index >= konto.DataList.Count())
    return std::nullopt;
  TReceipt r;
  r.KontoName = kontoName;
  const QString& section = KontoSection;
  r.Bankname = konto.GetSectionKeyVal(section, QStringLiteral("Bankname"), QString());
  r.BLZ = konto.GetSectionKeyVal(section, QStringLiteral("BLZ"), QString());
  r.Nummer = konto.GetSectionKeyVal(section, QStringLiteral("Nummer"), QString());
  r.Datum = konto.gfc(Field::Datum, index);
  r.Beleg = konto.gfc(Field::Beleg, index);
  r.Buchungstext = konto.gfc(Field::Buchungstext, index);
  r.Kategorie = konto.gfc(Field::Kategorie, index);
  r.Empfaenger = konto.gfc(Field::Empfaenger, index);
  r.Person = konto.gfc(Field::Person, index);
  r.Ein = konto.gfc(Field::Ein, index);
  r.Aus = konto.gfc(Field::Aus, index);
  for (const SplitPart& part : ParseSplitField(konto.gfc(Field::Splittbuchung, index, false))) {
    // A part whose amount cannot be read keeps its text unchanged on the receipt.
    const std::optional<TMoney> amount = TMoney::FromText(part.Betrag);
    r.Parts << TReceiptPart{part.Kategorie, part.Person,
                            amount ? amount->Text(TMoney::Style::Grouped, true) : part.Betrag};
  }
  return r;
}

TTableLayout BookingListLayout(const TCSVTableList& konto, bool downSort, TDateTime from, TDateTime to,
                               const QString& headerLine) {
  // The list's columns that are printed, with their widths and roles.
  QStringList columns, amounts;
  QList<int> widths, amountColumns, spareColumns;
  for (const TBookingField* f : BookingFieldsBy(&TBookingField::Column)) {
    if (f->PrintMm <= 0)
      continue;
    if (f->Amount) {
      amounts << f->Name;
      // The index is the number of columns collected so far, so the name must be appended after
      // this line. The same holds for the spare columns.
      amountColumns << columns.size();
    }
    if (f->LendsRoom)
      spareColumns << columns.size();
    columns << f->Name;
    widths << f->PrintMm;
  }
  TTableLayout layout = SortedViewLayout(konto, downSort, columns, amounts);
  layout.Title = QStringLiteral("Buchungsliste, ") + headerLine;
  layout.WidthsMm = widths;
  // The amounts close the line.
  layout.FirstRightColumn = amountColumns.value(0, columns.size());
  layout.AmountColumns = amountColumns;
  layout.SpareColumns = spareColumns;
  SetMargins(layout, 8, 5, 8, 8, 80);
  const TCSVFieldDef2* datum = konto.FieldDef(Field::Datum);
  const TCSVTableList* source = &konto;
  const int count = layout.RowCount;
  // Today is taken once, so that every booking is judged against the same day even if the pages
  // are made around midnight.
  const QDate first = ToQDate(from), last = ToQDate(to), today = TheClock().today();
  layout.Printed = [source, datum, count, downSort, first, last, today](int row) {
    const int record = source->SortList().Objects(BillRowToIndex(row - 1, count, downSort));
    const QDate date = BookingDate(source->FieldValue(datum, record), today);
    // Both ends of the period belong to it. Bookings outside are skipped by NextPrinted and use up
    // no room on the page.
    return date >= first && date <= last;
  };
  return layout;
}

TTableLayout PaymentListLayout(const TCSVTableList& payments, bool downSort, const QString& today,
                               const QString& sumCaption) {
  TTableLayout layout =
      SortedViewLayout(payments, downSort,
                       {Field::Beleg, Field::Datum, Field::Buchungstext, Field::Kategorie, Field::Empfaenger,
                        Field::Ein, Field::Aus, Field::Wiederholung, Field::Jahresbetrag},
                       {Field::Ein, Field::Aus, Field::Jahresbetrag});
  layout.Title = QStringLiteral("Zahlungsliste, Ausdruck vom ") + today + QStringLiteral(", ") + sumCaption;
  layout.WidthsMm = WidthList("10@20@46@52@44@17@17@27@20");
  // Columns from 5 on are right-aligned. Column 7, the repetition, is among them without being an
  // amount, so it is shortened like other text instead of being set smaller.
  layout.FirstRightColumn = 5;
  layout.AmountColumns = {5, 6, 8};
  layout.SpareColumns = {2, 3, 4};
  SetMargins(layout, 10, 0, 10, 10, 100);
  return layout;
}

TTableLayout SearchResultLayout(const QList<SearchHit>& hits, const QString& headerLine,
                                const QString& sumCaption) {
  TTableLayout layout;
  layout.Title = QStringLiteral("Suchergebnis, ") + headerLine + QStringLiteral(", Betrag: ") + sumCaption;
  layout.Columns = ColumnList("Beleg@Datum@Person@Buchungstext@Kategorie@Empfänger@Ein@Splitt");
  layout.WidthsMm = WidthList("10@20@20@58@55@53@17@10");
  // The amount and the split mark; the payee reads from the left like every other text.
  layout.FirstRightColumn = 6;
  layout.AmountColumns = {6};
  layout.SpareColumns = {2, 3, 4, 5};
  SetMargins(layout, 10, 10, 10, 10, 100);
  layout.RowCount = hits.size();
  // Holds its own copy of the hits, so the layout stays usable when the caller's list changes or
  // goes away, unlike the layouts of a sorted view.
  auto rows = std::make_shared<const QList<SearchHit>>(hits);
  layout.Cell = [rows](int row, int column) {
    const QString text = OneLine(SearchCellText((*rows)[row - 1], column));
    return column == 6 ? PrintAmountText(text) : text;
  };
  return layout;
}

TTableLayout OverviewLayout(const std::vector<TOverviewRow>& rows, const QString& today) {
  TTableLayout layout;
  layout.Title = QStringLiteral("Vermögensübersicht, Ausdruck vom ") + today;
  layout.Columns = ColumnList("Berechnet@Konto@Betrag");
  layout.WidthsMm = WidthList("20@130@25");
  layout.FirstRightColumn = 2;
  layout.AmountColumns = {2};
  layout.SpareColumns = {1};
  SetMargins(layout, 10, 0, 10, 10, 100);
  layout.TextInset = 5;
  // The right-aligned box starts 3 inside the column and is 250 - 30 = 220 wide, so amounts end 27
  // before the column's edge.
  layout.RightBoxShrink = 30;
  layout.RowCount = static_cast<int>(rows.size());
  // A copy of the rows shared by both callbacks, so that neither depends on the caller's vector.
  auto source = std::make_shared<const std::vector<TOverviewRow>>(rows);
  layout.Cell = [source](int row, int column) {
    const TOverviewRow& r = (*source)[row - 1];
    if (column == 0)
      return r.IncludedText();
    if (column == 1)
      return OneLine(r.Name);
    const QString amount = r.AmountText();
    // A row without an amount stays empty instead of showing a lone euro sign.
    return amount.isEmpty() ? amount : amount + QStringLiteral(" €");
  };
  // The group heads and the balance stand out, and so do the sums.
  layout.Bold = [source](int row, int column) {
    const OverviewRowKind kind = (*source)[row - 1].Kind;
    if (column == 1)
      return kind == OverviewRowKind::Head || kind == OverviewRowKind::Saldo;
    return column == 2 && (kind == OverviewRowKind::Sum || kind == OverviewRowKind::Saldo);
  };
  return layout;
}

// ---------------------------------------------------------------- the document

TPrintDocument::TPrintDocument(int mode, TTableLayout table, const QString& paperFormat)
    : mode_(mode), lineHeight_(PrintLineHeight(paperFormat)), table_(std::move(table)) {
  // Pages are fixed here from the rows printed at this moment. If the source changed later, the
  // stored starts would no longer fit its rows.
  pageFirstRow_ =
      PageFirstRows(table_->RowCount, RowsPerPage(*table_, Sheet(), lineHeight_), table_->Printed);
}

TPrintDocument::TPrintDocument(TReceipt receipt, const QString& today, const QString& paperFormat)
    : mode_(pmBeleg),
      lineHeight_(PrintLineHeight(paperFormat)),
      receipt_(std::move(receipt)),
      today_(today) {}

// Pages count from 1, and a receipt has just the one. A page that does not exist leaves the
// preview white and draws nothing on a printer, whose page starts white.
void TPrintDocument::DrawPage(TPrintCanvas& canvas, int page) const {
  if (table_ && page >= 1 && page <= PageCount()) {
    DrawTablePage(canvas, page);
  } else if (receipt_ && page == 1) {
    DrawReceipt(canvas);
  } else if (!canvas.IsPrinter()) {
    canvas.Fill(QRect(0, 0, Sheet().Width, Sheet().Height));
  }
}

const std::vector<int>& TPrintDocument::ColumnWidths(TPrintCanvas& canvas) const {
  // Measured with the first canvas that asks and then kept, so later pages and other canvases use
  // the same columns. Measuring may change the canvas's font, so callers set theirs afterwards.
  if (columnWidths_.empty() && table_)
    columnWidths_ = WidenAmountColumns(*table_, canvas, lineHeight_);
  return columnWidths_;
}

void TPrintDocument::DrawTablePage(TPrintCanvas& canvas, int page) const {
  const TTableLayout& t = *table_;
  const TSheet sheet = Sheet();
  const int h = lineHeight_;
  if (!canvas.IsPrinter())
    canvas.Fill(QRect(0, 0, sheet.Width, sheet.Height));
  const int xRight = sheet.Width - (t.MarginLeft + t.MarginRight) * 10;
  const int yBottom = sheet.Height - t.MarginBottom * 10;

  int y = t.MarginTop * 10;
  canvas.SetFont(kTitleHeight, false);
  canvas.Text(t.X0, y, t.Title);
  y += kTitleHeight;
  canvas.Line(t.X0, y, xRight, y);
  // Kept for the vertical rules, which are drawn last and run from here down to the bottom rule.
  const int top = y;
  y += h;
  const std::vector<int>& widths = ColumnWidths(canvas);
  canvas.SetFont(h, false);
  int x = t.X0;
  for (int k = 0; k < t.Columns.size(); ++k) {
    canvas.Text(x + 3, y, t.Columns[k]);
    x += widths[k];
  }
  y += h;
  canvas.Line(t.X0, y, xRight, y);
  y += h;

  int row = NextPrinted(pageFirstRow_[page - 1], t.RowCount, t.Printed);
  const int rows = RowsPerPage(t, sheet, h);
  for (int slot = 0; slot < rows && row <= t.RowCount; ++slot) {
    x = t.X0;
    for (int k = 0; k < t.Columns.size(); ++k) {
      const int width = widths[k];
      const bool bold = t.Bold && t.Bold(row, k);
      // Set before the cell is measured, because a bold text can be wider than a plain one.
      canvas.SetFont(h, bold);
      QString text = t.Cell(row, k);
      if (t.AmountColumns.contains(k)) {
        // Money is never cut: what the widened column still cannot hold is set smaller.
        const int room = ValueRoom(t, width);
        // Goes down one unit at a time and stops at 2 even if the text is still too wide. The box
        // below takes its height from the font reached here.
        for (int fh = h - 1; fh > 1 && canvas.TextWidth(text) > room; --fh) canvas.SetFont(fh, bold);
      } else {
        text = FitTextWidth(text, width - 6, canvas);
      }
      if (k < t.FirstRightColumn)
        canvas.Text(x + t.TextInset, y, text);
      else
        canvas.TextRight(QRect(x + 3, y, width - t.RightBoxShrink, canvas.FontHeight()), text);
      x += width;
    }
    // Undoes a bold or reduced font before the next row, and before the page number after the last
    // one.
    canvas.SetFont(h, false);
    y += h;
    // The next row is looked up before the rule is drawn, so the last printed row of the list gets
    // none, while the last row of a full page does if the list continues.
    row = NextPrinted(row + 1, t.RowCount, t.Printed);
    if (row <= t.RowCount)
      canvas.Line(t.X0, y + 2, xRight, y + 2);
    y += h / 2;
  }

  x = t.X0;
  for (int k = 0; k < t.Columns.size(); ++k) {
    canvas.Line(x, top, x, yBottom);
    x += widths[k];
  }
  // The right edge comes from the sheet and the margins, not from the column widths, so room left
  // over widens the last column's frame.
  canvas.Line(xRight, top, xRight, yBottom);
  canvas.Line(t.X0, yBottom, xRight, yBottom);
  canvas.Text(t.X0, yBottom + 20, QStringLiteral("Seite ") + QString::number(page));
}

void TPrintDocument::DrawReceipt(TPrintCanvas& canvas) const {
  const TReceipt& r = *receipt_;
  const TSheet sheet = Sheet();
  const int h = lineHeight_;
  const int x0 = 100;
  // With the upright sheet W is 1800, so the rules run from 100 to 1900.
  const int W = sheet.Width - 150;
  const int label = x0 + 3, value = x0 + 300;
  if (!canvas.IsPrinter())
    canvas.Fill(QRect(0, 0, sheet.Width, sheet.Height));
  auto line = [&](int y) { canvas.Line(x0, y, x0 + W, y); };
  auto heading = [&](int y, const QString& text) {
    canvas.SetFont(h, true);
    canvas.Text(label, y, text);
    canvas.SetFont(h, false);
  };
  // Moves y on for the caller. Two lines leave one blank line below the entry, three leave two.
  auto entry = [&](int& y, const QString& caption, const QString& text, int lines) {
    canvas.Text(label, y, caption);
    canvas.Text(value, y, text);
    y += lines * h;
  };

  int y = 100;
  // The date's box starts at W - 310 = 1490 and is 410 wide, which ends it at 1900.
  canvas.SetFont(kTitleHeight, true);
  // The program as "Info über..." names it.
  canvas.Text(x0, y, QStringLiteral("Belegausdruck ") + AboutProductName(ProgTitle) + u' ');
  // Ends where the rule below it ends, whatever the date's width.
  canvas.TextRight(QRect(W - 310, y, x0 + 310, kTitleHeight), QStringLiteral("Ausdruck vom ") + today_);
  y += kTitleHeight;
  line(y);
  y += 2 * h;
  canvas.SetFont(h, false);

  heading(y, QStringLiteral("KONTODATEN"));
  y += h;
  line(y);
  y += h;
  entry(y, QStringLiteral("Kontoname: "), r.KontoName, 2);
  // Bank details that are missing take no room; the entries below move up.
  if (!r.Bankname.isEmpty())
    entry(y, QStringLiteral("Bankname: "), r.Bankname, 2);
  if (!r.BLZ.isEmpty())
    entry(y, QStringLiteral("Bankleitzahl: "), r.BLZ, 2);
  if (!r.Nummer.isEmpty())
    entry(y, QStringLiteral("Kontonummer: "), r.Nummer, 2);

  y += h;
  heading(y, QStringLiteral("BUCHUNGSDATEN"));
  y += h;
  line(y);
  y += h;
  entry(y, QStringLiteral("Buchungsdatum: "), r.Datum, 2);
  entry(y, QStringLiteral("Belegnummer: "), r.Beleg, 2);
  canvas.Text(label, y, QStringLiteral("Buchungstext: "));
  // The text's box has a fixed height, whatever the text's length.
  QStringList lines;
  if (!r.Buchungstext.isEmpty())
    lines = WrapText(canvas, QString(r.Buchungstext).replace(u'\t', u' '), W - 400);
  if (lines.size() > ReceiptTextLines) {
    // Cut to the permitted number of lines first, then the last one is shortened until the mark
    // fits behind it.
    lines = lines.mid(0, ReceiptTextLines);
    lines.last() = EndedShort(lines.last(), W - 400, canvas);
  }
  for (int k = 0; k < lines.size(); ++k) canvas.Text(value, y + k * h, lines[k]);
  y += static_cast<int>(lines.size()) * h + h;
  if (!r.Parts.isEmpty()) {
    canvas.Text(label, y, QStringLiteral("Aufteilung: "));
    // Category, person and amount start at 400, 1100 and 1500. The category gets 680 and the
    // person 380, which leaves a gap of 20 before the next column.
    const int person = value + 700, amountRight = x0 + W;
    for (int k = 0; k < r.Parts.size() && k < ReceiptPartLines; ++k) {
      const TReceiptPart& part = r.Parts[k];
      // The last permitted line shows the mark only when more parts exist than lines; a list that
      // fits exactly prints its last part there.
      if (k + 1 == ReceiptPartLines && r.Parts.size() > ReceiptPartLines) {
        canvas.Text(value, y, kGoesOn);
      } else {
        canvas.Text(value, y, FitTextWidth(OneLine(part.Kategorie), person - value - 20, canvas));
        canvas.Text(person, y, FitTextWidth(OneLine(part.Person), 380, canvas));
        canvas.TextRight(QRect(amountRight - 400, y, 400, h), part.Betrag);
      }
      y += h;
    }
    y += h;
  }
  entry(y, QStringLiteral("Kategorie: "), OneLine(r.Kategorie), 2);
  entry(y, QStringLiteral("Empfänger: "), OneLine(r.Empfaenger), 2);
  // Both branches leave three line heights between the last entry and the next heading, whether a
  // person is named or not.
  if (!r.Person.isEmpty())
    entry(y, QStringLiteral("Person: "), OneLine(r.Person), 3);
  else
    y += h;

  heading(y, QStringLiteral("BETRAG"));
  y += h;
  line(y);
  y += h;
  const bool income = !r.Ein.isEmpty();
  canvas.Text(label, y, income ? QStringLiteral("Einnahme: ") : QStringLiteral("Ausgabe: "));
  // A booking with neither amount is printed as an expense of 0.
  const QString amount = income ? r.Ein : r.Aus.isEmpty() ? QStringLiteral("0") : r.Aus;
  canvas.SetFont(h, true);
  canvas.Text(value, y, PrintAmountText(amount));
  canvas.SetFont(h, false);
  // The closing rule has a fixed place near the foot, 2720 on this sheet, however far the entries
  // reach.
  line(sheet.Height - 100);
}
