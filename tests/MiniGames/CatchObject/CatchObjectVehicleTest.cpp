// The catcher: which action it plays for the steering and the scene's
// requests, how far it moves between the borders, and its drag, stun and
// speed-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "BaseFramework/InputManager.h"
#include "CatchTestKit.h"
#include "MiniGames/CatchObject/FrameWork/CatchObjectVehicle.h"
#include "Xui/Core/XuiStatus.h"

namespace {

using CatchKit::X;
// Drives the catcher with keys, touches and timed frames and checks its action, its queue of
// waiting actions and its hot point. Open() builds a scene with the catcher and the touch pad from
// given parameters, and the key and mouse helpers send messages straight to the catcher. Distances
// follow from speed times frame time, so 150 at 0.1 seconds gives 15 pixels a frame. Frames
// without elapsed time let an action's range finish while the catcher stays in place.
typedef CatchObjectVehicleBase V;

class CatchObjectVehicleTest : public CatchTest {
 protected:
  void Open(std::vector<TitleConfig::Row> const& params = {}) {
    std::vector<std::string> frames;
    // Lays the ten actions out one after another, each three frames long and starting five after
    // the last: NormalLeft 0 to 3, NormalRight 5 to 8, and State2 45 to 48.
    int t = 0;
    for (char const* name : {"NormalLeft", "NormalRight", "MoveLeft", "MoveRight", "CatchObjectLeft",
                             "CatchObjectRight", "TurnR2L", "TurnL2R", "State1", "State2"}) {
      frames.push_back(std::string(name) + "=" + std::to_string(t));
      frames.push_back(std::string("End") + name + "=" + std::to_string(t + 3));
      t += 5;
    }
    Start(CatchKit::Visual("Cart", frames, 60, 40));
    std::vector<TitleConfig::Row> rows = params;
    // A default row is added just when the test gave no row with the same key. With a Speed of 200
    // passed in, the 150 here is left out, so the file does not hold the key twice.
    for (TitleConfig::Row const& row : std::vector<TitleConfig::Row>{{"CatchObject.Vehicle.Speed", "float", "150"},
                                                                     {"CatchObject.Vehicle.SpeedEx", "float", "300"},
                                                                     {"CatchObject.Vehicle.StartPosX", "int", "230"},
                                                                     {"CatchObject.Vehicle.StartPosY", "int", "240"}})
      if (std::none_of(params.begin(), params.end(), [&](TitleConfig::Row const& p) { return p.key == row.key; }))
        rows.push_back(row);
    // The parameters go in before the scene opens, so the catcher finds its start position when it
    // first ticks.
    Params(rows);
    // The base's Open() has to be named in full because this class's own Open() hides it. The
    // catcher covers 200 to 260 by 220 to 260, with the start position 230, 240 at its centre; the
    // pad spans the full width from y 210 to 270.
    _XUIOBJ* scene = CatchTest::Open(
        IStage::eLayer_MiniGame, "Game.xui",
        CatchKit::Element("XuiScene", "Game", "<Width>480</Width><Height>272</Height>",
                          CatchKit::Element("ISCatchObjectVehicle", "Vehicle",
                                            "<Width>60</Width><Height>40</Height><Position>200,220,0</Position>"
                                            "<Visual>Cart</Visual>") +
                              CatchKit::Element("XuiElement", "Blocker_Control_Style2",
                                                "<Width>480</Width><Height>60</Height><Position>0,210,0</Position>")));
    ASSERT_NE(nullptr, scene);
    mVehicle = CatchObjectVehicle::FromHandle(Xui::XuiFindChildAll(scene, "Vehicle", nullptr));
    ASSERT_NE(nullptr, mVehicle);
    // One tick without elapsed time starts the first action and moves nothing.
    Frames(1, 0.0f);
  }
  // Returns the result of the message, which is how the stun test sees a key refused. Code 2
  // steers left and code 1 right.
  int Key(std::uint32_t id, std::uint32_t code) {
    XUIMessageInput input{};
    input.dwKeyCode = code;
    XUIMessage m;
    XuiMessage(&m, id);
    m.pvData = &input;
    m.cbData = sizeof(input);
    return XuiSendMessage(XuiGetOuter(mVehicle->m_hObj), &m);
  }
  void Mouse(std::uint32_t id, float x, float y) {
    XUIMessageMouse mouse{};
    mouse.x = x;
    mouse.y = y;
    Send(mVehicle->m_hObj, id, &mouse, sizeof(mouse));
  }
  // Until the current range has ended.
  void RangeEnds() { Frames(6, 0.0f); }

