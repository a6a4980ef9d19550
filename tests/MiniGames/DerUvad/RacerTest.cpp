/*
 * Drives the two racers, Quernelle and DoubleDog, through a small two-lane world frame by frame
 * and checks what each frame leaves in their state, state parameter, sprite action, speed and
 * position. SetUp builds the lanes, the tests put racers and obstacles on them, and frames()
 * advances the world, with pad input where steering matters. States are compared by number: 2 is
 * running, 11 the bump, 10 the lane change, 27 the sped-up run. Durations are checked from both
 * sides, with one frame count that falls short of an action's length and one that passes it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Base/Trace.h"
#include "BaseFramework/FSMMachine.h"
#include "GE2D/BaseObject/XObjectLua.h"
#include "GE2D/BaseObject/XObjectPool.h"
#include "GE2D/GameObjects/AllLayerBlockObject.h"
#include "GE2D/GameObjects/BlockObject.h"
#include "MiniGames/Chase/Ruxen.h"
#include "MiniGames/DerUvad/DerUvadBlockObject.h"
#include "MiniGames/DerUvad/DoubleDog.h"
#include "MiniGames/DerUvad/Quernelle.h"
#include "MiniGames/DerUvad/RacerFixture.h"
#include "ScriptManager/ScriptManager.h"
#include "lua_tinker.h"

namespace {

typedef tMath::tVector<float, 3> Vec3;

// Bits of the pad word given to Input. The names do not give the racing direction: for the dog 0x1
// steers right and 0x2 left, while 0x8 is up and 0x4 is down, toward the front lane.
const uint32_t kPadUp = 0x1, kPadDown = 0x2, kPadRight = 0x4, kPadLeft = 0x8;

// A racer whose physics states a test can see.
class SeenQuernelle : public Quernelle {
 public:
  int physicsState() const {
    // No current state gives -1, which matches neither 0 (in the air) nor 1 (on the ground), so a
    // check cannot pass before the machine has entered a state.
    const FSMState* current = mpPhysicsMachine->getCurrentState();
    return current ? current->getStateID() : -1;
  }
};

class RacerTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    twoLanes();
  }
  // The value a Lua chunk leaves in the global "r" as text.
  static std::string lua(const std::string& chunk) {
    // The chunk runs in the script manager's base state, the same one setGlobal writes to, so a
    // chunk can use the handles a test has set there.
    lua_State* L = ScriptManager::instance().getBaseState();
    if (luaL_dostring(L, chunk.c_str()) != 0) {
      // The message is copied before the pop, since Lua may free a string once it is off the
      // stack. Returning it as the value makes a failing chunk show its reason in the comparison,
      // instead of the "r" an earlier chunk left behind.
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + error;
    }
    lua_getglobal(L, "r");
    const char* text = lua_tostring(L, -1);
    // lua_tostring gives null for anything but a string or a number, booleans included. That is
    // why the chunks below wrap their results in tostring().
    const std::string value = text ? text : "nil";
    lua_pop(L, 1);
    return value;
  }
  static void setGlobal(const char* name, const XObjectID& id) {
    lua_tinker::set(ScriptManager::instance().getBaseState(), name, id);
  }
};

TEST_F(RacerTest, TheRacersAreCharactersOfTheirOwnKindReachedByTheirLuaGetters) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  DoubleDog* dog = add<DoubleDog>("DoubleDog", "doubledog", 200, 224, 1.0f);
  DerUvadBlockObject* block = add<DerUvadBlockObject>("DerUvadBlockObject", "raceblock", 300, 224, 1.0f);
  ASSERT_TRUE(quernelle && dog && block);

  // Registered under the character, not the chase runner: no chase item or
  // chase lookup takes a racer.
  EXPECT_EQ(Quernelle::mTypeInfo.getBase(), &XCharacter::mTypeInfo);
  EXPECT_EQ(DoubleDog::mTypeInfo.getBase(), &XCharacter::mTypeInfo);
  EXPECT_EQ(DerUvadBlockObject::mTypeInfo.getBase(), &BlockObject::mTypeInfo);
  EXPECT_TRUE(quernelle->isKindOfByTypeInfo(&XCharacter::mTypeInfo));
  EXPECT_FALSE(quernelle->isKindOfByTypeInfo(&ChaseRunner::mTypeInfo));
  EXPECT_FALSE(quernelle->isKindOfByTypeInfo(&Ruxen::mTypeInfo));
  EXPECT_EQ(quernelle->getObjID().getTypedObj2<ChaseRunner>(), nullptr);

  // Starts as a non-null value that is no object, so the check on "out" proves that the lookup
  // wrote it.
  Quernelle* out = reinterpret_cast<Quernelle*>(1);
  EXPECT_EQ(quernelle->getObjID().getTypedObj<Quernelle>(out, true), quernelle);
  EXPECT_EQ(out, quernelle);
  // "out" still holds quernelle here: a lookup of the wrong kind must clear it as well as return
  // null.
  EXPECT_EQ(dog->getObjID().getTypedObj<Quernelle>(out, true), nullptr);
  EXPECT_EQ(out, nullptr);
  // A handle naming the owner of a pool that does not exist is no racer.
  const XObjectID ownerOfNoPool = {31000, XObjectID::kOwnerSlot};
  EXPECT_EQ(ownerOfNoPool.getTypedObj<Quernelle>(out, true), nullptr);

  setGlobal("q", quernelle->getObjID());
  setGlobal("d", dog->getObjID());
  setGlobal("b", block->getObjID());
  struct Case {
    const char* chunk;
    const char* value;
  };
  const Case cases[] = {
      {"r = tostring(q:getQuernelle() ~= nil)", "true"},
      {"r = tostring(d:getQuernelle())", "nil"},
      {"r = tostring(b:getQuernelle())", "nil"},
      {"r = tostring(d:getDoubleDog() ~= nil)", "true"},
      {"r = tostring(q:getDoubleDog())", "nil"},
      {"r = tostring(b:getDerUvadBlockObject() ~= nil)", "true"},
      {"r = tostring(q:getDerUvadBlockObject())", "nil"},
      {"r = tostring(q:getRuxen())", "nil"},
      {"r = tostring(q:getQuernelle():crouchEnable(true))", "true"},
      {"r = tostring(d:getDoubleDog():crouchEnable(true))", "true"},
  };
  // The rows run in order, and the last two change the racers by making them crouch. The state
  // check after the loop depends on that.
  for (const Case& c : cases) EXPECT_EQ(lua(c.chunk), c.value) << c.chunk;
  EXPECT_EQ(state(quernelle), 5u) << "crouching";
}

TEST_F(RacerTest, SixStarsMakeQuernelleInvincibleAndFastAndTheCountStartsOver) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  frames(2);
  struct Case {
    int stars;        // picked in this row
    int count;        // the count after them
    bool invincible;  // and whether it is invincible
  };
  // The rows add up on one racer: 5, 6, 7 and 11 stars in all. The count returns to 0 at the
  // sixth, so 11 stars leave 5.
  const Case cases[] = {
      {5, 5, false},
      {1, 0, true},  // the sixth
      {1, 1, true},  // the seventh counts as 1, while still invincible
      {4, 5, true},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < c.stars; ++i) quernelle->pickStar();
    EXPECT_EQ(quernelle->getStarCount(), c.count);
    EXPECT_EQ(quernelle->isInvincible(), c.invincible) << c.count;
  }
  EXPECT_EQ(state(quernelle), 27u);
  EXPECT_TRUE(quernelle->isOnSpeedUp());
  EXPECT_TRUE(quernelle->getInvincibleModel()->isPlaying());
  EXPECT_TRUE(quernelle->getSpeedUpModel()->isPlaying());
  frames(70);
  EXPECT_FALSE(quernelle->isInvincible()) << "a second of it";
  // The count stood at 5 when the invincibility ran out, so this one star is the sixth. Had the
  // stars picked while invincible been ignored, the count would have been 0 and this star would
  // only make it 1.
  quernelle->pickStar();
  EXPECT_TRUE(quernelle->isInvincible()) << "the star picked while invincible counted";
}

TEST_F(RacerTest, AnItemMessageScoresNothingAndOnlyRestoresTheDodgeFlag) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  // Starting from both values shows that the message sets the flag to true, rather than toggling
  // it or leaving it alone.
  for (bool flag : {false, true}) {
    quernelle->setDodgeState(flag);
    sendNow(quernelle, XGM_GotItem);
    EXPECT_TRUE(quernelle->isSuccessDodge());
  }
}

TEST_F(RacerTest, TheDogsSpeedFollowsItsSteering) {
  DoubleDog* dog = racer<DoubleDog>("DoubleDog", "doubledog", 100, 0);
  ASSERT_NE(dog, nullptr);
  frames(2);
  struct Case {
    uint32_t pad;
    unsigned state;
    float speed;  // negative: the speed before the frame is kept
  };
  // One dog runs through all rows, so each starts from the speed the row before left. The rows
  // without input bring it back to kRun. Up comes straight after left, so the speed it keeps is
  // kSlow; down comes after a row without input and keeps kRun.
  const Case cases[] = {
      {0, 2, kRun},      {kPadUp, 27, kFast},   // the pad's 0x1 steers right
      {0, 2, kRun},      {kPadDown, 1, kSlow},  // 0x2 left
      {kPadLeft, 1, -1},                        // up only: no speed change (no lane behind)
      {0, 2, kRun},      {kPadRight, 1, -1},    // down only: it changes lanes at the kept speed
  };
  for (const Case& c : cases) {
    // Read before the frame, because the rows with a negative speed expect exactly this value
    // afterwards.
    const float before = dog->mVelocityX;
    frames(1, Input{c.pad});
    EXPECT_FLOAT_EQ(dog->mVelocityX, c.speed < 0 ? before : c.speed) << c.pad;
    if (c.speed >= 0) EXPECT_EQ(state(dog), c.state) << c.pad;
  }
  EXPECT_EQ(state(dog), 10u) << "down took it toward the front lane";
  EXPECT_EQ(param(dog), 1u);
  EXPECT_EQ(action(dog), 5u);

  // Gives the lane change time to end before the dog is sped up. Left alone would then give kSlow.
  frames(60);
  dog->setSpeedUp(true);
  frames(1, Input{kPadDown});
  EXPECT_FLOAT_EQ(dog->mVelocityX, kInvincibleRun) << "sped up wins over steering";
}

TEST_F(RacerTest, ABlockBumpsTheDogIntoTheActionItsParameterNames) {
  DoubleDog* dog = racer<DoubleDog>("DoubleDog", "doubledog", 100, 0);
  // The final 3 is the block's parameter. It comes back below as the parameter of the bump state
  // and as the sprite action played.
  BlockObject* block = add<BlockObject>("BlockObject", "crate", 150, 224, 1.0f, nullptr, 3);
  // Stops at the first bumped frame, so the frames counted below start from the bump itself. The
  // limit of 60 keeps a missed bump from looping forever.
  for (int i = 0; i < 60 && state(dog) != 11; ++i) frames(1);
  ASSERT_EQ(state(dog), 11u);
  block->setValid(false);  // out of the way, so that it bumps only once
  EXPECT_EQ(param(dog), 3u);
  EXPECT_EQ(action(dog), 3u);
  frames(1);
  EXPECT_FLOAT_EQ(dog->mVelocityX, 0.5f) << "kept: the bump factor itself is the speed";
  // With the single frame above this makes 33 frames, still short of 0.6 s; the 4 after it make
  // 37, just past it.
  frames(32);
  EXPECT_EQ(state(dog), 11u) << "action 3 lasts 0.6 s";
  frames(4);
  EXPECT_EQ(state(dog), 2u);
  EXPECT_EQ(action(dog), 1u) << "running again";
}

TEST_F(RacerTest, ABlockParameterNamingNoActionBumpsNothingAndSaysSo) {
  DoubleDog* dog = racer<DoubleDog>("DoubleDog", "doubledog", 100, 0);
  add<BlockObject>("BlockObject", "crate", 150, 224, 1.0f, nullptr, 40);
  testing::internal::CaptureStdout();
  frames(60);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(state(dog), 11u);
  EXPECT_NE(out.find("parameter 40 names no sprite action"), std::string::npos) << out;
}

TEST_F(RacerTest, TheDogsLevelSpriteLoopsAtItsSideAndAMissingOneIsLeftOut) {
  // The dog is built by hand here because param3, the name of its level sprite, must be in the
  // record before initialize gets it.
  XEntityInitParams entry = record("doubledog", 100, 224, 1.0f);
  std::snprintf(entry.param3, sizeof entry.param3, "dogbadge");
  DoubleDog* dog = new DoubleDog;
  mWorld->getObjectPool().add(dog);
  dog->setWorld(mWorld.get());
  ASSERT_EQ(dog->initialize(&entry), 1);
  mWorld->insertObject(dog->getObjID());
  mWorld->setPlayerID(dog->getObjID(), false);
  ASSERT_NE(dog->getLevelModel(), nullptr);
  // Longer than the sprite's 0.25 s action, so it can only still be playing if it was started
  // again.
  frames(20);
  EXPECT_FLOAT_EQ(dog->getLevelModel()->mPosition.x, dog->getPosition().x + dog->getModel().mZOffsetRatio.x);
  EXPECT_FLOAT_EQ(dog->getLevelModel()->mPosition.z, 1.0f);
  EXPECT_TRUE(dog->getLevelModel()->isPlaying()) << "its 0.25 s action started again";

  std::snprintf(entry.param3, sizeof entry.param3, "no-such-sprite");
  DoubleDog* bare = add<DoubleDog>("DoubleDog", "doubledog", 300, 224, 1.0f);
  DoubleDog second;
  second.setWorld(mWorld.get());
  // A sprite that cannot be found does not fail the racer: initialize still returns 1, and only
  // the level model stays null.
  EXPECT_EQ(second.initialize(&entry), 1);
  EXPECT_EQ(second.getLevelModel(), nullptr);
  EXPECT_EQ(bare->getLevelModel(), nullptr);
}

TEST_F(RacerTest, ARacingObstacleBumpsQuernelleFromAnySideUnlessItIsInvincible) {
  struct Case {
    const char* className;
    float blockY;  // 224: in its way; 192: it runs along the obstacle's top edge
    bool invincible;
    bool bumped;
  };
  // A plain BlockObject does not bump Quernelle, though the same class bumps the dog in the tests
  // above.
  const Case cases[] = {
      {"DerUvadBlockObject", 224, false, true},     {"AllLayerBlockObject", 224, false, true},
      {"DerUvadBlockObject", 192 + 1, false, true},  // from above too: no push comparison
      {"BlockObject", 224, false, false},           {"DerUvadBlockObject", 224, true, false},
  };
  for (const Case& c : cases) {
    twoLanes();
    Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
    BlockObject* block = add<BlockObject>(c.className, "raceblock", 160, c.blockY, 1.0f);
    if (c.invincible) quernelle->setInvincible(true), quernelle->setSpeedUp(true);
    testing::internal::CaptureStdout();
    bool bumped = false;
    // Ends at the bump, or runs all 60 frames for the rows that expect none, so that those racers
    // have had the time to reach the obstacle.
    for (int i = 0; i < 60 && !bumped; ++i) {
      frames(1);
      bumped = state(quernelle) == 11;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(bumped, c.bumped) << c.className << " " << c.blockY;
    EXPECT_EQ(out.find("setStateForce"), std::string::npos) << "a diagnostic, silent by default: " << out;
    if (c.invincible) EXPECT_FLOAT_EQ(quernelle->mVelocityX, 2 * kRun) << "keeps its speed";
    if (!bumped) continue;
    block->setValid(false);  // out of the way, so that it bumps only once
    EXPECT_EQ(param(quernelle), Quernelle::kBumpParam);
    EXPECT_EQ(action(quernelle), 1u);
    // 21 frames fall short of 0.4 s, and the 4 after them pass it.
    frames(21);
    EXPECT_EQ(state(quernelle), 11u) << "action 1 lasts 0.4 s";
    frames(4);
    EXPECT_EQ(state(quernelle), 2u);
  }
}

TEST_F(RacerTest, TheBumpDiagnosticIsATraceOfItsOwnCategory) {
  Quernelle* quernelle = racer<Quernelle>("Quernelle", "quernelle", 100, 0);
  add<DerUvadBlockObject>("DerUvadBlockObject", "raceblock", 160, 224, 1.0f);
  const unsigned saved = getTraceCategoryMask();
  setTraceCategoryMask(kTraceCategoryAll);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 60 && state(quernelle) != 11; ++i) frames(1);
  const std::string out = testing::internal::GetCapturedStdout();
  // The mask is shared by the whole process, so it is put back before the check, and the tests
  // that expect silence are not affected.
  setTraceCategoryMask(saved);
  EXPECT_NE(out.find("mHost->getEntityState()->setStateForce"), std::string::npos) << out;
}

TEST_F(RacerTest, InTheAirQuernelleFallsAt800AndLandsOnlyWhenNotRising) {
  SeenQuernelle* racer = adopt(new SeenQuernelle, "quernelle", 100, 100, 1.0f);
  mWorld->setPlayerID(racer->getObjID(), false);
  frames(2);  // the machine's first frame only enters its default, the ground
  ASSERT_EQ(racer->physicsState(), 0) << "nothing under it";
  const float y = racer->getPosition().y, vy = racer->mVelocityY;
  frames(1);
  EXPECT_NEAR(racer->mVelocityY - vy, 800 * kFrame, 1e-3) << "its \"Gravity\" is not used";
  // The step uses the velocity after gravity was added, not the one before. Y grows downward, so a
  // falling racer has a positive mVelocityY.
  EXPECT_NEAR(racer->getPosition().y - y, racer->mVelocityY * kFrame, 1e-3);
  for (int i = 0; i < 60 && racer->physicsState() == 0; ++i) frames(1);
  EXPECT_EQ(racer->physicsState(), 1) << "landed: the road lies within this frame's fall";
  EXPECT_GE(racer->mVelocityY, 0);
  frames(30);
  EXPECT_EQ(racer->physicsState(), 1);
  EXPECT_NEAR(racer->getAABB().mMaxY, 240, 1.5f) << "on the road";

  // Thrown up from the road: it stays in the air while it rises, though the
  // road is under it.
  racer->mVelocityY = -200;
  // Set when a ground state is seen before any airborne frame, meaning that the throw was
  // cancelled by the road still under the racer.
  bool landedRising = false;
  int airborne = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    if (racer->physicsState() == 0)
      ++airborne;
    else if (airborne == 0)
      landedRising = true;
    if (airborne && racer->physicsState() == 1) break;
  }
  EXPECT_FALSE(landedRising);
  // Thrown at 200 against 800, it rises for 200 / 800 = 0.25 s and falls for as long, about 30
  // frames. The bound of 20 leaves room for whole frames.
  EXPECT_GE(airborne, 20) << "up and down again at 800: half a second";
  EXPECT_EQ(racer->physicsState(), 1);
}

}  // namespace
