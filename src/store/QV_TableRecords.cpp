/*
 * Keeps record lines as byte ranges of one UTF-8 buffer and edits them with as little copying as
 * it can. Writers first tell the owning table, if there is one, then change bytes in place where
 * they fit or hand them to Store, which appends them and lets Compact drop garbage beforehand when
 * due. live_ has to equal the sum of the span lengths, since it decides about compaction and sizes
 * new buffers. Stamps mark changed content, while the layout number marks lines that moved or
 * went.
 */
#include "store/QV_TableRecords.h"

#include <atomic>
#include <cstring>
#include <utility>

#include "rtl/HugePages.h"

namespace {

// Garbage below this is never worth a compaction of its own.
constexpr qsizetype kSmallGarbage = 4096;

}  // namespace

QString TRecordLines::Strings(int index) const {
  return QString::fromUtf8(Utf8(index));
}

quint32 TRecordLines::NextStamp() {
  return NextStamps(1);
}

quint32 TRecordLines::NextStamps(quint32 count) {
  // All lists draw from one counter, so stamps can be compared between them. With next at 7, a
  // count of 3 gives 8 and reserves 8 to 10.
  static std::atomic<quint32> next{0};
  return next.fetch_add(count) + 1;
}

QList<quint32> TRecordLines::Stamps() const {
  QList<quint32> stamps;
  stamps.reserve(spans_.size());
  for (const Span& span : spans_) stamps.append(span.stamp);
  return stamps;
}

bool TRecordLines::InBuffer(QByteArrayView bytes) const {
  return !bytes.isEmpty() && bytes.data() >= buffer_.constData() &&
         bytes.data() < buffer_.constData() + buffer_.size();
}

TRecordLines::Span TRecordLines::Store(QByteArrayView bytes) {
  // A line copied within the list would read from the buffer while it moves.
  QByteArray own;
  if (InBuffer(bytes)) {
    own = bytes.toByteArray();
    bytes = own;
  }
  // A buffer shared with a copy (or with the rest of a loaded file) is never grown: growing it
  // would copy its garbage too.
  const qsizetype garbage = buffer_.size() - live_;
  // With 10000 live bytes, garbage of 10001 is dropped; with 1000 live bytes, 3000 of garbage stay
  // because they are below the floor. The returned span carries a new stamp, and adding to live_
  // is left to the caller.
  if (!buffer_.isDetached() || (garbage > live_ && garbage > kSmallGarbage))
    Compact(bytes.size());
  const Span span{buffer_.size(), bytes.size()};
  buffer_.append(bytes.data(), bytes.size());
  return span;
}

void TRecordLines::Compact(qsizetype extra) {
  // The lines and their spans are written anew, whole: a large table's fresh room is provided
  // at once (and the spans of a list shared with a copy are not copied first to be rewritten).
  QByteArray fresh;
  fresh.reserve(HugePageRoom(live_ + extra));
  AdviseHugePages(fresh.constData(), live_ + extra, live_ + extra);
  QList<Span> spans;
  spans.reserve(HugePageCount<Span>(spans_.size() + 1));
  AdviseHugePages(spans.constData(), spans_.size() * qsizetype(sizeof(Span)),
                  spans_.size() * qsizetype(sizeof(Span)));
  for (const Span& span : std::as_const(spans_)) {
    // The stamp is carried over because the line only moves; left out, it would be drawn anew and
    // the line would look changed.
    spans.append({fresh.size(), span.length, span.stamp});
    fresh.append(buffer_.constData() + span.offset, span.length);
  }
  buffer_ = std::move(fresh);
  spans_ = std::move(spans);
}

void TRecordLines::Put(int index, const QString& line) {
  PutUtf8(index, line.toUtf8());
}

void TRecordLines::PutUtf8(int index, QByteArrayView line) {
  ReplaceUtf8(index, 0, spans_[index].length, line);
}

void TRecordLines::ReplaceUtf8(int index, qsizetype from, qsizetype to, QByteArrayView with) {
  BeforeWrite();
  QByteArray own;
  if (InBuffer(with)) {
    own = with.toByteArray();
    with = own;
  }
  const Span old = spans_[index];
  const qsizetype length = old.length - (to - from) + with.size();
  // The line that stands last grows in place: a new record filled field by field leaves no garbage.
  const bool last = old.offset + old.length == buffer_.size();
  // A shared buffer is not written in place, as data() would first copy all of it, garbage
  // included; Store compacts instead.
  if ((length <= old.length || last) && buffer_.isDetached()) {
    // Fits where the line stands: no garbage beyond the bytes it lost.
    if (length > old.length)
      buffer_.resize(old.offset + length);
    char* line = buffer_.data() + old.offset;
    // The tail moves before the new bytes are copied in, which could otherwise overwrite it. For
    // "abcdef" with [1, 3) replaced by "X", "def" goes from 3 to 2 and the line becomes "aXdef".
    std::memmove(line + from + with.size(), line + to, old.length - to);
    if (!with.isEmpty())
      std::memcpy(line + from, with.data(), with.size());
    if (last && length < old.length)
      buffer_.truncate(old.offset + length);
    spans_[index].length = length;
    spans_[index].stamp = NextStamp();
    live_ += length - old.length;
    return;
  }
  QByteArray joined;
  joined.reserve(length);
  const QByteArrayView was = Utf8(index);
  joined.append(was.first(from)).append(with).append(was.sliced(to));
  // joined is built apart because Store may replace buffer_ and spans_. The old line still counts
  // in live_ meanwhile and becomes garbage once the span is exchanged.
  const Span span = Store(joined);
  spans_[index] = span;
  live_ += length - old.length;
}

