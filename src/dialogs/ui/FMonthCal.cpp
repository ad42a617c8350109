/*
 * Picks a date from year buttons, a month grid and a day grid. Two states run side by side: wYear,
 * wMonth and wDay say which sheet is displayed, while the date line shows the date chosen so far.
 * Year and month clicks move only the sheet; a click on a day or on the today link also writes the
 * date line. Each time the dialog is shown it starts again from mCal, so a caller has to set mCal
 * before that.
 */
#include "dialogs/ui/FMonthCal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/MonthCalendar.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"

namespace {

constexpr int kSheetWidth = 320;
constexpr int kDayRowHeight = 20;
constexpr int kMonthRowHeight = 22;

QTableWidget* SheetGrid(int columns, int rows, int rowHeight, QWidget* parent) {
  auto* grid = new QTableWidget(rows, columns, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setFocusPolicy(Qt::StrongFocus);
  // The header's own minimum section size may be larger than these rows and would then stretch
  // them, so it is lowered before the heights are set.
  grid->verticalHeader()->setMinimumSectionSize(rowHeight);
  for (int r = 0; r < rows; ++r) grid->setRowHeight(r, rowHeight);
  // All rows plus the frame at top and bottom: seven day rows of 20 need 140 pixels and two frame
  // widths. With the scroll bars off, a smaller height would cut rows off.
  grid->setFixedHeight(rows * rowHeight + 2 * grid->frameWidth());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Each cell gets its item here because the code that fills the grids calls item()->setText
      // without a null check.
      auto* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      grid->setItem(r, c, item);
    }
  return grid;
}

// Equal columns that fill the sheet's width; the last one takes what the division leaves.
void SetSheetColumns(QTableWidget* grid) {
  grid->setFixedWidth(kSheetWidth);
  const int count = grid->columnCount();
  const int inner = kSheetWidth - 2 * grid->frameWidth();
  // With a frame of 1 pixel, 318 pixels remain: seven columns get 45 each and the last one 318 -
  // 270 = 48.
  const int width = inner / count;
  for (int c = 0; c < count; ++c)
    grid->setColumnWidth(c, c == count - 1 ? inner - width * (count - 1) : width);
}

QLabel* BoldLine(int height, QWidget* parent) {
  auto* line = new QLabel(parent);
  line->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  line->setAlignment(Qt::AlignCenter);
  line->setFixedHeight(height);
  QFont font = line->font();
  font.setBold(true);
  line->setFont(font);
  return line;
}

}  // namespace

