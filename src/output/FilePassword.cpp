/*
 * Decides whether the password of an open data file may change and applies the change through the
 * references in FilePasswordAccess. ChangeFilePassword asks PasswordChangeError first and writes
 * only when it returns an empty text, so a refused entry leaves both the password and the change
 * mark as they were.
 */
#include "output/FilePassword.h"

#include "platform/UiServices.h"
#include "store/TableFileCodec.h"

namespace {
// The message in PasswordChangeError spells out this 5, so both must change together.
constexpr int kMinPasswordLength = 5;
}

QString PasswordChangeError(const QString& currentPassword, const QString& oldEntry, const QString& newEntry,
                            const QString& repeatEntry) {
  // A file opened with a password that Windows-1252 cannot hold keeps it in its keyed form.
  if (!SamePasswordKey(oldEntry, currentPassword))
    return QStringLiteral("Die Eingabe für das alte Passwort ist fehlerhaft!");
  if (newEntry != repeatEntry)
    return QStringLiteral("Die Eingabe für das neue Passwort und für die Wiederholung unterscheiden sich!");
  // Two empty entries agree with each other and so get past the comparison above.
  if (newEntry.isEmpty())
    return QStringLiteral("Ein Passwort ohne Text ist nicht zulässig!");
  if (newEntry.size() < kMinPasswordLength)
    return QStringLiteral("Ein Passwort muss mindestens 5 Zeichen haben!");
  // The key is the password in Windows-1252; other characters would silently become "?".
  if (!PasswordFitsKey(newEntry))
    return PasswordNotStorableMessage();
  return QString();
}

bool ChangeFilePassword(FilePasswordAccess file, const QString& oldEntry, const QString& newEntry,
                        const QString& repeatEntry) {
  const QString error = PasswordChangeError(file.PassWord, oldEntry, newEntry, repeatEntry);
  if (!error.isEmpty()) {
    Ui().ShowMessage(error);
    return false;
  }
  file.PassWord = newEntry;
  file.IsChanged = true;
  return true;
}

bool PasswordProtectionClicked(FilePasswordAccess file, bool boxChecked,
                               const std::function<void()>& runChangeDialog) {
  bool result = boxChecked;
  if (boxChecked) {
    if (file.PassWord.isEmpty()) {
      runChangeDialog();
      // The password is a reference into the data file, so it shows what the dialog stored; if it
      // is still empty, the box goes back to unticked.
      result = !file.PassWord.isEmpty();
    }
  } else {
    file.PassWord.clear();
    Ui().ShowMessage(QStringLiteral("Passwort-Schutz aufgehoben!"));
  }
  file.IsChanged = true;
  return result;
}

std::optional<QString> PasswordPromptAnswer(int modalResult, const QString& entry) {
  if (modalResult != mrOk)
    return std::nullopt;
  return entry;
}
