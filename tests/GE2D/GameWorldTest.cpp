/*
 * Drives a world through level texts written to a temporary folder and checks its loader, maps,
 * message queue, run-time objects and script binding. The world creates the two object classes
 * defined here by the names in the level text; they keep the parameter record they were given, and
 * LevelThing also logs the messages it receives. RecordingWorld notes the message types that reach
 * its default handler. Time moves only through explicit update calls, so delays can be counted in
 * frames.
 */
#include "GE2D/XBaseGameWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Base/ScopedTempFolder.h"
#include "Base/Trace.h"
#include "ConfigSystem/ConfigFile.h"
#include "GE2D/Map/XMap.h"
#include "lua_tinker.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2D/XTriggerInitParams.h"
#include "GE2DTestSupport.h"
#include "Map/MapFileWriter.h"
#include "MessageService/MessageService.h"

// Keeps the record it was made from; a sprite named "fail" fails.
class LevelThing : public TypeInfoSupport<LevelThing, XObject, Tag_Concrete_Class> {
 public:
  int initialize(const XInitialParams* params) override {
    // The kind is checked before the downcast, because entity and trigger parameters arrive
    // through the same base type. Returning 0 makes the creation fail.
    if (!params || params->mKind != XInitialParams::eEntity) return 0;
    mRecord = *static_cast<const XEntityInitParams*>(params);
    return std::string(mRecord.spriteName) == "fail" ? 0 : 1;
  }
  bool dealMessage(const XGameMsg& msg) override {
    mSeen.push_back(msg.mType);
    // Logged for each message, so mWords and mSeen stay parallel; a message that had no word
    // written reads as 0.
    mWords.push_back(msg.read<int>(0));
    // Runs inside the delivery, which lets a test act at a moment when the world is still working
    // through its queue.
    if (mOnMessage) mOnMessage(msg);
    return mHandled;
  }
  XEntityInitParams mRecord;
  std::vector<unsigned> mSeen;
  std::vector<int> mWords;
  std::function<void(const XGameMsg&)> mOnMessage;
  // When false, the world treats the message as unhandled and passes it to its own default
  // handler.
  bool mHandled = true;
};
class LevelTrigger : public TypeInfoSupport<LevelTrigger, XObject, Tag_Concrete_Class> {
 public:
  int initialize(const XInitialParams* params) override {
    if (!params || params->mKind != XInitialParams::eTrigger) return 0;
    mRecord = *static_cast<const XTriggerInitParams*>(params);
    return 1;
  }
  XTriggerInitParams mRecord;
};
// A static member of a class template is instantiated only when something uses it, so these lines
// force the type info of both classes into being.
template TypeInfo TypeInfoSupport<LevelThing, XObject, Tag_Concrete_Class>::mTypeInfo;
template TypeInfo TypeInfoSupport<LevelTrigger, XObject, Tag_Concrete_Class>::mTypeInfo;

namespace {

class GameWorldTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { numberClasses(); }
  // The path is static and shared by all worlds. Setting it before each test keeps a folder chosen
  // through initPath in one test from leaking into the next.
  void SetUp() override { std::snprintf(XBaseGameWorld::mLevelFilePath, XBaseGameWorld::kPathSize, "Data/Levels"); }

  // Loads a level of that text; the traces it wrote.
  std::string load(const std::string& text, int* result = nullptr) {
    mFolder.write("Data/Levels/test.xml", text);
    // The trace mask is global: it is opened fully so that the captured text is complete, and put
    // back after the load.
    const unsigned saved = setTraceCategory(kTraceCategoryAll);
    testing::internal::CaptureStdout();
    const int loaded = mWorld->loadEntityFromXML("test.xml");
    const std::string traced = testing::internal::GetCapturedStdout();
    setTraceCategory(saved);
    if (result) *result = loaded;
    return traced;
  }
  LevelThing* thing(int entityId) const {
    // Gives null both for an id that is not in the table and for an object of another class, such
    // as a trigger that took over the id.
    return dynamic_cast<LevelThing*>(mWorld->getObjectIDFromEntityID(entityId).getObj(false));
  }
  LevelThing* make() { return static_cast<LevelThing*>(mWorld->getObjectPool().CreateGameObject("LevelThing")); }
  // A message for the receiver, posted with the delay; false when refused.
  bool post(const XObjectID& to, unsigned type, float delay, int word = 0) {
    XGameMsg* msg = nullptr;
    // On success the world hands out a slot of its queue, which is filled in afterwards; this
    // works because nothing is delivered before the next update.
    if (!mWorld->postMessage(&msg, delay)) return false;
    msg->mType = type;
    msg->mReceiver = to;
    msg->write(word);
    return true;
  }

