#pragma once
// Opening a large database fills a few large buffers at once (the file, its text, the line
// index). Filled page by page, each 4 KB page costs the system a fault of its own; on Linux the
// kernel backs a range it is told about with 2 MB pages instead, where it allows that, and can
// provide the pages of a range in one call.

#include <QByteArray>
#include <QtGlobal>

// How long a buffer lives: one that is freed before the step that made it ends (the file's bytes,
// the index of its lines) may take a large page from an eighth of one on, since the page costs
// less than the small pages it replaces and goes with the buffer (where the allocator served the
// buffer from its heap, the heap keeps the page for its next buffers). A buffer that stays takes
// large pages only from half of one on.
enum class BufferLife { Stays, Brief };

// Whether a buffer of `bytes` that lives so long takes large pages.
bool TakesLargePages(qsizetype bytes, BufferLife life = BufferLife::Stays);

// The room to reserve for a buffer of `bytes`. A large buffer is rounded up so that it takes whole
// 2 MB blocks of memory, which the system places on a 2 MB boundary: large pages can then back
// it from its first byte to its last, not only the blocks that happen to lie wholly inside it.
qsizetype HugePageRoom(qsizetype bytes, BufferLife life = BufferLife::Stays);
// The same for a list of `count` elements of T.
template <typename T>
qsizetype HugePageCount(qsizetype count, BufferLife life = BufferLife::Stays) {
  return HugePageRoom(count * qsizetype(sizeof(T)), life) / qsizetype(sizeof(T));
}

// Asks for large pages behind the buffer [data, data + room) that is not yet touched: its whole
// 2 MB blocks, and the blocks of a buffer of HugePageRoom's size from end to end (the block the
// allocator's header shares with it is made one large page, where the system's settings allow
// large pages). A buffer that stays and knows its filled part gives that as its room: a large page
// only partly filled is memory held for nothing. The first `filled` bytes, which the caller is
// about to write, are provided at once. Nothing of the buffer's contents changes.
void AdviseHugePages(const void* data, qsizetype room, qsizetype filled = 0);

// Makes `bytes` at least `room` bytes long (their contents undefined) in room that begins on a
// 2 MB boundary, each of its blocks asked for as a large page before anything touches it: the
// allocator's header lies before the room, in a block of its own, so no block of the buffer has
// to be made one large page afterwards. A large room is rounded up to whole blocks. The skipped
// start is reserved but never touched, so it takes no memory; capacity() counts it, so the room is
// size(), not capacity(). A room too small for large pages (see HugePageRoom) is reserved as it is,
// and its first `filled` bytes, which the caller is about to write, are provided at once.
void SizeOnLargePages(QByteArray& bytes, qsizetype room, BufferLife life, qsizetype filled = 0);
