/*
 * Shows the bookings of one account as a sortable list with a period choice, a text filter and
 * labels for totals and balance. Changes of period, filter or sort order end in Refresh, which has
 * the cache rebuild the view and the summary, reloads the model, and puts selection and scroll
 * position back. The sort field and direction live in the shared Data(), while period, caches and
 * measured text widths belong to the panel. Selection changes pass through sgBillClick, which
 * remembers the booking's ID and informs the outside by signals. A flag silences those handlers
 * while a refresh is under way.
 */
#include "ledger/ui/BookingListPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "book/ListColumns.h"
#include "dialogs/ui/Fzeitber.h"
#include "ledger/ui/ListCellDelegate.h"
#include "ledger/ui/ListView.h"
#include "ledger/ui/SortHeaderView.h"
#include "ledger/ui/SortedTableModel.h"
#include "platform/UiServices.h"
#include "platform/ui/BusyCursor.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Money.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"
#include "store/uDT.h"

namespace {

// An amount column squeezed by a narrow window keeps room for a sign, a digit and "...".
constexpr int kNarrowestAmountColumn = 40;

// Works on a copy of the label's palette, so colours set earlier for other roles stay.
void Colour(QLabel* label, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(role, color);
  label->setPalette(palette);
}

}  // namespace

TBookingListPanel::TBookingListPanel(QWidget* parent) : QWidget(parent) {
  lbBuchung = new QLabel(this);
  lbBuchung->setAutoFillBackground(true);
  Colour(lbBuchung, QPalette::Window, Qt::gray);
  Colour(lbBuchung, QPalette::WindowText, Qt::white);
  lbBuchung->setContentsMargins(6, 2, 6, 2);
  QFont bold = lbBuchung->font();
  bold.setBold(true);
  lbBuchung->setFont(bold);

  lbQuartal = new QComboBox(this);
  lbQuartal->addItems(QuartalItems());
  lbQuartal->setCurrentIndex(qiAlleJahre);
  dtYear2 = new QSpinBox(this);
  // The spin box clamps every year to this range, also one set by code.
  dtYear2->setRange(1980, 3000);
  dtYear2->hide();
  bnCalcTime = new QToolButton(this);
  bnCalcTime->setText(QStringLiteral("..."));
  bnCalcTime->setToolTip(QStringLiteral("Jahr wählen"));
  PopJahre = new QMenu(this);
  edFilter = new QLineEdit(this);
  edFilter->setToolTip(QStringLiteral("Anzeige filtern (Doppelklick aufheben)"));
  edFilter->setPlaceholderText(QStringLiteral("Filter"));
  edFilter->installEventFilter(this);
  bnFilter = new QToolButton(this);
  bnFilter->setText(QStringLiteral("Filter"));
  bnFilter->setToolTip(QStringLiteral("Ansicht aktualisieren"));

  auto* head = new QHBoxLayout;
  head->setContentsMargins(0, 0, 0, 0);
  head->setSpacing(5);
  head->addWidget(lbBuchung, 1);
  head->addWidget(edFilter);
  head->addWidget(bnFilter);
  head->addWidget(bnCalcTime);
  head->addWidget(dtYear2);
  head->addWidget(lbQuartal);

  model_ = new TSortedTableModel(this);
  QStringList fields;
  for (const TListColumn& c : BookingListColumns()) fields << c.Caption;
  model_->SetColumns(fields);
  delegate_ = new TListCellDelegate(this);
  sgBill = new QTableView(this);
  sghc1 = new TSortHeaderView(sgBill);
  SetUpListView(sgBill, sghc1, model_, delegate_);
  // Shift+click and Strg+click select a range ("Belegnummern tauschen" needs two bookings).
  sgBill->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sgBill->installEventFilter(this);
  SetColumnWidths(StartWidths(BookingListColumns()));

  lbInOut = new QLabel(this);
  lbBestand = new QLabel(this);
  lbBestand->setToolTip(QStringLiteral("Zeigt Saldo zum heutigen Tag an"));
  lbBestand->setFont(bold);
  auto* foot = new QHBoxLayout;
  foot->setContentsMargins(2, 0, 2, 0);
  foot->addWidget(lbInOut, 1);
  foot->addWidget(lbBestand);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addLayout(head);
  layout->addWidget(sgBill, 1);
  layout->addLayout(foot);

  // Period, year and sort state are set before the signals below are connected, so building the
  // panel starts no refresh.
  period_.Year = CurrentYear();
  SetYearField(period_.Year);
  sghc1->SetSortState(Data().SortBy, Data().DownSort);

  connect(lbQuartal, &QComboBox::currentIndexChanged, this, &TBookingListPanel::lbQuartalChange);
  connect(dtYear2, &QSpinBox::valueChanged, this, &TBookingListPanel::dtYear2Change);
  connect(bnCalcTime, &QToolButton::clicked, this, &TBookingListPanel::bnCalcTimeClick);
  connect(PopJahre, &QMenu::aboutToShow, this, &TBookingListPanel::PopJahrePopup);
  connect(bnFilter, &QToolButton::clicked, this, &TBookingListPanel::bnFilterClick);
  connect(edFilter, &QLineEdit::returnPressed, this, &TBookingListPanel::bnFilterClick);
  connect(sghc1, &TSortHeaderView::captionClicked, this, &TBookingListPanel::sghc1Click);
  // A double click reports the record index, not the row, as the row depends on sorting and
  // filter.
  connect(sgBill, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    const int record = model_->RecordIndex(index.row());
    if (record >= 0)
      emit editRequested(record);
  });
  connect(sgBill->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &TBookingListPanel::sgBillClick);
  // The texts were measured on a sample when the account was shown: rows that come into sight
  // later (a booking changed out of sight, another period) widen their columns then.
  connect(sgBill->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // During a refresh the scroll bar moves too, but Refresh lays out the columns itself. Empty
    // widths mean that nothing has been measured yet, which LayoutColumns does first.
    if (refreshing_ || contentWidths_.isEmpty() || !sgBill->isVisible())
      return;
    // The copy shows whether a text in sight was wider than those measured so far; without that
    // check every scroll step would lay out the columns again.
    const QVector<int> measured = contentWidths_;
    WidenToVisibleRows(sgBill, contentWidths_);
    if (contentWidths_ != measured)
      LayoutColumns();
  });
  ShowLabels();
}

