#pragma once
// The list of recently opened databases behind "&Wieder Öffnen...": newest first, at most nine,
// each file once. Stored as [Files] "Name1" ... "Name9", the newest under "Name1".

#include <QString>
#include <QStringList>

class TMemIniFile;

inline constexpr int MaxReopenEntries = 9;
inline const QString ReopenSection = QStringLiteral("Files");

// Puts fileName at the top; an entry naming the same file (letters A-Z compared without case)
// goes, and the list keeps at most nine entries.
void HandleReopen(QStringList& list, const QString& fileName);

// Takes the entry naming fileName (compared as HandleReopen does) out of the list.
void ForgetReopen(QStringList& list, const QString& fileName);

// The menu caption of the entry at position (1 ... 9); an "&" of the name is shown as it is.
QString ReopenCaption(int position, const QString& fileName);

// The stored list in stored order: empty entries and account files of older versions (".konto")
// are skipped, a repeated file keeps its first place.
QStringList ReadReopenList(const TMemIniFile& ini);
// Replaces [Files] by the list, so entries dropped from it do not come back.
void WriteReopenList(TMemIniFile& ini, const QStringList& list);
