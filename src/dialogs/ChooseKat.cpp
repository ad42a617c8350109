/*
 * Turns the ticks on a category list into one SepList-separated text and back; TicksOfKatWahl does
 * the matching, and ChosenOfKatWahl maps its ticks to names.
 */
#include "dialogs/ChooseKat.h"

#include "store/Qv_tools.h"

QString JoinKatWahl(const QStringList& entries, const QList<bool>& ticked) {
  QString katWahl;
  for (int i = 0; i < entries.size() && i < ticked.size(); ++i) {
    if (!ticked[i])
      continue;
    if (i == 0)
      katWahl = entries[0];
    else
      katWahl += SepList + entries[i];
  }
  return katWahl;
}

QList<bool> TicksOfKatWahl(const QStringList& entries, const QString& katWahl) {
  QList<bool> ticked(entries.size(), false);
  if (katWahl.isEmpty())
    return ticked;
  for (const QString& item : katWahl.split(SepList)) {
    // Ticks on B and C out of A, B, C give a text that splits into an empty item, B and C; the
    // empty one must not tick an empty entry.
    if (item.isEmpty())
      continue;
    for (int i = 0; i < entries.size(); ++i)
      if (entries[i].compare(item, Qt::CaseInsensitive) == 0) {
        ticked[i] = true;
        break;
      }
  }
  return ticked;
}

QStringList ChosenOfKatWahl(const QStringList& entries, const QString& katWahl) {
  const QList<bool> ticked = TicksOfKatWahl(entries, katWahl);
  QStringList chosen;
  for (int i = 0; i < entries.size(); ++i)
    if (ticked[i])
      chosen << entries[i];
  return chosen;
}