// ---------------------------------------------------------------- table and refresh

void TBookingListPanel::SetTable(TCSVTableList* table) {
  // The account shown again (its properties changed, or chosen once more): the booking the user
  // worked on stays selected where it was.
  const bool sameAccount = table && table == table_;
  // Without a table both kept caches are dropped, so neither goes on holding data of an account no
  // longer shown.
  if (!table) {
    cache_.Clear();
    previous_.Clear();
    previousWidths_.clear();
  } else if (table != table_) {
    // The account shown before stays kept: switching back redoes only what changed meanwhile.
    std::swap(cache_, previous_);
    // The measured widths travel with their cache. Going from A to B and back to A finds A's pair
    // again; going on to a third account C clears the pair that is swapped in, as it belongs to
    // another table.
    std::swap(contentWidths_, previousWidths_);
    if (cache_.Table() != table) {
      cache_.Clear();
      contentWidths_.clear();
    }
  } else {
    // For the same account the texts are measured afresh, since they may have changed with it.
    contentWidths_.clear();
  }
  table_ = table;
  if (sameAccount) {
    Refresh();
    return;
  }
  // The model learns the table in Refresh, after the view was built: shown before, the header
  // would count the rows of the view the table was loaded with, sorting it for nothing.
  model_->SetTable(nullptr);
  // Refresh first fills the model with the new account's rows; only then does ShowNewest have a
  // last row to select.
  Refresh();
  ShowNewest();
}

void TBookingListPanel::Refresh() {
  const TBusyCursor busy;  // a long account takes a moment
  // The selection follows its booking (record indexes change with the store order).
  const int selectedRow = SelectedRow();
  // Right after a change of account the model has no table yet, so an index from it would mean
  // nothing for the new one.
  const int selectedRecord = model_->Table() == table_ ? GetBillDataPos() : -1;
  const int top = TopRow();
  // Reloading the model can change the current row. Without the flag, sgBillClick would overwrite
  // selectedID_ before it is used below to find the booking again.
  refreshing_ = true;
  if (table_) {
    // The cache must be refreshed before the model is reloaded, and it also supplies the sums for
    // the labels and the amount widths.
    summary_ = cache_.Refresh(*table_, Data().SortBy, period_, edFilter->text());
  } else {
    cache_.Clear();
    summary_ = TBookingSummary{};
  }
  model_->SetDownSort(Data().DownSort);
  if (model_->Table() != table_)
    model_->SetTable(table_);
  else
    model_->Reload();
  sghc1->SetSortState(Data().SortBy, Data().DownSort);
  SetTopRow(top);
  // The cache is asked with the old index and the ID; if it finds nothing, the table is searched
  // by ID alone.
  int record = selectedID_.isEmpty() || !table_ ? -1 : cache_.RecordNow(*table_, selectedRecord, selectedID_);
  if (record < 0 && !selectedID_.isEmpty() && table_)
    record = table_->RecordIndexOfID(selectedID_);
  // A booking that is gone or filtered out hands the selection to the row in the same place, at
  // most the last one: row 7 of a list that now has 7 rows becomes row 6. With no rows left the
  // result is -1.
  if (!SelectRecord(record))
    SelectRow(std::min(selectedRow, RowCount() - 1));
  ShowLabels();
  if (sgBill->isVisible())
    LayoutColumns();
  sgBill->viewport()->update();
  // Only now may sgBillClick act. It is called once by hand, so listeners get the final selection
  // instead of the steps in between.
  refreshing_ = false;
  sgBillClick();
  emit refreshed();
}

