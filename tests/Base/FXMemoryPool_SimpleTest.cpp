/*
 * Tests the pool that puts a four-byte tag before each user area and keeps its free blocks in a
 * queue. One block beyond the requested count stays in the queue as a sentinel, so Malloc returns
 * null while that block is still free. Free puts a block at the end of the queue, and the
 * sentinel's role passes on to it. The tag is set while a block is out and zero after its free.
 */
#include "Base/FXMemoryPool_Simple.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Base/Trace.h"

namespace {

// The tag sits in the four bytes before the user area. It is copied out with memcpy, which is
// valid at any alignment.
unsigned tagBefore(const void* userArea) {
  unsigned tag;
  std::memcpy(&tag, static_cast<const unsigned char*>(userArea) - 4, sizeof tag);
  return tag;
}

std::string freeAndCapture(FXMemoryPool& pool, void* pointer) {
  ::testing::internal::CaptureStdout();
  pool.Free(pointer);
  return ::testing::internal::GetCapturedStdout();
}

TEST(FXMemoryPool_Simple, BlockSizeIsUserSizePlusTagAndAtLeastEight) {
  // The block size is the user size plus 4, but at least 8: 1 + 4 = 5 is raised to 8, while 5 + 4
  // = 9 is kept.
  const struct {
    unsigned userSize;
    unsigned blockSize;
  } cases[] = {{1, 8}, {4, 8}, {5, 9}, {20, 24}, {100, 104}};
  for (const auto& c : cases) {
    FXMemoryPool_Simple pool(c.userSize, 4);
    EXPECT_EQ(c.blockSize, pool.getBlockSize()) << "user size " << c.userSize;
    EXPECT_EQ(5u, pool.getMaxBlockNum()) << "one block more, the sentinel";
    EXPECT_LE(c.userSize, pool.getUserSize());
  }
}

TEST(FXMemoryPool_Simple, HandsOutCountAlignedTaggedBlocksThenNull) {
  FXMemoryPool_Simple pool(1, 4);
  void* blocks[4];
  for (void*& block : blocks) {
    block = pool.Malloc();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(block) % FXMemoryPool::kBlockAlign);
    EXPECT_EQ(0x414C4C43u, tagBefore(block));
    // The same tag seen as bytes; the number and the text agree only on a little-endian machine.
    EXPECT_EQ(0, std::memcmp("CLLA", static_cast<unsigned char*>(block) - 4, 4));
  }
  EXPECT_EQ(nullptr, pool.Malloc()) << "the sentinel is never handed out";
  EXPECT_EQ(4u, pool.getBlocksInUse());
  // In this pool getUsedCount stays 0 with four blocks out, so getBlocksInUse is the count to rely
  // on.
  EXPECT_EQ(0u, pool.getUsedCount());
  for (int i = 1; i < 4; ++i) EXPECT_LT(blocks[i - 1], blocks[i]) << "array order";
}

TEST(FXMemoryPool_Simple, FreedBlocksComeBackFirstFreedFirstAfterTheSentinel) {
  FXMemoryPool_Simple pool(1, 4);
  void* blocks[4];
  for (void*& block : blocks) block = pool.Malloc();

  pool.Free(blocks[1]);
  EXPECT_EQ(0u, tagBefore(blocks[1]));
  EXPECT_EQ(3u, pool.getBlocksInUse());
  void* former_sentinel = pool.Malloc();
  ASSERT_NE(nullptr, former_sentinel);
  EXPECT_GT(former_sentinel, blocks[3]) << "the block held back is the next one out";
  EXPECT_EQ(nullptr, pool.Malloc()) << "the freed block is now the sentinel";

  // The queue is now blocks 1, 3, 0. Two Mallocs return 1 and 3, and block 0 is held back as the
  // sentinel.
  pool.Free(blocks[3]);
  pool.Free(blocks[0]);
  EXPECT_EQ(blocks[1], pool.Malloc());
  EXPECT_EQ(blocks[3], pool.Malloc());
  EXPECT_EQ(nullptr, pool.Malloc());
}

