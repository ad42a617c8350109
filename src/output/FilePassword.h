#pragma once
// The password of the open data file as the password windows change it: the checks of a new
// password, switching protection on and off, and the answer of the password prompt. No widgets:
// the windows read their controls and call these.

#include <QString>
#include <functional>
#include <optional>

#include "store/ChangeMark.h"

// The two fields of the open data file that the password windows read and write.
struct FilePasswordAccess {
  QString& PassWord;  // empty: the file is saved unencrypted
  TChangeMark& IsChanged;
};

// Any data-file object with the fields PassWord and IsChanged.
template <class DataFile>
FilePasswordAccess PasswordAccessOf(DataFile& file) {
  return {file.PassWord, file.IsChanged};
}

// The checks of the password-change window in their order; the German message of the first that
// fails, or an empty text when all pass. Letter case counts everywhere.
QString PasswordChangeError(const QString& currentPassword, const QString& oldEntry, const QString& newEntry,
                            const QString& repeatEntry);

// OK of the password-change window: shows the first failed check and changes nothing (false), or
// sets the new password and marks the file changed so that the next save writes it (true).
bool ChangeFilePassword(FilePasswordAccess file, const QString& oldEntry, const QString& newEntry,
                        const QString& repeatEntry);

// The user ticked or cleared "protect with a password". runChangeDialog runs the password-change
// window. Returns the state the box must show afterwards.
bool PasswordProtectionClicked(FilePasswordAccess file, bool boxChecked,
                               const std::function<void()>& runChangeDialog);

// What the password prompt hands to the loader: the entry after OK (possibly empty), else nothing.
std::optional<QString> PasswordPromptAnswer(int modalResult, const QString& entry);
