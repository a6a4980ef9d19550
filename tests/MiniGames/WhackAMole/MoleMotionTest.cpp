// The motions that move a mole's picture during a phase, their shared
// straight step and the readers of their parameters.
#include <cmath>
#include <string>

#include "Base/Math/float/tMath.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleMotion.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MoleTestKit.h"

namespace {

// Checks the functions that move a mole's picture and the readers of their parameters, mostly by
// calling them directly. A test fills the Born action, passes a time step to a motion and reads
// the result from the picture's position and the mole's motion fields. Progress lives in the mole:
// phaseTime adds up over calls and motionFrom and motionTo hold the path, so running a motion
// again with the same mole means resetting phaseTime and motionStarted. TargetedPointTest adds an
// emitter whose borning points are taken and given back.
class MoleMotionTest : public moletest::MoleSceneTest {
 protected:
  void SetUp() override {
    MoleSceneTest::SetUp();
    // The application builds the sine table at start-up.
    tMath::generateFloatTrigonometricFunctionTable();
    mSavedLast = lastRandPos;
    // The last drawn x is a global shared by all moles. A value this far off keeps a test's start
    // from counting as too close to it; TearDown puts the old one back.
    lastRandPos = -10000.0f;
    mMole.xuiObj = Make("XuiElement");
  }
  void TearDown() override {
    lastRandPos = mSavedLast;
    MoleSceneTest::TearDown();
  }
  MoleAction& Born() { return mType.actions[eMolePhase_Born]; }
  XuiVector Where() const { return At(mMole.xuiObj); }

