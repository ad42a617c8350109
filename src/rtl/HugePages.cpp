#include "rtl/HugePages.h"

#include <QFile>
#include <algorithm>
#include <limits>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif
#endif

namespace {
constexpr qsizetype kHuge = qsizetype(2) << 20, kPage = 4096;

#ifdef Q_OS_LINUX
// Whether the system gives large pages to memory that asks for them and may gather memory for
// them when asked: a block is only made one large page where the system's own settings allow it.
bool SystemAllowsHugePages() {
  static const bool allowed = [] {
    for (const char* setting :
         {"/sys/kernel/mm/transparent_hugepage/enabled", "/sys/kernel/mm/transparent_hugepage/defrag"}) {
      QFile file(QString::fromLatin1(setting));
      if (!file.open(QIODevice::ReadOnly) || file.readAll().contains("[never]"))
        return false;
    }
    return true;
  }();
  return allowed;
}
#endif
}  // namespace

bool TakesLargePages(qsizetype bytes, BufferLife life) {
  return bytes >= (life == BufferLife::Brief ? kHuge / 8 : kHuge / 2) &&
         bytes <= std::numeric_limits<qsizetype>::max() / 2;
}

qsizetype HugePageRoom(qsizetype bytes, BufferLife life) {
  if (!TakesLargePages(bytes, life))
    return bytes;
  // A page less than the whole blocks leaves room for the allocator's header.
  return (bytes + kPage + kHuge - 1) / kHuge * kHuge - kPage;
}

void AdviseHugePages(const void* data, qsizetype room, qsizetype filled) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
  // From 16 pages on, providing the pages in one call is cheaper than a fault for each.
  if (!data || room < 16 * kPage)
    return;
  const quintptr begin = quintptr(data), end = begin + quintptr(room);
  // The allocator's header and the end of the last page lie within a page of the buffer: the
  // blocks they share with it are the buffer's own.
  quintptr from = begin & ~quintptr(kHuge - 1);
  if (begin - from >= quintptr(kPage))
    from += kHuge;
  quintptr to = (end + kHuge - 1) & ~quintptr(kHuge - 1);
  if (to - end > quintptr(kPage))
    to -= kHuge;
  if (to > from) {
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    // The allocator wrote its header before the advice came: that block has a small page already
    // and would stay on small pages, unless it is made one large page now.
    if (from < begin && SystemAllowsHugePages())
      madvise(reinterpret_cast<void*>(from), kHuge, MADV_COLLAPSE);
  }
#ifdef MADV_POPULATE_WRITE
  const quintptr first = (begin + kPage - 1) & ~quintptr(kPage - 1);
  const quintptr last = (begin + quintptr(std::clamp<qsizetype>(filled, 0, room))) & ~quintptr(kPage - 1);
  if (last > first)
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
#else
  Q_UNUSED(data);
  Q_UNUSED(room);
  Q_UNUSED(filled);
#endif
}

void SizeOnLargePages(QByteArray& bytes, qsizetype room, BufferLife life, qsizetype filled) {
  bytes = QByteArray();
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
  if (TakesLargePages(room, life)) {
    const qsizetype blocks = (room + kHuge - 1) / kHuge * kHuge;
    bytes.reserve(blocks + kHuge);
    const quintptr begin = quintptr(bytes.constData());
    const quintptr aligned = (begin + kHuge - 1) & ~quintptr(kHuge - 1);
    madvise(reinterpret_cast<void*>(aligned), size_t(blocks), MADV_HUGEPAGE);
    const qsizetype skip = qsizetype(aligned - begin);
    // The terminating zero goes behind the last block, which is not advised: it takes a small
    // page there, not a large one in a block the data may never reach.
    bytes.resize(skip + blocks);
    // Removed from the front, bytes are skipped, not moved: the data now starts at the boundary.
    if (skip > 0)
      bytes.remove(0, skip);
    return;
  }
#else
  Q_UNUSED(life);
#endif
  bytes.reserve(room);
  bytes.resize(room);
  AdviseHugePages(bytes.constData(), room, filled);
}
