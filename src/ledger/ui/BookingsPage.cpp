// The page "Buchungen": its action column, the booking list and the booking commands.

#include "ledger/ui/BookingsPage.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "book/BookingEntry.h"
#include "book/BookingFacts.h"
#include "book/Bookings.h"
#include "book/DataCommands.h"
#include "book/KontenDB.h"
#include "book/SplitBookings.h"
#include "dialogs/ui/FMyMsgDlg.h"
#include "dialogs/ui/fBeleg.h"
#include "dialogs/ui/fSplittbuchung.h"
#include "dialogs/ui/qv_Input.h"
#include "ledger/ui/BookingListPanel.h"
#include "output/Attachments.h"
#include "output/InfoWindows.h"
#include "output/ui/FFiles.h"
#include "output/ui/fMInfo.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "store/FieldNames.h"
#include "store/QV_Table.h"
#include "store/data.h"

// Construction order matters: CreateCommands connects the action column's buttons and the grid
// inside BookingList, so both must exist before it runs. Calling it earlier would make it read
// pointers that have not been set yet.
TBookingsPage::TBookingsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BookingsPage"));
  auto* body = new QHBoxLayout(this);
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(CreateActionColumn());
  BookingList = new TBookingListPanel(this);
  BookingList->setObjectName(QStringLiteral("BookingList"));
  body->addWidget(BookingList, 1);
  CreateCommands();
}