  ScopedTempFolder mFolder{true};
  // Declared after the folder and therefore destroyed before it, so the world is gone by the time
  // the folder is cleaned up.
  std::unique_ptr<RecordingWorld> mWorld{new RecordingWorld};
};

std::string entity(const std::string& attributes) { return "<E typeName=\"LevelThing\" " + attributes + "/>"; }
std::string level(const std::string& entities, const std::string& triggers = "") {
  // Without triggers the whole section is left out rather than written empty.
  return "<Level><Entities>" + entities + "</Entities>" +
         (triggers.empty() ? "" : "<Triggers>" + triggers + "</Triggers>") + "</Level>";
}

TEST_F(GameWorldTest, AFreshWorldHasNoCellNoPlayerAndTheScreenAsItsView) {
  EXPECT_EQ(mWorld->getCurrentScreenCell(), -1);
  EXPECT_FALSE(isObjectIDValid(mWorld->getPlayerID()));
  const tMath::tAABB<float, 2>& view = mWorld->getViewFrustum();
  EXPECT_EQ(view.min.x, 0);
  EXPECT_EQ(view.min.y, 0);
  EXPECT_EQ(view.max.x, 480);
  EXPECT_EQ(view.max.y, 272);
  EXPECT_FALSE(mWorld->mEnabled) << "the message service never ticks the world's daemon";
  EXPECT_EQ(MessageService::instance().getMessagePublisher(mWorld->getMessageTypeID()), mWorld.get());

  // Before a level nothing is indexed, drawn or built.
  LevelThing* loose = make();
  EXPECT_EQ(mWorld->insertObject(loose->getObjID()), 0);
  mWorld->buildLevel();
  mWorld->render();
  EXPECT_EQ(mWorld->getCurrentScreenCell(), -1);
}

TEST_F(GameWorldTest, TheCameraCellTruncatesTowardZero) {
  // The numbers fit x / 480 + 80 * (y / 272) in integer division: 500, 10 gives 1 + 0, and 10, 300
  // gives 0 + 80. For x = -10 the quotient truncates to 0, where rounding down would give -1, so a
  // camera slightly left of the level still reports cell 0.
  struct Case {
    int x, y, cell;
  } const cases[] = {{240, 136, 0}, {500, 10, 1}, {10, 300, 80}, {-10, 10, 0}};
  XCamera& camera = *mWorld->getCameraPtr();
  // Static mode keeps update from moving the camera away from the position under test.
  camera.setStaticMode();
  for (const Case& c : cases) {
    camera.s_setCameraPosition(c.x, c.y);
    mWorld->update(0.0f);
    EXPECT_EQ(mWorld->getCurrentScreenCell(), c.cell) << c.x << ", " << c.y;
  }
}

TEST_F(GameWorldTest, CutScenesCountTheirEnds) {
  mWorld->TriggerCutScene(3);
  EXPECT_EQ(mWorld->isNeedCutScene(), 3);
  EXPECT_EQ(mWorld->getCurrentCutScene(), 0);
  // A 0 ends the scene and raises the count, even when no scene is running: after 3, 0, 0 the
  // request is 0 and the count is 2.
  mWorld->TriggerCutScene(0);
  mWorld->TriggerCutScene(0);
  EXPECT_EQ(mWorld->isNeedCutScene(), 0);
  EXPECT_EQ(mWorld->getCurrentCutScene(), 2);

  struct Arriving : XBaseGameWorld {
    int isPlayerArrive() override { return 1; }
  };
  // The fixture's world is destroyed first, so that two worlds never exist at once.
  mWorld.reset();
  Arriving arriving;
  EXPECT_EQ(arriving.isWinTheGame(), 1) << "winning follows the override";
}

