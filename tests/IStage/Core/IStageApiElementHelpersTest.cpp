#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Xui/Class/XuiControlTestKit.h"
#include "../../Xui/Class/XuiTimelineTestKit.h"
#include "EngineApiTestKit.h"
#include "EngineTestSupport.h"
#include "IStage/Core/IStageApiAnim.h"
#include "IStage/Core/IStageApiElements.h"
#include "IStage/Core/IStageApiSpread.h"
#include "IStage/Core/IStageApiText.h"
#include "Xui/Class/XuiControl.h"
#include "Xui/Class/XuiControlMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/XuiElementTimeline.h"

namespace {

// Stand-ins for the page element classes, in the rows of the element
// operations; each records what the helpers ask of it.
struct Call {
  // Compared as a handle, so a call that reached the wrong element fails even if its texts agree.
  _XUIOBJ* obj;
  std::string what;
  std::string a;
  std::string b;
  bool operator==(Call const& o) const { return obj == o.obj && what == o.what && a == o.a && b == o.b; }
};
std::vector<Call> gCalls;
int gPlayResult = 1;
int gPlayMode = 0;

// What the mediaText row answers for one story. Tests write it as {controlId, level, page, word},
// and word may be null.
struct TextState {
  int controlId;
  int level;
  int page;
  _XUIOBJ* word;
};

struct StandInAnimation : XuiObjectImplBase<StandInAnimation> {
  static std::int32_t DispatchMessage(StandInAnimation*, XUIMessage*) { return 0; }
};
struct StandInText : XuiObjectImplBase<StandInText> {
  TextState state{-1, 0, 0, nullptr};
  // Answers the highlight message alone: it records the word id and the on flag, hands the word
  // back through mWord and marks the message handled. A plain XuiElement does none of this, which
  // is how WordsAndLetters gets its unanswered case.
  static std::int32_t DispatchMessage(StandInText* self, XUIMessage* m) {
    if (m->dwMessage == IStage::XM_HIGHLIGHT_WORD) {
      auto* h = static_cast<IStage::ISHighlightWord*>(m->pvData);
      gCalls.push_back({self->m_hObj, "highlight", std::to_string(h->mWordId), std::to_string(h->mOn)});
      h->mWord = self->state.word;
      m->bHandled = 1;
    }
    return 0;
  }
};
struct StandInWord : XuiObjectImplBase<StandInWord> {
  static std::int32_t DispatchMessage(StandInWord*, XUIMessage*) { return 0; }
};

// Casts the handle to its StandInText part and takes the C++ instance from that. The result is not
// checked, so the handle must belong to a StandInText. The reference is good only while the
// element lives.
TextState& StateOf(_XUIOBJ* text) {
  void* instance = nullptr;
  XuiObjectFromHandle(XuiDynamicCast(text, StandInText::s_hClass), &instance);
  return static_cast<StandInText*>(instance)->state;
}

// Constructing a std::string from a null pointer is undefined, so an absent frame name is recorded
// as a visible text instead.
std::string Text(char const* s) { return s ? s : "(null)"; }

// The lambdas capture nothing; what they need comes from globals or from the element they are
// handed. Rows not set here, such as dynamicVisualScene, stay empty until a test fills them.
void InstallStandIns() {
  IStage::ISApiElementOps& ops = IStage::GApiElementOps;
  ops.touchAnimation.szClass = "StandInAnimation";
  ops.touchAnimation.PlayAnimation = [](_XUIOBJ* obj, char const* start, char const* end) {
    gCalls.push_back({obj, "play", Text(start), Text(end)});
    return gPlayResult;
  };
  ops.touchAnimation.Idle = [](_XUIOBJ* obj) { gCalls.push_back({obj, "idle", "", ""}); };
  ops.touchAnimation.GetPlayMode = [](_XUIOBJ*) { return gPlayMode; };
  ops.mediaText.szClass = "StandInText";
  ops.mediaText.GetControlId = [](_XUIOBJ* t) { return StateOf(t).controlId; };
  ops.mediaText.GetLevel = [](_XUIOBJ* t) { return StateOf(t).level; };
  ops.mediaText.GetPageId = [](_XUIOBJ* t) { return StateOf(t).page; };
  ops.mediaText.Play = [](_XUIOBJ* t) {
    gCalls.push_back({t, "story play", "", ""});
    return 1;
  };
  ops.mediaText.Stop = [](_XUIOBJ* t) {
    gCalls.push_back({t, "story stop", "", ""});
    return 1;
  };
  // Id 3 is the one word a story knows. Other ids give null, which is the unknown word case.
  ops.mediaText.FindWord = [](_XUIOBJ* t, int id) { return id == 3 ? StateOf(t).word : nullptr; };
  ops.activeText.szClass = "StandInWord";
  // Flattens the letters into one text with a space after each, so {1, 3} is recorded as "1 3 "
  // with the trailing space the test expects.
  ops.activeText.BeginHighlight = [](_XUIOBJ* w, std::vector<int> const& letters) {
    std::string list;
    for (int l : letters) list += std::to_string(l) + " ";
    gCalls.push_back({w, "letters", list, ""});
    return 1;
  };
  ops.activeText.EndHighlight = [](_XUIOBJ* w) {
    gCalls.push_back({w, "letters off", "", ""});
    return 1;
  };
}

// The scene framework with controls and skins, and the stand-ins installed.
class ElementHelpersTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The second name is the base class. The animation derives from XuiControl because its test
    // also switches the enabled state and the visual.
    XUIClass records[] = {StandInAnimation::ClassRecord("StandInAnimation", "XuiControl"),
                          StandInText::ClassRecord("StandInText", "XuiElement"),
                          StandInWord::ClassRecord("StandInWord", "XuiElement")};
    ASSERT_EQ(XuiRegisterClass(&records[0], &StandInAnimation::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&records[1], &StandInText::s_hClass), 0);
    ASSERT_EQ(XuiRegisterClass(&records[2], &StandInWord::s_hClass), 0);
    XuiBuildInheritingTree();
    // These globals outlive a test, so leftovers from the previous one would break the comparisons
    // of whole call lists.
    gCalls.clear();
    gPlayResult = 1;
    gPlayMode = 0;
    InstallStandIns();
  }
  // The order matters: the elements and the destroy queue go before the classes are unregistered,
  // so that no instance outlives its class. The class handles are static, so they are set to null
  // to keep a stale one out of the next test.
  void TearDown() override {
    IStage::GApiElementOps = IStage::ISApiElementOps();
    for (_XUIOBJ* h : mRoots) XuiDestroyObject(h);
    mRoots.clear();
    Xui::XuiDestroyObjectInQueue();
    for (char const* name : {"StandInAnimation", "StandInText", "StandInWord"}) XuiUnregisterClass(name);
    StandInAnimation::s_hClass = StandInText::s_hClass = StandInWord::s_hClass = nullptr;
    ControlTest::TearDown();
  }
  // A null parent makes the story a root. The state is copied in after creation, replacing the
  // default one.
  _XUIOBJ* Story(_XUIOBJ* parent, TextState state) {
    _XUIOBJ* t = Make("StandInText", parent);
    StateOf(t) = state;
    return t;
  }
};

