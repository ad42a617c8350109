#include "output/PrintLayouts.h"

#include <QDate>
#include <algorithm>
#include <memory>

#include "dialogs/BookingSearch.h"
#include "ledger/AssetOverview.h"
#include "ledger/BookingIndex.h"
#include "output/PrintCanvas.h"
#include "platform/Clock.h"
#include "rtl/Numbers.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"

namespace {

constexpr int kTitleHeight = 40;
const QString kEllipsis = QStringLiteral("...");

QStringList ColumnList(const char* names) {
  return QString::fromUtf8(names).split(QLatin1Char('@'));
}

QList<int> WidthList(const char* widths) {
  QList<int> out;
  for (const QString& w : QString::fromLatin1(widths).split(QLatin1Char('@'))) out << w.toInt();
  return out;
}

// A stored value on one line: its line breaks become blanks.
QString OneLine(QString value) {
  return value.replace(SepLine, QLatin1Char(' '));
}

// A cell cut to its column; an amount too wide with its currency loses the currency before any
// of its digits.
QString FitCell(const QString& text, int width, TPrintCanvas& canvas) {
  const QString currency = QStringLiteral(" €");
  if (text.endsWith(currency) && canvas.TextWidth(text) > width)
    return FitTextWidth(text.chopped(currency.size()), width, canvas);
  return FitTextWidth(text, width, canvas);
}

// The cells of a table's sorted view, in the order of its list, as the printed columns name them.
TTableLayout SortedViewLayout(const TCSVTableList& table, bool downSort, const QStringList& columns,
                              const QStringList& amountColumns) {
  TTableLayout layout;
  layout.Columns = columns;
  layout.RowCount = table.SortList().Count();
  auto defs = std::make_shared<std::vector<const TCSVFieldDef2*>>();
  auto amounts = std::make_shared<std::vector<bool>>();
  for (const QString& name : columns) {
    defs->push_back(table.FieldDef(name));
    amounts->push_back(amountColumns.contains(name));
  }
  const TCSVTableList* source = &table;
  const int count = layout.RowCount;
  layout.Cell = [source, count, downSort, defs, amounts](int row, int column) {
    const int record = source->SortList().Objects(BillRowToIndex(row - 1, count, downSort));
    const QString value = OneLine(source->FieldValue((*defs)[column], record));
    return (*amounts)[column] ? PrintAmountText(value) : value;
  };
  return layout;
}

// The first row from `row` on that is printed; rowCount + 1 when none is left.
int NextPrinted(int row, int rowCount, const std::function<bool(int row)>& printed) {
  while (row <= rowCount && printed && !printed(row)) ++row;
  return row;
}

void SetMargins(TTableLayout& layout, int left, int right, int top, int bottom, int x0) {
  layout.MarginLeft = left;
  layout.MarginRight = right;
  layout.MarginTop = top;
  layout.MarginBottom = bottom;
  layout.X0 = x0;
}

}  // namespace

bool IsPortraitMode(int mode) {
  return mode == pmVermoegensuebersicht || mode == pmBeleg;
}

TSheet SheetOf(bool portrait) {
  return portrait ? TSheet{2100 - 150, 2970 - 150} : TSheet{2970 - 150, 2100 - 150};
}

int PrintLineHeight(const QString& paperFormat) {
  return paperFormat == QStringLiteral("DIN A4") ? 38 : 33;
}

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
  double value = 0;
  if (!TryStrToFloat(text, value))
    return text;
  return FormatNumber2(value) + QStringLiteral(" €");
}

QString FitTextWidth(const QString& text, int width, TPrintCanvas& canvas) {
  if (text.isEmpty() || canvas.TextWidth(text) <= width)
    return text;
  QString cut = text;
  while (!cut.isEmpty() && canvas.TextWidth(cut + kEllipsis) > width) cut.chop(1);
  if (cut.isEmpty() && canvas.TextWidth(kEllipsis) > width)
    return QString();
  return cut + kEllipsis;
}

