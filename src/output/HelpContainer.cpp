/*
 * Reads and writes the help container and interprets the table of contents and caption list kept
 * in it. The THelpContainer constructor goes from the trailer to the directory and keeps the
 * checked entries in memory; ReadHelpEntry later opens the file again and fetches one entry's
 * bytes by those positions. BuildHelpContainer writes the layout the constructor expects, so the
 * two must change together. ParseHelpToc turns indented lines into a flat list of nodes linked by
 * index, which the topic lookup and the searches walk in display order.
 */
#include "output/HelpContainer.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include "rtl/Exceptions.h"
#include "rtl/Text.h"
#include "store/Qv_tools.h"
#include "store/TableFileCodec.h"

namespace {

// Separates name, offset and size in a directory line, for the reader and the writer alike.
const QChar DirSep = QChar(1);

QString DamagedMessage(const QString& fileName) {
  return QStringLiteral("Die Hilfedatei \"%1\" ist beschädigt und kann nicht gelesen werden.").arg(fileName);
}

bool IsHelpLetter(QChar c) {
  static const QString letters =
      QStringLiteral("abcdefghijklmnopqrstuvwxyzüäöABCDEFGHIJKLMNOPQRSTUVWXYZÖÄÜßéíúáóèìùàòâêôîûÂÊÔÎÛñÑçÇ");
  return letters.contains(c);
}

// A directory number: decimal digits with an optional sign, within 32 bits.
std::optional<qint64> DirNumber(const QString& field) {
  bool ok = false;
  const int value = field.trimmed().toInt(&ok, 10);
  if (!ok)
    return std::nullopt;
  return value;
}

QString AfterFirstBackslash(const QString& link) {
  const int p = link.indexOf('\\');
  return p < 0 ? link : link.mid(p + 1);
}

}  // namespace

// Returns a 1-based position, with 0 for no match or an empty key. "PAGE.HTM" in "PAGE.HTM" gives
// 1; in "MYPAGE.HTM" it gives 0, because the "Y" before it is a letter.
int HelpPosWholeWord(const QString& key, const QString& text) {
  if (key.isEmpty())
    return 0;
  const int p = text.indexOf(key, 0, Qt::CaseInsensitive);
  if (p < 0)
    return 0;
  const int after = p + key.size();
  const bool leftGood = p == 0 || !IsHelpLetter(text[p - 1]);
  const bool rightGood = after >= text.size() || !IsHelpLetter(text[after]);
  return leftGood && rightGood ? p + 1 : 0;
}

QString DecodeHelpText(const QByteArray& bytes) {
  QStringConverter::Encoding encoding = QStringConverter::Utf8;
  if (const auto found = QStringConverter::encodingForData(bytes))
    encoding = *found;
  QStringDecoder decoder(encoding);
  QString text = decoder.decode(bytes);
  // A byte-order mark still in the text would otherwise become part of the first line.
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  return text;
}

QStringList SplitHelpLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n')
      continue;
    lines << text.mid(start, i - start);
    // CR LF is one line break: "a", CR LF, "b" gives two lines, where counting both characters
    // would put an empty line between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      ++i;
    start = i + 1;
  }
  if (start < text.size())
    lines << text.mid(start);
  return lines;
}

// ---------------------------------------------------------------- container

THelpContainer::THelpContainer(const QString& fileName) : fileName_(fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Die Hilfedatei \"%1\" kann nicht geöffnet werden.").arg(fileName));
  const qint64 fileSize = file.size();
  // The last 8 bytes hold the directory's start, so a shorter file cannot be a container.
  if (fileSize < 8 || !file.seek(fileSize - 8))
    throw EFileError(DamagedMessage(fileName));
  const QByteArray trailer = file.read(8);
  const qint64 dirPos = trailer.size() == 8 ? qFromLittleEndian<qint64>(trailer.constData()) : 0;
  // The directory starts after at least nothing and ends at the trailer.
  if (dirPos < 1 || dirPos > fileSize - 7 || !file.seek(dirPos - 1))
    throw EFileError(DamagedMessage(fileName));
  // dirPos counts from 1, hence the 7 instead of 8. With 100 data bytes, 40 directory bytes and
  // the trailer, fileSize is 148 and dirPos 101, so 148 - 101 - 7 = 40 bytes are read.
  const QByteArray dirBytes = file.read(fileSize - dirPos - 7);
  QStringDecoder decoder(QStringConverter::Utf16LE);
  QString text = decoder.decode(dirBytes);
  if (decoder.hasError())
    throw EFileError(DamagedMessage(fileName));
  if (text.startsWith(QChar(0xFEFF)))
    text.remove(0, 1);
  lines_ = SplitHelpLines(text);

  // Every entry must lie within the data before the directory; a damaged line is refused here
  // rather than when a page is asked for.
  for (const QString& line : std::as_const(lines_)) {
    THelpDirEntry entry;
    entry.Name = GetItem(DirSep, line, 1);
    // A line without a name is still appended, with offset and size 0, so entries_ stays parallel
    // to lines_. The lookup cannot return it, since an empty key matches nothing.
    if (!entry.Name.isEmpty()) {
      const auto offset = DirNumber(GetItem(DirSep, line, 2));
      const auto size = DirNumber(GetItem(DirSep, line, 3));
      // The entry's last byte must come before the directory. With dirPos 101, offset 91 and size
      // 10 reach 90 + 10 = 100 and pass, while size 11 is refused. An empty entry may carry any
      // offset, as nothing is read for it. Both numbers fit 32 bits, so the 64-bit sum cannot
      // overflow.
      if (!offset || !size || *size < 0 || (*size > 0 && (*offset < 1 || *offset - 1 + *size > dirPos - 1)))
        throw EFileError(DamagedMessage(fileName));
      entry.Offset = *offset;
      entry.Size = *size;
    }
    entries_ << entry;
  }
}