// Six empty layers of 16 x 16 tiles: the background and five standard ones.
std::string emptyMap() {
  MapFileWriter m;
  m.layers.push_back(descOf(CompressedMap::eArrangeFull, 16, 16, 0, 0, 60));
  m.tiles.resize(16 * 16);
  for (int i = 0; i < 5; ++i) {
    // The offsets are the sizes of both arrays before this layer's data is appended. The first
    // standard layer starts at index 0 and tile 256, right after the background, and the second at
    // index 16 and tile 512.
    m.layers.push_back(descOf(CompressedMap::eArrangeStandard, 16, 16, uint32_t(m.index.size()),
                              uint32_t(m.tiles.size()), int16_t(10 * (i + 1))));
    for (uint16_t k = 0; k < 16; ++k) m.index.push_back(k);
    m.tiles.resize(m.tiles.size() + 16 * 16);
  }
  return m.file();
}

// Replaces the global configuration with one node holding the given properties. The function
// returns void because ASSERT_TRUE needs that; a failure leaves only this helper, and the calling
// test runs on.
void useConfig(const ScopedTempFolder& folder, const std::string& properties) {
  folder.write("config.xml", R"(<config><node name="Root" nodeType="childNode"><props nodeType="nodeProperty">)" +
                                 properties + "</props></node></config>");
  gConfigFile.release();
  ASSERT_TRUE(gConfigFile.load("config.xml"));
  gConfigFile.setCurrentPath("Root");
}

TEST_F(GameWorldTest, MapsOpenUnderTheLevelFolderAndAMissingKeyGivesTheDefaultFolder) {
  const unsigned saved = setTraceCategory(0);
  mFolder.write("Data/Levels/m.map", emptyMap());
  mFolder.write("Other/Place/o.map", emptyMap());
  EXPECT_EQ(mWorld->loadMap("m.map"), 1);
  EXPECT_NE(mWorld->getMap(), nullptr);
  // The file exists, but under Other/Place, while the level folder is still Data/Levels.
  EXPECT_EQ(mWorld->loadMap("o.map"), 0);
  EXPECT_EQ(mWorld->getMap(), nullptr) << "a failed load leaves no map";

  useConfig(mFolder, R"(<p name="LevelPath" type="string" value="Other/Place"/>)");
  // initPath takes the folder from the current configuration node, so useConfig has to run first.
  XBaseGameWorld::initPath();
  EXPECT_EQ(mWorld->loadMap("o.map"), 1);
  EXPECT_EQ(mWorld->loadMap("m.map"), 0);

  // Without the key the folder is the default, whatever a game before named:
  // neither the root nor the folder of the game that ran before.
  useConfig(mFolder, R"(<p name="Other" type="string" value="x"/>)");
  XBaseGameWorld::initPath();
  EXPECT_STREQ(XBaseGameWorld::mLevelFilePath, "Data/Levels");
  EXPECT_EQ(mWorld->loadMap("m.map"), 1);
  EXPECT_EQ(mWorld->loadMap("o.map"), 0);
  // The configuration is global as well and would otherwise stay loaded for later tests.
  gConfigFile.release();
  setTraceCategory(saved);
}

// Loading.

