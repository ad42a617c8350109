#pragma once
// Text routines with the runtime's semantics where Qt differs: 1-based positions, Trim of every
// character up to #32, case mapping one character to one character, comparisons.

#include <QByteArray>
#include <QCollator>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

// Position of sub in s counted from 1 (search starts at offset, 1-based); 0 when absent.
int Pos(const QString& sub, const QString& s, int offset = 1);
// Count characters of s from the 1-based index; out-of-range parts are clipped.
QString Copy(const QString& s, int index, int count);
// Removes every character up to #32 (control characters and blank) at either end.
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);
QString StringOfChar(QChar ch, int count);

// ASCII-only case mapping (the runtime's UpperCase/LowerCase).
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// Full Unicode mapping, but always one character to one character ("ß" stays "ß").
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);

// Comparisons: <0, 0, >0.
int CompareStr(const QString& a, const QString& b);   // ordinal
int CompareText(const QString& a, const QString& b);  // ordinal after ASCII folding
bool SameText(const QString& a, const QString& b);
int AnsiCompareStr(const QString& a, const QString& b);   // German collation, case counts
int AnsiCompareText(const QString& a, const QString& b);  // German collation, case ignored
bool AnsiSameText(const QString& a, const QString& b);
// Loads the German collation's data on a thread of its own, once per process, so that the first
// German comparison does not wait for it: for a step that reads a file before it compares.
void StartLoadingGermanCollation();
// The German collation's sort key of s: comparing two keys gives the order of AnsiCompareStr
// (caseSensitive) or AnsiCompareText; for sorting many texts at once.
QCollatorSortKey GermanSortKey(const QString& s, bool caseSensitive);

// Windows-1252. Characters that it cannot hold become '?' and clear *ok.
QByteArray EncodeWin1252(const QString& s, bool* ok = nullptr);
QString DecodeWin1252(const QByteArray& bytes);
// True when every character of s exists in Windows-1252.
bool FitsWin1252(const QString& s);

// Reads UTF-8 (BOM optional); text that is not valid UTF-8 is read as Windows-1252.
QString DecodeUtf8OrWin1252(const QByteArray& bytes);

// Splits a text into lines as the runtime's string lists do: LF, CR or CR LF end a line;
// a final line break adds no empty line; an empty text has no lines.
QStringList SplitLines(const QString& text);

// A count with its noun in the right number: CountText(1, "Zahlung", "Zahlungen") is "1 Zahlung",
// any other count (0 and negative ones too) takes the plural: "0 Zahlungen", "3 Zahlungen".
QString CountText(qint64 count, const QString& singular, const QString& plural);

// A name (an account, a file) as the caption of a button, menu entry or action: every "&" doubled,
// so "Groß & Klein" shows as it is and marks no mnemonic.
QString CaptionText(const QString& name);

// SplitLines(DecodeUtf8OrWin1252(bytes)), without the whole text as one string in between:
// each line is decoded straight from the bytes into its own string.
QStringList DecodeLines(const QByteArray& bytes);

// The lines of a UTF-8 text that arrives in pieces (as it is inflated, say), split as SplitLines
// splits and decoded line by line; a byte-order mark at the start is dropped. A text that is no
// UTF-8 stops the reader: its caller reads the whole text again as DecodeLines does.
class TUtf8LineReader {
 public:
  TUtf8LineReader();
  // Takes the next bytes; last: no more follow. False once the text proved to be no UTF-8.
  bool Add(QByteArrayView bytes, bool last);
  QStringList& Lines() { return lines_; }

 private:
  QStringDecoder decoder_;
  QByteArray pending_;  // the start of a line that has not ended yet
  bool started_ = false;
  QStringList lines_;
};
