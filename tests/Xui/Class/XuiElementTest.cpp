/*
 * Checks elements without reading back pixels: defaults and properties, transforms, the child
 * lists, searches by id and path, hit tests and culling. The trees are built through the flat
 * handle functions, and the tests then look at the element behind the handle to see marks and
 * matrices. Setters just mark a transform as changed, so a test calls UpdateXForm or UpdateTree
 * before it relies on a derived matrix. Parentless elements are listed in mRoots for the teardown,
 * and a test that links one under a parent or unlinks a child has to correct that list.
 */
#include <cstring>
#include <string>

#include "Xui/Class/XuiElementMessages.h"
#include "Xui/Core/XUIElementPropVal.h"
#include "Xui/Core/XuiClassRegistry.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectProperties.h"
#include "Xui/Core/XuiStatus.h"
#include "Xui/XuiRender.h"
#include "XuiClassTestSupport.h"

using Xui::XuiElement;

namespace {

// Takes the setter as a parameter so that position, scale and pivot share one checked call. A
// failed assertion leaves this helper but not the test that called it.
void SetVec(_XUIOBJ* h, std::int32_t (*set)(_XUIOBJ*, float const*), float x, float y, float z) {
  float const v[3] = {x, y, z};
  ASSERT_EQ(set(h, v), 0);
}

// The answer comes back in the payload, so hit must outlive the send. The return value of the send
// is not looked at.
bool Hit(_XUIOBJ* h, float x, float y) {
  XUIMessage m;
  XUIMessageHittest hit;
  XuiMessageHittest(&m, &hit, x, y);
  XuiSendMessage(h, &m);
  return hit.bHit != 0;
}

// Goes from parent to child, because a child's full matrix is built on its parent's. The reverse
// order would combine children with outdated parents.
void UpdateTree(XuiElement* e) {
  e->UpdateXForm();
  for (XuiElement* c = e->m_pFirstChild; c; c = c->m_pNext) UpdateTree(c);
}

}  // namespace

TEST_F(ElementTest, CreationAppliesDefaultsAndRegistersTheClass) {
  _XUIOBJ* h = Make();
  XuiElement* e = E(h);
  ASSERT_NE(e, nullptr);
  // 31 is 1 + 2 + 4 + 8 + 16: all five change bits start set, so the first update computes
  // everything.
  EXPECT_EQ(e->m_dwTransformChangeBits, 31u);
  EXPECT_FLOAT_EQ(e->Opacity, 1.0f);
  EXPECT_FLOAT_EQ(e->Scale[0], 1.0f);
  // The fourth component of the quaternion is w, and w = 1 with the rest zero means no rotation.
  EXPECT_FLOAT_EQ(e->Rotation[3], 1.0f);
  EXPECT_TRUE(e->Show && e->m_bShowState);
  EXPECT_STREQ(e->Id, "");
  EXPECT_EQ(XuiElementIsVisible(nullptr), 1);
  unsigned long rows = 0;
  XUIElementPropDef const* table = XuiElement::_GetPropDef(&rows);
  ASSERT_EQ(rows, 16u);
  // Demanding less than 0, not just at most 0, rules out duplicate names as well as wrong order.
  for (unsigned long i = 1; i < rows; ++i) EXPECT_LT(std::strcmp(table[i - 1].mName, table[i].mName), 0);
  // A handle without element is refused by the flat functions.
  float v[3];
  EXPECT_EQ(XuiElementGetPosition(nullptr, v), XUI_E_INVALID_HANDLE);
}

TEST_F(ElementTest, SettersMarkOnlyRealChangesAndRefuseWrongTypes) {
  _XUIOBJ* h = Make();
  XuiElement* e = E(h);
  // Clears the bits left from creation, so that the marks seen below come from the setters alone.
  e->UpdateXForm();
  EXPECT_EQ(e->m_dwTransformChangeBits, 0u);
  // Equals the default position, hence no mark. The next call differs and sets just bit 8.
  SetVec(h, XuiElementSetPosition, 0, 0, 0);
  EXPECT_EQ(e->m_dwTransformChangeBits, 0u);
  SetVec(h, XuiElementSetPosition, 5, 6, 7);
  EXPECT_EQ(e->m_dwTransformChangeBits, 8u);

  XUIElementPropVal value;
  XUIElementPropVal_Construct(&value);
  // An integer fits neither the float Opacity nor the vector Position, so both sets must be
  // refused and leave the old values in place.
  XUIElementPropVal_SetInt(&value, 3);
  std::uint32_t id = 0;
  ASSERT_EQ(XuiObjectGetPropertyId(h, "Opacity", &id), 0);
  EXPECT_EQ(XuiObjectSetProperty(h, id, 0, &value), XUI_E_PROPERTY_TYPE);
  EXPECT_FLOAT_EQ(e->Opacity, 1.0f);
  ASSERT_EQ(XuiObjectGetPropertyId(h, "Position", &id), 0);
  EXPECT_EQ(XuiObjectSetProperty(h, id, 0, &value), XUI_E_PROPERTY_TYPE);
  EXPECT_FLOAT_EQ(e->Position[0], 5.0f);
  // The same value object is reused: the getter replaces the integer in it with a vector,
  // including the type.
  ASSERT_EQ(XuiObjectGetProperty(h, id, 0, &value), 0);
  EXPECT_EQ(value.mType, kXUIPropValTypeVector);
  EXPECT_FLOAT_EQ(value.mFloats[1], 6.0f);
  XUIElementPropVal_Destruct(&value);
}

