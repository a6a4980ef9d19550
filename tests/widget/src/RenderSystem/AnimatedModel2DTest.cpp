/*
 * Writes small sprite folders to disk, loads them through the sprite data manager, and checks
 * playback, boxes, drawing and effects of the full and the light sprite class. An action is
 * started first, update() then sets the current frame from the track, and render() draws that
 * frame around mPosition. Sprite data is shared and counted per holder, so loads and releases have
 * to balance. The drawing fixtures build on one another: the first adds a page texture and loaded
 * sprites, the next a render state stack and a running action.
 */
#include "RenderSystem/AnimatedModel2D.h"

#include <gtest/gtest.h>

#include "RenderSystem/AnimatedModel2DLit.h"
#include "RenderSystem/AnimatedModel2DRender.h"
#include "RenderSystem/RenderStateStack.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "SpriteFileWriter.h"
#include "SpriteFolderFixture.h"

namespace sfw = SpriteFileWriter;

namespace {

// "hero": idle (loop) with box 0 and offsets (2, 3); walk (once) on image 0,
// run on image 1; a 64 x 48 image filling columns 0..3 and rows 0..2 and one
// filling only columns 1..2.
class AnimatedModel2DTest : public SpriteFolderFixture {
 protected:
  // The cells are 16 pixels wide and high: four columns and three rows fill 64 x 48, while columns
  // 1..2 leave 16 pixels free on either side.
  void SetUp() override {
    SpriteFolderFixture::SetUp();
    sfw::Key idle;
    idle.x = 2;
    idle.y = 3;
    idle.boxes[0] = 0;
    sfw::Key walk;
    walk.image = 0;
    sfw::Key run;
    run.image = 1;
    std::vector<sfw::Cell> full, middle;
    for (uint8_t row = 0; row < 3; ++row) {
      for (uint8_t column = 0; column < 4; ++column) full.push_back({0, 0, 0, column, row});
      for (uint8_t column = 1; column < 3; ++column) middle.push_back({0, 0, 0, column, row});
    }
    writeSprite("hero", sfw::Tal({{64, 48, full}, {64, 48, middle}}, 1),
                sfw::Anim({{"idle", 1, 1.0f, {idle, idle}}, {"walk", 0, 2.0f, {walk, walk}}, {"run", 2, 1.0f, {run}}},
                          "body", {{-10, -20, 4, 0}}));
    AnimatedSpriteDataManager::sCreate();
  }
};

// Compares the four edges. The offsets of the box are left to the callers.
void ExpectBox(const Math3D::Aabb2D& box, float x0, float y0, float x1, float y1) {
  EXPECT_FLOAT_EQ(box.minX, x0);
  EXPECT_FLOAT_EQ(box.minY, y0);
  EXPECT_FLOAT_EQ(box.maxX, x1);
  EXPECT_FLOAT_EQ(box.maxY, y1);
}

TEST_F(AnimatedModel2DTest, BoxesFollowOffsetsMirrorAndPosition) {
  AnimatedModel2D sprite;
  ASSERT_EQ(sprite.load("hero"), 1);
  ASSERT_EQ(sprite.startAnimation(0, 0), 1);
  sprite.update(0.0f, false);
  Math3D::Aabb2D box;
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  // The table entry (-10, -20, 4, 0) moved by the keyframe's offsets (2, 3). The box offsets are
  // the negated minimum, 8 and 17.
  ExpectBox(box, -8, -17, 6, 3);
  EXPECT_FLOAT_EQ(box.offsetX, 8);
  EXPECT_FLOAT_EQ(box.offsetY, 17);
  sprite.changeDirection(static_cast<eDirection>(4));
  EXPECT_EQ(sprite.mMirrored, 0u);
  sprite.changeDirection(static_cast<eDirection>(2));
  EXPECT_EQ(sprite.mMirrored, 1u);
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  // Mirroring negates the x edges and swaps them: -8..6 becomes -6..8. The y edges stay.
  ExpectBox(box, -6, -17, 8, 3);
  EXPECT_FLOAT_EQ(box.offsetX, 6);
  EXPECT_FLOAT_EQ(box.offsetY, 17);
  sprite.mPosition = Math3D::vec3(100, 50, 0);
  sprite.getCurrentBoxNoAlign(box, eKeyFrameBox0, 1);
  // The mirrored box moved by the position: -6 + 100 = 94 and -17 + 50 = 33.
  ExpectBox(box, 94, 33, 108, 53);
  EXPECT_EQ(sprite.getCurrentCollisionBox(box), 1);
  ExpectBox(box, 94, 33, 108, 53);
  // A keyframe without box: zero size at its offsets, never a table entry.
  sprite.startAnimation(1, 0);
  sprite.update(0.0f, false);
  sprite.getCurrentLocalBoxNoAlign(box, eKeyFrameBox0);
  ExpectBox(box, 0, 0, 0, 0);
  // Reads keyframe 0 of action 0 directly while action 1 is current. Mirror and position still
  // apply, so the box from before comes back.
  EXPECT_EQ(sprite.getFrameBoxNoAlign(box, static_cast<eImageLayerDefine>(0), 0, 0, eKeyFrameBox0), 1);
  ExpectBox(box, 94, 33, 108, 53);
}

TEST_F(AnimatedModel2DTest, StartingAndSwitchingActions) {
  AnimatedModel2D sprite;
  ASSERT_EQ(sprite.load("hero"), 1);
  ASSERT_EQ(sprite.startAnimation(0, 0), 1);
  sprite.update(0.5f, false);
  // Starting the running action again is refused and its time goes on. A 1 as second argument
  // forces the restart from 0.
  EXPECT_EQ(sprite.startAnimation(0, 0), 0);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.5f);
  EXPECT_EQ(sprite.startAnimation(0, 1), 1);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.0f);
  // -1 turns into the largest unsigned value, and 3 is one past the last of the three actions.
  // Both are refused, even with the restart forced.
  EXPECT_EQ(sprite.startAnimation(static_cast<unsigned>(-1), 1), 0);
  EXPECT_EQ(sprite.startAnimation(3, 1), 0);
  EXPECT_EQ(sprite.startAnimationByName("fly"), 0);
  EXPECT_EQ(sprite.startAnimationByName("run"), 1);
  EXPECT_EQ(sprite.getCurrentAnimationID(), 2);

  sprite.startAnimation(0, 0);
  sprite.update(0.5f, false);
  // Unlike a start, a switch keeps the track's time, so the new action continues at 0.5 s.
  EXPECT_EQ(sprite.switchToAction(1), 1);
  EXPECT_EQ(sprite.getCurrentAnimationID(), 1);
  EXPECT_FLOAT_EQ(sprite.mController->mTrack.mTime, 0.5f);
  EXPECT_EQ(sprite.mController->mTrack.mPlayMode, 1);  // idle's loop mode stays
  EXPECT_EQ(sprite.switchToAction(7), 0);
  EXPECT_TRUE(sprite.isPlaying());
  EXPECT_FLOAT_EQ(sprite.getActionTime(1), 2.0f);
  // An action that does not exist has a duration of 0.
  EXPECT_FLOAT_EQ(sprite.getActionTime(5), 0.0f);
  sprite.stop();
  EXPECT_FALSE(sprite.isPlaying());
  EXPECT_EQ(sprite.getCurrentAnimationID(), -1);
}

