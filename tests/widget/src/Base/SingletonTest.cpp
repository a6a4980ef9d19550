/*
 * Checks a manually managed singleton: no instance exists before sCreate or after sDestroy,
 * everyone in between reaches the same object, and creating twice or asking for a missing instance
 * ends the process.
 */
#include "Base/Singleton.h"

#include <gtest/gtest.h>

namespace {

struct Counter : Singleton<Counter, Tag_Singleton_Manual> {
  int value = 7;
};

TEST(WidgetSingleton, CreateReachAndDelete) {
  EXPECT_FALSE(Counter::sExists());
  Counter* made = Counter::sCreate();
  EXPECT_EQ(&Counter::sInstance(), made);
  EXPECT_EQ(Counter::sInstance().value, 7);
  Counter::sDestroy();
  EXPECT_EQ(Counter::sInstancePtr(), nullptr);
}

TEST(WidgetSingletonDeathTest, SecondCreationAndMissingInstanceStop) {
  EXPECT_DEATH(Counter::sInstance(), "");
  Counter::sCreate();
  EXPECT_DEATH(Counter::sCreate(), "");
  Counter::sDestroy();
}

}  // namespace