// Builds the title and the six buttons but connects none of them; CreateCommands does that once
// the actions exist. The buttons stand in the order of the calls below.
QWidget* TBookingsPage::CreateActionColumn() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("pnBuchungBack"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(panel);
  auto* title = new QLabel(QStringLiteral("Aktionen"), panel);
  title->setObjectName(QStringLiteral("pnAktionen"));
  title->setAlignment(Qt::AlignCenter);
  title->setAutoFillBackground(true);
  QPalette pal = title->palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  title->setPalette(pal);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  title->setMinimumHeight(24);
  layout->addWidget(title);
  // Captures layout and panel by reference, so the lambda must not outlive this function. The
  // panel is the buttons' parent and deletes them with itself.
  auto button = [&](const char* name, const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(style()->standardIcon(icon), text, panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
    layout->addWidget(b);
    return b;
  };
  sbIn = button("sbIn", QStringLiteral("Einnahme buchen"), QStyle::SP_ArrowUp);
  sbOut = button("sbOut", QStringLiteral("Ausgabe buchen"), QStyle::SP_ArrowDown);
  bnSplittbuchung =
      button("bnSplittbuchung", QStringLiteral("Ausgabe gesplittet"), QStyle::SP_FileDialogListView);
  bnUmbuchung = button("bnUmbuchung", QStringLiteral("Neue Umbuchung"), QStyle::SP_BrowserReload);
  layout->addSpacing(12);
  sbEdit = button("sbEdit", QStringLiteral("Buchung bearbeiten"), QStyle::SP_FileDialogDetailedView);
  sbDelete = button("sbDelete", QStringLiteral("Buchung löschen"), QStyle::SP_TrashIcon);
  layout->addStretch();
  // Measured after the last button was added, so the longest caption counts. A size hint of 150
  // gives a column of 170 pixels, a hint of 210 gives 210.
  panel->setFixedWidth(std::max(170, panel->sizeHint().width()));
  return panel;
}

void TBookingsPage::CreateCommands() {
  // Makes one command. The action belongs to the page, an empty key leaves it without a shortcut,
  // and the slot takes no argument, so the checked flag of triggered is dropped.
  auto add = [this](const QString& text, const QKeySequence& key, void (TBookingsPage::*slot)()) {
    auto* action = new QAction(text, this);
    if (!key.isEmpty())
      action->setShortcut(key);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  mnu_In = add(QStringLiteral("&Einnahme"), QKeySequence(Qt::CTRL | Qt::Key_E), &TBookingsPage::sbInClick);
  mnu_Out = add(QStringLiteral("&Ausgabe"), QKeySequence(Qt::CTRL | Qt::Key_A), &TBookingsPage::sbOutClick);
  mnu_Splitt = add(QStringLiteral("Ausgabe gesplittet"), QKeySequence(Qt::CTRL | Qt::Key_T),
                   &TBookingsPage::bnSplittbuchungClick);
  mnu_Umbuchung = add(QStringLiteral("&Neue Umbuchung"), {}, &TBookingsPage::bnUmbuchungClick);
  mnu_Edit =
      add(QStringLiteral("&Bearbeiten"), QKeySequence(Qt::CTRL | Qt::Key_B), &TBookingsPage::sbEditClick);
  InSplittbuchungumwandeln1 = add(QStringLiteral("In Splittbuchung umwandeln..."), {},
                                  &TBookingsPage::InSplittbuchungumwandeln1Click);
  Duplizieren1 = add(QStringLiteral("Duplizieren..."), QKeySequence(Qt::CTRL | Qt::Key_R),
                     &TBookingsPage::Duplizieren1Click);
  mnu_Delete = add(QStringLiteral("&Löschen"), {}, &TBookingsPage::sbDeleteClick);
  Markersetzenaufheben1 = add(QStringLiteral("Marker setzen / aufheben"), QKeySequence(Qt::Key_F5),
                              &TBookingsPage::Markersetzenaufheben1Click);
  GehezumMarker1 =
      add(QStringLiteral("Gehe zu Marker"), QKeySequence(Qt::Key_F7), &TBookingsPage::GehezumMarker1Click);
  GehezuBelegNr1 = add(QStringLiteral("Gehe zu Beleg-Nr ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
                       &TBookingsPage::GehezuBelegNr1Click);
  GehezuDatum1 = add(QStringLiteral("Gehe zu Datum..."), QKeySequence(Qt::CTRL | Qt::Key_D),
                     &TBookingsPage::GehezuDatum1Click);
  Mahndaten1 = add(QStringLiteral("Mahndaten..."), {}, &TBookingsPage::Mahndaten1Click);
  Mahndaten1->setObjectName(QStringLiteral("Mahndaten1"));
  bnAttach = add(QStringLiteral("Anlagen"), {}, &TBookingsPage::bnAttachClick);
  bnAttach->setObjectName(QStringLiteral("bnAttach"));
  bnAttach->setIcon(style()->standardIcon(QStyle::SP_FileLinkIcon));
  bnAttach->setToolTip(QStringLiteral("Anlagen (Belege) der Buchung verwalten"));

  // The action column's buttons run the same commands and follow their enabled state.
  const std::pair<QPushButton*, QAction*> buttons[] = {
      {sbIn, mnu_In},     {sbOut, mnu_Out},      {bnSplittbuchung, mnu_Splitt}, {bnUmbuchung, mnu_Umbuchung},
      {sbEdit, mnu_Edit}, {sbDelete, mnu_Delete}};
  for (const auto& pair : buttons) {
    QPushButton* button = pair.first;
    QAction* action = pair.second;
    // The click goes through the action instead of straight to the slot, so whatever else listens
    // to the action hears of it too, and a disabled action does nothing.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // changed also fires for a new text or icon; copying the same enabled state again then has no
    // effect.
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    // changed reports later changes only, so the starting state has to be copied once here.
    button->setEnabled(action->isEnabled());
  }

  // The list's pop-up menu.
  popBill = new QMenu(this);
  // The menu gets the page's own action objects, not copies, so enabling or disabling a command
  // shows here without further code.
  popBill->addAction(mnu_Edit);
  popBill->addAction(Duplizieren1);
  popBill->addAction(mnu_Delete);
  pop_ChangeBeleg =
      popBill->addAction(QStringLiteral("Belegnummern tauschen"), this, &TBookingsPage::pop_ChangeBelegClick);
  popBill->addSeparator();
  popBill->addAction(QStringLiteral("Anlagen..."), this, &TBookingsPage::bnAttachClick);
  popBill->addAction(Mahndaten1);
  QTableView* grid = BookingList->sgBill;
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // The visibility of the swap entry is settled before the menu opens, since it depends on the
  // rows selected at that moment. For a scroll area such as QTableView the signal's point is
  // relative to the viewport, hence the mapping through viewport() rather than the grid.
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
    popBillPopup();
    popBill->popup(grid->viewport()->mapToGlobal(at));
  });
  // Lets eventFilter see the grid's key events before the table view handles them.
  grid->installEventFilter(this);
  // The record index sent with the signal is ignored; sbEditClick reads the selection again and
  // makes its own checks.
  connect(BookingList, &TBookingListPanel::editRequested, this, [this](int) { sbEditClick(); });
}

// ---------------------------------------------------------------- list access

int TBookingsPage::GetBillDataPos() const {
  // Turns "none selected" (-1) into 0, which is also the index of a real record. A caller that
  // changes something must ask HasSelectedBooking first; the commands below read the panel's own
  // GetBillDataPos, which keeps -1 apart.
  const int idx = BookingList->GetBillDataPos();
  return idx < 0 ? 0 : idx;
}

bool TBookingsPage::HasSelectedBooking() const {
  // The common gate of the commands that act on one booking: an account table, a listed entry and
  // a selected row are all needed. The pointer is tested first because the next test goes through
  // it.
  TCSVTableList* table = Data().CurrentKontoTable;
  return table && table->SortList().Count() > 0 && BookingList->GetBillDataPos() >= 0;
}

void TBookingsPage::Refresh() {
  BookingList->Refresh();
  emit bookingsChanged();
}

// ---------------------------------------------------------------- new bookings

void TBookingsPage::NewIncomeOrExpense(BelegKind kind) {
  if (!Data().CurrentKonto)
    return;
  // Starts with the current account and then follows the account chosen in the last dialog. If the
  // first booking of a series goes into account B, the next dialog opens on B and proposes B's
  // next receipt number.
  QString seriesAccount = Data().CurrentKonto->KontoName;
  // mrRetry means "stored, and another booking is wanted". Starting with it makes the loop run at
  // least once; mrOk stores and ends the series, and other results end it without a refresh.
  int result = mrRetry;
  while (result == mrRetry) {
    // A new dialog object for each pass, so that apart from the account nothing typed for the last
    // booking is carried over by this loop.
    Tf_Beleg dlg(window());
    dlg.SetMode(kind, BelegSetup::Neu);
    // Proposes the next receipt number of the account the booking goes into.
    dlg.SelectKonto(seriesAccount);
    result = Ui().ExecDialog(dlg);
    if (result == mrOk || result == mrRetry) {
      seriesAccount = dlg.SelectedKonto();
      // The refresh has to come before the selection, because a new booking has no row until the
      // list is rebuilt. SelectRecord just returns false for a record that is not listed, for
      // instance one outside the period.
      Refresh();
      BookingList->SelectRecord(Data().CurrentKontoTable->RecordIndexOfID(dlg.RecordID()));
    }
  }
}

void TBookingsPage::sbInClick() {
  NewIncomeOrExpense(BelegKind::Einnahme);
}
void TBookingsPage::sbOutClick() {
  NewIncomeOrExpense(BelegKind::Ausgabe);
}

void TBookingsPage::bnUmbuchungClick() {
  if (!Data().CurrentKonto)
    return;
  Tf_Beleg dlg(window());
  dlg.SetMode(BelegKind::Umbuchung, BelegSetup::Neu);
  dlg.SelectKonto(Data().CurrentKonto->KontoName);
  // Reads back what the dialog holds after SelectKonto, including the proposed receipt number, and
  // replaces just the two category fields before loading it again. Loading an empty BelegInput
  // instead would lose the proposal.
  BelegInput in = dlg.Input();
  in.Kategorie = KatUmbuchungNach;
  in.Unterkategorie.clear();
  dlg.Load(in);
  const int result = Ui().ExecDialog(dlg);
  // The list is rebuilt after a cancel too; only the selection of the new booking depends on mrOk.
  Refresh();
  if (result == mrOk)
    BookingList->SelectRecord(Data().CurrentKontoTable->RecordIndexOfID(dlg.RecordID()));
}

// ---------------------------------------------------------------- edit

void TBookingsPage::EditKontoEntry(int P) {
  TCSVTableList* table = Data().CurrentKontoTable;
  // P is a position in DataList. An index that is negative or beyond the end leaves here, before a
  // dialog opens.
  if (!table || P < 0 || P >= table->DataList.Count())
    return;
  const TStoredBeleg stored = StoredBeleg(*table, P, TheClock().today());
  // Taken before the dialog opens because saving and refreshing can reorder the records. A booking
  // at index 5 whose date was changed may afterwards stand at index 9, and the ID still finds it.
  const QString id = table->gfc(kRecordIdField, P);
  Tf_Beleg dlg(window());
  dlg.SetMode(stored.Kind, BelegSetup::Bearbeiten);
  dlg.SetEditRecord(P, id);
  dlg.SelectKonto(Data().CurrentKonto->KontoName);
  dlg.Load(stored.Input);
  Ui().ExecDialog(dlg);
  Refresh();
  BookingList->SelectRecord(table->RecordIndexOfID(id));
}

void TBookingsPage::DoEditEntry(int P, QObject* Sender) {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table)
    return;
  // Sender is a mere switch: it is compared with nullptr and not used otherwise.
  // InSplittbuchungumwandeln1Click passes nullptr to open an ordinary expense in the split dialog;
  // with another sender the stored category decides.
  if (Sender == nullptr || table->gfc(Field::Kategorie, P) == KatSplittbuchung) {
    EditSplittbuchung(P);
    return;
  }
  EditKontoEntry(P);
}