// The classes take different arguments for update(), which is why the body has a branch for
// either. Both must give the same rectangles.
TEST_F(AnimatedModel2DTest, RenderRectangleOfTheCells) {
  for (bool lit : {false, true}) {
    SCOPED_TRACE(lit ? "lit" : "full");
    AnimatedModel2D full;
    AnimatedModel2DLit light;
    ASSERT_EQ(lit ? light.load("hero") : full.load("hero"), 1);
    for (unsigned action : {1u, 2u}) {
      for (int facing : {4, 1}) {
        Math3D::Aabb2D box;
        if (lit) {
          light.startAnimation(action, 1);
          light.update(0.0f);
          light.changeDirection(static_cast<eDirection>(facing));
          light.mPosition = Math3D::vec3(100, 100, 0);
          ASSERT_EQ(light.getCurrentRenderRect(box), 1);
        } else {
          full.startAnimation(action, 1);
          full.update(0.0f, false);
          full.changeDirection(static_cast<eDirection>(facing));
          full.mPosition = Math3D::vec3(100, 100, 0);
          ASSERT_EQ(full.getCurrentRenderRect(box), 1);
        }
        // Action 1 shows the full 64 x 48 image centred on (100, 100): 100 - 32 = 68 and 100 - 24
        // = 76. Action 2 has cells in columns 1..2 only, so it begins at 68 + 16 = 84. Both
        // layouts are symmetric, so the facing makes no difference.
        if (action == 1)
          ExpectBox(box, 68, 76, 132, 124);
        else
          ExpectBox(box, 84, 76, 116, 124);
      }
    }
  }
}

