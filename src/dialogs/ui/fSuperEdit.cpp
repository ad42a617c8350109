/*
 * Changes one field in a list of bookings in bulk, in three stages: plan, mark, apply.
 * bnStartStopClick() reads the choices through Options() and has PlanSuperEdit() list the possible
 * changes; FindNext() walks this list with pos_, and YesGoClick() and NoGoClick() decide on the
 * change shown. Confirmed changes only collect in marked_. They reach the table through
 * ApplySuperEdit(), which bnCloseClick() calls after a last question. running_ tells whether a
 * walk is under way and locks the choices meanwhile.
 */
#include "dialogs/ui/fSuperEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/UiServices.h"
#include "rtl/Text.h"
#include "store/data.h"

namespace {

// Positions count from 1, the value the box starts with.
QSpinBox* Position(QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  spin->setRange(1, 1000);
  spin->setValue(1);
  return spin;
}

// The layout moves the control into the new panel, so ShowChoices() can hide caption and control
// together by hiding the panel.
QWidget* Row(QWidget* parent, const QString& caption, QWidget* control) {
  auto* panel = new QWidget(parent);
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(caption, panel));
  layout->addWidget(control, 1);
  return panel;
}

QPlainTextEdit* Memo(QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(true);
  memo->setFixedHeight(52);
  return memo;
}

}  // namespace

