// The hammer's strike frame by frame, its texts, what holds or refuses a
// tap, the tap animation, and the time events' seconds and delayed actions.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MiniGames/WhackAMole/MoleCommandState.h"
#include "MiniGames/WhackAMole/MoleWhacker.h"
#include "MiniGames/WhackAMole/TimeEvents.h"
#include "MoleTestKit.h"
#include "Xui/Class/XuiElement.h"

namespace {

using moletest::gSaid;

// The fixture owns one whacker and keeps mLogic.whacker pointing at it, so code that goes through
// the game's logic and code that goes through mWhacker() meet the same object. A test configures
// it, taps with whack and then runs frames by hand; no clock moves it in between.
class MoleWhackerTest : public moletest::MoleSceneTest {
 protected:
  void SetUp() override {
    MoleSceneTest::SetUp();
    Fresh();
  }
  // Its clones go before the framework does.
  void TearDown() override {
    mOwned.reset();
    MoleSceneTest::TearDown();
  }
  // The new whacker is built before the old one is destroyed, and the logic's pointer is set
  // straight after, as it would otherwise point at the destroyed one.
  void Fresh() {
    mOwned.reset(new MoleWhacker);
    mLogic.whacker = mOwned.get();
  }
  // The hammer group and the whacker configured with the keys (and the
  // frame names unless told otherwise).
  std::string Configure(std::string const& keys, bool frames = true, char const* hammer = "HammerPic") {
    // The hammer stands at 5, 5 in the scene, so a test can tell when config has moved it.
    mHammer = Child(Group("MoleWhacker"), "Hammer", hammer, 5, 5);
    std::string names;
    if (frames) {
      for (char const* k : {"IntroStart:In", "IntroEnd:EndIn", "GrabbedStart:Grab", "GrabbedEnd:EndGrab",
                            "MissStart:Miss", "MissEnd:EndMiss", "OutroStart:Out", "OutroEnd:EndOut"}) {
        // Each entry holds a key and a frame name split at the colon: "IntroStart:In" becomes the
        // property IntroStartFrame with the value In.
        std::string const pair = k;
        std::size_t const colon = pair.find(':');
        names += P(pair.substr(0, colon) + "Frame", "string", pair.substr(colon + 1));
      }
    }
    ConfigFile file;
    // The hammer rests at 100, 200, flies in for 0.25 s and back for 0.5 s. At 60 frames a second
    // that is 15 and 30 frames, the numbers the tests below count with.
    Load(file, Node("Whacker", Props(V3("Start", 100, 200, 0) + P("IntroTime", "float", "0.25") +
                                     P("OutroTime", "float", "0.5") + names + keys)));
    return Captured([&] { mWhacker().config(file); });
  }
  // One frame: the whacker, then the timelines.
  void Frame() {
    // The whacker goes first, so a range it starts in this frame is already played by the
    // timelines in the same frame.
    mWhacker().update(1 / 60.0f);
    XuiAnimRun(17);
  }
  // Frames until the state changes (at most n); how many it took.
  int FramesInState(int n = 120) {
    // Counting also stops when busy drops, because the end of a strike need not show as a change
    // of state. The limit n keeps a strike that never moves on from hanging the test.
    int const from = mWhacker().state;
    int frames = 0;
    while (mWhacker().busy && mWhacker().state == from && frames < n) {
      Frame();
      ++frames;
    }
    return frames;
  }
  // Reads the show flag of the whacker's own copy of the hammer, so a hammer must have been
  // configured first.
  bool Shown() { return Xui::XuiElementFromHandle(mWhacker().xuiObj)->m_bShowState != 0; }