TEST_F(ElementTest, TransformsComposeDownTheTree) {
  _XUIOBJ* parent = Make();
  _XUIOBJ* child = Make("XuiElement", parent);
  _XUIOBJ* grandchild = Make("XuiElement", child);
  SetVec(parent, XuiElementSetPosition, 10, 20, 99);
  SetVec(child, XuiElementSetPosition, 1, 2, 0);
  SetVec(child, XuiElementSetScale, 2, 3, 5);
  UpdateTree(E(parent));
  float v[3];
  ASSERT_EQ(XuiElementGetDerivedPosition(grandchild, v), 0);
  // 10 + 1 and 20 + 2. The child's scale has no effect here because the grandchild sits at the
  // child's origin.
  EXPECT_FLOAT_EQ(v[0], 11.0f);  // z of position is not used
  EXPECT_FLOAT_EQ(v[1], 22.0f);
  float m[16];
  ASSERT_EQ(XuiElementGetFullXForm(child, m), 0);
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[5], 3.0f);
  EXPECT_FLOAT_EQ(m[10], 1.0f);  // scale z is ignored

  // Moving the parent marks the subtree with 8 | 16 and moves everything.
  SetVec(parent, XuiElementSetPosition, 100, 20, 0);
  // 24 is 8 | 16. It must be read before UpdateTree, which clears the marks.
  EXPECT_EQ(E(child)->m_dwTransformChangeBits, 24u);
  EXPECT_EQ(E(grandchild)->m_dwTransformChangeBits, 24u);
  UpdateTree(E(parent));
  ASSERT_EQ(XuiElementGetDerivedPosition(grandchild, v), 0);
  EXPECT_FLOAT_EQ(v[0], 101.0f);

  // Pivot centres scale and a quarter turn about z.
  _XUIOBJ* turned = Make();
  SetVec(turned, XuiElementSetPivot, 10, 0, 0);
  // (0, 0, sin 45°, cos 45°) is a turn of 90 degrees about z.
  float const quarter[4] = {0, 0, 0.70710678f, 0.70710678f};
  ASSERT_EQ(XuiElementSetRotation(turned, quarter), 0);
  E(turned)->UpdateXForm();
  float local[2] = {0, 0};
  Xui::XuiMatrix const& w = E(turned)->m_matFullXForm;
  // Transforms the point (20, 0) as a row vector, leaving out the y terms as they are zero. It
  // lies (10, 0) from the pivot, the turn makes that (0, 10), and adding the pivot back gives (10,
  // 10).
  local[0] = 20 * w(0, 0) + w(3, 0);
  local[1] = 20 * w(0, 1) + w(3, 1);
  EXPECT_NEAR(local[0], 10.0f, 1e-4);
  EXPECT_NEAR(local[1], 10.0f, 1e-4);
}