TEST_F(GameWorldTest, ThePlayerIsTheFirstOfTheHighestPriority) {
  // Priority 0 is no candidate, and a tie keeps the earlier entity: with 2, 5, 5 the second entity
  // wins, because the third is not higher.
  struct Case {
    std::vector<int> priorities;
    int player;  // entity id, 0 for none
  } const cases[] = {{{2, 5, 5}, 2},
                     {{0}, 0},
                     {{0, 1}, 2},
                     {{}, 0},
                     {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3}, 12}};  // no limit of ten candidates
  for (const Case& c : cases) {
    std::string entities;
    for (std::size_t i = 0; i < c.priorities.size(); ++i)
      entities +=
          entity("entityId=\"" + std::to_string(i + 1) + "\" isPlayer=\"" + std::to_string(c.priorities[i]) + "\"");
    // The ids start at 1 again in each case, so each needs a new world. The separate reset
    // destroys the old one first; reset(new ...) alone would construct the new world while the old
    // one still lived.
    mWorld.reset();
    mWorld.reset(new RecordingWorld);
    int result = 0;
    load(level(entities), &result);
    EXPECT_EQ(result, 1);
    if (c.player) {
      EXPECT_TRUE(isObjectIDEqual(mWorld->getPlayerID(), mWorld->getObjectIDFromEntityID(c.player)))
          << "player " << c.player;
    } else {
      EXPECT_FALSE(isObjectIDValid(mWorld->getPlayerID()));
    }
  }
}

TEST_F(GameWorldTest, EntitiesAndTriggersAreMadeByClassNameAndShareTheIdTable) {
  // The first E and the first T name no class, so the loader falls back to Adorning and XTrigger,
  // which cannot be made here. The traced positions show truncation toward zero: 12.7 becomes 12
  // and -3.9 becomes -3.
  const std::string traced =
      load(level("<E entityId=\"1\" initialPositionX=\"12.7\" initialPositionY=\"-3.9\"/>" + entity("entityId=\"2\"") +
                     entity("entityId=\"7\""),
                 "<T trigglerId=\"3\" initialPositionX=\"5\"/><T trigTypeName=\"LevelTrigger\" trigglerId=\"7\" "
                 "trigAreaStartX=\"10.9\" trigAreaStartY=\"-10.9\" trigAreaEndX=\"1e300\" trigAreaEndY=\"-1e300\"/>"));
  EXPECT_NE(traced.find("Create Entity Adorning Error, Position: 12, -3, 0"), std::string::npos) << traced;
  EXPECT_NE(traced.find("Create Triggers XTrigger Error, Position: 5, 0, 0"), std::string::npos) << traced;
  EXPECT_NE(thing(2), nullptr) << "loading goes on after an element it could not make";
  // An element that could not be made leaves no entry in the id table.
  EXPECT_EQ(mWorld->getObjectIDFromEntityID(1).mSlot, INVALID_OBJID.mSlot);

  auto* trigger = dynamic_cast<LevelTrigger*>(mWorld->getObjectIDFromEntityID(7).getObj(false));
  ASSERT_NE(trigger, nullptr) << "the trigger, made after the entities, takes the shared id";
  EXPECT_EQ(trigger->mRecord.trigAreaStartX, 10);
  EXPECT_EQ(trigger->mRecord.trigAreaStartY, -10);
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // before the cast.
  EXPECT_EQ(trigger->mRecord.trigAreaEndX, INT_MAX) << "beyond the int range saturates";
  EXPECT_EQ(trigger->mRecord.trigAreaEndY, INT_MIN);
  EXPECT_EQ(trigger->getWorld(), mWorld.get());
}

TEST_F(GameWorldTest, DirectionsBecomeTheirBit) {
  // A direction d from 1 to 4 becomes 1 << (d - 1), so 3 gives 4. Values outside are limited
  // first: 7 counts as 4 and gives 8, -5 counts as 1 and gives 1. Zero is the exception: it counts
  // as 3 and gives 4 instead of being raised to 1.
  const int given[] = {0, 1, 2, 3, 4, 7, -5};
  const int flags[] = {4, 1, 2, 4, 8, 8, 1};
  std::string entities;
  for (int i = 0; i < 7; ++i)
    entities += entity("entityId=\"" + std::to_string(i) + "\" initialDirection=\"" + std::to_string(given[i]) + "\"");
  entities += entity("entityId=\"7\"");
  load(level(entities));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(thing(i)->mRecord.directionFlags, flags[i]) << given[i];
  EXPECT_EQ(thing(7)->mRecord.directionFlags, 4) << "absent reads as 0";
}