TEST_F(AnimatedModel2DTest, HoldersByIdAndByNameReleaseInBalance) {
  AnimatedSpriteDataManager& manager = AnimatedSpriteDataManager::sInstance();
  AnimatedModel2D byName;
  AnimatedModel2D byID;
  AnimatedModel2DLit light;
  ASSERT_EQ(byName.load("hero"), 1);
  const unsigned id = manager.getID("hero");
  ASSERT_EQ(byID.loadFromID(id), 1);
  ASSERT_EQ(light.loadFromID(id), 1);
  // One load by name and two by id share the same data, and each of them counts as a holder.
  EXPECT_EQ(manager.getSpriteData(id)->mRefCount, 3u);
  byName.release();
  byID.release();
  // Two of three holders are gone, and the data has to stay for the light sprite.
  ASSERT_NE(manager.getSpriteData(id), nullptr);
  EXPECT_EQ(light.mSpriteData, manager.getSpriteData(id));
  light.release();
  EXPECT_EQ(manager.getSpriteData(id), nullptr);
  // The id alone does not bring released data back, so this load fails.
  EXPECT_EQ(byID.loadFromID(id), 0);
  EXPECT_EQ(byID.load("nobody"), 0);
}

TEST_F(AnimatedModel2DTest, LightUpdateKeepsTheFrameOfADisabledTrack) {
  AnimatedModel2DLit light;
  ASSERT_EQ(light.load("hero"), 1);
  light.startAnimation(1, 0);
  light.update(0.0f);
  // 77 is a marker that no keyframe of the sprite contains. It survives if update() leaves the
  // frame alone.
  light.mFrame.mOffsetX = 77;
  light.stop();
  light.update(0.1f);
  EXPECT_EQ(light.mFrame.mOffsetX, 77);
  AnimatedModel2D full;
  ASSERT_EQ(full.load("hero"), 1);
  full.update(0.1f, false);
  full.mFrame.mOffsetX = 77;
  // The full sprite has no action running either, yet its update() writes the frame anew and the
  // marker is gone.
  full.update(0.1f, false);
  EXPECT_EQ(full.mFrame.mOffsetX, 0);
}

}  // namespace

namespace {

// "box": image 0 is 48 x 32 with one cell at page column 0, image 1 the same
// at page column 3; page 0 is 256 x 16, red in its first 16 columns, else blue.
class SpriteDrawTest : public SpriteFolderFixture {
 protected:
  void SetUp() override {
    SpriteFolderFixture::SetUp();
    writeSprite("box", sfw::Tal({{48, 32, {{0, 0, 0, 0, 0}}}, {48, 32, {{0, 3, 0, 0, 0}}}}, 1),
                sfw::Anim({{"idle", 1, 1.0f, {sfw::Key()}}}));
    std::vector<unsigned char> rgb(256 * 16 * 3);
    // i % 256 is the pixel's column. Green is never written and keeps the vector's initial 0.
    for (size_t i = 0; i < 256 * 16; ++i) {
      const bool red = i % 256 < 16;
      rgb[i * 3] = red ? 255 : 0;
      rgb[i * 3 + 2] = red ? 0 : 255;
    }
    // Put into the texture manager under the page's resource name before the sprites load. The red
    // and blue pixels the tests look for come from here.
    gxGetTextureManager()->LoadTexture(rgb.data(), 256, 16, 24, "res/AnimatedSprites/box/box_body_page0.udi", nullptr);
    AnimatedSpriteDataManager::sCreate();
    if (!AnimatedModel2DRender::sExists()) AnimatedModel2DRender::sCreate();
    ASSERT_EQ(mSprite.load("box"), 1);
    ASSERT_EQ(mLight.load("box"), 1);
  }
  void TearDown() override {
    mSprite.release();
    mLight.release();
    SpriteFolderFixture::TearDown();
  }
  AnimatedModel2DRender& batch() { return AnimatedModel2DRender::sInstance(); }

