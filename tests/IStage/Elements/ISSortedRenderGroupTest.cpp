/*
 * Checks that a render group draws its leaves from back to front, leaves out hidden branches and
 * multiplies opacities down the tree. The fixture builds a small tree under one group, and the
 * helpers read the order and alpha of the drawn leaves from the static list Leaf::sDrawn. A test
 * that draws twice clears that list in between, so its second check sees only the second draw.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "ElementsTestKit.h"
#include "Base/tStringID.h"

namespace {

class SortedGroupTest : public PageElementTest {
 protected:
  void SetUp() override {
    PageElementTest::SetUp();
    ClearScreen();
    mGroup = Make("ISSortedRenderGroup");
  }
  _XUIOBJ* Node(char const* cls, _XUIOBJ* parent, char const* id, float z, int grey = 255) {
    _XUIOBJ* h = Make(cls, parent);
    Xui::XuiElementFromHandle(h)->SetId(tStringID<char, 1, 512>::AddString(id));
    Place(h, 10, 10, z);
    XuiElementSetBounds(h, 50, 50);
    XuiElementSetUserData(h, static_cast<std::uint32_t>(grey));
    return h;
  }
  void Draw() { PageElementTest::Draw(mGroup); }
  static std::string Order() {
    std::string out;
    for (Leaf::Drawn const& d : Leaf::sDrawn) out += (out.empty() ? "" : " ") + d.id;
    return out;
  }
  static float AlphaOf(std::string const& id) {
    for (Leaf::Drawn const& d : Leaf::sDrawn)
      if (d.id == id) return d.alpha;
    // -1 lies outside the opacity range, so it marks a leaf that was not drawn.
    return -1;
  }
  _XUIOBJ* mGroup = nullptr;
};

TEST_F(SortedGroupTest, TheLargestDepthIsDrawnFirstAndTheNearestShowsOnTop) {
  Node("Leaf", mGroup, "near", 1, 100);
  Node("Leaf", mGroup, "far", 5, 200);
  Draw();
  EXPECT_EQ(Order(), "far near");
  // Both squares cover 10 to 60 on each axis, so this pixel lies in both and shows which one was
  // drawn last.
  EXPECT_NEAR(Grey(30, 30), 100, 2) << "the overlap shows z 1";
}

TEST_F(SortedGroupTest, DepthsAddUpTiesKeepTreeOrderContainersAndHiddenLeftOut) {
  _XUIOBJ* box = Node("XuiElement", mGroup, "box", 3);
  Node("Leaf", box, "inBox", 2);    // 5
  Node("Leaf", mGroup, "four", 4);  // 4
  Node("Leaf", mGroup, "tieA", 6);  // 6
  _XUIOBJ* deep = Node("XuiElement", mGroup, "deep", 0);
  Node("Leaf", deep, "tieB", 6);  // 6, later in tree order
  _XUIOBJ* hidden = Node("XuiElement", mGroup, "hidden", 0);
  Node("Leaf", hidden, "underHidden", 9);
  // The leaf below has depth 0 + 9 = 9 and would come first in the order if hidden branches were
  // drawn.
  XuiElementSetShow(hidden, 0);
  _XUIOBJ* parentLeaf = Node("Leaf", mGroup, "parentLeaf", 7);
  Node("Leaf", parentLeaf, "childOfLeaf", 1);  // 8
  Draw();
  // The leaf with a child is drawn only during collection, without alpha.
  EXPECT_EQ(Order(), "childOfLeaf tieA tieB inBox four");
}

TEST_F(SortedGroupTest, OpacitiesMultiplyOnceEach) {
  XuiElementSetOpacity(mGroup, 0.5f);
  _XUIOBJ* box = Node("XuiElement", mGroup, "box", 0);
  XuiElementSetOpacity(box, 0.5f);
  _XUIOBJ* leaf = Node("Leaf", box, "leaf", 0);
  XuiElementSetOpacity(leaf, 0.5f);
  Node("Leaf", mGroup, "direct", 0);
  Draw();
  // Group, box and leaf give 0.5 * 0.5 * 0.5 = 0.125; one factor applied twice would give 0.0625.
  EXPECT_FLOAT_EQ(AlphaOf("leaf"), 0.125f);
  EXPECT_FLOAT_EQ(AlphaOf("direct"), 0.5f);
  // A transparent group draws nothing.
  Leaf::sDrawn.clear();
  XuiElementSetOpacity(mGroup, 0.0f);
  Draw();
  EXPECT_TRUE(Leaf::sDrawn.empty());
}

}  // namespace
