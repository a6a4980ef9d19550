// The whack-a-mole game over a real game scene: its configuration path, the
// pacing of new moles, taps, drawing by priority, score and time, restart.
#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/Math/float/tMath.h"
#include "BaseFramework/FSMMachine.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "MiniGames/WhackAMole/MoleType.h"
#include "MiniGames/WhackAMole/MoleXui.h"
#include "MiniGames/WhackAMole/WhackAMole.h"
#include "MoleTestKit.h"
#include "RenderSystem/RH.h"
#include "XuiFillTestKit.h"
#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Class/XuiSlider.h"

namespace {

using Morvanta::Zuli::ZuliOpenGLConfig;

// Fill their rectangles white and grey: the two mole pictures.
template <int Grey>
struct Fill : XuiObjectImplBase<Fill<Grey>> {
  // Returns 0 for every message without looking at it; the drawing comes in through the render
  // delegate set in OnCreate.
  static std::int32_t DispatchMessage(Fill*, XUIMessage*) { return 0; }
  // Hooks Render up as the element's drawing as soon as the object is created. The result of
  // setting the delegate is passed on as the result of the creation.
  std::int32_t OnCreate() {
    XuiRenderDelegate d = XuiRenderDelegate::Bind<Fill, &Fill::Render>(this);
    return XuiSetRenderDelegate(this->m_hObj, &d);
  }
  // The transform is brought up to date first, because a test may have moved the mole since the
  // last draw and the rectangle must land where it stands now. The element's own OnRender follows
  // the fill.
  std::int32_t Render(XUIMessageRender* render, int& handled) {
    Xui::XuiElement* e = Xui::XuiElementFromHandle(this->m_hObj);
    e->UpdateXForm();
    // The float divisor matters: 128 / 255.0f is about 0.5, while a whole-number division would
    // give 0 and make grey look like the black background.
    FillElementRect(e, Grey / 255.0f);
    return e->OnRender(render, handled);
  }
};
using FillWhite = Fill<255>;
using FillGrey = Fill<128>;

// What a test changes of the game file.
struct GameFile {
  // Kept as strings because they go into the file's text unchanged. hud and front hold further
  // properties for the HUD node and for the type Front.
  std::string mps = "2", goal = "20", total = "60";
  std::string hud, front;
};

// Runs the real WhackAMole over the scene of the base fixture. Start writes a game file and enters
// the game, Play takes it to the state of play, and the tests then drive it with update, Tap and
// swichState. In these tests state 3 is the countdown, 4 is play, 5 the outro and 7 the restart.
class WhackAMoleTest : public moletest::MoleSceneTest {
 protected:
  void RegisterClasses() override {
    // Both classes name their base by its string, so the inheriting tree is built once both are
    // registered.
    Register(FillWhite::ClassRecord("FillWhite", "XuiElement"), &FillWhite::s_hClass);
    Register(FillGrey::ClassRecord("FillGrey", "XuiElement"), &FillGrey::s_hClass);
    XuiBuildInheritingTree();
  }
  std::string ExtraVisuals() override {
    return Pic("WhitePic", "FillWhite") + Pic("GreyPic", "FillGrey") +
           "<XuiVisual><Properties><Id>BarPic</Id><Width>100</Width><Height>10</Height></Properties>"
           "<XuiElement><Properties><Id>SliderBody</Id><Width>4</Width><Height>10</Height></Properties></XuiElement>"
           "</XuiVisual>";
  }
  // A slider of the game scene showing the bar.
  _XUIOBJ* Slider(char const* id) {
    // Tests make their sliders before Start, because the game file names them in TimerObj and
    // ScoreObj.
    _XUIOBJ* s = Control("XuiSlider", mScene, 100, 10);
    SetString(s, "Id", id);
    SetString(s, "Visual", "BarPic");
    InitResources(s);
    // With a range up to 100 the slider's value can be read as a percentage.
    Xui::XuiSlider::FromHandle(s)->RangeMax = 100;
    return s;
  }
  static int Shown(_XUIOBJ* slider) { return Xui::XuiSlider::FromHandle(slider)->m_currentValue; }
  // The fill is as large as the picture, 30 by 40, so any point inside a mole's rectangle has the
  // colour of its type.
  static std::string Pic(char const* id, char const* fill) {
    return std::string("<XuiVisual><Properties><Id>") + id + "</Id><Width>30</Width><Height>40</Height></Properties><" +
           fill + "><Properties><Id>Fill</Id><Width>30</Width><Height>40</Height></Properties></" + fill +
           "></XuiVisual>";
  }
  void TearDown() override {
    // The game leaves before it is destroyed, and both happen while the scene still exists. A test
    // that has ended its game itself has reset mGame and skips this.
    if (mGame) {
      mGame->exit();
      mGame.reset();
    }
    MoleSceneTest::TearDown();
    for (char const* c : {"FillWhite", "FillGrey"}) XuiUnregisterClass(c);
    // The class handles are static and outlive the test, so they are cleared along with the
    // registration.
    FillWhite::s_hClass = FillGrey::s_hClass = nullptr;
  }

