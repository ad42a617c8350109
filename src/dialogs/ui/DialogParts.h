#pragma once
// Building blocks the entry dialogs share: a label bound to its box, and the frame of title
// panel, body, rule and button row.

#include <QString>
#include <QStringList>
#include <functional>

class QColor;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QDialog;
class QKeyEvent;
class QHBoxLayout;
class QLabel;
class QListWidgetItem;
class QWidget;

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
// A right-aligned button row with the dialog's usual margins.
QHBoxLayout* DialogButtonRow();
// Stacks title panel, body (stretching), a sunken rule and the button row without margins.
void StackDialog(QDialog* dialog, QWidget* title, QWidget* body, QHBoxLayout* buttons);

// A row of the name lists (accounts, persons): 20 pixels high.
QListWidgetItem* NameListRow(const QString& name);

// A list box of the entry dialogs: editable or choice only, `rows` lines when dropped down,
// typed text never inserted as an item.
QComboBox* EntryComboBox(QWidget* parent, bool editable, int rows);
// Makes a box list-only. Its line edit goes at once rather than later, so that the focus the
// dialog starts with, set on the box, is not taken along when it goes.
void MakeListOnly(QComboBox* box);
// Replaces the items by `items` in German alphabetical order (case ignored, stable), with no item
// selected; an editable box keeps its text.
void SetItemsSorted(QComboBox* box, const QStringList& items);
// Runs `handler` when the user chooses an item from the box's drop-down list. Unlike
// QComboBox::activated it stays silent when the box merely loses the focus with a listed text, or
// when an arrow key changes the choice without the list.
void OnCloseUp(QComboBox* box, std::function<void()> handler);
// A name starts with a capital: a lower-case letter typed into the empty box is sent on as its
// capital. True when the key was replaced (the caller swallows the original).
bool CapitalizeFirstLetter(QComboBox* box, const QKeyEvent* key);

// The title panel of an entry dialog with its bold title label (returned in `title`).
QFrame* TitlePanel(QWidget* parent, QLabel*& title);
void SetTitleText(QLabel* title, const QString& text, const QColor& color);
// The amount box keeps digits, "," and "." only; the caret stays where it was.
void FilterAmountBox(QLineEdit* edit);
// Shows a completed text in the memo with the part after `caret` selected, so typing on
// overwrites it.
void ShowCompletion(QPlainTextEdit* memo, const QString& full, int caret);
// A typed text that is not blank and not yet an item becomes one (sorted) and is selected.
void AddTypedItem(QComboBox* box);
