#pragma once
// Helpers shared by the files of the table engine.

#include <QChar>
#include <QString>
#include <QStringList>

namespace table_internal {

// Items of a list separated by sep: an empty text has none, a trailing separator opens no item.
QStringList SplitItems(const QString& s, QChar sep);
// 1-based position of word in text when that first occurrence stands as a whole word; else 0.
int PosWholeWord(const QString& word, const QString& text);

}  // namespace table_internal
