/*
 * Checks that starting the render system creates its singletons and the depth grid, that stopping
 * it removes them, and that instances made earlier are kept. Tests begin with an uninit, because
 * others in the same process may have left singletons behind. The context is made current before
 * that, since the singletons free GL objects when they go.
 */
#include <gtest/gtest.h>

#include "Base/Singleton.h"
#include "RenderSystem/GLDynamicRender.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ParticleRender.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TDepthGrid.h"
#include "RenderTestSupport.h"

namespace {

template <class T>
T* instanceOf() {
  // Reads the pointer itself; instance() would create the object and hide that it was absent.
  return Singleton<T, Tag_Singleton_Manual>::instance_;
}

TEST(RenderSystemStartup, CreatesTheSingletonsAndTheDepthGrid) {
  testGL().MakeCurrent();
  RH_UninitRenderSystem();
  ASSERT_EQ(instanceOf<Render2D>(), nullptr);

  RH_InitRenderSystem();
  EXPECT_NE(instanceOf<GLTextureManager>(), nullptr);
  EXPECT_NE(instanceOf<Render2D>(), nullptr);
  EXPECT_NE(instanceOf<GLDynamicRender>(), nullptr);
  EXPECT_NE(instanceOf<TPS::ParticleRender>(), nullptr);
  ASSERT_EQ(TDepthBuf.width, 33);
  ASSERT_EQ(TDepthBuf.height, 20);
  for (int y = 0; y < TDepthBuf.height; ++y)
    for (int x = 0; x < TDepthBuf.width; ++x) ASSERT_EQ(TDepthBuf.rows[y][x], 0.0f);
  // Rows come first: row 19 and column 32 are the last of 20 rows and 33 columns.
  TDepthBuf.rows[19][32] = 1000.0f;  // the last cell is there to be written

  RH_UninitRenderSystem();
  EXPECT_EQ(TDepthBuf.width, 0);
  EXPECT_EQ(TDepthBuf.height, 0);
  EXPECT_EQ(TDepthBuf.rows, nullptr);
  EXPECT_EQ(instanceOf<GLTextureManager>(), nullptr);
  EXPECT_EQ(instanceOf<Render2D>(), nullptr);
  EXPECT_EQ(instanceOf<GLDynamicRender>(), nullptr);
  EXPECT_EQ(instanceOf<TPS::ParticleRender>(), nullptr);

  RH_UninitRenderSystem();  // nothing left: does nothing
}

TEST(RenderSystemStartup, KeepsAnInstanceMadeOnDemand) {
  testGL().MakeCurrent();
  RH_UninitRenderSystem();
  GLDynamicRender& early = Singleton<GLDynamicRender, Tag_Singleton_Manual>::instance();
  // The start-up calls Init again on this same object, so Init has to stand being run twice.
  early.Init();
  Render2D& batcher = Singleton<Render2D, Tag_Singleton_Manual>::instance();

  RH_InitRenderSystem();
  // The same address shows that the start-up took over the existing object and did not replace it.
  EXPECT_EQ(instanceOf<GLDynamicRender>(), &early);
  EXPECT_EQ(instanceOf<Render2D>(), &batcher);
  // Already initialised: the start-up's Init keeps the renderer working.
  early.DrawLine(0, 0.5f, 10, 0.5f, tMath::tVector<float, 4>(1, 1, 1, 1));
  // DrawLine opens and closes its own batch, so none is left open.
  EXPECT_FALSE(early.isOpen());
  RH_UninitRenderSystem();
}

TEST(DepthGrid, SizesFollowTheScreen) {
  struct Case {
    int screenWidth, screenHeight, width, height;
  };
  // Each side is the screen size / 16, rounded down, plus 3: 480 gives 30 + 3 = 33, 31 gives 1 + 3
  // = 4, and an empty screen still gives 3.
  const Case cases[] = {{480, 272, 33, 20}, {10, 10, 3, 3}, {0, 0, 3, 3}, {16, 31, 4, 4}};
  for (const Case& c : cases) {
    TDepthGrid grid;
    ASSERT_TRUE(grid.create(c.screenWidth, c.screenHeight));
    EXPECT_EQ(grid.width, c.width) << c.screenWidth;
    EXPECT_EQ(grid.height, c.height) << c.screenHeight;
    grid.rows[grid.height - 1][grid.width - 1] = 1.0f;
  }
}

}  // namespace