TEST_F(ElementHelpersTest, AnimationActions) {
  // The visual is 77 wide so that a switch to it can be read back from the element's width.
  ASSERT_EQ(XuiLoadVisualFromText(Skin("a", Visual("v2", 77, {})).c_str(), nullptr), 0);
  // Words in brackets work in either case and even without the closing bracket, as "[enable"
  // shows; they change the element and play nothing. The unknown "[foo]" changes nothing yet still
  // returns 1. "<v2>Jump" switches to v2 and plays "Jump", while "<Jump" has no closing sign and
  // is taken whole as a frame name.
  const struct {
    char const* action;
    int shownBefore, enabledBefore;
    int shownAfter, enabledAfter;
    char const* played;  // the frame PlayAnimation is given, null for none
    bool switches;       // to the visual "v2"
  } cases[] = {
      {"[Show]", 0, 1, 1, 1, nullptr, false},    {"[hide]", 1, 1, 0, 1, nullptr, false},
      {"[foo]", 0, 0, 0, 0, nullptr, false},     {"[enable", 1, 0, 1, 1, nullptr, false},
      {"[DISABLE]", 1, 1, 1, 0, nullptr, false}, {"<v2>Jump", 1, 1, 1, 1, "Jump", true},
      {"<Jump", 1, 1, 1, 1, "<Jump", false},     {"Jump", 1, 1, 1, 1, "Jump", false},
  };
  for (const auto& c : cases) {
    gCalls.clear();
    _XUIOBJ* anim = Control("StandInAnimation");
    XuiElementSetShow(anim, c.shownBefore);
    SetEnabled(anim, c.enabledBefore);

    EXPECT_EQ(ISAnim_Play(anim, c.action, "EndJump"), 1) << c.action;
    // Stays empty for the bracketed actions, so a stray PlayAnimation call fails the test as well.
    std::vector<Call> expected;
    if (c.played) expected.push_back({anim, "play", c.played, "EndJump"});
    EXPECT_EQ(gCalls, expected) << c.action;
    EXPECT_EQ(XuiElementIsShown(anim) != 0, c.shownAfter != 0) << c.action;
    EXPECT_EQ(XuiControlIsEnabled(anim) != 0, c.enabledAfter != 0) << c.action;
    EXPECT_EQ(VisualWidth(anim) == 77, c.switches) << c.action;
  }
}

