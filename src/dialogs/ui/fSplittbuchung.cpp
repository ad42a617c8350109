/*
 * Lets the user divide one expense into parts while keeping the parts and the total in step.
 * BuildLayout() and FormCreate() set up a new booking, which SetValues() overwrites for a stored
 * one. The parts live in parts_ and the grid only mirrors them: a change goes into parts_ first,
 * then ShowParts() redraws and CalcNew() works out what is left. Parts are entered in Tf_Beleg,
 * prepared by PartSetup() and brought back by TakePart(). bnOKClick() closes the dialog only when
 * CheckSplitBooking() accepts the data.
 */
#include "dialogs/ui/fSplittbuchung.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "dialogs/ui/DateBox.h"
#include "dialogs/ui/DialogParts.h"
#include "dialogs/ui/fBeleg.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Money.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// NoInsert matters for the editable payee box: a typed name stays the text of the box and does not
// become a new entry of its list.
QComboBox* ComboBox(QWidget* parent, bool editable, int rows) {
  auto* box = new QComboBox(parent);
  box->setEditable(editable);
  box->setMaxVisibleItems(rows);
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

// Takes the list by value, so the caller's list keeps its order. The stable sort leaves names that
// compare as equal in the order they came in.
QStringList SortedText(QStringList items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  return items;
}

}  // namespace

Tf_Splittbuchung::Tf_Splittbuchung(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_Splittbuchung"));
  setWindowTitle(QStringLiteral("Splittbuchung"));
  // Must come first: it creates the widgets that the connections below and FormCreate() use.
  BuildLayout();
  connect(edSumme, &QLineEdit::textChanged, this, &Tf_Splittbuchung::edSummeChange);
  connect(bnAdd, &QPushButton::clicked, this, &Tf_Splittbuchung::bnAddClick);
  connect(bnOK, &QPushButton::clicked, this, &Tf_Splittbuchung::bnOKClick);
  connect(bnEsc, &QPushButton::clicked, this, &Tf_Splittbuchung::reject);
  connect(bnHelp, &QPushButton::clicked, this, &Tf_Splittbuchung::bnHelpClick);
  connect(cbKontoSplitt, &QComboBox::activated, this, &Tf_Splittbuchung::cbKontoSplittClick);
  connect(sgSplitt, &QTableWidget::cellDoubleClicked, this, &Tf_Splittbuchung::sgSplittDblClick);
  FormCreate();
}