  CatchObjectVehicle* mVehicle = nullptr;
};

TEST_F(CatchObjectVehicleTest, ATurnPlaysFirstAndTheMoveFollowsWhenItEndsWithoutAnotherKey) {
  Open();
  EXPECT_EQ(V::eAction_NormalRight, mVehicle->mCurAction) << "the first tick stands facing right";
  EXPECT_FLOAT_EQ(230, mVehicle->GetHotPoint().x);
  EXPECT_FLOAT_EQ(240, mVehicle->GetHotPoint().y);
  // The catcher faces right, so the left key first brings the turn; the move waits until its range
  // has ended.
  Key(XM_KEY_DOWN, 2);
  EXPECT_EQ(V::eAction_TurnR2L, mVehicle->mCurAction);
  RangeEnds();
  EXPECT_EQ(V::eAction_MoveLeft, mVehicle->mCurAction);
  EXPECT_EQ(1, mVehicle->GetDirectionIsLeft());
  Key(XM_KEY_UP, 2);
  EXPECT_EQ(V::eAction_NormalLeft, mVehicle->mCurAction);
  Key(XM_KEY_DOWN, 1);
  EXPECT_EQ(V::eAction_TurnL2R, mVehicle->mCurAction);
  Key(XM_KEY_DOWN, 2);
  EXPECT_EQ(V::eAction_TurnL2R, mVehicle->mCurAction) << "both keys ask to stand, after the turn";
  // The stand faces right because the turn under way ends facing right, although the left key was
  // the last one pressed.
  EXPECT_EQ((std::list<int>{V::eAction_NormalRight}), mVehicle->mActionQueue);
  // With just the right key still down, the queue holds one move in place of the stand and does
  // not grow to two entries.
  Key(XM_KEY_UP, 2);
  EXPECT_EQ((std::list<int>{V::eAction_MoveRight}), mVehicle->mActionQueue) << "the later wish replaces it";
  RangeEnds();
  EXPECT_EQ(V::eAction_MoveRight, mVehicle->mCurAction);
  EXPECT_EQ(1, mVehicle->IsMoving());
}

TEST_F(CatchObjectVehicleTest, ACatchCutsInAndAStandAskedForDuringItWaitsForItsEnd) {
  Open();
  Key(XM_KEY_DOWN, 2);
  RangeEnds();
  ASSERT_EQ(V::eAction_MoveLeft, mVehicle->mCurAction);
  // The catch replaces the move at once, whereas the stand asked for next has to wait in the
  // queue.
  mVehicle->DoAction(V::eAction_CatchObjectLeft);
  EXPECT_EQ(V::eAction_CatchObjectLeft, mVehicle->mCurAction);
  Key(XM_KEY_UP, 2);
  EXPECT_EQ(V::eAction_CatchObjectLeft, mVehicle->mCurAction) << "queued";
  EXPECT_EQ((std::list<int>{V::eAction_NormalLeft}), mVehicle->mActionQueue);
  RangeEnds();
  EXPECT_EQ(V::eAction_NormalLeft, mVehicle->mCurAction);
  mVehicle->ChangeStateAction(V::eAction_CatchObjectRight);
  EXPECT_EQ(V::eAction_NormalLeft, mVehicle->mCurAction) << "only state actions";
  mVehicle->ChangeStateAction(V::eAction_State1);
  EXPECT_EQ(V::eAction_State1, mVehicle->GetState());
  // A number outside the known actions is ignored and the current action stays.
  mVehicle->ChangeAction(40);
  EXPECT_EQ(V::eAction_State1, mVehicle->mCurAction) << "no action of that number";
}

TEST_F(CatchObjectVehicleTest, TheHotPointStopsExactlyAtTheBorder) {
  Open({{"CatchObject.Game.BorderLeft", "int", "440"},
        {"CatchObject.Game.BorderRight", "int", "40"},  // either order
        {"CatchObject.Vehicle.Speed", "float", "200"},
        {"CatchObject.Vehicle.StartPosX", "int", "430"}});
  Key(XM_KEY_DOWN, 1);
  // A full step would be 200 * 0.1 = 20 pixels, from 430 to 450; it is cut to the 10 left before
  // the border. The element goes from 200 to 210, so both shift by the shortened step.
  Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(440, mVehicle->GetHotPoint().x);
  EXPECT_FLOAT_EQ(210, X(mVehicle->m_hObj)) << "the element moved as far";
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(440, mVehicle->GetHotPoint().x);
  Key(XM_KEY_UP, 1);
  Key(XM_KEY_DOWN, 2);
  // Two steps of 20 lead from 440 to 400. The turn to the left is part of that time, so the
  // catcher already moves while it turns.
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(400, mVehicle->GetHotPoint().x);
}

TEST_F(CatchObjectVehicleTest, ADragFollowsTheFingerAndStopsWithinTenPixelsOfIt) {
  Open();
  // The point 100, 100 lies outside both the catcher and the pad, so the move after it has no drag
  // to follow.
  Mouse(XM_MOUSE_DOWN, 100, 100);
  Mouse(XM_MOUSE_MOVE, 200, 100);
  EXPECT_EQ(0, mVehicle->IsMoving()) << "a touch off the catcher and the pad starts no drag";
  Mouse(XM_MOUSE_DOWN, 230, 240);  // on the catcher
  Mouse(XM_MOUSE_MOVE, 280, 240);
  EXPECT_EQ(1, mVehicle->mMoveRight);
  EXPECT_EQ(0, mVehicle->mMoveLeft);
  // Two frames of 15 pixels bring the catcher from 230 to 260, which leaves 20 to the finger at
  // 280.
  Frames(2, 0.1f);  // 30 pixels nearer
  Mouse(XM_MOUSE_MOVE, 280, 240);
  EXPECT_EQ(1, mVehicle->mMoveRight) << "20 pixels still";
  Frames(1, 0.1f);
  // At 275 the finger is 5 pixels away. The distance is judged when a move message arrives, so the
  // same point is sent again.
  Mouse(XM_MOUSE_MOVE, 280, 240);
  EXPECT_EQ(0, mVehicle->IsMoving()) << "within 10 pixels";
  EXPECT_FLOAT_EQ(275, mVehicle->GetHotPoint().x);
  Mouse(XM_MOUSE_UP, 280, 240);
  Mouse(XM_MOUSE_MOVE, 400, 240);
  EXPECT_EQ(0, mVehicle->IsMoving()) << "no drag after the touch up";
  Mouse(XM_MOUSE_DOWN, 20, 250);  // on the pad: the drag starts from the catcher
  // The finger at 20 is left of the catcher at 275, so the drag goes left even though the finger
  // has not moved since it came down.
  Mouse(XM_MOUSE_MOVE, 20, 250);
  EXPECT_EQ(1, mVehicle->mMoveLeft);
}

// A touch before the round, by the one rule of every game: put down under
// the tutorial card or in the countdown it is kept for "Go!", and so is a
// finger still held then (one put down on the card, whose page takes the
// touch, is seen only on the device), on the catcher or on the pad; a tap
// let go drags nothing, and a touch on a result card goes unheard.
TEST_F(CatchObjectVehicleTest, ATouchBeforeTheRoundIsKeptForGoAndAHeldFingerDragsFromWhereItRests) {
  Open();
  typedef MiniGameKeptInput K;
  const struct {
    const char* what;
    K::Phase phase;
    bool seen;  // the catcher got the touch down
    int x, y;
    bool held;    // still down at "Go!"
    int fingerX;  // where it then moves to
    int moves;    // +1 right, -1 left, 0 not at all
  } cases[] = {
      {"put on the catcher in the countdown and held", K::eWaiting, true, 230, 240, true, 300, 1},
      {"put on the pad under the tutorial card and held", K::eWaiting, false, 20, 250, true, 20, -1},
      {"put on the catcher under the tutorial card and held", K::eWaiting, false, 230, 240, true, 300, 1},
      {"tapped on the catcher in the countdown", K::eWaiting, true, 230, 240, false, 300, 0},
      {"tapped on the catcher on a result card", K::eNotPlaying, true, 230, 240, false, 300, 0},
  };
  // The device's state is set apart from the messages: a case with seen false puts the finger here
  // alone and sends the catcher no touch down.
  TouchScreen& device = InputManager::instance().getTouchScreen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends a drag left by the previous case, before the catcher is put back at its start.
    Mouse(XM_MOUSE_UP, 0, 0);
    mVehicle->RestoreStart();
    mVehicle->mPause = 1;
    mVehicle->SetInputPhase(c.phase);
    device.setTpData(TPData{c.x, c.y, true});
    device.update();
    if (c.seen) Mouse(XM_MOUSE_DOWN, static_cast<float>(c.x), static_cast<float>(c.y));
    // The tap is let go on the device alone, with no touch up message, so a catcher relying on
    // messages would still think the finger down.
    if (!c.held) {
      device.setTpData(TPData{c.x, c.y, false});
      device.update();
    }
    Frames(2, 0.1f);
    EXPECT_EQ(0, mVehicle->IsMoving()) << "still while paused";
    ASSERT_FLOAT_EQ(230, mVehicle->GetHotPoint().x);
    // The pause ends and the phase changes before StartPlay(), which takes up the finger that was
    // kept.
    mVehicle->mPause = 0;  // "Go!"
    mVehicle->SetInputPhase(K::ePlaying);
    mVehicle->StartPlay();
    if (c.held) {
      // A held finger moves on the device without a move message, so the drag has to follow the
      // device's position.
      device.setTpData(TPData{c.fingerX, c.y, true});
      device.update();
    }
    Frames(2, 0.1f);
    const float x = mVehicle->GetHotPoint().x;
    // One pixel either side of 230 counts as standing. Two frames at full speed cover 30 pixels,
    // so a real drag is well outside that margin.
    EXPECT_EQ(c.moves, x > 231 ? 1 : x < 229 ? -1 : 0) << x;
    // Lifts the finger and lets a frame pass, so that the next case does not begin with it still
    // down.
    device.setTpData(TPData{c.fingerX, c.y, false});
    device.update();
    Frames(1, 0.1f);
  }
}