// Shows what Refresh last put into summary_ and calculates nothing itself. Without a table the
// caption is neutral and the sums are empty.
void TBookingListPanel::ShowLabels() {
  const QDate today = TheClock().today();
  if (!table_) {
    lbBuchung->setText(QStringLiteral("Buchungen"));
    lbInOut->clear();
    lbBestand->clear();
    return;
  }
  lbBuchung->setText(BuchungCaption(summary_));
  lbInOut->setText(InOutText(summary_, period_));
  lbBestand->setText(SaldoText(today, summary_.Saldo));
  // A balance of exactly zero counts as positive and is shown in green.
  Colour(lbBestand, QPalette::WindowText, summary_.Saldo >= TMoney() ? QColor(0, 128, 0) : QColor(Qt::red));
}

// ---------------------------------------------------------------- rows

int TBookingListPanel::RowCount() const {
  return model_->rowCount();
}

int TBookingListPanel::BillRowToIndex(int row) const {
  return model_->SortPosition(row);
}

// With several rows selected the commands act on the current one, the row last clicked, even when
// Strg+click took it out of the selection.
int TBookingListPanel::SelectedRow() const {
  const QItemSelectionModel* selection = sgBill->selectionModel();
  const QModelIndex current = selection->currentIndex();
  // A view can have a current row while nothing is selected; that counts as no selection.
  return current.isValid() && selection->hasSelection() ? current.row() : -1;
}

// Translates the current row into an index of the table's DataList. Callers test for a negative
// result, which means there is no booking to act on.
int TBookingListPanel::GetBillDataPos() const {
  return table_ ? model_->RecordIndex(SelectedRow()) : -1;
}

void TBookingListPanel::SelectRow(int row) {
  SelectListRow(sgBill, row);
}

// Returns false and leaves the selection alone when the record is not in the present view, for
// example because of the filter or the period.
bool TBookingListPanel::SelectRecord(int recordIndex) {
  const int row = model_->RowOfRecord(recordIndex);
  if (row < 0)
    return false;
  SelectRow(row);
  return true;
}

// Tries the present view first, so filter and period are given up only if they hide the booking.
// The result is still false when the ID leads to no row after that.
bool TBookingListPanel::ShowRecord(const QString& recordID) {
  if (!table_)
    return false;
  if (SelectRecord(table_->RecordIndexOfID(recordID)))
    return true;
  edFilter->clear();
  // Changing the combo box refreshes by way of lbQuartalChange. If it already stands on all years
  // it sends no signal, so the cleared filter needs the direct call.
  if (lbQuartal->currentIndex() != qiAlleJahre)
    lbQuartal->setCurrentIndex(qiAlleJahre);  // refreshes
  else
    Refresh();
  // The index is looked up anew, because record indexes can change with a refresh.
  return SelectRecord(table_->RecordIndexOfID(recordID));
}

int TBookingListPanel::TopRow() const {
  // The row at the upper edge of the viewport, or -1 in an empty list, which SetTopRow ignores.
  return sgBill->rowAt(0);
}

void TBookingListPanel::SetTopRow(int row) {
  // Using the row as scroll bar value needs a view that scrolls by whole rows, not by pixels.
  if (row >= 0 && row < RowCount())
    sgBill->verticalScrollBar()->setValue(row);
}

void TBookingListPanel::ShowNewest() {
  // The direction decides which end is taken: the last row with DownSort, otherwise the first.
  if (Data().DownSort) {
    SelectRow(RowCount() - 1);
    sgBill->scrollToBottom();
  } else {
    SelectRow(0);
    sgBill->scrollToTop();
  }
}

