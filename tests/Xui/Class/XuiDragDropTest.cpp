// Draggable items and containers under a scene that broadcasts the drag
// messages: acceptance by tag, pointer and box, docking and undocking, the
// duplicate and its rock.
#include "Xui/Class/XuiDragableItem.h"

#include <cmath>

#include "Base/Math/float/tMath.h"

#include "Xui/Class/XuiDragDropMessages.h"
#include "Xui/Class/XuiDragableContainer.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/Core/XuiInput.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiRender.h"
#include "XuiControlTestKit.h"

namespace {

std::vector<std::string> const kDragFrames = {"Normal=0", "EndNormal=5", "Drag=10", "EndDrag=20"};

// Stands for a scene: it takes the drag messages and broadcasts them over
// its tree, and keeps the drops it saw.
struct DropScene : XuiObjectImplBase<DropScene> {
  static inline std::vector<XUIMessageDragDrop> sDrops;
  static inline bool sBroadcasting = false;
  static std::int32_t DispatchMessage(DropScene* self, XUIMessage* m) {
    if (m->dwMessage != XM_DRAG_ENTER && m->dwMessage != XM_DRAG_DROP) return 0;
    if (sBroadcasting) return 0;
    m->bHandled = 1;
    if (m->dwMessage == XM_DRAG_DROP) sDrops.push_back(*static_cast<XUIMessageDragDrop*>(m->pvData));
    sBroadcasting = true;
    XUIMessage copy = *m;
    copy.bHandled = 0;
    XuiBroadcastMessage(XuiGetOuter(self->m_hObj), &copy);
    sBroadcasting = false;
    return 0;
  }
};

class DragDropTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    tMath::generateFloatTrigonometricFunctionTable();
    Register(DropScene::ClassRecord("DropScene", "XuiElement"), &DropScene::s_hClass);
    XuiBuildInheritingTree();
    DropScene::sDrops.clear();
    ASSERT_EQ(
        XuiLoadVisualFromText(
            Skin("drag", Visual("XuiDragableItem", 50, kDragFrames) + Visual("XuiDragableContainer", 60, {})).c_str(),
            nullptr),
        0);
    mScene = Make("DropScene", Make("NotifyRecorder"));
    XuiElementSetBounds(mScene, 480, 272);
    SetString(mScene, "Id", "Scene");
  }
  void TearDown() override {
    ControlTest::TearDown();
    XuiUnregisterClass("DropScene");
    DropScene::s_hClass = nullptr;
  }
  _XUIOBJ* Item(char const* id, char const* tag, float x, float y) {
    _XUIOBJ* h = Control("XuiDragableItem", mScene, 50, 50);
    SetString(h, "Id", id);
    SetString(h, "Tag", tag);
    float const at[3] = {x, y, 0};
    XuiElementSetPosition(h, at);
    InitResources(h);
    return h;
  }
  _XUIOBJ* Box(char const* id, char const* tag, float x, float y, bool pointed, float size = 60) {
    _XUIOBJ* h = Control("XuiDragableContainer", mScene, size, size);
    SetString(h, "Id", id);
    SetString(h, "Tag", tag);
    Xui::XuiDragableContainerFromHandle(h)->UsePointedIntersection = pointed ? 1 : 0;
    float const at[3] = {x, y, 0};
    XuiElementSetPosition(h, at);
    return h;
  }
  // Press at (fromX, fromY), move and release at (toX, toY).
  void Drag(_XUIOBJ* item, float fromX, float fromY, float toX, float toY) {
    Mouse(item, XM_MOUSE_DOWN, fromX, fromY);
    Mouse(item, XM_MOUSE_MOVE, toX, toY);
    Mouse(item, XM_MOUSE_UP, toX, toY);
  }
  static Xui::XuiDragableItem* I(_XUIOBJ* h) { return Xui::XuiDragableItemFromHandle(h); }
  static Xui::XuiDragableContainer* K(_XUIOBJ* h) { return Xui::XuiDragableContainerFromHandle(h); }
  _XUIOBJ* mScene = nullptr;
};

