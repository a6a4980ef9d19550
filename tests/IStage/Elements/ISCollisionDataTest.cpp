/*
 * Checks that an ISCollisionData element turns its type, position and size into a box or line
 * segment in scene coordinates, and that the CollisionData record copies and empties correctly.
 * The element tests place shapes under a shifted and scaled parent, so a result left in local
 * coordinates would fail. The record tests need no page.
 */
#include "ElementsTestKit.h"

namespace {

using IStage::CollisionData;
using IStage::ISCollisionData;

class CollisionDataTest : public PageElementTest {
 protected:
  // A shape element of the given size at (x, y) under a parent at (100, 0)
  // scaled by 2, so scene coordinates differ from local ones.
  _XUIOBJ* Shape(int type, float x, float y, float w, float h) {
    // The parent is made on first use and shared by the later shapes of the same test.
    if (!mParent) {
      mParent = Make();
      Place(mParent, 100, 0);
      float const s[3] = {2, 2, 1};
      XuiElementSetScale(mParent, s);
    }
    _XUIOBJ* shape = Make("ISCollisionData", mParent);
    SetInt(shape, "GeometryType", type);
    Place(shape, x, y);
    XuiElementSetBounds(shape, w, h);
    return shape;
  }
  static std::vector<float> Floats(CollisionData const& d) {
    float f[4];
    d.Floats(f);
    return {f[0], f[1], f[2], f[3]};
  }
  _XUIOBJ* mParent = nullptr;
};

TEST_F(CollisionDataTest, ShapesComeFromTheSceneTransform) {
  struct Case {
    int type;
    float w, h;
    IStage::CollisionDataType kind;
    std::vector<float> floats;
  };
  Case const cases[] = {
      {0, 40, 10, IStage::eCollisionAABB, {120, 40, 200, 60}},
      {2, 40, 10, IStage::eCollisionLineSeg, {120, 50, 200, 50}},   // wider: left to right through the middle
      {2, 10, 40, IStage::eCollisionLineSeg, {130, 40, 130, 120}},  // higher: top to bottom
  };
  for (Case const& c : cases) {
    _XUIOBJ* shape = Shape(c.type, 10, 20, c.w, c.h);
    CollisionData* data = Instance<ISCollisionData>(shape, ISCollisionData::s_hClass)->CreateInstanceData();
    ASSERT_NE(data, nullptr) << c.type;
    EXPECT_EQ(data->m_eType, c.kind);
    // Both kinds hold four floats of 4 bytes.
    EXPECT_EQ(data->m_nSize, 16u);
    EXPECT_EQ(Floats(*data), c.floats) << c.type << " " << c.w << "x" << c.h;
    EXPECT_EQ(ISCollisionData::DestroyInstanceData(data), 0);
  }
  // Geometry type 1 yields no record, so callers must expect null; destroying null is accepted and
  // returns 0.
  EXPECT_EQ(Instance<ISCollisionData>(Shape(1, 0, 0, 5, 5), ISCollisionData::s_hClass)->CreateInstanceData(), nullptr);
  EXPECT_EQ(ISCollisionData::DestroyInstanceData(nullptr), 0);
}

TEST_F(CollisionDataTest, ShapesAreNeverDrawn) {
  _XUIOBJ* shape = Shape(0, 0, 0, 10, 10);
  XUIMessage m;
  XUIMessageRender render;
  XuiMessageRender(&m, &render, nullptr, 0, 0);
  EXPECT_EQ(XuiInvokeRender(XuiGetOuter(shape), &m), 0);
  EXPECT_EQ(m.bHandled, 1);
}

TEST(CollisionDataRecord, CopiesOwnTheirDataAndEmptySourcesStayEmpty) {
  CollisionData box;
  EXPECT_EQ(box.m_eType, IStage::eCollisionNone);
  ASSERT_EQ(box.SetData(tMath::tAABB<float, 2>(1, 2, 3, 4)), 1);
  CollisionData copy(box);
  EXPECT_NE(copy.m_pData, box.m_pData);
  // Changing the source to a segment must leave the copy a box with its old numbers.
  ASSERT_EQ(box.SetData(tMath::tLineSeg2<float>(5, 6, 7, 8)), 1);
  EXPECT_EQ(box.m_eType, IStage::eCollisionLineSeg);
  float f[4];
  copy.Floats(f);
  EXPECT_EQ(copy.m_eType, IStage::eCollisionAABB);
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[3], 4);

  copy = CollisionData();
  EXPECT_EQ(copy.m_eType, IStage::eCollisionNone);
  EXPECT_EQ(copy.m_nSize, 0u);
  EXPECT_EQ(copy.m_pData, nullptr);
  // f still holds 3 at index 2 from the earlier read, so a zero there shows that Floats wrote it.
  copy.Floats(f);
  EXPECT_EQ(f[2], 0) << "no data reads as zeros";
}

}  // namespace
