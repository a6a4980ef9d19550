/*
 * Tests page controls for hit testing, clicks, focus, key navigation, scaling and image loading.
 * Most tests place controls on a grid, offer it one message at a time and read back which control
 * reported handling it. Focus ties the messages together: a press takes it, a release needs it and
 * keys move it along the links between controls. The scaling tests read the rectangle a control is
 * drawn in, which the hit tests use as well.
 */
#include "YGUI/YGUIControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridObserver.h"
#include "PageFixture.h"
#include "YGUI/YGUIAnimation.h"
#include "YGUI/YGUIAnimeSet.h"
#include "YGUI/YGUIGrid.h"
#include "YGUI/YGUIImage.h"
#include "YGUI/YGUIImageButton.h"
#include "YGUI/YGUILabel.h"
#include "YGUI/YGUIMessage.h"

namespace {

// The tests use kind 4 for pen down, 7 for a pen held or moved and 5 for pen up. Coordinates are
// narrowed to 16 bits, so they must fit that range.
YGUIMessage Touch(int kind, int x, int y) {
  YGUIMessage message;
  message.mKind = kind;
  message.mX = static_cast<int16_t>(x);
  message.mY = static_cast<int16_t>(y);
  return message;
}

// Keys 0, 1, 2 and 3 follow the up, down, right and left links of the focused control, and key 4
// presses it.
YGUIMessage Key(int key) {
  YGUIMessage message;
  message.mKind = YGUIMessage::eKindKey;
  message.mKey = key;
  return message;
}

struct Controls : ::testing::Test {
  GridObserver observer;
  // Declared after the observer, whose address it keeps, so that the observer is built first and
  // destroyed last.
  YGUIGrid grid{&observer};
  ~Controls() override { grid.Destroy(); }

