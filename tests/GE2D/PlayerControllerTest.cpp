/*
 * Presses buttons on the shared game pad and reads the move and action commands that the player
 * controller makes of them. frame() keeps the order this needs: set the held mask, let the pad
 * update, then update the controller. The tests cover the direction word, the single frame in
 * which a press counts, which entity is steered at all, and a script that takes over from the pad.
 * The pad is a singleton, so the fixture resets it before and after each test.
 */
#include "GE2D/Controller/PlayerController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "BaseFramework/InputManager.h"
#include "GE2D/Controller/ScriptCtrData.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2DTestSupport.h"

namespace {

const uint32_t kUp = 1, kDown = 2, kRight = 4, kLeft = 8, kAction = 16;

// Copies the first four bytes of the stream, whether or not anything was written to it. The rows
// with 0 bytes written therefore also show that the direction of an earlier frame has been wiped.
int firstWord(const XCtrCmd& command) {
  int value = 0;
  std::memcpy(&value, command.mParams.getBuffer(), sizeof value);
  return value;
}

// A world whose player is a bare entity driven by a player controller.
class PlayerControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { numberClasses(); }
  void SetUp() override {
    // A button still held from an earlier test would not count as newly pressed.
    InputManager::instance().getGamePad().reset();
    mWorld.reset(new XBaseGameWorld);
    mPlayer = new XEntity;
    // The entity joins the pool before its object ID is used to make it the player.
    mWorld->getObjectPool().add(mPlayer);
    mPlayer->setWorld(mWorld.get());
    ASSERT_TRUE(mWorld->setPlayerID(mPlayer->getObjID(), false));
    mController.reset(new PlayerController(mPlayer, mPlayer));
  }
  void TearDown() override { InputManager::instance().getGamePad().reset(); }
  // One frame with the mask held.
  bool frame(uint32_t held) {
    GamePad& pad = InputManager::instance().getGamePad();
    pad.setKeyValue(held);
    pad.update();
    return mController->update(1.0f / 60);
  }

  std::unique_ptr<XBaseGameWorld> mWorld;
  XEntity* mPlayer = nullptr;
  std::unique_ptr<PlayerController> mController;
};

TEST_F(PlayerControllerTest, HeldDirectionsBecomeOneDirectionWord) {
  struct Case {
    uint32_t held;
    int word;
    int written;  // bytes in the direction stream
    int direction;
  };
  // Opposite buttons cancel each other. Left and right together give no sideways word, and next to
  // up they leave 0x1010 without a direction in the stream. Up and down cancel first, so with left
  // as well the result is plain 0x1.
  const Case cases[] = {
      {0, 0, 0, 0},
      {kRight, 0x100, 0, 0},
      {kLeft, 0x1, 0, 0},
      {kLeft | kRight, 0, 0, 0},
      {kUp, 0x1010, 4, eDIR_Up},
      {kUp | kRight, 0x1010, 4, eDIR_RightUp},
      {kUp | kLeft, 0x1010, 4, eDIR_LeftUp},
      {kUp | kLeft | kRight, 0x1010, 0, 0},
      {kDown, 0x1010, 4, eDIR_Down},
      {kDown | kRight, 0x1010, 4, eDIR_RightDown},
      {kDown | kLeft, 0x1010, 4, eDIR_LeftDown},
      // Up and down together count as neither.
      {kUp | kDown, 0, 0, 0},
      {kUp | kDown | kLeft, 0x1, 0, 0},
      {kUp | kDown | kRight, 0x100, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(frame(c.held)) << c.held;
    EXPECT_EQ(mController->mMoveCmd.mCode, c.word) << c.held;
    EXPECT_EQ(mController->mMoveCmd.mParams.getCurPos(), c.written) << c.held;
    EXPECT_EQ(firstWord(mController->mMoveCmd), c.direction) << c.held;
    EXPECT_EQ(mController->mActionCmd.mCode, 0) << c.held;
  }
}

TEST_F(PlayerControllerTest, TheActionButtonCountsOnlyInTheFrameItGoesDown) {
  frame(kAction | kRight);
  EXPECT_EQ(mController->mActionCmd.mCode, PlayerController::kActionButton);
  EXPECT_EQ(firstWord(mController->mActionCmd), PlayerController::kPadActionCode);
  EXPECT_EQ(mController->mMoveCmd.mCode, 0x100);
  frame(kAction | kRight);
  EXPECT_EQ(mController->mActionCmd.mCode, 0) << "held, not pressed";
  // The button has to be seen released for a frame before it can count as pressed again.
  frame(0);
  frame(kAction);
  EXPECT_EQ(mController->mActionCmd.mCode, PlayerController::kActionButton);
}

TEST_F(PlayerControllerTest, OnlyTheWorldsPlayerWithItsInputEnabledIsSteered) {
  XEntity* other = new XEntity;
  mWorld->getObjectPool().add(other);
  other->setWorld(mWorld.get());
  PlayerController notThePlayer(other, other);
  GamePad& pad = InputManager::instance().getGamePad();
  pad.setKeyValue(kRight | kAction);
  pad.update();
  EXPECT_FALSE(notThePlayer.update(1.0f / 60));
  EXPECT_EQ(notThePlayer.mMoveCmd.mCode, 0);
  // Without an owner there is no world to ask, and update() answers false.
  PlayerController withoutOwner(nullptr, nullptr);
  EXPECT_FALSE(withoutOwner.update(1.0f / 60));

  mWorld->enablePlayerInput(false);
  EXPECT_TRUE(mController->update(1.0f / 60)) << "input disabled still counts as steered";
  // The pad still holds right and the button from above, so the empty commands come from the
  // disabled input alone.
  EXPECT_EQ(mController->mMoveCmd.mCode, 0);
  EXPECT_EQ(mController->mActionCmd.mCode, 0);
}

TEST_F(PlayerControllerTest, AScriptDrivesTheEntityAndAWaitIsAnsweredByThePress) {
  // One group: a wait for the button, with a walk right beside it.
  ScriptCtrDataContainer script;
  SCmdGroup group;
  group.mAction.mCode = eSCAction_Wait;
  group.mAction.Period = 10;
  group.mAction.OverTime = 10;
  script.mGroups.push_back(group);
  mController->mScriptManager.setSCDataContainer(&script);
  mController->mScriptManager.reloadSCmdGroupStack(0, 1);

  EXPECT_TRUE(frame(kRight));
  EXPECT_EQ(mController->mActionCmd.mCode, PlayerController::kActionWait);
  EXPECT_EQ(mController->mMoveCmd.mCode, 0) << "the pad does not steer while a script runs";
  // Right stays held and only the button is new, so it is the press that answers the wait. The
  // parameter is the script's code, which tells this answer apart from an ordinary press on the
  // pad.
  EXPECT_TRUE(frame(kRight | kAction));
  EXPECT_EQ(mController->mActionCmd.mCode, PlayerController::kActionButton);
  EXPECT_EQ(firstWord(mController->mActionCmd), PlayerController::kScriptActionCode);
  // With the input disabled the script still answers.
  mWorld->enablePlayerInput(false);
  // Releases the button, so that the next frame is a new press.
  frame(kRight);
  frame(kRight | kAction);
  EXPECT_EQ(mController->mActionCmd.mCode, PlayerController::kActionButton);
}

}  // namespace