void TBookingsPage::sbEditClick() {
  if (HasSelectedBooking())
    DoEditEntry(BookingList->GetBillDataPos(), this);
}

void TBookingsPage::InSplittbuchungumwandeln1Click() {
  if (!HasSelectedBooking())
    return;
  const int P = BookingList->GetBillDataPos();
  TCSVTableList* table = Data().CurrentKontoTable;
  // Either sign marks a transfer: a category that names a transfer side, or a filled link field. A
  // transfer is refused with a message, while a booking that is no expense is passed over
  // silently. An empty Ein with "20,00" in Aus opens the split dialog; "5,00" in Ein with the same
  // Aus does nothing.
  if (ParseTransferCategory(table->gfc(Field::Kategorie, P)) != TransferSide::None ||
      !table->gfc(Field::Buchungslink, P).isEmpty()) {
    Ui().ShowMessage(QStringLiteral("Eine Umbuchung kann nicht in eine Splittbuchung umgewandelt werden."));
    return;
  }
  // Only an expense as the list counts it: an income that carries an "Aus" as well stays one.
  if (IsBlankAmount(table->gfc(Field::Ein, P)) && !table->gfc(Field::Aus, P).isEmpty())
    DoEditEntry(P, nullptr);
}

// ---------------------------------------------------------------- delete