  std::unique_ptr<MoleWhacker> mOwned;
  MoleWhacker& mWhacker() { return *mOwned; }
  _XUIOBJ* mHammer = nullptr;
};

TEST_F(MoleWhackerTest, AStrikeFliesToTheTapPlaysWhatWasHitAndFliesBack) {
  Configure(P("IntroPrevEvent", "string", "say ip") + P("IntroPostEvent", "string", "say iq") +
            P("OutroPrevEvent", "string", "say op") + P("OutroPostEvent", "string", "say oq"));
  ASSERT_NE(nullptr, mWhacker().xuiObj);
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(-500, At(mHammer).x);  // the scene's own hammer is moved away
  mWhacker().whack(300, 100, "grabbed");
  EXPECT_TRUE(mWhacker().busy);
  EXPECT_FALSE(mWhacker().missed);
  // The tap itself only leaves the whacker in Struck. This first frame takes it to Intro and shows
  // the hammer, which still stands at its start, x = 100.
  Frame();
  EXPECT_EQ(MoleWhacker::eState_Intro, mWhacker().state);
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(100, At(mWhacker().xuiObj).x);
  // The flight takes 0.25 s, longer than the 12 intro frames.
  int const intro = FramesInState();
  // 0.25 s at 60 frames a second make 15 frames; the one either way is for the frame in which the
  // end is noticed.
  EXPECT_NEAR(15, intro, 1);
  EXPECT_EQ(MoleWhacker::eState_Living, mWhacker().state);
  EXPECT_NEAR(300, At(mWhacker().xuiObj).x, 0.5);
  EXPECT_NEAR(100, At(mWhacker().xuiObj).y, 0.5);
  // Runs out the Living range. The next check shows that its start is cleared by the time the
  // flight back begins, so the next strike has to choose its range anew.
  FramesInState();
  EXPECT_EQ(MoleWhacker::eState_Outro, mWhacker().state);
  EXPECT_EQ(nullptr, mWhacker().animationData.livingStart);
  FramesInState();
  EXPECT_FALSE(mWhacker().busy);
  EXPECT_FALSE(Shown());
  EXPECT_NEAR(100, At(mWhacker().xuiObj).x, 0.5);
  // Each of the four texts ran once, in the order of the flight there and the flight back.
  EXPECT_EQ((std::vector<std::string>{"ip", "iq", "op", "oq"}), gSaid);
}

// An intro range longer than the flight keeps the hammer going along the
// same line past the tapped point until the range has played.
TEST_F(MoleWhackerTest, ALongIntroRangeCarriesTheHammerPastTheTap) {
  Configure("", true, "LongHammerPic");  // its intro ends at frame 30
  // The tap is at the height of the start, 200, so the line is level and only x should change.
  mWhacker().whack(300, 200, "grabbed");
  float furthest = 0;
  int frames = 0;
  while (mWhacker().state != MoleWhacker::eState_Living && frames < 120) {
    Frame();
    ++frames;
    furthest = std::max(furthest, At(mWhacker().xuiObj).x);
  }
  EXPECT_GT(frames, 25);
  // The flight covers 200 units in 15 frames, about 13 a frame. Kept up for more than 25 frames,
  // it takes the hammer well past 350, though the tap was at 300.
  EXPECT_GT(furthest, 350);
  EXPECT_FLOAT_EQ(200, At(mWhacker().xuiObj).y);
}

TEST_F(MoleWhackerTest, AnEmptyOrUnknownTypeIsAMiss) {
  Configure("");
  for (char const* type : {"", "miss", "sideways"}) {
    // Clearing busy by hand lets the next tap start a strike without playing the last one to its
    // end.
    mWhacker().busy = false;
    mWhacker().whack(10, 10, type);
    EXPECT_TRUE(mWhacker().missed) << type;
    // Frame 20 is where the miss range of the picture starts, so the type chose the range as well
    // as the flag.
    EXPECT_EQ(20, mWhacker().animationData.livingStartFrame) << type;
  }
  mWhacker().busy = false;
  // "freeze" has no range among the configured keys and still does not count as a miss, unlike an
  // unknown word such as "sideways".
  mWhacker().whack(10, 10, "freeze");
  EXPECT_FALSE(mWhacker().missed);
}

TEST_F(MoleWhackerTest, ATapDuringAStrikeCountsOnlyLateInTheFlightBack) {
  struct Case {
    char const* warming;  // null: not configured
    float into;           // seconds into the flight back
    bool restarts;
  };
  // The flight back takes 0.5 s. With a WarmingTime of 0.1 a tap at 0.05 s is refused and one at
  // 0.15 s starts a new strike. Without the key even 0.4 s is too early.
  Case const cases[] = {{"0.1", 0.05f, false}, {"0.1", 0.15f, true}, {nullptr, 0.4f, false}};
  for (Case const& c : cases) {
    MoleWhacker& w = mWhacker();
    // The whacker is destroyed and built again in the same place, so the addresses held by mOwned
    // and by the logic stay valid. Nothing may use the object between these two lines.
    w.~MoleWhacker();
    new (&w) MoleWhacker;
    Configure(c.warming ? P("WarmingTime", "float", c.warming) : "");
    w.whack(300, 100, "grabbed");
    while (w.busy && w.state != MoleWhacker::eState_Outro) Frame();
    while (w.time < c.into) Frame();
    w.whack(50, 60, "");
    EXPECT_EQ(c.restarts, w.state == MoleWhacker::eState_Struck) << c.into;
    // A refused tap must leave the old target alone as well as the state: x stays 300 and does not
    // become 50.
    EXPECT_EQ(c.restarts, w.target.x == 50) << c.into;
  }
}

TEST_F(MoleWhackerTest, AFreezeHoldsTheStrikeUntilItHasRunOut) {
  Configure("");
  mWhacker().whack(300, 100, "grabbed");
  Frame();
  Frame();
  XuiVector const held = At(mWhacker().xuiObj);
  float const time = mWhacker().time;
  // 0.1 s are six frames of 1/60 s but for rounding. After six updates a trace of the freeze is
  // left and the strike has not moved; two more use it up, and it ends at exactly 0, not below.
  mWhacker().freezeTime = 0.1f;
  for (int i = 0; i < 6; ++i) mWhacker().update(1 / 60.0f);
  EXPECT_FLOAT_EQ(held.x, At(mWhacker().xuiObj).x);
  EXPECT_FLOAT_EQ(time, mWhacker().time);
  EXPECT_GT(mWhacker().freezeTime, 0);
  for (int i = 0; i < 2; ++i) mWhacker().update(1 / 60.0f);
  EXPECT_EQ(0, mWhacker().freezeTime);
  // The strike's own time goes on only in an update that begins with no freeze left.
  mWhacker().update(1 / 60.0f);
  EXPECT_GT(mWhacker().time, time);
}

TEST_F(MoleWhackerTest, NoTapStartsAStrikeWithoutHammerOrTimeLeft) {
  // Set beforehand, so that the clearing done by config can be seen.
  MoleCommandState::setSwitch(3, true);
  ConfigFile file;
  Load(file, Node("Whacker", Props(P("IntroTime", "float", "2"))));
  mWhacker().config(file);
  EXPECT_FALSE(MoleCommandState::getSwitch(3));  // a reset clears the switches
  EXPECT_EQ(nullptr, mWhacker().xuiObj);
  EXPECT_EQ(0, mWhacker().introTime);  // keys are not read without a hammer
  mWhacker().whack(1, 1, "");
  EXPECT_FALSE(mWhacker().busy);

  // Now there is a hammer, so the game's time of 0 is the one reason left to refuse the tap.
  Configure("");
  mLogic.time = 0;
  mWhacker().whack(1, 1, "");
  EXPECT_FALSE(mWhacker().busy);
}

// A hammer picture without the configured frames cannot show its ranges;
// the strike still ends with its flight times instead of keeping the hammer
// busy for good.
TEST_F(MoleWhackerTest, AStrikeWithoutItsNamedFramesStillEnds) {
  // The frame names are left out of the file, so the ranges cannot be found and only IntroTime and
  // OutroTime can end the phases.
  Configure("", false);
  std::string const out = Captured([&] { mWhacker().whack(300, 100, "grabbed"); });
  EXPECT_TRUE(Has(out, "Cannot find intro key frames"));
  EXPECT_TRUE(Has(out, "Cannot find outro key frames"));
  int frames = 0;
  Captured([&] {
    while (mWhacker().busy && frames < 200) {
      Frame();
      ++frames;
    }
  });
  EXPECT_FALSE(mWhacker().busy);
  // 0.25 s and 0.5 s make 45 frames, which leaves some room for the changes of state.
  EXPECT_LT(frames, 60);
}

TEST_F(MoleWhackerTest, TheTapAnimationShowsAtTheLastTapUntilItsEndFrame) {
  Child(mTypes, "Star", "MolePic");
  // The position comes from the last tap kept by the logic; the call itself takes only the name
  // and the two frames.
  mLogic.tapX = 44;
  mLogic.tapY = 55;
  mWhacker().playAnimationAtLastTapped("Star", "In", "EndIn");
  ASSERT_NE(nullptr, mWhacker().tapAnimation);
  EXPECT_FLOAT_EQ(44, At(mWhacker().tapAnimation).x);
  EXPECT_EQ(10, mWhacker().tapAnimationEndFrame);
  mWhacker().playAnimationAtLastTapped("Star", "Out", "EndOut");  // replaces the first
  EXPECT_EQ(20, mWhacker().tapAnimationEndFrame);
  int frames = 0;
  while (mWhacker().tapAnimation && frames < 60) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(nullptr, mWhacker().tapAnimation);
  // Only the second range, from Out to EndOut, is played. The first one was replaced before it ran
  // a frame and adds nothing to the count.
  EXPECT_NEAR(9, frames, 2);
  std::string const out = Captured([&] { mWhacker().playAnimationAtLastTapped("None", "In", "EndIn"); });
  EXPECT_EQ(nullptr, mWhacker().tapAnimation);
  EXPECT_TRUE(Has(out, "No tap animation named None"));
}

// The events object is read from the HUD node of a small file. The tests then call it directly
// with seconds and frame times, without a running game.
class TimeEventsTest : public moletest::MoleSceneTest {
 protected:
  std::string Configure(std::string const& props) {
    ConfigFile file;
    Load(file, Node("HUD", Node("TimeEvents", Props(props))));
    return Captured([&] { mEvents.config(file); });
  }
  TimeEvents mEvents;
};

TEST_F(TimeEventsTest, EachSecondRunsItsTextOnceUntilARestart) {
  // The names cover each way a key can be read: "3" and "03" are the same second, so the latter is
  // reported; "Intro" has no digits; "-2" and "99999999999" are refused.
  std::string const out =
      Configure(P("GameStart", "string", "say start") + P("3", "string", "say three") + P("10", "string", "say ten") +
                P("Intro", "string", "say zero") + P("03", "string", "say again") + P("-2", "string", "say minus") +
                P("99999999999", "string", "say far"));
  // The list runs from second 0 to the highest one named, here 10, which makes 11 entries. Second
  // 1 is in the list but has no command.
  EXPECT_EQ(11u, mEvents.events.size());
  EXPECT_TRUE(mEvents.hasCommandAt(0));  // a name without digits is second 0
  EXPECT_FALSE(mEvents.hasCommandAt(1));
  EXPECT_FALSE(mEvents.hasCommandAt(11));
  EXPECT_FALSE(mEvents.hasCommandAt(-1));
  EXPECT_TRUE(Has(out, "second 3 has an event already"));
  EXPECT_TRUE(Has(out, "Time event -2 is not a second of play"));
  EXPECT_TRUE(Has(out, "Time event 99999999999 is not a second of play"));
  mEvents.evalCommandAtGameStart();
  ASSERT_TRUE(mEvents.hasCommandAt(3));
  // Running a second's text uses it up, so asking again in the same second finds nothing. The
  // restart below makes it available again without reading the file.
  mEvents.evalCommandAt(3);
  EXPECT_FALSE(mEvents.hasCommandAt(3));
  mEvents.restart();
  EXPECT_TRUE(mEvents.hasCommandAt(3));
  mEvents.evalCommandAt(3);
  mEvents.evalCommandAt(42);  // outside the list: nothing
  EXPECT_EQ((std::vector<std::string>{"start", "three", "three"}), gSaid);
  // A second reading replaces the seconds of the first.
  Configure(P("2", "string", "say two"));
  // Seconds 0 to 2: the list shrinks with the new file and second 10 is gone.
  EXPECT_EQ(3u, mEvents.events.size());
  EXPECT_FALSE(mEvents.hasCommandAt(10));
}

TEST_F(TimeEventsTest, DelayedActionsRunOnceTheirTimeIsUpInTheOrderScheduled) {
  Configure("");
  mEvents.addDelayAction(0.25f, "say late");
  mEvents.addDelayAction(0, "say now");
  // The action of 0 s is due in the first update, although it was scheduled second. The other one
  // only loses the 0.1 s and has 0.15 s left, which the next update of 0.2 s uses up.
  mEvents.update(0.1f);
  EXPECT_EQ(std::vector<std::string>{"now"}, gSaid);
  ASSERT_EQ(1u, mEvents.delayActions.size());
  EXPECT_NEAR(0.15f, mEvents.delayActions[0].time, 1e-5);
  mEvents.update(0.2f);
  EXPECT_EQ((std::vector<std::string>{"now", "late"}), gSaid);
  EXPECT_TRUE(mEvents.delayActions.empty());
}

TEST_F(TimeEventsTest, AMissingNodeIsReportedAndNothingRuns) {
  ConfigFile file;
  // HUD is there but holds only properties, so the report is about the missing child node.
  Load(file, Node("HUD", Props(P("TotalTime", "float", "60"))));
  std::string const out = Captured([&] { mEvents.config(file); });
  EXPECT_TRUE(Has(out, "no HUD.TimeEvents"));
  EXPECT_FALSE(mEvents.hasCommandAt(0));
  // The text is set by hand on an object that config never touched, so there is a text to run but
  // nothing to run it with.
  TimeEvents unread;
  unread.missEvent = "say miss";
  unread.evalMissEvent();  // no evaluator before config
  EXPECT_TRUE(gSaid.empty());
}

}  // namespace
