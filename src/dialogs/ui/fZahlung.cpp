#include "dialogs/ui/fZahlung.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>

#include "dialogs/ui/DialogParts.h"
#include "dialogs/ui/fBeleg.h"
#include "ledger/Bookings.h"
#include "ledger/KontenDB.h"
#include "platform/Clock.h"
#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/HelpTopics.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlue(0x00, 0x00, 0xFF);

bool IsTransferWord(const QString& category) {
  return category == KatUmbuchungNach || category == KatUmbuchungVon;
}

// "Regelmäßige Ausgaben" -> "Regelmäßige Ausgabe": the title names one payment.
QString Singular(const QString& type) {
  QString text = type;
  text.replace(QStringLiteral("Ausgaben"), QStringLiteral("Ausgabe"));
  text.replace(QStringLiteral("Einnahmen"), QStringLiteral("Einnahme"));
  return text;
}

// "Neue regelmäßige Ausgabe", "Neue Einnahme ohne Datum": the adjective is written small.
QString NewTitle(const TZahlungstyp& type) {
  QString text = Singular(type.Name);
  if (type.HasDatum)
    text[0] = text[0].toLower();
  return QStringLiteral("Neue ") + text;
}

}  // namespace

Tf_Zahlung::Tf_Zahlung(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("f_Zahlung"));
  setWindowTitle(QStringLiteral("Zahlung buchen"));
  BuildLayout();

  connect(cbKonto, &QComboBox::activated, this, &Tf_Zahlung::FocusAfterKonto);
  connect(cbRepeat, &QComboBox::activated, this, &Tf_Zahlung::FocusDateOrCategory);
  connect(cbRepeat, &QComboBox::currentIndexChanged, this, &Tf_Zahlung::edBuchungChange);
  connect(cbKat, &QComboBox::activated, this, [this] {
    cbKatClick();
    cbKat->setFocus();
  });
  connect(cbKat, &QComboBox::editTextChanged, this, &Tf_Zahlung::cbKatChange);
  connect(cbKat, &QComboBox::currentIndexChanged, this, &Tf_Zahlung::cbKatChange);
  connect(cbUKat, &QComboBox::activated, edBuchung, qOverload<>(&QWidget::setFocus));
  connect(cbUKat, &QComboBox::editTextChanged, this, &Tf_Zahlung::edBuchungChange);
  connect(cbUKat, &QComboBox::currentIndexChanged, this, &Tf_Zahlung::edBuchungChange);
  connect(edBuchung, &QPlainTextEdit::textChanged, this, &Tf_Zahlung::edBuchungChange);
  connect(cbEmpfaenger, &QComboBox::activated, cbPerson, qOverload<>(&QWidget::setFocus));
  connect(cbPerson, &QComboBox::activated, edBetrag, qOverload<>(&QWidget::setFocus));
  connect(edBetrag, &QLineEdit::textChanged, this, &Tf_Zahlung::edBetragChange);
  connect(bnOK, &QPushButton::clicked, this, &Tf_Zahlung::bnOKClick);
  connect(bnESC, &QPushButton::clicked, this, &Tf_Zahlung::reject);
  connect(bnHelp, &QPushButton::clicked, this, &Tf_Zahlung::bnHelpClick);
  for (QObject* watched : {static_cast<QObject*>(cbKat), static_cast<QObject*>(cbUKat),
                           static_cast<QObject*>(cbEmpfaenger), static_cast<QObject*>(edBuchung)})
    watched->installEventFilter(this);

  FormCreate();
}

