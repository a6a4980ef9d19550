/*
 * Feeds raw button and touch flags to the input manager and checks the states that Update derives
 * by comparing each frame with the one before. Raw fields are written first, then Update is
 * called, and only then do the getters show the change. The fixture creates the singleton anew for
 * each test, so no earlier state carries over.
 */
#include "BaseFramework/InputManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class WidgetInputManager : public ::testing::Test {
 protected:
  void SetUp() override { InputManager::sCreate(); }
  void TearDown() override { InputManager::sDestroy(); }
  InputManager& input() { return InputManager::sInstance(); }
};

TEST_F(WidgetInputManager, BeforeTheFirstUpdateEverythingIsZero) {
  for (int slot = 0; slot < InputManager::kButtonCount; ++slot) EXPECT_EQ(input().GetButtonState(slot), 0);
  EXPECT_EQ(input().GetTouchState(), 0);
  EXPECT_FALSE(input().mAnyNewInput);
}

TEST_F(WidgetInputManager, AHeldButtonReadsPressedHeldReleasedUp) {
  const std::vector<bool> down = {true, true, false, false};
  // 8 is newly pressed, 2 held, 4 newly released and 1 up. A one-frame press would therefore skip
  // 2.
  const std::vector<int> expected = {8, 2, 4, 1};
  for (size_t frame = 0; frame < down.size(); ++frame) {
    input().mButtonEvent[InputManager::eButtonB] = down[frame];
    input().Update(0.016f);
    EXPECT_EQ(input().GetButtonState(InputManager::eButtonB), expected[frame]) << "frame " << frame;
    // Set only in the frame where something goes down; holding and releasing do not count as new
    // input.
    EXPECT_EQ(input().mAnyNewInput, frame == 0) << "frame " << frame;
    EXPECT_EQ(input().GetButtonState(InputManager::eButtonUp), 1);
  }
}

TEST_F(WidgetInputManager, ATouchReadsBeganHeldEndedNone) {
  const std::vector<bool> down = {true, true, false, false};
  // Touch codes differ from button codes: 1 began, 3 held, 2 ended, 0 none.
  const std::vector<int> expected = {1, 3, 2, 0};
  for (size_t frame = 0; frame < down.size(); ++frame) {
    input().mTouchRaw = {100 + static_cast<int>(frame), 50, down[frame]};
    input().Update(0.016f);
    EXPECT_EQ(input().GetTouchState(), expected[frame]) << "frame " << frame;
    EXPECT_EQ(input().mAnyNewInput, frame == 0) << "frame " << frame;
    // The position follows the raw values even in frames without contact.
    EXPECT_EQ(input().GetTouch().x, 100 + static_cast<int>(frame));
  }
}

TEST_F(WidgetInputManager, UpdateClearsTheOrientationChangedFlagAndReleaseAllTheRawFlags) {
  input().mOrientationChanged = true;
  input().mOrientation = eOrientationPortrait;
  input().mButtonEvent[0] = input().mButtonEvent[16] = true;
  input().ReleaseAll();
  input().Update(0.0f);
  EXPECT_FALSE(input().mOrientationChanged);
  EXPECT_EQ(input().mOrientation, eOrientationPortrait);
  EXPECT_EQ(input().GetButtonState(0), 1);
  EXPECT_EQ(input().GetButtonState(16), 1);
  // An idle slot reads 1 after an Update, so the 0 here shows that slot 17 is not covered by it.
  EXPECT_EQ(input().GetButtonState(17), 0);
}

}  // namespace
