/*
 * Holds the fields and behaviour of a booking entry form. The constructor builds the widgets,
 * FillEntryLists loads them from the shared data state, ConnectEntryFields wires their signals,
 * and EntryInput reads them back as one record. A category choice decides what the subcategory box
 * lists: subcategories, or account names for a transfer. Changes to the fields wired to EnableOK
 * have the OK button judged again, while eventFilter handles Enter, capitals, text completion and
 * leaving a box.
 */
#include "dialogs/ui/EntryDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "book/BookingEntry.h"
#include "book/KontenDB.h"
#include "dialogs/ui/DateBox.h"
#include "dialogs/ui/DialogParts.h"
#include "platform/UiServices.h"
#include "rtl/Clock.h"
#include "rtl/Text.h"
#include "store/QV_Table.h"
#include "store/Qv_tools.h"
#include "store/data.h"

namespace {

bool IsTransferWord(const QString& category) {
  return category == KatUmbuchungNach || category == KatUmbuchungVon;
}

}  // namespace

TEntryDialog::TEntryDialog(QWidget* parent, int categoryRows) : QDialog(parent) {
  pnTitle = TitlePanel(this, lbBuchung);
  pnBack = new QWidget(this);
  // Qt's tab order follows the order of creation unless it is set otherwise, and focusNextChild in
  // eventFilter steps along it, so moving these lines changes where Tab and Enter lead.
  cbKonto = EntryComboBox(pnBack, false, 20);
  lbKonto = BuddyLabel(QStringLiteral("&Von Konto:"), cbKonto, pnBack);
  dtp = new TDateBox(pnBack);
  cbKat = EntryComboBox(pnBack, true, categoryRows);
  lbKat = BuddyLabel(QStringLiteral("&Kategorie:"), cbKat, pnBack);
  cbUKat = EntryComboBox(pnBack, true, categoryRows);
  lbUkat = BuddyLabel(QStringLiteral("&Unterkategorie:"), cbUKat, pnBack);
  edBuchung = new QPlainTextEdit(pnBack);
  // Otherwise Tab would insert a tab character into the text instead of leaving the field.
  edBuchung->setTabChangesFocus(true);
  edBuchung->setMinimumHeight(61);
  edBuchung->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbText = BuddyLabel(QStringLiteral("Buchungste&xt:"), edBuchung, pnBack);
  cbEmpfaenger = EntryComboBox(pnBack, true, 10);
  lbEmpf = BuddyLabel(QStringLiteral("&Empfänger:"), cbEmpfaenger, pnBack);
  cbPerson = EntryComboBox(pnBack, false, 10);
  lbPerson = BuddyLabel(QStringLiteral("&Für Person:"), cbPerson, pnBack);
  edBetrag = new QLineEdit(pnBack);
  edBetrag->setAlignment(Qt::AlignRight);
  lbBetrag = BuddyLabel(QStringLiteral("&Betrag (Brutto):"), edBetrag, pnBack);
  edBeleg = new QLineEdit(pnBack);
  lbBeleg = BuddyLabel(QStringLiteral("Be&leg-Nr:"), edBeleg, pnBack);
  lbID = new QLabel(pnBack);
  lbID->hide();

  bnOK = new QPushButton(QStringLiteral("&Ok"), this);
  bnOK->setDefault(true);
  // An empty form cannot be stored; EnableOK is called on later changes.
  bnOK->setEnabled(false);
  bnESC = new QPushButton(QStringLiteral("Abbrechen"), this);
  bnHelp = new QPushButton(QStringLiteral("&Hilfe"), this);
}

