// A tow-truck run drawn frame by frame into the pbuffer: each action shows
// its own colour, so the pictures tell the runner's state.
#include <gtest/gtest.h>

#include "Base/InputMessage.h"
#include "BaseFramework/StateMachine.h"
#include "GE2D/GameObjects/XTrigger.h"
#include "MiniGames/Chase/BreakAbleObject.h"
#include "MiniGames/Chase/ChaseFixture.h"
#include "MiniGames/Chase/CrossObject.h"
#include "MiniGames/Chase/Dog.h"
#include "MiniGames/Chase/Invincible.h"
#include "MiniGames/Chase/Ruxen.h"

namespace {

const float kFrame = 1.0f / 60;

class ChaseRunTest : public ChaseFixture {
 protected:
  void SetUp() override {
    ChaseFixture::SetUp();
    configure(intKey("GameLength", 400) + floatKey("TotalTime", 30));
    twoLanes();
    mRunner = runner<Ruxen>("Ruxen", "ruxen", 100, 0);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      beginTestFrame();
      mWorld->update(kFrame);
      mWorld->render();
    }
  }
  // The runner's centre on the screen.
  Rgba centre() const { return at(mRunner->getAABB()); }
  // The centre of a box on the screen.
  Rgba at(const anim2d::AnimBox& box) const {
    const Frame frame;
    const tMath::tAABB<float, 2>& view = mWorld->getViewFrustum();
    const int x = static_cast<int>((box.mMinX + box.mMaxX) / 2 - view.min.x);
    const int y = static_cast<int>((box.mMinY + box.mMaxY) / 2 - view.min.y);
    if (x < 0 || y < 0 || x >= 480 || y >= 272) {
      ADD_FAILURE() << "off the screen: " << x << ", " << y;
      return Rgba{-1, -1, -1, -1};
    }
    return frame.at(x, y);
  }
  static bool is(const Rgba& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  }
  Ruxen* mRunner = nullptr;
};

TEST_F(ChaseRunTest, TheRunnerRunsDodgesTurnsInvincibleAndStopsAtTheFinish) {
  frames(30);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "running, action 0";
  EXPECT_GT(mRunner->getPosition().x, 100 + 30 * 50 * kFrame - 1);

  InputMessage touch{};
  touch.type = InputMessage::eTouchHit;
  world().InputMsgHandler(touch);
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 0, 255)) << "to the front lane, action 3";
  frames(40);
  EXPECT_EQ(mRunner->getLayerIndex(), 1);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "running again: the ended dodge action's last key is not kept";

  mRunner->setInvincible(true);
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 255, 255)) << "the overlay over the fast run";
  frames(70);
  EXPECT_TRUE(is(centre(), 0, 255, 0)) << "the second is over";

  for (int i = 0; i < 400 && !world().isPlayerArrive(); ++i) frames(1);
  ASSERT_TRUE(world().isPlayerArrive());
  const float stopped = mRunner->getPosition().x;
  frames(10);
  EXPECT_FLOAT_EQ(mRunner->getPosition().x, stopped) << "the ended world holds still";
  EXPECT_FALSE(world().isTimeUp());
}

