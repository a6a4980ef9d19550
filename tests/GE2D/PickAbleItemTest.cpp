/*
 * Loads a player and one pickable item into a small level written to a temporary folder, and
 * checks when a touch starts the item's effect sprite, what missing sprites do, and how an item
 * flies to the backpack. load() replaces the whole world, so player() and item() look their
 * objects up afresh on each call instead of keeping pointers. The plain item does not start a
 * flight by itself, so the flight test uses a small subclass that starts one as soon as the effect
 * animation runs.
 */
#include "GE2D/GameObjects/PickAbleItem.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "GE2D/XBaseGameWorld.h"
#include "GE2D/XEntityInitParams.h"
#include "GE2DWorldFixture.h"
#include "RenderTestSupport.h"

// Starts its flight when the player's touch starts its effect.
class FlyingItem : public TypeInfoSupport<FlyingItem, PickAbleItem, Tag_Concrete_Class> {
 public:
  void updateNormal(float dt) override {
    // The base update goes first, so that an effect started in it is seen by the check below in
    // the same frame.
    PickAbleItem::updateNormal(dt);
    // The effect sprite is optional, so the model can be null.
    if (mpEffectModel && mpEffectModel->getCurrentAnimationID() == static_cast<unsigned>(mEffectAction))
      startFlyIntoBackpack();
  }
};
// load() names this class only as text in the level file, and a template's static member is not
// instantiated until something uses it. The explicit instantiation makes sure its type info
// exists.
template TypeInfo TypeInfoSupport<FlyingItem, PickAbleItem, Tag_Concrete_Class>::mTypeInfo;

