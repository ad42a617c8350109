/*
 * Builds and adjusts the widgets that entry dialogs are made of. The builders return widgets or
 * layouts for the caller to place, and Qt's parent ownership frees them. The helpers that rewrite
 * a box's list or amount text do so with its signals blocked, so a caller that depends on the new
 * content has to update itself afterwards.
 */
#include "dialogs/ui/DialogParts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "book/BookingEntry.h"
#include "rtl/Text.h"

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

QHBoxLayout* DialogButtonRow() {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(12, 10, 12, 12);
  row->setSpacing(8);
  // The stretch comes first, so buttons added later are pushed to the right.
  row->addStretch();
  return row;
}

void StackDialog(QDialog* dialog, QWidget* title, QWidget* body, QHBoxLayout* buttons) {
  auto* line = new QFrame(dialog);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(title);
  layout->addWidget(body, 1);
  layout->addWidget(line);
  layout->addLayout(buttons);
}

QComboBox* EntryComboBox(QWidget* parent, bool editable, int rows) {
  auto* box = new QComboBox(parent);
  box->setEditable(editable);
  box->setMaxVisibleItems(rows);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(16);
  return box;
}

void SetItemsSorted(QComboBox* box, const QStringList& items) {
  QStringList sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& a, const QString& b) { return AnsiCompareText(a, b) < 0; });
  // The text is read before clear() wipes it and put back last, because setCurrentIndex(-1)
  // empties the edit line too.
  const QString text = box->currentText();
  const QSignalBlocker block(box);
  box->clear();
  box->addItems(sorted);
  // Qt selects the first item when an empty box is filled; this undoes it.
  box->setCurrentIndex(-1);
  if (box->isEditable())
    box->setEditText(text);
}

namespace {

// The drop-down list hides before the combo box reports the chosen item; a choice reported while
// the list has just closed is one the user made in the list.
class CloseUpWatcher : public QObject {
 public:
  CloseUpWatcher(QComboBox* box, std::function<void()> handler) : QObject(box), handler_(std::move(handler)) {
    // The view's parent is the pop-up window, and that window is what gets the Hide event.
    box->view()->parentWidget()->installEventFilter(this);
    connect(box, &QComboBox::activated, this, [this] {
      if (justClosed_)
        handler_();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      justClosed_ = true;
      // The zero timer fires once control is back in the event loop, so the flag covers a choice
      // reported straight after the hiding but no later one.
      QTimer::singleShot(0, this, [this] { justClosed_ = false; });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
  bool justClosed_ = false;
};

}  // namespace

void OnCloseUp(QComboBox* box, std::function<void()> handler) {
  // The box is the watcher's parent and deletes it; a second call for the same box adds a handler
  // and does not replace the first.
  new CloseUpWatcher(box, std::move(handler));
}

bool CapitalizeFirstLetter(QComboBox* box, const QKeyEvent* key) {
  const QString text = key->text();
  if (!box->currentText().isEmpty() || text.size() != 1 || text[0] < u'a' || text[0] > u'z')
    return false;
  // The capital goes through the box's event filters again. It fails the a-to-z test above, so it
  // is not replaced a second time.
  QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier, text.toUpper());
  QCoreApplication::sendEvent(box, &upper);
  return true;
}

QListWidgetItem* NameListRow(const QString& name) {
  auto* item = new QListWidgetItem(name);
  item->setSizeHint(QSize(0, 20));
  return item;
}

QFrame* TitlePanel(QWidget* parent, QLabel*& title) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(QFrame::StyledPanel);
  title = new QLabel(QStringLiteral("Buchung"), panel);
  QFont font = title->font();
  font.setBold(true);
  font.setPixelSize(16);
  title->setFont(font);
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(12, 8, 12, 8);
  row->addWidget(title);
  row->addStretch();
  return panel;
}

void SetTitleText(QLabel* title, const QString& text, const QColor& color) {
  title->setText(text);
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, color);
  title->setPalette(palette);
}

void MakeListOnly(QComboBox* box) {
  // The line edit has to be fetched first, as lineEdit() returns null once the box is not
  // editable.
  QLineEdit* typing = box->lineEdit();
  box->setEditable(false);
  delete typing;
}

void FilterAmountBox(QLineEdit* edit) {
  const QString text = edit->text();
  const QString kept = FilterBetragText(text);
  if (kept == text)
    return;
  const int caret = edit->cursorPosition();
  // Without the blocker setText would emit textChanged and re-enter the handler that called this.
  const QSignalBlocker block(edit);
  edit->setText(kept);
  // The filtered text can be shorter than the old caret position: "12a" with the caret at 3
  // becomes "12" with the caret at 2.
  edit->setCursorPosition(std::min<int>(caret, kept.size()));
}

void ShowCompletion(QPlainTextEdit* memo, const QString& full, int caret) {
  memo->setPlainText(full);
  QTextCursor cursor = memo->textCursor();
  // The anchor is set at the end and the cursor moved back, so the caret stays where typing goes
  // on: "Miete" with caret 3 selects "te".
  cursor.setPosition(full.size());
  cursor.setPosition(std::min<int>(caret, full.size()), QTextCursor::KeepAnchor);
  memo->setTextCursor(cursor);
}

void AddTypedItem(QComboBox* box) {
  const QString typed = box->currentText();
  // This search ignores case, so "miete" is not added beside "Miete".
  if (Trim(typed).isEmpty() || box->findText(typed, Qt::MatchFixedString) >= 0)
    return;
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  SetItemsSorted(box, items << typed);
  // SetItemsSorted has left nothing selected; the exact-case search finds the item just added.
  box->setCurrentIndex(box->findText(typed, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}