TEST_F(GameWorldTest, OutsideTextsAndNumbersAreReadSafely) {
  const std::string longName(40, 'k');
  const std::string traced = load(level(
      entity("entityId=\"99999999999\" spriteName=\"" + longName + "\" initialPositionX=\"2\" param1=\"12.75\"") +
      entity("entityId=\"2\" initialPositionX=\"1e300\" isPlayer=\"9\"") +
      entity("entityId=\"3\" initialPositionY=\"nan\"") + entity("entityId=\"4\" Zoffset=\"abc\" param2=\"x7\"")));
  LevelThing* saturated = thing(INT_MAX);
  ASSERT_NE(saturated, nullptr) << "an id beyond the int range saturates";
  // Of the 40 characters the first 31 are kept; the cut is traced, but the entity is still made.
  EXPECT_EQ(std::string(saturated->mRecord.spriteName), std::string(31, 'k'));
  EXPECT_NE(traced.find("spriteName is longer than 31 characters"), std::string::npos) << traced;
  EXPECT_EQ(saturated->mRecord.param1, 12);
  EXPECT_EQ(thing(2), nullptr) << "a position that is not finite skips the element";
  EXPECT_EQ(thing(3), nullptr);
  EXPECT_NE(traced.find("Entity 2 of class LevelThing has no finite position"), std::string::npos) << traced;
  EXPECT_FALSE(isObjectIDValid(mWorld->getPlayerID())) << "a skipped element is no candidate";
  ASSERT_NE(thing(4), nullptr);
  // Text that does not begin with a number reads as 0, even when digits follow as in x7.
  EXPECT_EQ(thing(4)->mRecord.Zoffset, 0);
  EXPECT_EQ(thing(4)->mRecord.param2, 0);
}

TEST_F(GameWorldTest, AFailingInitialisationLeavesNothing) {
  load(level(entity("entityId=\"1\" spriteName=\"fail\" isPlayer=\"9\"") + entity("entityId=\"2\" isPlayer=\"1\"")));
  EXPECT_EQ(mWorld->getObjectIDFromEntityID(1).mSlot, INVALID_OBJID.mSlot);
  EXPECT_TRUE(isObjectIDEqual(mWorld->getPlayerID(), mWorld->getObjectIDFromEntityID(2)));
  unsigned live = 0;
  // Free places in the pool can show up as null, so only real objects are counted. A count of 1
  // proves that the failed object left the pool too, not just the id table.
  for (XObject* object : mWorld->getObjectPool()) live += object != nullptr;
  EXPECT_EQ(live, 1u);
}

TEST_F(GameWorldTest, UnreadableLevelsGiveZeroAndAnEmptyIndex) {
  // Starts at 1 so that the 0 expected below must come from the load.
  int result = 1;
  load("<Level><Entities>", &result);
  EXPECT_EQ(result, 0);
  // A failed load still leaves an entity manager behind, so callers may go on using the world.
  ASSERT_NE(mWorld->getEntityManager(), nullptr);
  EXPECT_EQ(mWorld->getObjectPool().size(), 0u);
  EXPECT_EQ(mWorld->loadEntityFromXML("missing.xml"), 0);
  load("<Level/>", &result);
  EXPECT_EQ(result, 1) << "a level without sections is a level";
}