  AnimatedModel2D mSprite;
  AnimatedModel2DLit mLight;
};

TEST_F(SpriteDrawTest, CellsCoverTheirPixelsMirroredOrNot) {
  // With 1 as last argument the sprite is drawn at once, and no batch is open afterwards.
  mSprite.display(0, 0, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0), 0.0f, 1);
  mSprite.display(0, 1, Math3D::vec3(100, 200, 0), static_cast<eImageLayerDefine>(0), 0.0f, 1);
  EXPECT_FALSE(batch().isOpen());
  WidgetFrame frame;
  // The 48 x 32 image is centred on (100, 100), so it starts at 100 - 24 = 76 and 100 - 16 = 84.
  // Its one cell covers x 76..91 and y 84..99.
  EXPECT_WIDGET_RGB(frame, 76, 84, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 91, 99, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 75, 90, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 92, 90, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 80, 100, 0, 0, 0);
  // Mirrored, the cell moves to the right end of the image: 124 - 16 = 108, so it covers x
  // 108..123.
  EXPECT_WIDGET_RGB(frame, 108, 184, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 123, 199, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 107, 190, 0, 0, 0);
  EXPECT_WIDGET_RGB(frame, 124, 190, 0, 0, 0);
}

TEST_F(SpriteDrawTest, PageColumnsMapToTextureCoordinates) {
  const double kFixed = 65536.0;
  batch().begin(0, 1);
  // A 0 as last argument adds the quad to the caller's batch and leaves it open, so its arrays can
  // be read below.
  mSprite.display(1, 0, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0), 0.0f, 0);
  mSprite.display(1, 1, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0), 0.0f, 0);
  ASSERT_TRUE(batch().isOpen());
  const int32_t* t = batch().getBatch(0).mTexCoords;
  // Page column 3 starts at 48 / 256 = 0.1875 and ends at 64 / 256 = 0.25. In fixed point the left
  // edge is 12288.
  EXPECT_EQ(t[0], static_cast<int32_t>(0.1875 * kFixed));
  // Index 4 is s of the right-bottom corner and index 5 its t. The full sprite pulls both in a
  // little, from 16384 to 16377 and from 65536 to 65470.
  EXPECT_EQ(t[4], static_cast<int32_t>((0.25 - 0.0001001) * kFixed));
  EXPECT_EQ(t[5], static_cast<int32_t>((1.0 - 0.0010001) * kFixed));
  // Mirrored: the two s values change places.
  EXPECT_EQ(t[8], t[4]);
  EXPECT_EQ(t[12], t[0]);
  // An immediate draw closes the caller's batch.
  mLight.display(1, 0, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0));
  EXPECT_FALSE(batch().isOpen());
  batch().begin(0, 1);
  mLight.display(1, 0, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0));
  // The light instance has no insets (read before the next begin rewinds).
  EXPECT_EQ(batch().getBatch(0).mTexCoords[4], static_cast<int32_t>(0.25 * kFixed));
}

TEST_F(SpriteDrawTest, ColourIsWrittenForEveryVertex) {
  batch().begin(1, 1);
  TRealColorRGBA orange(1.0f, 0.5f, 0.0f, 1.0f);
  mSprite.displayWithColor(0, 0, orange, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0), 0);
  const uint8_t* c = batch().getBatch(0).mColors;
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(c[v * 4], 255);
    // 0.5 * 255 = 127.5, and the fraction is cut off.
    EXPECT_EQ(c[v * 4 + 1], 127);
    EXPECT_EQ(c[v * 4 + 2], 0);
    EXPECT_EQ(c[v * 4 + 3], 255);
  }
  batch().end();
  // A missing image draws nothing and opens no batch.
  mSprite.display(0xFFFF, 0, Math3D::vec3(100, 100, 0), static_cast<eImageLayerDefine>(0), 0.0f, 1);
  EXPECT_EQ(batch().getDrawCount(), 1u);
}

