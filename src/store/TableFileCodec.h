#pragma once
// The layers under a table file's text: zlib compression (header 78 DA) and RC4 encryption with
// the file's password. A file is one of: plain text; zlib of the text; RC4 of the text;
// RC4 of the zlib stream. Pure functions over bytes: the table file reads and writes the file.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Asks for the password of an encrypted file (fileName: its full path). nullopt: cancelled.
// An empty text means OK was pressed with nothing entered.
using PasswordPrompt = std::function<std::optional<QString>(const QString& fileName)>;

// The prompt the loader uses when none is passed: the GUI installs the password dialog;
// without one, UiServices::PasswordQuery is asked.
void SetDefaultPasswordPrompt(PasswordPrompt prompt);
const PasswordPrompt& DefaultPasswordPrompt();

// The prompt's line naming the file: its name, " [ in: ", its folder with a trailing "/", " ]".
QString PasswordPromptFileText(const QString& fileName);

// True when every character of a password can become a key byte (Windows-1252). A password that
// fails is refused when set: its characters would silently become "?" and weaken the key.
bool PasswordFitsKey(const QString& password);
// The German message for a password that fails PasswordFitsKey.
QString PasswordNotStorableMessage();

// The zlib layer: level 9 (header 78 DA); throws EFileError when compression fails.
QByteArray CompressToMemory(const QByteArray& source);
// Inflates the whole of source into target (emptied first). False when the data is damaged, ends
// before the zlib stream does or goes on behind it; target is then empty.
bool DecompressStream(const QByteArray& source, QByteArray& target);
// The same, stopping with an empty target as soon as the result would grow beyond maxSize bytes:
// a small stream can unpack to gigabytes. With streamLength given, bytes behind the stream's end
// are left to the caller: *streamLength is where the stream ends.
enum class InflateResult { Ok, Damaged, TooLarge };
InflateResult DecompressStreamAtMost(const QByteArray& source, QByteArray& target, qint64 maxSize,
                                     qsizetype* streamLength = nullptr);

// Whether two passwords give the same key.
bool SamePasswordKey(const QString& a, const QString& b);

// Builds the bytes of a file from its plain text (UTF-8, BOM included by the caller):
// compressed when asked (zlib, level 9), then RC4-encrypted when password is not empty.
// Throws EFileError (German message) when compression fails or the password has a character
// that Windows-1252 cannot hold.
QByteArray EncodeTableFileBytes(const QByteArray& plainText, bool compress, const QString& password);

struct DecodedTableFile {
  enum class Status {
    Ok,
    Cancelled,      // the password prompt was cancelled: fail silently
    NoPassword,     // OK with an empty password: "Kein Passwort angegeben!"
    WrongPassword,  // "Entweder falsches Passwort oder die Datei ist keine Tallibo - Datei!"
    Damaged,        // unreadable zlib data, an empty file, text before the header: a German message
  };
  Status status = Status::Damaged;
  // The text as UTF-8, byte-order mark dropped (a file that is no UTF-8 was read as Windows-1252).
  QByteArray text;
  // The password that opened the file, as its key was made (a character Windows-1252 cannot hold
  // is "?"), so that saving with it keeps the key; empty for an unencrypted file.
  QString password;
  bool encrypted = false;
  bool compressed = false;  // the text (its last part, where files were joined) came from a zlib stream
  QString message;  // German message for the user; empty for Ok and Cancelled

  // The text's lines decoded (see TextLines).
  QStringList Lines() const;
};

// "Die Datei ... ist beschädigt: " what " Die Datei wurde nicht geöffnet." (what: one sentence).
QString DamagedFileMessage(const QString& fileName, const QString& what);

// The lines of a text: LF, CR or CR LF end a line, a final line break adds no empty line (as
// SplitLines splits). The views point into text.
QList<QByteArrayView> TextLines(QByteArrayView text);

// Recognises the kind of a file and removes its layers. Shows nothing itself: the caller shows
// message (when not empty) and adds no table unless status is Ok. password: the caller's password
// (tried first when not empty); prompt: asked when the file is encrypted and no password was given.
DecodedTableFile DecodeTableFileBytes(const QByteArray& fileBytes, const QString& fileName,
                                      const QString& password, const PasswordPrompt& prompt);