TEST_F(ElementTest, HierarchyOperations) {
  _XUIOBJ* parent = Make();
  _XUIOBJ* a = Make("XuiElement", parent);
  _XUIOBJ* b = Make("XuiElement", parent);
  // The element is already a child of this parent, so adding it again fails and the list stays as
  // it was.
  EXPECT_EQ(E(parent)->AddChildEnd(E(a), true), XUI_E_FAIL);
  EXPECT_EQ(E(parent)->AddChildEnd(nullptr, true), XUI_E_POINTER);
  // An ancestor cannot go below its own descendant.
  EXPECT_EQ(XuiElementAddChild(a, parent), XUI_E_INVALIDARG);
  _XUIOBJ* first = nullptr;
  XuiElementGetFirstChild(parent, &first);
  EXPECT_EQ(first, a);

  // A prev of another parent appends at the end.
  _XUIOBJ* other = Make();
  _XUIOBJ* stranger = Make("XuiElement", other);
  Make("XuiElement", other);
  _XUIOBJ* c = Make();
  // The new element is about to get a parent, which then takes it along when destroyed. Left in
  // mRoots, it would be destroyed a second time.
  mRoots.pop_back();
  ASSERT_EQ(E(parent)->InsertChild(E(c), E(stranger), nullptr, false), 0);
  _XUIOBJ* last = nullptr;
  XuiElementGetLastChild(parent, &last);
  EXPECT_EQ(last, c);
  // Insert between a and b.
  _XUIOBJ* d = Make();
  mRoots.pop_back();
  ASSERT_EQ(XuiElementInsertChild(parent, d, a, b), 0);
  _XUIOBJ* next = nullptr;
  XuiElementGetNext(a, &next);
  EXPECT_EQ(next, d);
  XuiElementGetNext(d, &next);
  EXPECT_EQ(next, b);

  ASSERT_EQ(XuiElementUnlink(d), 0);
  XuiElementGetNext(a, &next);
  EXPECT_EQ(next, b);
  EXPECT_EQ(XuiElementUnlink(nullptr), XUI_E_INVALID_HANDLE);
  // Once unlinked, the element has no parent to destroy it, so it goes back on the list for the
  // teardown.
  mRoots.push_back(d);

  // The children a, b, c become c, b, a: the two ends change places and b stays in the middle.
  EXPECT_EQ(Xui::XuiSwapOrder(E(a), E(c)), 1);
  XuiElementGetFirstChild(parent, &first);
  XuiElementGetLastChild(parent, &last);
  EXPECT_EQ(first, c);
  EXPECT_EQ(last, a);
}

TEST_F(ElementTest, DestroyingAChildAloneLeavesTheParentConsistent) {
  _XUIOBJ* parent = Make();
  _XUIOBJ* a = Make("XuiElement", parent);
  _XUIOBJ* b = Make("XuiElement", parent);
  XuiDestroyObject(a);
  // Destruction is completed by working off the queue, so the checks come after this call.
  Xui::XuiDestroyObjectInQueue();
  _XUIOBJ* first = nullptr;
  XuiElementGetFirstChild(parent, &first);
  EXPECT_EQ(first, b);
  // The index by id must lose the entry too, not just the sibling list, or a lookup could return a
  // freed element.
  EXPECT_EQ(E(parent)->m_childById.size(), 1u);
}

TEST_F(ElementTest, IdsPathsAndSearches) {
  _XUIOBJ* root = Make();
  _XUIOBJ* first = Make("XuiElement", root);
  _XUIOBJ* second = Make("XuiElement", root);
  XUIElementPropVal id;
  XUIElementPropVal_Construct(&id);
  XUIElementPropVal_SetString(&id, "panel");
  std::uint32_t row = 0;
  ASSERT_EQ(XuiObjectGetPropertyId(first, "Id", &row), 0);
  ASSERT_EQ(XuiObjectSetProperty(first, row, 0, &id), 0);
  // Two siblings now share an id. The property id looked up on the first serves for all three, as
  // they are of the same class.
  ASSERT_EQ(XuiObjectSetProperty(second, row, 0, &id), 0);
  _XUIOBJ* inner = Make("XuiElement", second);
  XUIElementPropVal_SetString(&id, "button");
  ASSERT_EQ(XuiObjectSetProperty(inner, row, 0, &id), 0);
  XUIElementPropVal_Destruct(&id);

  _XUIOBJ* found = nullptr;
  ASSERT_EQ(XuiElementGetChildById(root, "panel", &found), 0);
  EXPECT_EQ(found, first);  // the first added wins
  EXPECT_EQ(XuiElementGetChildById(root, "none", &found), XUI_E_CHILD_NOT_FOUND);
  // The first "panel" is final: no backtracking to the second one.
  EXPECT_EQ(Xui::XuiFindChild(root, "panel/button", nullptr), nullptr);
  // Searches below the direct children as well, and so reaches the button inside the second panel.
  EXPECT_EQ(Xui::XuiFindChildAll(root, "button", nullptr), inner);
  EXPECT_STREQ(XuiElementGetAbsPath(inner), "/panel/button");
  EXPECT_EQ(Xui::XuiFindParent(inner, "panel", nullptr), second);

  // Unlinking must also take the element out of the index by id, so that the second panel becomes
  // the match.
  ASSERT_EQ(XuiElementUnlink(first), 0);
  mRoots.push_back(first);
  ASSERT_EQ(XuiElementGetChildById(root, "panel", &found), 0);
  EXPECT_EQ(found, second);
  // The backslash separates path steps just as the slash does, and the class argument limits the
  // match to elements of that class.
  EXPECT_EQ(Xui::XuiFindChild(root, "panel\\button", XuiFindClass("XuiElement")), inner);
}