// In its lane: a power-up at 200, a breakable crate at 300 and a crossing
// obstacle at 700 (sprite "obstacle": action 0 green, 1 red; "item" the
// same colours).
TEST_F(ChaseRunTest, TheRunnerTakesThePowerUpBreaksTheCrateAndIsBumpedAtTheCross) {
  configure(intKey("GameLength", 2000) + floatKey("TotalTime", 30));
  twoLanes();
  mRunner = runner<Ruxen>("Ruxen", "ruxen", 100, 0);
  Invincible* star = add<Invincible>("Invincible", "item", 200, 240 - 16, 1.0f);
  BreakAbleObject* crate = add<BreakAbleObject>("BreakAbleObject", "obstacle", 300, 240 - 16, 1.0f);
  CrossObject* cross = add<CrossObject>("CrossObject", "obstacle", 700, 240 - 16, 1.0f, nullptr, 6);
  ASSERT_TRUE(star && crate && cross);
  frames(20);  // the camera has come to the runner
  const anim2d::AnimBox crateBox = crate->getAABB();
  EXPECT_TRUE(is(at(crateBox), 0, 255, 0)) << "the crate waits in its action 0";
  const Rgba ground = at(anim2d::AnimBox{crateBox.mMinX, crateBox.mMinY - 60, crateBox.mMaxX, crateBox.mMaxY - 60});

  for (int i = 0; i < 120 && star->getState() == 0; ++i) frames(1);
  ASSERT_EQ(star->getState(), 1);
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 255, 255)) << "invincible: the overlay over the fast run";
  EXPECT_TRUE(mRunner->isOnSpeedUp());

  for (int i = 0; i < 60 && crate->getModel().getCurrentAnimationID() != 1; ++i) frames(1);
  ASSERT_EQ(crate->getModel().getCurrentAnimationID(), 1u);
  EXPECT_NE(mRunner->getEntityState()->getCurrentState(), 11u) << "broken on the way, not bumped";
  EXPECT_TRUE(is(at(crate->getAABB()), 255, 0, 0)) << "the crate's action 1";
  frames(35);
  EXPECT_FALSE(crate->isValid());
  const Rgba bare = at(crateBox);
  EXPECT_TRUE(is(bare, ground.r, ground.g, ground.b)) << "bare ground where the crate stood";

  for (int i = 0; i < 240 && mRunner->getEntityState()->getCurrentState() != 11; ++i) frames(1);
  ASSERT_EQ(mRunner->getEntityState()->getCurrentState(), 11u) << "bumped at the cross once no longer invincible";
  frames(1);
  EXPECT_TRUE(is(centre(), 255, 0, 0)) << "the bump, action 1";
  EXPECT_TRUE(is(at(cross->getAABB()), 255, 0, 0)) << "the cross's action 1";
  EXPECT_TRUE(cross->isValid()) << "a cross stays";
}

// The dog (actions 7 the jump, 8 the air, 9 the landing, 1 the hit) jumps on
// a touch and is knocked down by a crossing obstacle of parameter 3 at 500.
TEST_F(ChaseRunTest, TheDogJumpsOnATouchLandsAndIsKnockedDownAtTheCross) {
  configure(intKey("GameLength", 2000) + floatKey("TotalTime", 30) + floatKey("JumpSpeedY", -300) +
            floatKey("Gravity", 900));
  twoLanes();
  Dog* dog = runner<Dog>("Dog", "dog", 100, 0);
  CrossObject* water = add<CrossObject>("CrossObject", "obstacle", 500, 240 - 16, 1.0f, nullptr, 3);
  ASSERT_TRUE(dog && water);
  frames(30);
  EXPECT_TRUE(is(at(dog->getAABB()), 0, 255, 0)) << "running";

  InputMessage touch{};
  touch.type = InputMessage::eTouchHit;
  world().InputMsgHandler(touch);
  frames(2);
  EXPECT_TRUE(is(at(dog->getAABB()), 0, 255, 128)) << "the jump, action 7";
  EXPECT_LT(dog->getAABB().mMaxY, 240) << "off the floor";
  frames(20);
  EXPECT_EQ(dog->getPhysicsStateID(), 0) << "in the air";
  EXPECT_TRUE(is(at(dog->getAABB()), 128, 128, 128)) << "the air, action 8";
  for (int i = 0; i < 60 && dog->getEntityState()->getCurrentState() != Dog::kLandState; ++i) frames(1);
  ASSERT_EQ(dog->getEntityState()->getCurrentState(), Dog::kLandState);
  frames(1);
  const Rgba landing = at(dog->getAABB());
  EXPECT_TRUE(is(landing, 128, 64, 0)) << "the landing, action 9: " << landing.r << " " << landing.g << " "
                                       << landing.b;
  frames(20);
  EXPECT_TRUE(is(at(dog->getAABB()), 0, 255, 0)) << "running again";

  for (int i = 0; i < 300 && dog->getEntityState()->getCurrentState() != 11; ++i) frames(1);
  ASSERT_EQ(dog->getEntityState()->getCurrentState(), 11u);
  EXPECT_EQ(dog->getEntityState()->getCurrentParam(), 3u);
  frames(1);
  EXPECT_TRUE(is(at(dog->getAABB()), 255, 0, 0)) << "knocked down, action 1";
}