TEST_F(DragDropTest, ContainersAcceptByTag) {
  struct Case {
    char const* container;
    char const* item;
    bool accepted;
  } const cases[] = {
      {"<any>", "apple", true}, {"<any>", "", true},      {"", "", true},       {"", "apple", false},
      {"apple", "apple", true}, {"apple", "pear", false}, {"apple", "", false},
  };
  for (Case const& c : cases) {
    _XUIOBJ* box = Box("Basket", c.container, 200, 100, true);
    _XUIOBJ* item = Item("Fruit", c.item, 10, 10);
    DropScene::sDrops.clear();
    Drag(item, 20, 20, 230, 130);
    EXPECT_EQ(I(item)->m_bDocked, c.accepted ? 1 : 0) << c.container << " / " << c.item;
    ASSERT_EQ(DropScene::sDrops.size(), c.accepted ? 1u : 0u) << c.container << " / " << c.item;
    if (c.accepted) {
      EXPECT_EQ(XuiGetOuter(DropScene::sDrops[0].hContainer), XuiGetOuter(box));
      EXPECT_EQ(XuiGetOuter(DropScene::sDrops[0].hItem), XuiGetOuter(item));
      EXPECT_EQ(DropScene::sDrops[0].x, 230);
      EXPECT_EQ(K(box)->m_dockedItem, "Scene/Fruit");
    }
    // The item never moves itself; its duplicate is gone.
    float at[3];
    XuiElementGetPosition(item, at);
    EXPECT_EQ(at[0], 10);
    EXPECT_EQ(I(item)->m_hDuplicate, nullptr);
    EXPECT_EQ(I(item)->Dragging, 0);
    XuiDestroyObject(item);
    XuiDestroyObject(box);
    Xui::XuiDestroyObjectInQueue();
  }
}

TEST_F(DragDropTest, PointedAcceptanceIncludesTheEdge) {
  _XUIOBJ* box = Box("Basket", "<any>", 200, 100, true);
  _XUIOBJ* item = Item("Fruit", "", 10, 10);
  Drag(item, 20, 20, 260, 160);  // the bottom right corner
  EXPECT_EQ(I(item)->m_bDocked, 1);
  Drag(item, 20, 20, 260.5f, 160);
  EXPECT_EQ(I(item)->m_bDocked, 0);
  // Undocked by the press, not by the container: it still names the item.
  EXPECT_EQ(K(box)->m_dockedItem, "Scene/Fruit");
}

TEST_F(DragDropTest, BoxAcceptanceUsesThePictureWhereItIsDrawn) {
  _XUIOBJ* box = Box("Basket", "<any>", 300, 200, false, 50);
  _XUIOBJ* item = Item("Fruit", "", 10, 10);
  // Grabbed 10 in from the corner: at (260, 160) the picture spans
  // (250, 150)-(300, 200) and touches the container's corner; the pointer
  // is not on it.
  Drag(item, 20, 20, 260, 160);
  EXPECT_EQ(I(item)->m_bDocked, 1);
  EXPECT_EQ(K(box)->m_dockedItem, "Scene/Fruit");
  Drag(item, 20, 20, 259, 160);
  EXPECT_EQ(I(item)->m_bDocked, 0);
}

TEST_F(DragDropTest, OverlappingContainersDockTheItemOnceInTheLast) {
  _XUIOBJ* under = Box("Under", "<any>", 200, 100, true);
  _XUIOBJ* over = Box("Over", "<any>", 210, 110, true);
  _XUIOBJ* item = Item("Fruit", "", 10, 10);
  Drag(item, 20, 20, 230, 130);
  ASSERT_EQ(DropScene::sDrops.size(), 1u);
  EXPECT_EQ(XuiGetOuter(DropScene::sDrops[0].hContainer), XuiGetOuter(over));
  EXPECT_EQ(K(over)->m_dockedItem, "Scene/Fruit");
  EXPECT_EQ(K(under)->m_dockedItem, "");
  // Moved on to another container, it leaves the first.
  _XUIOBJ* far = Box("Far", "<any>", 400, 10, true);
  Drag(item, 20, 20, 420, 30);
  EXPECT_EQ(K(far)->m_dockedItem, "Scene/Fruit");
  EXPECT_EQ(K(over)->m_dockedItem, "");
}

TEST_F(DragDropTest, ASecondItemUndocksTheFirst) {
  _XUIOBJ* box = Box("Basket", "<any>", 200, 100, true);
  _XUIOBJ* group = Make("XuiElement", mScene);
  SetString(group, "Id", "Shelf");
  _XUIOBJ* first = Control("XuiDragableItem", group, 50, 50);
  SetString(first, "Id", "Apple");
  InitResources(first);
  _XUIOBJ* second = Item("Pear", "", 100, 10);
  Drag(first, 20, 20, 230, 130);
  EXPECT_EQ(K(box)->m_dockedItem, "Scene/Shelf/Apple");
  EXPECT_EQ(I(first)->m_bDocked, 1);
  Drag(second, 110, 20, 230, 130);
  EXPECT_EQ(K(box)->m_dockedItem, "Scene/Pear");
  EXPECT_EQ(I(second)->m_bDocked, 1);
  EXPECT_EQ(I(first)->m_bDocked, 0);
}

