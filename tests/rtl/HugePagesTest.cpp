// Room for large buffers and the advice for their pages.

#include "rtl/HugePages.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

constexpr qsizetype kMB = 1 << 20;

TEST(HugePages, LargeRoomIsWholeBlocksLessOnePageSmallRoomStaysAsAsked) {
  const struct {
    qsizetype asked, room;
  } cases[] = {
      {0, 0},
      {4096, 4096},
      {kMB - 1, kMB - 1},                // below half a block: as asked
      {kMB, 2 * kMB - 4096},             // one block
      {2 * kMB - 4096, 2 * kMB - 4096},  // fits one block exactly
      {2 * kMB - 4095, 4 * kMB - 4096},  // a byte more takes the next
      {15 * kMB + 17, 16 * kMB - 4096},
  };
  for (const auto& c : cases) EXPECT_EQ(HugePageRoom(c.asked), c.room) << c.asked;
  EXPECT_EQ(HugePageCount<qint64>(kMB / 8), (2 * kMB - 4096) / 8);
}

// A buffer freed soon takes a whole block from a quarter of a megabyte on.
TEST(HugePages, BriefBufferTakesABlockFromAQuarterMegabyte) {
  const struct {
    qsizetype asked, room;
  } cases[] = {
      {kMB / 4 - 1, kMB / 4 - 1},
      {kMB / 4, 2 * kMB - 4096},
      {kMB, 2 * kMB - 4096},
      {2 * kMB - 4095, 4 * kMB - 4096},
  };
  for (const auto& c : cases) EXPECT_EQ(HugePageRoom(c.asked, BufferLife::Brief), c.room) << c.asked;
  EXPECT_EQ(HugePageCount<qint64>(kMB / 32, BufferLife::Brief), (2 * kMB - 4096) / 8);
  EXPECT_EQ(HugePageCount<qint64>(kMB / 32), kMB / 32);
}

// Whatever the system does with the pages (a block already touched may be made one large page), a
// buffer written before and after the advice holds what was written.
TEST(HugePages, AdviceKeepsWhatTheBufferHolds) {
  for (const qsizetype size : {5 * kMB, kMB / 10}) {  // large pages, or small pages provided at once
    QByteArray bytes;
    bytes.reserve(HugePageRoom(size));
    bytes.resize(size);
    for (qsizetype i = 0; i < 4096; ++i) bytes[i] = char(i * 7);
    AdviseHugePages(bytes.constData(), bytes.capacity(), bytes.size());
    for (qsizetype i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    for (qsizetype i = 0; i < bytes.size(); ++i)
      if (bytes[i] != char(i * 7))
        FAIL() << "byte " << i << " of " << size;
  }
  AdviseHugePages(nullptr, 8 * kMB, 8 * kMB);  // nothing to advise
}

// A large buffer starts on a block boundary and is sized to its whole blocks; a small one is
// plain room of its size. Either holds what is written and grows on; a large one first within
// its blocks, without moving.
TEST(HugePages, SizedBufferStartsOnABlockAndHoldsItsRoom) {
  const struct {
    qsizetype room, size;
    BufferLife life;
    bool aligned;
  } cases[] = {
      {3 * kMB, 4 * kMB, BufferLife::Stays, true},
      {4 * kMB - 4096, 4 * kMB, BufferLife::Stays, true},  // what HugePageRoom gives, as it is
      {kMB / 2, 2 * kMB, BufferLife::Brief, true},
      {kMB / 2, kMB / 2, BufferLife::Stays, false},
      {0, 0, BufferLife::Brief, false},
  };
  for (const auto& c : cases) {
    QByteArray bytes("old");
    SizeOnLargePages(bytes, c.room, c.life);
#ifdef Q_OS_LINUX
    ASSERT_EQ(bytes.size(), c.size) << c.room;
    EXPECT_EQ(quintptr(bytes.constData()) % (2 * kMB) == 0, c.aligned) << c.room;
#else
    ASSERT_EQ(bytes.size(), c.room);
#endif
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes.data()[i] = char(i * 7);
    const char* const start = bytes.constData();
    bytes.truncate(c.room);
    bytes.append("end");
    if (c.size > c.room) {
      EXPECT_EQ(bytes.constData(), start) << "moved within its room: " << c.room;
    }
    for (qsizetype i = 0; i < c.room; ++i)
      if (bytes[i] != char(i * 7))
        FAIL() << "byte " << i << " of " << c.room;
    EXPECT_TRUE(bytes.endsWith("end"));
  }
}

}  // namespace
