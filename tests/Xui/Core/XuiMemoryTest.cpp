/*
 * Checks the allocation functions: blocks from the tagged and plain variants go back through
 * XuiFree, a resize keeps the content, and no size is recorded.
 */
#include "Xui/Core/XuiMemory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(XuiMemory, EveryAllocationFunctionsBlockIsReleasedWithXuiFree) {
  // The sanitizer reports a mismatched or leaked release.
  void* tagged = XuiAllocTaggedFunc(24, __FILE__, __func__, __LINE__);
  void* plain = XuiAllocFunc(24);
  ASSERT_NE(tagged, nullptr);
  ASSERT_NE(plain, nullptr);
  std::memset(tagged, 0xAB, 24);
  std::memset(plain, 0xCD, 24);
  XuiFree(tagged);
  XuiFree(plain);
  XuiFree(nullptr);
}

TEST(XuiMemory, ReallocationKeepsTheContent) {
  char* block = static_cast<char*>(XuiAllocFunc(4));
  ASSERT_NE(block, nullptr);
  // Four bytes take in the terminator, so the block can be compared as a string after it has
  // grown.
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(XuiReallocTaggedFunc(block, 4096, __FILE__, __func__, __LINE__));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");
  // Shrinking to 2 cuts off the c and the terminator, so the block is no longer a string and is
  // checked byte by byte.
  block = static_cast<char*>(XuiReallocFunc(block, 2));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 'a');
  EXPECT_EQ(block[1], 'b');
  XuiFree(block);

  // From null the resize is a fresh allocation.
  void* fresh = XuiReallocFunc(nullptr, 16);
  EXPECT_NE(fresh, nullptr);
  XuiFree(fresh);
}

TEST(XuiMemory, SizesAreNotTracked) {
  void* block = XuiAllocFunc(100);
  EXPECT_EQ(XuiGetMemorySize(block), 0u);
  EXPECT_EQ(XuiGetMemorySize(nullptr), 0u);
  XuiFree(block);
}
