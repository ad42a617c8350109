/*
 * Holds an INI file in memory as a list of sections, each with its lines as they were read, so
 * comments, blank lines and unreadable lines survive a save. Parse fills the list, the read
 * methods look lines up by section and key regardless of case, and the write and delete methods
 * change lines and set modified_. Text() joins everything again and UpdateFile writes it out.
 * Section 0 has no name and takes the lines ahead of the first header; it must always exist, and
 * searches by name start behind it.
 */
#include "rtl/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "rtl/SaveFile.h"
#include "rtl/Text.h"

namespace {
bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsBlank(const QString& line) {
  return line.trimmed().isEmpty();
}

}  // namespace

// A file that cannot be opened counts as an empty one.
TMemIniFile::TMemIniFile(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName);
  Parse(file.open(QIODevice::ReadOnly) ? DecodeUtf8OrWin1252(file.readAll()) : QString());
}

void TMemIniFile::Parse(const QString& text) {
  sections_.clear();
  sections_.append(Section{});
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();  // the line end of the last line opens no further line
  for (QString line : lines) {
    // Text() ends lines with a bare line feed, so a file with CR LF line ends loses the CR when it
    // is saved.
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      sections_.append(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), line, {}});
      continue;
    }
    Line entry{line, QString(), false};
    const int eq = line.indexOf(QLatin1Char('='));
    const bool comment = trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
    // The first '=' divides the line: "Name = Max" gives the key "Name" and the value " Max", its
    // blank kept. A line with nothing but blanks before the '=' is kept as text but is no key.
    if (eq > 0 && !comment) {
      entry.Key = line.left(eq).trimmed();
      entry.IsKey = !entry.Key.isEmpty();
    }
    sections_.last().Lines.append(entry);
  }
}

// Of two sections with the same name the first is found. The name is compared as given, so blanks
// around it prevent a match.
int TMemIniFile::FindSection(const QString& name) const {
  if (name.isEmpty())
    return -1;
  for (int i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].Name, name))
      return i;
  return -1;
}

int TMemIniFile::FindKey(const Section& section, const QString& key) {
  if (key.trimmed().isEmpty())
    return -1;
  for (int i = 0; i < section.Lines.size(); ++i)
    if (section.Lines[i].IsKey && SameName(section.Lines[i].Key, key.trimmed()))
      return i;
  return -1;
}

QString TMemIniFile::ValueOf(const Line& line) {
  return line.Text.mid(line.Text.indexOf(QLatin1Char('=')) + 1);
}

// The pointer leads into sections_ and holds only until the lists change.
const TMemIniFile::Line* TMemIniFile::FindLine(const QString& section, const QString& key) const {
  const int s = FindSection(section);
  if (s < 0)
    return nullptr;
  const int k = FindKey(sections_[s], key);
  return k < 0 ? nullptr : &sections_[s].Lines[k];
}

// A key with nothing after its '=' gives an empty text, not the fallback.
QString TMemIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const Line* line = FindLine(section, key);
  return line ? ValueOf(*line) : fallback;
}

// The whole trimmed value must be a decimal number in the range of int; "12x" or an empty value
// gives the fallback.
int TMemIniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
  bool ok = false;
  const int value = ReadString(section, key, QString()).trimmed().toInt(&ok, 10);
  return ok ? value : fallback;
}