// Builds the widgets and their layout without data; FormCreate() fills them. The widgets get a
// parent here, so Qt deletes them with the dialog.
void Tf_Splittbuchung::BuildLayout() {
  // White header with the hint.
  auto* header = new QFrame(this);
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  header->setPalette(white);
  auto* image = new QLabel(header);
  image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(32, 32));
  lbHint = new QLabel(QStringLiteral("Bitte Grunddaten eingeben und dann auf Buchung hinzufügen klicken."),
                      header);
  QFont bold = lbHint->font();
  bold.setBold(true);
  lbHint->setFont(bold);
  lbHint->setWordWrap(true);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(12, 8, 12, 8);
  headerRow->setSpacing(12);
  headerRow->addWidget(image);
  headerRow->addWidget(lbHint, 1);

  auto* back = new QWidget(this);
  cbKontoSplitt = ComboBox(back, false, 20);
  lbKontoSplitt = BuddyLabel(QStringLiteral("&Konto:"), cbKontoSplitt, back);
  edInhalt = new QLineEdit(back);
  lbInhalt = BuddyLabel(QStringLiteral("&Beschreibung:"), edInhalt, back);
  edSumme = new QLineEdit(back);
  edSumme->setAlignment(Qt::AlignRight);
  lbSummeCaption = BuddyLabel(QStringLiteral("&Summe:"), edSumme, back);
  dtp = new TDateBox(back);
  QPalette red = dtp->palette();
  red.setColor(QPalette::Text, Qt::red);
  dtp->setPalette(red);
  lbDatum = BuddyLabel(QStringLiteral("&Datum:"), dtp, back);
  edBeleg = new QLineEdit(back);
  lbBeleg = BuddyLabel(QStringLiteral("Be&leg-Nr:"), edBeleg, back);
  cbSplittEmpfaenger = ComboBox(back, true, 10);
  lbEmpf = BuddyLabel(QStringLiteral("&Empfänger:"), cbSplittEmpfaenger, back);
  bnAdd = new QPushButton(QStringLiteral("Buchung hin&zufügen"), back);
  // Without this the button would become the default one as soon as it has the focus, and Enter
  // would add a part instead of pressing OK.
  bnAdd->setAutoDefault(false);
  // Stays off until a total is entered; edSummeChange() switches it.
  bnAdd->setEnabled(false);

  // The four columns must match the order of the cells in ShowParts(): person, text, category,
  // amount.
  sgSplitt = new QTableWidget(1, 4, back);
  sgSplitt->setHorizontalHeaderLabels({QStringLiteral("Person"), QStringLiteral("Buchungstext"),
                                       QStringLiteral("Kategorie"), QStringLiteral("Aus")});
  sgSplitt->setSelectionBehavior(QAbstractItemView::SelectRows);
  sgSplitt->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells are never edited in place. A part changes only through sgSplittDblClick(), so parts_ and
  // the grid cannot drift apart.
  sgSplitt->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the buttons; the arrow keys move between the parts.
  sgSplitt->setTabKeyNavigation(false);
  sgSplitt->verticalHeader()->hide();
  sgSplitt->verticalHeader()->setDefaultSectionSize(sgSplitt->fontMetrics().height() + 8);
  sgSplitt->setWordWrap(false);
  sgSplitt->setTextElideMode(Qt::ElideRight);
  sghc3 = sgSplitt->horizontalHeader();
  sghc3->setHighlightSections(false);
  // The fixed outer columns keep 100 pixels each; text and category share the remaining width.
  sghc3->setSectionResizeMode(0, QHeaderView::Fixed);
  sghc3->setSectionResizeMode(1, QHeaderView::Stretch);
  sghc3->setSectionResizeMode(2, QHeaderView::Stretch);
  sghc3->setSectionResizeMode(3, QHeaderView::Fixed);
  sghc3->resizeSection(0, 100);
  sghc3->resizeSection(3, 100);
  // Aligns the caption like the amounts that ShowParts() writes below it.
  sgSplitt->model()->setHeaderData(3, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                                   Qt::TextAlignmentRole);
  popSplitt = new QMenu(this);
  // Both actions work on the current row of the grid, not on a row handed to them.
  popSplitt->addAction(QStringLiteral("Einzelbuchung bearbeiten"), this, &Tf_Splittbuchung::sgSplittDblClick);
  popSplitt->addSeparator();
  popSplitt->addAction(QStringLiteral("Einzelbuchung löschen"), this,
                       &Tf_Splittbuchung::Einzelbuchunglschen1Click);
  sgSplitt->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives the position relative to the viewport, without the header, so it is the
  // viewport that has to map it to the screen.
  connect(sgSplitt, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popSplitt->popup(sgSplitt->viewport()->mapToGlobal(at)); });

  lbSumme = new QLabel(QStringLiteral("-"), back);
  lbSumme->setFont(bold);
  lbSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  auto* grid = new QGridLayout(back);
  grid->setContentsMargins(12, 10, 12, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  grid->addWidget(lbKontoSplitt, 0, 0);
  grid->addWidget(cbKontoSplitt, 0, 1);
  grid->addWidget(lbDatum, 0, 3);
  grid->addWidget(dtp, 0, 4);
  grid->addWidget(lbInhalt, 1, 0);
  grid->addWidget(edInhalt, 1, 1, 1, 4);
  grid->addWidget(lbSummeCaption, 2, 0);
  grid->addWidget(edSumme, 2, 1);
  grid->addWidget(lbBeleg, 2, 3);
  grid->addWidget(edBeleg, 2, 4);
  grid->addWidget(lbEmpf, 3, 0);
  grid->addWidget(cbSplittEmpfaenger, 3, 1);
  grid->addWidget(bnAdd, 3, 4, Qt::AlignRight);
  grid->addWidget(sgSplitt, 4, 0, 1, 5);
  grid->addWidget(lbSumme, 5, 0, 1, 5);
  grid->setRowStretch(4, 1);

  bnOK = new QPushButton(QStringLiteral("&OK"), this);
  bnOK->setDefault(true);
  bnEsc = new QPushButton(QStringLiteral("&Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
  auto* buttons = DialogButtonRow();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnEsc);
  buttons->addSpacing(12);
  buttons->addWidget(bnHelp);

  StackDialog(this, header, back, buttons);
  resize(647, 424);

  // In reading order: the date stands beside the account, the receipt number beside the total.
  setTabOrder(cbKontoSplitt, dtp);
  // Each call puts its second widget directly behind its first, so the chain has to be built from
  // front to back.
  setTabOrder(dtp, edInhalt);
  setTabOrder(edInhalt, edSumme);
  setTabOrder(edSumme, edBeleg);
  setTabOrder(edBeleg, cbSplittEmpfaenger);
  setTabOrder(cbSplittEmpfaenger, bnAdd);
  setTabOrder(bnAdd, sgSplitt);
  setTabOrder(sgSplitt, bnOK);
  setTabOrder(bnOK, bnEsc);
  setTabOrder(bnEsc, bnHelp);
  setTabOrder(bnHelp, cbKontoSplitt);
  edInhalt->setFocus();
}

// Sets the defaults of a new booking. It ends with ShowParts() only; the sum label and the add
// button are brought up to date when the dialog is shown.
void Tf_Splittbuchung::FormCreate() {
  TDataState& data = Data();
  // Continues with the date used last; a LastDate of 0 counts as none and gives today.
  dtp->setDate(data.LastDate > 0 ? ToQDate(data.LastDate) : TheClock().today());
  cbKontoSplitt->addItems(SortedText(KontoNames(data)));
  // Without a current account the combo box stays on its first name and the receipt number stays
  // empty.
  if (data.CurrentKonto) {
    Tf_Beleg::SelectText(cbKontoSplitt, data.CurrentKonto->KontoName);
    edBeleg->setText(QString::number(NextBelegNr(*data.CurrentKontoTable)));
  }
  cbSplittEmpfaenger->addItems(SortedText(data.EmpfaengerList.ToQStringList()));
  // Qt selects the first entry when an empty combo box is filled. Left standing, that payee would
  // count as given for the whole booking, and PartSetup() would fix it for every new part.
  cbSplittEmpfaenger->setCurrentIndex(-1);
  cbSplittEmpfaenger->setEditText(QString());
  parts_ = InitialSplitRows();
  ShowParts();
}

void Tf_Splittbuchung::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Sum label and add button are worked out once more here, since FormCreate() does not do it and
  // the caller may have set fields before showing the dialog.
  edSummeChange();
}