TEST_F(SpriteDrawTest, RenderDrawsTheCurrentFrameAtItsPosition) {
  mSprite.startAnimation(0, 0);
  mSprite.update(0.0f, false);
  mSprite.mPosition = Math3D::vec3(200, 100, 0);
  mSprite.render(1);
  mLight.startAnimation(0, 0);
  mLight.update(0.0f);
  mLight.mPosition = Math3D::vec3(300, 100, 0);
  mLight.render(static_cast<eImageLayerDefine>(0), -1, -1);
  mSprite.mPosition = Math3D::vec3(400, 100, 0);
  mSprite.renderFrame(static_cast<eImageLayerDefine>(0), 0, 0, 1);
  WidgetFrame frame;
  // At x 200 the cell covers 176..191, so 180 lies inside it. The other two sprites are 100 and
  // 200 pixels further right.
  EXPECT_WIDGET_RGB(frame, 180, 90, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 280, 90, 255, 0, 0);
  EXPECT_WIDGET_RGB(frame, 380, 90, 255, 0, 0);
}

}  // namespace

namespace {

class SpriteEffectTest : public SpriteDrawTest {
 protected:
  // The stack is set up before anything is rendered with effects. The action is started and
  // updated here, so the tests can call render() right away.
  void SetUp() override {
    SpriteDrawTest::SetUp();
    RenderStateStack::initialize();
    mSprite.startAnimation(0, 0);
    mSprite.update(0.0f, false);
    mSprite.mPosition = Math3D::vec3(100, 100, 0);
  }
  void TearDown() override {
    RenderStateStack::destory();
    // The edge test leaves blending on, and the GL state would carry over into later tests.
    glDisable(GL_BLEND);
    SpriteDrawTest::TearDown();
  }
};

TEST_F(SpriteEffectTest, BlendOnceAndPingPong) {
  AnimatedModel2DBlendEffectInfo info;
  // From black to white, each channel equals the share of the period that has passed, which makes
  // the expected values easy to read.
  info.from = TRealColorRGBA(0, 0, 0, 1);
  info.to = TRealColorRGBA(1, 1, 1, 1);
  info.period = 1.0f;
  info.duration = 1.0f;
  info.mode = 0;
  mSprite.setBlendEffect(info);
  mSprite.update(0.25f, false);
  EXPECT_FLOAT_EQ(mSprite.mBlend.current.r, 0.25f);
  EXPECT_FLOAT_EQ(mSprite.mBlend.current.a, 1.0f);
  EXPECT_EQ(mSprite.mBlend.on, 1u);
  mSprite.render(1);
  {
    WidgetFrame frame;
    EXPECT_WIDGET_RGB(frame, 80, 90, 63, 0, 0);  // red cell x 0.25
  }
  // 0.25 + 0.75 s reach the duration, so the effect turns itself off with the end colour in place.
  mSprite.update(0.75f, false);
  EXPECT_FLOAT_EQ(mSprite.mBlend.current.g, 1.0f);
  EXPECT_EQ(mSprite.mBlend.on, 0u);

  info.mode = 2;
  info.duration = 2.0f;
  mSprite.setBlendEffect(info);
  mSprite.update(1.25f, false);
  // After 1 s at the end colour, 0.25 s of the way back are done: 1 - 0.25 = 0.75, with the
  // direction flag set.
  EXPECT_FLOAT_EQ(mSprite.mBlend.current.b, 0.75f);
  EXPECT_EQ(mSprite.mBlend.direction, 1u);
}

TEST_F(SpriteEffectTest, TrailRecordsTwentyFramesAndDrawsThemLater) {
  AnimatedModel2DTrailEffectInfo info;
  info.oldest = TRealColorRGBA(0, 0, 1, 1);
  info.newest = TRealColorRGBA(0, 1, 0, 1);
  info.maxAge = 1.0f;
  mSprite.setTrailEffect(info);
  // Setting the effect a second time must not add another 20 entries to the list.
  mSprite.setTrailEffect(info);
  EXPECT_EQ(mSprite.mTrail.frames.size(), 20u);
  mSprite.update(0.1f, false);
  mSprite.render(1);
  {
    WidgetFrame frame;
    EXPECT_WIDGET_RGB(frame, 80, 90, 255, 0, 0);
    EXPECT_WIDGET_RGB(frame, 180, 90, 0, 0, 0);
  }
  // Moved on: the frame recorded before is drawn as an afterimage.
  BeginWidgetTestFrame();
  mSprite.mPosition = Math3D::vec3(200, 100, 0);
  // The new position is set before the update, so the older entry still shows the sprite at x 100.
  mSprite.update(0.1f, false);
  mSprite.render(1);
  EXPECT_EQ(mSprite.mTrail.frames.size(), 20u);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 80, 90, 0, 0, 0);  // red x the oldest colour (blue)
  EXPECT_WIDGET_RGB(frame, 180, 90, 255, 0, 0);
  // The newest entry is at the back and carries the current elapsed time. The number of entries
  // stays at 20 while frames are recorded.
  EXPECT_EQ(mSprite.mTrail.frames.back().time, mSprite.mTrail.elapsed);
}