// Only numbers count: "2" is true, while a word such as "true" gives the fallback.
bool TMemIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TMemIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString name = section.trimmed();
  const QString keyName = key.trimmed();
  if (name.isEmpty() || keyName.isEmpty())
    return;
  QString stored = value;
  // A line break inside a value would split the entry, so each is stored as character 2. CR LF
  // goes first, otherwise it would become two of them.
  stored.replace(QLatin1String("\r\n"), QString(QChar(2)));
  stored.replace(QLatin1Char('\n'), QChar(2));
  stored.replace(QLatin1Char('\r'), QChar(2));

  int s = FindSection(name);
  if (s < 0) {
    // A blank line before a new section keeps the file readable; it stays with the section above.
    Section& last = sections_.last();
    // No blank line is added at the top of an empty file or after a line that is already blank.
    if (!(sections_.size() == 1 && last.Lines.isEmpty()) &&
        (last.Lines.isEmpty() || !IsBlank(last.Lines.last().Text)))
      last.Lines.append(Line{});
    // The append may move the sections in memory, so `last` must not be used after it and `target`
    // is fetched only afterwards.
    sections_.append(Section{name, QLatin1Char('[') + name + QLatin1Char(']'), {}});
    s = sections_.size() - 1;
  }
  Section& target = sections_[s];
  const int k = FindKey(target, keyName);
  if (k >= 0) {
    // The key keeps its spelling in the file; only the value changes.
    Line& line = target.Lines[k];
    // Everything up to the '=' stays: writing "Eva" to "Name = Max" gives "Name =Eva".
    const QString text = line.Text.left(line.Text.indexOf(QLatin1Char('=')) + 1) + stored;
    // Writing the value that is already there does not mark the file as changed, which spares a
    // save.
    if (text != line.Text) {
      line.Text = text;
      modified_ = true;
    }
    return;
  }
  // A new key goes ahead of the section's trailing blank lines, so the gap before the next header
  // stays.
  int at = target.Lines.size();
  while (at > 0 && IsBlank(target.Lines[at - 1].Text)) --at;
  target.Lines.insert(at, Line{keyName + QLatin1Char('=') + stored, keyName, true});
  modified_ = true;
}

void TMemIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteInteger(section, key, value ? 1 : 0);
}

bool TMemIniFile::SectionExists(const QString& section) const {
  return FindSection(section) >= 0;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindLine(section, key) != nullptr;
}

// A name that stands twice is listed once, at its first place; a header without a name is left
// out.
QStringList TMemIniFile::ReadSections() const {
  QStringList names;
  for (int i = 1; i < sections_.size(); ++i)
    if (FindSection(sections_[i].Name) == i)
      names.append(sections_[i].Name);
  return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  for (const QString& line : ReadSectionValues(section))
    keys.append(line.left(line.indexOf(QLatin1Char('='))));
  return keys;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const {
  QStringList lines;
  const int s = FindSection(section);
  if (s >= 0)
    for (const Line& line : sections_[s].Lines)
      if (line.IsKey)
        lines.append(line.Key + QLatin1Char('=') + ValueOf(line));
  return lines;
}

void TMemIniFile::EraseSection(const QString& section) {
  // A section that stands twice in a hand-edited file goes as a whole.
  for (int s = FindSection(section); s >= 0; s = FindSection(section)) {
    sections_.removeAt(s);
    modified_ = true;
  }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& key) {
  const int s = FindSection(section);
  if (s < 0)
    return;
  // Repeats of the key go too, otherwise the next one would take effect. Only the first section of
  // that name is searched.
  for (int k = FindKey(sections_[s], key); k >= 0; k = FindKey(sections_[s], key)) {
    sections_[s].Lines.removeAt(k);
    modified_ = true;
  }
}

QString TMemIniFile::Text() const {
  QString text;
  for (int i = 0; i < sections_.size(); ++i) {
    if (i > 0)
      text += sections_[i].HeaderText + QLatin1Char('\n');
    for (const Line& line : sections_[i].Lines) text += line.Text + QLatin1Char('\n');
  }
  return text;
}

bool TMemIniFile::UpdateFile(QString* cause) {
  QDir().mkpath(QFileInfo(fileName_).absolutePath());
  if (!WriteFileSafely(fileName_, Text().toUtf8(), cause))
    return false;
  // Cleared only after a successful write, so a failed save is still pending and can be tried
  // again.
  modified_ = false;
  return true;
}

// Saves what is still unwritten. A failure goes unreported here, so a caller that must know calls
// UpdateFile beforehand.
TIniFile::~TIniFile() {
  if (Modified())
    UpdateFile();
}
