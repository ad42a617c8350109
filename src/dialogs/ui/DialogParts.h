#pragma once
// Building blocks the entry dialogs share: a label bound to its box, and the frame of title
// panel, body, rule and button row.

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QWidget;

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);
// A right-aligned button row with the dialog's usual margins.
QHBoxLayout* DialogButtonRow();
// Stacks title panel, body (stretching), a sunken rule and the button row without margins.
void StackDialog(QDialog* dialog, QWidget* title, QWidget* body, QHBoxLayout* buttons);