namespace {

typedef tMath::tVector<float, 3> Vec3;

class PickAbleItemTest : public WorldFixture {
 protected:
  // The player (1, red) at (100, 100) and an item (2, green, with blue as its
  // effect sprite starting action 1) at x, y, both 32 x 32 about their
  // positions, over the fixture's terrain; the camera still, its view's top
  // left at `view`.
  void load(const char* itemClass, float x, float y, const std::string& effect = "param2=\"1\" param3=\"blue\"",
            float viewX = 0) {
    mFolder.write("Data/Levels/P.xml",
                  std::string("<Level ZSortOn=\"0\"><Entities>"
                              "<E typeName=\"XEntity\" spriteName=\"red\" entityId=\"1\" isPlayer=\"1\""
                              " initialPositionX=\"100\" initialPositionY=\"100\" UpdateRectright=\"3000\""
                              " UpdateRectbottom=\"272\"/><E typeName=\"") +
                      itemClass + "\" spriteName=\"green\" entityId=\"2\" initialPositionX=\"" + std::to_string(x) +
                      "\" initialPositionY=\"" + std::to_string(y) +
                      "\" UpdateRectright=\"3000\" UpdateRectbottom=\"272\" " + effect + "/></Entities></Level>");
    mFolder.write("Data/Levels/P_Game.xml", ScopedTempFolder::read(mFolder / "Data/Levels/Level1_Game.xml"));
    // The old world is destroyed before the new one is built; a single reset(new ...) would have
    // both alive for a moment.
    mWorld.reset();
    mWorld.reset(new XBaseGameWorld);
    const unsigned saved = setTraceCategory(0);
    ASSERT_EQ(mWorld->loadTerrainFromXML("P.xml"), 1);
    ASSERT_EQ(mWorld->loadEntityFromXML("P.xml"), 1);
    setTraceCategory(saved);
    mWorld->buildLevel();
    XCamera& camera = *mWorld->getCameraPtr();
    camera.setStaticMode();
    // The camera position is the middle of the 480 x 272 view, so adding 240 puts the view's left
    // edge at viewX.
    camera.s_setCameraPosition(static_cast<int>(viewX) + 240, 136);
    mWorld->update(0.0f);
  }
  XEntity* player() const { return entity(1); }
  PickAbleItem* item() const { return mWorld->getObjectIDFromEntityID(2).getTypedObj2<PickAbleItem>(); }
  bool effectStarted() const {
    return item()->getEffectModel() && item()->getEffectModel()->getCurrentAnimationID() == 1u;
  }
};

TEST_F(PickAbleItemTest, OnlyTheTouchingPlayerInTheItemsLayerStartsTheEffect) {
  struct Case {
    float x, z;
    bool started;
  } const cases[] = {{200, 0, true},    // overlapping
                     {232, 0, true},    // the boxes' edges meet
                     {233, 0, false},   // apart
                     {200, 1, false}};  // another layer
  for (const Case& c : cases) {
    // Each case loads the level again, because an effect started by one case would still be
    // running in the next.
    load("PickAbleItem", 200, 100);
    ASSERT_NE(item()->getEffectModel(), nullptr);
    EXPECT_FALSE(effectStarted());
    player()->forceSetPosition(Vec3(c.x, 100, c.z));
    mWorld->update(1.0f / 60);
    EXPECT_EQ(effectStarted(), c.started) << c.x << " z " << c.z;
    EXPECT_EQ(item()->getState(), 0) << "the engine's item never flies by itself";
    EXPECT_TRUE(item()->isValid());
  }
}

TEST_F(PickAbleItemTest, TheEffectSpriteIsOptionalButTheItemsOwnIsNot) {
  load("PickAbleItem", 200, 100, "");
  ASSERT_NE(item(), nullptr);
  EXPECT_EQ(item()->getEffectModel(), nullptr);
  load("PickAbleItem", 200, 100, "param2=\"1\" param3=\"nosuchsprite\"");
  ASSERT_NE(item(), nullptr) << "a missing effect sprite leaves the item without it";
  EXPECT_EQ(item()->getEffectModel(), nullptr);

  PickAbleItem loose;
  XEntityInitParams record;
  std::snprintf(record.spriteName, sizeof record.spriteName, "nosuchsprite");
  EXPECT_EQ(loose.initialize(&record), 0) << "the entity's result";
}

TEST_F(PickAbleItemTest, AFlightCrossesTheScreenIntoTheBackpackAndLeaves) {
  // The item drawn at screen point (300, 150) with the view's left at 1000.
  load("FlyingItem", 1300, 150, "param2=\"1\" param3=\"blue\"", 1000);
  // Puts the player right on the item. The update of zero length that follows starts the flight
  // without using up any of its time.
  player()->forceSetPosition(Vec3(1300, 150, 0));
  mWorld->update(0.0f);
  ASSERT_EQ(item()->getState(), PickAbleItem::eFlyIntoBackpack);
  EXPECT_EQ(item()->getDirection(), eDIR_Left);

  mWorld->update(0.25f);
  item()->startFlyIntoBackpack();  // ignored: the flight goes on
  // Half of the one-second flight from (300, 150) to (0, 20) is over: x is 300 / 2 = 150 and y is
  // (150 + 20) / 2 = 85. Had the second start counted, the item would be somewhere else by now.
  mWorld->update(0.25f);
  EXPECT_FLOAT_EQ(item()->getPosition().x, 150);
  EXPECT_FLOAT_EQ(item()->getPosition().y, 85);

  // Drawn in screen space over a world view that does not hold that point.
  player()->setShow(false);
  beginTestFrame();
  mWorld->render();
  {
    const Frame shot;
    EXPECT_RGB(shot, 150, 85, 0, 255, 0);
    // 40 to the right is outside the sprite's half width of 16, so the background shows.
    EXPECT_RGB(shot, 150 + 40, 85, 0, 0, 0);
  }
  GLfloat projection[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  // Element 12 of an orthographic projection is -(right + left) / (right - left), here -2480 /
  // 480, about -5.17. A screen-space projection left in place would give -1.
  EXPECT_NEAR(projection[12], -(1000.0f + 1480.0f) / 480.0f, 1e-3) << "the world's projection again";
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  // A depth of 1 shows that each matrix pushed while drawing was popped again.
  EXPECT_EQ(depth, 1);

  // Far from its cell and the view, a flying item is still taken.
  const XRenderParams drawn = item()->getRenderParams();
  EXPECT_EQ(drawn.mVisible, 1);
  // The item's own x is 150 by now, so the box it reports is the camera's view, 1000 to 1480, and
  // not one around its position.
  EXPECT_FLOAT_EQ(drawn.mBox.min.x, 1000);
  EXPECT_FLOAT_EQ(drawn.mBox.max.x, 1480);
  const XUpdaterParams updated = item()->getUpdaterParams();
  EXPECT_EQ(updated.mActive, 1);
  EXPECT_FLOAT_EQ(updated.mBox.min.x, 1000);

  // The pointer is taken before the update that ends the flight, so the checks after it do not
  // depend on finding a removed item by its ID.
  PickAbleItem* flying = item();
  mWorld->update(0.5f);
  EXPECT_FLOAT_EQ(flying->getPosition().x, 0);
  EXPECT_FLOAT_EQ(flying->getPosition().y, 20);
  EXPECT_FALSE(flying->isValid()) << "removed on arrival";
}

}  // namespace
