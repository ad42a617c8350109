#include "dialogs/ui/DateBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <utility>

#include "platform/UiServices.h"

namespace {
constexpr int kLongestTyped = 10;  // "dd.mm.yyyy"
}

TDateBox::TDateBox(QWidget* parent) : QDateEdit(parent) {
  setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  setCalendarPopup(true);
}

QDate TDateBox::ParseTyped(const QString& text, int defaultYear) {
  QStringList parts = text.split(u'.');
  if (parts.size() == 1 && text.size() == 8)
    parts = {text.left(2), text.mid(2, 2), text.mid(4)};
  if (parts.size() == 2)
    parts << QString();
  if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty())
    return {};
  bool dayOk = false, monthOk = false, yearOk = true;
  const int day = parts[0].toInt(&dayOk);
  const int month = parts[1].toInt(&monthOk);
  int year = defaultYear;
  if (parts[2].size() == 2)
    year = 2000 + parts[2].toInt(&yearOk);
  else if (parts[2].size() == 4)
    year = parts[2].toInt(&yearOk);
  else if (!parts[2].isEmpty())
    return {};
  if (!dayOk || !monthOk || !yearOk)
    return {};
  return QDate(year, month, day);
}

QValidator::State TDateBox::validate(QString& input, int& pos) const {
  // While a date is typed the box neither completes nor corrects it.
  if (typing_)
    return QValidator::Intermediate;
  return QDateEdit::validate(input, pos);
}

void TDateBox::ShowDate() {
  // Setting the kept date again also clears what the box remembers of the typed text.
  setDate(date());
  lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateBox::ShowTyped() {
  lineEdit()->setText(typed_);
  lineEdit()->setCursorPosition(typed_.size());
}

bool TDateBox::TakeTyped(bool tell) {
  if (!typing_)
    return true;
  typing_ = false;
  const QDate typed = ParseTyped(typed_, date().year());
  if (typed.isValid()) {
    setDate(typed);
    return true;
  }
  ShowDate();
  if (tell) {
    Ui().ShowMessage(QStringLiteral("Das Datum \"%1\" gibt es nicht. Bitte geben Sie ein gültiges Datum "
                                    "ein, zum Beispiel 01.12.2026.")
                         .arg(typed_));
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
  }
  return false;
}

bool TDateBox::DateAccepted() {
  if (typing_)
    return TakeTyped(true);
  return !std::exchange(refused_, false);
}

void TDateBox::keyPressEvent(QKeyEvent* event) {
  refused_ = false;
  const QString text = event->text();
  if (text.size() == 1 && (text[0].isDigit() || text[0] == u'.')) {
    // The first digit replaces what the box shows; the date is read when the box is left.
    if (!typing_) {
      typing_ = true;
      typed_.clear();
    }
    if (typed_.size() < kLongestTyped)
      typed_ += text;
    ShowTyped();
    event->accept();
    return;
  }
  if (typing_) {
    switch (event->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_AltGr:
      case Qt::Key_Meta:
        return;
      case Qt::Key_Backspace:
        typed_.chop(1);
        ShowTyped();
        event->accept();
        return;
      case Qt::Key_Escape:
        typing_ = false;
        ShowDate();
        event->accept();
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // A refused date keeps Enter from reaching the default button.
        if (!TakeTyped(true)) {
          event->accept();
          return;
        }
        break;
      default:
        TakeTyped(true);
        break;
    }
  }
  QDateEdit::keyPressEvent(event);
}

void TDateBox::focusOutEvent(QFocusEvent* event) {
  // The calendar pop-up belongs to the box; a window that closes or loses the focus is told nothing.
  if (event->reason() != Qt::PopupFocusReason) {
    const bool taken = TakeTyped(event->reason() != Qt::ActiveWindowFocusReason);
    // The focus went to a button (OK) whose click must not go on with the date the box kept.
    refused_ = !taken && qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  }
  QDateEdit::focusOutEvent(event);
}

bool TDateBox::focusNextPrevChild(bool next) {
  return QWidget::focusNextPrevChild(next);
}