TF_MonthCal::TF_MonthCal(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("F_MonthCal"));
  setWindowTitle(QStringLiteral("Datum wählen"));
  // The title bar comes without a close button, so the dialog ends through Ok, Abbrechen or Esc.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  BuildLayout();

  connect(bnYearMinus, &QPushButton::clicked, this, &TF_MonthCal::bnYearMinusClick);
  connect(bnYearPlus1, &QPushButton::clicked, this, &TF_MonthCal::bnYearPlus1Click);
  // Only mouse clicks count as a choice. Arrow keys and setCurrentCell move the marked cell
  // without cellClicked, so marking a cell from code does not call these handlers. The slots take
  // no arguments and read the current cell from the grid.
  connect(sgMonth, &QTableWidget::cellClicked, this, &TF_MonthCal::sgMonthMouseUp);
  connect(mCalSG, &QTableWidget::cellClicked, this, &TF_MonthCal::mCalSGClick);
  connect(bnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(bnESC, &QPushButton::clicked, this, &TF_MonthCal::reject);
  // A label has no clicked signal, so its mouse release is caught in eventFilter.
  lbToday->installEventFilter(this);

  for (int m = 1; m <= 12; ++m) {
    const CalCell cell = CalMonthCell(m);
    sgMonth->item(cell.Row, cell.Column)->setText(CalMonthCaption(m));
  }
  const QStringList weekdays = CalWeekdayCaptions();
  for (int c = 0; c < 7; ++c) {
    QTableWidgetItem* item = mCalSG->item(0, c);
    item->setText(weekdays[c]);
    item->setFlags(Qt::ItemIsEnabled);  // the fixed header row
    item->setBackground(palette().button());
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
  // Today is the starting value for a caller that sets no mCal; FormShow derives the sheet from
  // mCal again.
  const QDate today = TheClock().today();
  wYear = today.year();
  wMonth = today.month();
  wDay = today.day();
  mCal = FromQDate(today);
  SetDateLine(mCal);
  SetYear(wYear);
}

void TF_MonthCal::BuildLayout() {
  auto* sheet = new QWidget(this);
  bnYearMinus = new QPushButton(QStringLiteral("<<"), sheet);
  bnYearMinus->setToolTip(QStringLiteral("Ein Jahr zurück"));
  bnYearPlus1 = new QPushButton(QStringLiteral(">>"), sheet);
  bnYearPlus1->setToolTip(QStringLiteral("Ein Jahr vor"));
  pnYear = BoldLine(23, sheet);
  for (QPushButton* button : {bnYearMinus, bnYearPlus1}) {
    button->setFixedSize(40, 23);
    // Push buttons in a dialog are auto-default and would take the Enter key from Ok once they
    // have the focus.
    button->setAutoDefault(false);
  }
  auto* yearRow = new QHBoxLayout;
  yearRow->setSpacing(2);
  yearRow->addWidget(bnYearMinus);
  yearRow->addWidget(pnYear, 1);
  yearRow->addWidget(bnYearPlus1);

  sgMonth = SheetGrid(6, 2, kMonthRowHeight, sheet);
  SetSheetColumns(sgMonth);
  mCalSG = SheetGrid(7, 7, kDayRowHeight, sheet);
  SetSheetColumns(mCalSG);

  pnToday = BoldLine(26, sheet);
  lbToday = new QLabel(QStringLiteral("Heute"), pnToday);
  lbToday->setToolTip(QStringLiteral("Klick: Gehe zum heutigen Datum"));
  lbToday->setCursor(Qt::PointingHandCursor);
  // The label inherits the bold font of the date line it sits in, so bold is switched off
  // explicitly.
  QFont plain = lbToday->font();
  plain.setBold(false);
  plain.setUnderline(true);
  lbToday->setFont(plain);
  lbTime = new QLabel(QStringLiteral("Uhrzeit"), pnToday);
  lbTime->hide();
  // pnToday is itself the label that shows the date; this layout only places the link and the time
  // over it, so the date text stays centred across the whole line.
  auto* todayRow = new QHBoxLayout(pnToday);
  todayRow->setContentsMargins(6, 0, 6, 0);
  todayRow->addWidget(lbToday);
  todayRow->addStretch();
  todayRow->addWidget(lbTime);

  auto* sheetColumn = new QVBoxLayout(sheet);
  sheetColumn->setContentsMargins(0, 0, 0, 0);
  sheetColumn->setSpacing(4);
  sheetColumn->addLayout(yearRow);
  sheetColumn->addWidget(sgMonth);
  sheetColumn->addWidget(mCalSG);
  sheetColumn->addWidget(pnToday);
  sheet->setFixedWidth(kSheetWidth);

  bnOK = new QPushButton(QStringLiteral("&Ok"), this);
  bnOK->setDefault(true);
  bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnESC->setAutoDefault(false);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnESC);
  buttons->addStretch();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(16);
  layout->addWidget(sheet);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TF_MonthCal::DateLineText() const {
  return pnToday->text();
}

void TF_MonthCal::SetDateLine(TDateTime date) {
  pnToday->setText(DateToStr(date));
}

void TF_MonthCal::SetYear(int year) {
  wYear = year;
  pnYear->setText(QString::number(year));
}

void TF_MonthCal::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TF_MonthCal::FormShow() {
  // The three numbers must be set first: the day sheet is built from wYear and wMonth, and
  // SetCalDay looks the day up in that same sheet.
  DecodeDate(mCal, wYear, wMonth, wDay);
  SetDateLine(mCal);
  SetYear(wYear);
  FillCalWithDays();
  SetCalMonth(wMonth);
  SetCalDay(wDay);
}

void TF_MonthCal::FillCalWithDays() {
  const CalDaySheet sheet = CalFillDays(wYear, wMonth);
  // Row 0 of the grid holds the weekdays, so week 0 of the sheet goes to grid row 1 and week 5 to
  // row 6.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 7; ++column) mCalSG->item(row + 1, column)->setText(sheet[row][column]);
}

void TF_MonthCal::SetCalDay(int day) {
  const std::optional<CalCell> cell = CalFindDay(CalFillDays(wYear, wMonth), day);
  // A day that is not found leaves the marked cell where it was.
  if (cell)
    mCalSG->setCurrentCell(cell->Row, cell->Column);
}

void TF_MonthCal::SetCalMonth(int month) {
  const CalCell cell = CalMonthCell(month);
  sgMonth->setCurrentCell(cell.Row, cell.Column);
}

void TF_MonthCal::mCalSGClick() {
  if (mCalSG->currentRow() < 1)
    return;  // the weekday row
  const QTableWidgetItem* item = mCalSG->currentItem();
  // When the cell yields no date, mCal, the date line and the sheet's numbers stay as they are.
  const std::optional<TDateTime> date = CalClickedDate(wYear, wMonth, wDay, item ? item->text() : QString());
  if (!date)
    return;
  mCal = *date;
  // Takes the numbers back from the date, so that they agree with the date line.
  DecodeDate(mCal, wYear, wMonth, wDay);
  SetDateLine(mCal);
}

void TF_MonthCal::sgMonthMouseUp() {
  wMonth = CalMonthOfCell({sgMonth->currentRow(), sgMonth->currentColumn()});
  // Day 1 exists in each month, whereas a 31 kept from January would not exist in February. The
  // date line keeps its date until a day is clicked.
  wDay = 1;
  FillCalWithDays();
}

void TF_MonthCal::bnYearMinusClick() {
  // The year is read back from the caption, so pnYear must hold nothing but the number that
  // SetYear writes. The marked cell keeps its place while the day numbers change beneath it.
  SetYear(CalStepYear(pnYear->text().toInt(), -1));
  FillCalWithDays();
}

void TF_MonthCal::bnYearPlus1Click() {
  SetYear(CalStepYear(pnYear->text().toInt(), 1));
  FillCalWithDays();
}

void TF_MonthCal::lbTodayClick() {
  const QDate today = TheClock().today();
  wYear = today.year();
  wMonth = today.month();
  wDay = today.day();
  SetDateLine(FromQDate(today));
  // As in FormShow, the sheet's numbers come first and the marks last. mCal is not touched, so the
  // result has to be read from the date line.
  SetYear(wYear);
  FillCalWithDays();
  SetCalMonth(wMonth);
  SetCalDay(wDay);
}

bool TF_MonthCal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbToday && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    lbTodayClick();
    // The release is used up here; other events of the label go on to QDialog.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TF_MonthCal::reject() {
  // QDialog's own reject ends with 0; callers get mrCancel instead, for Esc and for Abbrechen
  // alike.
  done(mrCancel);
}