  // The game file: two moles per second at rates 0.5 and 2, goal 20 in 60 s
  // unless told, types that stay living once in, and texts that say when
  // they run.
  static std::string File(GameFile const& s = GameFile()) {
    // Each text only says a word, so gSaid shows which events ran and in what order.
    std::string const texts =
        Node("TimeEvents", Props(P("GameEnter", "string", "say enter") + P("MissEvent", "string", "say miss") +
                                 P("GameStart", "string", "say start")));
    std::string const keep = P("LivingNextRule", "string", "never");
    return "<config>\n" +
           Node("HUD", Props(P("MinGenIntervalRate", "float", "0.5") + P("MaxGenIntervalRate", "float", "2") +
                             P("GoalScore", "int", s.goal) + P("TotalTime", "float", s.total) + s.hud) +
                           texts) +
           Node("MoleTypes",
                Props(P("MPS", "float", s.mps)) +
                    Node("Front", Props(P("Probability", "int", "1") + P("PRI", "int", "5") + keep + s.front)) +
                    Node("Back", Props(P("Probability", "int", "1") + P("PRI", "int", "3") + keep))) +
           "</config>\n";
  }
  // A game entered and shown its scene, as the host does it.
  void Start(std::string const& file = File(), bool withBystander = true) {
    if (withBystander) Make("XuiElement", mTypes);  // not a mole control: pictures go by type name
    // The controls of the types must be in the scene before the game is configured. They stand 200
    // to the left, out of the way of the points the tests look at.
    Child(mTypes, "Front", "WhitePic", -200, 0);
    Child(mTypes, "Back", "GreyPic", -200, 0);
    // The file has to exist before the game is entered, which is given only its name.
    mTitle.write("wam.xml", file);
    MiniGameParams params;
    // The final dot belongs to the prefix; the game drops the last character to get the
    // configuration path.
    params.prefix = "Book.Name.WhackAMole.";
    params.path = "wam.xml";
    mGame = std::make_unique<WhackAMole>(params);
    mGame->enter();
    std::int32_t handled = 0;
    mGame->onTransitionStart(nullptr, handled);
  }
  void Play() {
    // An update of no time is enough to reach state 3, and the switch to 4 then skips the length
    // of the countdown.
    mGame->update(0);  // enters the countdown
    mGame->swichState(4);
  }
  void Tap(float x, float y) {
    // Goes straight to the game's handler, past the InputManager, so it is a tap without a finger
    // held on the touch screen.
    MouseEventArgs args{nullptr, x, y};
    mGame->mouseDown(args);
  }
  // The first live mole of a type, placed.
  MoleInfo* Mole(char const* type, float x, float y) {
    // Finding a mole also moves it to x, y. The pointer returned belongs to the game's list, and
    // null means that no mole of the type is alive yet.
    int const index = mGame->getMoleEmitter()->findType(type);
    for (auto const& m : mGame->moles())
      if (m->typeIndex == index) {
        Place(m->xuiObj, x, y);
        return m.get();
      }
    return nullptr;
  }
  static int Grey(int x, int y) {
    // Drawing has to be finished before the pixels are read.
    glFinish();
    std::uint8_t rgba[4] = {0, 0, 0, 0};
    // glReadPixels counts rows from the bottom and the scene from the top, so row y is read at
    // kHeight - 1 - y. One channel is enough, as the pictures are grey.
    glReadPixels(x, ZuliOpenGLConfig::kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0];
  }
  // Draws the moles' group alone onto black, so a point that no mole covers reads 0.
  void DrawMoles() {
    glViewport(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RH_Set2DMode(0, 0, ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
    XUIMessage message;
    XUIMessageRender payload;
    XuiMessageRender(&message, &payload, nullptr, 0xFFFFFFFFu, 0);
    XuiInvokeRender(mTypes, &message);
  }

  // Declared before the game, so the folder with its file outlives it.
  ScopedTempFolder mTitle{true};
  std::unique_ptr<WhackAMole> mGame;
};

TEST_F(WhackAMoleTest, ThePrefixLosesItsLastCharacterAsTheConfigurationPath) {
  // A path left over from elsewhere, which the game has to replace with its own.
  gConfigFile.setCurrentPath("Root");
  Start();
  EXPECT_EQ("Book.Name.WhackAMole", gConfigFile.getCurrentPath());
  EXPECT_EQ(3, [&] {
    mGame->update(0);
    return mGame->currentStateId();
  }()) << "the countdown comes first";
  EXPECT_EQ(std::vector<std::string>{"enter"}, moletest::gSaid);
}

TEST_F(WhackAMoleTest, MolesComeNoSoonerThanTheShortIntervalAndAtLeastOnceASecond) {
  Start();
  // A fixed seed gives the same draws on each run.
  tMath::iRandomSeed(77);
  Play();
  // Eighth seconds: frames that add up to whole seconds exactly.
  int const kFramesPerSecond = 8;
  std::vector<std::vector<int>> frames(10);  // per second, the frames that made a mole
  std::size_t seen = 0;
  int made = 0;
  for (int second = 0; second < 10; ++second)
    for (int f = 1; f <= kFramesPerSecond; ++f) {
      // At two moles per second the mean interval is 0.5 s, and the lowest rate of 0.5 makes the
      // shortest 0.25 s, which is two of these frames.
      mGame->update(0.125f);
      // Moles stay living, so the count only grows.
      std::size_t const now = mGame->moles().size();
      if (now > seen) frames[second].push_back(f);
      made += static_cast<int>(now - seen);
      seen = now;
    }
  for (int second = 0; second < 10; ++second) {
    SCOPED_TRACE(second);
    ASSERT_FALSE(frames[second].empty()) << "a second without a draw ends with a mole";
    // Starts at 1 because a gap needs two moles. Frames are compared within one second, where
    // their numbers count from 1 to 8.
    for (std::size_t i = 1; i < frames[second].size(); ++i)
      EXPECT_GE(frames[second][i] - frames[second][i - 1], 2) << "0.25 s at least between two";
  }
  // Anything from 10 to 30 moles in ten seconds passes, because the intervals are drawn at random
  // around the mean.
  EXPECT_NEAR(2.0, made / 10.0, 1.0);
}

TEST_F(WhackAMoleTest, NoMolePerSecondMeansNoMoleAndAFrameOfNoTimeDividesByNothing) {
  GameFile none;
  // An interval worked out as one second over this rate would divide by zero.
  none.mps = "0";
  Start(File(none));
  Play();
  mGame->update(0);  // the first frame of play works out the pacing
  // Five seconds of play, far longer than the once-a-second rule would wait for a mole at a normal
  // rate.
  for (int i = 0; i < 40; ++i) mGame->update(0.125f);
  EXPECT_TRUE(mGame->moles().empty());
}

// The moles keep the one rule of every game's input: in play a tap strikes
// at once; in the countdown it asks to skip the tutorial and is kept, and
// the hammer strikes there as play starts, as it does under a finger still
// held then; in the outro a tap does nothing.
TEST_F(WhackAMoleTest, TapsStrikeInPlayAreKeptFromTheCountdownAndDoNothingInTheOutro) {
  Start();
  InputManager& input = InputManager::instance();
  struct Case {
    // atOnce is what must be said on the tap and atPlayStart what must be said on the switch to
    // play. x is where the strike has to land, and is not looked at when neither list has a text.
    char const* what;
    int state;
    bool held;
    std::vector<std::string> atOnce, atPlayStart;
    float x;
  } const cases[] = {
      {"a tap in play", 4, false, {"miss"}, {}, 400},
      {"a tap in the countdown", 3, false, {}, {"miss"}, 400},
      {"a finger held from the countdown", 3, true, {}, {"miss"}, 300},
      {"a tap in the outro", 5, false, {}, {}, 0},
  };
  mGame->update(0);
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    // No time passes in play during this test, so no mole is ever made and each strike says
    // "miss".
    mGame->swichState(c.state);
    moletest::gSaid.clear();
    if (c.held) {
      // The finger goes through the touch screen and no mouseDown is sent, so the game can learn
      // of it only by asking the input. Its x of 300 differs from the 400 of a tap, which tells
      // the two apart below.
      input.getTouchScreen().setTpData(TPData{300, 150, true});
      input.update();
    } else {
      Tap(400, 200);
    }
    EXPECT_EQ(c.atOnce, moletest::gSaid);
    // A finger that is merely held is no request to skip, so it gives 0. For a tap the call
    // answers 1 and uses the request up, which is why the last check of the test finds 0.
    if (c.state == 3) EXPECT_EQ(c.held ? 0 : 1, mGame->interruptTutorial()) << "a tap in 3 asks to skip, once";
    moletest::gSaid.clear();
    if (c.state != 4) mGame->swichState(4);
    EXPECT_EQ(c.atPlayStart, moletest::gSaid) << "as play starts";
    float x = 0, y = 0;
    mGame->getLastTapPosition(x, y);
    if (!c.atOnce.empty() || !c.atPlayStart.empty()) EXPECT_FLOAT_EQ(c.x, x) << "struck where the child tapped";
    // Lifts the finger, so the next case does not start with one held.
    input.getTouchScreen().setTpData(TPData{300, 150, false});
    input.update();
  }
  EXPECT_EQ(0, mGame->interruptTutorial());
}

TEST_F(WhackAMoleTest, TheHigherPriorityIsDrawnOnTopAndHitFirst) {
  Start();
  tMath::iRandomSeed(5);
  Play();
  // Up to ten seconds of play for both types to turn up. The search moves the moles to 0, 0 as it
  // goes, which does no harm as they are placed anew below.
  for (int i = 0; i < 80 && (!Mole("Front", 0, 0) || !Mole("Back", 0, 0)); ++i) mGame->update(0.125f);
  mGame->update(0.125f);  // both living
  // Front covers 100 to 130 by 100 to 140 and Back 110 to 140 by 110 to 150. The point 120, 120
  // lies in both and 135, 145 only in Back.
  MoleInfo* front = Mole("Front", 100, 100);
  MoleInfo* back = Mole("Back", 110, 110);
  ASSERT_TRUE(front && back);
  // The list is kept with the highest priority first; a tap that goes by this order meets Front
  // before Back.
  EXPECT_EQ(5, mGame->moles().front()->priority);
  DrawMoles();
  EXPECT_EQ(255, Grey(120, 120)) << "priority 5 over 3";
  EXPECT_EQ(128, Grey(135, 145)) << "the lower one shows beside it";
  EXPECT_EQ(0, Grey(50, 50));
  EXPECT_EQ(0, Grey(10, 10)) << "the type controls are not drawn";

  // The tap lands where the two overlap, and only the upper one may take it: Back must still be
  // living.
  Tap(120, 120);
  EXPECT_EQ(eMolePhase_Hit, front->status);
  EXPECT_EQ(eMolePhase_Living, back->status);
}

TEST_F(WhackAMoleTest, ScoreAndTimeStayInTheirBoundsAndTheSlidersFollow) {
  _XUIOBJ* time = Slider("TimeBar");
  _XUIOBJ* score = Slider("ScoreBar");
  GameFile bars;
  bars.hud = P("TimerObj", "string", "TimeBar") + P("ScoreObj", "string", "ScoreBar");
  Start(File(bars));
  mGame->changeScore(4);
  // 4 - 10 would be -6 and stops at 0, so the 30 added next counts from 0.
  mGame->changeScore(-10);
  EXPECT_EQ(0, mGame->getScore()) << "not below the lowest score";
  mGame->changeScore(30);
  EXPECT_EQ(30, mGame->getScore());
  // The score may pass the goal but the slider may not: 30 of 20 would be 150 percent and shows
  // 100.
  EXPECT_EQ(100, Shown(score)) << "30 of 20";
  mGame->changeTime(-2);
  // 60 - 2 + 5 would be 63 and stops at the total of 60. The 15 taken off next leave 45 of 60, or
  // 75 percent.
  mGame->changeTime(5);
  EXPECT_EQ(60, mGame->getTime()) << "not beyond the total";
  mGame->changeTime(-15);
  EXPECT_EQ(75, Shown(time));
}

TEST_F(WhackAMoleTest, ZeroGoalAndZeroTotalTimeGiveFullAndEmptySliders) {
  _XUIOBJ* time = Slider("TimeBar");
  _XUIOBJ* score = Slider("ScoreBar");
  GameFile zero;
  // Both values are divisors of a slider's percentage, so neither may be divided by when it is 0.
  zero.goal = zero.total = "0";
  zero.hud = P("TimerObj", "string", "TimeBar") + P("ScoreObj", "string", "ScoreBar");
  Start(File(zero));
  // A change by 0 leaves score and time as they are, but the sliders are set from them.
  mGame->changeScore(0);
  mGame->changeTime(0);
  EXPECT_EQ(100, Shown(score));
  EXPECT_EQ(0, Shown(time));
  EXPECT_TRUE(mGame->win());
  Play();
  mGame->update(0.125f);
  EXPECT_EQ(5, mGame->currentStateId()) << "no time: play ends at once";
}

TEST_F(WhackAMoleTest, ARestartClearsTheFieldAndRunsTheEnterTextAgain) {
  Start();
  tMath::iRandomSeed(9);
  Play();
  // Three seconds of play, long enough for moles to be on the field before the restart.
  for (int i = 0; i < 24; ++i) mGame->update(0.125f);
  ASSERT_FALSE(mGame->moles().empty());
  mGame->changeScore(7);
  mGame->swichState(5);
  // Forgets the texts of the first round, so the single "enter" below must come from the restart.
  moletest::gSaid.clear();
  mGame->swichState(7);
  // The field, score and time are already reset by the switch itself, before the next update.
  EXPECT_TRUE(mGame->moles().empty());
  EXPECT_EQ(0, mGame->getScore());
  EXPECT_EQ(60, mGame->getTime());
  mGame->update(0);
  EXPECT_EQ(3, mGame->currentStateId()) << "straight back to the countdown";
  EXPECT_EQ(std::vector<std::string>{"enter"}, moletest::gSaid);
}

// Whether the running game was still there when a text ran.
std::vector<bool> gGameThere;
// Notes at each call whether MoleInfo::moleLogic is still set. It returns true, so the text goes
// on as after a normal command.
bool RecordGame(MoleType const*, MoleInfo*, MoleCommand const&, CommandContext*) {
  gGameThere.push_back(MoleInfo::moleLogic != nullptr);
  return true;
}
// "say" stays in the table because the file's other texts still use it.
EvalFuncInfo gGameRows[] = {{"game", &RecordGame}, {"say", &moletest::Say}};

TEST_F(WhackAMoleTest, ASecondTransitionConfiguresNothingAndLeavingRunsTheDockedTextsWithTheGame) {
  GameFile dock;
  dock.front = P("DockedPrevEvent", "string", "game") + P("DockedPostEvent", "string", "game");
  Start(File(dock));
  std::int32_t handled = 0;
  // Start has done the first transition already. Reading the file again would double the two types
  // to four.
  mGame->onTransitionStart(nullptr, handled);
  EXPECT_EQ(2u, mGame->getMoleEmitter()->moleTypes.size()) << "the types once";
  useEvalFuncTable({gGameRows, 2});
  tMath::iRandomSeed(3);
  Play();
  for (int i = 0; i < 24; ++i) mGame->update(0.125f);
  ASSERT_FALSE(mGame->moles().empty());
  // The status is set by hand, so the moles count as docked without playing their way there.
  for (auto const& m : mGame->moles()) m->status = eMolePhase_Docked;
  // Only the type Front was given the docked texts, so only its moles may be counted.
  int const front = mGame->getMoleEmitter()->findType("Front");
  int docked = 0;
  for (auto const& m : mGame->moles()) docked += m->typeIndex == front;
  gGameThere.clear();
  // Leaving must run the docked texts first and let go of the logic afterwards; in the other order
  // the records would be false.
  mGame->exit();
  EXPECT_EQ(std::vector<bool>(2 * docked, true), gGameThere) << "prev and post of each docked mole";
  EXPECT_EQ(nullptr, MoleInfo::moleLogic);
  // The game has left already. Resetting it here keeps TearDown from calling exit a second time.
  mGame.reset();
}

}  // namespace
