/*
 * Checks how a YGUIGrid turns page XML into controls and then answers lookups, focus requests,
 * messages and animation calls. Each test writes a page through the fixture's title, loads it into
 * the grid and reads the grid's getters or the events its observer recorded. Take() hands over the
 * events since the last call, so the order of calls matters. Animation time comes from the steps
 * passed to Update(), which lets the tests expect exact values.
 */
#include "YGUI/YGUIGrid.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "GridObserver.h"
#include "PageFixture.h"
#include "YGUI/YGUIControl.h"
#include "YGUI/YGUIImage.h"
#include "YGUI/YGUIImageButton.h"
#include "YGUI/YGUILabel.h"
#include "YGUI/YGUIMessage.h"

namespace {

using Events = std::vector<std::string>;

// The grid is given a pointer to the observer, so the observer is declared first and outlives it.
// The destructor body runs before the members go, so Destroy() still finds it.
struct Grid : ::testing::Test {
  PageTitle title;
  GridObserver observer;
  YGUIGrid grid{&observer};
  ~Grid() override { grid.Destroy(); }
  void Load(const std::string& xml) {
    title.Page("page.xml", xml);
    grid.LoadFromXml(title.PagePath("page.xml"));
  }
  YGUIControl* Named(const std::string& name) { return grid.GetControlByName(name); }
};

TEST_F(Grid, LoadsControlsOfEachKindInDocumentOrder) {
  title.Picture("n", 2, 2, 255, 0, 0);
  // Six children give three controls: TextButton, AnimationSet and Unknown are passed over, and
  // the indices 0 to 2 count only the controls made.
  Load(
      "<?xml version='1.0'?><Page x='5' y='6' Width='300' Height='200'>"
      "<ImageButton Id='3' x='10' y='20' Width='30' Height='40' NavUp='1' NavDown='2' NavLeft='4' NavRight='5'"
      " Name='ok' FocusAnimation='grow' FocusOffAnimation='shrink' NormalBackground='n' SelectedBackground='n'/>"
      "<TextButton Name='text'/><AnimationSet KeyFrameNum='1'/><Unknown Name='u'/>"
      "<Image Name='pic' Role='7' NormalBackground='n'/><Label Name='title' Content='Hello' x='1'/></Page>");
  EXPECT_EQ(grid.GetX(), 5);
  EXPECT_EQ(grid.GetY(), 6);
  EXPECT_EQ(grid.GetWidth(), 300);
  EXPECT_EQ(grid.GetHeight(), 200);
  ASSERT_EQ(grid.GetControlNum(), 3);
  auto* button = dynamic_cast<YGUIImageButton*>(grid.GetControl(0));
  ASSERT_TRUE(button);
  EXPECT_EQ(button->mName, "ok");
  EXPECT_EQ(button->mId, 3);
  EXPECT_EQ(button->GetPositionX(), 10);
  EXPECT_EQ(button->GetHeight(), 40);
  EXPECT_EQ(button->GetRenderLeft(), 15) << "the page position counts";
  EXPECT_EQ(button->mNavigation.mUp, 1);
  EXPECT_EQ(button->mNavigation.mRight, 5);
  EXPECT_EQ(button->mFocusAnimation, "grow");
  EXPECT_EQ(button->mFocusOffAnimation, "shrink");
  EXPECT_EQ(button->mNormalImage.GetWidth(), 2);
  EXPECT_EQ(button->mDisableImage.GetPixels(), nullptr) << "no FocusBackground: no disabled look";
  auto* image = dynamic_cast<YGUIImage*>(grid.GetControl(1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetRole(), 7);
  // -1 marks an Id or a navigation target that the XML leaves out; 0 can be a real Id.
  EXPECT_EQ(image->mId, -1);
  EXPECT_EQ(image->GetImage().GetWidth(), 2);
  auto* label = dynamic_cast<YGUILabel*>(grid.GetControl(2));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetContent(), "Hello");
  EXPECT_EQ(label->mNavigation.mLeft, -1);
}

TEST_F(Grid, ARootWithoutAttributesIsAnEmptyPageAtTheOrigin) {
  // A size set beforehand shows that loading resets it: without Width and Height the page becomes
  // 0 x 0 and does not keep 480 x 272.
  grid.SetSize(480, 272);
  Load("<Page><ImageButton Name='a' x='40' y='30' Width='10' Height='10'/></Page>");
  EXPECT_EQ(grid.GetWidth(), 0);
  EXPECT_EQ(grid.GetHeight(), 0);
  EXPECT_EQ(grid.GetX(), 0);
  EXPECT_EQ(Named("a")->GetRenderLeft(), 40);
  EXPECT_EQ(Named("a")->GetRenderTop(), 30);
}

TEST_F(Grid, LookupsByNameAndIndex) {
  Load("<Page><Image Name='x' Id='1'/><Image Name='x' Id='2'/><Label Name='y'/></Page>");
  EXPECT_EQ(Named("x")->mId, 1) << "the first of two names wins";
  EXPECT_EQ(Named("X"), nullptr);
  // A negative index counts as 0, but an index equal to the count gives null, as does a negative
  // one on a grid without controls.
  EXPECT_EQ(grid.GetControl(-5), grid.GetControl(0));
  EXPECT_EQ(grid.GetControl(2), Named("y"));
  EXPECT_EQ(grid.GetControl(grid.GetControlNum()), nullptr);
  YGUIGrid empty(nullptr);
  EXPECT_EQ(empty.GetControl(-1), nullptr);
}

TEST_F(Grid, LoadFailuresRaiseErrors) {
  // The inner catch checks the text and rethrows, so that EXPECT_THROW still sees the exception. A
  // rapidxml::parse_error is no std::runtime_error, hence the separate check for it.
  EXPECT_THROW(
      {
        try {
          grid.LoadFromXml(title.PagePath("missing.xml"));
        } catch (const std::runtime_error& error) {
          EXPECT_EQ(std::string(error.what()), "cannot open file " + title.PagePath("missing.xml"));
          throw;
        }
      },
      std::runtime_error);
  title.Page("bad.xml", "<Page><Image></Page>");
  EXPECT_THROW(grid.LoadFromXml(title.PagePath("bad.xml")), rapidxml::parse_error);
  // A page that parses to nothing, or would past a NUL, is an error too.
  const struct {
    const char* file;
    // A std::string, because the NUL case needs its length given: 6 + 1 + 8 + 7 = 22 bytes.
    // Without it the text would end after "<Page>".
    std::string text;
    const char* what;
  } empty[] = {
      {"empty.xml", "", "it is empty"},
      {"comment.xml", "<!-- no page -->", "it holds no element"},
      {"nul.xml", std::string("<Page>\0<Image/></Page>", 22), "it holds a NUL byte"},
  };
  for (const auto& c : empty) {
    title.Page(c.file, c.text);
    try {
      grid.LoadFromXml(title.PagePath(c.file));
      ADD_FAILURE() << c.file << " loaded";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), c.what) << c.file;
    }
  }
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a x='>'>";
  title.Page("deep.xml", deep);
  EXPECT_THROW(grid.LoadFromXml(title.PagePath("deep.xml")), rapidxml::parse_error)
      << "refused before the recursive parser runs out of stack";
  std::string wide = "<Page>";
  // The comment and the CDATA section hold text that looks like an opening tag. A depth check that
  // counted it would see 4000 open elements, though no element lies deeper than one level below
  // Page.
  for (int i = 0; i < 2000; ++i) wide += "<Label Content='a&gt;b'/><!-- <a> --><![CDATA[<b>]]>";
  title.Page("wide.xml", wide + "</Page>");
  grid.LoadFromXml(title.PagePath("wide.xml"));
  EXPECT_EQ(grid.GetControlNum(), 2000) << "many siblings are no nesting";
}