  // Controls are offered touches in the order they are added, so where they overlap the order of
  // the calls decides which one answers.
  template <class T>
  T* Add(const std::string& name, int id, int x, int y, int w, int h) {
    T* control = new T(grid);
    control->Initialize();
    control->mName = name;
    control->mId = id;
    control->SetPosition(x, y);
    control->SetSize(w, h);
    grid.AddFrame(control);
    return control;
  }
  // Offers the message as the page does; the control that reported handling it, by name.
  std::string Deal(const YGUIMessage& message) {
    grid.PreUpdate(0);
    grid.DealMessage(message);
    // A dash means that no control handled the message, so no control in these tests may have that
    // name.
    return grid.GetHandledControl() ? grid.GetHandledControl()->mName : "-";
  }
};

// The button spans x from 10 to 10 + 30 = 40 and y from 20 to 20 + 40 = 60, and both end values
// still count as hits. One further, at 41 or 61, misses.
TEST_F(Controls, TouchDownOnTheRenderRectangleIncludesTheRightAndBottomEdges) {
  Add<YGUIImageButton>("b", 1, 10, 20, 30, 40);
  const struct {
    int x, y;
    const char* handler;
  } cases[] = {{10, 20, "b"}, {40, 60, "b"}, {41, 60, "-"}, {40, 61, "-"}, {9, 30, "-"}};
  for (const auto& c : cases) {
    // A hit leaves the button focused, so the focus is dropped to let each case start from the
    // same state.
    grid.RequestFocus(nullptr);
    EXPECT_EQ(Deal(Touch(4, c.x, c.y)), c.handler) << c.x << "," << c.y;
  }
}

TEST_F(Controls, AClickCompletesOnlyWhileThePenStaysOnTheButton) {
  YGUIImageButton* button = Add<YGUIImageButton>("b", 1, 0, 0, 50, 50);
  EXPECT_EQ(Deal(Touch(4, 10, 10)), "b");
  EXPECT_TRUE(button->IsFocused());
  EXPECT_EQ(grid.GetFocusedControl(), button);
  EXPECT_EQ(Deal(Touch(7, 20, 20)), "-") << "held inside goes on to other controls";
  EXPECT_EQ(Deal(Touch(5, 20, 20)), "b");
  EXPECT_FALSE(button->IsFocused());

  // Same start, but the pen leaves the button before it is lifted. That takes the focus away, so
  // the release at (20, 20) is ignored although it lies inside the button again.
  EXPECT_EQ(Deal(Touch(4, 10, 10)), "b");
  EXPECT_EQ(Deal(Touch(7, 80, 10)), "-");
  EXPECT_FALSE(button->IsFocused()) << "the pen left the button";
  EXPECT_EQ(Deal(Touch(5, 20, 20)), "-");
}

TEST_F(Controls, PicturesLabelsAndOtherCategoriesTakeNoInput) {
  Add<YGUIImage>("image", 1, 0, 0, 50, 50);
  Add<YGUILabel>("label", 2, 0, 0, 50, 50);
  for (int kind : {4, 5, 7}) EXPECT_EQ(Deal(Touch(kind, 10, 10)), "-") << kind;
  YGUIImageButton* button = Add<YGUIImageButton>("b", 3, 0, 0, 50, 50);
  // Kind and position would press the button; only the category keeps it from answering.
  YGUIMessage other = Touch(4, 10, 10);
  other.mCategory = 1;
  EXPECT_EQ(Deal(other), "-");
  EXPECT_FALSE(button->IsFocused());
}

TEST_F(Controls, AnInvisibleAnimationFrameIgnoresEveryMessage) {
  YGUIImageButton* button = Add<YGUIImageButton>("b", 1, 0, 0, 50, 50);
  YGUIAnimation* animation = new YGUIAnimation(1);
  animation->Initialize();
  YGUIAnimeSet* set = new YGUIAnimeSet(1);
  set->Initialize();
  YGUIAnimeFrame* key = new YGUIAnimeFrame;
  key->mOpacity = 0;
  // The key is due at one second, so after the 0.1 second update the animation is still holding
  // this first key and its opacity of 0.
  key->mTime = 4096;
  set->AddKeyFrame(key);
  animation->AddAnimeSet(set);
  button->SetAnimation(animation);
  button->PlayAnime("");
  button->Update(0.1f);
  // With the focus set, key 4 would normally press the button, so the loop shows that invisibility
  // overrides the focus too. The messages go straight to the button, without the page in between.
  grid.RequestFocus(button);
  EXPECT_EQ(button->ContainPoint(10, 10), 0);
  for (const YGUIMessage& message : {Touch(4, 10, 10), Touch(5, 10, 10), Key(4)})
    EXPECT_EQ(button->DealMessage(message), 0) << message.mKind;
}

TEST_F(Controls, ADisabledButtonLetsTouchesThrough) {
  YGUIImageButton* below = Add<YGUIImageButton>("below", 1, 0, 0, 50, 50);
  YGUIImageButton* top = Add<YGUIImageButton>("top", 2, 0, 0, 50, 50);
  // The first frame in page order takes the touch: disable it and the next one does.
  below->Disable();
  EXPECT_EQ(Deal(Touch(4, 10, 10)), "top");
  below->Enable();
  // The first press left the focus on the other button; dropping it makes the second press start
  // afresh.
  grid.RequestFocus(nullptr);
  EXPECT_EQ(Deal(Touch(4, 10, 10)), "below");
  EXPECT_TRUE(top->IsFocusable());
}

// Button a links right to b, down to an id that no control has, and up to the disabled c. A
// direction without a link is not handled at all, whereas one whose target is missing or disabled
// is handled by a and leaves the focus there.
TEST_F(Controls, KeysMoveTheFocusAlongLinksToFocusableControls) {
  YGUIImageButton* a = Add<YGUIImageButton>("a", 1, 0, 0, 10, 10);
  YGUIImageButton* b = Add<YGUIImageButton>("b", 2, 20, 0, 10, 10);
  YGUIImageButton* c = Add<YGUIImageButton>("c", 3, 40, 0, 10, 10);
  a->mNavigation.mRight = 2;
  a->mNavigation.mDown = 9;  // no control has it
  a->mNavigation.mUp = 3;
  c->Disable();
  grid.RequestFocus(a);
  // Discards the reports from focusing a, so that the list checked below holds only the move to b.
  observer.Take();
  EXPECT_EQ(Deal(Key(3)), "-") << "no left link";
  EXPECT_EQ(Deal(Key(1)), "a") << "handled, yet the focus stays";
  EXPECT_EQ(grid.GetFocusedControl(), a);
  EXPECT_EQ(Deal(Key(0)), "a");
  EXPECT_EQ(grid.GetFocusedControl(), a) << "a disabled control takes no focus";
  EXPECT_EQ(Deal(Key(2)), "a");
  EXPECT_EQ(grid.GetFocusedControl(), b);
  EXPECT_TRUE(b->IsFocused());
  EXPECT_FALSE(a->IsFocused());
  EXPECT_EQ(observer.Take(), (std::vector<std::string>{"focus-out a", "focus-in b"}));
  EXPECT_EQ(Deal(Key(4)), "b") << "key 4 presses the focused button";
  EXPECT_EQ(Deal(Key(5)), "-");
}

// Half scale takes 50 off the width and 20 off the height. A quarter of each loss moves the left
// and top edges: 12.5 rounds to 13, and 20 / 4 is 5.
TEST_F(Controls, ScalesAboutTheQuarterPoint) {
  YGUIImageButton* button = Add<YGUIImageButton>("b", 1, 0, 0, 100, 40);
  button->mAnimated.mScaleX = button->mAnimated.mScaleY = 2048;
  EXPECT_EQ(button->SetRenderRect(), 1);
  EXPECT_EQ(button->GetRenderWidth(), 50);
  EXPECT_EQ(button->GetRenderHeight(), 20);
  EXPECT_EQ(button->GetRenderLeft(), 13);
  EXPECT_EQ(button->GetRenderTop(), 5);
  // The return value tells whether the rectangle changed, so a second call with the same input
  // gives 0.
  EXPECT_EQ(button->SetRenderRect(), 0);

  // The offset is added unscaled after the scaling: 13 + 3 = 16 and 5 - 2 = 3. The page position
  // then adds 100 to the left edge.
  button->SetOffset(3, -2);
  EXPECT_EQ(button->GetRenderLeft(), 16);
  EXPECT_EQ(button->GetRenderTop(), 3);
  grid.SetPosition(100, 10);
  EXPECT_EQ(button->GetRenderLeft(), 116) << "the page position moves every control";
}

TEST_F(Controls, APageScaleScalesAboutThePageCentre) {
  // The page centre is half of this size, so it must be set for the scale to have the expected
  // fixed point.
  grid.SetSize(200, 100);
  YGUIImageButton* button = Add<YGUIImageButton>("b", 1, 0, 0, 100, 40);
  const int half = 2048;
  grid.SetScale(half, half);
  // Centre (100, 50): the corner (0, 0) moves to (50, 25); the quarter-point rule keeps it there.
  EXPECT_EQ(button->GetRenderWidth(), 50);
  EXPECT_EQ(button->GetRenderHeight(), 20);
  EXPECT_EQ(button->GetRenderLeft(), 50);
  EXPECT_EQ(button->GetRenderTop(), 25);
}

struct ImagePaths : ::testing::Test {
  PageTitle title;
};

// The differing widths tell which file was loaded. The extension is cut at the last dot of the
// whole path, so "my.pics/star" becomes "my" and loads my.tga, 4 wide. A bare name such as "moon"
// is found in the UI texture folder. A missing picture leaves the image empty with width 0, yet
// the call still returns 1; only the null path returns 0.
TEST_F(ImagePaths, SetImageByPathCutsTheExtensionAndSplitsAtTheLastSeparator) {
  mkdir((title.Path() + "/pics").c_str(), 0755);
  mkdir((title.Path() + "/my.pics").c_str(), 0755);
  PageTitle::Picture(title.Path() + "/pics/star.tga", 3, 1, 1, 2, 3, 255, true);
  PageTitle::Picture(title.Path() + "/my.tga", 4, 1, 1, 2, 3, 255, true);
  title.Picture("moon", 5, 1, 1, 2, 3);
  const struct {
    std::string path;
    int width;
  } cases[] = {{title.Path() + "/pics/star.png", 3},
               {title.Path() + "/my.pics/star", 4},
               {"moon.bmp", 5},
               {"moon", 5},
               {"pics/none.tga", 0}};
  for (const auto& c : cases) {
    YGUIGrid grid(nullptr);
    YGUIImage image(grid);
    image.Initialize();
    // The control's size differs from every picture's width, so a match below can only come from
    // the loaded picture.
    image.SetSize(2, 2);
    EXPECT_EQ(image.SetImageByPath(c.path.c_str()), 1);
    EXPECT_EQ(image.GetImage().GetWidth(), c.width) << c.path;
    EXPECT_EQ(image.IsImageEmpty(), c.width == 0 ? 1 : 0) << c.path;
  }
  YGUIGrid grid(nullptr);
  YGUIImage image(grid);
  EXPECT_EQ(image.SetImageByPath(nullptr), 0);
}

}  // namespace
