/*
 * Common part of the dialogs that choose a period. The two date pickers hold the result; the year
 * and month lists are a quick way to fill them, and nothing runs back from the pickers to the
 * lists. The constructor neither places the lists nor selects a date: the derived class calls
 * PlaceLists and SelectToday once the list that EndYearList returns exists. On OK the range is
 * checked, stored and only then is the dialog closed.
 */
#include "dialogs/ui/PeriodDialog.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/TimeRange.h"
#include "dialogs/ui/DialogParts.h"
#include "dialogs/ui/NavyNote.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"

namespace {

QDateEdit* NewPicker(QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  picker->setCalendarPopup(true);
  picker->setMinimumWidth(130);
  return picker;
}

int SelectedRow(const QListWidget* list) {
  return list->currentRow() < 0 ? -1 : list->currentRow();
}

}  // namespace

TPeriodDialog::TPeriodDialog(const Captions& captions, QWidget* parent) : QDialog(parent) {
  setWindowTitle(captions.Title);
  edStart = NewPicker(this);
  edStart->setObjectName(QStringLiteral("edStart"));
  edEnd = NewPicker(this);
  edEnd->setObjectName(QStringLiteral("edEnd"));
  lbStart = BuddyLabel(QStringLiteral("Anfangsdatum"), edStart, this);
  lbEnd = BuddyLabel(QStringLiteral("Enddatum"), edEnd, this);
  const QDate today = TheClock().today();
  lbYear = NewList(TimeRangeYears(today.year()));
  lbYear->setObjectName(QStringLiteral("lbYear"));
  lbMonth = NewList(TimeRangeMonths());
  lbMonth->setObjectName(QStringLiteral("lbMonth"));
  LbMonthTo = NewList(TimeRangeMonths());
  LbMonthTo->setObjectName(QStringLiteral("LbMonthTo"));
  lbYearCaption = BuddyLabel(captions.YearFrom, lbYear, this);
  lbMonthCaption = BuddyLabel(captions.MonthFrom, lbMonth, this);
  lbMonthToCaption = BuddyLabel(captions.MonthTo, LbMonthTo, this);
  lbHint =
      NavyNote(QStringLiteral("Bitte wählen Sie einen Zeitraum aus der Auswahl oder klicken Sie auf Jahr und "
                              "Monat."),
               this);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(captions.Cancel, this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

  auto* pickers = new QGridLayout;
  pickers->addWidget(lbStart, 0, 0);
  pickers->addWidget(edStart, 1, 0);
  pickers->addWidget(lbEnd, 0, 1);
  pickers->addWidget(edEnd, 1, 1);
  pickers->setColumnStretch(2, 1);
  lists_ = new QGridLayout;
  auto* buttons = DialogButtonRow();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pickers);
  layout->addSpacing(6);
  layout->addLayout(lists_, 1);
  layout->addWidget(lbHint);
  layout->addLayout(buttons);

  // currentRowChanged comes from clicks, from the arrow keys and from rows set in code; selecting_
  // filters out the last kind.
  connect(lbYear, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_)
      lbYearClick();
  });
  for (QListWidget* months : {lbMonth, LbMonthTo})
    connect(months, &QListWidget::currentRowChanged, this, [this] {
      if (!selecting_)
        lbMonthClick();
    });
  connect(edStart, &QDateEdit::dateChanged, this, &TPeriodDialog::edStartChange);
  // The calendar pops up in a window of its own, and QDateEdit has no signal for its closing, so
  // that window's Hide event is watched. calendarWidget() exists only because NewPicker has
  // switched the popup on.
  edEnd->calendarWidget()->window()->installEventFilter(this);
  connect(OKBtn, &QPushButton::clicked, this, &TPeriodDialog::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

QListWidget* TPeriodDialog::NewList(const QStringList& items) {
  auto* list = new QListWidget(this);
  list->addItems(items);
  list->setMinimumWidth(110);
  // The first click of a double click has already selected the row and filled the pickers, so OK
  // can follow at once.
  connect(list, &QListWidget::itemDoubleClicked, this, &TPeriodDialog::OKBtnClick);
  return list;
}

void TPeriodDialog::PlaceLists(QLabel* endYearLabel, QListWidget* endYear) {
  // Columns are counted as lists are placed: with an end year the months stand in columns 2 and 3,
  // without one (null) in 1 and 2, leaving no gap.
  int column = 0;
  const auto place = [this, &column](QLabel* label, QListWidget* list) {
    lists_->addWidget(label, 0, column);
    lists_->addWidget(list, 1, column++);
  };
  place(lbYearCaption, lbYear);
  if (endYear)
    place(endYearLabel, endYear);
  place(lbMonthCaption, lbMonth);
  place(lbMonthToCaption, LbMonthTo);
}

void TPeriodDialog::SelectToday() {
  const QDate today = TheClock().today();
  // Without the flag, the row changes below would run the click handlers and replace today's date
  // with a month range.
  selecting_ = true;
  EndDateSetByHand = false;
  edStart->setDate(today);
  edEnd->setDate(today);
  for (QListWidget* years : {lbYear, EndYearList()}) {
    const auto found = years->findItems(QString::number(today.year()), Qt::MatchExactly);
    // A year that is not in the list leaves its selection unchanged.
    if (!found.isEmpty())
      years->setCurrentItem(found.first());
  }
  lbMonth->setCurrentRow(today.month() - 1);
  LbMonthTo->setCurrentRow(today.month() - 1);
  selecting_ = false;
}

TDateTime TPeriodDialog::StartDate() const {
  return FromQDate(edStart->date());
}

TDateTime TPeriodDialog::EndDate() const {
  return FromQDate(edEnd->date());
}

void TPeriodDialog::lbMonthClick() {
  const int startYear = SelectedRow(lbYear), endYear = SelectedRow(EndYearList());
  const int startMonth = SelectedRow(lbMonth), endMonth = SelectedRow(LbMonthTo);
  // All four lists need a selection before a range can be formed; until then the pickers keep
  // their dates.
  if (startYear < 0 || endYear < 0 || startMonth < 0 || endMonth < 0)
    return;
  // Rows count from 0 and months from 1, so row 2 is passed as month 3, March.
  const TimeRange range = MonthRange(lbYear->item(startYear)->text().toInt(), startMonth + 1,
                                     EndYearList()->item(endYear)->text().toInt(), endMonth + 1);
  // The start goes first: its change may pull the end date along through edStartChange, and the
  // next line then sets the end that was chosen.
  edStart->setDate(ToQDate(range.From));
  edEnd->setDate(ToQDate(range.To));
}

void TPeriodDialog::lbYearClick() {
  selecting_ = true;
  // A click on a year means the whole year: rows 0 and 11 are January and December, and the end
  // year follows the start year.
  lbMonth->setCurrentRow(0);
  LbMonthTo->setCurrentRow(11);
  if (EndYearList() != lbYear)
    EndYearList()->setCurrentRow(lbYear->currentRow());
  selecting_ = false;
  // One call after all lists are set replaces the separate calls that the flag held back.
  lbMonthClick();
}

void TPeriodDialog::edStartChange() {
  // With the end at 1 May, a start moved to 10 May takes the end to 10 May as well. Once the end
  // was set by hand it stays, and the pair is not looked at before OK.
  if (!EndDateSetByHand && edEnd->date() < edStart->date())
    edEnd->setDate(edStart->date());
}

void TPeriodDialog::edEndCloseUp() {
  // Closing the popup counts as setting the end date, whether or not another day was picked;
  // SelectToday clears the flag again.
  EndDateSetByHand = true;
}

bool TPeriodDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Hide && watched == edEnd->calendarWidget()->window())
    edEndCloseUp();
  return QDialog::eventFilter(watched, event);
}

void TPeriodDialog::OKBtnClick() {
  // Reached from the button and from a double click in a list. An error text keeps the dialog open
  // with nothing stored; StoreResult sees only a range that passed, and runs before the caller
  // gets control back.
  const QString error = TimeRangeError(StartDate(), EndDate());
  if (!error.isEmpty()) {
    Ui().ShowMessage(error);
    return;
  }
  StoreResult();
  done(mrOk);
}
