/*
 * Checks that the heap functions hand out usable memory whichever spelling allocates, resizes or
 * frees it, and that the forms of new with extra arguments run constructors and pair with plain
 * delete.
 */
#include "Base/Heap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Counted {
  static int sLive;
  Counted() { ++sLive; }
  ~Counted() { --sLive; }
  int value = 5;
};
int Counted::sLive = 0;

TEST(Heap, FunctionsForwardToTheCAllocator) {
  char* bytes = static_cast<char*>(gf_malloc(16));
  ASSERT_NE(nullptr, bytes);
  // The count of 16 takes in the literal's terminating zero, so the resized block can be compared
  // as a string.
  std::memcpy(bytes, "0123456789abcde", 16);
  bytes = static_cast<char*>(gfh_realloc_d(bytes, 64, __FILE__, __func__, __LINE__));
  ASSERT_NE(nullptr, bytes);
  EXPECT_STREQ("0123456789abcde", bytes);
  gf_free_d(bytes, __FILE__, __func__, __LINE__);

  unsigned* zeros = static_cast<unsigned*>(gf_calloc(4, sizeof(unsigned)));
  ASSERT_NE(nullptr, zeros);
  EXPECT_EQ(0u, zeros[0] | zeros[3]);
  gfh_free(zeros);

  EXPECT_EQ(0u, gf_getFreeSize());
}

TEST(Heap, DebugFormsOfNewPairWithPlainDelete) {
  Counted* one = new (3u) Counted;
  Counted* two = new (__FILE__, __func__, __LINE__) Counted;
  Counted* many = new (1u, __FILE__, __func__, __LINE__) Counted[4];
  ASSERT_TRUE(one && two && many);
  // One, one and four constructor runs make 6.
  EXPECT_EQ(6, Counted::sLive);
  EXPECT_EQ(5, many[3].value);
  delete one;
  delete two;
  delete[] many;
  EXPECT_EQ(0, Counted::sLive);
}

}  // namespace
