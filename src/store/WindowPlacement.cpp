/*
 * Turns stored window positions into rectangles that can be reached on the present screens, and
 * builds the texts they are stored under. Both readers take their items through IntItem, repair
 * implausible values, and hand the result to KeepOnScreen last, so that a repaired position is
 * checked too. With no screens WindowPosFromText skips the screen checks, while
 * ScreenKeyedPosFromText gives nothing.
 */
#include "store/WindowPlacement.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {
// How much of a window must show on a screen for it to be reachable with the mouse.
constexpr int MinVisible = 50;

// No desktop reaches this far; sums and differences of clamped items stay far inside int.
constexpr int MaxCoordinate = 100000;

// The integer item clamped to +-MaxCoordinate, or nullopt when it is missing or no number.
std::optional<int> IntItem(const QStringList& items, int number) {
  // Items count from 1, as in the stored format; 0 would index before the list.
  if (number > items.size())
    return std::nullopt;
  bool ok = false;
  const int value = items[number - 1].trimmed().toInt(&ok, 10);
  // A number too large for int fails toInt and counts as missing; only one that fits is clamped.
  return ok ? std::optional<int>(std::clamp(value, -MaxCoordinate, MaxCoordinate)) : std::nullopt;
}

qint64 DistanceSquared(const QRect& a, const QRect& b) {
  // The gap is 0 on an axis where the rectangles overlap. The squares need 64 bits: a gap of
  // 100000 already gives 10^10.
  const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
  const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
  return dx * dx + dy * dy;
}

int Nearest(const QRect& window, const QVector<TScreenRect>& screens, bool workArea) {
  int best = 0;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (int i = 0; i < screens.size(); ++i) {
    const qint64 distance = DistanceSquared(window, workArea ? screens[i].WorkArea : screens[i].Geometry);
    // Strictly less, so on a tie the earlier screen wins. An empty list would yield index 0, so
    // callers rule it out first.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}
}  // namespace

// Leaves WindowState alone, so the readers can set the state before the rectangle.
void TWindowPlacement::SetRect(const QRect& rect) {
  Left = rect.left();
  Top = rect.top();
  Width = rect.width();
  Height = rect.height();
}

QString FormatWindowPos(const QRect& rect, int windowState) {
  return QStringLiteral("%1#%2#%3#%4#%5")
      .arg(rect.left())
      .arg(rect.top())
      .arg(rect.width())
      .arg(rect.height())
      .arg(windowState);
}

QRect KeepOnScreen(const QRect& window, const QVector<TScreenRect>& screens) {
  if (screens.isEmpty() || window.isEmpty())
    return window;
  for (const TScreenRect& screen : screens) {
    const QRect shown = window.intersected(screen.WorkArea);
    // A window smaller than MinVisible must show in full, since it could never reach 50 pixels.
    if (shown.width() >= std::min(window.width(), MinVisible) &&
        shown.height() >= std::min(window.height(), MinVisible))
      return window;
  }
  const QRect area = screens[Nearest(window, screens, true)].WorkArea;
  // Shrinking first keeps the upper clamp bound from falling below the lower one, which std::clamp
  // requires. On a work area 1920 wide from 0, a window 800 wide at 3000 moves to 1919 - 800 + 1 =
  // 1120.
  QRect moved(window.topLeft(), window.size().boundedTo(area.size()));
  moved.moveLeft(std::clamp(moved.left(), area.left(), area.right() - moved.width() + 1));
  moved.moveTop(std::clamp(moved.top(), area.top(), area.bottom() - moved.height() + 1));
  return moved;
}

std::optional<TWindowPlacement> WindowPosFromText(const QString& value, const QVector<TScreenRect>& screens) {
  if (value.isEmpty())
    return std::nullopt;
  const QStringList items = value.split(QLatin1Char('#'));
  TWindowPlacement placement;
  const int state = IntItem(items, 5).value_or(0);
  placement.Left = IntItem(items, 1).value_or(100);
  placement.Top = IntItem(items, 2).value_or(100);
  placement.Width = IntItem(items, 3).value_or(640);
  placement.Height = IntItem(items, 4).value_or(480);
  const QRect primary = screens.isEmpty() ? QRect() : screens.first().Geometry;
  if (placement.Width > 4000 && !primary.isEmpty())
    placement.Width = primary.width() - 200;
  if (placement.Height < 100 && !primary.isEmpty())
    placement.Height = primary.height() - 200;
  // A stored 0 leaves KeepState, not Normal.
  if (state == TWindowPlacement::Minimized || state == TWindowPlacement::Maximized)
    placement.WindowState = state;
  placement.SetRect(KeepOnScreen(placement.Rect(), screens));
  return placement;
}

QString ScreenKeyedSection(const QSize& monitorSize, const QString& computerName) {
  // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
  return QStringLiteral("%1x%2:%3:WinPos")
      .arg(monitorSize.width())
      .arg(monitorSize.height())
      .arg(computerName);
}

std::optional<TWindowPlacement> ScreenKeyedPosFromText(const QString& value,
                                                       const QVector<TScreenRect>& screens) {
  if (value.isEmpty() || screens.isEmpty())
    return std::nullopt;
  const QStringList items = value.split(QLatin1Char('^'));
  int numbers[5];
  for (int i = 0; i < 5; ++i) {
    const std::optional<int> item = IntItem(items, i + 1);
    if (!item)
      return std::nullopt;
    numbers[i] = *item;
  }
  int left = numbers[0], top = numbers[1], right = numbers[2], bottom = numbers[3];
  const QRect monitor =
      screens[Nearest(QRect(QPoint(left, top), QPoint(right, bottom)), screens, false)].Geometry;
  const QRect workArea = screens.first().WorkArea;
  QRect desktop;
  for (const TScreenRect& screen : screens) desktop = desktop.united(screen.Geometry);

  // Eight pixels of overhang are tolerated. On a single 1920x1080 screen, 100^100^2500^900^1
  // exceeds 1928 and becomes left 0, right 1920.
  if (right > desktop.width() + 8) {
    right = monitor.width();
    left = 0;
  }
  if (bottom > monitor.height() + 8) {
    bottom = monitor.height();
    top = 0;
  }
  if (right <= left || bottom <= top)
    return std::nullopt;
  TWindowPlacement placement;
  placement.Width = right - left;
  placement.Height = bottom - top;
  // With a work area starting at 25, a top of 5 becomes 26, while 10 stays.
  placement.Top = top < workArea.top() - 15 ? workArea.top() + 1 : top;
  placement.Left = (left < desktop.left() || left > desktop.width()) ? workArea.left() : left;
  if (numbers[4] == 1 || numbers[4] == 2)
    placement.WindowState = TWindowPlacement::Normal;
  else if (numbers[4] == 3)
    placement.WindowState = TWindowPlacement::Maximized;
  placement.SetRect(KeepOnScreen(placement.Rect(), screens));
  return placement;
}