// A dog knocked down at a cross (parameter 2) gets up against it, its
// collided speed a crawl, or short of it when a negative collided speed
// carries it back, and stands there, never knocked down again; a touch
// once it is up, on the first frame or a second later, jumps it forward
// over the cross at its run speed (the title's).
TEST_F(ChaseRunTest, ADogUpAgainAfterAKnockDownAtACrossJumpsForwardOverIt) {
  struct Case {
    float collided;
    int framesUp;
  };
  for (const Case c : {Case{0.5f, 0}, Case{-100, 60}}) {
    SCOPED_TRACE(c.collided);
    configure(intKey("GameLength", 2000) + floatKey("TotalTime", 30) + floatKey("JumpSpeedY", -360) +
              floatKey("Gravity", 600));
    twoLanes();
    Dog* dog = runner<Dog>("Dog", "dog", 100, 0);
    CrossObject* stone = add<CrossObject>("CrossObject", "obstacle", 300, 240 - 16, 1.0f, nullptr, 2);
    ASSERT_TRUE(dog && stone);
    dog->mColliedSpeedReduce = c.collided;
    dog->mRunSpeed = 120;
    StateMachine& states = *dog->getEntityState();
    for (int i = 0; i < 200 && states.getCurrentState() != 11; ++i) frames(1);
    ASSERT_EQ(states.getCurrentState(), 11u) << "knocked down at the cross";
    for (int i = 0; i < 60 && states.getCurrentState() == 11; ++i) frames(1);
    const float up = dog->getAABB().mMinX;
    frames(c.framesUp);
    ASSERT_EQ(states.getCurrentState(), 2u) << "up";
    EXPECT_FLOAT_EQ(dog->getAABB().mMinX, up) << "held where it got up";

    InputMessage touch{};
    touch.type = InputMessage::eTouchHit;
    world().InputMsgHandler(touch);
    EXPECT_EQ(states.getCurrentState(), Dog::kJumpState);
    EXPECT_FLOAT_EQ(dog->mVelocityX, 120) << "the run speed, not the collided one";
    bool knocked = false;
    for (int i = 0; i < 90; ++i) {
      frames(1);
      knocked = knocked || states.getCurrentState() == 11;
    }
    EXPECT_FALSE(knocked);
    EXPECT_GT(dog->getAABB().mMinX, stone->getAABB().mMaxX) << "past the cross";
    EXPECT_EQ(dog->getPhysicsStateID(), 1) << "on the floor again";
  }
}