TEST_F(ElementHelpersTest, AnimationHelpersRefuseOtherClasses) {
  _XUIOBJ* plain = Make("XuiControl");
  _XUIOBJ* anim = Make("StandInAnimation");
  XuiElementSetShow(plain, 1);
  // The class is checked before the action is carried out: the element is still shown afterwards.
  EXPECT_EQ(ISAnim_Play(plain, "[hide]", nullptr), 0);
  EXPECT_EQ(XuiElementIsShown(plain), 1);
  EXPECT_EQ(ISAnim_Play(plain, "Jump", nullptr), 0);
  EXPECT_EQ(ISAnim_Play(anim, nullptr, nullptr), 0);
  EXPECT_EQ(ISAnim_Stop(plain), 0);
  EXPECT_EQ(ISAnim_IsPlaying(nullptr), 0);
  EXPECT_TRUE(gCalls.empty());

  gPlayResult = 0;
  EXPECT_EQ(ISAnim_Play(anim, "Missing", nullptr), 0) << "the animation's own failure";
  gPlayMode = 2;
  EXPECT_EQ(ISAnim_IsPlaying(anim), 1);
  EXPECT_EQ(ISAnim_Stop(anim), 1);
  // Only the last call is compared, because the failed play above was recorded too.
  EXPECT_EQ(gCalls.back(), (Call{anim, "idle", "", ""}));

  // An empty row: the class exists but the helpers have nothing to call.
  IStage::GApiElementOps.touchAnimation = IStage::ISTouchAnimationOps();
  // The reset also cleared the class name. With the name back the element's class matches again,
  // so the refusal of "[hide]" comes from the missing functions, although hiding plays no frame.
  IStage::GApiElementOps.touchAnimation.szClass = "StandInAnimation";
  EXPECT_EQ(ISAnim_Play(anim, "[hide]", nullptr), 0);
}

TEST_F(ElementHelpersTest, EffectsNeedTheDynamicVisualScene) {
  // The row is still empty here, hence the 0.
  EXPECT_EQ(ISAnim_PlayRightSFX(10, 20, nullptr), 0);
  // Static locals can be used by the lambdas below without a capture.
  static _XUIOBJ* sEffect = nullptr;
  static std::string sVisual;
  sEffect = Make("XuiControl");
  // The id 42 ties the two functions together: CreateSFX returns it, FindHandleFrom turns it into
  // the element. The helper passes the id on as its result and moves that element to 10, 20.
  IStage::GApiElementOps.dynamicVisualScene.CreateSFX = [](char const* visual, _XUIOBJ*) {
    sVisual = visual;
    return 42;
  };
  IStage::GApiElementOps.dynamicVisualScene.FindHandleFrom = [](int id) { return id == 42 ? sEffect : nullptr; };
  EXPECT_EQ(ISAnim_PlayWrongSFX(10, 20, nullptr), 42);
  EXPECT_EQ(sVisual, "Press_Wrong");
  float position[3] = {};
  XuiElementGetPosition(sEffect, position);
  EXPECT_EQ(position[0], 10);
  EXPECT_EQ(position[1], 20);
}

