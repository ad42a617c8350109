/*
 * Builds the form for one booking, lets a mode decide which captions, lists and boxes it shows,
 * and hands the values to the storing code when the user confirms. The mode has to be set before
 * values are loaded, because Load, OffersAccounts and EnableOK all branch on it, and setting it
 * later may overwrite payee and category. Changes to the boxes lead to EnableOK, which asks
 * BelegOkAllowed about the current Input(). bnOKClick packs the same input with the account, the
 * record and the original partner into a BelegRequest for StoreBeleg, and closes the dialog unless
 * the booking was refused.
 */
#include "dialogs/ui/fBeleg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "book/KontenDB.h"
#include "dialogs/ui/DialogParts.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/DateTime.h"
#include "rtl/Text.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);

const QString kEinnahme = QStringLiteral("Einnahme");
const QString kAusgabe = QStringLiteral("Ausgabe");
const QString kUmbuchung = QStringLiteral("Umbuchung");

// One picker is shared by all dialogs. Being a static inside a function, it is created on first
// use, so it can be installed early without depending on the order of static initialisation. It is
// empty until then.
Tf_Beleg::TemplatePicker& InstalledTemplatePicker() {
  static Tf_Beleg::TemplatePicker picker;
  return picker;
}

Tf_Beleg::CalendarPicker& InstalledCalendarPicker() {
  static Tf_Beleg::CalendarPicker picker;
  return picker;
}

}  // namespace

// Install the picker before a dialog is constructed: FormCreate decides once whether the button is
// visible, so an existing dialog does not show it later.
void Tf_Beleg::SetTemplatePicker(TemplatePicker picker) {
  InstalledTemplatePicker() = std::move(picker);
}
void Tf_Beleg::SetCalendarPicker(CalendarPicker picker) {
  InstalledCalendarPicker() = std::move(picker);
}

Tf_Beleg::Tf_Beleg(QWidget* parent) : TEntryDialog(parent, 12) {
  setObjectName(QStringLiteral("f_Beleg"));
  setWindowTitle(QStringLiteral("Beleg buchen"));
  // Creates the booking type box and the extra buttons that the connections below use, so it has
  // to come first.
  BuildLayout();
  ConnectEntryFields(cbUKat);
  // activated reports a choice by the user only. Code that changes the selection has to call
  // cbKontoClick itself, as SelectKonto does; the same holds for the booking type.
  connect(cbKonto, &QComboBox::activated, this, &Tf_Beleg::cbKontoClick);
  OnCloseUp(cbKonto, [this] { dtp->setFocus(); });
  connect(cbBuchType, &QComboBox::activated, this, &Tf_Beleg::cbBuchTypeClick);
  // dateChanged also fires when code sets a different date, so setDate needs no extra call to
  // EnableOK.
  connect(dtp, &QDateEdit::dateChanged, this, &Tf_Beleg::EnableOK);
  connect(bnOK, &QPushButton::clicked, this, [this] { bnOKClick(bnOK); });
  connect(bnMore, &QPushButton::clicked, this, [this] { bnOKClick(bnMore); });
  connect(bnHelp, &QPushButton::clicked, this, &Tf_Beleg::bnHelpClick);
  connect(bnSchablone, &QPushButton::clicked, this, &Tf_Beleg::bnSchabloneClick);
  connect(bnKalender, &QPushButton::clicked, this, &Tf_Beleg::bnKalenderClick);

  // Runs last because it fills and reads widgets that must all exist by now.
  FormCreate();
}

