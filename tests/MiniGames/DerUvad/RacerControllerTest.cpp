/*
 * Feeds made-up frames of pad, touch and tilt to the controllers of Quernelle and DoubleDog and
 * compares the move and action commands they leave behind. Most tests update the controller alone,
 * so the racer itself does not run; the lane test updates the whole world instead, to see a
 * command carried out. The accelerometer belongs to the InputManager singleton, so its range and
 * sleep time are shared by the tests and the controllers and are set anew before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Trace.h"
#include "GE2D/Controller/ScriptCtrData.h"
#include "MiniGames/DerUvad/DoubleDog.h"
#include "MiniGames/DerUvad/DoubleDogController.h"
#include "MiniGames/DerUvad/Quernelle.h"
#include "MiniGames/DerUvad/QuernelleController.h"
#include "MiniGames/DerUvad/RacerFixture.h"

namespace {

// The names are not the moves that result. For both racers 0x8 gives up and 0x4 down, while 0x2
// and 0x1 give left and right for the dog only.
const uint32_t kPadUp = 0x1, kPadDown = 0x2, kPadRight = 0x4, kPadLeft = 0x8, kAction = 0x10, kJumpButton = 0x20,
               kMenu = 0x100;
const int kGoLeft = 0x1, kGoUp = 0x10, kGoRight = 0x100, kGoDown = 0x1000;
const int kInteraction = QuernelleController::kInteraction;
const float kSleep = 0.5f;

std::vector<int> streamOf(const XCtrCmd& command) {
  std::vector<int> codes;
  // Each code takes four bytes, so a position of 8 yields two codes and 0 an empty list; a tail
  // shorter than four bytes is not read.
  for (int at = 0; at + 4 <= command.mParams.getCurPos(); at += 4)
    codes.push_back(readCommandParam<int>(command.mParams, at));
  return codes;
}

class RacerControllerTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    // Must follow the base SetUp, which resets the sensor range and sets the sleep time to 0.
    twoLanes();
    // As the racing world sets them: range 30 gives a threshold of 10.
    InputManager::instance().getAccelerometer().setSensorRange(30);
    InputManager::instance().getAccelerometer().setCoolDownLength(kSleep);
  }
  // One frame of input, then the controller's update.
  static void step(XController* controller, const Input& in) {
    // Feeding comes first, so the controller sees this frame's input. Nothing else here passes on
    // the frame time, so the tilt's sleep runs down through the controller's update.
    feed(in);
    controller->update(kFrame);
  }
};

TEST_F(RacerControllerTest, QuernellesTiltPadAndTouchGiveOneCommandAFrame) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 1);
  ASSERT_NE(quernelle, nullptr);
  auto* controller = static_cast<QuernelleController*>(quernelle->getController());
  struct Row {
    int frames;  // the input held for this many frames; the checks are of the last
    Input in;
    int move, action;
    std::vector<int> stream;
    const char* why;
  };
  // The rows run on one controller and build on each other. A tilt taken starts a sleep of 0.5 s,
  // which is 30 frames: 28 quiet ones, then the second of the next two steers again. The idle rows
  // of 30 frames let the sleep run out before the next tilt. Lifting the finger puts kInteraction
  // in the move command, but its release code in the action's stream.
  const Row rows[] = {
      {1, {0, false, 9}, 0, 0, {}, "below the threshold"},
      {1, {0, false, 10}, kGoUp, 0, {}, "tilt x at +threshold"},
      {28, {0, false, 10}, 0, 0, {}, "the sleep time runs"},
      {2, {0, false, 10}, kGoUp, 0, {}, "again once it has run out"},
      {30, {}, 0, 0, {}, ""},
      {1, {0, false, -10}, kGoDown, 0, {}, "tilt x at -threshold"},
      {30, {}, 0, 0, {}, ""},
      {1, {kPadLeft, false, -10}, kGoUp, 0, {}, "the pad's 0x8 overrides the tilt"},
      {1, {kPadRight}, kGoDown, 0, {}, "0x4"},
      {1, {kPadRight | kPadLeft}, 0, 0, {}, "both: neither"},
      {1, {kAction, true}, 0, kInteraction, {QuernelleController::kActionPick}, "button and touch: one pick"},
      {1, {kAction, true}, 0, 0, {}, "held: nothing new"},
      {1, {}, kInteraction, 0, {QuernelleController::kActionRelease}, "lifting the finger"},
      {1, {0, true}, 0, kInteraction, {QuernelleController::kActionPick}, "a touch alone picks"},
      {1, {kJumpButton, true}, 0, QuernelleController::kJump, {}, "0x20 jumps, the finger still down"},
      {1, {0, false, 0, 0}, kInteraction, 0, {QuernelleController::kActionRelease}, ""},
      {1, {kPadUp | kPadDown}, 0, 0, {}, "the pad's left and right do not steer it"},
  };
  for (const Row& row : rows) {
    for (int i = 0; i < row.frames; ++i) step(controller, row.in);
    EXPECT_EQ(controller->mMoveCmd.mCode, row.move) << row.why;
    EXPECT_EQ(controller->mActionCmd.mCode, row.action) << row.why;
    EXPECT_EQ(streamOf(controller->mActionCmd), row.stream) << row.why;
  }
  EXPECT_EQ(mWorld->isCallMenu(), 0);
  step(controller, Input{kMenu});
  EXPECT_EQ(mWorld->isCallMenu(), 1) << "0x100 asks for the menu";

  // Input off: steered by nothing; not the player: no command at all.
  mWorld->enablePlayerInput(false);
  feed(Input{kPadLeft});
  EXPECT_TRUE(controller->update(kFrame));
  EXPECT_EQ(controller->mMoveCmd.mCode, 0);
  mWorld->enablePlayerInput(true);
  // Made with add and not racer, so the first Quernelle stays the player. Input is on again by
  // now, so the refusal comes from not being the player.
  Quernelle* other = add<Quernelle>("Quernelle", "quernelle", 300, 224, 1.0f);
  EXPECT_FALSE(other->getController()->update(kFrame));
}

TEST_F(RacerControllerTest, TheActionButtonAnswersQuernellesWaitingScript) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 1);
  auto* controller = static_cast<QuernelleController*>(quernelle->getController());
  ScriptCtrDataContainer script;
  SCmdGroup group;
  group.mAction.mCode = eSCAction_Wait;
  group.mAction.Period = group.mAction.OverTime = 10;
  script.mGroups.push_back(group);
  controller->mScriptManager.setSCDataContainer(&script);
  controller->mScriptManager.reloadSCmdGroupStack(0, 1);
  // The button is pressed in the second frame and still held in the third: only the new press
  // answers, then the waiting word returns.
  const uint32_t pads[] = {0, kAction, kAction};
  const int words[] = {QuernelleController::kWaitInteraction, kInteraction, QuernelleController::kWaitInteraction};
  for (int i = 0; i < 3; ++i) {
    step(controller, Input{pads[i]});
    EXPECT_EQ(controller->mActionCmd.mCode, words[i]) << "frame " << i;
  }
  EXPECT_EQ(streamOf(controller->mActionCmd).size(), 0u);
  // The manager was given the address of a local, and the racer outlives this test body, so the
  // pointer is taken back before the script goes.
  controller->mScriptManager.setSCDataContainer(nullptr);
}

TEST_F(RacerControllerTest, TheDogSteersByTheRawTiltAgainstItsThresholdsAndThePad) {
  DoubleDog* dog = racer<DoubleDog>("DoubleDog", "doubledog", 100, 1);
  ASSERT_NE(dog, nullptr);
  XController* controller = dog->getController();
  struct Row {
    Input in;
    int move;
  };
  // The thresholds come from the configuration, 20 for x and 25 for y: -19 does nothing, -20
  // steers right. Rows follow each other frame by frame and still steer, so the sleep time does
  // not hold the dog back.
  const Row rows[] = {
      {{0, false, -kTiltX + 1}, 0},
      {{0, false, -kTiltX}, kGoRight},
      {{kPadDown, false, -kTiltX}, kGoLeft},  // 0x2 held: the pad's left, not the tilt's right
      {{0, false, kTiltX}, kGoLeft},
      {{kPadUp, false, kTiltX}, kGoRight},
      {{0, false, 0, -kTiltY}, kGoDown},
      {{0, false, 0, kTiltY}, kGoUp},
      {{kPadLeft, false, 0, -kTiltY}, kGoUp},
      {{0, false, -kTiltX, kTiltY}, kGoRight | kGoUp},
      {{kPadDown | kPadRight, false, -kTiltX, kTiltY}, kGoLeft | kGoDown},  // the pad replaces the whole word
      {{kPadUp | kPadDown | kPadLeft | kPadRight}, 0},
  };
  for (const Row& row : rows) {
    testing::internal::CaptureStdout();
    step(controller, row.in);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(controller->mMoveCmd.mCode, row.move) << row.in.pad << " " << row.in.tiltX << " " << row.in.tiltY;
    EXPECT_EQ(out, "") << "the diagnostics are silent by default";
  }

  const unsigned saved = getTraceCategoryMask();
  setTraceCategoryMask(kTraceCategoryAll);
  testing::internal::CaptureStdout();
  step(controller, Input{0, false, -kTiltX, 3});
  // The second sample gives the difference, -15 - (-20) = 5, with y unchanged. At -15 the tilt is
  // below the threshold, so the eCCMD_GoRight looked for belongs to the first step.
  step(controller, Input{0, false, -kTiltX + 5, 3});
  const std::string out = testing::internal::GetCapturedStdout();
  setTraceCategoryMask(saved);
  EXPECT_NE(out.find("curr: X:-20\t Y:3\t Z:0\t"), std::string::npos) << out;
  EXPECT_NE(out.find("diff: X:5\t Y:0\t Z:0\t"), std::string::npos) << out;
  EXPECT_NE(out.find("eCCMD_GoRight"), std::string::npos) << out;
}

TEST_F(RacerControllerTest, ATiltTakesQuernelleToTheLaneBehind) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 1);
  frames(2);
  // One frame of tilt at the threshold is enough; the 60 frames after it have no input, and the
  // change to lane 0 finishes by itself.
  frames(1, Input{0, false, 10});
  EXPECT_EQ(state(quernelle), 10u);
  EXPECT_EQ(param(quernelle), 2u);
  EXPECT_EQ(action(quernelle), 3u);
  frames(60);
  EXPECT_EQ(quernelle->getLayerIndex(), 0);
  EXPECT_EQ(state(quernelle), 2u);
}

TEST_F(RacerControllerTest, ARacersControllerEndsTheTiltSleepWithIt) {
  GameAccelerometer& tilt = InputManager::instance().getAccelerometer();
  { QuernelleController controller(nullptr, nullptr); }
  EXPECT_FLOAT_EQ(tilt.getCoolDownLength(), 0);
  // Set again, or the second check would pass on the 0 left by the first controller.
  tilt.setCoolDownLength(kSleep);
  { DoubleDogController controller(nullptr); }
  EXPECT_FLOAT_EQ(tilt.getCoolDownLength(), 0);
}

}  // namespace
