#pragma once
// Access to the settings file: every routine opens the file named by QvTools().IniPath, reads or
// writes one value and releases it again, so each call sees what earlier calls wrote. Routines
// that touch many keys at once open one TIniFile on QvTools().IniPath themselves.

#include <QString>
#include <QStringList>

class TMemIniFile;

// The stored value, or fallback when absent; an empty section or key gives "" without opening
// the file.
QString IniReadString(const QString& section, const QString& key, const QString& fallback);
// A value that is not a number reads as fallback.
int IniReadInteger(const QString& section, const QString& key, int fallback);
// Booleans are stored as "1" and "0"; any non-zero number is true.
bool IniReadBool(const QString& section, const QString& key, bool fallback);
// What a failed write of the settings file does: the view state (window positions, widths) may
// fail quietly; what the user entered or chose is lost unless the failure is shown.
enum class SettingsFailure { Quiet, Shown };

// Write one value; false when the settings file could not be written.
bool IniWriteString(const QString& section, const QString& key, const QString& value,
                    SettingsFailure failure = SettingsFailure::Quiet);
bool IniWriteInteger(const QString& section, const QString& key, int value,
                     SettingsFailure failure = SettingsFailure::Quiet);

// Writes what ini holds unsaved into its file (nothing unsaved: true). A failure is shown with
// the file and its cause in German.
bool SaveSettingsFile(TMemIniFile& ini, SettingsFailure failure = SettingsFailure::Shown);
// The German message for a settings file that could not be written.
QString SettingsNotSavedMessage(const QString& fileName, const QString& cause);

// A stored list: the section's keys "Item1" ... "Item26" in list order.
inline constexpr int MaxIniListItems = 26;
// Replaces the section by the first 26 lines of list.
bool SaveListToIni(const QStringList& list, const QString& section);
// Reads "Item1", "Item2", ... until the first key that is absent or empty.
void LoadListFromIni(QStringList& list, const QString& section);