void Tf_Zahlung::BuildLayout() {
  pnTitle = TitlePanel(this, lbBuchung);
  pnTitle->setFixedHeight(37);
  pnTitle->layout()->setContentsMargins(12, 4, 12, 4);

  pnBack = new QWidget(this);
  cbKonto = EntryComboBox(pnBack, false, 20);
  lbKonto = BuddyLabel(QStringLiteral("&Von Konto:"), cbKonto, pnBack);
  cbRepeat = EntryComboBox(pnBack, false, 20);
  Label1 = BuddyLabel(QStringLiteral("&Wiedherholung:"), cbRepeat, pnBack);
  dtp = new QDateEdit(pnBack);
  dtp->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  dtp->setCalendarPopup(true);
  QPalette datePalette = dtp->palette();
  datePalette.setColor(QPalette::Text, kRed);
  dtp->setPalette(datePalette);
  lbDate = BuddyLabel(QStringLiteral("&Nächstes mal:"), dtp, pnBack);
  cbKat = EntryComboBox(pnBack, true, 16);
  lbKat = BuddyLabel(QStringLiteral("&Kategorie:"), cbKat, pnBack);
  cbUKat = EntryComboBox(pnBack, true, 16);
  lbUkat = BuddyLabel(QStringLiteral("&Unterkategorie:"), cbUKat, pnBack);
  edBuchung = new QPlainTextEdit(pnBack);
  edBuchung->setTabChangesFocus(true);
  edBuchung->setMinimumHeight(61);
  edBuchung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Label3 = BuddyLabel(QStringLiteral("Buchungste&xt:"), edBuchung, pnBack);
  cbEmpfaenger = EntryComboBox(pnBack, true, 10);
  lbEmpf = BuddyLabel(QStringLiteral("&Empfänger:"), cbEmpfaenger, pnBack);
  cbPerson = EntryComboBox(pnBack, false, 10);
  lbPerson = BuddyLabel(QStringLiteral("&Für Person:"), cbPerson, pnBack);
  edBetrag = new QLineEdit(pnBack);
  edBetrag->setAlignment(Qt::AlignRight);
  lbBetrag2 = BuddyLabel(QStringLiteral("&Betrag (Brutto):"), edBetrag, pnBack);
  edBeleg = new QLineEdit(pnBack);
  Label8 = BuddyLabel(QStringLiteral("Be&leg-Nr:"), edBeleg, pnBack);
  lbID = new QLabel(pnBack);
  lbID->hide();

  auto* grid = new QGridLayout(pnBack);
  grid->setContentsMargins(12, 10, 12, 4);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  grid->setRowStretch(3, 1);
  grid->addWidget(lbKonto, 0, 0);
  grid->addWidget(cbKonto, 0, 1);
  grid->addWidget(Label1, 0, 3);
  grid->addWidget(cbRepeat, 0, 4);
  grid->addWidget(lbDate, 1, 0);
  grid->addWidget(dtp, 1, 1);
  grid->addWidget(lbKat, 2, 0);
  grid->addWidget(cbKat, 2, 1);
  grid->addWidget(lbUkat, 2, 3);
  grid->addWidget(cbUKat, 2, 4);
  grid->addWidget(Label3, 3, 0, Qt::AlignTop);
  grid->addWidget(edBuchung, 3, 1, 1, 4);
  grid->addWidget(lbEmpf, 4, 0);
  grid->addWidget(cbEmpfaenger, 4, 1);
  grid->addWidget(lbPerson, 4, 3);
  grid->addWidget(cbPerson, 4, 4);
  grid->addWidget(lbBetrag2, 5, 0);
  grid->addWidget(edBetrag, 5, 1);
  grid->addWidget(Label8, 5, 3);
  grid->addWidget(edBeleg, 5, 4);

  bnOK = new QPushButton(QStringLiteral("&Ok"), this);
  bnOK->setDefault(true);
  bnOK->setEnabled(false);
  bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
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
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  cbKonto->setFocus();
}

void Tf_Zahlung::FormCreate() {
  TDataState& data = Data();
  Zahlungsverkehr = false;
  SetItemsSorted(cbKonto, KontoNames(data));
  QStringList persons = SplitItems(SepPerson, data.PersonenNamen);
  persons.removeAll(QString());
  cbPerson->addItems(persons);
  cbPerson->setCurrentIndex(-1);
  SetItemsSorted(cbEmpfaenger, data.EmpfaengerList.ToQStringList());
  RemoveTransferCategories(data.KategorieList);
  SetItemsSorted(cbKat, MainCategories(data.KategorieList, data.CurrentKontoTable));
  SetRepetitions(RecurringRepetitions(), QString());
  // The date of the last booking; today before anything was booked.
  dtp->setDate(data.LastDate > 0 ? ToQDate(data.LastDate) : TheClock().today());
}

void Tf_Zahlung::SetTitle(const QString& text, const QColor& color) {
  SetTitleText(lbBuchung, text, color);
}

void Tf_Zahlung::SetRepetitions(const QStringList& items, const QString& selected) {
  const QSignalBlocker block(cbRepeat);
  cbRepeat->clear();
  cbRepeat->addItems(items);
  Tf_Beleg::SelectText(cbRepeat, selected);
  edBuchungChange();
}

void Tf_Zahlung::HideDate(bool hideLabel) {
  dtp->hide();
  if (hideLabel)
    lbDate->hide();
  else
    lbDate->setText(QStringLiteral("Ohne Datum"));
}

// ---------------------------------------------------------------- setting up