QString THelpContainer::TocEntryName() const {
  return entries_.isEmpty() ? QString() : entries_.first().Name;
}

std::optional<QByteArray> THelpContainer::ReadHelpEntry(const QString& name) const {
  // The stored entry name is the key and the requested name the text searched, so "help/page.htm"
  // is looked up as "PAGE.HTM". The first matching directory line decides, even when its entry is
  // empty.
  const QString subject = UpperCase(name.mid(name.lastIndexOf('/') + 1));
  for (const THelpDirEntry& entry : entries_) {
    if (HelpPosWholeWord(UpperCase(entry.Name), subject) == 0)
      continue;
    if (entry.Size == 0)
      return std::nullopt;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(entry.Offset - 1))
      throw EFileError(QStringLiteral("Die Hilfedatei \"%1\" kann nicht geöffnet werden.").arg(fileName_));
    QByteArray data = file.read(entry.Size);
    // Catches a file that was shortened after the constructor checked its directory.
    if (data.size() != entry.Size)
      throw EFileError(DamagedMessage(fileName_));
    // These two bytes mark a zlib stream. Other data is returned as stored, so compressed and
    // plain entries can stand in one container.
    if (data.startsWith("\x78\xDA")) {
      QByteArray inflated;
      switch (DecompressStreamAtMost(data, inflated, HelpEntryMaxSize)) {
        case InflateResult::Ok:
          break;
        case InflateResult::Damaged:
          throw EFileError(QStringLiteral("Der Hilfeeintrag \"%1\" ist beschädigt.").arg(entry.Name));
        case InflateResult::TooLarge:
          throw EFileError(
              QStringLiteral("Die Hilfedatei \"%1\" wird nicht verwendet: der Eintrag \"%2\" wäre "
                             "entpackt größer als %3 MB.")
                  .arg(fileName_, entry.Name)
                  .arg(HelpEntryMaxSize / (1024 * 1024)));
      }
      data = inflated;
    }
    return data;
  }
  return std::nullopt;
}

std::optional<QString> THelpContainer::ReadHelpText(const QString& name) const {
  const std::optional<QByteArray> data = ReadHelpEntry(name);
  if (!data)
    return std::nullopt;
  return DecodeHelpText(*data);
}

QByteArray BuildHelpContainer(const QList<std::pair<QString, QByteArray>>& entries, bool compress) {
  QByteArray file;
  QString directory = QString(QChar(0xFEFF));
  for (const auto& [name, content] : entries) {
    // Empty content stays uncompressed so that its size is 0, which ReadHelpEntry reports as no
    // entry.
    const QByteArray stored = compress && !content.isEmpty() ? CompressToMemory(content) : content;
    // The offset is taken before the data is appended and counts from 1. Stored entries of 10 and
    // 5 bytes get offsets 1 and 11, and the directory then starts at 16.
    directory +=
        name + DirSep + QString::number(file.size() + 1) + DirSep + QString::number(stored.size()) + "\r\n";
    file += stored;
  }
  const qint64 dirPos = file.size() + 1;
  QStringEncoder encoder(QStringConverter::Utf16LE);
  file += encoder.encode(directory);
  char trailer[8];
  qToLittleEndian<qint64>(dirPos, trailer);
  file += QByteArray(trailer, 8);
  return file;
}

QList<std::pair<QString, QByteArray>> ReadHelpSources(const QString& folder) {
  const QDir dir(folder);
  // The table of contents must come first, because TocEntryName returns the name in the first
  // directory line. Both fixed names are required: a missing one throws below.
  QStringList names = {QStringLiteral("Inhalt.hhc"), HelpCaptionListName};
  names += dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
  QList<std::pair<QString, QByteArray>> entries;
  for (const QString& name : std::as_const(names)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
      throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(file.fileName()));
    entries.append({name, file.readAll()});
  }
  return entries;
}

// ---------------------------------------------------------------- table of contents

QString THelpToc::LinkOf(int node) const {
  // An index outside the list and a heading both end in the empty text, so callers may pass -1.
  const int link = node >= 0 && node < Nodes.size() ? Nodes[node].LinkIndex : -1;
  return link >= 0 ? Links[link] : QString();
}

