/*
 * Checks how entities are made from records and how messages, scripts, motion tracks and timed
 * states then move, turn, animate and hide them. Tests take one of two paths: loadLevel followed
 * by entity(id), or makeEntity, which builds an entity from a record outside the level, so the
 * test has to step it by hand. The numbers lean on the fixture's level, where entity 4 is the
 * player at (60, 200), and on screens of 480 by 272. The sound tests add a mixer, tone files and a
 * sound list on top of the same fixture.
 */
#include "GE2D/GameObjects/XEntity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BaseFramework/StateMachine.h"
#include "GE2D/Controller/PlayerController.h"
#include "GE2D/Controller/SCDataManager.h"
#include "GE2D/GameObjects/DynamicTerrain.h"
#include "GE2D/Map/TerrainInfo.h"
#include "GE2D/MotionInstance.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2D/XGeneralRenderController.h"
#include "GE2D/XTriggerInitParams.h"
#include "GE2DTestSupport.h"
#include "GE2DWorldFixture.h"
#include "AudioSystem/WembSoundInterface.h"
#include "ConfigSystem/ConfigFile.h"
#include "RenderSystem/AnimationController.h"
#include "SoundTestSupport.h"

namespace {

typedef tMath::tVector<float, 2> Vec2;
typedef tMath::tVector<float, 3> Vec3;

class XEntityTest : public WorldFixture {
 protected:
  // An entity made outside a level from a record of the fixture's sprites.
  XEntity* makeEntity(const char* sprite, float x, float y, float z = 0) {
    XEntity* entity = static_cast<XEntity*>(mWorld->getObjectPool().CreateGameObject("XEntity"));
    entity->setWorld(mWorld.get());
    XEntityInitParams record;
    std::snprintf(record.spriteName, sizeof record.spriteName, "%s", sprite);
    record.x = x;
    record.y = y;
    record.z = z;
    // EXPECT and not ASSERT, because a function that returns a value cannot use the ASSERT macros.
    // A failure is reported here, but the entity is still handed back.
    EXPECT_EQ(entity->initialize(&record), 1);
    return entity;
  }
};

TEST_F(XEntityTest, OnlyAnEntityRecordWithASpriteMakesAnEntity) {
  XEntity entity;
  XTriggerInitParams trigger;
  // The kind of the record is examined and not only its presence: a trigger's record is refused
  // just like null or a sprite that cannot be found.
  EXPECT_EQ(entity.initialize(&trigger), 0);
  XEntityInitParams missing;
  std::snprintf(missing.spriteName, sizeof missing.spriteName, "purple");
  EXPECT_EQ(entity.initialize(&missing), 0);
  EXPECT_EQ(entity.initialize(nullptr), 0);
  EXPECT_NE(entity.getEntityState(), nullptr) << "the parts made before the refusal stay and go with it";
  EXPECT_EQ(entity.getOutlineAnimation(), -1);
}

TEST_F(XEntityTest, TheLevelsEntitiesStandWhereTheLevelPutsThem) {
  loadLevel();
  XEntity* blue = entity(3);
  ASSERT_NE(blue, nullptr);
  const Vec3 position = blue->getPosition();
  EXPECT_FLOAT_EQ(position.x, 240);
  EXPECT_FLOAT_EQ(position.y, 136);
  EXPECT_FLOAT_EQ(position.z, 3);
  // The index counts the level's depths from the highest down: 5 is 0, 3 is 1, 1 is 2 and 0 is 3.
  EXPECT_EQ(blue->getLayerIndex(), 1) << "layers 5, 3, 1, 0";
  EXPECT_EQ(blue->getOutlineAnimation(), 3);
  EXPECT_EQ(entity(1)->getOutlineAnimation(), XEntity::kNoOutline);
  EXPECT_EQ(blue->getDirection(), eDIR_Right);
  EXPECT_NE(dynamic_cast<DynamicTerrain*>(entity(5)), nullptr) << "made by its class name";
}

TEST_F(XEntityTest, OnLevelEntryOnlyThePlayerGetsAPlayerController) {
  loadLevel();
  for (int id = 1; id <= 5; ++id) {
    XController* controller = entity(id)->getController();
    if (id == 4)
      EXPECT_NE(dynamic_cast<PlayerController*>(controller), nullptr);
    else
      EXPECT_EQ(controller, nullptr) << id;
  }
  for (int id = 1; id <= 3; ++id) sendNow(entity(id), XGM_Notify_LevelEnter);
  EXPECT_EQ(entity(1)->getController(), nullptr) << "level entry gives a controller only to the player";
  // The camera settled on the player.
  const Vec2 camera = mWorld->getCameraPtr()->getPosition();
  EXPECT_NEAR(camera.x, 60, 1);
  EXPECT_NEAR(camera.y, 200, 1);
}

TEST_F(XEntityTest, AnUnorderedUpdateRectangleIsOrderedAndFollowsTheBoxCentre) {
  XEntity* entity = static_cast<XEntity*>(mWorld->getObjectPool().CreateGameObject("XEntity"));
  entity->setWorld(mWorld.get());
  XEntityInitParams record;
  std::snprintf(record.spriteName, sizeof record.spriteName, "red");
  record.x = 100;
  record.y = 50;
  record.UpdateRectleft = 300;
  record.UpdateRectright = -100;
  record.UpdateRecttop = 90;
  record.UpdateRectbottom = 10;
  ASSERT_EQ(entity->initialize(&record), 1);
  XUpdaterParams params = entity->getUpdaterParams();
  EXPECT_EQ(params.mActive, 1);
  // (-100, 10)-(300, 90) less (100, 50), around the centre (100, 50).
  EXPECT_FLOAT_EQ(params.mBox.min.x, -100);
  EXPECT_FLOAT_EQ(params.mBox.min.y, 10);
  EXPECT_FLOAT_EQ(params.mBox.max.x, 300);
  EXPECT_FLOAT_EQ(params.mBox.max.y, 90);
  entity->forceSetPosition(Vec3(1000, 500, 0));
  params = entity->getUpdaterParams();
  // The rectangle is kept relative to the box centre, as (-200, -40) to (200, 40). Around (1000,
  // 500) that gives 1000 - 200 = 800 on the left and 500 + 40 = 540 at the bottom.
  EXPECT_FLOAT_EQ(params.mBox.min.x, 800);
  EXPECT_FLOAT_EQ(params.mBox.max.y, 540);
}

TEST_F(XEntityTest, MotionsStartByTheirModeAndTheirKeysSteerTheEntity) {
  loadLevel();
  float time;
  int playing, flag;
  entity(4)->getMotion()->getStatus(time, playing, flag);
  EXPECT_EQ(playing, 0) << "mode 1 waits to be started";
  XEntity* looping = entity(5);
  ASSERT_NE(looping->getMotion(), nullptr);
  looping->getMotion()->getStatus(time, playing, flag);
  EXPECT_EQ(playing, 1) << "mode 0 plays at once";

  // The three steps add up to 0.1, 0.6 and 1.1 seconds, and each comes under another key:
  // animation 0, then a key below 0 that hides, then animation 1. The last key changes the
  // animation but does not show the entity again.
  looping->update(0.1f);
  EXPECT_EQ(looping->getModel().getCurrentAnimationID(), 0u);
  looping->update(0.5f);
  EXPECT_TRUE(looping->isHide()) << "a key below 0 hides";
  looping->update(0.5f);
  EXPECT_EQ(looping->getModel().getCurrentAnimationID(), 1u);
  EXPECT_TRUE(looping->isHide()) << "for good";
  EXPECT_EQ(looping->getDirection(), eDIR_Left) << "the track's event turned it";

  XEntityInitParams record;
  std::snprintf(record.spriteName, sizeof record.spriteName, "red");
  std::snprintf(record.motionName, sizeof record.motionName, "nowhere");
  XEntity plain;
  // A missing track does not refuse the entity, as a missing sprite would, so code that uses
  // getMotion has to expect null.
  EXPECT_EQ(plain.initialize(&record), 1);
  EXPECT_EQ(plain.getMotion(), nullptr) << "a track that does not load leaves no motion";
}

TEST_F(XEntityTest, DirectionsWaitForATimedStateAndPlainEntitiesRefuseStates) {
  XEntity* entity = makeEntity("red", 10, 10);
  StateMachine* state = entity->getEntityState();
  // setState asks whether the change is allowed, and a plain entity refuses; setStateForce skips
  // that question.
  EXPECT_EQ(state->setState(2, 0, 0, 0, 0, 0), 0) << "a plain entity allows no change";
  // State 2 is held for 0.5 seconds and then gives way to state 1. While that time runs
  // changeDirection returns 0 and changes nothing; the update of 0.6 seconds passes the end and
  // frees the direction.
  ASSERT_EQ(state->setStateForce(2, 0, 0.5f, 1, 0, 0), 1);
  EXPECT_EQ(entity->getModel().getCurrentAnimationID(), 0u) << "red has no animation 2";
  EXPECT_EQ(entity->changeDirection(eDIR_Left), 0);
  EXPECT_EQ(entity->getDirection(), eDIR_Right);
  state->updateMachine(0.6f);
  EXPECT_EQ(state->getCurrentState(), 1u);
  EXPECT_EQ(entity->changeDirection(eDIR_Left), 1);
  EXPECT_EQ(entity->getDirection(), eDIR_Left);

  // The blue sprite has animations 1 and 2: entering states 1 and 2 starts them.
  XEntity* blue = makeEntity("blue", 10, 10);
  blue->getEntityState()->setStateForce(2, 0, 0, 0, 0, 0);
  EXPECT_EQ(blue->getModel().getCurrentAnimationID(), 2u);
  // State 10 starts animation 1 in place of the 2 set above, which leaves a known animation
  // running for the check that state 7 does not touch it.
  blue->getEntityState()->setStateForce(10, 3, 0, 0, 0, 0);
  EXPECT_EQ(blue->getModel().getCurrentAnimationID(), 1u);
  blue->getEntityState()->setStateForce(7, 0, 0, 0, 0, 0);
  EXPECT_EQ(blue->getModel().getCurrentAnimationID(), 1u) << "other states keep the animation";
}

TEST_F(XEntityTest, ActionScriptMessagesPlayTheCommonScript) {
  loadLevel();
  XEntity* player = entity(4);
  // Both script numbers end in 203, so only the part above those digits tells the refused one from
  // the one that plays.
  sendNow(player, XGM_RunActionScript, 10203);
  EXPECT_EQ(player->getCmdNum(), 0) << "only script 0 is the common one";
  EXPECT_FALSE(player->isCmdExecuting());
  sendNow(player, XGM_RunActionScript, 203);
  EXPECT_EQ(player->getCmdNum(), 3);
  EXPECT_TRUE(player->isCmdExecuting());
  const auto& stack = static_cast<ScriptController*>(player->getController())->mScriptManager.getStack();
  EXPECT_EQ(stack.back().mGroup, 2) << "the next group to play is on top";
  // The first stop ends the running script; the second finds nothing to stop and says so with
  // false.
  EXPECT_TRUE(player->stopCommand());
  EXPECT_FALSE(player->stopCommand());
  EXPECT_FALSE(entity(1)->executeSCommonCommand(0, 1)) << "no controller";
}

TEST_F(XEntityTest, SetPositionMovesToDepthZeroAndTheCameraJumps) {
  loadLevel();
  XEntity* blue = entity(3);
  // The message carries no depth, and the entity leaves its depth 3 for 0, the last of the four
  // layers.
  sendNow(blue, XGM_SetPosition, 1000, 300);
  const Vec3 position = blue->getPosition();
  EXPECT_FLOAT_EQ(position.x, 1000);
  EXPECT_FLOAT_EQ(position.y, 300);
  EXPECT_FLOAT_EQ(position.z, 0);
  EXPECT_EQ(blue->getLayerIndex(), 3);
  // Cells are numbered 80 to a row: 1000 / 480 gives column 2 and 300 / 272 gives row 1, so 1 x 80
  // + 2 = 82.
  EXPECT_EQ(blue->getScreenCell(), 82);
  const Vec2 camera = mWorld->getCameraPtr()->getPosition();
  EXPECT_FLOAT_EQ(camera.x, 1000) << "not the player, yet the camera jumps";
  EXPECT_FLOAT_EQ(camera.y, 300);
}

TEST_F(XEntityTest, ATransmissionMovesToAnotherEntityAndTakesTheCamera) {
  loadLevel();
  XEntity* blue = entity(3);
  sendNow(blue, XGM_Transmission, 77);
  EXPECT_FLOAT_EQ(blue->getPosition().x, 240) << "no such entity: nothing";
  sendNow(blue, XGM_Transmission, 10);
  EXPECT_FLOAT_EQ(blue->getPosition().x, 240) << "no entity: nothing";
  sendNow(blue, XGM_Transmission, 5);
  EXPECT_FLOAT_EQ(blue->getPosition().x, 420);
  EXPECT_FLOAT_EQ(blue->getPosition().y, 60);
  const Vec2 camera = mWorld->getCameraPtr()->getPosition();
  EXPECT_NEAR(camera.x, 420, 1) << "a teleported entity takes the camera, player or not";
}

TEST_F(XEntityTest, TheSortDepthFollowsTheLayerOnlyWithZSortOn) {
  for (int zSort : {0, 1}) {
    loadLevel(zSort);
    // Fetched anew in each round, because a pointer from the round before belongs to the level
    // that was loaded then.
    XEntity* blue = entity(3);
    // The switch leads from depth 3 to depth 1 in 0 seconds and is carried out by the updates, so
    // the position reads 1 in both rounds. With sorting off, the render depth stays at the old 3.
    ASSERT_TRUE(blue->getLayerSwitcher().switchLayerByTime(3, 1, 0));
    blue->update(0.016f);
    blue->update(0.016f);
    EXPECT_FLOAT_EQ(blue->getPosition().z, 1);
    EXPECT_FLOAT_EQ(blue->getRenderParams().mDepth, zSort ? 1.0f : 3.0f) << "ZSortOn " << zSort;
  }
}

TEST_F(XEntityTest, ScreenCellsTruncateTowardZero) {
  struct Case {
    float x, y;
    // -100 / 480 is about -0.2; dropping the fraction gives column 0, where rounding down would
    // give -1. In the last case 300 / 272 gives row 1, and 1 x 80 + 0 = 80.
    int cell;
  } const cases[] = {{-100, 10, 0}, {10, 10, 0}, {500, 10, 1}, {10, 300, 80}};
  for (const Case& c : cases) {
    XEntity* entity = makeEntity("red", c.x, c.y);
    std::vector<int> cells;
    entity->getLocatedScreen(cells);
    EXPECT_EQ(cells, std::vector<int>{c.cell}) << c.x << ", " << c.y;
    EXPECT_EQ(entity->getScreenCell(), c.cell);
  }
}

TEST_F(XEntityTest, ThePlayerFocusesTheCameraOnlyWhileItFollows) {
  loadLevel();
  XCamera& camera = *mWorld->getCameraPtr();
  camera.setStaticMode();
  // A mark away from the player at (60, 200): if the player set the focus in static mode too, the
  // world's update would overwrite it.
  camera.setFocus(Vec2(5, 5));
  mWorld->update(0.016f);
  EXPECT_FLOAT_EQ(camera.getFocus().x, 5);
  camera.setFollowMode();
  mWorld->update(0.016f);
  EXPECT_FLOAT_EQ(camera.getFocus().x, 60);
  EXPECT_FLOAT_EQ(camera.getFocus().y, 200);
}

TEST_F(XEntityTest, DynamicTerrainIgnoresEveryMessageAndReportsNoContact) {
  loadLevel();
  auto* terrain = dynamic_cast<DynamicTerrain*>(entity(5));
  ASSERT_NE(terrain, nullptr);
  sendNow(terrain, XGM_SetPosition, 10, 10);
  sendNow(terrain, XGM_SetRenderMode, 4);
  EXPECT_FLOAT_EQ(terrain->getPosition().x, 420);
  EXPECT_EQ(terrain->getRenderController()->getRenderMode(), 0);
  const tMath::tAABB<float, 2> box(0, 0, 10, 10);
  // The 7s serve as a mark. Each of the four contact calls below answers 0 and leaves its output
  // as it was, so a caller must not take the output for a result after a 0.
  Vec2 out(7, 7);
  TerrainInfo info;
  Collision2DInput input{};
  Collision2DOutput output{};
  EXPECT_EQ(terrain->onSpecialGroudTest(box, &out), 0);
  EXPECT_EQ(terrain->getSpecialWallInfo(box, Vec2(1, 0), out), 0);
  EXPECT_EQ(terrain->getSpecialFloorInfo(box, &out, info), 0);
  EXPECT_EQ(terrain->dealSpecialCollision(box, input, &output), 0);
  EXPECT_FLOAT_EQ(out.x, 7) << "outputs untouched";
}

TEST_F(XEntityTest, MessagesChangeTheAnimationAndTheRenderMode) {
  XEntity* blue = makeEntity("blue", 10, 10);
  sendNow(blue, XGM_ChangeAnimation, 1);
  EXPECT_EQ(blue->getModel().getCurrentAnimationID(), 1u);
  sendNow(blue, XGM_SetRenderMode, 4, 99);
  EXPECT_EQ(blue->getRenderController()->getRenderMode(), 4);
  EXPECT_FLOAT_EQ(blue->getRenderController()->getRemainTime(), 1.0f) << "a second, whatever word 1 says";
  sendNow(blue, XGM_Debug, 1);
  EXPECT_EQ(blue->getModel().getCurrentAnimationID(), 1u);
}

TEST_F(XEntityTest, ScriptedActionsTranslateIntoCommands) {
  XEntity* entity = makeEntity("red", 10, 10);
  // The int tail is written in each case, so an action without floats still carries one word, and
  // the jump carries 1, 2 and then 3.
  auto command = [](int code, std::initializer_list<float> floats, int tail = 0) {
    ScriptCtrData data;
    data.mCode = code;
    for (float f : floats) data.mParams << f;
    data.mParams << tail;
    return data;
  };
  auto intCommand = [](int code, int value) {
    ScriptCtrData data;
    data.mCode = code;
    data.mParams << value;
    return data;
  };
  struct Case {
    ScriptCtrData data;
    bool done;
    int code;
  };
  const Case cases[] = {
      {command(eSCAction_NoAction, {}), true, 0},
      {command(eSCAction_Jump, {1, 2}, 3), false, 0x7FFF0003},  // done only in state 19
      {command(eSCAction_Stop, {0.5f}), true, 0x7FFF0000},
      {command(eSCAction_Wait, {}), false, 0x7FFF0001},
      {command(eSCAction_Resume, {}), false, 0},
      {intCommand(eSCAction_ChangeDir, eDIR_Up), true, 0},
      {intCommand(eSCAction_ChangeDir, eDIR_Left), true, 0},
  };
  for (const Case& c : cases) {
    XCtrCmd out;
    EXPECT_EQ(entity->SCActionCmd_translating(c.data, out), c.done) << c.data.mCode;
    EXPECT_EQ(out.mCode, c.code) << c.data.mCode;
  }
  EXPECT_EQ(entity->getDirection(), eDIR_Left) << "left and right turn; up does not";
  XCtrCmd jump;
  // State 19 has to be forced, because a plain entity refuses setState. The jump that was
  // unfinished in the table above is now done, and its parameters take 2 x 4 + 4 = 12 bytes.
  entity->getEntityState()->setStateForce(19, 0, 0, 0, 0, 0);
  EXPECT_TRUE(entity->SCActionCmd_translating(command(eSCAction_Jump, {1, 2}, 3), jump));
  EXPECT_EQ(jump.mParams.getCurPos(), 12) << "two floats and an int";

  XCtrCmd out;
  // A blink acts during the translation itself: the entity stands at 300 and has render mode 5
  // before any update runs.
  EXPECT_TRUE(entity->SCActionCmd_translating(command(eSCAction_Blink, {300, 40, 0}), out));
  EXPECT_FLOAT_EQ(entity->getPosition().x, 300);
  EXPECT_EQ(entity->getRenderController()->getRenderMode(), 5);
  EXPECT_TRUE(entity->SCActionCmd_translating(intCommand(14, 0), out));
  EXPECT_TRUE(entity->isHide());
  XCtrCmd move;
  EXPECT_FALSE(entity->SCMoveCmd_translating(intCommand(eSCMove_Idle, 0), move));
  EXPECT_EQ(move.mCode, 0x7FFF0000);
}

// Sound keys and bound sounds over the platform mixer: list entries 0 to 2
// are a 3-second tone, "click" a short one.
class XEntitySoundTest : public XEntityTest {
 protected:
  void SetUp() override {
    XEntityTest::SetUp();
    std::string error;
    ASSERT_TRUE(ZuliHost::AudioMixer::Get().Open("", error)) << error;
    SoundTest::WriteTone(mFolder / "long.wav", 3.0);
    SoundTest::WriteTone(mFolder / "short.wav", 0.1);
    // The order of the nodes fixes the list indices: zero, one and two are 0 to 2 and click is 3.
    // The first three share the long tone, so that it is still sounding when a test checks that it
    // was cut or kept.
    std::string list = "<SFXList>";
    for (const char* name : {"zero", "one", "two"})
      list += std::string("<SFXNode SFXName=\"") + name + "\"><SFXSample FileName=\"long.wav\"/></SFXNode>";
    list += "<SFXNode SFXName=\"click\"><SFXSample FileName=\"short.wav\"/></SFXNode></SFXList>";
    mFolder.write("list.xml", list);
    const std::string folder = mFolder.path() + "/";
    mFolder.write("config.xml", R"(<config><node name="Root" nodeType="childNode"><props nodeType="nodeProperty">
        <p name="StartBook" type="string" value="T"/></props></node>
      <node name="Book" nodeType="childNode"><node name="T" nodeType="childNode">
        <props nodeType="nodeProperty"><p name="SoundPath" type="string" value=")" +
                                    folder + R"("/><p name="SoundList" type="string" value=")" + folder +
                                    R"(list.xml"/></props></node></node></config>)");
    // sndInit is given no path, so the configuration that names the sound folder and the list has
    // to be in place before it runs.
    gConfigFile.release();
    ASSERT_TRUE(gConfigFile.load("config.xml"));
    WembSound::sndMute(false);
    WembSound::sndInit();
    ASSERT_TRUE(WembSound::sndIsInited());
  }
  void TearDown() override {
    XEntityTest::TearDown();
    // The sound system goes down before the configuration and the mixer it was started over. These
    // are shared by the whole test program, so whatever stayed open here would reach into the next
    // test.
    WembSound::sndUnInit();
    gConfigFile.release();
    ZuliHost::AudioMixer::Get().Close();
    ZuliHost::EventHub::Get().Reset();
  }
  // An entity outside the index steps by the world's frame time.
  void step(XEntity* entity, float dt) {
    mWorld->update(dt);
    entity->update(dt);
  }
  // Numbers of 0 and below count as no sound and are sorted out before the sound system is asked.
  static bool playing(int instance) { return instance > 0 && !WembSound::sndIsCurrentSoundFinished(instance); }
};

TEST_F(XEntitySoundTest, KeySoundsPlayOncePerAnimationAndTheStopKeyStopsThem) {
  XEntity* blue = makeEntity("blue", 100, 100);
  const anim2d::AnimationController& controller = *blue->getModel().getController();
  // The loop comes round to the key of animation 0 (sound 1).
  step(blue, 1.0f);
  // The number is copied, because the controller's field is overwritten when another animation's
  // key starts its sound.
  const int first = controller.mSoundInstance;
  ASSERT_TRUE(playing(first));
  EXPECT_EQ(blue->getBoundSound(), first);
  step(blue, 1.0f);
  EXPECT_EQ(controller.mSoundInstance, first) << "the same animation's key again does not restart it";
  EXPECT_TRUE(playing(first));

  // The sound key of animation 1 is met within its first 0.01 seconds, so a tiny step is enough
  // here, while animation 0 had to run for a full second to come round to its key.
  blue->getModel().startAnimation(1, 1, 0);
  step(blue, 0.01f);
  const int second = controller.mSoundInstance;
  EXPECT_NE(second, first);
  EXPECT_FALSE(playing(first)) << "another animation's key cuts the sound";
  EXPECT_TRUE(playing(second));

  blue->getModel().startAnimation(2, 1, 0);
  step(blue, 0.01f);
  EXPECT_FALSE(playing(second)) << "the stop key";
}

TEST_F(XEntitySoundTest, BoundEffectsWaitForTheRunningOneUnlessForced) {
  XEntity* red = makeEntity("red", 100, 100);
  EXPECT_FALSE(red->playBindSFX(nullptr, 0, 0, 0));
  EXPECT_FALSE(red->playBindSFX("nothing", 0, 0, 0)) << "not in the list";
  ASSERT_TRUE(red->playBindSFX("one", 0, 0, 0));
  const int first = red->getModel().getController()->mSoundInstance;
  EXPECT_FALSE(red->playBindSFX("two", 0, 0, 0)) << "still playing";
  EXPECT_EQ(red->getModel().getController()->mSoundInstance, first);
  // With the last three arguments at 0 a request gives way to a running sound; with them at 1 it
  // cuts that sound and takes its place.
  ASSERT_TRUE(red->playBindSFX("two", 1, 1, 1));
  EXPECT_FALSE(playing(first));
  red->stopBindSFX();
  EXPECT_FALSE(playing(red->getModel().getController()->mSoundInstance));

  // Index 3 is click, a tone of only 0.1 seconds, so the check has to follow the message at once.
  sendNow(red, XGM_BindSFXSound, 3);
  const int clicked = red->getModel().getController()->mSoundInstance;
  EXPECT_TRUE(playing(clicked)) << "by its list index";
}

}  // namespace