TEST_F(ElementHelpersTest, TheStoryFinderTakesTheFirstMatchDepthFirst) {
  // Without an open spread the chosen level and the page are both -1.
  _XUIOBJ* root = Make("XuiElement");
  // Searching with -1 passes over this story, whose level 2 and page 3 do not fit, and goes down
  // to its child. That child has level 0, which matches although its page is 9. It is met before
  // the exact story, which comes later under the root.
  _XUIOBJ* other = Story(root, {5, 2, 3, nullptr});
  _XUIOBJ* everyLevel = Story(other, {6, 0, 9, nullptr});
  _XUIOBJ* exact = Story(root, {7, -1, -1, nullptr});
  Make("XuiElement", root);

  EXPECT_EQ(ISText_GetCurrentStory(-1, root), everyLevel);
  EXPECT_EQ(ISText_GetCurrentStory(7, root), exact);
  // A control id is enough by itself: this story is found although its level and page do not fit.
  EXPECT_EQ(ISText_GetCurrentStory(5, root), other);
  EXPECT_EQ(ISText_GetCurrentStory(8, root), nullptr);
  EXPECT_EQ(ISText_GetCurrentStory(-1, nullptr), nullptr) << "no topmost scene";

  EXPECT_EQ(ISText_PlayStory(7, root), 1);
  EXPECT_EQ(ISText_StopStory(-1, root), 1);
  EXPECT_EQ(ISText_PlayStory(8, root), 0);
  EXPECT_EQ(gCalls, (std::vector<Call>{{exact, "story play", "", ""}, {everyLevel, "story stop", "", ""}}));
  EXPECT_EQ(ISText_IsCurrentStoryValid(), 0) << "no spread monitor";
}

TEST_F(ElementHelpersTest, WordsAndLetters) {
  _XUIOBJ* word = Make("StandInWord");
  _XUIOBJ* story = Story(nullptr, {1, 0, 0, word});
  // A value no element has, used only for comparison. It tells an output left alone from one set
  // to null.
  _XUIOBJ* found = reinterpret_cast<_XUIOBJ*>(0x1);

  EXPECT_EQ(ISText_FindWord(nullptr, 3, &found), 0);
  // The 1 says that the story could be asked, not that the word exists, so a caller has to look at
  // the output as well.
  EXPECT_EQ(ISText_FindWord(story, 4, &found), 1);
  EXPECT_EQ(found, reinterpret_cast<_XUIOBJ*>(0x1)) << "no such word: untouched";
  EXPECT_EQ(ISText_FindWord(story, 3, &found), 1);
  EXPECT_EQ(found, word);

  EXPECT_EQ(ISText_Highlight(story, 3, 1, &found, 0), 1);
  EXPECT_EQ(found, word);
  EXPECT_EQ(ISText_Highlight(Make("XuiElement"), 3, 1, &found, 0), 0) << "nobody answers";
  // Unlike ISText_FindWord, an unanswered highlight clears the output.
  EXPECT_EQ(found, nullptr);

  const int letters[] = {1, 3};
  // A count of 0, null letters and an element of another class are each refused before the row is
  // called; the list at the end holds a single "letters" entry.
  EXPECT_EQ(ISText_PlaySisi(word, letters, 0), 0);
  EXPECT_EQ(ISText_PlaySisi(word, nullptr, 2), 0);
  EXPECT_EQ(ISText_PlaySisi(story, letters, 2), 0);
  EXPECT_EQ(ISText_PlaySisi(word, letters, 2), 1);
  EXPECT_EQ(ISText_StopSisi(story), 0);
  EXPECT_EQ(ISText_StopSisi(word), 1);
  EXPECT_EQ(gCalls, (std::vector<Call>{
                        {story, "highlight", "3", "1"}, {word, "letters", "1 3 ", ""}, {word, "letters off", "", ""}}));
}