TEST_F(Grid, UnhandledMessagesReturnOneAndMayRemoveTheFocus) {
  Load("<Page><ImageButton Name='a' Width='10' Height='10'/></Page>");
  YGUIControl* a = Named("a");
  grid.RequestFocus(a);
  YGUIMessage far;
  far.mKind = YGUIMessage::eKindTouchDown;
  far.mX = 100;
  // Drops the focus-in from RequestFocus(), so the last check sees the focus-out alone.
  observer.Take();
  EXPECT_EQ(grid.DealMessage(far), 1);
  EXPECT_EQ(grid.GetFocusedControl(), a);
  grid.EnableFuntion(EFT_AutoUnfocus);
  EXPECT_EQ(grid.DealMessage(far), 1);
  EXPECT_EQ(grid.GetFocusedControl(), nullptr);
  EXPECT_FALSE(a->IsFocused());
  EXPECT_EQ(observer.Take(), Events{"focus-out a"});
}

TEST_F(Grid, FocusChangesReportAndQueueFocusAnimations) {
  Load(
      "<Page><ImageButton Name='a' FocusAnimation='a-on' FocusOffAnimation='a-off'/>"
      "<ImageButton Name='b' FocusAnimation='b-on'/><Image Name='pic'/></Page>");
  grid.RequestFocus(Named("a"));
  grid.RequestFocus(Named("a"));
  grid.RequestFocus(Named("pic"));
  EXPECT_EQ(observer.Take(), Events{"focus-in a"}) << "refocusing and unfocusable controls report nothing";
  EXPECT_EQ(grid.GetQueuedAnimationNum(), 1u);
  // Moving the focus queues the off animation of "a" and the on animation of "b": 1 + 2 = 3. No
  // Update() runs here, so nothing leaves the queue.
  grid.RequestFocus(Named("b"));
  EXPECT_EQ(observer.Take(), (Events{"focus-out a", "focus-in b"}));
  EXPECT_EQ(grid.GetQueuedAnimationNum(), 3u);
  grid.DisableFuntion(EFT_FocusAnime);
  grid.RequestFocus(Named("a"));
  EXPECT_EQ(grid.GetQueuedAnimationNum(), 3u);
}