void TBookingsPage::DeleteEntry(int P) {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table || P < 0 || P >= table->DataList.Count())
    return;
  // DeleteQuestion words the question and fills this caption when the dialog is to show a box. If
  // it stays empty, deleteCounter starts as false.
  QString checkCaption;
  const QString question = DeleteQuestion(*table, P, checkCaption);
  // A transfer goes with its counter-booking unless the user unticks the box: one half alone
  // would change the household's money. With Shift held the question is skipped.
  bool deleteCounter = !checkCaption.isEmpty();
  // Asks for the keys held at this moment, not for the state stored with the last event. With
  // Shift the deletion goes ahead with deleteCounter as preset above, so a transfer loses both
  // halves.
  if (!(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) {
    const int answer = MyMessageDlg(QStringLiteral("Rückfrage vor Löschen"), question, checkCaption,
                                    deleteCounter, window());
    // An answer other than mrYes leaves before DeleteBookingCommand, so nothing has changed yet.
    if (answer != mrYes)
      return;
  }
  DeleteBookingCommand(Data(), *table, P, deleteCounter);
  // The refresh keeps the selected booking, or, when that one went, its row: a booking deleted
  // from the search window must not move the selection onto a neighbour.
  Refresh();
}

void TBookingsPage::sbDeleteClick() {
  if (HasSelectedBooking())
    DeleteEntry(BookingList->GetBillDataPos());
}

