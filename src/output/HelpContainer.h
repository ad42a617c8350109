#pragma once
// The help container: one read-only file holding the table of contents, the help pages and the
// caption list, each entry stored as it is or zlib-compressed (78 DA). A UTF-16LE directory of
// "name #1 offset #1 size" lines sits after the entry data; the last 8 bytes give its 1-based
// start. Also the table-of-contents tree, the caption list and the writer the build tool uses.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The whole-word test of the entry lookup: digits, "_", ".", "-" and "/" are word boundaries.
int HelpPosWholeWord(const QString& key, const QString& text);

// Text with byte-order-mark detection (UTF-8 or UTF-16); UTF-8 without a mark.
QString DecodeHelpText(const QByteArray& bytes);
// Lines ending with CR LF, LF or CR; a final line break makes no empty line.
QStringList SplitHelpLines(const QString& text);

// One entry of the directory, checked when the directory is read.
struct THelpDirEntry {
  QString Name;
  qint64 Offset = 0;  // 1-based position of the first stored byte
  qint64 Size = 0;
};

// What one entry may unpack to; a help page is a few kilobytes.
inline constexpr qint64 HelpEntryMaxSize = 16 * 1024 * 1024;

class THelpContainer {
 public:
  // Reads and checks the directory. Throws EFileError with a German message when the file cannot
  // be read or its directory is damaged (a field that is no number, an entry outside the data).
  explicit THelpContainer(const QString& fileName);

  const QString& FileName() const { return fileName_; }
  const QStringList& DirectoryLines() const { return lines_; }
  // The entry named by the directory's first line; empty for an empty directory.
  QString TocEntryName() const;
  // The entry whose name stands as a whole word in the file-name part of name, first line
  // first. nullopt when none matches or the entry is empty. Throws EFileError (German) when the
  // entry cannot be read, does not inflate or would unpack to more than HelpEntryMaxSize.
  std::optional<QByteArray> ReadHelpEntry(const QString& name) const;
  // The same as text.
  std::optional<QString> ReadHelpText(const QString& name) const;

 private:
  QString fileName_;
  QStringList lines_;
  QList<THelpDirEntry> entries_;  // one per directory line, blank names included
};

// Builds the bytes of a container: the entries' data (compressed when asked), then the
// directory with a byte-order mark, then the trailer. The first entry is the table of contents.
QByteArray BuildHelpContainer(const QList<std::pair<QString, QByteArray>>& entries, bool compress);
// The entries of a folder of help sources in container order: the table of contents
// "Inhalt.hhc", the caption list, then every ".htm" page by name. Throws EFileError when one
// cannot be read.
QList<std::pair<QString, QByteArray>> ReadHelpSources(const QString& folder);

// ---------------------------------------------------------------- table of contents

struct THelpTocNode {
  QString Caption;
  int LinkIndex = -1;  // index into THelpToc::Links; -1 for a heading
  int Parent = -1;     // index of the parent node; -1 at the top level
  int Level = 0;       // tree level, top level 0
  int ImageIndex = 0;  // 0 a closed book, 1 a page
};

// Nodes in display order (a parent before its children, children in order).
struct THelpToc {
  QList<THelpTocNode> Nodes;
  QStringList Links;
  QString LinkOf(int node) const;
};

// Builds the tree from the table of contents' lines: the indentation by blanks gives the depth;
// lines with "<a href" are topics, the others headings.
THelpToc ParseHelpToc(const QStringList& lines);

// A link of the table of contents that points to the web: never opened.
bool IsWebLink(const QString& link);
// The topic a link opens: its file-name part (after the last "/"), without a folder prefix
// written with "\". Empty for a web link.
QString LinkTopicName(const QString& link);
// The first node whose link (after its first "\") is exactly topic; -1 when none.
int FindTocNodeForTopic(const THelpToc& toc, const QString& topic);
// Nodes whose caption contains text (A-Z without regard to case), each caption once.
QList<int> FilterTocNodes(const THelpToc& toc, const QString& text);
// Nodes whose topic's text contains text, each caption once; pageText gives a topic's plain
// text (nullopt when it is not in the container).
template <typename PageText>
QList<int> FullTextSearch(const THelpToc& toc, const QString& text, PageText pageText);
// True when needle occurs in haystack, A-Z compared without regard to case.
bool ContainsIgnoringAsciiCase(const QString& haystack, const QString& needle);
// Appends node to result unless a node with an equal caption (case ignored) is listed.
void AddNodeOnce(const THelpToc& toc, QList<int>& result, int node);

template <typename PageText>
QList<int> FullTextSearch(const THelpToc& toc, const QString& text, PageText pageText) {
  QList<int> result;
  for (int i = 0; i < toc.Nodes.size(); ++i) {
    const QString topic = LinkTopicName(toc.LinkOf(i));
    if (topic.isEmpty())
      continue;
    const std::optional<QString> page = pageText(topic);
    if (page && ContainsIgnoringAsciiCase(*page, text))
      AddNodeOnce(toc, result, i);
  }
  return result;
}

// ---------------------------------------------------------------- caption list

// The built-in captions of the viewer's controls, in the order of the caption list.
struct THelpCaptions {
  QString Print = QStringLiteral("Thema drucken");
  QString Contents = QStringLiteral("Inhalt");
  QString FullText = QStringLiteral("Volltextsuche");
  QString Back = QStringLiteral("< Zurück");
  QString Copy = QStringLiteral("Kopieren");
  QString Search = QStringLiteral("Suche");
  QString FindInText = QStringLiteral("Suchen");
};
inline const QString HelpCaptionListName = QStringLiteral("CHLanguage.txt");
// The captions after the caption list's first line: unchanged for a missing or blank list,
// else every control its "#" field (a missing field gives an empty caption).
THelpCaptions ApplyHelpCaptionList(const std::optional<QString>& captionList);
