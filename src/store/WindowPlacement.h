#pragma once
// Window positions as the settings file stores them, computed without any window: the stored
// text is read against the screens' rectangles and the result is what the window gets. The
// routines that take a window live in store/ui/Qv_toolsWindowPos.h.

#include <QRect>
#include <QString>
#include <QVector>
#include <optional>

struct TScreenRect {
  QRect Geometry;  // the whole monitor
  QRect WorkArea;  // the monitor without menu bar and dock
};

struct TWindowPlacement {
  enum State { KeepState = -1, Normal = 0, Minimized = 1, Maximized = 2 };
  int Left = 100;
  int Top = 100;
  int Width = 640;
  int Height = 480;
  int WindowState = KeepState;

  QRect Rect() const { return QRect(Left, Top, Width, Height); }
  void SetRect(const QRect& rect);
};

// Section "Winpos" and its value: Left#Top#Width#Height#WindowState.
inline const QString WinposSection = QStringLiteral("Winpos");
QString FormatWindowPos(const QRect& rect, int windowState);

// Reads a stored "Winpos" value; nullopt for an empty value. A missing or non-numeric item gives
// 100, 100, 640 or 480; a width above 4000 or a height below 100 gives the first screen's size
// less 200; only a state of 1 or 2 is taken over. A window that would lie on no screen is moved
// onto the nearest one.
std::optional<TWindowPlacement> WindowPosFromText(const QString& value, const QVector<TScreenRect>& screens);

// The section of a screen-keyed position: "<width>x<height>:<computer>:WinPos" of the monitor
// that shows the window.
QString ScreenKeyedSection(const QSize& monitorSize, const QString& computerName);
// Reads a screen-keyed value Left^Top^Right^Bottom^State (item 4 is the bottom edge); nullopt when
// it is empty or an item is missing or not a number. State 1 or 2 gives a normal window, 3 a
// maximised one. The result is kept on the screens (the first one's work area is the system's).
std::optional<TWindowPlacement> ScreenKeyedPosFromText(const QString& value,
                                                       const QVector<TScreenRect>& screens);

// The rectangle as it is when enough of it shows on one of the screens' work areas, else moved
// (and shrunk when larger) onto the nearest one.
QRect KeepOnScreen(const QRect& window, const QVector<TScreenRect>& screens);
