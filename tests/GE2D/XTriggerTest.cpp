/*
 * Runs triggers inside a loaded world and checks when they fire, whom they watch and address, and
 * what they save. Each test writes a level with a player, a message-recording target, a walker and
 * its own trigger, then moves an entity and steps the world. Commands travel as game messages from
 * the trigger to the target, whose record the tests read back as a list of first parameters.
 * Loading replaces the world, so raw object pointers hold only until the next load.
 */
#include "GE2D/GameObjects/XTrigger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GE2D/GameObjects/XBindEventTrigger.h"
#include "GE2D/GameObjects/XBindTrigger.h"
#include "GE2D/GameObjects/XEntity.h"
#include "GE2D/XBaseGameWorld.h"
#include "GE2DWorldFixture.h"

// Records the game messages it is sent.
class TriggerTarget : public TypeInfoSupport<TriggerTarget, XObject, Tag_Concrete_Class> {
 public:
  struct Seen {
    unsigned type;
    int p1, p2;
    std::string text;
  };
  int initialize(const XInitialParams*) override { return 1; }
  // The two filtered types are left out so that the record holds only what a trigger sends. The
  // payload is read as an int at byte 0, an int at byte 4 and a string from byte 8.
  bool dealMessage(const XGameMsg& msg) override {
    if (msg.mType != XGM_Notify_PlayerIDChanged && msg.mType != XGM_Notify_LevelEnter)
      mSeen.push_back(Seen{msg.mType, msg.read<int>(0), msg.read<int>(4), msg.readString(8)});
    return true;
  }
  std::vector<Seen> mSeen;
};
// An entity that moves by a step each frame, as its states would move it.
class Walker : public TypeInfoSupport<Walker, XEntity, Tag_Concrete_Class> {
 public:
  // The base step runs first, then both x edges shift by the same amount, so the box keeps its
  // width.
  void postCollision() override {
    XEntity::postCollision();
    mCurrentBox.mMinX += mStep;
    mCurrentBox.mMaxX += mStep;
  }
  float mStep = 0;
};
// Explicit instantiation makes sure each type's static record is defined and initialised, even
// though nothing else here names it.
template TypeInfo TypeInfoSupport<TriggerTarget, XObject, Tag_Concrete_Class>::mTypeInfo;
template TypeInfo TypeInfoSupport<Walker, XEntity, Tag_Concrete_Class>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 3> Vec3;