TEST_F(ElementTest, HitTestsAndPicking) {
  _XUIOBJ* parent = Make();
  XuiElementSetBounds(parent, 100, 100);
  _XUIOBJ* child = Make("XuiElement", parent);
  XuiElementSetBounds(child, 20, 20);
  SetVec(child, XuiElementSetPosition, 10, 10, 0);
  _XUIOBJ* lone = Make();
  XuiElementSetBounds(lone, 50, 30);
  // Hit tests work on the full matrices, so these are computed before the first one.
  UpdateTree(E(parent));
  E(lone)->UpdateXForm();

  // The child covers 10 to 30 on both axes. An element with children is hit through them, while
  // the childless one below is tested against its own rectangle.
  EXPECT_TRUE(Hit(parent, 15, 15));
  EXPECT_FALSE(Hit(parent, 60, 60));  // inside the parent, under no child
  EXPECT_TRUE(Hit(lone, 50, 30));     // edges count as inside
  EXPECT_TRUE(Hit(lone, 0, 0));
  EXPECT_FALSE(Hit(lone, 50.5f, 30));

  _XUICLASS* element = XuiFindClass("XuiElement");
  float const p[2] = {15, 15};
  EXPECT_EQ(Xui::XuiPickObject(p, parent, element), child);
  XuiElementSetOpacity(child, 0);
  // With opacity 0 the child is passed over and the parent under the same point is picked. Once
  // that is transparent too, nothing is left.
  EXPECT_EQ(Xui::XuiPickObject(p, parent, element), parent);
  XuiElementSetOpacity(parent, 0);
  EXPECT_EQ(Xui::XuiPickObject(p, parent, element), nullptr);

  ASSERT_EQ(XuiElementSetShow(lone, 0), 0);
  EXPECT_FALSE(Hit(lone, 10, 10));
  EXPECT_EQ(XuiElementIsShown(lone), 0);
  ASSERT_EQ(XuiElementSetShow(lone, 1), 0);
  EXPECT_EQ(XuiElementIsShown(lone), 1);
  E(lone)->Show = 0;  // the authored value stays until shown again
  EXPECT_EQ(XuiElementIsShown(lone), 0);
  XuiElementSetShow(lone, 1);
  EXPECT_EQ(XuiElementIsShown(lone), 1);
}

TEST_F(ElementTest, CullingTestsVisibleElementsEvery49Calls) {
  _XUIOBJ* h = Make();
  XuiElementSetBounds(h, 10, 10);
  E(h)->UpdateXForm();
  _XUIDC* dc = nullptr;
  ASSERT_EQ(Xui::XuiRenderCreateDC(&dc), 0);
  XUIMessageRender render = {dc, 0, 0, 0, 0};
  EXPECT_EQ(Xui::XuiIsElementVisible(&render, h, E(h)), 1);  // culling off
  XUICullInfo* cull = Xui::XuiGetCullInfo(dc);
  cull->mEnable = 1;
  cull->mMinX = 20;
  cull->mMinY = 0;
  cull->mMaxX = 100;
  cull->mMaxY = 100;
  // Indices 0, 5, 10 and 15 are the diagonal, which makes this the identity matrix, so the limits
  // apply directly to element coordinates.
  for (int i = 0; i < 16; ++i) cull->mMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  // The element spans x 0 to 10 and the region starts at 20. A hidden result is not kept: the next
  // call, after the move, already gives 1.
  EXPECT_EQ(Xui::XuiIsElementVisible(&render, h, E(h)), 0);
  SetVec(h, XuiElementSetPosition, 10, 0, 0);  // touching counts as visible
  E(h)->UpdateXForm();
  EXPECT_EQ(Xui::XuiIsElementVisible(&render, h, E(h)), 1);
  SetVec(h, XuiElementSetPosition, -50, 0, 0);
  E(h)->UpdateXForm();
  // Now at x -50 to -40, the element is outside, but the earlier visible answer is reused for 48
  // calls. The 49th tests again and gives 0.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(Xui::XuiIsElementVisible(&render, h, E(h)), 1);
  EXPECT_EQ(Xui::XuiIsElementVisible(&render, h, E(h)), 0);
  Xui::XuiRenderDestroyDC(dc);
}
