/*
 * Drives scene navigation on a real canvas and turns what happens into lists a test can compare.
 * SpyScene and SpyButton append to shared static logs from their message handlers, and the fixture
 * filters those logs by element and message. SceneTest::SetUp empties the logs and makes the
 * canvas; a test then makes scenes with NewScene, shows one with ShowFirst or navigates, and calls
 * Frames to let transitions advance. Logs gather for the whole test unless cleared, except that
 * Drawn starts its list anew on each call.
 */
#pragma once
// A canvas with scenes built in code: a spy scene class that records what
// it draws and the navigation messages it sees, scenes with transition
// frames of chosen lengths, and a frame pump.
#include <cstdio>
#include <string>
#include <vector>

#include "Xui/Class/XuiCanvas.h"
#include "Xui/Class/XuiScene.h"
#include "Xui/Core/XuiAnim.h"
#include "Xui/XuiElementTimeline.h"
#include "XuiControlTestKit.h"
#include "XuiTimelineTestKit.h"

// Holds raw handles for comparison: an entry may outlive its element, so do not call through them.
struct SceneLog {
  struct Seen {
    _XUIOBJ* who;
    std::uint32_t id;
    std::uint32_t kind;  // transition kind, or the scene XM_NAVIGATE_END names
    // Null for the transition messages; set for XM_NAVIGATE_END, whose kind is 0 instead.
    _XUIOBJ* named;
  };
  std::vector<_XUIOBJ*> drawn;
  std::vector<Seen> seen;
  std::vector<_XUIOBJ*> destroyed;
};
// Inline, so that every source file including this header shares one log.
inline SceneLog gScenes;

struct SpyScene : XuiObjectImplBase<SpyScene> {
  // Listens without handling: it returns 0 and leaves bHandled alone, so the scene class below
  // still does its work.
  static std::int32_t DispatchMessage(SpyScene* self, XUIMessage* m) {
    _XUIOBJ* const me = XuiGetOuter(self->m_hObj);
    if (m->dwMessage == XM_TRANSITION_START || m->dwMessage == XM_TRANSITION_END) {
      XUIMessageTransition const* t = static_cast<XUIMessageTransition const*>(m->pvData);
      // A transition message can name a scene other than its receiver; those are left out, so a
      // scene's entries concern itself.
      if (t->hScene == me) gScenes.seen.push_back({me, m->dwMessage, t->dwTransType, nullptr});
    } else if (m->dwMessage == XM_NAVIGATE_END) {
      // Here pvData points to a handle rather than to a message struct, hence the extra
      // dereference.
      gScenes.seen.push_back({me, m->dwMessage, 0, *static_cast<_XUIOBJ**>(m->pvData)});
    } else if (m->dwMessage == XM_DESTROY) {
      gScenes.destroyed.push_back(me);
    }
    return 0;
  }
  std::int32_t OnCreate() {
    // Binds this instance, so each drawn scene adds its own outer handle, and the order of the
    // list is the drawing order.
    XuiRenderDelegate d = XuiRenderDelegate::Bind<SpyScene, &SpyScene::Render>(this);
    return XuiSetRenderDelegate(m_hObj, &d);
  }
  std::int32_t Render(XUIMessageRender*, int&) {
    gScenes.drawn.push_back(XuiGetOuter(m_hObj));
    return 0;
  }
};

// Records pointer messages; a control that handles them when asked.
struct SpyButton : XuiObjectImplBase<SpyButton> {
  struct Press {
    _XUIOBJ* who;
    std::uint32_t id;
    float x, y;
  };
  static inline std::vector<Press> sPresses;
  // Lets a test choose whether a release counts as handled; presses and moves are recorded but
  // stay unhandled either way.
  static inline bool sHandleUp = false;
  static std::int32_t DispatchMessage(SpyButton* self, XUIMessage* m) {
    if (m->dwMessage == XM_MOUSE_DOWN || m->dwMessage == XM_MOUSE_UP || m->dwMessage == XM_MOUSE_MOVE) {
      XUIMessageMouse const* mouse = static_cast<XUIMessageMouse const*>(m->pvData);
      sPresses.push_back({XuiGetOuter(self->m_hObj), m->dwMessage, mouse->x, mouse->y});
      if (m->dwMessage == XM_MOUSE_UP && sHandleUp) m->bHandled = 1;
    }
    return 0;
  }
};

class SceneTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Register(SpyScene::ClassRecord("SpyScene", "XuiScene"), &SpyScene::s_hClass);
    Register(SpyButton::ClassRecord("SpyButton", "XuiControl"), &SpyButton::s_hClass);
    XuiBuildInheritingTree();
    // Reset before the canvas is made, so a test sees none of the entries of the one before it.
    gScenes = SceneLog();
    SpyButton::sPresses.clear();
    SpyButton::sHandleUp = false;
    mCanvas = Make("XuiCanvas");
    XuiElementSetBounds(mCanvas, 480, 272);
  }
  void TearDown() override {
    // Focus is given up first, then the base destroys the elements, and last the classes go.
    // SpyScene still has XM_DESTROY to record, so its class must stay registered until the
    // elements are gone.
    XuiElementSetUserFocus(nullptr, 0);
    XuiElementSetFocus(nullptr);
    ControlTest::TearDown();
    for (char const* name : {"SpyScene", "SpyButton"}) XuiUnregisterClass(name);
    SpyScene::s_hClass = SpyButton::s_hClass = nullptr;
  }

  Xui::XuiCanvas* Canvas() { return Xui::XuiCanvasFromHandle(mCanvas); }
  static Xui::XuiScene* S(_XUIOBJ* h) { return Xui::XuiSceneFromHandle(h); }

  // A screen-sized spy scene on the slot. Each transition given a length
  // gets its frames ("TransTo" 0 .. "EndTransTo" length, and so on in turn);
  // length 0 leaves that kind without frames.
  _XUIOBJ* NewScene(std::uint32_t slot, float z = 0, std::uint32_t to = 0, std::uint32_t from = 0,
                    std::uint32_t backTo = 0, std::uint32_t backFrom = 0) {
    _XUIOBJ* h = nullptr;
    EXPECT_EQ(XuiCreateObject("SpyScene", &h), 0);
    mRoots.push_back(h);  // destroyed at the end unless the canvas took it
    XuiElementSetBounds(h, 480, 272);
    float const position[3] = {0, 0, z};
    XuiElementSetPosition(h, position);
    // The slot is stored on the scene itself; ShowFirst reads it back to find the page entry.
    S(h)->m_dwNavSlot = slot;
    std::vector<timelinetest::Frame> frames;
    std::uint32_t at = 0;
    std::uint32_t const lengths[4] = {to, from, backTo, backFrom};
    char const* const names[4][2] = {{"TransTo", "EndTransTo"},
                                     {"TransFrom", "EndTransFrom"},
                                     {"TransBackTo", "EndTransBackTo"},
                                     {"TransBackFrom", "EndTransBackFrom"}};
    // Kinds are laid end to end, each taking its length plus one frame. With to = 10 and from = 5,
    // TransTo is at 0, EndTransTo at 10, TransFrom at 11 and EndTransFrom at 16, and at ends as
    // 17. A zero length takes no room.
    for (int k = 0; k < 4; ++k) {
      if (!lengths[k]) continue;
      frames.push_back({names[k][0], at, 0});
      frames.push_back({names[k][1], at + lengths[k], 1});
      at += lengths[k] + 1;
    }
    if (!frames.empty()) {
      // An empty child that gives the timeline a track to run, passed at, which is one past the
      // last end frame. The scene owns no timeline when all four lengths are 0.
      _XUIOBJ* pad = nullptr;
      EXPECT_EQ(XuiCreateObject("XuiElement", &pad), 0);
      XuiElementAddChild(h, pad);
      XuiElementSetTimeline(h, timelinetest::MakeTimeline(h, frames, {{pad, at}}));
    }
    return h;
  }
  // Shows the scene first on its slot and records it as the slot's page.
  void ShowFirst(_XUIOBJ* scene) {
    ASSERT_EQ(XuiSceneNavigateFirst(mCanvas, scene, 0), 0);
    // Entered by hand after the first navigation, so that a later forward or back step finds this
    // scene as the slot's current page. The frames then let any opening transition finish.
    Canvas()->m_mapNavScenes[S(scene)->m_dwNavSlot].m_hScene = scene;
    Frames(30);
  }
  static XuiSceneInitData Request(_XUIOBJ* scene) {
    XuiSceneInitData init = {};
    init.hScene = scene;
    return init;
  }
  static void Frames(int n) {
    // Each step is 16 ms, so 30 frames make 480 ms.
    for (int i = 0; i < n; ++i) XuiAnimRun(16);
  }
  bool Linked(_XUIOBJ* scene) {
    for (Xui::XuiElement* c = E(mCanvas)->m_pFirstChild; c; c = c->m_pNext) {
      // Compares outer handles, since the child list holds an element level and scenes are known
      // to tests by their outer object.
      if (XuiGetOuter(c->m_hObj) == scene) return true;
    }
    return false;
  }
  // Gives the kinds in order of arrival, so a test can check sequence and repeats as well as
  // presence.
  std::vector<std::uint32_t> Kinds(_XUIOBJ* who, std::uint32_t id) const {
    std::vector<std::uint32_t> kinds;
    for (SceneLog::Seen const& s : gScenes.seen) {
      if (s.who == who && s.id == id) kinds.push_back(s.kind);
    }
    return kinds;
  }
  std::vector<_XUIOBJ*> NavigateEnds(_XUIOBJ* who) const {
    std::vector<_XUIOBJ*> named;
    for (SceneLog::Seen const& s : gScenes.seen) {
      if (s.who == who && s.id == XM_NAVIGATE_END) named.push_back(s.named);
    }
    return named;
  }
  std::vector<_XUIOBJ*> Drawn() {
    // Cleared first, so the result holds this one render pass.
    gScenes.drawn.clear();
    XUIMessage m;
    XUIMessageRender r;
    XuiMessageRender(&m, &r, nullptr, 0xFFFFFFFFu, 0);
    EXPECT_EQ(XuiInvokeRender(mCanvas, &m), 0);
    return gScenes.drawn;
  }

  _XUIOBJ* mCanvas = nullptr;
};