void Tf_Zahlung::SetupNew(const QString& typeName) {
  const TZahlungstyp* type = FindZahlungstyp(Trim(typeName));
  if (!type)
    type = &Zahlungstypen().first();
  neu_ = true;
  type_ = type->Name;
  kind_ = type->Einnahme ? BelegKind::Einnahme : BelegKind::Ausgabe;
  setWindowTitle(QStringLiteral(" ") + type->Name);
  SetTitle(NewTitle(*type), type->Einnahme ? kGreen : kRed);
  edBeleg->setText(Data().ZahlungenTable ? QString::number(NextBelegNr(*Data().ZahlungenTable)) : "1");
  if (Data().CurrentKonto)
    Tf_Beleg::SelectText(cbKonto, Data().CurrentKonto->KontoName);
  SetRepetitions(RepetitionsFor(*type), type->Recurring ? QString() : type->SingleRepetition);
  if (!type->HasDatum)
    HideDate(false);
  else if (!type->Einnahme)
    lbDate->setText(QStringLiteral("&Datum"));
  if (type->Einnahme || type->Name == ZtAusgabenOhneDatum) {
    lbKonto->setText(QStringLiteral("Auf Konto:"));
    cbEmpfaenger->setEditText(QStringLiteral("Selbst"));
  }
  const QString preset = type->Einnahme                      ? QStringLiteral("Einnahmen")
                         : type->Name == ZtAusgabenOhneDatum ? QStringLiteral("Ausgaben")
                                                             : QString();
  if (!preset.isEmpty()) {
    cbKat->setEditText(preset);
    cbKatClick();
    cbKatChange();
  }
}

void Tf_Zahlung::MakeTransferForm() {
  lbKat->setText(QStringLiteral("&Umbuchung:"));
  lbUkat->setText(QStringLiteral("&Konto:"));
  cbKat->setEditable(false);
  cbUKat->setEditable(false);
  cbKat->clear();
  cbKat->addItem(KatUmbuchungNach);
  cbKat->setCurrentIndex(0);
  cbKatChange();
}

void Tf_Zahlung::SetupNewTransfer() {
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
  const int idx = table && !recordID.isEmpty() ? table->RecordIndexOfID(recordID) : -1;
  if (idx < 0)
    return false;
  const auto value = [&](const char* field) { return table->gfc(QString::fromUtf8(field), idx, false); };
  const QString typeName = value("Zahlungstyp");
  const TZahlungstyp* type = FindZahlungstyp(typeName);
  neu_ = false;
  type_ = typeName;
  const bool einnahme = type ? type->Einnahme : value("Aus").isEmpty();
  kind_ = einnahme ? BelegKind::Einnahme : BelegKind::Ausgabe;
  setWindowTitle(typeName);
  SetTitle(Singular(typeName) + QStringLiteral(" bearbeiten"), einnahme ? kGreen : kRed);
  lbID->setText(recordID);
  edBeleg->setText(value("Beleg"));
  // The account the payment names, so that an edit never moves it to another account.
  Tf_Beleg::SelectText(cbKonto, value("Konto"));
  if (einnahme || typeName == ZtAusgabenOhneDatum)
    lbKonto->setText(QStringLiteral("Auf Konto:"));
  const QString repeat = value("Wiederholung");
  SetRepetitions(type ? RepetitionsFor(*type) : RecurringRepetitions(), repeat);
  if (type && !type->HasDatum) {
    HideDate(true);
  } else {
    if (!einnahme || typeName == ZtRegelEinnahmen)
      lbDate->setText(QStringLiteral("&Datum"));
    const QDate date = QDate::fromString(value("Datum"), QStringLiteral("dd.MM.yyyy"));
    if (date.isValid())
      dtp->setDate(date);
  }
  Tf_Beleg::SelectText(cbPerson, value("Person"));
  edBuchung->setPlainText(MemoText(value("Buchungstext")));
  cbEmpfaenger->setEditText(value("Empfänger"));
  const QString aus = value("Aus");
  edBetrag->setText(einnahme || aus.isEmpty() ? value("Ein") : aus);

  const QString kategorie = value("Kategorie");
  if (!einnahme && MainCategory(kategorie) == KatUmbuchungNach) {
    kind_ = BelegKind::Umbuchung;
    MakeTransferForm();
    Tf_Beleg::SelectText(cbUKat, SubCategory(kategorie));
    SetTitle(lbBuchung->text() + QStringLiteral(" (Umbuchung)"), kBlue);
  } else {
    cbKat->setEditText(MainCategory(kategorie));
    cbKatClick();
    cbUKat->setEditText(kategorie.contains(u':') ? SubCategory(kategorie) : QString());
  }
  edBuchungChange();
  return true;
}

// ---------------------------------------------------------------- categories

void Tf_Zahlung::cbKatClick() {
  const QString category = cbKat->currentText();
  if (IsTransferWord(category))
    return;
  const QString remembered = cbUKat->currentText();
  cbUKat->setEditText(QString());
  SetItemsSorted(cbUKat, SubCategories(category, Data().CurrentKontoTable, Data().KategorieList));
  if (!remembered.isEmpty() && !isVisible())
    cbUKat->setEditText(remembered);
  Tf_Beleg::SelectText(cbUKat, remembered);
}