QStringList WrapText(TPrintCanvas& canvas, const QString& text, int width) {
  QStringList lines;
  QString line;
  for (const QChar ch : text) {
    if (ch == SepLine) {
      lines << line;
      line.clear();
      continue;
    }
    line += ch;
    if (canvas.TextWidth(line) <= width)
      continue;
    qsizetype blank = -1;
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
  lines << line;
  return lines;
}

int RowsPerPage(const TTableLayout& layout, TSheet sheet, int lineHeight) {
  const int area = sheet.Height - (layout.MarginTop + layout.MarginBottom) * 10 - 6 * lineHeight;
  const int step = lineHeight + lineHeight / 2;
  // Rows go on while the room used so far is below the area.
  return std::max(1, (area + step - 1) / step);
}

std::vector<int> PageFirstRows(int rowCount, int rowsPerPage, const std::function<bool(int row)>& printed) {
  std::vector<int> first;
  int row = NextPrinted(1, rowCount, printed);
  for (;;) {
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
  const QString section = QStringLiteral("Konto");
  r.Bankname = konto.GetSectionKeyVal(section, QStringLiteral("Bankname"), QString());
  r.BLZ = konto.GetSectionKeyVal(section, QStringLiteral("BLZ"), QString());
  r.Nummer = konto.GetSectionKeyVal(section, QStringLiteral("Nummer"), QString());
  r.Datum = konto.gfc(QStringLiteral("Datum"), index);
  r.Beleg = konto.gfc(QStringLiteral("Beleg"), index);
  r.Buchungstext = konto.gfc(QStringLiteral("Buchungstext"), index);
  r.Kategorie = konto.gfc(QStringLiteral("Kategorie"), index);
  r.Empfaenger = konto.gfc(QStringLiteral("Empfänger"), index);
  r.Person = konto.gfc(QStringLiteral("Person"), index);
  r.Ein = konto.gfc(QStringLiteral("Ein"), index);
  r.Aus = konto.gfc(QStringLiteral("Aus"), index);
  return r;
}

TTableLayout BookingListLayout(const TCSVTableList& konto, bool downSort, TDateTime from, TDateTime to,
                               const QString& headerLine) {
  TTableLayout layout = SortedViewLayout(
      konto, downSort, ColumnList("Beleg@Datum@Person@Buchungstext@Kategorie@Empfänger@Ein@Aus@Bestand"),
      {QStringLiteral("Ein"), QStringLiteral("Aus"), QStringLiteral("Bestand")});
  layout.Title = QStringLiteral("Buchungsliste, ") + headerLine;
  layout.WidthsMm = WidthList("12@20@20@53@45@55@17@17@20");
  layout.FirstRightColumn = 6;
  SetMargins(layout, 8, 5, 8, 8, 80);
  const TCSVFieldDef2* datum = konto.FieldDef(QStringLiteral("Datum"));
  const TCSVTableList* source = &konto;
  const int count = layout.RowCount;
  const QDate first = ToQDate(from), last = ToQDate(to), today = TheClock().today();
  layout.Printed = [source, datum, count, downSort, first, last, today](int row) {
    const int record = source->SortList().Objects(BillRowToIndex(row - 1, count, downSort));
    const QDate date = BookingDate(source->FieldValue(datum, record), today);
    return date >= first && date <= last;
  };
  return layout;
}

TTableLayout PaymentListLayout(const TCSVTableList& payments, bool downSort, const QString& today,
                               const QString& sumCaption) {
  TTableLayout layout = SortedViewLayout(
      payments, downSort,
      ColumnList("Beleg@Datum@Buchungstext@Kategorie@Empfänger@Ein@Aus@Wiederholung@Jahresbetrag"),
      {QStringLiteral("Ein"), QStringLiteral("Aus"), QStringLiteral("Jahresbetrag")});
  layout.Title = QStringLiteral("Zahlungsliste, Ausdruck vom ") + today + QStringLiteral(", ") + sumCaption;
  layout.WidthsMm = WidthList("10@20@46@52@44@17@17@27@20");
  layout.FirstRightColumn = 5;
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
  SetMargins(layout, 10, 10, 10, 10, 100);
  layout.RowCount = hits.size();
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
  SetMargins(layout, 10, 0, 10, 10, 100);
  layout.TextInset = 5;
  layout.RightBoxShrink = 30;
  layout.RowCount = static_cast<int>(rows.size());
  auto source = std::make_shared<const std::vector<TOverviewRow>>(rows);
  layout.Cell = [source](int row, int column) {
    const TOverviewRow& r = (*source)[row - 1];
    if (column == 0)
      return r.IncludedText();
    if (column == 1)
      return r.Name;
    const QString amount = r.AmountText();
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
  pageFirstRow_ =
      PageFirstRows(table_->RowCount, RowsPerPage(*table_, Sheet(), lineHeight_), table_->Printed);
}

TPrintDocument::TPrintDocument(TReceipt receipt, const QString& today, const QString& paperFormat)
    : mode_(pmBeleg),
      lineHeight_(PrintLineHeight(paperFormat)),
      receipt_(std::move(receipt)),
      today_(today) {}

void TPrintDocument::DrawPage(TPrintCanvas& canvas, int page) const {
  if (table_ && page >= 1 && page <= PageCount()) {
    DrawTablePage(canvas, page);
  } else if (receipt_ && page == 1) {
    DrawReceipt(canvas);
  } else if (!canvas.IsPrinter()) {
    canvas.Fill(QRect(0, 0, Sheet().Width, Sheet().Height));
  }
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
  const int top = y;
  y += h;
  canvas.SetFont(h, false);
  int x = t.X0;
  for (int k = 0; k < t.Columns.size(); ++k) {
    canvas.Text(x + 3, y, t.Columns[k]);
    x += t.WidthsMm.value(k) * 10;
  }
  y += h;
  canvas.Line(t.X0, y, xRight, y);
  y += h;

  int row = NextPrinted(pageFirstRow_[page - 1], t.RowCount, t.Printed);
  const int rows = RowsPerPage(t, sheet, h);
  for (int slot = 0; slot < rows && row <= t.RowCount; ++slot) {
    x = t.X0;
    for (int k = 0; k < t.Columns.size(); ++k) {
      const int width = t.WidthsMm.value(k) * 10;
      canvas.SetFont(h, t.Bold && t.Bold(row, k));
      const QString text = FitCell(t.Cell(row, k), width - 6, canvas);
      if (k < t.FirstRightColumn)
        canvas.Text(x + t.TextInset, y, text);
      else
        canvas.TextRight(QRect(x + 3, y, width - t.RightBoxShrink, canvas.FontHeight()), text);
      x += width;
    }
    canvas.SetFont(h, false);
    y += h;
    row = NextPrinted(row + 1, t.RowCount, t.Printed);
    if (row <= t.RowCount)
      canvas.Line(t.X0, y + 2, xRight, y + 2);
    y += h / 2;
  }

  x = t.X0;
  for (int k = 0; k < t.Columns.size(); ++k) {
    canvas.Line(x, top, x, yBottom);
    x += t.WidthsMm.value(k) * 10;
  }
  canvas.Line(xRight, top, xRight, yBottom);
  canvas.Line(t.X0, yBottom, xRight, yBottom);
  canvas.Text(t.X0, yBottom + 20, QStringLiteral("Seite ") + QString::number(page));
}

void TPrintDocument::DrawReceipt(TPrintCanvas& canvas) const {
  const TReceipt& r = *receipt_;
  const TSheet sheet = Sheet();
  const int h = lineHeight_;
  const int x0 = 100;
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
  auto entry = [&](int& y, const QString& caption, const QString& text, int lines) {
    canvas.Text(label, y, caption);
    canvas.Text(value, y, text);
    y += lines * h;
  };

  int y = 100;
  canvas.SetFont(kTitleHeight, true);
  canvas.Text(x0, y, QStringLiteral("Belegausdruck Tallibo 2010 "));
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
  if (!r.Buchungstext.isEmpty())
    for (const QString& text : WrapText(canvas, r.Buchungstext, W - 400)) {
      canvas.Text(value, y, text);
      y += h;
    }
  y += h;
  entry(y, QStringLiteral("Kategorie: "), OneLine(r.Kategorie), 2);
  entry(y, QStringLiteral("Empfänger: "), OneLine(r.Empfaenger), 2);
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
  const QString amount = income ? r.Ein : r.Aus.isEmpty() ? QStringLiteral("0") : r.Aus;
  canvas.SetFont(h, true);
  canvas.Text(value, y, PrintAmountText(amount));
  canvas.SetFont(h, false);
  line(sheet.Height - 100);
}
