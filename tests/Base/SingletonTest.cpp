/*
 * Checks the two ways a Singleton hands out its object. With the manual tag a heap object hangs on
 * a public pointer that its owner deletes; with the automatic tag the object is never deleted by
 * hand. Construction counters show when a new one is made.
 */
#include "Base/Singleton.h"

#include <gtest/gtest.h>

namespace {

int gMade = 0;

class TextureRegistry : public Singleton<TextureRegistry, Tag_Singleton_Manual> {
 public:
  TextureRegistry() : mSerial(++gMade) {}
  int mSerial;
};

struct InputState {
  InputState() { ++sMade; }
  static int sMade;
  int mKeys = 0;
};
int InputState::sMade = 0;

TEST(Singleton, ManualIsMadeOnFirstUseAndAfreshAfterItsOwnerDestroysIt) {
  EXPECT_EQ(nullptr, TextureRegistry::instance_);
  TextureRegistry& first = TextureRegistry::instance();
  EXPECT_EQ(&first, &TextureRegistry::instance());
  EXPECT_EQ(1, first.mSerial);

  // Deleting alone would leave instance_ dangling, so it is cleared too; the next instance() call
  // then builds serial 2.
  delete TextureRegistry::instance_;
  TextureRegistry::instance_ = nullptr;
  EXPECT_EQ(2, TextureRegistry::instance().mSerial);
  delete TextureRegistry::instance_;
  TextureRegistry::instance_ = nullptr;
}

TEST(Singleton, AutoIsOneFunctionLocalObject) {
  InputState& state = Singleton<InputState, Tag_Singleton_Auto>::instance();
  state.mKeys = 3;
  EXPECT_EQ(3, (Singleton<InputState, Tag_Singleton_Auto>::instance().mKeys));
  EXPECT_EQ(1, InputState::sMade);
}

}  // namespace