// A level file with every chase class, some of its records odd (a missing
// sprite, effect or track, a parameter that names no action, an update
// rectangle past the grid, a negative effect action), loaded as a world
// loads it and run and drawn for 300 frames.
TEST_F(ChaseRunTest, ALevelFileOfEveryChaseClassLoadsRunsAndDraws) {
  configure(intKey("GameLength", 900) + floatKey("TotalTime", 30) + floatKey("JumpSpeedY", -300) +
            floatKey("Gravity", 900));
  const char* entities[] = {
      R"(typeName="Dog" spriteName="dog" initialPositionX="100" isPlayer="1")",
      R"(typeName="CrossObject" spriteName="obstacle" initialPositionX="300" param1="3" param3="effect" param2="-4")",
      R"(typeName="CrossObject" spriteName="obstacle" initialPositionX="360" param1="-1" param3="no_such_effect")",
      R"(typeName="BreakAbleObject" spriteName="obstacle" initialPositionX="420" motionName="loop")",
      R"(typeName="CrouchObject" spriteName="obstacle" initialPositionX="480" motionName="wait" UpdateRectleft="-1e30" UpdateRectright="1e30")",
      R"(typeName="CrouchObject" spriteName="obstacle" initialPositionX="540" motionName="no_such_track")",
      R"(typeName="Invincible" spriteName="item" initialPositionX="600" param3="effect" param2="1")",
      R"(typeName="SpeedUp" spriteName="item" initialPositionX="650" param3="effect")",
      R"(typeName="PomberlyLetter" spriteName="letter" initialPositionX="700")",
      R"(typeName="PomberlyLetter" spriteName="no_such_sprite" initialPositionX="750")",
      R"(typeName="Invincible" spriteName="no_such_sprite" initialPositionX="800")",
  };
  std::string level = "<Level ZSortOn=\"1\"><Entities>";
  int id = 1;
  for (const char* e : entities)
    level += std::string("<E ") + e + " entityId=\"" + std::to_string(id++) +
             "\" initialPositionY=\"224\" initialPositionZ=\"1\" UpdateRecttop=\"-272\" UpdateRectbottom=\"272\"/>";
  level += "</Entities></Level>";
  makeWorld(group(1, rect(0, 240, 4000, 272)) + group(0, rect(0, 240, 4000, 272)), 0, level);
  Dog* dog = XObjectID(mWorld->getPlayerID()).getTypedObj2<Dog>();
  ASSERT_NE(dog, nullptr) << "the level's player";
  frames(300);
  EXPECT_NEAR(dog->getAABB().mMaxX, 300 - 16, 3) << "the dog ran up to the first cross, which holds it";
}

// A level's trigger sends the start message to the crouch bar as the truck
// runs in: the bar's waiting track moves it then, not before.
TEST_F(ChaseRunTest, ALevelTriggerStartsTheCrouchBarsWaitingTrack) {
  // The level names the trigger class only; this links it in.
  static_cast<void>(&XTrigger::mTypeInfo);
  const std::string area =
      R"( initialPositionY="224" initialPositionZ="0" UpdateRectleft="-480" UpdateRecttop="-272" UpdateRectright="480" UpdateRectbottom="272"/>)";
  const std::string level =
      "<Level ZSortOn=\"1\"><Entities>"
      R"(<Entity typeName="Ruxen" spriteName="ruxen" entityId="1" isPlayer="5" initialPositionX="100")" +
      area +
      R"(<Entity typeName="CrouchObject" spriteName="obstacle" entityId="5" motionName="wait" initialPositionX="600")" +
      area +
      "</Entities><Triggers>"
      R"(<Trigger trigTypeName="XTrigger" trigglerId="11" trigToEntityID="5" initialPositionX="300" initialPositionY="0" initialPositionZ="0" trigAreaStartX="300" trigAreaStartY="-272" trigAreaEndX="340" trigAreaEndY="544" trigInCommand="XGM_StartMotion" trigTotalCnt="1"/>)"
      "</Triggers></Level>";
  makeWorld(group(1, rect(0, 240, 4000, 272)) + group(0, rect(0, 240, 4000, 272)), 0, level);
  XEntity* bar = XObjectID(mWorld->getObjectIDFromEntityID(5)).getTypedObj2<XEntity>();
  XEntity* truck = XObjectID(mWorld->getPlayerID()).getTypedObj2<XEntity>();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(truck, nullptr);
  const float y = bar->getPosition().y;
  for (int i = 0; i < 600 && truck->getAABB().mMaxX < 290; ++i) frames(1);
  EXPECT_FLOAT_EQ(bar->getPosition().y, y) << "waiting";
  frames(90);
  EXPECT_NEAR(bar->getPosition().y, y + 40, 0.5f) << "the whole track, 40 units in its second";
}

}  // namespace