QString TBookingListPanel::PositionText() const {
  if (!table_ || RowCount() == 0)
    return {};
  // Without a selection the text counts from the first row. The leading :: picks the free
  // function; without it the member would be found.
  return ::PositionText(std::max(SelectedRow(), 0), RowCount());
}

void TBookingListPanel::sgBillClick() {
  if (refreshing_)
    return;
  const int record = GetBillDataPos();
  // A record index of 0 or more implies a table, as GetBillDataPos gives -1 without one. With no
  // booking selected the remembered ID is emptied, so the next refresh does not search for an old
  // one.
  selectedID_ = record >= 0 ? table_->RecordID(table_->DataList[record]) : QString();
  if (record >= 0)
    Data().BillRecordLine.clear();
  emit positionTextChanged(PositionText());
  emit currentRecordChanged(record);
}

// ---------------------------------------------------------------- columns

QVector<int> TBookingListPanel::ColumnWidths() const {
  QVector<int> widths;
  for (int c = 0; c < model_->columnCount(); ++c) widths << sghc1->sectionSize(c);
  return widths;
}

void TBookingListPanel::SetColumnWidths(const QVector<int>& widths) {
  // Surplus widths are ignored, columns without a width keep theirs, and negative widths become 0.
  for (int c = 0; c < widths.size() && c < model_->columnCount(); ++c)
    sghc1->resizeSection(c, std::max(0, widths[c]));
}

// An amount column is never narrower than its widest value: a cut amount loses its leading
// digits. Digits are equally wide, so the extremes give the widest texts.
void TBookingListPanel::FitAmountColumns(QVector<int>& widths) const {
  const QFontMetrics metrics(sgBill->font());
  // Both ends are measured because a minus sign takes room too: a small negative amount can be
  // wider than a larger positive one.
  const auto widest = [&](TMoney low, TMoney high) {
    return std::max(metrics.horizontalAdvance(low.Text()), metrics.horizontalAdvance(high.Text()));
  };
  const QVector<TListColumn>& columns = BookingListColumns();
  for (int c = 0; c < widths.size() && c < columns.size(); ++c) {
    const QString& field = columns[c].Caption;
    if (!IsAmountColumn(field))
      continue;
    // Balances have their own extremes, as a running balance can grow far beyond any single
    // amount.
    const int text = field == Field::Bestand ? widest(summary_.LowestBalance, summary_.HighestBalance)
                                             : widest(summary_.LowestAmount, summary_.HighestAmount);
    // Only ever widens: a column already wide enough keeps its width.
    widths[c] = std::max(widths[c], text + TListCellDelegate::AmountMargin(field) + 5);
  }
}

void TBookingListPanel::LayoutColumns() {
  // Starts from the widths the header has now, so columns the user dragged are the basis. The
  // order of the steps counts: amounts and texts first ask for their room, then the flexible
  // columns are fitted to the window, and the amounts are squeezed last, against the width that
  // remains.
  QVector<int> widths = ColumnWidths();
  FitAmountColumns(widths);
  // Measuring the texts is most of a refresh: the account's rows are measured when it is shown,
  // later only the rows in sight, here and whenever the list scrolls.
  if (contentWidths_.isEmpty())
    contentWidths_ = ContentWidths(sgBill);
  else
    WidenToVisibleRows(sgBill, contentWidths_);
  const QVector<int>& content = contentWidths_;
  WidenToContents(widths, content);
  const int scrollBar = sgBill->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sgBill);
  // The frame is taken off on both sides, as columns can use only the space inside it.
  const int width = sgBill->width() - 2 * sgBill->frameWidth();
  LayoutFlexibleColumns(widths, width, 3, Data().ShowEmpf, true, scrollBar + 2, content);
  SqueezeAmountColumns(widths, BookingListColumns(), width - scrollBar, kNarrowestAmountColumn);
  SetColumnWidths(widths);
}