// ---------------------------------------------------------------- values

void Tf_Splittbuchung::SetValues(const SplitBookingValues& values) {
  edInhalt->setText(values.Buchungstext);
  // Setting the text already runs edSummeChange() through textChanged, at that moment still
  // against the old parts. SetParts() below puts the label right.
  edSumme->setText(values.Summe);
  edBeleg->setText(values.Beleg);
  dtp->setDate(ToQDate(values.Datum));
  cbSplittEmpfaenger->setEditText(values.Empfaenger);
  // A record without parts gets the same starting rows as a new booking.
  SetParts(values.Parts.isEmpty() ? InitialSplitRows() : values.Parts);
  // A stored booking stays in its account.
  cbKontoSplitt->setEnabled(false);
  edSummeChange();
}

// Returns the fields as they stand, the total as text. The account is not among them; it has to be
// asked for through Konto(). The parts come from parts_, not from the grid, whose texts are
// altered for display.
SplitBookingValues Tf_Splittbuchung::Values() const {
  SplitBookingValues v;
  v.Beleg = edBeleg->text();
  v.Datum = FromQDate(dtp->date());
  v.Buchungstext = edInhalt->text();
  v.Empfaenger = cbSplittEmpfaenger->currentText();
  v.Summe = edSumme->text();
  v.Parts = parts_;
  return v;
}