TEST_F(ElementHelpersTest, TimelineStopFrames) {
  _XUIOBJ* e = Make("XuiElement");
  _XUIOBJ* child = Make("XuiElement", e);
  XuiElementSetTimeline(e, timelinetest::MakeTimeline(e,
                                                      {{"Start", 0, kXUINamedFramePlay},
                                                       {"Stop1", 10, kXUINamedFrameStop},
                                                       {"Mark", 15, kXUINamedFramePlay},
                                                       {"Stop2", 20, kXUINamedFrameStop}},
                                                      {{child, 40}}));
  EXPECT_EQ(ISSpread_TimelineGoTo("Missing", 0, e), 0);
  EXPECT_EQ(ISSpread_TimelineGoTo("Stop1", 0, e), 1);
  // Positions are in milliseconds at 60 frames a second: frame 10 is 10 * 1000 / 60 = 167 and
  // frame 20 is 333. The tolerance of 1 absorbs the rounding.
  EXPECT_NEAR(ISSpread_TimelineGetPosition(e), 167, 1);
  EXPECT_EQ(ISSpread_TimelineGotoNextStopNamedFrame(e), 1) << "exactly on Stop1: the next one";
  // "Mark" at frame 15 lies in between, but it is a play frame and is passed over.
  EXPECT_NEAR(ISSpread_TimelineGetPosition(e), 333, 1);
  EXPECT_EQ(ISSpread_TimelineGotoNextStopNamedFrame(e), 0) << "none after Stop2";
  EXPECT_EQ(ISSpread_TimelineIsStopped(e), 1);
  // With 1 as the second argument the timeline runs on after the jump.
  EXPECT_EQ(ISSpread_TimelineGoTo("Start", 1, e), 1);
  EXPECT_EQ(ISSpread_TimelineIsStopped(e), 0);
  EXPECT_EQ(ISSpread_TimelineStop(e), 1);
  EXPECT_EQ(ISSpread_TimelineIsStopped(e), 1);

  // Without an element and without a spread scene.
  EXPECT_EQ(ISSpread_TimelineIsStopped(nullptr), 1);
  EXPECT_EQ(ISSpread_TimelineIsPaused(nullptr), 1);
  EXPECT_EQ(ISSpread_TimelineGetPosition(nullptr), 0);
  // Here 1 comes back although nothing can move, while 0 above meant that no stop frame was left.
  EXPECT_EQ(ISSpread_TimelineGotoNextStopNamedFrame(nullptr), 1);
  EXPECT_EQ(ISSpread_TimelinePlay(nullptr), 0);
}

TEST_F(ElementHelpersTest, ObjectsByIdUnderARoot) {
  _XUIOBJ* root = Make("XuiElement");
  _XUIOBJ* a = Make("XuiElement", root);
  _XUIOBJ* b = Make("XuiControl", a);
  SetString(a, "Id", "a");
  SetString(b, "Id", "b");
  EXPECT_EQ(XuiGetOuter(ISCore_FindObject("a/b", root, nullptr)), b);
  // ISCore_FindObject follows the path one level at a time, and "b" is not a direct child of the
  // root. ISCore_FindFirstOfObject searches deeper and finds it.
  EXPECT_EQ(ISCore_FindObject("b", root, nullptr), nullptr);
  EXPECT_EQ(XuiGetOuter(ISCore_FindFirstOfObject("b", root, nullptr)), b);
  EXPECT_EQ(ISCore_FindObject("a", nullptr, nullptr), nullptr) << "no spread scene";
}

TEST_F(ElementHelpersTest, TheResourceIdFitsItsBuffer) {
  BareEngine engine(1, "Fox");
  char id[kISResourceIdSize];
  // The result is the length without the terminator: "Fox", two underscores and two times "-1"
  // make 3 + 2 + 4 = 9. Both numbers are -1 as no spread is open.
  EXPECT_EQ(ISCore_GetCurrentResourceId(id), 9);
  EXPECT_STREQ(id, "Fox_-1_-1");

  engine.context().m_sBookName = std::string(400, 'b');
  // The 8 extra bytes hold 'x', so a write just past the allowed size would show. The long name
  // has to be cut to leave room for the terminator.
  std::vector<char> guarded(kISResourceIdSize + 8, 'x');
  EXPECT_EQ(ISCore_GetCurrentResourceId(guarded.data()), kISResourceIdSize - 1);
  EXPECT_EQ(guarded[kISResourceIdSize - 1], '\0');
  EXPECT_EQ(guarded[kISResourceIdSize], 'x');
}

}  // namespace
