#pragma once
// Stores and restores the position and size of a window in the settings file, section "Winpos",
// under the window's name ("Main", "Printform", ...).

#include <QString>
#include <QVector>

#include "store/WindowPlacement.h"

class QWidget;

// The screens as the window-placement routines see them; the primary screen comes first.
QVector<TScreenRect> CurrentScreens();

// Writes Left#Top#Width#Height#WindowState; a maximised or minimised window stores its normal
// geometry with its state. False when the settings file could not be written.
bool SaveWindowPos(const QWidget& form, const QString& name);
// False (window unchanged) when no position is stored under name.
bool LoadWindowPos(QWidget& form, const QString& name);
// Reads a position keyed by the monitor's size and the computer's name from iniFileName.
bool LoadWindowPosForScreen(QWidget& form, const QString& iniFileName, const QString& name);