TEntryDialog::~TEntryDialog() {
  // A dialog destroyed while shown moves the focus as its fields go; their signals must no longer
  // reach the handlers of a dialog that is half gone.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TEntryDialog::ConnectEntryFields(QWidget* afterCategoryChoice) {
  // The focus moves on only when the user picks from a list or leaves a box with Tab or Enter;
  // a click into another field keeps the focus where the user put it.
  connect(cbKat, &QComboBox::activated, this, &TEntryDialog::cbKatClick);
  // The lambda keeps the bare pointer, so the widget must live as long as cbKat can report a
  // choice.
  OnCloseUp(cbKat, [afterCategoryChoice] { afterCategoryChoice->setFocus(); });
  connect(cbKat, &QComboBox::editTextChanged, this, &TEntryDialog::cbKatChange);
  // A transfer word is chosen from a list only, which changes no edit text.
  connect(cbKat, &QComboBox::currentIndexChanged, this, &TEntryDialog::cbKatChange);
  // Picking a category in an editable box changes both the edit text and the index, so cbKatChange
  // can run twice for one pick and must stay repeatable.
  OnCloseUp(cbUKat, [this] { edBuchung->setFocus(); });
  connect(cbUKat, &QComboBox::editTextChanged, this, &TEntryDialog::EnableOK);
  connect(cbUKat, &QComboBox::currentIndexChanged, this, &TEntryDialog::EnableOK);
  connect(edBuchung, &QPlainTextEdit::textChanged, this, &TEntryDialog::EnableOK);
  OnCloseUp(cbEmpfaenger, [this] { cbPerson->setFocus(); });
  connect(cbEmpfaenger, &QComboBox::editTextChanged, this, &TEntryDialog::EnableOK);
  OnCloseUp(cbPerson, [this] { edBetrag->setFocus(); });
  connect(cbPerson, &QComboBox::currentIndexChanged, this, &TEntryDialog::EnableOK);
  connect(edBetrag, &QLineEdit::textChanged, this, &TEntryDialog::edBetragChange);
  connect(bnESC, &QPushButton::clicked, this, &TEntryDialog::reject);
  for (QObject* watched : {static_cast<QObject*>(cbKat), static_cast<QObject*>(cbUKat),
                           static_cast<QObject*>(cbEmpfaenger), static_cast<QObject*>(edBuchung)})
    watched->installEventFilter(this);
}

void TEntryDialog::FillEntryLists(bool sortPersons) {
  TDataState& data = Data();
  Zahlungsverkehr = false;
  SetItemsSorted(cbKonto, KontoNames(data));
  QStringList persons = SplitItems(SepPerson, data.PersonenNamen);
  // Empty names are dropped so that the box offers no blank person.
  persons.removeAll(QString());
  if (sortPersons) {
    SetItemsSorted(cbPerson, persons);
  } else {
    // addItems appends, unlike SetItemsSorted, so this branch expects an empty box; a second call
    // would list the persons twice. Qt also selects the first item here, which the next line takes
    // back.
    cbPerson->addItems(persons);
    cbPerson->setCurrentIndex(-1);
  }
  SetItemsSorted(cbEmpfaenger, data.EmpfaengerList.ToQStringList());
  // This works on the shared list itself and has to come before MainCategories reads it for the
  // category box.
  RemoveTransferCategories(data.KategorieList);
  SetItemsSorted(cbKat, MainCategories(data.KategorieList, data.CurrentKontoTable));
  // The date of the last booking; today before anything was booked.
  dtp->setDate(data.LastDate > 0 ? ToQDate(data.LastDate) : TheClock().today());
}

BelegInput TEntryDialog::EntryInput() const {
  BelegInput in;
  in.Beleg = edBeleg->text();
  // A date still being typed counts only once the box has taken it, so DateAccepted belongs before
  // this call.
  in.Datum = FromQDate(dtp->date());
  in.Buchungstext = edBuchung->toPlainText();
  in.Empfaenger = cbEmpfaenger->currentText();
  in.Person = cbPerson->currentText();
  in.Kategorie = cbKat->currentText();
  in.Unterkategorie = cbUKat->currentText();
  in.Betrag = edBetrag->text();
  return in;
}

