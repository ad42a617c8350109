/*
 * Reads and stores single settings and string lists in an INI file. The write routines change a
 * TMemIniFile in memory and hand it to SaveSettingsFile, whose result they return. Lists become
 * numbered keys, so saving and loading must both build them with ItemKey and count from 1.
 */
#include "store/Qv_toolsSettings.h"

#include <QDir>

#include "platform/UiServices.h"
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

bool IniWriteString(const QString& section, const QString& key, const QString& value,
                    SettingsFailure failure) {
  TMemIniFile ini(QvTools().IniPath);
  ini.WriteString(section, key, value);
  return SaveSettingsFile(ini, failure);
}

bool IniWriteInteger(const QString& section, const QString& key, int value, SettingsFailure failure) {
  return IniWriteString(section, key, QString::number(value), failure);
}

QString SettingsNotSavedMessage(const QString& fileName, const QString& cause) {
  // Both values go in with one arg() call, so a "%2" inside the file name is not replaced by the
  // cause.
  return QStringLiteral("Die Einstellungen konnten nicht in \"%1\" gespeichert werden: %2")
      .arg(QDir::toNativeSeparators(fileName), cause);
}

bool SaveSettingsFile(TMemIniFile& ini, SettingsFailure failure) {
  QString cause;
  // Modified() is tested first, so unchanged settings never touch the disk.
  if (!ini.Modified() || ini.UpdateFile(&cause))
    return true;
  if (failure == SettingsFailure::Shown)
    Ui().ShowMessage(SettingsNotSavedMessage(ini.FileName(), cause));
  return false;
}

bool SaveListToIni(const QStringList& list, const QString& section) {
  TMemIniFile ini(QvTools().IniPath);
  // Without this, saving 3 lines over 5 would leave Item4 and Item5 for LoadListFromIni to read
  // back.
  ini.EraseSection(section);
  // An empty line is stored but ends the later load: "a", "", "c" comes back as "a" alone.
  for (int i = 0; i < list.size() && i < MaxIniListItems; ++i)
    ini.WriteString(section, ItemKey(i + 1), list[i]);
  return SaveSettingsFile(ini, SettingsFailure::Quiet);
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
