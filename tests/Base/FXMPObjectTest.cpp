/*
 * Checks that new and delete on FXMPObject classes use the pool in the static sCurrentPool.
 * Counters in the constructor and destructor show whether an object was really built, and the
 * pool's block count shows whether memory was taken.
 */
#include "Base/FXMPObject.h"

#include <gtest/gtest.h>

#include "Base/FXMemoryPool_Simple.h"
#include "Base/Trace.h"

namespace {

int gConstructed = 0;
int gDestroyed = 0;

class Handler : public FXMPObject {
 public:
  Handler() { ++gConstructed; }
  virtual ~Handler() { ++gDestroyed; }
  virtual int call() { return 7; }
  void* mOwner = nullptr;
};

class BigHandler : public Handler {
 public:
  char mPayload[256];
};

class FXMPObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gConstructed = gDestroyed = 0;
    mLevel = getTraceLevel();
    setTraceLevel(kTraceLevelStdout);
  }
  void TearDown() override {
    // The pools are locals of the tests, so the static pointer would otherwise dangle into the
    // next one.
    FXMPObject::sCurrentPool = nullptr;
    setTraceLevel(mLevel);
  }
  unsigned mLevel = 0;
};

TEST_F(FXMPObjectTest, ObjectsComeFromTheCurrentPool) {
  FXMemoryPool_Simple pool(sizeof(Handler), 2);
  FXMPObject::sCurrentPool = &pool;
  Handler* a = new Handler;
  Handler* b = new Handler;
  ASSERT_TRUE(a && b);
  EXPECT_EQ(2u, pool.getBlocksInUse());
  EXPECT_EQ(7, a->call());
  // A new expression skips the constructor only if its operator new is declared non-throwing and
  // returns null, so gConstructed stays at 2.
  EXPECT_EQ(nullptr, new Handler) << "an exhausted pool constructs nothing";
  EXPECT_EQ(2, gConstructed);

  delete a;
  EXPECT_EQ(1, gDestroyed);
  EXPECT_EQ(1u, pool.getBlocksInUse());
  delete b;
  EXPECT_EQ(0u, pool.getBlocksInUse());
}

TEST_F(FXMPObjectTest, NoPoolOrTooSmallBlocksGiveNull) {
  EXPECT_EQ(nullptr, new Handler);
  FXMemoryPool_Simple pool(sizeof(Handler), 2);
  FXMPObject::sCurrentPool = &pool;
  ::testing::internal::CaptureStdout();
  // The blocks are sized for Handler, and the extra 256 bytes do not fit.
  EXPECT_EQ(nullptr, new BigHandler);
  EXPECT_NE("", ::testing::internal::GetCapturedStdout());
  EXPECT_EQ(0, gConstructed);
  EXPECT_EQ(0u, pool.getBlocksInUse());
}

}  // namespace