bool TBookingListPanel::eventFilter(QObject* watched, QEvent* event) {
  // Resize and focus events are only watched and still reach the list through the base class call
  // at the end.
  if (watched == sgBill && event->type() == QEvent::Resize)
    LayoutColumns();
  if (watched == sgBill && event->type() == QEvent::FocusIn)
    sgBill->viewport()->update();
  if (watched == sgBill && event->type() == QEvent::FocusOut)
    sgBill->viewport()->update();
  if (watched == edFilter && event->type() == QEvent::MouseButtonDblClick) {
    edFilterDblClick();
    // Returning true keeps the double click from the line edit, which would otherwise select a
    // word in it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- header

void TBookingListPanel::sghc1Click(int column, const QString& caption) {
  Data().HeaderClickCol = column;
  // Sort field and direction are settled in Data() before Refresh, which reads both from there.
  ApplyHeaderClick(caption, Data().SortBy, Data().DownSort);
  Refresh();
  emit sortChanged();
}

// ---------------------------------------------------------------- period

QString TBookingListPanel::dtYear() const {
  return QString::number(period_.Year);
}

QString TBookingListPanel::dtQuartal() const {
  return lbQuartal->currentText();
}

// Sets the year without the signal that would start dtYear2Change. Callers refresh themselves
// afterwards, which avoids doing it twice.
void TBookingListPanel::SetYearField(int year) {
  const QSignalBlocker block(dtYear2);
  dtYear2->setValue(year);
}

void TBookingListPanel::lbQuartalChange() {
  // An earlier free range must go before anything else, or it would remain in the period next to
  // the newly chosen item.
  period_.vonZeitBuchung.clear();
  period_.BisZeitBuchung.clear();
  const int item = lbQuartal->currentIndex();
  if (item == qiAlleJahre || item == qiZeitraum) {
    dtYear2->hide();
    if (item == qiZeitraum && !AskTimeRange()) {
      // After a cancelled dialog the box goes back to all years. Blocked signals keep this from
      // entering lbQuartalChange a second time.
      const QSignalBlocker block(lbQuartal);
      lbQuartal->setCurrentIndex(qiAlleJahre);
    }
  } else {
    // These two items fix the year; any other quarter item keeps the year already in the field.
    if (item == qiAktuellesJahr)
      SetYearField(CurrentYear());
    else if (item == qiVorjahr)
      SetYearField(PreviousYear());
    dtYear2->show();
  }
  dtYear2Change();
}

// A free range comes from the time-range dialog; cancelling it changes nothing.
bool TBookingListPanel::AskTimeRange() {
  Tf_Zeitbereich dlg(this);
  if (Ui().ExecDialog(dlg) != mrOk)
    return false;
  period_.vonZeitBuchung = DateToStr(dlg.StartDate());
  period_.BisZeitBuchung = DateToStr(dlg.EndDate());
  return true;
}

// Copies year and item from the controls into period_ and refreshes. The free range is not touched
// here, so callers set or clear it beforehand.
void TBookingListPanel::dtYear2Change() {
  period_.Year = dtYear2->value();
  period_.Quartal = lbQuartal->currentIndex();
  Refresh();
  // The focus goes to the list only when the panel is on screen, so a hidden one does not ask for
  // it.
  if (isVisible())
    sgBill->setFocus();
}

void TBookingListPanel::bnCalcTimeClick() {
  PopJahre->popup(bnCalcTime->mapToGlobal(QPoint(0, bnCalcTime->height())));
}

void TBookingListPanel::PopJahrePopup() {
  // The menu is rebuilt each time it opens, around the year now in the field: 2020 offers 2016 to
  // 2024 with 2020 checked.
  PopJahre->clear();
  const int current = dtYear2->value();
  for (int year = current - 4; year <= current + 4; ++year) {
    QAction* action = PopJahre->addAction(QString::number(year));
    action->setCheckable(true);
    action->setChecked(year == current);
    connect(action, &QAction::triggered, this, [this, year] { Y1Click(year); });
  }
}

void TBookingListPanel::Y1Click(int year) {
  SetYearField(year);
  dtYear2->show();
  const int item = lbQuartal->currentIndex();
  // These items have no free choice of year, so the box moves on to all quarters. If a single
  // quarter is chosen, it stays and only the year changes.
  if (item == qiAlleJahre || item == qiAktuellesJahr || item == qiVorjahr || item == qiZeitraum) {
    // A chosen year replaces a free range.
    period_.vonZeitBuchung.clear();
    period_.BisZeitBuchung.clear();
    const QSignalBlocker block(lbQuartal);
    lbQuartal->setCurrentIndex(qiAlleQuartale);
  }
  dtYear2Change();
}

// ---------------------------------------------------------------- filter

QString TBookingListPanel::FilterText() const {
  return edFilter->text();
}

void TBookingListPanel::bnFilterClick() {
  Refresh();
}

void TBookingListPanel::edFilterDblClick() {
  // Clearing the field sends no returnPressed, so the list has to be refreshed here.
  edFilter->clear();
  Refresh();
}