TEST_F(GameWorldTest, RunTimeObjectsTakeIdsPastTheLevelsAndJoinTheIndex) {
  load(level(entity("entityId=\"1\"") + entity("entityId=\"2\"") + entity("entityId=\"3\"")));
  mWorld->buildLevel();
  XObject* made = mWorld->createDynamicObject(tMath::tAABB<float, 2>(10, 20, 30, 40), "LevelThing", "s", 8);
  ASSERT_NE(made, nullptr);
  auto* record = &static_cast<LevelThing*>(made)->mRecord;
  // The level's ids end at 3, so the first run-time id is 3 * 65536 = 196608, far above them.
  EXPECT_EQ(record->entityId, 3 * 65536);
  EXPECT_EQ(mWorld->getObjectIDFromEntityID(3 * 65536).mSlot, made->getObjID().mSlot);
  // The box supplies both position and update rectangle: its minimum x of 10 becomes x, its
  // maximum y of 40 the bottom.
  EXPECT_EQ(record->x, 10);
  EXPECT_EQ(record->UpdateRectbottom, 40);
  EXPECT_EQ(record->directionFlags, 8);
  // An unknown class and a failing initialisation both give null, so a caller has to check the
  // result.
  EXPECT_EQ(mWorld->createDynamicObject(tMath::tAABB<float, 2>(), "NoSuchClass", "s", 4), nullptr);
  EXPECT_EQ(mWorld->createDynamicObject(tMath::tAABB<float, 2>(), "LevelThing", "fail", 4), nullptr);
}

TEST_F(GameWorldTest, ThePlayerIsSetOnlyToAnotherLiveObject) {
  load(level(entity("entityId=\"1\" isPlayer=\"1\"") + entity("entityId=\"2\"")));
  LevelThing* first = thing(1);
  // Drops whatever loading sent, so that the list shows only what setPlayer sends.
  first->mSeen.clear();
  EXPECT_FALSE(mWorld->setPlayer(1, true)) << "the current player";
  EXPECT_TRUE(first->mSeen.empty()) << "and nothing sent";
  // No object has this id; the refusal leaves the current player in place.
  EXPECT_FALSE(mWorld->setPlayer(42, true));
  EXPECT_TRUE(isObjectIDEqual(mWorld->getPlayerID(), first->getObjID()));
  // Not an entity: refused, but kept as the player.
  EXPECT_FALSE(mWorld->setPlayer(2, true));
  EXPECT_TRUE(isObjectIDEqual(mWorld->getPlayerID(), thing(2)->getObjID()));
  EXPECT_TRUE(first->mSeen.empty());
}

// Messages.

TEST_F(GameWorldTest, MessagesArriveAtTheNextUpdateNewestFirst) {
  LevelThing* receiver = make();
  for (int word = 1; word <= 3; ++word) ASSERT_TRUE(post(receiver->getObjID(), XGM_Notify_LevelEnter, 0, word));
  EXPECT_TRUE(receiver->mWords.empty()) << "never before the next update";
  mWorld->update(0.016f);
  // Posted as 1, 2, 3 and delivered as 3, 2, 1: messages that are due in the same update must not
  // depend on the order of posting.
  EXPECT_EQ(receiver->mWords, (std::vector<int>{3, 2, 1}));

  receiver->mWords.clear();
  ASSERT_TRUE(post(receiver->getObjID(), XGM_Notify_LevelEnter, 0.5f, 9));
  // Two steps add up to 0.4 s, short of the delay of 0.5 s; the third makes it 0.6 s.
  mWorld->update(0.2f);
  mWorld->update(0.2f);
  EXPECT_TRUE(receiver->mWords.empty());
  mWorld->pause();
  mWorld->update(0.2f);
  EXPECT_EQ(receiver->mWords, std::vector<int>{9}) << "at the third frame of 0.2 s, also while paused";
}

TEST_F(GameWorldTest, AHundredMessagesWaitAtMostAndNoneArePostedDuringDelivery) {
  LevelThing* receiver = make();
  // The 99 messages with a long delay and the one due at once fill the queue, so a single short
  // update frees exactly one slot.
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(post(receiver->getObjID(), XGM_Wait, 10.0f, 7));
  ASSERT_TRUE(post(receiver->getObjID(), XGM_Wait, 0.0f));
  EXPECT_FALSE(post(receiver->getObjID(), XGM_Wait, 0.0f)) << "the 101st";
  bool replied = true;
  // The hook holds references to locals of this test and posts from within the delivery, when the
  // queue takes nothing new.
  receiver->mOnMessage = [&](const XGameMsg&) {
    XGameMsg* reply = nullptr;
    replied = mWorld->postMessage(&reply, 0) != 0;
    EXPECT_EQ(reply, nullptr) << "the out argument stays";
  };
  mWorld->update(0.016f);
  EXPECT_FALSE(replied) << "a post from dealMessage is refused";
  receiver->mOnMessage = nullptr;
  EXPECT_TRUE(post(receiver->getObjID(), XGM_Wait, 0.0f)) << "a delivery freed a slot";

  // A fresh message is blank whatever its slot held.
  mWorld->flush();
  XGameMsg* msg = nullptr;
  ASSERT_TRUE(mWorld->postMessage(&msg, 0));
  EXPECT_EQ(msg->mType, unsigned(XGM_UnDefine));
  EXPECT_EQ(msg->mData.getCurPos(), 0);
  // The waiting messages carried the word 7, which would show up here if a reused slot were not
  // cleared.
  EXPECT_EQ(msg->read<int>(0), 0);
  EXPECT_FALSE(isObjectIDValid(msg->mReceiver));
}