TEST_F(Grid, AnIdlePageReportsTheFinishEveryUpdate) {
  Load(
      "<Page><Image Name='i' AnimSetNum='1'><AnimationSet KeyFrameNum='2' Name='blink'>"
      "<KeyFrame Time='0'/><KeyFrame Time='0.1'/></AnimationSet></Image></Page>");
  grid.PlayAnime("blink");
  EXPECT_EQ(observer.Take(), Events{"start blink"}) << "one start for each frame";
  // The set lasts 0.1 s. The second step reaches its end, the third reports "finish blink", and
  // the fourth, with nothing playing, reports a finish without a name.
  grid.Update(0.05f);
  EXPECT_EQ(observer.Take(), Events{});
  grid.Update(0.05f);
  grid.Update(0.05f);
  grid.Update(0.05f);
  EXPECT_EQ(observer.Take(), (Events{"finish blink", "finish "}));
}

TEST_F(Grid, QueuedNamesPlayOneAfterTheOther) {
  Load(
      "<Page AnimSetNum='1'><AnimationSet KeyFrameNum='2' Name='first'><KeyFrame Time='0' ScaleX='1'/>"
      "<KeyFrame Time='0.5' ScaleX='2'/></AnimationSet>"
      "<Image Name='i' Width='10' Height='10' AnimSetNum='2'>"
      "<AnimationSet KeyFrameNum='2' Name='first'><KeyFrame Time='0'/><KeyFrame Time='0.75'/></AnimationSet>"
      "<AnimationSet KeyFrameNum='2' Name='second'><KeyFrame Time='0' x='0'/><KeyFrame Time='0.5' x='10'/>"
      "</AnimationSet></Image><Label Name='l'/></Page>");
  // Queued names wait for an update. The first one finds nothing playing, reports "finish ",
  // starts "first" and already moves it by 0.25 s: the page scale is half way from 1 to 2, and 1.5
  // x 4096 = 6144.
  grid.PlayDelayAnime("first");
  grid.PlayDelayAnime("second");
  grid.Update(0.25f);
  EXPECT_EQ(observer.Take(), (Events{"finish ", "start first", "start first"}));
  EXPECT_EQ(grid.GetScaleX(), 6144) << "the page animation drives the page scale";
  grid.Update(0.25f);
  EXPECT_EQ(grid.GetScaleX(), 8192);
  // The page's set ended at 0.5 s, but the image's lasts 0.75 s, which this step just reaches; its
  // finish follows on the next update.
  grid.Update(0.25f);
  EXPECT_EQ(observer.Take(), Events{}) << "the control's set still played";
  grid.Update(0.25f);
  EXPECT_EQ(observer.Take(), (Events{"finish first", "start second", "start second"}));
  EXPECT_EQ(grid.GetCurrentAnimation(), "second");
  EXPECT_EQ(grid.GetControlByName("i")->mAnimated.mX, 5);
}

}  // namespace