void Tf_Zahlung::cbKatChange() {
  if (IsTransferWord(cbKat->currentText())) {
    if (cbUKat->isEditable())
      cbUKat->setEditText(QString());
    SetItemsSorted(cbUKat, KontoNames(Data()));
  }
  edBuchungChange();
}

void Tf_Zahlung::cbKatExit() {
  // Nothing is learnt here: a category joins the list only when the entry is stored.
  cbKatClick();
}

void Tf_Zahlung::cbUKatExit() {
  if (cbUKat->isEditable())
    AddTypedItem(cbUKat);
}

// ---------------------------------------------------------------- input

void Tf_Zahlung::edBuchungChange() {
  bnOK->setEnabled(ZahlungOkAllowed(cbKat->currentText(), cbUKat->currentText(), edBetrag->text(),
                                    cbRepeat->currentText()));
}

void Tf_Zahlung::edBetragChange() {
  FilterAmountBox(edBetrag);
  edBuchungChange();
}

void Tf_Zahlung::edBuchungKeyUp(int key) {
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || !Data().ZahlungenTable)
    return;
  // Completed from the planned payments, not from the account's bookings.
  const QString full = CompleteBuchungstext(*Data().ZahlungenTable, edBuchung->toPlainText());
  if (full.isEmpty())
    return;
  ShowCompletion(edBuchung, full, edBuchung->textCursor().position());
}

void Tf_Zahlung::FocusAfterKonto() {
  if (lbBuchung->text().contains(QStringLiteral("regelmäßig")))
    cbRepeat->setFocus();
  else
    FocusDateOrCategory();
}

void Tf_Zahlung::FocusDateOrCategory() {
  if (dtp->isVisible())
    dtp->setFocus();
  else
    cbKat->setFocus();
}

// ---------------------------------------------------------------- OK, help, cancel

ZahlungInput Tf_Zahlung::Input() const {
  ZahlungInput in;
  in.Zahlungstyp = type_;
  in.Beleg = edBeleg->text();
  in.Konto = cbKonto->currentText();
  in.Wiederholung = cbRepeat->currentText();
  in.Person = cbPerson->currentText();
  in.Datum = FromQDate(dtp->date());
  in.Buchungstext = edBuchung->toPlainText();
  in.Empfaenger = cbEmpfaenger->currentText();
  in.Kategorie = cbKat->currentText();
  in.Unterkategorie = cbUKat->currentText();
  in.Betrag = edBetrag->text();
  return in;
}

void Tf_Zahlung::bnOKClick() {
  if (!bnOK->isEnabled())
    return;
  ZahlungRequest request;
  request.Kind = kind_;
  request.Neu = neu_;
  request.Input = Input();
  request.RecordID = lbID->text();
  const QDate today = TheClock().today();
  // A payment dated today is not past: it falls due today.
  if (neu_ && !dtp->isHidden() && dtp->date() < today)
    Ui().ShowMessage(QStringLiteral("Hinweis: Das von Ihnen gewählte Datum liegt in der Vergangenheit!"));
  const ZahlungOutcome outcome = StoreZahlung(Data(), request, today);
  if (!outcome.Stored) {
    Ui().ShowMessage(outcome.Refusal);
    return;
  }
  lbID->setText(outcome.RecordID);
  storedIndex_ = outcome.Index;
  storedSortPosition_ = outcome.SortPosition;
  done(mrOk);
}

void Tf_Zahlung::bnHelpClick() {
  ShowHelpTopic(HelpTopics::PaymentPlanning);
}

void Tf_Zahlung::reject() {
  done(mrCancel);
}

// ---------------------------------------------------------------- keys and focus

bool Tf_Zahlung::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edBuchung) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter belongs to the default button, not to a new line.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        bnOKClick();
        return true;
      }
    } else if (event->type() == QEvent::KeyRelease) {
      edBuchungKeyUp(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
  }
  auto* box = qobject_cast<QComboBox*>(watched);
  if (box && event->type() == QEvent::KeyPress) {
    if (box->isEditable() && CapitalizeFirstLetter(box, static_cast<QKeyEvent*>(event)))
      return true;
  } else if (box && event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    if (box == cbKat && box->isEditable())
      cbKatExit();
    else if (box == cbUKat)
      cbUKatExit();
  }
  return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- openers

int ShowNewZahlung(QWidget* owner, const QString& type) {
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
  if (!dialog.SetupEdit(recordID))
    return mrCancel;
  return Ui().ExecDialog(dialog);
}