// ---------------------------------------------------------------- duplicate, swap, marker

void TBookingsPage::Duplizieren1Click() {
  if (!HasSelectedBooking())
    return;
  TCSVTableList* table = Data().CurrentKontoTable;
  const int original = BookingList->GetBillDataPos();
  // A text means the booking cannot be duplicated. It is asked for ahead of the command, so
  // nothing has been written when the message appears.
  if (const QString refused = DuplicateRefusal(Data(), *table, original); !refused.isEmpty()) {
    Ui().ShowMessage(refused);
    return;
  }
  // The copy (and a transfer's new counter-booking) is kept even when its edit is cancelled; the
  // edit joins the command, so both are saved once.
  DuplicateBookingCommand(Data(), *table, original, Data().CurrentKonto->KontoName,
                          FromQDate(TheClock().today()), [this, table](const QString& id) {
                            // The command hands this callback the new record's ID. The refresh
                            // comes first because the list does not hold the copy until it is
                            // rebuilt.
                            Refresh();
                            // The copy is dated today: the list may have to widen to show it. The
                            // edit goes by its ID, never by whatever row is selected.
                            BookingList->ShowRecord(id);
                            // The index is looked up here, after the refresh, which may have
                            // reordered the records. Passing this as Sender leaves the choice of
                            // dialog to the category, so the copy of a split booking opens in the
                            // split dialog.
                            DoEditEntry(table->RecordIndexOfID(id), this);
                          });
}

QList<int> TBookingsPage::SelectedBookingRows() const {
  QList<int> rows;
  if (auto* selection = BookingList->sgBill->selectionModel())
    for (const QModelIndex& index : selection->selectedRows()) rows << index.row();
  // selectedRows promises no order. After sorting, first() is the topmost and last() the lowest
  // selected row, which both callers rely on: rows picked as 7, then 3, become 3, 7.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TBookingsPage::popBillPopup() {
  const QList<int> rows = SelectedBookingRows();
  // The size is tested first because last() and first() must not be called on an empty list. A
  // single selected row hides the entry; rows 3 and 7 show it.
  pop_ChangeBeleg->setVisible(rows.size() >= 2 && rows.last() >= rows.first() + 1);
}

void TBookingsPage::pop_ChangeBelegClick() {
  const QList<int> rows = SelectedBookingRows();
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table || rows.size() < 2)
    return;
  // Translates in two steps, from grid row to SortList position and from there to record index.
  // Just the outermost rows take part: with rows 3, 5 and 7 selected, the bookings in 3 and 7 are
  // passed on and row 5 is left out.
  const int top = table->SortList().Objects(BookingList->BillRowToIndex(rows.first()));
  const int bottom = table->SortList().Objects(BookingList->BillRowToIndex(rows.last()));
  SwapBelegNrCommand(Data(), *table, top, bottom);
  Refresh();
}