void TRecordLines::ReplaceUtf8(const std::vector<Edit>& edits) {
  if (edits.empty())
    return;
  // A few edits go one by one: rebuilding copies every line.
  if (edits.size() * 8 < size_t(spans_.size())) {
    // With 100 lines, up to 12 edits take this path; 13 rebuild the buffer.
    for (const Edit& e : edits) ReplaceUtf8(e.index, e.from, e.to, e.with);
    return;
  }
  BeforeWrite();
  qsizetype size = live_;
  for (const Edit& e : edits) size += e.with.size() - (e.to - e.from);
  QByteArray fresh;
  fresh.reserve(size);
  auto edit = edits.begin();
  for (int i = 0; i < spans_.size(); ++i) {
    Span& span = spans_[i];
    const char* line = buffer_.constData() + span.offset;
    const qsizetype offset = fresh.size();
    // One pass serves edits and lines together, so an edit out of order would never be met and
    // would hold up those after it.
    if (edit != edits.end() && edit->index == i) {
      fresh.append(line, edit->from);
      fresh.append(edit->with);
      fresh.append(line + edit->to, span.length - edit->to);
      span.stamp = NextStamp();
      ++edit;
    } else {
      fresh.append(line, span.length);
    }
    span.offset = offset;
    span.length = fresh.size() - offset;
  }
  buffer_ = std::move(fresh);
  live_ = buffer_.size();
}

void TRecordLines::Append(const QString& line) {
  AppendUtf8(line.toUtf8());
}

void TRecordLines::AppendUtf8(QByteArrayView line) {
  BeforeWrite();
  const Span span = Store(line);
  spans_.append(span);
  live_ += span.length;
}

void TRecordLines::Insert(int index, const QString& line) {
  BeforeWrite();
  const Span span = Store(line.toUtf8());
  spans_.insert(index, span);
  live_ += span.length;
  // Assigning {} draws a new number rather than resetting it.
  layout_ = {};
}

void TRecordLines::Delete(int index) {
  BeforeWrite();
  // The bytes stay in the buffer as garbage until a later Store compacts.
  live_ -= spans_[index].length;
  spans_.removeAt(index);
  layout_ = {};
}

void TRecordLines::Clear() {
  BeforeWrite();
  buffer_ = QByteArray();
  spans_ = QList<Span>();
  live_ = 0;
  layout_ = {};
}

void TRecordLines::Exchange(int a, int b) {
  BeforeWrite();
  spans_.swapItemsAt(a, b);
  layout_ = {};
}

void TRecordLines::Reorder(const std::vector<int>& order) {
  BeforeWrite();
  QList<Span> reordered;
  reordered.reserve(spans_.size());
  // For lines A, B, C the order {2, 0, 1} gives C, A, B. live_ stays valid only because no index
  // is missing or repeated.
  for (int i : order) reordered.append(spans_[i]);
  spans_ = std::move(reordered);
  layout_ = {};
}

QStringList TRecordLines::ToQStringList() const {
  QStringList lines;
  lines.reserve(Count());
  for (int i = 0; i < Count(); ++i) lines.append(Strings(i));
  return lines;
}

void TRecordLines::SetStrings(const QStringList& lines) {
  Clear();
  spans_.reserve(lines.size());
  for (const QString& line : lines) {
    const QByteArray bytes = line.toUtf8();
    spans_.append({buffer_.size(), bytes.size()});
    buffer_.append(bytes);
    live_ += bytes.size();
  }
}

void TRecordLines::SetUtf8Lines(const QByteArray& text, std::span<const QByteArrayView> lines) {
  Clear();
  qsizetype size = 0;
  for (const QByteArrayView line : lines) size += line.size();
  spans_.reserve(HugePageCount<Span>(lines.size()));
  AdviseHugePages(spans_.constData(), lines.size() * qsizetype(sizeof(Span)),
                  lines.size() * qsizetype(sizeof(Span)));
  quint32 stamp = NextStamps(quint32(lines.size()));
  // For a text of 1000 bytes, lines of 500 bytes or more share it and 499 are copied. In the
  // shared case the offsets are pointer differences, so the views have to lie in text.
  if (size * 2 >= text.size()) {
    buffer_ = text;
    for (const QByteArrayView line : lines)
      spans_.append({line.data() - text.constData(), line.size(), stamp++});
  } else {
    buffer_.reserve(HugePageRoom(size));
    AdviseHugePages(buffer_.constData(), size, size);
    for (const QByteArrayView line : lines) {
      spans_.append({buffer_.size(), line.size(), stamp++});
      buffer_.append(line.data(), line.size());
    }
  }
  live_ = size;
}

// The caller has to provide Utf8Size() + Count() bytes at out, as an empty line still takes one
// byte for its LF.
char* TRecordLines::WriteLines(char* out) const {
  const char* base = buffer_.constData();
  for (const Span& span : spans_) {
    if (span.length > 0)
      std::memcpy(out, base + span.offset, span.length);
    out += span.length;
    *out++ = '\n';
  }
  return out;
}