Tf_SuperEdit::Tf_SuperEdit(TCSVTableList& table, const QString& accountName,
                           const QList<SuperEditTarget>& targets, QWidget* parent)
    : QDialog(parent), table_(table), accountName_(accountName), targets_(targets) {
  setObjectName(QStringLiteral("f_SuperEdit"));
  setWindowTitle(QStringLiteral("Konditionales Ändern für die aktuell angezeigten Buchungen"));
  resize(546, 354);

  cbField = new QComboBox(this);
  cbField->addItems(SuperEditFields());
  // The combo boxes start without a choice, so that no field, condition or action is applied just
  // because it comes first in its list.
  cbField->setCurrentIndex(-1);
  cbConditioQuestion = new QComboBox(this);
  // The order counts: ShowChoices() and Options() take index 1 as "with a condition".
  cbConditioQuestion->addItems({QStringLiteral("immer"), QStringLiteral("unter der Bedingung")});
  cbConditioQuestion->setCurrentIndex(-1);

  pnConditios = new QWidget(this);
  cbConditio = new QComboBox(pnConditios);
  // The index in this list is compared with the sc constants in ShowChoices(), so both must keep
  // the same order. The same holds for SuperEditActions() and the sa constants.
  cbConditio->addItems(SuperEditConditions());
  cbConditio->setCurrentIndex(-1);
  sePartPos = Position(pnConditios);
  pnPart = Row(pnConditios, QStringLiteral("Beginnend ab Position:"), sePartPos);
  edFind = new QLineEdit(pnConditios);
  pnTextSearch = Row(pnConditios, QStringLiteral("Text:"), edFind);
  auto* conditions = new QVBoxLayout(pnConditios);
  conditions->setContentsMargins(0, 0, 0, 0);
  conditions->addWidget(cbConditio);
  conditions->addWidget(pnPart);
  conditions->addWidget(pnTextSearch);

  cbResult = new QComboBox(this);
  cbResult->addItems(SuperEditActions());
  cbResult->setCurrentIndex(-1);
  pnAction = new QWidget(this);
  seDestPos = Position(pnAction);
  pnPart2 = Row(pnAction, QStringLiteral("Beginnend ab Position:"), seDestPos);
  pnRes = new QWidget(pnAction);
  edRes = new QLineEdit(pnRes);
  cbFields = new QComboBox(pnRes);
  cbFields->addItems(SuperEditFields());
  cbFields->setCurrentIndex(-1);
  auto* res = new QHBoxLayout(pnRes);
  res->setContentsMargins(0, 0, 0, 0);
  res->addWidget(edRes, 1);
  res->addWidget(cbFields, 1);
  auto* second = new QVBoxLayout(pnAction);
  second->setContentsMargins(0, 0, 0, 0);
  second->addWidget(pnPart2);
  second->addWidget(pnRes);

  auto* choices = new QWidget(this);
  // Adding the rows to the form makes the choice widgets children of this panel, so
  // EnablePreview() can lock them all with one call.
  choices_ = choices;
  auto* form = new QFormLayout(choices);
  form->setContentsMargins(0, 0, 0, 0);
  form->addRow(QStringLiteral("Ändere das Feld:"), cbField);
  form->addRow(QString(), cbConditioQuestion);
  form->addRow(QString(), pnConditios);
  form->addRow(QStringLiteral("Wie folgt:"), cbResult);
  form->addRow(QString(), pnAction);

  lbSrc = new QLabel(QStringLiteral("Vorschau (Quelle):"), this);
  mSrc = Memo(this);
  lbDest = new QLabel(QStringLiteral("Vorschau (Ergebnis):"), this);
  mDest = Memo(this);
  auto* booking = new QGroupBox(QStringLiteral("Buchung"), this);
  mAdress = new QPlainTextEdit(booking);
  mAdress->setReadOnly(true);
  lbInfo = new QLabel(booking);
  auto* bookingLayout = new QVBoxLayout(booking);
  bookingLayout->addWidget(mAdress, 1);
  bookingLayout->addWidget(lbInfo);
  auto* previews = new QGridLayout;
  previews->addWidget(lbSrc, 0, 0);
  previews->addWidget(mSrc, 1, 0);
  previews->addWidget(lbDest, 2, 0);
  previews->addWidget(mDest, 3, 0);
  previews->addWidget(booking, 0, 1, 4, 1);
  previews->setColumnStretch(0, 1);
  previews->setColumnStretch(1, 1);
  pbProgress = new QProgressBar(this);
  pbProgress->setTextVisible(false);
  pbProgress->setFixedHeight(10);
  pbProgress->setValue(0);

  cbAsk = new QCheckBox(QStringLiteral("Alle Buchungen ohne Rückfrage ändern"), this);
  bnStartStop = new QPushButton(QStringLiteral("Start"), this);
  bnClose = new QPushButton(QStringLiteral("Schließen"), this);
  YesGo = new QPushButton(QStringLiteral("Ja, weiter"), this);
  NoGo = new QPushButton(QStringLiteral("Nein, weiter"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(bnStartStop);
  buttons->addWidget(YesGo);
  buttons->addWidget(NoGo);
  buttons->addStretch();
  buttons->addWidget(bnClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(choices);
  layout->addLayout(previews);
  layout->addWidget(pbProgress);
  layout->addWidget(cbAsk);
  layout->addLayout(buttons);

  connect(cbConditioQuestion, &QComboBox::currentIndexChanged, this, &Tf_SuperEdit::ShowChoices);
  connect(cbConditio, &QComboBox::currentIndexChanged, this, &Tf_SuperEdit::ShowChoices);
  connect(cbResult, &QComboBox::currentIndexChanged, this, &Tf_SuperEdit::ShowChoices);
  connect(bnStartStop, &QPushButton::clicked, this, &Tf_SuperEdit::bnStartStopClick);
  connect(YesGo, &QPushButton::clicked, this, &Tf_SuperEdit::YesGoClick);
  connect(NoGo, &QPushButton::clicked, this, &Tf_SuperEdit::NoGoClick);
  connect(bnClose, &QPushButton::clicked, this, &Tf_SuperEdit::bnCloseClick);
  // The combo boxes were set before the signals were connected, so the first state has to be
  // established by hand.
  ShowChoices();
  EnablePreview(false);
}

// Shows only the inputs that the chosen condition and action need. Hidden inputs keep their
// contents, and Options() still returns them.
void Tf_SuperEdit::ShowChoices() {
  pnConditios->setVisible(cbConditioQuestion->currentIndex() == 1);
  const int condition = cbConditio->currentIndex();
  // Only the two conditions on a part of the text need a starting position.
  pnPart->setVisible(condition == scBereichLautet || condition == scBereichLautetNicht);
  pnTextSearch->setVisible(condition > scLeer);
  const int action = cbResult->currentIndex();
  // The new value comes either from another field or from typed text, so exactly one of the two
  // inputs is on offer.
  const bool usesField = ActionUsesField(action);
  cbFields->setVisible(usesField);
  edRes->setVisible(!usesField);
  pnPart2->setVisible(action == saEinfuegen);
  // The deleting actions need no value. Without a chosen action (-1) the panel stays hidden as
  // well.
  const bool deletes = action == saLoescheInhalt || action == saLoescheBereich;
  pnAction->setVisible(action >= 0 && !deletes);
  pnRes->setVisible(action >= 0 && !deletes);
}

SuperEditOptions Tf_SuperEdit::Options() const {
  SuperEditOptions o;
  o.Field = cbField->currentText();
  // An unanswered question (-1) also counts as "always" here, which is why bnStartStopClick()
  // catches that case itself.
  o.Always = cbConditioQuestion->currentIndex() != 1;
  o.Condition = cbConditio->currentIndex();
  o.CondText = edFind->text();
  o.PartPos = sePartPos->value();
  o.Action = cbResult->currentIndex();
  o.ResText = edRes->text();
  o.DestPos = seDestPos->value();
  o.OtherField = cbFields->currentText();
  return o;
}

// The parameter governs the preview captions and the yes and no buttons; the choices follow
// running_. So running_ must have its new value before this is called.
void Tf_SuperEdit::EnablePreview(bool enable) {
  // The choices stay as the plan was made while a run shows its changes.
  choices_->setEnabled(!running_);
  lbSrc->setEnabled(enable);
  lbDest->setEnabled(enable);
  YesGo->setEnabled(enable);
  NoGo->setEnabled(enable);
}

void Tf_SuperEdit::bnStartStopClick() {
  // While a run is under way the button reads "Stop". Stopping keeps what was marked so far and
  // drops the rest of the plan.
  if (running_) {
    EndRun();
    return;
  }
  const SuperEditOptions o = Options();
  if (cbConditioQuestion->currentIndex() < 0) {
    Ui().ShowMessage(QStringLiteral("Bitte wählen Sie, ob immer oder unter einer Bedingung geändert wird."));
    return;
  }
  const QString error = SuperEditOptionsError(o);
  if (!error.isEmpty()) {
    Ui().ShowMessage(error);
    return;
  }
  // A new run starts from the bookings as they are: what an earlier run marked would be lost, so
  // the user decides.
  if (!marked_.isEmpty() &&
      Ui().MessageDlg((marked_.size() == 1
                           ? QStringLiteral("Es ist 1 Änderung vorgemerkt, die erst mit \"Schließen\" "
                                            "übernommen wird. Ein neuer Durchlauf verwirft sie.")
                           : QStringLiteral("Es sind %1 Änderungen vorgemerkt, die erst mit \"Schließen\" "
                                            "übernommen werden. Ein neuer Durchlauf verwirft sie.")
                                 .arg(marked_.size())) +
                          QStringLiteral("\n\nTrotzdem neu beginnen?"),
                      MsgKind::Confirmation, mbYes | mbNo) != mrYes)
    return;
  // Kept for bnCloseClick(): after the run the choices are open again and may no longer match the
  // marked changes.
  runOptions_ = o;
  plan_ = PlanSuperEdit(table_, targets_, o);
  // Only after the question above: a "No" there must leave the earlier marks untouched.
  marked_.clear();
  pos_ = 0;
  // Must be set before FindNext(), which marks unattended only during a run and locks the choices
  // through EnablePreview().
  running_ = true;
  bnStartStop->setText(QStringLiteral("Stop"));
  // At least 1, because Qt shows a bar with a range from 0 to 0 as a busy indicator. With an empty
  // plan FindNext() ends the run at once.
  pbProgress->setMaximum(std::max<int>(1, plan_.Changes.size()));
  FindNext();
}

// Moves on to the change at pos_ and shows it, or ends the run. If the box for unattended changes
// is ticked during a run, it takes effect with the next yes or no: that answer settles the change
// shown, then the others are marked here.
void Tf_SuperEdit::FindNext() {
  // Unattended: every remaining change is marked without a question.
  while (running_ && cbAsk->isChecked() && pos_ < plan_.Changes.size()) marked_ << plan_.Changes[pos_++];
  mSrc->clear();
  mDest->clear();
  // Reached after the last answer, after unattended marking and with an empty plan.
  if (pos_ >= plan_.Changes.size()) {
    EndRun();
    return;
  }
  const SuperEditChange& change = plan_.Changes[pos_];
  // pos_ counts from 0, bar and label from 1: for the first of five changes pos_ is 0 and the
  // label reads "Änderung 1 von 5".
  pbProgress->setValue(pos_ + 1);
  mAdress->setPlainText(change.Adresse);
  lbInfo->setText(QStringLiteral("Beleg %1 – Änderung %2 von %3")
                      .arg(change.Beleg)
                      .arg(pos_ + 1)
                      .arg(plan_.Changes.size()));
  mSrc->setPlainText(change.OldValue);
  mDest->setPlainText(change.NewValue);
  EnablePreview(true);
}

void Tf_SuperEdit::YesGoClick() {
  // Without a run, or past the end of the plan, there is no change to mark.
  if (!running_ || pos_ >= plan_.Changes.size())
    return;
  // Marks the change on display and steps past it in one go; FindNext() expects pos_ on the first
  // undecided change.
  marked_ << plan_.Changes[pos_++];
  FindNext();
}

void Tf_SuperEdit::NoGoClick() {
  if (!running_)
    return;
  // A refused change is just passed over; it can come up again only in a new run.
  ++pos_;
  FindNext();
}

// Ends a run, whether it is finished, stopped or cut short by closing. marked_ stays as it is, for
// bnCloseClick() or a new start.
void Tf_SuperEdit::EndRun() {
  const bool wasRunning = running_;
  // Before EnablePreview(), which would otherwise leave the choices locked.
  running_ = false;
  bnStartStop->setText(QStringLiteral("Start"));
  EnablePreview(false);
  pbProgress->setValue(0);
  mSrc->clear();
  mDest->clear();
  mAdress->clear();
  lbInfo->setText(marked_.isEmpty()
                      ? QStringLiteral("Keine Änderung vorgemerkt.")
                      : CountText(marked_.size(), QStringLiteral("Änderung"), QStringLiteral("Änderungen")) +
                            QStringLiteral(" vorgemerkt – mit \"Schließen\" übernehmen."));
  // Notes appear at the end of a run, also of a stopped one, and cover the whole plan.
  if (wasRunning && !plan_.Notes.isEmpty()) {
    // At most 15 are listed so that the message fits the screen: 18 notes give 15 lines and "...
    // und 3 weitere."
    QStringList notes = plan_.Notes.mid(0, 15);
    if (plan_.Notes.size() > 15)
      notes << QStringLiteral("... und %1 weitere.").arg(plan_.Notes.size() - 15);
    Ui().ShowMessage(
        QStringLiteral("Diese Buchungen erfüllen die Bedingung, werden aber nicht geändert:\n\n") +
        notes.join(QLatin1Char('\n')));
    plan_.Notes.clear();
  }
}

// The only place where marked changes are applied. "Yes" applies them, "No" drops them, and
// "Cancel" returns to the dialog with the marks kept.
void Tf_SuperEdit::bnCloseClick() {
  // Ends the run before asking, so the number in the question is final. After "Cancel" the run
  // does not resume.
  if (running_)
    EndRun();
  if (marked_.isEmpty()) {
    done(mrCancel);
    return;
  }
  const int answer = Ui().MessageDlg(
      marked_.size() == 1
          ? QStringLiteral("Soll die vorgemerkte Änderung jetzt übernommen und gespeichert werden?")
          : QStringLiteral("Sollen die %1 vorgemerkten Änderungen jetzt übernommen und gespeichert werden?")
                .arg(marked_.size()),
      MsgKind::Confirmation, mbYes | mbNo | mbCancel);
  if (answer == mrCancel)
    return;
  if (answer == mrYes) {
    QString problem;
    // Uses the options of the run, not those the controls show now. Written takes the number
    // returned, and DataChanged tells the caller whether anything was changed.
    Written = ApplySuperEdit(Data(), table_, accountName_, marked_, runOptions_, &problem);
    DataChanged = Written > 0;
    if (!problem.isEmpty())
      Ui().ShowMessage(problem);
    // Also reached when nothing was written, so the result alone does not show a change;
    // DataChanged does.
    done(mrOk);
    return;
  }
  done(mrCancel);
}

// Esc gets here too. bnCloseClick() ends with done(), which does not call reject() again, so there
// is no loop.
void Tf_SuperEdit::reject() {
  // Confirmed changes are not thrown away unasked: the same question as "Schließen".
  bnCloseClick();
}
