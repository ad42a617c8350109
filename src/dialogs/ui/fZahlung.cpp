/*
 * Shows one planned payment for entry or change and hands it to StoreZahlung. After construction
 * one setup call fixes the mode in neu_, kind_ and type_, along with the title, the labels and the
 * repetition list; for an existing record it also fills the boxes through Load. On OK, Input
 * collects the boxes, and they go out with the mode and the record ID from lbID. A refusal leaves
 * the dialog open, while success records where the payment was stored and closes it. The functions
 * at the end do construction, setup and execution in one go.
 */
#include "dialogs/ui/fZahlung.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "book/Bookings.h"
#include "book/KontenDB.h"
#include "dialogs/ui/DialogParts.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Text.h"
#include "store/FieldNames.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

// Title colours: green for income, red for expenses, blue for transfers.
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

// "Regelmäßige Ausgaben" -> "Regelmäßige Ausgabe": the title names one payment.
QString Singular(const QString& type) {
  // A name containing neither word comes back unchanged.
  QString text = type;
  text.replace(QStringLiteral("Ausgaben"), QStringLiteral("Ausgabe"));
  text.replace(QStringLiteral("Einnahmen"), QStringLiteral("Einnahme"));
  return text;
}

// "Neue regelmäßige Ausgabe", "Neue Einnahme ohne Datum": the adjective is written small.
QString NewTitle(const TZahlungstyp& type) {
  QString text = Singular(type.Name);
  // The types without a date start with a noun, which German writes with a capital.
  if (type.HasDatum)
    text[0] = text[0].toLower();
  return QStringLiteral("Neue ") + text;
}

}  // namespace

// The order counts: BuildLayout creates cbRepeat, which the connections need, and FormCreate then
// fills the finished form.
Tf_Zahlung::Tf_Zahlung(QWidget* parent) : TEntryDialog(parent, 16) {
  setObjectName(QStringLiteral("f_Zahlung"));
  setWindowTitle(QStringLiteral("Zahlung buchen"));
  keepsSubCategoryBeforeShow_ = true;
  BuildLayout();
  ConnectEntryFields(cbKat);

  OnCloseUp(cbKonto, [this] { FocusAfterKonto(); });
  OnCloseUp(cbRepeat, [this] { FocusDateOrCategory(); });
  // The repetition is one of the values EnableOK looks at, so a change of it has to re-check the
  // button.
  connect(cbRepeat, &QComboBox::currentIndexChanged, this, &Tf_Zahlung::edBuchungChange);
  connect(bnOK, &QPushButton::clicked, this, &Tf_Zahlung::bnOKClick);
  connect(bnHelp, &QPushButton::clicked, this, &Tf_Zahlung::bnHelpClick);

  FormCreate();
}

