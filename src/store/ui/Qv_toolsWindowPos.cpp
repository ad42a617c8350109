/*
 * Moves window positions between widgets and settings text. Saving turns a window's state and
 * rectangle into one text; loading parses such a text against the screens present now and, if that
 * yields a placement, hands it to Apply. The two loaders share this path and differ in the source
 * of the text: the Winpos section, or a section keyed by screen size and computer name in a given
 * file.
 */
#include "store/ui/Qv_toolsWindowPos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "rtl/IniFile.h"
#include "store/Qv_tools.h"
#include "store/Qv_toolsSettings.h"

namespace {
// Sets the rectangle before the state, so that a maximised or minimised window has it to return
// to. Only the minimised and maximised bits change; an unknown state value leaves them alone.
void Apply(QWidget& form, const TWindowPlacement& placement) {
  form.setGeometry(placement.Rect());
  switch (placement.WindowState) {
    case TWindowPlacement::Normal:
      form.setWindowState(form.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
      break;
    case TWindowPlacement::Minimized:
      form.setWindowState((form.windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
      break;
    case TWindowPlacement::Maximized:
      form.setWindowState((form.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
      break;
    default:
      break;
  }
}
}  // namespace

QVector<TScreenRect> CurrentScreens() {
  QVector<TScreenRect> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary)
    screens.append({primary->geometry(), primary->availableGeometry()});
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary)
      screens.append({screen->geometry(), screen->availableGeometry()});
  return screens;
}

bool SaveWindowPos(const QWidget& form, const QString& name) {
  const Qt::WindowStates states = form.windowState();
  int state = TWindowPlacement::Normal;
  // Minimised wins when both bits are set. Full screen has no stored value of its own and is saved
  // as maximised.
  if (states & Qt::WindowMinimized)
    state = TWindowPlacement::Minimized;
  else if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
    state = TWindowPlacement::Maximized;
  // The normal geometry, so that a window restored maximised comes back to its size when it is
  // made normal again.
  const QRect normal = form.normalGeometry();
  const QRect rect = state != TWindowPlacement::Normal && normal.isValid() ? normal : form.geometry();
  return IniWriteString(WinposSection, name, FormatWindowPos(rect, state));
}

bool LoadWindowPos(QWidget& form, const QString& name) {
  const auto placement = WindowPosFromText(IniReadString(WinposSection, name, QString()), CurrentScreens());
  if (!placement)
    return false;
  Apply(form, *placement);
  return true;
}

bool LoadWindowPosForScreen(QWidget& form, const QString& iniFileName, const QString& name) {
  // The window's own screen picks the section; without one the primary screen does.
  const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return false;
  const QString section = ScreenKeyedSection(screen->size(), ComputerName());
  const auto placement =
      ScreenKeyedPosFromText(TMemIniFile(iniFileName).ReadString(section, name, QString()), CurrentScreens());
  if (!placement)
    return false;
  Apply(form, *placement);
  return true;
}