void Tf_Beleg::BuildLayout() {
  cbBuchType = EntryComboBox(pnBack, false, 8);
  // The order matters: SetMode selects income as index 0 and expense as index 1.
  cbBuchType->addItems({kEinnahme, kAusgabe});
  lbBuchType = BuddyLabel(QStringLiteral("Buchungsty&p"), cbBuchType, pnBack);
  lbDatum = BuddyLabel(QStringLiteral("&Datum:"), dtp, pnBack);
  bnKalender = new QPushButton(QStringLiteral("..."), pnBack);
  bnKalender->setFixedWidth(32);
  bnSchablone = new QPushButton(QStringLiteral("Buchungs&vorlage..."), pnBack);

  auto* dateRow = new QHBoxLayout;
  dateRow->setSpacing(4);
  dateRow->addWidget(dtp, 1);
  dateRow->addWidget(bnKalender);

  // Two columns of label and box; the text spans both.
  auto* grid = new QGridLayout(pnBack);
  grid->setContentsMargins(12, 10, 12, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  // Column 2 holds no widget; it is the gap between the left pair (0 and 1) and the right pair (3
  // and 4).
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  // The booking text takes all extra height when the dialog grows.
  grid->setRowStretch(2, 1);
  grid->addWidget(lbKonto, 0, 0);
  grid->addWidget(cbKonto, 0, 1);
  grid->addWidget(lbDatum, 0, 3);
  grid->addLayout(dateRow, 0, 4);
  grid->addWidget(lbKat, 1, 0);
  grid->addWidget(cbKat, 1, 1);
  grid->addWidget(lbUkat, 1, 3);
  grid->addWidget(cbUKat, 1, 4);
  grid->addWidget(lbText, 2, 0, Qt::AlignTop);
  // One row high and four columns wide, so the text covers columns 1 to 4 including the gap.
  grid->addWidget(edBuchung, 2, 1, 1, 4);
  grid->addWidget(lbEmpf, 3, 0);
  grid->addWidget(cbEmpfaenger, 3, 1);
  grid->addWidget(lbPerson, 3, 3);
  grid->addWidget(cbPerson, 3, 4);
  grid->addWidget(lbBetrag, 4, 0);
  grid->addWidget(edBetrag, 4, 1);
  grid->addWidget(lbBeleg, 4, 3);
  grid->addWidget(edBeleg, 4, 4);
  grid->addWidget(lbBuchType, 5, 0);
  grid->addWidget(cbBuchType, 5, 1);
  grid->addWidget(bnSchablone, 5, 4, Qt::AlignRight);

  bnMore = new QPushButton(QStringLiteral("Ok + &weitere Buchung"), this);
  bnMore->setEnabled(false);
  // An auto-default button takes over the Enter key as soon as it has the focus.
  for (QPushButton* button : {bnOK, bnMore, bnESC, bnHelp}) button->setAutoDefault(false);
  buttonRow_ = DialogButtonRow();
  buttonRow_->addWidget(bnOK);
  buttonRow_->addWidget(bnMore);
  buttonRow_->addWidget(bnESC);
  buttonRow_->addSpacing(12);
  buttonRow_->addWidget(bnHelp);

  StackDialog(this, pnTitle, pnBack, buttonRow_);
  resize(634, 360);

  // Each pair starts where the previous one ended, as Qt needs for an unbroken chain. The account
  // and date boxes come last, after the buttons, since entry starts at the category.
  for (auto [from, to] : {std::pair<QWidget*, QWidget*>{cbKat, cbUKat},
                          {cbUKat, edBuchung},
                          {edBuchung, cbEmpfaenger},
                          {cbEmpfaenger, cbPerson},
                          {cbPerson, edBetrag},
                          {edBetrag, edBeleg},
                          {edBeleg, cbBuchType},
                          {cbBuchType, bnOK},
                          {bnOK, bnMore},
                          {bnMore, bnESC},
                          {bnESC, bnHelp},
                          {bnHelp, cbKonto},
                          {cbKonto, dtp}})
    setTabOrder(from, to);
  cbKat->setFocus();
}

void Tf_Beleg::FormCreate() {
  TDataState& data = Data();
  // Keeps the title's text and changes only its colour until a mode is set.
  SetTitle(lbBuchung->text(), kSilver);
  bnKalender->setVisible(static_cast<bool>(InstalledCalendarPicker()));
  bnSchablone->setVisible(static_cast<bool>(InstalledTemplatePicker()));
  FillEntryLists(true);
  if (data.CurrentKonto)
    SelectText(cbKonto, data.CurrentKonto->KontoName);
  // Without a current account this looks up whatever the box shows after filling. The receipt
  // number is not proposed here but in cbKontoClick.
  TargetKonto = FindKonto(data, cbKonto->currentText());
}

const TCSVTableList* Tf_Beleg::CompletionTable() const {
  // Follows the current account; choosing another one in cbKonto changes TargetKonto but not this
  // table.
  return Data().CurrentKontoTable;
}

bool Tf_Beleg::OffersAccounts() const {
  // Only a transfer offers the accounts; elsewhere the transfer words are refused on OK.
  return Mode().Kind == BelegKind::Umbuchung;
}

// ---------------------------------------------------------------- mode

void Tf_Beleg::SetMode(BelegKind kind, BelegSetup setup) {
  // Stored first, because cbBuchTypeClick and EnableOK below already work with the new mode.
  mode_ = BelegMode{kind, setup};
  const bool edit = setup == BelegSetup::Bearbeiten;
  // The two ordinary types are replaced for good. A dialog once set to transfer must not be set
  // back to income or expense, whose indices rely on the list made in BuildLayout.
  if (kind == BelegKind::Umbuchung) {
    cbBuchType->clear();
    cbBuchType->addItem(kUmbuchung);
    cbBuchType->setCurrentIndex(0);
    HideMoreButton();
  } else if (kind != BelegKind::Keine) {
    cbBuchType->setCurrentIndex(kind == BelegKind::Einnahme ? 0 : 1);
  }
  // The word "Neu" in these titles is more than display: cbBuchTypeClick looks for it to tell a
  // new booking from an edited one. The title therefore has to be set before the setup is handled
  // below.
  switch (kind) {
    case BelegKind::Einnahme:
      SetTitle(edit ? kEinnahme : QStringLiteral("Neue Einnahme"), kGreen);
      break;
    case BelegKind::Ausgabe:
      SetTitle(edit ? kAusgabe : QStringLiteral("Neue Ausgabe"), kRed);
      break;
    case BelegKind::Umbuchung:
      SetTitle(edit ? kUmbuchung : QStringLiteral("Neue Umbuchung"), kBlue);
      break;
    case BelegKind::Keine:
      SetTitle(QStringLiteral("Buchung"), kSilver);
      break;
  }
  if (kind == BelegKind::Einnahme)
    lbKonto->setText(edit ? QStringLiteral("&Auf Konto:") : QStringLiteral("Auf Konto:"));
  else if (kind == BelegKind::Ausgabe)
    lbKonto->setText(QStringLiteral("&Von Konto:"));

  switch (setup) {
    case BelegSetup::Neu:
      // Income and expense get what choosing their booking type gives.
      if (kind == BelegKind::Einnahme || kind == BelegKind::Ausgabe)
        cbBuchTypeClick();
      else if (kind == BelegKind::Umbuchung)
        setWindowTitle(QStringLiteral("Neue Umbuchung erfassen..."));
      break;
    case BelegSetup::Bearbeiten:
      setWindowTitle(QStringLiteral("Buchung bearbeiten..."));
      HideMoreButton();
      cbKonto->setEnabled(false);
      break;
    case BelegSetup::Splitteil:
      setWindowTitle(QStringLiteral("Neue Ausgabe buchen... (Splittbuchung)"));
      cbBuchType->setEnabled(false);
      break;
  }
  // Comes last, since the verdict depends on the mode as well as on the boxes filled above.
  EnableOK();
}

BelegMode Tf_Beleg::Mode() const {
  // As long as SetMode has not run, the captions are the only record of the mode, so changing
  // their wording can change what BelegModeFromCaptions finds.
  return mode_ ? *mode_ : BelegModeFromCaptions(windowTitle(), lbBuchung->text());
}

// Expects the transfer mode to be set already, since OffersAccounts answers by the mode. The
// previous contents of the category and account boxes are lost.
void Tf_Beleg::SetupTransfer(const QString& word, const QString& partner, const QString& sourceKonto) {
  MakeListOnly(cbKat);
  MakeListOnly(cbUKat);
  lbKat->setText(QStringLiteral("&Umbuchung:"));
  lbUkat->setText(QStringLiteral("&Konto:"));
  cbKat->clear();
  cbKat->addItem(word);
  cbKat->setCurrentIndex(0);
  // Called before the partner is looked up, so that the partner is chosen after the box has
  // reacted to the transfer word.
  cbKatChange();
  if (!partner.isEmpty()) {
    // A partner that no longer exists under that name keeps its stored name.
    if (cbUKat->findText(partner) < 0)
      cbUKat->addItem(partner);
    SelectText(cbUKat, partner);
  } else {
    // No partner is preselected, so the user has to choose one.
    cbUKat->setCurrentIndex(-1);
  }
  // Load passes this box's own text as sourceKonto; that is a separate string, so clearing the box
  // does not lose it. TargetKonto is not updated here, bnOKClick looks it up again.
  cbKonto->clear();
  cbKonto->addItem(sourceKonto);
  cbKonto->setCurrentIndex(0);
}

void Tf_Beleg::SelectKonto(const QString& konto) {
  SelectText(cbKonto, konto);
  // Selecting in code does not trigger activated, so the receipt number and TargetKonto are
  // brought up to date by hand.
  cbKontoClick();
}

QString Tf_Beleg::SelectedKonto() const {
  return cbKonto->currentText();
}

void Tf_Beleg::SetupSplitPart(const BelegSplitPart& part) {
  // The mode comes first and the account second, because SelectKonto also writes a receipt number.
  // The boxes are locked only against the user; a later Load still overwrites them, so its input
  // must carry the same date, payee and receipt number.
  SetMode(BelegKind::Ausgabe, BelegSetup::Splitteil);
  SelectKonto(part.Konto);
  cbKonto->setEnabled(false);
  dtp->setDate(part.Datum);
  dtp->setEnabled(false);
  bnKalender->setEnabled(false);
  edBeleg->setEnabled(false);
  SelectText(cbPerson, Data().LastPerson);
  if (part.EmpfaengerFixed) {
    cbEmpfaenger->setEditText(part.Empfaenger);
    // The disabled state also tells ApplyTemplateLine to leave the payee alone.
    cbEmpfaenger->setEnabled(false);
  }
  if (part.Bearbeiten)
    HideMoreButton();
  lbPerson->setText(part.Bearbeiten ? QStringLiteral("&Für Person:") : QStringLiteral("Für Person:"));
}

void Tf_Beleg::Load(const BelegInput& in) {
  dtp->setDate(ToQDate(in.Datum));
  edBuchung->setPlainText(in.Buchungstext);
  // Ordinary bookings set the category before the sub-category, so that cbKatClick has reacted to
  // it when the sub-category is looked up and, if needed, added.
  if (Mode().Kind != BelegKind::Umbuchung) {
    cbKat->setEditText(in.Kategorie);
    cbKatClick();
    // The comparison covers the whole text and respects case: if the list holds "Auto" and the
    // booking says "auto", findText gives -1 and "auto" becomes an entry of its own.
    if (!in.Unterkategorie.isEmpty() &&
        cbUKat->findText(in.Unterkategorie, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
      cbUKat->addItem(in.Unterkategorie);
    SelectText(cbUKat, in.Unterkategorie);
  } else {
    SetupTransfer(in.Kategorie, in.Unterkategorie, cbKonto->currentText());
    if (Mode().Setup == BelegSetup::Bearbeiten) {
      // The partner stays open to choice. With its partner kept, a transfer whose partner account
      // is gone changes this side only; another partner gets the counter-booking once the dialog
      // asked.
      cbKat->setEnabled(false);
      cbKonto->setEnabled(false);
      // The transfer word gives the direction: for KatUmbuchungNach the selected account is the
      // source, otherwise it is the receiving side and its label says so.
      if (in.Kategorie == KatUmbuchungNach)
        setWindowTitle(QStringLiteral("Umbuchung bearbeiten..."));
      else
        lbKonto->setText(QStringLiteral("Auf Konto"));
      // The partner at the time of loading. EnableOK and bnOKClick pass it on, so that a partner
      // changed in the box can be told from the stored one.
      StartKat = in.Unterkategorie;
    }
  }
  edBetrag->setText(in.Betrag);
  cbEmpfaenger->setEditText(in.Empfaenger);
  // A person the list does not know (renamed, or from another database) stays the booking's.
  if (!in.Person.isEmpty() &&
      cbPerson->findText(in.Person, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
    cbPerson->addItem(in.Person);
  SelectText(cbPerson, in.Person);
  edBeleg->setText(in.Beleg);
  EnableOK();
}

void Tf_Beleg::SetEditRecord(int pos, const QString& recordID) {
  DataEditPos = pos;
  // The label doubles as storage for the ID: RecordID and bnOKClick read it back, and after
  // storing it holds the ID the booking was stored under.
  lbID->setText(recordID);
}

QString Tf_Beleg::RecordID() const {
  return lbID->text();
}

void Tf_Beleg::HideMoreButton() {
  bnMore->hide();
}

// ---------------------------------------------------------------- other boxes

void Tf_Beleg::cbKontoClick() {
  TargetKonto = FindKonto(Data(), cbKonto->currentText());
  // If the account is not found or has no csvlKonto, the receipt number stays as it is. Otherwise
  // the proposal replaces whatever was typed.
  if (TargetKonto && TargetKonto->csvlKonto)
    edBeleg->setText(QString::number(NextBelegNr(*TargetKonto->csvlKonto)));
}

// Runs on the user's choice and from SetMode for a new income or expense. For new bookings it also
// fills in or clears boxes, so callers must set their own values afterwards.
void Tf_Beleg::cbBuchTypeClick() {
  const QString type = cbBuchType->currentText();
  // "Neue Ausgabe" contains the word, "Ausgabe" and "Buchung" do not.
  const bool neu = lbBuchung->text().contains(QStringLiteral("Neu"));
  const BelegKind kind = type == kEinnahme  ? BelegKind::Einnahme
                         : type == kAusgabe ? BelegKind::Ausgabe
                                            : BelegKind::Umbuchung;
  // Only the kind follows the box; the setup stays. Without a stored mode none is created here,
  // and Mode() goes on reading the captions.
  if (mode_)
    mode_->Kind = kind;
  if (kind == BelegKind::Umbuchung) {
    SetTitle(lbBuchung->text(), kBlue);
  } else if (!neu) {
    // An edited booking changes only its title and colour; payee and category stay as loaded.
    SetTitle(type, kind == BelegKind::Einnahme ? kGreen : kRed);
  } else if (kind == BelegKind::Einnahme) {
    SetTitle(QStringLiteral("Neue Einnahme"), kGreen);
    setWindowTitle(QStringLiteral("Neue Einnahme buchen..."));
    cbEmpfaenger->setEditText(QStringLiteral("Selbst"));
    cbKat->setEditText(QStringLiteral("Einnahmen"));
    // Text set in code is not a user's choice, so both category handlers are called by hand.
    cbKatClick();
    cbKatChange();
  } else {
    SetTitle(QStringLiteral("Neue Ausgabe"), kRed);
    setWindowTitle(QStringLiteral("Neue Ausgabe buchen..."));
    // Removes the "Selbst" proposed for an income, and equally a payee the user had typed.
    cbEmpfaenger->setEditText(QString());
  }
}

void Tf_Beleg::EnableOK() {
  // StartKat is empty unless an edited transfer was loaded. Both buttons get the same verdict,
  // even when bnMore is hidden.
  const bool ok = BelegOkAllowed(Data(), Mode(), Input(), StartKat);
  bnOK->setEnabled(ok);
  bnMore->setEnabled(ok);
}

// ---------------------------------------------------------------- templates and calendar

void Tf_Beleg::bnSchabloneClick() {
  const TemplatePicker& picker = InstalledTemplatePicker();
  // The slot is public and can run without the button; calling an empty std::function would throw.
  if (!picker)
    return;
  const std::optional<QString> line = picker(this, cbBuchType->currentText());
  if (line)
    ApplyTemplateLine(*line);
}

void Tf_Beleg::ApplyTemplateLine(const QString& line) {
  const BelegTemplate t = ParseTemplateLine(line);
  const QString main = MainCategory(t.Kategorie);
  // A template without a usable category leaves both category boxes untouched, while text, payee
  // and amount are still taken over.
  if (!main.isEmpty() && main != QStringLiteral("Keine")) {
    if (cbKat->findText(main, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
      cbKat->setEditText(main);
    else
      SelectText(cbKat, main);
    cbKatClick();
    // A sub-category the lists do not know (a split part's, one gone from the category list) is
    // taken as it stands, not dropped.
    const QString sub = SubCategory(t.Kategorie);
    // Selecting covers a sub-category that is in the list; the typed text covers an unknown one,
    // which is possible only while the box is editable.
    SelectText(cbUKat, sub);
    if (cbUKat->isEditable())
      cbUKat->setEditText(sub);
  }
  edBuchung->setPlainText(t.Buchungstext);
  if (cbEmpfaenger->isEnabled())
    cbEmpfaenger->setEditText(t.Empfaenger);
  edBetrag->setText(t.Betrag);
  EnableOK();
}

void Tf_Beleg::bnKalenderClick() {
  const CalendarPicker& picker = InstalledCalendarPicker();
  if (!picker)
    return;
  const std::optional<QDate> date = picker(this, dtp->date());
  // When cancelled, both the date and the focus stay where they were.
  if (!date)
    return;
  dtp->setDate(*date);
  // An edited transfer has its category locked, so the focus is not moved then.
  if (cbKat->isEnabled())
    cbKat->setFocus();
}

// ---------------------------------------------------------------- OK, help, cancel

BelegInput Tf_Beleg::Input() const {
  return EntryInput();
}

// Serves both OK buttons; the sender only decides the result code at the end. Every early return
// leaves the dialog open with its values and nothing stored.
void Tf_Beleg::bnOKClick(QObject* sender) {
  if (!dtp->DateAccepted())
    return;
  // Looked up afresh because SetupTransfer changes the account box without updating TargetKonto.
  TargetKonto = FindKonto(Data(), cbKonto->currentText());
  BelegRequest request;
  request.Mode = Mode();
  request.Input = Input();
  request.KontoText = cbKonto->currentText();
  request.RecordID = lbID->text();
  request.DataEditPos = DataEditPos;
  request.StartKat = StartKat;
  request.AfterStored = OnStored;
  // A counter-booking in another account is made only once the user agreed to it.
  if (const QString question = NewPartnerQuestion(Data(), request);
      !question.isEmpty() && Ui().MessageDlg(question, MsgKind::Confirmation, mbYes | mbNo,
                                             QStringLiteral("Umbuchung bearbeiten")) != mrYes)
    return;
  const BelegOutcome outcome = StoreBeleg(Data(), request);
  // A refusal means the user can correct the values and try again, in contrast to the problems
  // reported below.
  if (!outcome.Refusal.isEmpty()) {
    Ui().ShowMessage(outcome.Refusal);
    return;
  }
  if (outcome.Stored) {
    lbID->setText(outcome.RecordID);
    ToID = outcome.ToID;
  }
  // The booking is stored: whatever failed afterwards is said once, and the dialog closes so
  // that a second OK cannot store it twice.
  if (!outcome.Problems.isEmpty())
    Ui().ShowMessage(outcome.Problems.join(QStringLiteral("\n\n")));
  // mrRetry asks the caller to open the dialog for the next booking.
  done(sender == bnMore ? mrRetry : mrOk);
}

void Tf_Beleg::bnHelpClick() {
  ShowHelpTopic(HelpTopics::Booking);
}
