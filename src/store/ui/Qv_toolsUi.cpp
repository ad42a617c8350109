/*
 * Shortens text to a pixel width by dropping trailing characters, and opens menus beside a widget.
 */
#include "store/ui/Qv_toolsUi.h"

#include <QMenu>
#include <QWidget>

QString ShortenToWidth(int width, const QFontMetrics& metrics, const QString& text) {
  if (metrics.horizontalAdvance(text) <= width)
    return text;
  QString rest = text;
  while (!rest.isEmpty()) {
    rest.chop(1);
    if (metrics.horizontalAdvance(rest + "...") <= width - 2)
      break;
  }
  // When no character fits, rest is empty and the result is "..." even where that is wider than
  // width.
  return rest + "...";
}

void PopupAtControl(QWidget* control, QMenu* menu, bool atTop) {
  if (!control || !menu)
    return;
  if (atTop) {
    const QPoint topLeft = control->mapToGlobal(QPoint(0, 0));
    // The height comes from sizeHint because the menu has not been shown yet.
    menu->popup(QPoint(topLeft.x(), topLeft.y() - 1 - menu->sizeHint().height()));
  } else {
    menu->popup(control->mapToGlobal(QPoint(0, control->height() + 1)));
  }
}
