#include "store/Qv_toolsSettings.h"

#include "rtl/IniFile.h"
#include "store/Qv_tools.h"

namespace {
QString ItemKey(int number) {
  return QStringLiteral("Item%1").arg(number);
}
}  // namespace

QString IniReadString(const QString& section, const QString& key, const QString& fallback) {
  if (section.isEmpty() || key.isEmpty())
    return QString();
  return TMemIniFile(QvTools().IniPath).ReadString(section, key, fallback);
}

int IniReadInteger(const QString& section, const QString& key, int fallback) {
  return TMemIniFile(QvTools().IniPath).ReadInteger(section, key, fallback);
}

bool IniReadBool(const QString& section, const QString& key, bool fallback) {
  return TMemIniFile(QvTools().IniPath).ReadBool(section, key, fallback);
}

bool IniWriteString(const QString& section, const QString& key, const QString& value) {
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteString(section, key, value);
  return !ini.Modified() || ini.UpdateFile();
}

bool IniWriteInteger(const QString& section, const QString& key, int value) {
  return IniWriteString(section, key, QString::number(value));
}

bool SaveListToIni(const QStringList& list, const QString& section) {
  TMemIniFile ini(QvTools().IniPath);
  ini.EraseSection(section);
  for (int i = 0; i < list.size() && i < MaxIniListItems; ++i)
    ini.WriteString(section, ItemKey(i + 1), list[i]);
  return !ini.Modified() || ini.UpdateFile();
}

void LoadListFromIni(QStringList& list, const QString& section) {
  list.clear();
  const TMemIniFile ini(QvTools().IniPath);
  for (int number = 1;; ++number) {
    const QString value = ini.ReadString(section, ItemKey(number), QString());
    if (value.isEmpty())
      break;
    list.append(value);
  }
}
