/*
 * Follows objects from creation to the end of their handles: one level per class, casts and
 * instance tests between levels, and destruction through a queue. XuiDestroyObject only queues;
 * XuiDestroyObjectInQueue later sends XM_DESTROY through the levels and destroys them, outermost
 * first, after which the old handles are refused. The tests watch this through the fixture's Log
 * of messages and its Destroyed list of class names, and steer it with handlers and creation
 * failures set by class name.
 */
#include "Xui/Core/XuiObjectHandles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Xui/Core/XuiObject.h"
#include "Xui/Core/XuiObjectImplBase.h"
#include "XuiTestClasses.h"

using xuitest::Delivery;
using xuitest::Destroyed;
using xuitest::Handlers;
using xuitest::Log;
using xuitest::Register;
using xuitest::XuiFixture;

TEST_F(XuiFixture, ButtonHasOneLevelPerClassSharingOneElement) {
  _XUIOBJ* button = Make("XuiButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(XuiGetOuter(button), button);
  EXPECT_EQ(XuiGetObjectClass(button), mButton);

  _XUIOBJ* control = nullptr;
  _XUIOBJ* element = nullptr;
  // Starts non-null, so the null found later must have been written by the call. The chain ends
  // below the element level with status 0, not with an error.
  _XUIOBJ* below = button;
  ASSERT_EQ(XuiGetBaseObject(button, &control), 0);
  ASSERT_EQ(XuiGetBaseObject(control, &element), 0);
  ASSERT_EQ(XuiGetBaseObject(element, &below), 0);
  EXPECT_EQ(below, nullptr);
  EXPECT_EQ(XuiGetObjectClass(control), mControl);
  EXPECT_EQ(XuiGetObjectClass(element), mElement);
  EXPECT_EQ(XuiGetOuter(element), button);

  void* elementInstance = nullptr;
  ASSERT_EQ(XuiObjectFromHandle(element, &elementInstance), 0);
  for (_XUIOBJ* level : {button, control, element}) {
    // Each level has an instance of its own, but mElement leads from all of them to the instance
    // of the element level.
    EXPECT_EQ(static_cast<void*>(Xui::XuiNode(level)->mElement), elementInstance);
    EXPECT_NE(Xui::XuiPropObjFromHandle(level), nullptr);
    void* instance = nullptr;
    ASSERT_EQ(XuiObjectFromHandle(level, &instance), 0);
    // An instance holds the handle of its own level, not that of the outer one.
    EXPECT_EQ(static_cast<xuitest::Instance*>(instance)->m_hObj, level);
  }

  // The cast finds the control level from above, from below and from itself, so code that holds
  // any level can reach it.
  for (_XUIOBJ* level : {button, control, element}) EXPECT_EQ(XuiDynamicCast(level, mControl), control);
  EXPECT_EQ(XuiDynamicCast(button, mScene), nullptr);
  EXPECT_TRUE(XuiIsInstanceOf(element, mElement));
  // The answer depends on the class of the whole object, not of the level asked: its element level
  // still counts as a XuiControl.
  EXPECT_TRUE(XuiIsInstanceOf(element, mControl));
  EXPECT_TRUE(XuiIsInstanceOf(control, mButton));
  EXPECT_FALSE(XuiIsInstanceOf(button, mScene));
  EXPECT_FALSE(XuiIsInstanceOf(button, mCanvas));
}

TEST_F(XuiFixture, ElementIsDescendantComparesClasses) {
  _XUIOBJ* button = Make("XuiButton");
  _XUIOBJ* canvas = Make("XuiCanvas");
  _XUIOBJ* control = XuiDynamicCast(button, mControl);
  // The classes of the two levels are compared: XuiButton comes from XuiControl, so control
  // against button gives 1 and the reverse gives 0. A class counts as its own descendant here,
  // unlike in XuiClassDerivesFrom. No parent or child link between the objects is involved.
  EXPECT_EQ(XuiElementIsDescendant(control, button), 1);
  EXPECT_EQ(XuiElementIsDescendant(button, button), 1);
  EXPECT_EQ(XuiElementIsDescendant(button, control), 0);
  EXPECT_EQ(XuiElementIsDescendant(canvas, button), 0);
  EXPECT_EQ(XuiElementIsDescendant(button, nullptr), 0);
}

TEST_F(XuiFixture, ClassOutsideTheNumberedTreeIsNoInstanceOfAnything) {
  _XUICLASS* orphan = nullptr;
  // An unknown base name does not stop the registration; it shows later, when the created object
  // has no base level.
  ASSERT_EQ(Register("XuiOrphan", "XuiNeverRegistered", &orphan), 0);
  _XUICLASS* late = nullptr;
  ASSERT_EQ(Register("XuiLate", "XuiControl", &late), 0);
  mExtraClasses = {"XuiOrphan", "XuiLate"};
  _XUIOBJ* object = Make("XuiOrphan");
  _XUIOBJ* lateObject = Make("XuiLate");
  _XUIOBJ* base = object;
  XuiGetBaseObject(object, &base);
  EXPECT_EQ(base, nullptr) << "an unknown base makes a root";
  for (_XUICLASS* c : {orphan, mElement, mControl}) EXPECT_FALSE(XuiIsInstanceOf(object, c));
  // Registered after numbering: unknown to the test until the tree is rebuilt.
  EXPECT_FALSE(XuiIsInstanceOf(lateObject, mControl));
  // The instance test relies on the numbers given by this call, so the same object changes its
  // answer without being created again.
  ASSERT_EQ(XuiBuildInheritingTree(), 0);
  EXPECT_TRUE(XuiIsInstanceOf(lateObject, mControl));
  EXPECT_TRUE(XuiIsInstanceOf(lateObject, late));
}

TEST_F(XuiFixture, CreationFailures) {
  // A non-null filler value, so the null read back shows that a failed creation clears the out
  // handle.
  _XUIOBJ* out = reinterpret_cast<_XUIOBJ*>(1);
  EXPECT_EQ(XuiCreateObject("XuiNothing", &out), XUI_E_CLASS_NOT_REGISTERED);
  EXPECT_EQ(out, nullptr);

  // A failing level destroys the levels below it, outer first.
  xuitest::CreateFailures()["XuiButton"] = XUI_E_FAIL;
  out = reinterpret_cast<_XUIOBJ*>(1);
  EXPECT_EQ(XuiCreateObject("XuiButton", &out), XUI_E_FAIL);
  EXPECT_EQ(out, nullptr);
  // XuiButton is not in the list: its own creation failed, so only the two levels already made are
  // undone.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"XuiControl", "XuiElement"}));
}

TEST_F(XuiFixture, DestructionIsDeferredToTheDrain) {
  _XUIOBJ* button = Make("XuiButton");
  _XUIOBJ* element = XuiDynamicCast(button, mElement);
  // Queued through its element level, yet the whole object goes: the lists below begin with the
  // button level.
  EXPECT_EQ(XuiDestroyObject(element), 0);
  EXPECT_EQ(XuiDestroyObject(nullptr), 0);
  EXPECT_TRUE(XuiHandleIsValid(button)) << "queued objects stay alive";

  XUIMessage message;
  XuiMessage(&message, XM_GET_BOUNDS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0);

  // Drops the entries of the send above, leaving the drain's messages alone to compare.
  Log().clear();
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(Log(), (std::vector<Delivery>{{button, "XuiButton", XM_DESTROY},
                                          {button, "XuiControl", XM_DESTROY},
                                          {button, "XuiElement", XM_DESTROY}}));
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"XuiButton", "XuiControl", "XuiElement"}));
  EXPECT_FALSE(XuiHandleIsValid(button));
  EXPECT_FALSE(XuiHandleIsValid(element));

  // Stale handles are refused, not read.
  void* instance = &message;
  // The out pointer held an address before the call, and the refused handle resets it to null.
  EXPECT_EQ(XuiObjectFromHandle(button, &instance), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(XuiSendMessage(button, &message), XUI_E_INVALID_HANDLE);
  EXPECT_EQ(XuiGetOuter(element), nullptr);
  EXPECT_EQ(Xui::XuiPropObjFromHandle(button), nullptr);
  // Destroying a stale handle reports 0, as a null one does, and the drain that follows must cope
  // with it.
  EXPECT_EQ(XuiDestroyObject(button), 0);
  Xui::XuiDestroyObjectInQueue();
}

