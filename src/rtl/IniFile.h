#pragma once
// The settings file reader and writer: an ini file held in memory.
//
// Section and key names compare without regard to case; values are kept exactly as they stand
// (no quoting, no escaping, no inline comments, so ",", ";", "#", "=" and control characters
// survive). The order of sections and lines is kept; a new key goes to the end of its section
// and a new section to the end of the file. Lines that are no key (comments, blank lines) are
// kept as they are. The file is read as UTF-8 (a byte-order mark is accepted; a file that is no
// UTF-8 reads as Windows-1252) and written as UTF-8 without a byte-order mark, with LF line ends,
// through a temporary file renamed over the old one.

#include <QString>
#include <QStringList>
#include <QVector>

class TMemIniFile {
 public:
  // Reads the whole file; a missing or unreadable file reads as empty.
  explicit TMemIniFile(const QString& fileName);
  virtual ~TMemIniFile() = default;
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  const QString& FileName() const { return fileName_; }

  // The stored value, or fallback when the section or the key is absent. A key line ending in
  // "=" holds the empty text, which is returned as it is.
  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
  // Decimal integers (blanks around them allowed); anything else reads as fallback.
  int ReadInteger(const QString& section, const QString& key, int fallback) const;
  // Stored as an integer: non-zero is true.
  bool ReadBool(const QString& section, const QString& key, bool fallback) const;

  // Line breaks cannot be stored in a line; they are written as #2, as in every stored value.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  // The key names of a section, in file order.
  QStringList ReadSection(const QString& section) const;
  // The key lines of a section as "key=value", in file order.
  QStringList ReadSectionValues(const QString& section) const;
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // True when something was changed since the file was read or last written.
  bool Modified() const { return modified_; }
  // Writes the whole file (creating its folder when missing). False when it cannot be written;
  // the old file is then left as it was, and `cause` (when given) says why, in German.
  bool UpdateFile(QString* cause = nullptr);
  // The file's text as it would be written.
  QString Text() const;

 private:
  struct Line {
    QString Text;  // the line as it stands in the file
    QString Key;   // the key of a key line (trimmed), empty for other lines
    bool IsKey = false;
  };
  struct Section {
    QString Name;        // empty for the lines before the first section header
    QString HeaderText;  // the header line as it stands
    QVector<Line> Lines;
  };

  void Parse(const QString& text);
  int FindSection(const QString& name) const;
  static int FindKey(const Section& section, const QString& key);
  static QString ValueOf(const Line& line);
  const Line* FindLine(const QString& section, const QString& key) const;

  QString fileName_;
  QVector<Section> sections_;  // sections_[0] holds the lines before the first header
  bool modified_ = false;
};

// An ini file that writes itself back when it goes out of scope and a value was written: one
// object per access, so each access sees what earlier ones wrote. Callers that need to know
// whether the write succeeded call UpdateFile() themselves.
class TIniFile : public TMemIniFile {
 public:
  using TMemIniFile::TMemIniFile;
  ~TIniFile() override;
};