void TBookingsPage::Markersetzenaufheben1Click() {
  if (!HasSelectedBooking())
    return;
  const QString id = Data().CurrentKontoTable->gfc(kRecordIdField, BookingList->GetBillDataPos());
  // There is one marker at a time, held as a record ID so that it survives reordering. With the
  // marker on A, choosing B moves it to B, and choosing B again clears it.
  Data().MarkerID = Data().MarkerID == id ? QString() : id;
  // No booking field was changed, so a repaint is enough and bookingsChanged is not sent.
  BookingList->sgBill->viewport()->update();
}

int TBookingsPage::FirstRowWhere(const std::function<bool(int record)>& matches) const {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table)
    return -1;
  // Walks the listed rows from top to bottom, so among several matches the topmost in the current
  // order wins, and a booking hidden by the period or the filter is not found. The predicate is
  // given a record index, not a row.
  for (int row = 0; row < BookingList->RowCount(); ++row) {
    const int pos = BookingList->BillRowToIndex(row);
    if (pos >= 0 && matches(table->SortList().Objects(pos)))
      return row;
  }
  return -1;
}

void TBookingsPage::GehezumMarker1Click() {
  // An empty MarkerID stands for no marker. Without this test it would match a record whose ID
  // field is empty.
  if (Data().MarkerID.isEmpty())
    return;
  const int row = FirstRowWhere(
      [](int rec) { return Data().CurrentKontoTable->gfc(kRecordIdField, rec) == Data().MarkerID; });
  if (row >= 0)
    BookingList->SelectRow(row);
}

void TBookingsPage::GehezuBelegNr1Click() {
  QString value;
  if (!InputDialog(QStringLiteral("Gehe zu Beleg"), QStringLiteral("Bitte geben Sie eine Beleg-Nummer ein:"),
                   value, false))
    return;
  // The number is compared as text, exactly as typed: "12" does not find "012". When nothing
  // matches, the selection stays where it was.
  const int row =
      FirstRowWhere([&](int rec) { return Data().CurrentKontoTable->gfc(Field::Beleg, rec) == value; });
  if (row >= 0)
    BookingList->SelectRow(row);
}

void TBookingsPage::GehezuDatum1Click() {
  QString value;
  if (!InputDialog(QStringLiteral("Gehe zu Datum"), QStringLiteral("Bitte geben Sie ein Datum ein:"), value,
                   false))
    return;
  TDateTime date;
  if (!TryStrToDate(value, date)) {
    Ui().ShowMessage(QStringLiteral("Eingegebenes Datum ist ungültig!"));
    return;
  }
  // Writing the parsed date out again brings the input into the program's own date form before the
  // text comparison. The search is for that very day; a nearby date is not taken instead.
  const QString text = DateToStr(date);
  const int row =
      FirstRowWhere([&](int rec) { return Data().CurrentKontoTable->gfc(Field::Datum, rec) == text; });
  if (row >= 0)
    BookingList->SelectRow(row);
}

bool TBookingsPage::BookingListKey(QKeyEvent* event) {
  // Delete acts on the release of the key, Return and Enter below on the press. Returning true
  // tells eventFilter that the key is used up.
  if (event->type() == QEvent::KeyRelease && event->key() == Qt::Key_Delete) {
    // A held key repeats its releases: one deletion per keystroke, never a run of them (with
    // Shift held no question would stop it).
    if (!event->isAutoRepeat())
      sbDeleteClick();
    // Repeated releases end here as well, so the table view does not receive them.
    return true;
  }
  if (event->type() == QEvent::KeyPress &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    sbEditClick();
    return true;
  }
  return false;
}

