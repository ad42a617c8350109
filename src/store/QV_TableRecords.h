#pragma once
// The record lines of a table, kept as UTF-8 in one buffer: record i is the bytes of its span.
// A loaded table's lines stay where the file's text put them (no string per record); a line that
// is replaced is written at the buffer's end and its old bytes become garbage, which is dropped
// when it outgrows the bytes still in use. Copies share the buffer and the spans until one of
// them changes, so a copy is a cheap snapshot.
//
// Lines are read decoded (operator[], a new string each time) or as their stored bytes (Utf8).
// The table's separators are ASCII control characters, so fields can be found in the bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class TCSVTableList;
// Called before a table's records or header are first written: the open change keeps the table as
// it is (nothing when no change is open).
void NoteTableWrite(TCSVTableList* table);
// Called when a table is freed: no change puts it back.
void NoteTableGone(TCSVTableList* table);

class TRecordLines {
 public:
  // The table these lines belong to, told before every write. A copy belongs to no table.
  void SetOwner(TCSVTableList* table) { owner_.table = table; }

  int Count() const { return int(spans_.size()); }
  bool IsEmpty() const { return spans_.isEmpty(); }
  // The line decoded.
  QString operator[](int index) const { return Strings(index); }
  QString Strings(int index) const;
  // The stored bytes of a line; valid until the list changes.
  QByteArrayView Utf8(int index) const {
    const Span& s = spans_[index];
    return QByteArrayView(buffer_.constData() + s.offset, s.length);
  }

  void Put(int index, const QString& line);
  void PutUtf8(int index, QByteArrayView line);
  // Replaces the bytes [from, to) of a line by with.
  void ReplaceUtf8(int index, qsizetype from, qsizetype to, QByteArrayView with);
  struct Edit {
    int index;
    qsizetype from, to;
    QByteArray with;
  };
  // ReplaceUtf8 for each edit (ascending indexes, one edit per line); many of them rebuild the
  // buffer once instead of moving each line to its end.
  void ReplaceUtf8(const std::vector<Edit>& edits);
  void Append(const QString& line);
  void AppendUtf8(QByteArrayView line);
  void Insert(int index, const QString& line);
  void Delete(int index);
  void Clear();
  void Exchange(int a, int b);
  // Line k becomes the former line order[k] (order holds every index once).
  void Reorder(const std::vector<int>& order);

  QStringList ToQStringList() const;
  void SetStrings(const QStringList& lines);
  // Takes the lines (views into text) without decoding them. The text is shared when these lines
  // fill most of it, else their bytes are copied so that the rest of the text can go.
  void SetUtf8Lines(const QByteArray& text, std::span<const QByteArrayView> lines);

  // A number that changes whenever line index is written (put, appended, inserted, loaded) and
  // stays while it is only moved: a caller that kept the stamps finds the lines changed since.
  quint32 Stamp(int index) const { return spans_[index].stamp; }
  QList<quint32> Stamps() const;
  // A number that changes whenever lines move or go (inserted, deleted, exchanged, reordered,
  // cleared, loaded, copied into) and stays while lines are only appended or written: a caller
  // that kept it and the count knows that the lines it saw are still where they were.
  quint32 Layout() const { return layout_.value; }

  // The bytes of all lines (without line ends).
  qsizetype Utf8Size() const { return live_; }
  // The bytes held: the lines and the garbage of replaced ones.
  qsizetype BufferSize() const { return buffer_.size(); }
  // Writes every line followed by LF to out; returns the end.
  char* WriteLines(char* out) const;

 private:
  static quint32 NextStamp();
  // The first of `count` stamps taken at once, for a list of records read together.
  static quint32 NextStamps(quint32 count);
  void BeforeWrite() {
    if (owner_.table)
      NoteTableWrite(owner_.table);
  }
  struct Owner {
    TCSVTableList* table = nullptr;
    Owner() = default;
    Owner(const Owner&) {}
    Owner& operator=(const Owner&) { return *this; }
  };
  struct Span {
    qsizetype offset;
    qsizetype length;
    quint32 stamp = NextStamp();
  };
  // Puts bytes at the buffer's end (dropping the garbage first when due) and returns their span.
  Span Store(QByteArrayView bytes);
  void Compact(qsizetype extra);
  bool InBuffer(QByteArrayView bytes) const;

  // A copy is a new layout of its own: whoever kept the number of the copied list must look again.
  struct LayoutNumber {
    quint32 value = NextStamp();
    LayoutNumber() = default;
    LayoutNumber(const LayoutNumber&) {}
    LayoutNumber& operator=(const LayoutNumber&) {
      value = NextStamp();
      return *this;
    }
  };

  QByteArray buffer_;
  QList<Span> spans_;
  qsizetype live_ = 0;  // the bytes of all spans
  LayoutNumber layout_;
  Owner owner_;
};