class XTriggerTest : public WorldFixture {
 protected:
  // A level of the player (entity 1, red, 32 x 32 about its position, at
  // (100, 100) on layer z 0), the target (2), a walker (3, green) and the
  // triggers given, over the fixture's terrain.
  void load(const std::string& triggers, const std::string& extra = "") {
    mFolder.write("Data/Levels/T.xml",
                  "<Level ZSortOn=\"0\"><Entities>"
                  "<E typeName=\"XEntity\" spriteName=\"red\" entityId=\"1\" isPlayer=\"1\" initialPositionX=\"100\""
                  " initialPositionY=\"100\" UpdateRectright=\"480\" UpdateRectbottom=\"272\"/>"
                  "<E typeName=\"TriggerTarget\" entityId=\"2\"/>"
                  "<E typeName=\"Walker\" spriteName=\"green\" entityId=\"3\" initialPositionX=\"400\""
                  " initialPositionY=\"100\" UpdateRectright=\"480\" UpdateRectbottom=\"272\"/>" +
                      extra + "</Entities><Triggers>" + triggers + "</Triggers></Level>");
    mFolder.write("Data/Levels/T_Game.xml", ScopedTempFolder::read(mFolder / "Data/Levels/Level1_Game.xml"));
    // The old world is destroyed before the next is built. A single reset with the new pointer
    // would build the second one first, and two worlds would exist at once.
    mWorld.reset();
    // mWorld owns the world; mRecording is only a typed view of it and changes with each load.
    mWorld.reset(mRecording = new RecordingWorld);
    // Tracing is silent while the level loads, and the earlier category comes back before
    // buildLevel.
    const unsigned saved = setTraceCategory(0);
    ASSERT_EQ(mWorld->loadTerrainFromXML("T.xml"), 1);
    ASSERT_EQ(mWorld->loadEntityFromXML("T.xml"), 1);
    setTraceCategory(saved);
    mWorld->buildLevel();
    XCamera& camera = *mWorld->getCameraPtr();
    camera.setStaticMode();
    camera.s_setCameraPosition(240, 136);
  }
  // An area of (280, 180)-(320, 220), sending the in- and out-command to the target.
  static std::string trigger(const std::string& attributes, const char* type = "XTrigger") {
    // The start corner is given as the larger one, so the trigger has to sort its corners. The
    // in-command carries 1 and the out-command 0, so a target record of {1, 0} reads as one entry
    // and one exit. No target is named here: a caller that wants messages at entity 2 must pass
    // trigToEntityID.
    return std::string("<T trigTypeName=\"") + type +
           "\" trigglerId=\"10\" trigAreaStartX=\"320\" trigAreaStartY=\"220\" trigAreaEndX=\"280\""
           " trigAreaEndY=\"180\" trigInCommand=\"XGM_ChangeAnimation\" trigInParam1=\"1\""
           " trigOutCommand=\"XGM_ChangeAnimation\" trigOutParam1=\"0\" " +
           attributes + "/>";
  }
  XEntity* player() const { return entity(1); }
  // Looked up by entity id on each call, so the accessors stay right after a test loads a second
  // level.
  TriggerTarget* target() const { return mWorld->getObjectIDFromEntityID(2).getTypedObj2<TriggerTarget>(); }
  Walker* walker() const { return mWorld->getObjectIDFromEntityID(3).getTypedObj2<Walker>(); }
  XTrigger* theTrigger() const { return mWorld->getObjectIDFromEntityID(10).getTypedObj2<XTrigger>(); }
  void frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) mWorld->update(dt);
  }
  // The player at x, y, with two frames to test and deliver.
  void playerTo(float x, float y = 200, float z = 0) {
    // One frame alone is not enough for the target's record: the move is tested in the first and
    // the command may arrive in the next.
    player()->forceSetPosition(Vec3(x, y, z));
    frames(2);
  }
  std::vector<int> targetWords() const {
    std::vector<int> words;
    for (const TriggerTarget::Seen& seen : target()->mSeen) words.push_back(seen.p1);
    return words;
  }

  RecordingWorld* mRecording = nullptr;
};

TEST_F(XTriggerTest, AOneShotFiresInAndOutOnceAndAnUnlimitedOneEveryPass) {
  struct Case {
    int total;
    std::vector<int> words;
  } const cases[] = {{1, {1, 0}}, {0, {1, 0, 1, 0, 1, 0}}, {2, {1, 0, 1, 0}}};
  // The limit counts entries together with their exits: a total of 1 still yields both 1 and 0,
  // and 2 yields two pairs over the three passes. Zero means no limit.
  for (const Case& c : cases) {
    load(trigger("trigToEntityID=\"2\" trigTotalCnt=\"" + std::to_string(c.total) + "\""));
    for (int pass = 0; pass < 3; ++pass) {
      // At x 300 the 32-wide box spans 284 to 316, inside the area; at 100 it spans 84 to 116,
      // well to the left.
      playerTo(300);
      playerTo(100);
    }
    EXPECT_EQ(targetWords(), c.words) << "total " << c.total;
    EXPECT_EQ(target()->mSeen[0].type, unsigned(XGM_ChangeAnimation));
  }
}

TEST_F(XTriggerTest, DelaysHoldTheCommandButAScriptLaunchGoesAtOnce) {
  load(trigger("trigToEntityID=\"2\" delayIn=\"0.5\""));
  player()->forceSetPosition(Vec3(300, 200, 0));
  // This frame notices the entry. Three more make 0.375 s, short of the 0.5 s delay, and the next
  // reaches 0.5 exactly, since 0.125 has no rounding error in binary.
  frames(1, 0.125f);
  frames(3, 0.125f);
  EXPECT_TRUE(target()->mSeen.empty()) << "0.375 s after the entry";
  frames(1, 0.125f);
  EXPECT_EQ(targetWords(), std::vector<int>{1});

  load(
      "<T trigglerId=\"10\" trigAreaStartX=\"280\" trigAreaStartY=\"180\" trigAreaEndX=\"320\" trigAreaEndY=\"220\""
      " trigInCommand=\"XGM_LaunchScript\" delayIn=\"3\"/>");
  // A single frame of 1/60 s follows, so a launch held for the 3 s of delayIn could not be
  // recorded yet.
  player()->forceSetPosition(Vec3(300, 200, 0));
  mWorld->update(1.0f / 60);
  EXPECT_EQ(mRecording->mDefault, std::vector<unsigned>{XGM_LaunchScript}) << "in the frame of the entry";
}