TEST_F(SpriteEffectTest, EdgeRingsAroundTheSprite) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  AnimatedModel2DEadgeEffectInfo info;
  info.colour = TRealColorRGBA(0, 1, 0, 1);
  info.width = 4.0f;
  info.spin = 0.5f;
  mSprite.setEadgeEffect(info);
  mSprite.render(1);
  {
    WidgetFrame frame;
    // Only the outermost ring (radius 4, alpha 0.1) reaches x 72, where its
    // left copy and, at angle 0, its diagonal copy lie: yellow x 0.1 twice.
    EXPECT_WIDGET_RGB(frame, 72, 90, 48, 48, 0);
    EXPECT_WIDGET_RGB(frame, 71, 90, 0, 0, 0);
    EXPECT_WIDGET_RGB(frame, 84, 90, 255, 0, 0);  // the sprite itself on top
  }
  // The angle moves on by the spin with every render() call. No update() runs here, so the time
  // plays no part.
  EXPECT_FLOAT_EQ(mSprite.mEdge.angle, 0.5f);
  mSprite.render(1);
  EXPECT_FLOAT_EQ(mSprite.mEdge.angle, 1.0f);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // The outline is yellow because its green is added to the red cell, where modulating would give
  // black. The texture mode must be back at GL_MODULATE afterwards, or later sprites would be
  // tinted wrongly.
  GLfixed mode = 0;
  glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_MODULATE);

  BeginWidgetTestFrame();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // A width below 1 still gives a ring. It lies one pixel outside the cell's left edge at 76.
  info.width = 0.5f;
  mSprite.setEadgeEffect(info);
  mSprite.render(1);
  WidgetFrame frame;
  EXPECT_WIDGET_RGB(frame, 75, 90, 48, 48, 0);  // one ring, radius 1
  EXPECT_WIDGET_RGB(frame, 74, 90, 0, 0, 0);
}

TEST_F(SpriteEffectTest, AllThreeEndWithTheBlendedSprite) {
  AnimatedModel2DBlendEffectInfo blend;
  // Both ends are the same grey, so the expected tint does not depend on the time. The duration of
  // 10 s keeps the effect on during the 0.1 s update.
  blend.from = TRealColorRGBA(0.5f, 0.5f, 0.5f, 1);
  blend.to = TRealColorRGBA(0.5f, 0.5f, 0.5f, 1);
  blend.period = 1.0f;
  blend.duration = 10.0f;
  mSprite.setBlendEffect(blend);
  AnimatedModel2DTrailEffectInfo trail;
  trail.maxAge = 1.0f;
  mSprite.setTrailEffect(trail);
  AnimatedModel2DEadgeEffectInfo edge;
  edge.colour = TRealColorRGBA(0, 1, 0, 1);
  mSprite.setEadgeEffect(edge);
  mSprite.update(0.1f, false);
  mSprite.render(1);
  WidgetFrame frame;
  // 0.5 * 255 cut to 127. The sprite comes after the outline and the trail, so neither shows at
  // this pixel.
  EXPECT_WIDGET_RGB(frame, 84, 90, 127, 0, 0);
  // GL_BLEND is off in this test, so the ring's alpha has no effect and the yellow is at full
  // strength.
  EXPECT_WIDGET_RGB(frame, 75, 90, 255, 255, 0);  // the outline, drawn opaque here
}

}  // namespace
