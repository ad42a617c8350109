/*
 * Checks the rules for setting, changing and lifting a file's password and for reading the
 * password prompt. PasswordChangeError is tested by itself, as a function from four entries to an
 * error text. ChangeFilePassword and PasswordProtectionClicked then work on a FakeFile through
 * PasswordAccessOf, so the stored password and the change mark can be read back. Messages are
 * recorded by the object TestUi returns and compared as texts.
 */
#include <gtest/gtest.h>

#include "output/FilePassword.h"
#include "support/ScriptedUiServices.h"

namespace {

const QString kOldWrong = QStringLiteral("Die Eingabe für das alte Passwort ist fehlerhaft!");
const QString kDiffer =
    QStringLiteral("Die Eingabe für das neue Passwort und für die Wiederholung unterscheiden sich!");
const QString kEmpty = QStringLiteral("Ein Passwort ohne Text ist nicht zulässig!");
const QString kShort = QStringLiteral("Ein Passwort muss mindestens 5 Zeichen haben!");

// Handed to PasswordAccessOf in place of a real file; the code under test writes to both members,
// so a FakeFile has to outlive the call that uses it.
struct FakeFile {
  QString PassWord;
  TChangeMark IsChanged;
};

}  // namespace

// Some rows break two rules at once to pin the order. With "geheim" stored, the entry "falsch" and
// an empty new password give kOldWrong, not kEmpty; an empty new password gives kEmpty although it
// is also shorter than 5. Comparison is case-sensitive: "Geheim" does not match "geheim".
TEST(PasswordChange, ChecksRunInOrderAndTheFirstFailureIsReported) {
  struct Case {
    const char* current;
    const char* oldEntry;
    const char* newEntry;
    const char* repeat;
    QString error;  // empty: accepted
  } cases[] = {
      {"", "", "abcde", "abcde", ""},
      {"", "", "abcd", "abcd", kShort},
      {"", "", "", "", kEmpty},
      {"", "", "Abcde", "abcde", kDiffer},
      {"", "", "abcde", "abcdef", kDiffer},
      {"geheim", "falsch", "", "", kOldWrong},
      {"geheim", "Geheim", "neues1", "neues1", kOldWrong},
      {"geheim", "", "neues1", "neues1", kOldWrong},
      {"geheim", "geheim", "neu", "neu", kShort},
      {"geheim", "geheim", "neues1", "neues1", ""},
      {"", "", "€uroÄß", "€uroÄß", ""},
      // A file opened with a password Windows-1252 cannot hold keeps it in its keyed form.
      {"?ód?-2024", "Łódź-2024", "neues1", "neues1", ""},
      {"?ód?-2024", "Lodz-2024", "neues1", "neues1", kOldWrong},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PasswordChangeError(QString::fromUtf8(c.current), QString::fromUtf8(c.oldEntry),
                                  QString::fromUtf8(c.newEntry), QString::fromUtf8(c.repeat)),
              c.error)
        << c.current << "/" << c.oldEntry << "/" << c.newEntry << "/" << c.repeat;
}

TEST(PasswordChange, PasswordThatCannotBecomeAKeyIsRefused) {
  // The entry has 8 characters and both fields agree, so neither length nor repetition can be the
  // cause of the refusal. The message must also not show the typed password.
  const QString error = PasswordChangeError("", "", QStringLiteral("Łódź-123"), QStringLiteral("Łódź-123"));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_NE(error, kShort);
  EXPECT_FALSE(error.contains(QStringLiteral("Łódź")));
}

TEST(PasswordChange, RejectionChangesNothingAndSuccessMarksTheFileChanged) {
  FakeFile file{"geheim1", {}};
  EXPECT_FALSE(ChangeFilePassword(PasswordAccessOf(file), "falsch", "neues12", "neues12"));
  EXPECT_EQ(file.PassWord, "geheim1");
  EXPECT_FALSE(file.IsChanged);
  EXPECT_EQ(TestUi().Texts("message"), QStringList{kOldWrong});

  EXPECT_TRUE(ChangeFilePassword(PasswordAccessOf(file), "geheim1", "neues12", "neues12"));
  EXPECT_EQ(file.PassWord, "neues12");
  EXPECT_TRUE(file.IsChanged);
  // Still the one message of the rejected attempt: a successful change reports nothing.
  EXPECT_EQ(TestUi().Texts("message").size(), 1);
}

TEST(FileProtection, CheckBoxTransitions) {
  struct Case {
    const char* name;
    QString password;
    bool ticked;
    std::optional<QString> dialogSets;  // what the change dialog stores; nullopt: not expected to run
    bool boxAfter;
    QString passwordAfter;
    bool removedMessage;
  } cases[] = {
      {"tick, unprotected, new password", "", true, "neues12", true, "neues12", false},
      {"tick, unprotected, cancelled", "", true, "", false, "", false},
      {"tick, already protected", "geheim1", true, std::nullopt, true, "geheim1", false},
      {"clear, protected", "geheim1", false, std::nullopt, false, "", true},
  };
  for (const auto& c : cases) {
    ScriptedUiServices& ui = TestUi();
    // The rows share one recorder, so calls left from an earlier row would be counted in the next.
    ui.Calls.clear();
    FakeFile file{c.password, {}};
    int dialogRuns = 0;
    // The lambda plays the change dialog. A cancelled dialog is modelled by storing "", which
    // leaves the unprotected file as it was, and the box must then come back unticked.
    const bool box = PasswordProtectionClicked(PasswordAccessOf(file), c.ticked, [&] {
      ++dialogRuns;
      if (c.dialogSets)
        file.PassWord = *c.dialogSets;
    });
    EXPECT_EQ(box, c.boxAfter) << c.name;
    EXPECT_EQ(file.PassWord, c.passwordAfter) << c.name;
    // The mark is expected in each row, even where the password ends as it began.
    EXPECT_TRUE(file.IsChanged) << c.name;
    EXPECT_EQ(dialogRuns, c.dialogSets ? 1 : 0) << c.name;
    EXPECT_EQ(ui.Texts("message"),
              c.removedMessage ? QStringList{"Passwort-Schutz aufgehoben!"} : QStringList())
        << c.name;
  }
}

// An empty entry confirmed with OK is an answer and must stay distinct from nullopt, which stands
// for no answer.
TEST(PasswordPrompt, OnlyOkHandsOverTheEntryEvenWhenEmpty) {
  EXPECT_EQ(PasswordPromptAnswer(mrOk, "geheim"), std::optional<QString>("geheim"));
  EXPECT_EQ(PasswordPromptAnswer(mrOk, ""), std::optional<QString>(""));
  EXPECT_EQ(PasswordPromptAnswer(mrCancel, "geheim"), std::nullopt);
  EXPECT_EQ(PasswordPromptAnswer(mrNone, "geheim"), std::nullopt);
}