TEST_F(CatchObjectVehicleTest, AKeyHeldDownOnThePausedCatcherSteersItOnceTheRoundRuns) {
  Open();
  mVehicle->mPause = 1;  // the countdown
  Key(XM_KEY_DOWN, 2);
  Frames(2, 0.1f);
  EXPECT_EQ(V::eAction_NormalRight, mVehicle->mCurAction) << "no turn while paused";
  EXPECT_FLOAT_EQ(230, mVehicle->GetHotPoint().x);
  mVehicle->mPause = 0;  // "Go!", the key still down
  // The held key takes effect in the first running frame without being pressed again: the turn
  // starts and the catcher moves 15 pixels, from 230 to 215.
  Frames(1, 0.1f);
  EXPECT_EQ(V::eAction_TurnR2L, mVehicle->mCurAction) << "the turn, then the move";
  EXPECT_FLOAT_EQ(215, mVehicle->GetHotPoint().x);
  Key(XM_KEY_UP, 2);
  mVehicle->mPause = 1;
  Key(XM_KEY_DOWN, 1);
  Key(XM_KEY_UP, 1);  // pressed and let go in a pause
  mVehicle->mPause = 0;
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(215, mVehicle->GetHotPoint().x) << "a key let go steers nothing";
}

TEST_F(CatchObjectVehicleTest, AStunnedCatcherStaysRefusesKeysAndStandsFacingTheSameWayAfterwards) {
  Open();
  Key(XM_KEY_DOWN, 2);
  RangeEnds();
  mVehicle->Stun_Set(0.5f);
  float const x = mVehicle->GetHotPoint().x;
  // Sets the wish to move by hand, so it is the stun and not a missing key that holds the catcher
  // still.
  mVehicle->mMoveLeft = 1;
  EXPECT_EQ(XUI_E_FAIL, Key(XM_KEY_DOWN, 1));
  EXPECT_EQ(XUI_E_FAIL, Key(XM_KEY_UP, 1));
  Frames(4, 0.1f);
  EXPECT_FLOAT_EQ(x, mVehicle->GetHotPoint().x);
  // Four frames used 0.4 of the 0.5 seconds and this one passes the end at 0.55. The time left
  // over is not turned into movement.
  Frames(1, 0.15f);
  EXPECT_FALSE(mVehicle->mStunTimer.IsRunning());
  EXPECT_EQ(V::eAction_NormalLeft, mVehicle->mCurAction);
  EXPECT_FLOAT_EQ(x, mVehicle->GetHotPoint().x) << "the stun's last frame moves nothing";
}

TEST_F(CatchObjectVehicleTest, ASpedUpCatcherMovesAtItsSecondSpeed) {
  Open();
  // Starts the speed-up directly for one second, so the second speed of 300 applies without any
  // item being caught.
  mVehicle->mSpeedUpTimer.Set(1.0f);
  Key(XM_KEY_DOWN, 1);
  Frames(2, 0.1f);
  EXPECT_NEAR(290, mVehicle->GetHotPoint().x, 0.01);
  Frames(10, 0.1f);
  // Two fast frames are already gone, so eight more of 30 pixels fill the second and the last two
  // go at 15, which ends near 560. No borders are given here, so the catcher runs on past the
  // scene's width of 480.
  EXPECT_NEAR(290 + 8 * 30 + 2 * 15, mVehicle->GetHotPoint().x, 0.5) << "back to 150 after a second";
}

}  // namespace