THelpToc ParseHelpToc(const QStringList& lines) {
  THelpToc toc;
  int baseDepth = 0;
  int previousDepth = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& raw = lines[i];
    int depth = 0;
    while (depth < raw.size() && raw[depth] == ' ') ++depth;
    if (i == 0)
      baseDepth = depth;
    const QString line = Trim(raw);

    THelpTocNode node;
    if (line.contains(QStringLiteral("<a href"))) {
      const int q1 = line.indexOf('"');
      const int q2 = q1 < 0 ? -1 : line.indexOf('"', q1 + 1);
      const QString link = q2 < 0 ? QString() : line.mid(q1 + 1, q2 - q1 - 1);
      const int gt = line.indexOf('>', 1);
      const int lt = line.lastIndexOf('<');
      // The caption lies between the first ">" and the last "<": <a href="x.htm">Start</a> gives
      // the link x.htm and the caption Start.
      node.Caption = gt >= 0 && lt > gt ? line.mid(gt + 1, lt - gt - 1) : QString();
      // The link is appended even when it is empty, so that this index always points at an
      // existing element.
      node.LinkIndex = toc.Links.size();
      toc.Links << link;
    } else {
      const int b = line.indexOf(QStringLiteral("<b>"));
      node.Caption = b < 0 ? line : line.mid(b);
    }

    const int previous = toc.Nodes.size() - 1;
    if (i == 0 || depth == baseDepth || previous < 0) {
      node.Parent = -1;
    } else if (depth > previousDepth) {
      // A deeper line goes exactly one level below the line before it, however many blanks were
      // added.
      node.Parent = previous;
    } else if (depth == previousDepth) {
      node.Parent = toc.Nodes[previous].Parent;
    } else {
      // Step back in display order to a node whose level fits the depth; with none (a line
      // indented less than the first one) the node goes to the top level.
      int n = previous;
      while (n >= 0 && toc.Nodes[n].Level + 1 > depth) --n;
      // The node found becomes a sibling, so its parent is taken over. For lines indented by 1, 2,
      // 3 and 2 blanks, the last one passes the node of level 2 (3 > 2), stops at the node of
      // level 1 (2 > 2 fails) and lands beside it below the first node.
      node.Parent = n < 0 ? -1 : toc.Nodes[n].Parent;
    }
    node.Level = node.Parent < 0 ? 0 : toc.Nodes[node.Parent].Level + 1;
    // A linked node at the top level still shows the book.
    node.ImageIndex = node.Level > 0 && node.LinkIndex >= 0 ? 1 : 0;
    // Every node is appended at the end of its parent, which is always the end of the display order.
    toc.Nodes << node;
    previousDepth = depth;
  }
  return toc;
}

bool IsWebLink(const QString& link) {
  return link.contains(QStringLiteral("http"));
}

QString LinkTopicName(const QString& link) {
  if (link.isEmpty() || IsWebLink(link))
    return QString();
  // "help/sub\page.htm" becomes "sub\page.htm" after the last "/", then "page.htm".
  return AfterFirstBackslash(link.mid(link.lastIndexOf('/') + 1));
}

int FindTocNodeForTopic(const THelpToc& toc, const QString& topic) {
  for (int i = 0; i < toc.Nodes.size(); ++i)
    if (toc.Nodes[i].LinkIndex >= 0 && AfterFirstBackslash(toc.LinkOf(i)) == topic)
      return i;
  return -1;
}

bool ContainsIgnoringAsciiCase(const QString& haystack, const QString& needle) {
  return UpperCase(haystack).contains(UpperCase(needle));
}

void AddNodeOnce(const THelpToc& toc, QList<int>& result, int node) {
  for (int listed : std::as_const(result))
    if (QString::compare(toc.Nodes[listed].Caption, toc.Nodes[node].Caption, Qt::CaseInsensitive) == 0)
      return;
  result << node;
}

// An empty text is contained in every caption, so it lists all nodes except those with repeated
// captions.
QList<int> FilterTocNodes(const THelpToc& toc, const QString& text) {
  QList<int> result;
  for (int i = 0; i < toc.Nodes.size(); ++i)
    if (ContainsIgnoringAsciiCase(toc.Nodes[i].Caption, text))
      AddNodeOnce(toc, result, i);
  return result;
}

// ---------------------------------------------------------------- caption list

THelpCaptions ApplyHelpCaptionList(const std::optional<QString>& captionList) {
  THelpCaptions captions;
  if (!captionList || Trim(*captionList).isEmpty())
    return captions;
  const QStringList lines = SplitHelpLines(*captionList);
  // Only the first line counts. "Drucken#Inhalt" sets Print and Contents and leaves the other
  // captions empty instead of at their defaults.
  const QString first = lines.isEmpty() ? QString() : lines.first();
  const QChar sep('#');
  captions.Print = GetItem(sep, first, 1);
  captions.Contents = GetItem(sep, first, 2);
  captions.FullText = GetItem(sep, first, 3);
  captions.Back = GetItem(sep, first, 4);
  captions.Copy = GetItem(sep, first, 5);
  captions.Search = GetItem(sep, first, 6);
  // The list has no field of its own for this caption, so it repeats the sixth.
  captions.FindInText = captions.Search;
  return captions;
}