  MoleType mType;
  MoleInfo mMole;
  float mSavedLast = 0;
};

TEST_F(MoleMotionTest, TheStraightStepIsLinearOrEasedByItsTimeModulus) {
  struct Case {
    // 0 moves evenly, so half the time covers 50 of the 100. With 1 the same half covers 75.
    float modulus;
    float dt;
    float y;
    bool finished;
  };
  Case const cases[] = {
      {0, 0.5f, 50, false},
      {1, 0.5f, 75, false},
      {0, 1.0f, 100, true},
      // Above 1 the eased step reaches the end before the time is up.
      {3, 0.75f, 100, true},
      {0, 2.0f, 100, true},
  };
  for (Case const& c : cases) {
    Born().time = 1;
    Born().timeModulus = c.modulus;
    // The step adds dt to the phase time, so without this a case would start where the one before
    // stopped. motionFinished is not reset, so keep the unfinished cases ahead of the finished
    // ones.
    mMole.phaseTime = 0;
    _motion_StraightCommon(mType, mMole, c.dt, {10, 0, 0}, {10, 100, 0});
    EXPECT_NEAR(c.y, Where().y, 1e-3) << c.modulus << " " << c.dt;
    EXPECT_FLOAT_EQ(10, Where().x);
    EXPECT_EQ(c.finished, mMole.motionFinished) << c.modulus << " " << c.dt;
  }
}

TEST_F(MoleMotionTest, AStraightStartTooCloseToTheLastOneMovesAway) {
  tMath::iRandomSeed(12345);
  // Makes the draw that motion_Straight will make, so that maxStart can be chosen to turn it into
  // exactly 105.
  float const r = static_cast<float>(tMath::iRandom()) / 32767.0f;
  // maxStart divides by r, so a draw near 0 would make it huge or infinite.
  ASSERT_GT(r, 0.01f);
  // Seeded again so that the motion repeats the number just read.
  tMath::iRandomSeed(12345);
  // start 0 and a maxStart that makes the draw 105, next to the last x 100.
  float const maxStart = 105.0f / r;
  Born().start = {0, 300, 0};
  Born().maxStart = {maxStart, 300, 0};
  Born().end = {999, 20, 0};
  Born().time = 1;
  lastRandPos = 100;
  motion_Straight(mType, mMole, 0);
  // a and b are the room left and right of the last x, and the new start is the middle of the
  // larger side. With r = 0.5, maxStart is 210 and b is 110, so it goes to 155; with r = 0.7,
  // maxStart is 150 and b is 50, so it goes to 50.
  float const a = 100, b = std::fabs(100 - maxStart);
  float const expected = a > b ? 100 - a / 2 : 100 + b / 2;
  EXPECT_NEAR(expected, mMole.motionFrom.x, 0.01);
  EXPECT_NEAR(expected, mMole.motionTo.x, 0.01);  // the end's own x is not used
  EXPECT_FLOAT_EQ(20, mMole.motionTo.y);
  // The corrected x is remembered, not the 105 that was drawn.
  EXPECT_FLOAT_EQ(expected, lastRandPos);
  EXPECT_GT(std::fabs(expected - 100), 10);
}

// Half of the distance 5 is added to 100. The result 102.5 lies outside the configured range,
// which holds just 105: the correction is not clamped to it.
TEST_F(MoleMotionTest, AStartAsFarFromBothEndsStepsRightOfTheLastOne) {
  Born().start = {105, 0, 0};
  Born().maxStart = {105, 0, 0};
  lastRandPos = 100;
  motion_Straight(mType, mMole, 0);
  // With start and maxStart equal both distances are 5: the step goes right.
  EXPECT_FLOAT_EQ(102.5f, mMole.motionFrom.x);
}

TEST_F(MoleMotionTest, ACurveSwingsAcrossItsPathByItsRange) {
  // With start and maxStart equal, the draw can give no other x than 200. The path then runs
  // straight down, as the end's x is not used.
  Born().start = {200, 0, 0};
  Born().maxStart = {200, 0, 0};
  Born().end = {0, 100, 0};
  Born().time = 4;
  Born().curveRange = 8;
  Born().curveFrequency = 1;
  motion_Curve(mType, mMole, 0.25f);  // a quarter period
  EXPECT_NEAR(208, Where().x, 0.05);  // w = (u.y, -u.x) = (1, 0)
  // 0.25 of 4 seconds along a path of 100.
  EXPECT_NEAR(6.25, Where().y, 0.01);
  // The steps add up to 0.75 seconds, where the sine is -1: 200 - 8 = 192.
  motion_Curve(mType, mMole, 0.5f);  // three quarters
  EXPECT_NEAR(192, Where().x, 0.05);
  EXPECT_FALSE(mMole.motionFinished);
  // No frequency: no swing rather than a division by zero.
  Born().curveFrequency = 0;
  motion_Curve(mType, mMole, 0.25f);
  EXPECT_NEAR(200, Where().x, 0.01);
}

TEST_F(MoleMotionTest, TargetedAndDirectionalMotionsStartWhereTheMoleIs) {
  Place(mMole.xuiObj, 30, 40);
  // The target is the mole's own place, so the path has no length. The position must stay a plain
  // number and only the time can end the motion.
  Born().end = {30, 40, 0};
  Born().time = 0.5f;
  motion_TargetedStraight(mType, mMole, 0.25f);
  EXPECT_FLOAT_EQ(40, Where().y);
  EXPECT_FALSE(mMole.motionFinished);
  motion_TargetedStraight(mType, mMole, 0.25f);
  EXPECT_TRUE(mMole.motionFinished);

  // The command override goes forward first and back by the same length after.
  MoleInfo other;
  other.xuiObj = mMole.xuiObj;
  other.motionOverride = true;
  other.motionDirection = {1, 0, 0};
  other.motionLength = 50;
  // For this motion maxStart holds the direction and curveRange the length. The override replaces
  // both with the mole's own values.
  Born().maxStart = {0, 1, 0};
  Born().curveRange = 10;
  motion_DirectinalStraight(mType, other, 1);
  EXPECT_FLOAT_EQ(80, Where().x);
  // Starts the motion anew for the same mole, which remembers that it has gone forward: 30 + 50 =
  // 80, then 80 - 50 = 30.
  other.motionStarted = false;
  other.phaseTime = 0;
  motion_DirectinalStraight(mType, other, 1);
  EXPECT_FLOAT_EQ(30, Where().x);
  // Without the override: the configured direction and length.
  MoleInfo plain;
  plain.xuiObj = mMole.xuiObj;
  motion_DirectinalStraight(mType, plain, 1);
  EXPECT_FLOAT_EQ(30, Where().x);
  EXPECT_FLOAT_EQ(50, Where().y);
  // Both moles borrowed mMole's picture. They let go of it here, so that mMole alone refers to it
  // when they are destroyed.
  other.xuiObj = plain.xuiObj = nullptr;
}

TEST_F(MoleMotionTest, RadiateLeavesOffTheRightEdgeAtAnyHeight) {
  for (unsigned seed : {1u, 2u, 3u, 99u}) {
    tMath::iRandomSeed(seed);
    MoleInfo mole;
    mole.xuiObj = mMole.xuiObj;
    motion_RadiateStraight(mType, mole, 0);
    // The scene is 480 by 272, so the target lies 20 beyond the right edge, and its height may be
    // up to 20 above or below the scene.
    EXPECT_FLOAT_EQ(500, mole.motionTo.x);
    EXPECT_GE(mole.motionTo.y, -20);
    EXPECT_LE(mole.motionTo.y, 292);
    mole.xuiObj = nullptr;
  }
}

// The animation counts the phase time too: a straight motion of 1 second
// in a phase with a timeline animation ends after half a second.
TEST_F(MoleMotionTest, AnAnimatedPhaseCountsItsTimeTwice) {
  Born().animation = &animation_Timeline;
  Born().motion = &motion_Straight;
  Born().nextRule = &nextAction_MotionEnd;
  Born().time = 1;
  float elapsed = 0;
  // Each act adds 0.1 twice, so five frames bring the phase time to 1. The limit of 2 stops the
  // loop if the phase does not end.
  while (mMole.status == eMolePhase_Born && elapsed < 2) {
    mType.act(mMole, 0.1f);
    elapsed += 0.1f;
  }
  EXPECT_NEAR(0.5f, elapsed, 0.01);
}

TEST_F(MoleMotionTest, StayEndsWhenItsTimeIsUp) {
  Born().time = 0.3f;
  motion_Stay(mType, mMole, 0.2f);
  EXPECT_FALSE(mMole.motionFinished);
  motion_Stay(mType, mMole, 0.2f);
  EXPECT_TRUE(mMole.motionFinished);
  // A time of 0 (missing) ends on the first frame.
  Born().time = 0;
  MoleInfo quick;
  motion_Stay(mType, quick, 0);
  EXPECT_TRUE(quick.motionFinished);
}

// A reader appends the field's name to its prefix, so "M.C" with "Time" finds the key CTime in
// node M. No key starts with Q, so that prefix shows what a reader says when everything is
// missing.
TEST_F(MoleMotionTest, TheReadersTakeTheirKeysAndReportTheMissingOnes) {
  _XUIOBJ* target = Make("XuiElement", mScene);
  SetString(target, "Id", "Goal");
  Place(target, 77, 88);
  ConfigFile file;
  Load(file,
       Node("M", Props(P("CTime", "float", "2") + V3("CStart", 1, 2, 3) + V3("CEnd", 4, 5, 6) +
                       P("CCurveRange", "float", "5") + P("DTime", "float", "1") + V3("DDirection", 0, 3, 4) +
                       P("TTarget", "string", "Goal") + P("TTime", "float", "1") + P("XTarget", "string", "Nowhere"))));
  struct Case {
    void (*reader)(MoleAction&, ConfigFile&, std::string const&);
    char const* prefix;
    char const* message;  // null: none
  };
  Case const cases[] = {
      {&parseCurveMotion, "M.C", "Curve frequency required"},
      {&parseStraightMotion, "M.Q", "Motion time required"},
      {&parseStayMotion, "M.Q", "Straight motion time required"},
      {&parseRadiateStraightMotion, "M.Q", "Straight motion time required"},
      {&parseDirectionalStraightMotion, "M.D", "Straight motion length required"},
      {&parseTargetedStraightMotion, "M.T", nullptr},
      {&parseTargetedStraightMotion, "M.Q", "Ending data required"},
  };
  // One action per case with the same index: read[4] belongs to the directional reader and read[5]
  // to the targeted one.
  MoleAction read[7];
  for (int i = 0; i < 7; ++i) {
    std::string const out = Captured([&] { cases[i].reader(read[i], file, cases[i].prefix); });
    if (cases[i].message) {
      EXPECT_TRUE(Has(out, cases[i].message)) << i << ": " << out;
    } else {
      EXPECT_EQ("", out) << i;
    }
  }
  EXPECT_FLOAT_EQ(2, read[0].time);
  EXPECT_FLOAT_EQ(3, read[0].start.z);
  EXPECT_FLOAT_EQ(4, read[0].end.x);
  EXPECT_FLOAT_EQ(5, read[0].curveRange);
  EXPECT_FLOAT_EQ(0, read[0].curveFrequency);
  // (0, 3, 4) has length 5, so it becomes (0, 0.6, 0.8).
  EXPECT_FLOAT_EQ(0.6f, read[4].maxStart.y);  // the direction made unit
  EXPECT_FLOAT_EQ(0.8f, read[4].maxStart.z);
  EXPECT_FLOAT_EQ(77, read[5].end.x);  // the target's position when read
  EXPECT_FLOAT_EQ(88, read[5].end.y);
  MoleAction unknown;
  // Preset to 1 so that the 0 below proves the reader wrote the field when its target was not
  // found.
  unknown.end = {1, 1, 1};
  parseTargetedStraightMotion(unknown, file, "M.X");
  EXPECT_FLOAT_EQ(0, unknown.end.x);
}

// Runs the point motion against an emitter with the free points P1 and P2. The points must be in
// the scene before the rule is read, because that is when the free list is filled, and the motion
// reaches the emitter through mLogic.
class TargetedPointTest : public MoleMotionTest {
 protected:
  void SetUp() override {
    MoleMotionTest::SetUp();
    _XUIOBJ* points = Group("MoleBorningPoints");
    Child(points, "P1", "MolePic", 10, 20);
    Child(points, "P2", "MolePic", 30, 40);
    ConfigFile file;
    Load(file, Node("MoleTypes", Props(P("GeneratableRule", "string", "slot_enough"))));
    parseMoleGenerationRule(mEmitter, file);
    mLogic.emitter = &mEmitter;
    Born().motion = &motion_RandomTargetedPoint;
  }
  // Valid after SetUp has read "slot_enough"; without that rule there is no context to refer to.
  SlotEnoughContext& Slots() { return *mEmitter.slotEnoughContext(); }
  MoleEmitter mEmitter;
};

TEST_F(TargetedPointTest, AMoleTakesAFreePointAndGivesItBackWhenDropped) {
  MoleInfo first;
  first.xuiObj = mMole.xuiObj;
  mType.act(first, 0.1f);
  ASSERT_FALSE(first.finished);
  EXPECT_TRUE(first.motionFinished);
  ASSERT_EQ(1u, Slots().usedSlots.size());
  EXPECT_EQ(first.slot, Slots().usedSlots[0]);
  XuiVector const at = Where();
  // The point is drawn at random, so the expected x follows from the slot the mole reports.
  EXPECT_FLOAT_EQ(first.slot == "P1" ? 10 : 30, at.x);
  MoleInfo second;
  // Takes the one point left, after which the rule allows no further mole.
  mType.act(second, 0.1f);
  EXPECT_FALSE(mEmitter.generatable(mEmitter));
  MoleInfo third;
  mType.actions[eMolePhase_Born].motion(mType, third, 0.1f);
  EXPECT_TRUE(third.finished);  // no free point
  EXPECT_TRUE(third.slot.empty());
  // This mole's slot is empty, so dropping it must leave both used points alone.
  mEmitter.onMoleDrop(mEmitter, third);  // releases nothing
  EXPECT_EQ(2u, Slots().usedSlots.size());
  mEmitter.onMoleDrop(mEmitter, first);
  EXPECT_EQ(std::vector<std::string>{first.slot}, Slots().freeSlots);
  EXPECT_TRUE(mEmitter.generatable(mEmitter));
  first.xuiObj = nullptr;
}

TEST_F(TargetedPointTest, ATypeOfTakenPointsEndsWithoutTakingOne) {
  MoleInfo holder;
  // Limits the type to P2, which makes the first mole's choice certain. The second finds P2 taken
  // and ends, although P1 is free, because P1 is not in the type's list.
  mType.moleBorningPoints = {"P2"};
  mType.act(holder, 0.1f);
  ASSERT_EQ("P2", holder.slot);
  MoleInfo late;
  mType.act(late, 0.1f);
  EXPECT_TRUE(late.finished);
  EXPECT_EQ(std::vector<std::string>{"P1"}, Slots().freeSlots);
}

TEST_F(MoleMotionTest, TargetedPointWithoutBorningPointsEndsTheMole) {
  // This emitter was not given the "slot_enough" rule, so the motion has no list to choose from.
  // It ends the mole and names the rule in its message.
  MoleEmitter always;
  mLogic.emitter = &always;
  std::string const out = Captured([&] { motion_RandomTargetedPoint(mType, mMole, 0.1f); });
  EXPECT_TRUE(mMole.finished);
  EXPECT_TRUE(Has(out, "slot_enough"));
}

}  // namespace
