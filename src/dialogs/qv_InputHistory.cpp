/*
 * Keeps the input history free of repeats and bounded, and shifts a window too near the screen's
 * top.
 */
#include "dialogs/qv_InputHistory.h"

void AddToInputHistory(QStringList& history, const QString& text) {
  if (history.contains(text, Qt::CaseInsensitive))
    return;
  if (history.size() > 20)
    history.removeFirst();
  history << text;
}

int InputWindowTop(int top, int screenTop) {
  return top - screenTop <= 50 ? top + 100 : top;
}
