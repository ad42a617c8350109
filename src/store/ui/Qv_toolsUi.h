#pragma once
// The shared tools that need widgets or fonts.

#include <QFontMetrics>
#include <QString>

class QMenu;
class QWidget;

// Text when it fits Width pixels; otherwise shortened from the end and followed by "...".
QString ShortenToWidth(int width, const QFontMetrics& metrics, const QString& text);
// Pops the menu up at the control's left edge, one pixel below it (or above it when atTop).
void PopupAtControl(QWidget* control, QMenu* menu, bool atTop);