void Tf_Zahlung::BuildLayout() {
  pnTitle->setFixedHeight(37);
  pnTitle->layout()->setContentsMargins(12, 4, 12, 4);

  cbRepeat = EntryComboBox(pnBack, false, 20);
  lbRepeat = BuddyLabel(QStringLiteral("&Wiederholung:"), cbRepeat, pnBack);
  QPalette datePalette = dtp->palette();
  datePalette.setColor(QPalette::Text, kRed);
  dtp->setPalette(datePalette);
  lbDate = BuddyLabel(QStringLiteral("&Nächstes mal:"), dtp, pnBack);

  auto* grid = new QGridLayout(pnBack);
  grid->setContentsMargins(12, 10, 12, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  // Column 2 holds no widget; it is the gap between the left and the right pair of label and box.
  // Of the rows only 3, the booking text, takes up spare height.
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(3, 1);
  grid->addWidget(lbKonto, 0, 0);
  grid->addWidget(cbKonto, 0, 1);
  grid->addWidget(lbRepeat, 0, 3);
  grid->addWidget(cbRepeat, 0, 4);
  grid->addWidget(lbDate, 1, 0);
  grid->addWidget(dtp, 1, 1);
  grid->addWidget(lbKat, 2, 0);
  grid->addWidget(cbKat, 2, 1);
  grid->addWidget(lbUkat, 2, 3);
  grid->addWidget(cbUKat, 2, 4);
  grid->addWidget(lbText, 3, 0, Qt::AlignTop);
  grid->addWidget(edBuchung, 3, 1, 1, 4);
  grid->addWidget(lbEmpf, 4, 0);
  grid->addWidget(cbEmpfaenger, 4, 1);
  grid->addWidget(lbPerson, 4, 3);
  grid->addWidget(cbPerson, 4, 4);
  grid->addWidget(lbBetrag, 5, 0);
  grid->addWidget(edBetrag, 5, 1);
  grid->addWidget(lbBeleg, 5, 3);
  grid->addWidget(edBeleg, 5, 4);

  // Auto-default buttons could be pressed by Enter in an entry box, which would store or cancel a
  // half-filled form.
  for (QPushButton* button : {bnOK, bnESC, bnHelp}) button->setAutoDefault(false);
  QHBoxLayout* buttons = DialogButtonRow();
  buttons->addWidget(bnOK);
  buttons->addWidget(bnESC);
  buttons->addSpacing(12);
  buttons->addWidget(bnHelp);

  StackDialog(this, pnTitle, pnBack, buttons);
  resize(581, 377);

  QWidget* order[] = {cbKonto,  cbRepeat, dtp,     cbKat, cbUKat, edBuchung, cbEmpfaenger,
                      cbPerson, edBetrag, edBeleg, bnOK,  bnESC,  bnHelp};
  // Each pass hangs a widget behind its predecessor, so the chain has to be built from front to
  // back.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  cbKonto->setFocus();
}

// Fills the form before any setup call; SetupNew and SetupEdit later replace the repetition list
// with the one for their payment type.
void Tf_Zahlung::FormCreate() {
  FillEntryLists(false);
  SetRepetitions(RecurringRepetitions(), QString());
}

const TCSVTableList* Tf_Zahlung::CompletionTable() const {
  // Completed from the planned payments, not from the account's bookings.
  return Data().ZahlungenTable;
}

// Signals are blocked because clearing and refilling would each report an index change and check
// OK against a half-filled box. The one call of edBuchungChange at the end makes up for them.
void Tf_Zahlung::SetRepetitions(const QStringList& items, const QString& selected) {
  const QSignalBlocker block(cbRepeat);
  cbRepeat->clear();
  cbRepeat->addItems(items);
  SelectText(cbRepeat, selected);
  edBuchungChange();
}

// A new payment keeps the label as a note "Ohne Datum", an edited one loses it too. The hidden
// picker still holds a date, so bnOKClick asks whether it is hidden before comparing that date
// with today.
void Tf_Zahlung::HideDate(bool hideLabel) {
  dtp->hide();
  if (hideLabel)
    lbDate->hide();
  else
    lbDate->setText(QStringLiteral("Ohne Datum"));
}

// ---------------------------------------------------------------- setting up

void Tf_Zahlung::SetupNew(const QString& typeName) {
  // An unknown name falls back to the first payment type. From here on type->Name counts, not the
  // text passed in.
  const TZahlungstyp* type = FindZahlungstyp(Trim(typeName));
  if (!type)
    type = &Zahlungstypen().first();
  neu_ = true;
  type_ = type->Name;
  kind_ = type->Einnahme ? BelegKind::Einnahme : BelegKind::Ausgabe;
  setWindowTitle(type->Name);
  SetTitle(NewTitle(*type), type->Einnahme ? kGreen : kRed);
  edBeleg->setText(Data().ZahlungenTable ? QString::number(NextBelegNr(*Data().ZahlungenTable)) : "1");
  if (Data().CurrentKonto)
    SelectText(cbKonto, Data().CurrentKonto->KontoName);
  // A one-off type brings its single repetition along; a recurring one has no preferred interval.
  SetRepetitions(RepetitionsFor(*type), type->Recurring ? QString() : type->SingleRepetition);
  // Dated income matches neither branch and keeps the label "Nächstes mal" from BuildLayout.
  if (!type->HasDatum)
    HideDate(false);
  else if (!type->Einnahme)
    lbDate->setText(QStringLiteral("&Datum"));
  if (type->Einnahme || type->Name == ZtAusgabenOhneDatum) {
    lbKonto->setText(QStringLiteral("Auf Konto:"));
    cbEmpfaenger->setEditText(QStringLiteral("Selbst"));
  }
  // Other expenses get no preset, so their category is left to the user.
  const QString preset = type->Einnahme                      ? QStringLiteral("Einnahmen")
                         : type->Name == ZtAusgabenOhneDatum ? QStringLiteral("Ausgaben")
                                                             : QString();
  // Setting the text by code emits no activated signal as a choice from the list would, so the
  // category handlers are called directly.
  if (!preset.isEmpty()) {
    cbKat->setEditText(preset);
    cbKatClick();
    cbKatChange();
  }
}

// Turns the two category boxes into transfer word and target account. cbKat gets KatUmbuchungNach
// as its only entry, which is why Load leaves that box alone for transfers. cbKatChange comes
// last, when the word is already in place.
void Tf_Zahlung::MakeTransferForm() {
  lbKat->setText(QStringLiteral("&Umbuchung:"));
  lbUkat->setText(QStringLiteral("&Konto:"));
  MakeListOnly(cbKat);
  MakeListOnly(cbUKat);
  cbKat->clear();
  cbKat->addItem(KatUmbuchungNach);
  cbKat->setCurrentIndex(0);
  cbKatChange();
}

void Tf_Zahlung::SetupNewTransfer() {
  // A planned transfer is a regular expense with a special category, so type_ stays that of the
  // expense and only kind_ tells them apart. SetupNew writes kind, payee, account and title, so
  // the changes below must follow it.
  SetupNew(ZtRegelAusgaben);
  kind_ = BelegKind::Umbuchung;
  cbEmpfaenger->setEditText(QString());
  MakeTransferForm();
  // The source account is chosen, not assumed.
  cbKonto->setCurrentIndex(-1);
  SetTitle(QStringLiteral("Neue regelmäßige Umbuchung"), kBlue);
}

bool Tf_Zahlung::SetupEdit(const QString& recordID) {
  const TCSVTableList* table = Data().ZahlungenTable;
  // A missing table and an empty ID give -1 like an unknown record, and the method returns before
  // it has touched the form.
  const int idx = table && !recordID.isEmpty() ? table->RecordIndexOfID(recordID) : -1;
  if (idx < 0)
    return false;
  const auto value = [&](const QString& field) { return table->gfc(field, idx, false); };
  const QString typeName = value(Field::Zahlungstyp);
  const TZahlungstyp* type = FindZahlungstyp(typeName);
  neu_ = false;
  type_ = typeName;
  // A record whose type name is unknown can still be edited: an empty Aus field makes it income,
  // and it is offered the recurring repetitions.
  const bool einnahme = type ? type->Einnahme : value(Field::Aus).isEmpty();
  kind_ = einnahme ? BelegKind::Einnahme : BelegKind::Ausgabe;
  setWindowTitle(typeName);
  SetTitle(Singular(typeName) + QStringLiteral(" bearbeiten"), einnahme ? kGreen : kRed);
  // bnOKClick reads the ID back from this label to name the record to change.
  lbID->setText(recordID);
  if (einnahme || typeName == ZtAusgabenOhneDatum)
    lbKonto->setText(QStringLiteral("Auf Konto:"));
  SetRepetitions(type ? RepetitionsFor(*type) : RecurringRepetitions(), value(Field::Wiederholung));
  ZahlungInput in;
  in.Zahlungstyp = typeName;
  in.Buchung.Beleg = value(Field::Beleg);
  // The account the payment names, so that an edit never moves it to another account.
  in.Konto = value(Field::Konto);
  in.Wiederholung = value(Field::Wiederholung);
  if (type && !type->HasDatum) {
    HideDate(true);
  } else {
    if (!einnahme || typeName == ZtRegelEinnahmen)
      lbDate->setText(QStringLiteral("&Datum"));
    // Read as the due list reads it: a date it books on must not give way to the picker's default.
    TDateTime date = 0;
    // An unreadable date is not passed on, and Load leaves the picker as it is when Datum is 0.
    if (TryStrToDate(Trim(value(Field::Datum)), date))
      in.Buchung.Datum = date;
  }
  in.Buchung.Person = value(Field::Person);
  in.Buchung.Buchungstext = MemoText(value(Field::Buchungstext));
  in.Buchung.Empfaenger = value(Field::Empfaenger);
  const QString aus = value(Field::Aus);
  // Expenses keep their amount in Aus and income in Ein; an expense with an empty Aus shows Ein
  // instead.
  in.Buchung.Betrag = einnahme || aus.isEmpty() ? value(Field::Ein) : aus;

  // Main and sub-category share one field: "Umbuchung nach:Giro" gives the transfer word and the
  // target "Giro". Without a colon the sub-category stays empty.
  const QString kategorie = value(Field::Kategorie);
  in.Buchung.Kategorie = MainCategory(kategorie);
  in.Buchung.Unterkategorie = kategorie.contains(u':') ? SubCategory(kategorie) : QString();
  // Has to happen before Load, which decides by kind_ how to fill the category boxes and expects
  // the transfer form to be in place. The title becomes, for example, "Regelmäßige Ausgabe
  // bearbeiten (Umbuchung)".
  if (!einnahme && in.Buchung.Kategorie == KatUmbuchungNach) {
    kind_ = BelegKind::Umbuchung;
    MakeTransferForm();
    SetTitle(lbBuchung->text() + QStringLiteral(" (Umbuchung)"), kBlue);
  }
  Load(in);
  return true;
}

void Tf_Zahlung::Load(const ZahlungInput& in) {
  edBeleg->setText(in.Buchung.Beleg);
  SelectText(cbKonto, in.Konto);
  {
    // Keeps the change of repetition from checking OK while the other boxes are still unfilled;
    // the call at the end does it once.
    const QSignalBlocker block(cbRepeat);
    SelectText(cbRepeat, in.Wiederholung);
  }
  if (in.Buchung.Datum != 0)
    dtp->setDate(ToQDate(in.Buchung.Datum));
  SelectText(cbPerson, in.Buchung.Person);
  edBuchung->setPlainText(in.Buchung.Buchungstext);
  cbEmpfaenger->setEditText(in.Buchung.Empfaenger);
  edBetrag->setText(in.Buchung.Betrag);
  if (kind_ == BelegKind::Umbuchung) {
    SelectText(cbUKat, in.Buchung.Unterkategorie);  // the word is the transfer form's own
  } else {
    // The sub-category is written after cbKatClick, so nothing that handler does to cbUKat can
    // replace the stored value.
    cbKat->setEditText(in.Buchung.Kategorie);
    cbKatClick();
    cbUKat->setEditText(in.Buchung.Unterkategorie);
  }
  edBuchungChange();
}

// ---------------------------------------------------------------- input

void Tf_Zahlung::edBuchungChange() {
  EnableOK();
}

// Judges category, sub-category, amount and repetition by their current texts. The date is not
// among them; bnOKClick tests it at the click.
void Tf_Zahlung::EnableOK() {
  bnOK->setEnabled(ZahlungOkAllowed(cbKat->currentText(), cbUKat->currentText(), edBetrag->text(),
                                    cbRepeat->currentText()));
}

// The title decides, compared case-sensitively: "Neue regelmäßige Ausgabe" leads to the repetition
// box, "Neue Einnahme ohne Datum" past it. Rewording a title can therefore change the path of the
// focus.
void Tf_Zahlung::FocusAfterKonto() {
  if (lbBuchung->text().contains(QStringLiteral("regelmäßig")))
    cbRepeat->setFocus();
  else
    FocusDateOrCategory();
}

// isVisible is true only while the dialog itself is on screen, so before it is shown this goes to
// the category.
void Tf_Zahlung::FocusDateOrCategory() {
  if (dtp->isVisible())
    dtp->setFocus();
  else
    cbKat->setFocus();
}

// ---------------------------------------------------------------- OK, help, cancel

ZahlungInput Tf_Zahlung::Input() const {
  ZahlungInput in;
  // The type comes from the setup, as no box lets the user change it.
  in.Zahlungstyp = type_;
  in.Konto = cbKonto->currentText();
  in.Wiederholung = cbRepeat->currentText();
  in.Buchung = EntryInput();
  return in;
}

void Tf_Zahlung::bnOKClick() {
  // As a public slot this can be called without the button, so its state is asked again.
  if (!bnOK->isEnabled() || !dtp->DateAccepted())
    return;
  ZahlungRequest request;
  request.Kind = kind_;
  request.Neu = neu_;
  request.Input = Input();
  request.RecordID = lbID->text();
  // Taken once, so that the hint about a past date and the storing use the same day even around
  // midnight. The hint only informs; the payment is stored all the same.
  const QDate today = TheClock().today();
  // A payment dated today is not past: it falls due today.
  if (neu_ && !dtp->isHidden() && dtp->date() < today)
    Ui().ShowMessage(QStringLiteral("Hinweis: Das von Ihnen gewählte Datum liegt in der Vergangenheit!"));
  const ZahlungOutcome outcome = StoreZahlung(Data(), request, today);
  // The dialog stays open after a refusal, with the input as it was, so that it can be corrected.
  if (!outcome.Stored) {
    Ui().ShowMessage(outcome.Refusal);
    return;
  }
  // Set before done ends the execution, so that the opener finds the results ready.
  lbID->setText(outcome.RecordID);
  storedIndex_ = outcome.Index;
  storedSortPosition_ = outcome.SortPosition;
  done(mrOk);
}

void Tf_Zahlung::bnHelpClick() {
  ShowHelpTopic(HelpTopics::PaymentPlanning);
}

// ---------------------------------------------------------------- openers

int ShowNewZahlung(QWidget* owner, const QString& type) {
  // The dialog ends with this call and only its result code is returned; an opener that needs
  // StoredIndex has to run a Tf_Zahlung of its own.
  Tf_Zahlung dialog(owner);
  dialog.SetupNew(type);
  return Ui().ExecDialog(dialog);
}

int ShowNewPlannedTransfer(QWidget* owner) {
  Tf_Zahlung dialog(owner);
  dialog.SetupNewTransfer();
  return Ui().ExecDialog(dialog);
}

int ShowEditZahlung(QWidget* owner, const QString& recordID) {
  Tf_Zahlung dialog(owner);
  // For the caller a missing record looks like a cancelled dialog; nothing is shown.
  if (!dialog.SetupEdit(recordID))
    return mrCancel;
  return Ui().ExecDialog(dialog);
}
