#pragma once
// The rules of the one-line input window that need no widgets.

#include <QString>
#include <QStringList>

// OK of the input window: a text the drop-down list does not hold (case ignored) is appended;
// before that the oldest entry goes when the list holds more than 20.
void AddToInputHistory(QStringList& history, const QString& text);

// Where the window opens: a window whose top edge lies 50 pixels or less below the top of the
// screen moves down by 100 pixels.
int InputWindowTop(int top, int screenTop);