// parts_ has to be set before the two calls, as both read it.
void Tf_Splittbuchung::SetParts(const SplitParts& parts) {
  parts_ = parts;
  ShowParts();
  CalcNew();
}

// Looks the name up anew on each call, so the result follows the combo box. It can be null, which
// cbKontoSplittClick() allows for.
TKonto* Tf_Splittbuchung::Konto() const {
  return FindKonto(Data(), cbKontoSplitt->currentText());
}

// Connected to activated, which Qt sends only for a choice by the user, so filling the box in
// FormCreate() does not get here. Choosing the same account again also counts and replaces a
// receipt number typed by hand.
void Tf_Splittbuchung::cbKontoSplittClick() {
  // The receipt number follows the account the booking goes to.
  if (TKonto* konto = Konto(); konto && konto->csvlKonto)
    edBeleg->setText(QString::number(NextBelegNr(*konto->csvlKonto)));
}

// Redraws the whole grid from parts_ and keeps the selection as far as the row still exists.
void Tf_Splittbuchung::ShowParts() {
  // Read before setRowCount(), which may remove the current row.
  const int selected = sgSplitt->currentRow();
  sgSplitt->setRowCount(parts_.size());
  for (int r = 0; r < parts_.size(); ++r) {
    const SplitPart& p = parts_[r];
    QString text = p.Text;
    // Character 2 inside a text is shown as a blank. Only the copy changes; the part keeps the
    // character, and sgSplittDblClick() passes it on through MemoText().
    text.replace(QChar(2), u' ');
    // A part without an amount gets an empty cell rather than a formatted number.
    const QString amount = p.Betrag.isEmpty() ? QString() : SplitPartAmount(p.Betrag).Text();
    const QString cells[] = {p.Person, text, p.Kategorie, amount};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 3)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one that was in the cell before.
      sgSplitt->setItem(r, c, item);
    }
  }
  // With no row selected (-1) the first one is taken. After deleting row 3 of rows 0 to 3, three
  // parts remain and 3 is clamped to 2. The check for an empty list is needed because the upper
  // bound would be -1, below the lower one.
  if (!parts_.isEmpty())
    sgSplitt->selectRow(std::clamp(selected, 0, static_cast<int>(parts_.size()) - 1));
}

// ---------------------------------------------------------------- sums

void Tf_Splittbuchung::edSummeChange() {
  CalcNew();
  // Any text in the total is enough here; whether the booking as a whole is acceptable is decided
  // in bnOKClick().
  bnAdd->setEnabled(!edSumme->text().isEmpty());
}

// Label and returned remainder come from one calculation over the typed total and parts_, so they
// agree. Whoever changes parts_ has to call this afterwards.
QString Tf_Splittbuchung::CalcNew() {
  const SplitSum sum = CalcSplitSum(edSumme->text(), parts_);
  lbSumme->setText(sum.Label);
  return sum.Remainder;
}

// ---------------------------------------------------------------- parts

BelegSplitPart Tf_Splittbuchung::PartSetup(bool edit) const {
  // For a new part with the payee box empty, EmpfaengerFixed is false and the part may choose the
  // payee. With a payee in the box, or for a change, it is true.
  BelegSplitPart part;
  part.Konto = cbKontoSplitt->currentText();
  part.Datum = dtp->date();
  part.Empfaenger = cbSplittEmpfaenger->currentText();
  // A payee given for the whole booking holds for every part; a changed part always keeps it.
  part.EmpfaengerFixed = edit || !part.Empfaenger.isEmpty();
  part.Bearbeiten = edit;
  return part;
}

// Must get the same setup the booking dialog ran with: it tells whether the payee was open to
// choice there.
void Tf_Splittbuchung::TakePart(const BelegInput& in, const BelegSplitPart& setup, int row) {
  const SplitPart part = SplitPartFromInput(in);
  if (row < 0)
    row = AddSplitRow(parts_, part);
  else
    parts_[row] = part;
  // The payee of this part now fills the box of the whole booking. If it is not empty, the next
  // PartSetup(false) finds it and fixes it for the parts that follow.
  if (!setup.EmpfaengerFixed)
    cbSplittEmpfaenger->setEditText(in.Empfaenger);
  // Redraw first: a newly added row exists in the grid only after this, and only then can it be
  // selected.
  ShowParts();
  sgSplitt->selectRow(row);
  CalcNew();
}