TEST(FXMemoryPool_Simple, DoubleFreeIsRefusedWithATrace) {
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  FXMemoryPool_Simple pool(16, 2);
  void* a = pool.Malloc();
  void* b = pool.Malloc();
  EXPECT_EQ("", freeAndCapture(pool, a));
  // The whole trace is compared, including the number in parentheses, so a change to that text has
  // to be made here too.
  EXPECT_EQ("Base/MemoryPool(91): [FXMemoryPool] Free memory which is already in pool.\n", freeAndCapture(pool, a));
  EXPECT_EQ(1u, pool.getBlocksInUse());
  // The pool is unchanged: one block free beside the sentinel.
  pool.Free(b);
  EXPECT_NE(nullptr, pool.Malloc());
  EXPECT_NE(nullptr, pool.Malloc());
  EXPECT_EQ(nullptr, pool.Malloc());
  setTraceLevel(level);
}

TEST(FXMemoryPool_Simple, ForeignPointersAreRefusedWithTheBounds) {
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  FXMemoryPool_Simple pool(8, 2);
  FXMemoryPool_Simple other(8, 2);
  void* mine = pool.Malloc();
  void* foreign = other.Malloc();

  const std::string out = freeAndCapture(pool, foreign);
  EXPECT_EQ(0u, out.find("Base/MemoryPool(84): [FXMemoryPool] Invalid pointer address 0x")) << out;
  EXPECT_NE(std::string::npos, out.find(", MemoryPool bound 0x")) << out;
  // Inside the array but not at a block's user area.
  EXPECT_NE("", freeAndCapture(pool, static_cast<char*>(mine) + 1));
  // Freeing null is accepted without a trace, as with the standard free.
  EXPECT_EQ("", freeAndCapture(pool, nullptr));

  EXPECT_EQ(1u, pool.getBlocksInUse());
  EXPECT_EQ(0x414C4C43u, tagBefore(foreign)) << "the other pool's block is untouched";
  setTraceLevel(level);
}

TEST(FXMemoryPool_Simple, BlockNeverHandedOutIsRefused) {
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  FXMemoryPool_Simple pool(8, 3);
  char* first = static_cast<char*>(pool.Malloc());
  char* second = static_cast<char*>(pool.Malloc());
  // The distance between blocks is measured from two neighbours, because alignment can make it
  // larger than getBlockSize.
  char* third = second + (second - first);  // the next block of the array, still free
  EXPECT_EQ("Base/MemoryPool(91): [FXMemoryPool] Free memory which is already in pool.\n", freeAndCapture(pool, third));
  EXPECT_EQ(2u, pool.getBlocksInUse());
  // The refused free left the queue in order, so this block is still the next one out.
  EXPECT_EQ(third, pool.Malloc());
  setTraceLevel(level);
}

TEST(FXMemoryPool_Simple, PoolOfNoBlocksHandsOutNothing) {
  FXMemoryPool_Simple pool(8, 0);
  EXPECT_EQ(1u, pool.getMaxBlockNum());
  EXPECT_EQ(nullptr, pool.Malloc());
}

TEST(FXMemoryPool_Simple, UserAreaHoldsItsWholeSize) {
  FXMemoryPool_Simple pool(20, 3);
  unsigned char* blocks[3];
  for (int i = 0; i < 3; ++i) {
    blocks[i] = static_cast<unsigned char*>(pool.Malloc());
    // All 20 bytes are filled. A user area that was too short would let this overwrite the tag of
    // the next block.
    std::memset(blocks[i], 0xA0 + i, 20);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0x414C4C43u, tagBefore(blocks[i])) << "neighbours keep their tags";
    EXPECT_EQ(0xA0 + i, blocks[i][19]);
  }
}

}  // namespace