TEST_F(XuiFixture, DestroyFromOwnHandlerOnlyQueuesAndDuplicatesAreHarmless) {
  _XUIOBJ* button = Make("XuiButton");
  Handlers()["XuiButton"] = [](_XUIOBJ* level, XUIMessage* message) -> std::int32_t {
    if (message->dwMessage == XM_PRESS) {
      // Asks twice while the message is still being delivered, once by level and once by outer.
      // The levels have to stay alive until the handler returns, so nothing may be destroyed here.
      XuiDestroyObject(level);
      XuiDestroyObject(XuiGetOuter(level));
      message->bHandled = 1;
    }
    return 0;
  };
  XUIMessage message;
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0);
  EXPECT_TRUE(XuiHandleIsValid(button));
  // The second press makes two more requests, four in all, for a single destruction of three
  // levels.
  XuiMessage(&message, XM_PRESS);
  EXPECT_EQ(XuiSendMessage(button, &message), 0) << "still answers until the drain";
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(button));
  EXPECT_EQ(Destroyed().size(), 3u) << "destroyed once";
}

TEST_F(XuiFixture, ChildrenDieBeforeTheirParentDuringTheDrain) {
  _XUIOBJ* parent = Make("XuiScene");
  _XUIOBJ* child = Make("XuiButton");
  xuitest::AddChild(parent, child);
  // Runs at the element level of every object that is destroyed. On XM_DESTROY the parent asks for
  // its children to go, and they are destroyed before any of the parent's own levels: the button's
  // three names come before the scene's three.
  Handlers()["XuiElement"] = [](_XUIOBJ* level, XUIMessage* message) -> std::int32_t {
    if (message->dwMessage == XM_DESTROY) {
      for (_XUIOBJ* c : xuitest::TheTree().mChildren[XuiGetOuter(level)]) XuiDestroyObject(c);
    }
    return 0;
  };
  XuiDestroyObject(parent);
  XuiDestroyObject(child);  // a second entry for an object gone by then
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"XuiButton", "XuiControl", "XuiElement", "XuiScene", "XuiControl",
                                                   "XuiElement"}));
  EXPECT_FALSE(XuiHandleIsValid(child));
}

