// A mole's walk through its type's phases frame by frame: the texts run on
// entering and leaving, hits and what the hit commands change, the drop
// delay, the timeline animation and effects.
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/MoleInfo.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MoleTestKit.h"
#include "Xui/Class/XuiElement.h"

namespace {

using moletest::gSaid;

// Walks moles through their phases, one act call a frame and one hit call a tap, and compares the
// words left in gSaid. Talking labels each text with its phase number, so the expected list is the
// order in which phases were entered, left and hit: 0 Born, 1 Intro, 2 Living, 3 Outro, 5 Hit, 6
// Docking and 7 Docked. Tests start a mole in a later phase by setting its status, which runs no
// entering text. The later tests use real pictures, whose timelines advance only when XuiAnimRun
// is called.
class MoleTypeTest : public moletest::MoleSceneTest {
 protected:
  // A type whose every phase ends at once and says P<i> on entry, Q<i> on
  // leaving and C<i> when hit.
  static MoleType Talking() {
    MoleType type;
    for (int i = 0; i < eMolePhase_Count; ++i) {
      MoleAction& a = type.actions[i];
      a.nextRule = &nextAction_Always;
      a.prevEvent = "say P" + std::to_string(i);
      a.postEvent = "say Q" + std::to_string(i);
      a.command = "say C" + std::to_string(i);
      // Texts run through this function; a phase that leaves it null stays silent even if it has
      // texts.
      a.eval = &evalCommand;
    }
    return type;
  }
  static bool Shown(_XUIOBJ* h) { return Xui::XuiElementFromHandle(h)->m_bShowState != 0; }
};

TEST_F(MoleTypeTest, AnUntouchedMolePassesBornIntroLivingOutroAndEnds) {
  MoleType const type = Talking();
  MoleInfo mole;
  // One act leaves at most one phase here: the three frames lead to Intro, Living and Outro, and
  // the fourth ends the mole.
  for (int frame = 0; frame < 3; ++frame) {
    type.act(mole, 0.1f);
    EXPECT_FALSE(mole.finished);
  }
  EXPECT_EQ(eMolePhase_Outro, mole.status);
  type.act(mole, 0.1f);
  EXPECT_TRUE(mole.finished);
  // Born is never entered by a text and Outro's leaving text never runs.
  EXPECT_EQ((std::vector<std::string>{"Q0", "P1", "Q1", "P2", "Q2", "P3"}), gSaid);
}

TEST_F(MoleTypeTest, AHitLeadsThroughHitDockingAndDockedWhoseLeavingTextRunsOnce) {
  MoleType const type = Talking();
  MoleInfo mole;
  mole.status = eMolePhase_Living;
  // Set to values other than the defaults, so the checks below show which of them a hit resets and
  // which it keeps.
  mole.phaseTime = 3;
  mole.motionStarted = true;
  mole.motionFinished = true;
  mole.hit(type);
  EXPECT_EQ(eMolePhase_Hit, mole.status);
  EXPECT_EQ(0, mole.phaseTime);
  EXPECT_FALSE(mole.motionStarted);
  EXPECT_TRUE(mole.motionFinished);  // a hit keeps it, unlike a phase change
  mole.hit(type);                    // ignored while in Hit
  // The hit itself has already run C2, Q2 and P5. The frames add Q5 and P6, then Q6 and P7, then
  // Q7, and the last one ends the mole.
  for (int frame = 0; frame < 3; ++frame) type.act(mole, 0.1f);
  EXPECT_TRUE(mole.finished);
  EXPECT_EQ((std::vector<std::string>{"C2", "Q2", "P5", "Q5", "P6", "Q6", "P7", "Q7"}), gSaid);
}

TEST_F(MoleTypeTest, OnlyIntroLivingAndOutroCanBeHit) {
  MoleType const type = Talking();
  for (int status = 0; status < eMolePhase_Count; ++status) {
    MoleInfo mole;
    mole.status = status;
    // Every phase of this type has a hit text, so the phase alone decides the answer.
    EXPECT_EQ(status >= 1 && status <= 3, mole.hitable(type)) << status;
  }
}

TEST_F(MoleTypeTest, SkipHitKeepsTheMoleInItsPhaseForThisAndEveryLaterTap) {
  MoleType type = Talking();
  // The colon separates two commands. The text still runs at each tap, hence C2 twice, but neither
  // Q2 nor P5 follows because the phase is not left.
  type.actions[eMolePhase_Living].command = "say C2 : skip";
  MoleInfo mole;
  mole.status = eMolePhase_Living;
  mole.hit(type);
  mole.hit(type);
  EXPECT_EQ(eMolePhase_Living, mole.status);
  EXPECT_EQ((std::vector<std::string>{"C2", "C2"}), gSaid);
}

TEST_F(MoleTypeTest, InterruptHitEndsTheMoleAtTheEndOfHit) {
  MoleType type = Talking();
  // Unlike "skip", this lets the mole enter Hit, so Q2 and P5 run. The next act ends it there,
  // without Q5 or the docking phases.
  type.actions[eMolePhase_Living].command = "say C2 : interrupt";
  MoleInfo mole;
  mole.status = eMolePhase_Living;
  mole.hit(type);
  type.act(mole, 0.1f);
  EXPECT_TRUE(mole.finished);
  EXPECT_EQ((std::vector<std::string>{"C2", "Q2", "P5"}), gSaid);
}

TEST_F(MoleTypeTest, APhaseWithoutTextsOrRuleRunsNothingAndStays) {
  MoleType type;  // no texts: eval stays null
  type.actions[eMolePhase_Born].prevEvent = "say never";
  type.actions[eMolePhase_Born].nextRule = &nextAction_Always;
  MoleInfo mole;
  type.act(mole, 0.1f);
  EXPECT_EQ(eMolePhase_Intro, mole.status);
  for (int frame = 0; frame < 5; ++frame) type.act(mole, 0.1f);  // Intro has no rule
  EXPECT_EQ(eMolePhase_Intro, mole.status);
  EXPECT_TRUE(gSaid.empty());
  // A status outside the phases ends the mole instead of reading past them.
  mole.status = 9;
  type.act(mole, 0.1f);
  EXPECT_TRUE(mole.finished);
}

TEST_F(MoleTypeTest, TheDropDelayHidesTheEndedMoleAndRemovesItLater) {
  MoleType type = Talking();
  MoleInfo mole;
  mole.xuiObj = Picture(Child(mTypes, "A"));
  mole.status = eMolePhase_Outro;
  // Set on the mole itself; the type plays no part in the delay here.
  mole.dropDelayLeft = 0.5f;
  float waited = 0;
  while (!mole.finished && waited < 2) {
    type.act(mole, 0.2f);
    if (!mole.finished) {
      EXPECT_FALSE(Shown(mole.xuiObj));
      waited += 0.2f;
    }
  }
  EXPECT_TRUE(mole.finished);
  // With steps of 0.2 the mole stays hidden for three or four frames, 0.6 or 0.8 seconds. The
  // range allows for either, as it depends on whether the frame that ends Outro counts.
  EXPECT_GE(waited, 0.5f);
  EXPECT_LT(waited, 0.9f);
}

TEST_F(MoleTypeTest, TheTimelineAnimationEndsAtAStopFrameAndNeverAtALoop) {
  struct Case {
    char const* visual;
    char const* start;
    char const* end;
    bool ends;
  };
  for (Case const& c : {Case{"MolePic", "In", "EndIn", true}, Case{"LoopPic", "Loop", "EndLoop", false}}) {
    MoleType type;
    MoleAction& born = type.actions[eMolePhase_Born];
    born.animation = &animation_Timeline;
    born.nextRule = &nextAction_AnimationEnd;
    born.startFrame = c.start;
    born.endFrame = c.end;
    MoleInfo mole;
    mole.xuiObj = Picture(Child(mTypes, c.visual, c.visual));
    int frames = 0;
    // 40 frames are about four rounds of the loop, enough to show that it does not count as an
    // end, and the limit keeps the test finite.
    for (; frames < 40 && mole.status == eMolePhase_Born; ++frames) {
      type.act(mole, 1 / 60.0f);
      // 17 milliseconds is about one frame at 60 a second, in step with the time given to act.
      XuiAnimRun(17);
    }
    EXPECT_EQ(c.ends, mole.status == eMolePhase_Intro) << c.visual;
    if (c.ends) {
      // "EndIn" is at frame 10, so an earlier end would mean the animation was not waited for.
      EXPECT_GE(frames, 10);
    }
  }
}

TEST_F(MoleTypeTest, AnEndingMoleKeepsItsStoppedEffectsAndDropsTheRunningOnes) {
  Child(mTypes, "A");
  Child(mTypes, "Spark", "MolePic");
  Child(mTypes, "Loop", "LoopPic");
  MoleType type;
  type.actions[eMolePhase_Outro].nextRule = &nextAction_Always;
  MoleInfo mole;
  mole.status = eMolePhase_Outro;
  mole.xuiObj = Picture(Child(mTypes, "Body"));
  Place(mole.xuiObj, 40, 50);
  // An effect is named after a control in the types' group, shows that control's visual and is
  // placed where the mole's picture is.
  mole.addEffect("Spark", "In", "EndIn");
  mole.addEffect("Loop", "Loop", "EndLoop");
  std::string const out = Captured([&] { mole.addEffect("Nothing", "In", "EndIn"); });
  // The unknown name printed a message and added nothing.
  ASSERT_EQ(2u, mole.effects.size());
  EXPECT_FLOAT_EQ(40, At(mole.effects[0]).x);
  EXPECT_FLOAT_EQ(50, At(mole.effects[0]).y);
  // 20 frames take the spark past its stop at 10, while the loop goes on running. That difference
  // decides which effect the ending mole keeps.
  for (int i = 0; i < 20; ++i) XuiAnimRun(17);  // the spark reaches its stop
  type.act(mole, 0.1f);
  EXPECT_TRUE(mole.finished);
  ASSERT_EQ(1u, mole.effects.size());
  EXPECT_TRUE(Has(out, "No effect named Nothing"));
}

TEST_F(MoleTypeTest, ACopyTakesTheStateButNotTheEffectsItWouldFreeTwice) {
  Child(mTypes, "Spark");
  // On the heap so that the original can be deleted first. The checks then read the copy when the
  // original and its effects are gone.
  auto* mole = new MoleInfo;
  mole->status = eMolePhase_Living;
  mole->slot = "P1";
  mole->addEffect("Spark", "In", "EndIn");
  MoleInfo copy;
  copy.copy(*mole);
  delete mole;
  EXPECT_EQ(eMolePhase_Living, copy.status);
  EXPECT_EQ("P1", copy.slot);
  EXPECT_TRUE(copy.effects.empty());
}

}  // namespace