TEST_F(GameWorldTest, WorldTypesSkipTheReceiverAndUnhandledOnesFallThrough) {
  LevelThing* receiver = make();
  ASSERT_TRUE(post(receiver->getObjID(), XGM_SetPlayer, 0));
  mWorld->update(0.016f);
  EXPECT_TRUE(receiver->mSeen.empty()) << "type 8 never reaches the receiver";
  // A world-level type goes to the world's default handler although the message names a valid
  // receiver.
  EXPECT_EQ(mWorld->mDefault, std::vector<unsigned>{XGM_SetPlayer});

  mWorld->mDefault.clear();
  ASSERT_TRUE(post(receiver->getObjID(), XGM_Notify_LevelEnter, 0));
  mWorld->update(0.016f);
  EXPECT_EQ(receiver->mSeen, std::vector<unsigned>{XGM_Notify_LevelEnter});
  EXPECT_TRUE(mWorld->mDefault.empty()) << "handled by the receiver";

  receiver->mHandled = false;
  receiver->getObjID().removeObj();
  ASSERT_TRUE(post(receiver->getObjID(), XGM_Notify_LevelEnter, 0));
  ASSERT_TRUE(post(INVALID_OBJID, XGM_Debug, 0));
  mWorld->update(0.016f);
  EXPECT_EQ(receiver->mSeen.size(), 2u) << "a removed receiver still hears";
  // Newest first again: the message without a receiver was posted last and comes before the one
  // that the receiver declined.
  EXPECT_EQ(mWorld->mDefault, (std::vector<unsigned>{XGM_Debug, XGM_Notify_LevelEnter}));
}

TEST_F(GameWorldTest, ScriptsReachTheWorldAndItsCamera) {
  lua_State* L = ScriptManager::instance().getBaseState();
  // lua_tinker chooses the script class by the static C++ type, so the pointer is passed as the
  // base class and not as RecordingWorld.
  lua_tinker::set(L, "world", static_cast<XBaseGameWorld*>(mWorld.get()));
  EXPECT_EQ(runLua("world:pause()"), "");
  EXPECT_TRUE(mWorld->isPaused());
  EXPECT_EQ(runLua("assert(world:isPaused()) world:resume() world:enablePlayerInput(false)"), "");
  EXPECT_FALSE(mWorld->isPaused());
  EXPECT_FALSE(mWorld->isPlayerInputEnable());
  // A call with a dot passes no object; the binding reports this as an error text that runLua
  // returns, where success gives an empty string.
  EXPECT_NE(runLua("world.pause()").find("no class at first argument. (forgot ':' expression ?)"), std::string::npos);
  EXPECT_EQ(runLua("local camera = world:getCamera() assert(camera ~= nil)"
                   " assert(not world:setPlayer(5, true))"
                   " assert(world:getPlayerID():getEntity() == nil)"
                   " assert(eDIR_LeftDown == 9 and eCCMD_Interaction == 0x7FFF0002 and eCCMD_GoRightDown == 0x1100)"),
            "");
  // The script state outlives this test's world, so the global is cleared to leave no dangling
  // pointer behind.
  lua_pushnil(L);
  lua_setglobal(L, "world");
}

}  // namespace
