/*
 * Keeps a short list of file names in order of last use and moves it to and from an ini section.
 * Adding, removing and reading share one comparison of names, which is what keeps each file in the
 * list once.
 */
#include "ledger/ReopenList.h"

#include "rtl/IniFile.h"
#include "rtl/Text.h"

namespace {
// Compares the texts only: two different spellings of a path to one file count as two files.
bool SameFile(const QString& a, const QString& b) {
  return UpperCase(a) == UpperCase(b);
}

int IndexOfFile(const QStringList& list, const QString& fileName) {
  for (int i = 0; i < list.size(); ++i)
    if (SameFile(list[i], fileName))
      return i;
  return -1;
}
}  // namespace

void HandleReopen(QStringList& list, const QString& fileName) {
  // The old entry goes first, so reopening a listed file pushes no other file out of a full list.
  ForgetReopen(list, fileName);
  while (list.size() >= MaxReopenEntries) list.removeLast();
  list.prepend(fileName);
}

void ForgetReopen(QStringList& list, const QString& fileName) {
  const int existing = IndexOfFile(list, fileName);
  if (existing >= 0)
    list.removeAt(existing);
}

QString ReopenCaption(int position, const QString& fileName) {
  // The name is inserted last, so a "%1" inside it is not replaced.
  return QStringLiteral("&%1 %2").arg(position).arg(CaptionText(fileName));
}

QStringList ReadReopenList(const TMemIniFile& ini) {
  QStringList list;
  for (int n = 1; n <= MaxReopenEntries; ++n) {
    const QString name = ini.ReadString(ReopenSection, QStringLiteral("Name%1").arg(n), QString());
    // Skipped entries leave no gap: with "Name2" empty, "Name3" becomes the second entry.
    if (name.isEmpty() || name.toLower().contains(QStringLiteral(".konto")) || IndexOfFile(list, name) >= 0)
      continue;
    list << name;
  }
  return list;
}

void WriteReopenList(TMemIniFile& ini, const QStringList& list) {
  ini.EraseSection(ReopenSection);
  for (int i = 0; i < list.size() && i < MaxReopenEntries; ++i)
    ini.WriteString(ReopenSection, QStringLiteral("Name%1").arg(i + 1), list[i]);
}
