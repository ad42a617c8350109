#include "rtl/HugePages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void AdviseHugePages(const void* data, qsizetype bytes, bool filled) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
  constexpr quintptr kHuge = quintptr(2) << 20, kPage = 4096;
  if (!data || bytes < qsizetype(64 * kPage))
    return;
  const quintptr from = (quintptr(data) + kHuge - 1) & ~(kHuge - 1);
  const quintptr to = (quintptr(data) + quintptr(bytes)) & ~(kHuge - 1);
  if (to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
  if (filled) {
    const quintptr first = (quintptr(data) + kPage - 1) & ~(kPage - 1);
    const quintptr last = (quintptr(data) + quintptr(bytes)) & ~(kPage - 1);
    if (last > first)
      madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
  }
#endif
#else
  Q_UNUSED(data);
  Q_UNUSED(bytes);
  Q_UNUSED(filled);
#endif
}
