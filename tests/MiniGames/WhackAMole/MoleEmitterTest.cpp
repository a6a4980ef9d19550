// The mole emitter: types read from the scene's group and the file, their
// generation ranges and the draw, the per-phase keys, and the borning
// points of "slot_enough".
#include <string>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "MiniGames/WhackAMole/MoleEmitter.h"
#include "MiniGames/WhackAMole/MoleMotion.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "MoleTestKit.h"

namespace {

class MoleEmitterTest : public moletest::MoleSceneTest {
 protected:
  // The types' controls, in this order, and the file's keys below "MoleTypes".
  std::string Configure(std::vector<char const*> const& types, std::string const& keys) {
    // The controls go into the group that is already there, so a second call in one test adds to
    // the first call's controls unless the group is replaced.
    for (char const* t : types) Child(mTypes, t);
    ConfigFile file;
    Load(file, Node("MoleTypes", keys));
    return Captured([&] { mEmitter.config(file); });
  }
  static std::string Type(std::string const& name, std::string const& props) { return Node(name, Props(props)); }
  // How often each type index comes out of n draws.
  std::vector<int> Draws(int n) {
    // One slot more than there are types: the last counts the draws that gave -1. With two types
    // that is counts[2].
    std::vector<int> counts(mEmitter.moleTypes.size() + 1, 0);
    // A fixed seed makes the counts the same on each run, so a tolerance cannot fail by chance.
    tMath::iRandomSeed(4242);
    for (int i = 0; i < n; ++i) {
      int const t = mEmitter.generate(mEmitter);
      ++counts[t < 0 ? counts.size() - 1 : static_cast<std::size_t>(t)];
    }
    return counts;
  }
  MoleEmitter mEmitter;
};

TEST_F(MoleEmitterTest, ProbabilitiesGiveConsecutiveRangesAndTheLastTypeTakesTheRest) {
  struct Case {
    int a, b;
    int maxProbability;
    // The draw gives 0 to maxProbability inclusive, here five numbers. With 3 and 1, A owns 0..2
    // and B gets 3 and the left-over 4, so 2/5. With 4 and 0, B's own range 4..3 is empty, yet it
    // still gets the 4, so 1/5.
    double shareOfB;
  };
  for (Case const& c : {Case{3, 1, 4, 2 / 5.0}, Case{4, 0, 4, 1 / 5.0}}) {
    SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
    // A fresh group for each case; the old one goes with its types.
    XuiDestroyObject(mTypes);
    Xui::XuiDestroyObjectInQueue();
    mTypes = mLogic.group = Group("MoleTypes");
    // The emitter is reused for both cases, so the old types must go before the count of 2 is
    // checked.
    mEmitter.moleTypes.clear();
    Configure({"A", "B"}, Type("A", P("Probability", "int", std::to_string(c.a))) +
                              Type("B", P("Probability", "int", std::to_string(c.b))));
    ASSERT_EQ(2u, mEmitter.moleTypes.size());
    EXPECT_EQ(0, mEmitter.moleTypes[0].rangeMin);
    EXPECT_EQ(c.a - 1, mEmitter.moleTypes[0].rangeMax);
    EXPECT_EQ(c.a, mEmitter.moleTypes[1].rangeMin);
    EXPECT_EQ(c.a + c.b - 1, mEmitter.moleTypes[1].rangeMax);
    // The upper limit is not known after config; the first draw works it out. In the second case
    // this also shows that config resets the 4 left by the first.
    EXPECT_EQ(-1, mEmitter.maxProbability);
    std::vector<int> const counts = Draws(5000);
    EXPECT_EQ(c.maxProbability, mEmitter.maxProbability);
    // With 5000 draws the share strays by about 0.007 (one standard deviation at 2/5), so 0.03
    // leaves more than four of them.
    EXPECT_NEAR(c.shareOfB, counts[1] / 5000.0, 0.03);
    EXPECT_EQ(0, counts[2]);
  }
}

TEST_F(MoleEmitterTest, NoDrawableNumberGivesNoMoleInsteadOfADivisionByZero) {
  // A lone type of probability 1 has the range 0..0, which leaves generate nothing to draw.
  Configure({"A"}, Type("A", P("Probability", "int", "1")));
  std::string const said = Captured([&] { EXPECT_EQ(-1, mEmitter.generate(mEmitter)); });
  EXPECT_TRUE(Has(said, "No mole type can be generated"));
  MoleEmitter empty;
  ConfigFile none;
  // Reads the rule alone, from a file that was not loaded, so this emitter can be asked for a mole
  // although it has no types.
  parseMoleGenerationRule(empty, none);
  EXPECT_EQ(-1, empty.generate(empty));
}

TEST_F(MoleEmitterTest, TheTypesKeysFillTheirFieldsAndPhases) {
  _XUIOBJ* plain = Make("XuiElement", mTypes);  // no control: no type
  SetString(plain, "Id", "Deco");
  // T refers to keys of U, which comes after T both in the group and in the file, so resolving
  // "refer" must not depend on U having been read first.
  std::string const keys =
      Props(P("MPS", "float", "2.5") + P("AllowSeqInt", "bool", "true")) +
      Type("T", P("Probability", "int", "2") + P("PRI", "int", "5") + P("MoleBorningPoints", "string", "[ p1 p2 ]") +
                    P("DropDelayTime", "float", "0.5") + P("GrabType", "string", "grabbed") +
                    P("LivingCommand", "string", "refer MoleTypes.U.LivingCommand") +
                    P("IntroPrevEvent", "string", "refer MoleTypes.U.Missing") + P("IntroMotion", "string", "stay") +
                    P("IntroTime", "float", "1.5") + P("IntroNextRule", "string", "motion_end") +
                    P("OutroAnimation", "string", "timeline") + P("OutroStartFrame", "string", "Out") +
                    P("OutroEndFrame", "string", "EndOut") + P("HitNextRule", "string", "sometimes") +
                    P("HitMotion", "string", "wobble") + P("DockingAnimation", "string", "flipbook")) +
      Type("U",
           P("MoleBorningPoints", "string", "p1 p2") + P("LivingCommand", "string", "say u &quot;note&quot; : pass"));
  std::string const out = Configure({"T", "U"}, keys);
  ASSERT_EQ(2u, mEmitter.moleTypes.size());
  MoleType const& t = mEmitter.moleTypes[0];
  MoleType const& u = mEmitter.moleTypes[1];
  EXPECT_FLOAT_EQ(2.5f, mEmitter.mps);
  EXPECT_TRUE(mEmitter.allowSeqInt);
  EXPECT_EQ(5, t.priority);
  EXPECT_EQ((std::vector<std::string>{"p1", "p2"}), t.moleBorningPoints);
  EXPECT_FLOAT_EQ(0.5f, t.dropDelayTime);
  EXPECT_EQ("grabbed", t.grabType);
  // "refer " takes the other key's text, which is then prepared.
  EXPECT_EQ("say u  : pass", t.actions[eMolePhase_Living].command);
  // The key referred to does not exist: the result is an empty text, not the words "refer ..."
  // themselves.
  EXPECT_EQ("", t.actions[eMolePhase_Intro].prevEvent);
  // The evaluator is set because Intro has a text key, even though its text came out empty. Born
  // has no text key and keeps null.
  EXPECT_EQ(&evalCommand, t.actions[eMolePhase_Intro].eval);
  EXPECT_EQ(nullptr, t.actions[eMolePhase_Born].eval);
  EXPECT_EQ(&motion_Stay, t.actions[eMolePhase_Intro].motion);
  EXPECT_FLOAT_EQ(1.5f, t.actions[eMolePhase_Intro].time);
  EXPECT_EQ(&nextAction_MotionEnd, t.actions[eMolePhase_Intro].nextRule);
  // A missing rule key gives the default rule, while an unknown name, as for Hit below, is
  // reported and gives null.
  EXPECT_EQ(&nextAction_Always, t.actions[eMolePhase_Living].nextRule);
  EXPECT_EQ(&animation_Timeline, t.actions[eMolePhase_Outro].animation);
  EXPECT_EQ("EndOut", t.actions[eMolePhase_Outro].endFrame);
  EXPECT_EQ(nullptr, t.actions[eMolePhase_Hit].nextRule);
  EXPECT_EQ(nullptr, t.actions[eMolePhase_Hit].motion);
  EXPECT_EQ(nullptr, t.actions[eMolePhase_Docking].animation);
  // Without the opening bracket the list is reported and left empty, rather than read as two
  // names.
  EXPECT_TRUE(u.moleBorningPoints.empty());
  for (char const* message : {"Unknown next rule type: sometimes", "Unknown motion type: wobble",
                              "Unknown animation type: flipbook", "'[' expected"})
    EXPECT_TRUE(Has(out, message)) << message;
  // A copy of a type is its own.
  MoleType copy = t;
  copy.actions[eMolePhase_Outro].endFrame = "Other";
  EXPECT_EQ("EndOut", t.actions[eMolePhase_Outro].endFrame);
}

TEST_F(MoleEmitterTest, ASceneWithoutTheTypesGroupIsReportedAndGeneratesNothing) {
  XuiDestroyObject(mTypes);
  Xui::XuiDestroyObjectInQueue();
  mTypes = mLogic.group = nullptr;
  ConfigFile file;
  Load(file, Node("MoleTypes", Props(P("GeneratableRule", "string", "sometimes"))));
  std::string const out = Captured([&] { mEmitter.config(file); });
  EXPECT_TRUE(Has(out, "no group MoleTypes"));
  EXPECT_TRUE(Has(out, "Unknown generatable rule: sometimes"));
  // The rule is read even without a group, and an unknown name falls back to the rule that lets
  // moles come.
  EXPECT_EQ(&moleGeneratable_Always, mEmitter.generatable);
  EXPECT_EQ(-1, mEmitter.generate(mEmitter));
}

TEST_F(MoleEmitterTest, SlotEnoughFreesThePointsOfTheGroupInOrder) {
  _XUIOBJ* points = Group("MoleBorningPoints");
  for (char const* id : {"P1", "P2", "P3"}) Child(points, id);
  // A plain element among the points is reported and gets no slot.
  _XUIOBJ* odd = Make("XuiElement", points);
  SetString(odd, "Id", "Odd");
  std::string const out =
      Configure({"A"}, Props(P("GeneratableRule", "string", "slot_enough")) + Type("A", P("Probability", "int", "3")));
  // ASSERT, because the next lines dereference the pointer.
  ASSERT_NE(nullptr, mEmitter.slotEnoughContext());
  EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3"}), mEmitter.slotEnoughContext()->freeSlots);
  EXPECT_TRUE(Has(out, "no control: Odd"));
  EXPECT_TRUE(mEmitter.generatable(mEmitter));
  EXPECT_EQ(0, mEmitter.generate(mEmitter));
  // An empty free list has the same effect as all points being taken: no further mole may be
  // generated.
  mEmitter.slotEnoughContext()->freeSlots.clear();
  EXPECT_FALSE(mEmitter.generatable(mEmitter));
}

}  // namespace