// Adds parts one after another: mrOk takes the part and ends, mrRetry takes it and opens the next
// dialog, any other result ends without taking it.
void Tf_Splittbuchung::bnAddClick() {
  int result = mrRetry;
  while (result == mrRetry) {
    Tf_Beleg dlg(this);
    // Worked out anew in each round, since TakePart() may have set the payee and changed the
    // remainder.
    const BelegSplitPart setup = PartSetup(false);
    dlg.SetupSplitPart(setup);
    dlg.setWindowTitle(SplitPartCaption(edSumme->text(), parts_));
    // The new part proposes what is still to divide.
    const QString rest = CalcSplitSum(edSumme->text(), parts_).Remainder;
    // Proposed only when something is left. With a total of 100 and parts of 60 the dialog opens
    // with 40; with parts of 100 or more it keeps its own amount.
    if (!edSumme->text().isEmpty() && SplitPartAmount(rest) > TMoney()) {
      // Reading the input back and loading it with only the amount changed keeps what
      // SetupSplitPart() has entered.
      BelegInput in = dlg.Input();
      in.Betrag = rest;
      dlg.Load(in);
    }
    result = Ui().ExecDialog(dlg);
    if (result == mrOk || result == mrRetry)
      TakePart(dlg.Input(), setup, -1);
  }
}

// Serves the double click and the menu, so it takes the row from the grid instead of from the
// signal.
void Tf_Splittbuchung::sgSplittDblClick() {
  const int row = sgSplitt->currentRow();
  // currentRow() is -1 when no row is current.
  if (row < 0 || row >= parts_.size())
    return;
  const SplitPart part = parts_[row];
  Tf_Beleg dlg(this);
  const BelegSplitPart setup = PartSetup(true);
  dlg.SetupSplitPart(setup);
  BelegInput in = dlg.Input();  // account, date and receipt number of the whole booking
  in.Person = part.Person;
  in.Betrag = part.Betrag;
  // A part holds its category as one text; the booking dialog wants main and sub category apart.
  in.Kategorie = MainCategory(part.Kategorie);
  in.Unterkategorie = SubCategory(part.Kategorie);
  in.Buchungstext = MemoText(part.Text);
  dlg.Load(in);
  const int result = Ui().ExecDialog(dlg);
  // Here mrRetry counts like mrOk: the row is replaced once and no further dialog opens.
  if (result == mrOk || result == mrRetry)
    TakePart(dlg.Input(), setup, row);
}

void Tf_Splittbuchung::Einzelbuchunglschen1Click() {
  DeleteSplitRow(parts_, sgSplitt->currentRow());
  // The grid is redrawn before the sum, and ShowParts() moves the selection to a row that still
  // exists.
  ShowParts();
  CalcNew();
}

// ---------------------------------------------------------------- OK, help, cancel

void Tf_Splittbuchung::bnOKClick() {
  // Checked before everything else: with a date that is not accepted the dialog stays open and the
  // booking is not examined.
  if (!dtp->DateAccepted())
    return;
  // Message and Accept are independent of each other: a message may come with an accepted booking,
  // and then the dialog still closes after it.
  const SplitCheck check =
      CheckSplitBooking(edInhalt->text(), cbSplittEmpfaenger->currentText(), edSumme->text(), parts_);
  if (!check.Message.isEmpty())
    Ui().ShowMessage(check.Message);
  if (!check.Accept)
    return;
  // The corrected total has to be in the field before done(), because the caller gets it from
  // there through Values().
  if (!check.NewTotal.isEmpty())
    edSumme->setText(check.NewTotal);
  done(mrOk);
}

void Tf_Splittbuchung::bnHelpClick() {
  ShowHelpTopic(HelpTopics::SplitBooking);
}

// QDialog::reject() would end with 0; callers get mrCancel instead, as from the other dialogs with
// mr results.
void Tf_Splittbuchung::reject() {
  done(mrCancel);
}