TEST_F(XTriggerTest, TheWatchedEntityCountsFromTheEdgeAndInItsLayerUnlessGlobal) {
  struct Case {
    float x, z;
    const char* global;
    // Half the box is 16 wide: 264 + 16 = 280 touches the left edge, 263 + 16 = 279 falls one
    // short, and 336 - 16 = 320 touches the right edge. The rows with z 1 differ only in the
    // `globle` flag.
    bool inside;
  } const cases[] = {{264, 0, "0", true},   // the box's right edge on the area's left edge
                     {263, 0, "0", false},  // one short
                     {336, 0, "0", true},   // the left edge on the right edge
                     {300, 1, "0", false},  // another layer
                     {300, 1, "1", true}};
  for (const Case& c : cases) {
    load(trigger(std::string("trigToEntityID=\"2\" globle=\"") + c.global + "\""));
    playerTo(c.x, 200, c.z);
    EXPECT_EQ(theTrigger()->isInside(), c.inside) << c.x << " z " << c.z << " global " << c.global;
    EXPECT_EQ(targetWords(), c.inside ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST_F(XTriggerTest, WithoutIdsTheTriggerWatchesAndAddressesThePlayer) {
  load(trigger("trigTrigEntityID=\"77\""));
  EXPECT_TRUE(isObjectIDEqual(theTrigger()->getWatchedObject(), player()->getObjID())) << "an unknown id too";
  EXPECT_TRUE(isObjectIDEqual(theTrigger()->getTargetObject(), player()->getObjID()));
  EXPECT_FALSE(isObjectIDValid(theTrigger()->getBoundObject())) << "the bound object is never the player";
  playerTo(300);
  EXPECT_TRUE(theTrigger()->isInside());
}

TEST_F(XTriggerTest, ABoundTriggerOnItsWatchedEntityFiresOnceAndFollowsIt) {
  // Bound to and watching the same entity 3, which starts at x 400 while the area ends at 320. The
  // entry fires all the same, and since the area moves with the entity there is no exit.
  load(trigger("trigBindEntityID=\"3\" trigTrigEntityID=\"3\" trigToEntityID=\"2\"", "XBindTrigger"));
  XTrigger* bound = theTrigger();
  ASSERT_NE(dynamic_cast<XBindTrigger*>(bound), nullptr);
  walker()->mStep = 10;
  frames(10);
  walker()->mStep = 0;
  // Two frames without a step let the trigger catch up with the walker's last move. Ten steps of
  // 10 take the area from 280-320 to 380-420.
  frames(2);
  EXPECT_EQ(targetWords(), std::vector<int>{1}) << "in at its first test, then inside for good";
  EXPECT_TRUE(bound->isInside());
  EXPECT_FLOAT_EQ(bound->getTriggerStart().x, 380);
  EXPECT_FLOAT_EQ(bound->getTriggerEnd().x, 420);
  EXPECT_FLOAT_EQ(bound->getTriggerStart().y, 180) << "only the entity's move";

  walker()->getObjID().removeObj();
  frames(2);
  EXPECT_EQ(targetWords(), (std::vector<int>{1, 0})) << "its entity gone, it leaves";
}

TEST_F(XTriggerTest, AnEventTriggerTakesThePlayerAndSendsNothing) {
  load(trigger("trigTrigEntityID=\"3\" trigToEntityID=\"2\"", "XBindEventTrigger"));
  XTrigger* event = theTrigger();
  ASSERT_NE(dynamic_cast<XBindEventTrigger*>(event), nullptr);
  frames(2);
  EXPECT_FALSE(isObjectIDValid(event->getBoundObject())) << "the walker is not there yet";
  // The player is still at (100, 100), far from the area, so it is the walker's arrival that sets
  // the event off, and yet the player becomes the bound object.
  walker()->forceSetPosition(Vec3(300, 200, 1));
  frames(2);
  EXPECT_TRUE(isObjectIDEqual(event->getBoundObject(), player()->getObjID())) << "the player, in any layer";
  EXPECT_TRUE(target()->mSeen.empty());
}

TEST_F(XTriggerTest, ASavedOneShotStaysUsed) {
  const std::string oneShot = trigger("trigToEntityID=\"2\" trigTotalCnt=\"1\" isNeedSave=\"1\"");
  load(oneShot);
  playerTo(300);
  playerTo(100);
  unsigned char bytes[16] = {};
  XObjectStatusSaveData status;
  status.mpBuffer = bytes;
  theTrigger()->saveStatus(status);
  // The buffer has 16 bytes, but a trigger uses 8 and reports that size: two little-endian 32-bit
  // words, both 1 after the one pass.
  ASSERT_EQ(status.mSize, 8);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8), (std::vector<unsigned char>{1, 0, 0, 0, 1, 0, 0, 0}));

  load(oneShot);
  // One byte short of a trigger's record, so loading must refuse it and leave the count at 0
  // instead of reading part of it.
  XObjectStatusSaveData shorter{7, bytes};
  theTrigger()->loadStatus(shorter);
  EXPECT_EQ(theTrigger()->getFiredCount(), 0) << "only its own 8 bytes";
  // With the full record restored, the single allowed firing is already spent and the entry below
  // sends nothing.
  theTrigger()->loadStatus(status);
  playerTo(300);
  EXPECT_TRUE(target()->mSeen.empty());

  load(trigger("trigToEntityID=\"2\""));
  // The size starts at 5 to show that saveStatus sets it to 0 rather than leaving it as it was.
  XObjectStatusSaveData unsaved{5, bytes};
  theTrigger()->saveStatus(unsaved);
  EXPECT_EQ(unsaved.mSize, 0) << "a trigger the level does not save";
}

TEST_F(XTriggerTest, APayloadStringIsCutToWhatTheMessageHolds) {
  const std::string text(60, 's');
  load(trigger("trigToEntityID=\"2\" trigInStr=\"" + text + "\" trigInParam2=\"-4\""));
  // Switched on after the load, so the traced line comes from sending the command and not from
  // reading the level.
  const unsigned saved = setTraceCategory(kTraceCategoryAll);
  testing::internal::CaptureStdout();
  playerTo(300);
  const std::string traced = testing::internal::GetCapturedStdout();
  setTraceCategory(saved);
  ASSERT_EQ(target()->mSeen.size(), 1u);
  EXPECT_EQ(target()->mSeen[0].text, std::string(47, 's'));
  EXPECT_EQ(target()->mSeen[0].p2, -4);
  EXPECT_NE(traced.find("string cut to 47 characters"), std::string::npos) << traced;
}

TEST_F(XTriggerTest, AreasAreListedFromTheirMinimumCorner) {
  struct Case {
    int x0, y0, x1, y1;
    // A row of the grid holds 80 cells, so cell 80 lies directly below cell 0. The last case spans
    // 4,000,000,000 units, more than a 32-bit int can hold, so a width computed in int would
    // overflow. Its empty list is not compared.
    std::vector<int> cells;
  } const cases[] = {{400, 10, 600, 20, {0}},  // crosses into cell 1 within one step
                     {400, 10, 900, 20, {0, 1}},
                     {10, 200, 20, 500, {0, 80}},
                     {-2000000000, 0, 2000000000, 0, {}}};  // the grid's row, and no endless walk
  for (const Case& c : cases) {
    load("<T trigglerId=\"10\" trigAreaStartX=\"" + std::to_string(c.x0) + "\" trigAreaStartY=\"" +
         std::to_string(c.y0) + "\" trigAreaEndX=\"" + std::to_string(c.x1) + "\" trigAreaEndY=\"" +
         std::to_string(c.y1) + "\"/>");
    std::vector<int> cells;
    theTrigger()->getLocatedScreen(cells);
    if (c.x0 < 0) {
      // The set removes repeats, so the checks are on distinct cells: 80 of them with 79 the
      // highest, which is the whole first row.
      const std::set<int> listed(cells.begin(), cells.end());
      EXPECT_EQ(listed.size(), 80u);
      EXPECT_EQ(*listed.rbegin(), 79);
      continue;
    }
    EXPECT_EQ(cells, c.cells) << c.x0 << ", " << c.y0;
  }
}

}  // namespace
