/*
 * Tests the pool that keeps its handed-out blocks in a linked list, both directly and through the
 * typed FXMPList. Malloc puts a block at the head of the used list and Free unlinks it, so a walk
 * from usedHead along mOlder shows the live items newest first. Frees the pool refuses must leave
 * its counts and lists as they were.
 */
#include "Base/FXMemoryPool_List.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/FXMPList.h"
#include "Base/Trace.h"

namespace {

struct Particle {
  double position[2];
  int life;
};

template <class T>
std::vector<T*> walk(const FXMPList<T>& list) {
  std::vector<T*> items;
  for (FXMemoryPool_List::Node* node = list.usedHead(); node; node = node->mOlder)
    items.push_back(FXMPList<T>::item(node));
  return items;
}

TEST(FXMPList, HandsOutCountItemsAndWalksNewestFirst) {
  FXMPList<Particle> list(3);
  EXPECT_EQ(sizeof(Particle), list.getBlockSize());
  EXPECT_EQ(3u, list.getMaxBlockNum());
  Particle* first = static_cast<Particle*>(list.Malloc());
  Particle* second = static_cast<Particle*>(list.Malloc());
  Particle* third = static_cast<Particle*>(list.Malloc());
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(nullptr, list.Malloc());
  EXPECT_EQ(3u, list.getUsedCount());
  for (Particle* p : {first, second, third}) {
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % alignof(Particle));
    p->life = 1;
  }
  EXPECT_EQ((std::vector<Particle*>{third, second, first}), walk(list));
}

TEST(FXMPList, FreeingUnlinksAndTheNodeIsReusedFirst) {
  FXMPList<Particle> list(3);
  void* first = list.Malloc();
  void* second = list.Malloc();
  void* third = list.Malloc();

  // The middle item goes first, so both neighbours have to be joined: the walk is then third,
  // first.
  list.Free(second);
  EXPECT_EQ(2u, list.getUsedCount());
  EXPECT_EQ((std::vector<Particle*>{static_cast<Particle*>(third), static_cast<Particle*>(first)}), walk(list));
  EXPECT_EQ(second, list.Malloc());
  // A reused block counts as the newest again, whatever its address or its earlier place in the
  // list.
  EXPECT_EQ(static_cast<Particle*>(second), walk(list).front());

  // Freeing the newest and the oldest keeps the walk intact.
  list.Free(second);
  list.Free(first);
  EXPECT_EQ((std::vector<Particle*>{static_cast<Particle*>(third)}), walk(list));
  list.Free(third);
  EXPECT_EQ(nullptr, list.usedHead());
  EXPECT_EQ(third, list.Malloc()) << "last freed, first reused";
}

TEST(FXMemoryPool_List, RefusesForeignAndDoubleFrees) {
  const unsigned level = getTraceLevel();
  setTraceLevel(kTraceLevelStdout);
  FXMemoryPool_List pool(12, 2);
  FXMemoryPool_List other(12, 2);
  EXPECT_EQ(12u, pool.getUserSize());
  void* a = pool.Malloc();
  void* b = pool.Malloc();
  EXPECT_EQ(nullptr, pool.Malloc());

  ::testing::internal::CaptureStdout();
  // Two kinds of wrong pointer: a real block of another pool, and an address inside a block of
  // this pool but 4 bytes past its start. Both blocks stay in use.
  pool.Free(other.Malloc());
  pool.Free(static_cast<char*>(a) + 4);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("Invalid pointer address")) << out;
  EXPECT_EQ(2u, pool.getUsedCount());

  pool.Free(a);
  ::testing::internal::CaptureStdout();
  pool.Free(a);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("Free memory which is already in pool.")) << out;
  EXPECT_EQ(1u, pool.getUsedCount());
  // One block is free, so exactly one Malloc may succeed. A second free node for the same block
  // would hand it to two owners.
  EXPECT_EQ(a, pool.Malloc());
  EXPECT_EQ(nullptr, pool.Malloc()) << "the double free did not add a second free node";
  pool.Free(b);
  setTraceLevel(level);
}

}  // namespace