TEST_F(DragDropTest, APressMakesADuplicateAndTellsTheParentsUnlessItCannot) {
  _XUIOBJ* item = Item("Fruit", "", 10, 10);
  _XUIOBJ* other = Item("Other", "", 100, 10);
  XuiSetMouseUser(1);
  Mouse(item, XM_MOUSE_DOWN, 20, 20);
  XuiSetMouseUser(0);
  ASSERT_EQ(NotifyRecorder::Codes(), (std::vector<std::uint32_t>{XUI_NOTIFY_PRESS}));
  EXPECT_EQ(NotifyRecorder::sSeen[0].byte, 1);
  ASSERT_NE(I(item)->m_hDuplicate, nullptr);
  EXPECT_EQ(Playing(I(item)->m_hDuplicate).mStartFrame, 10);
  EXPECT_EQ(Playing(I(item)->m_hDuplicate).mLoop, 1u);
  EXPECT_EQ(I(item)->Dragging, 1);
  // Drawn above the other draggable items.
  EXPECT_EQ(E(mScene)->m_pLastChild, E(item));
  EXPECT_EQ(E(item)->m_pPrev, E(other));
  // Destroyed while dragging, the item takes its duplicate along.
  XuiDestroyObject(item);
  Xui::XuiDestroyObjectInQueue();

  // Disabled, or without a visual to duplicate: nothing is picked up.
  NotifyRecorder::sSeen.clear();
  SetEnabled(other, false);
  Mouse(other, XM_MOUSE_DOWN, 110, 20);
  EXPECT_EQ(I(other)->m_hDuplicate, nullptr);
  EXPECT_EQ(I(other)->Dragging, 0);
  // Visuals share their skin's data: they go before the skin.
  XuiDestroyObject(other);
  Xui::XuiDestroyObjectInQueue();
  XuiFreeVisuals(nullptr);
  _XUIOBJ* bare = Item("Bare", "", 200, 10);
  ASSERT_EQ(VisualOf(bare), nullptr);
  Mouse(bare, XM_MOUSE_DOWN, 210, 20);
  Mouse(bare, XM_MOUSE_MOVE, 230, 20);
  Mouse(bare, XM_MOUSE_UP, 230, 20);
  EXPECT_EQ(I(bare)->Dragging, 0);
  EXPECT_TRUE(NotifyRecorder::sSeen.empty());
  EXPECT_TRUE(DropScene::sDrops.empty());
}

TEST_F(DragDropTest, OnlySidewaysMovesStartTheRockWhichTurnsSmaller) {
  _XUIOBJ* item = Item("Fruit", "", 10, 10);
  Xui::XuiDragableItem* d = I(item);
  d->RockEnabled = 1;
  _XUIDC* dc = nullptr;
  ASSERT_EQ(Xui::XuiRenderCreateDC(&dc), 0);
  auto draw = [&] {
    XUIMessage m;
    XUIMessageRender payload;
    XuiMessageRender(&m, &payload, dc, 0, 0);
    return XuiInvokeRender(XuiGetOuter(item), &m);
  };
  Mouse(item, XM_MOUSE_DOWN, 20, 20);
  Mouse(item, XM_MOUSE_MOVE, 20, 60);
  EXPECT_EQ(d->m_rockDirection, 0);
  EXPECT_EQ(draw(), 0);
  EXPECT_EQ(d->m_rockAngle, 0);
  Mouse(item, XM_MOUSE_MOVE, 40, 60);
  EXPECT_EQ(d->m_rockDirection, 1);
  EXPECT_FLOAT_EQ(d->m_rockAmplitude, 0.7853982f);
  // Eight steps of 0.1 pass the amplitude: the swing turns at 0.6 of it.
  for (int i = 0; i < 8; ++i) draw();
  EXPECT_EQ(d->m_rockDirection, -1);
  EXPECT_NEAR(d->m_rockAmplitude, 0.4712389f, 1e-5);
  EXPECT_NEAR(d->m_rockAngle, 0.4712389f, 1e-5);
  // The duplicate hangs from the grab point, turned by the swing.
  EXPECT_NEAR(std::fabs(d->m_dragContext.Rotation[3]), std::cos((d->m_rockAngle + d->m_grabAngle) / 2), 1e-5);
  Mouse(item, XM_MOUSE_MOVE, 30, 60);
  EXPECT_FLOAT_EQ(d->m_rockAmplitude, 0.7853982f);
  EXPECT_EQ(d->m_rockDirection, -1);  // a running swing keeps its direction
  Mouse(item, XM_MOUSE_UP, 30, 60);
  EXPECT_EQ(draw(), 0);  // drawn as a plain control again
  Xui::XuiRenderDestroyDC(dc);
}

}  // namespace