TEST_F(XuiFixture, DestroyFromItsOwnDestroyHandlerIsIgnored) {
  _XUIOBJ* button = Make("XuiButton");
  Handlers()["XuiControl"] = [](_XUIOBJ* level, XUIMessage* message) -> std::int32_t {
    // By now the object is already being destroyed, with the message halfway through its levels.
    // The request must not lead to a second round, so the count stays at 3.
    if (message->dwMessage == XM_DESTROY) XuiDestroyObject(level);
    return 0;
  };
  XuiDestroyObject(button);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_FALSE(XuiHandleIsValid(button));
  EXPECT_EQ(Destroyed().size(), 3u);
}

TEST_F(XuiFixture, RefusedDestructionKeepsTheObjectLiveAndUnqueued) {
  _XUIOBJ* control = Make("XuiControl");
  Handlers()["XuiControl"] = [](_XUIOBJ*, XUIMessage* message) -> std::int32_t {
    // A failure on XM_DESTROY vetoes the destruction, and the object also leaves the queue.
    return message->dwMessage == XM_DESTROY ? XUI_E_FAIL : 0;
  };
  XuiDestroyObject(control);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_TRUE(XuiHandleIsValid(control));
  EXPECT_TRUE(Destroyed().empty());
  // The veto is lifted before the second drain, so the object's survival shows that it was no
  // longer queued, not that it refused again.
  Handlers().clear();
  Xui::XuiDestroyObjectInQueue();
  EXPECT_TRUE(XuiHandleIsValid(control)) << "not queued again";
}

namespace {

// A class built with the class glue, counting its instances.
struct GlueThing : XuiObjectImplBase<GlueThing> {
  // Raised by the constructor and lowered by the destructor, so 0 after the drain shows that the
  // instance was deleted.
  static int sLive;
  GlueThing() { ++sLive; }
  ~GlueThing() { --sLive; }
  static std::int32_t DispatchMessage(GlueThing* self, XUIMessage* message) {
    // Other messages, XM_DESTROY among them, pass with 0, so destruction is not refused.
    if (message->dwMessage != XM_GET_BOUNDS) return 0;
    // The width is 5 only if m_hObj was set before the message came, which lets the test see that
    // the glue tied the instance to its handle.
    static_cast<XUIMessageGetBounds*>(message->pvData)->cx = self->m_hObj ? 5.0f : 0.0f;
    message->bHandled = 1;
    return 0;
  }
};
int GlueThing::sLive = 0;

}  // namespace

TEST_F(XuiFixture, ClassGlueCreatesAnswersAndDestroys) {
  XUIClass record = {0,
                     "XuiGlueThing",
                     "XuiElement",
                     0,
                     GlueThing::_ObjectProc,
                     GlueThing::CreateInstance,
                     GlueThing::DestroyInstance,
                     nullptr,
                     0,
                     0};
  ASSERT_EQ(XuiRegisterClass(&record, &GlueThing::s_hClass), 0);
  _XUIOBJ* thing = Make("XuiGlueThing");
  EXPECT_EQ(GlueThing::sLive, 1);
  XUIMessage message;
  XUIMessageGetBounds bounds;
  XuiMessage(&message, XM_GET_BOUNDS);
  _XuiMessageExtra(&message, &bounds, sizeof(bounds));
  EXPECT_EQ(XuiSendMessage(thing, &message), 0);
  EXPECT_TRUE(message.bHandled);
  EXPECT_EQ(bounds.cx, 5.0f);
  XuiDestroyObject(thing);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_EQ(GlueThing::sLive, 0);
  // The static outlasts the registration, so it is cleared by hand; otherwise it would keep the
  // handle of a class that is gone.
  GlueThing::s_hClass = nullptr;
  EXPECT_EQ(XuiUnregisterClass("XuiGlueThing"), 0);
  EXPECT_EQ(XuiFindClass("XuiGlueThing"), nullptr);
}

TEST_F(XuiFixture, ObjectIdComesFromTheElementTree) {
  _XUIOBJ* button = Make("XuiButton");
  EXPECT_STREQ(Xui::XuiObjectId(button), "") << "no id without an element tree";
  Xui::XuiElementTree tree = xuitest::FakeTree();
  // Answers Play for any handle, so the empty id after the drain can only mean that the stale
  // handle was turned away before this was called.
  tree.mGetId = [](_XUIOBJ*) -> char const* { return "Play"; };
  Xui::XuiSetElementTree(tree);
  EXPECT_STREQ(Xui::XuiObjectId(button), "Play");
  XuiDestroyObject(button);
  Xui::XuiDestroyObjectInQueue();
  EXPECT_STREQ(Xui::XuiObjectId(button), "") << "a stale handle is not asked";
}
