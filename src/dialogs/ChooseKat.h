#pragma once
// The remembered category choice of the evaluation: the ticked entries of the category list
// joined by #1 (KatWahl of the data state), kept for the rest of the run.

#include <QList>
#include <QString>
#include <QStringList>

// The ticked entries in list order; the first entry is the text's first item, every other one is
// appended after a #1, so an unticked first entry leaves an empty first item.
QString JoinKatWahl(const QStringList& entries, const QList<bool>& ticked);
// Per entry: whether the remembered text names it (without regard to case). Items that name no
// entry, the empty one included, are ignored.
QList<bool> TicksOfKatWahl(const QStringList& entries, const QString& katWahl);
// The entries the remembered text names, in list order.
QStringList ChosenOfKatWahl(const QStringList& entries, const QString& katWahl);