bool TBookingsPage::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, which is valid for key events alone. Keys that
  // BookingListKey does not take go on to the view.
  if (watched == BookingList->sgBill &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    if (BookingListKey(static_cast<QKeyEvent*>(event)))
      return true;
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- split bookings

void TBookingsPage::bnSplittbuchungClick() {
  if (!Data().CurrentKonto)
    return;
  Tf_Splittbuchung dlg(window());
  dlg.setWindowTitle(QStringLiteral("Neue Splittbuchung..."));
  if (Ui().ExecDialog(dlg) != mrOk)
    return;
  // The booking goes into the account chosen in the dialog; the current account stays current.
  TKonto* konto = dlg.Konto();
  // Falls back to the current account when the dialog yields no account or one without a table,
  // since the next line goes through both pointers.
  if (!konto || !konto->csvlKonto)
    konto = Data().CurrentKonto;
  TCSVTableList* table = konto->csvlKonto;
  const SplitCommandOutcome stored = AddSplitBookingCommand(Data(), *table, dlg.Values());
  const QString& id = stored.RecordID;
  // A reported problem does not end the command: the list is still refreshed, and the booking
  // selected where possible.
  if (!stored.Problem.isEmpty())
    Ui().ShowMessage(stored.Problem);
  Refresh();
  // The list shows the current account, so a booking put into another one has no row to select
  // here.
  if (table == Data().CurrentKontoTable)
    BookingList->SelectRecord(table->RecordIndexOfID(id));
}

void TBookingsPage::EditSplittbuchung(int P) {
  TCSVTableList* table = Data().CurrentKontoTable;
  if (!table || P < 0 || P >= table->DataList.Count())
    return;
  // An ordinary expense gets here too, when DoEditEntry is called with nullptr, so this read is
  // not limited to records that are already split.
  const SplitBookingValues stored = ReadSplitBooking(*table, P);
  Tf_Splittbuchung dlg(window());
  dlg.setWindowTitle(QStringLiteral("Splittbuchung bearbeiten..."));
  dlg.SetValues(stored);
  // The record is found again by its ID: the list may have changed order meanwhile.
  const QString id = table->gfc(kRecordIdField, P);
  if (Ui().ExecDialog(dlg) != mrOk)
    return;
  const int idx = table->RecordIndexOfID(id);
  // A negative index means the record went away while the dialog was open. Leaving here keeps the
  // write below from being given an index without a record.
  if (idx < 0) {
    Ui().ShowMessage(QStringLiteral("Die Buchung ist nicht mehr vorhanden und kann nicht geändert werden."));
    return;
  }
  if (const QString problem = WriteSplitBookingCommand(Data(), *table, idx, dlg.Values()).Problem;
      !problem.isEmpty())
    Ui().ShowMessage(problem);
  Refresh();
  BookingList->SelectRecord(table->RecordIndexOfID(id));
}

// ---------------------------------------------------------------- reminder dates and attachments

void TBookingsPage::Mahndaten1Click() {
  if (!HasSelectedBooking())
    return;
  TCSVTableList* table = Data().CurrentKontoTable;
  const int P = BookingList->GetBillDataPos();
  // The booking is found again by its ID after the window closes.
  const QString id = table->gfc(kRecordIdField, P);
  Tf_MInfo dialog(ReminderItems(*table, P), ReminderBookingText(*table, P), window());
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  // The result decides about the rebuild: on false neither the list is refreshed nor
  // bookingsChanged sent.
  if (StoreReminderItemsCommand(Data(), *table, id, dialog.Items()))
    Refresh();
}

void TBookingsPage::bnAttachClick() {
  if (!HasSelectedBooking())
    return;
  TCSVTableList* table = Data().CurrentKontoTable;
  const int P = BookingList->GetBillDataPos();
  // The booking is found again by its ID after the window closes.
  const QString id = table->gfc(kRecordIdField, P);
  TF_Files dialog(window());
  // The field holds the attachments as one text, which is split into separate files for the
  // dialog; on OK the changed list goes back through StoreAttachmentListCommand.
  dialog.SetFiles(SplitAttachmentList(table->gfc(Field::Bildliste, P, false)));
  dialog.ScanBooking = {true, table->gfc(Field::Beleg, P), table->gfc(Field::Datum, P)};
  if (Ui().ExecDialog(dialog) != mrOk)
    return;
  if (StoreAttachmentListCommand(Data(), *table, id, dialog.Files()))
    Refresh();
}