void TEntryDialog::SelectText(QComboBox* box, const QString& text) {
  // Only an exact match, case included, is selected; without one findText returns -1 and the box
  // ends with no selection.
  box->setCurrentIndex(box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TEntryDialog::SetTitle(const QString& text, const QColor& color) {
  SetTitleText(lbBuchung, text, color);
}

// ---------------------------------------------------------------- categories

void TEntryDialog::cbKatClick() {
  const QString category = cbKat->currentText();
  // For a transfer the subcategory box may hold account names put there by cbKatChange; filling it
  // with subcategories would remove them.
  if (IsTransferWord(category))
    return;
  // The text is saved before it is cleared, and cleared because SetItemsSorted would carry it over
  // into the new list. If the new category has the same subcategory, SelectText picks it again.
  const QString remembered = cbUKat->currentText();
  cbUKat->setEditText(QString());
  SetItemsSorted(cbUKat, SubCategories(category, Data().CurrentKontoTable, Data().KategorieList));
  if (keepsSubCategoryBeforeShow_ && !remembered.isEmpty() && !isVisible())
    cbUKat->setEditText(remembered);
  SelectText(cbUKat, remembered);
}

void TEntryDialog::cbKatChange() {
  if (IsTransferWord(cbKat->currentText()) && OffersAccounts()) {
    // Clearing first keeps an old subcategory from standing in a box that now lists accounts.
    if (cbUKat->isEditable())
      cbUKat->setEditText(QString());
    SetItemsSorted(cbUKat, KontoNames(Data()));
  }
  // SetItemsSorted blocks the signals of cbUKat, so the OK button must be updated here explicitly.
  EnableOK();
}

void TEntryDialog::cbKatExit() {
  // Nothing is learnt here: a category joins the list only when the entry is stored.
  cbKatClick();
}

void TEntryDialog::cbUKatExit() {
  // The typed text joins only this box's items, not the shared category list. A list-only box has
  // nothing typed to add.
  if (cbUKat->isEditable())
    AddTypedItem(cbUKat);
}

// ---------------------------------------------------------------- amount and text

void TEntryDialog::edBetragChange() {
  // The filter runs first so that EnableOK sees the cleaned amount; its own change raises no
  // further textChanged.
  FilterAmountBox(edBetrag);
  EnableOK();
}

void TEntryDialog::edBuchungKeyUp(int key) {
  const TCSVTableList* table = CompletionTable();
  // After Backspace or Delete a completion would put back the very ending the user has just
  // removed.
  if (key == Qt::Key_Backspace || key == Qt::Key_Delete || !table)
    return;
  const QString full = CompleteBuchungstext(*table, edBuchung->toPlainText());
  if (full.isEmpty())
    return;
  // The caret position is read before the call, as ShowCompletion replaces the text and thereby
  // resets the cursor.
  ShowCompletion(edBuchung, full, edBuchung->textCursor().position());
}

void TEntryDialog::reject() {
  // Escape, the cancel button and closing the window all arrive here, so each of them reports
  // mrCancel as the result.
  done(mrCancel);
}

// ---------------------------------------------------------------- keys and focus

bool TEntryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edBuchung) {
    if (event->type() == QEvent::KeyPress) {
      const auto* press = static_cast<QKeyEvent*>(event);
      const int key = press->key();
      // Enter belongs to the default button, not to a new line; once the dialog has closed, a
      // further Enter (a held key) must not store the booking again.
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (bnOK->isEnabled() && bnOK->isVisible())
          bnOK->click();
        // Enter is swallowed even while OK is disabled, so it never adds a line break.
        return true;
      }
      // Strg+Alt is AltGr on some systems, which types "@" or "€".
      const Qt::KeyboardModifiers mods = press->modifiers();
      // The filter sees a press before the memo has the character, so completion waits for the
      // release. Only a press that typed something printable arms it: arrow keys, Tab and Strg
      // shortcuts do not, while AltGr characters, which may arrive as Strg+Alt, do.
      typedIntoBuchung_ = !press->text().isEmpty() && press->text().front().isPrint() &&
                          (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier));
    } else if (event->type() == QEvent::KeyRelease && typedIntoBuchung_) {
      // One press allows one completion; the release of another key, or of one pressed in a
      // different field, does nothing.
      typedIntoBuchung_ = false;
      edBuchungKeyUp(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
  }
  auto* box = qobject_cast<QComboBox*>(watched);
  if (box && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter leaves the box like Tab: one field on, never the default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Moving the focus raises FocusOut on this box, so the exit handling below runs for Enter as
      // it does for Tab.
      focusNextChild();
      return true;
    }
    // The replacement key passes through this filter too and reaches the box; returning true drops
    // the lower-case original.
    if (box->isEditable() && CapitalizeFirstLetter(box, key))
      return true;
  } else if (box && event->type() == QEvent::FocusOut &&
             static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // Opening the box's own list is not leaving it, hence the test for the pop-up reason. On a
    // real exit a typed category gets its subcategories loaded, which a pick from the list has
    // already done through cbKatClick.
    if (box == cbKat && box->isEditable())
      cbKatExit();
    else if (box == cbUKat)
      cbUKatExit();
  }
  return QDialog::eventFilter(watched, event);
}
