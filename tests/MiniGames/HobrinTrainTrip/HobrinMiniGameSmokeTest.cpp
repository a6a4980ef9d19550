// The train's chimney smoke: emission, the rise and fade of a puff, and what
// is drawn for each kind, read back from the frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../Base/ScopedTempFolder.h"
#include "../../RenderSystem/RenderTestSupport.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameConfig.h"
#include "MiniGames/HobrinTrainTrip/HobrinMiniGameSmoke.h"
#include "RenderSystem/GLPort.h"

namespace {

// A 2 x 2 raw 32-bit TGA of one colour (stored blue, green, red, alpha).
void WriteTga(std::string const& path, unsigned char r, unsigned char g, unsigned char b) {
  std::string data = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 0x20};
  for (int i = 0; i < 4; ++i) data += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r), '\xff'};
  // The temporary stream closes at the end of this statement, so the picture is complete on disk
  // before a test loads it. Binary mode keeps a colour byte that equals a line feed from being
  // translated.
  std::ofstream(path, std::ios::binary) << data;
}

// Walks from the first live particle to ever older ones, so at(0) is the newest puff. The
// particles are copied, so a puff read before an update keeps its old values for comparison.
std::vector<TPS::Particle> Puffs(HobrinMiniGameSmoke const& smoke) {
  std::vector<TPS::Particle> puffs;
  for (auto* n = smoke.particleSystem().firstLive(); n; n = TPS::ParticleSystem::olderThan(n))
    puffs.push_back(*TPS::ParticleSystem::particleOf(n));
  return puffs;
}

class HobrinMiniGameSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mConfig.ParticleMaxNum = 16;
    mConfig.ParticleTotalLife = 2.0f;
    // Far above the starting half size of 10, so growth stops only in the test that lowers it.
    mConfig.ParticleMaxSize = 1000.0f;
  }
  ScopedTempFolder mFolder;
  HobrinMiniGameConfig mConfig;
};

TEST_F(HobrinMiniGameSmokeTest, AnIntervalOfZeroOrLessReleasesAPuffEveryUpdate) {
  struct Case {
    float interval;
    int updates;
    size_t puffs;
  };
  // dt 0.1: with 0.25 the count-down runs 0.25, 0.15, 0.05, -0.05, and the
  // update after it went below zero releases the next puff.
  Case const cases[] = {{0.0f, 6, 6}, {-1.0f, 6, 6}, {0.25f, 4, 1}, {0.25f, 5, 2}, {0.25f, 9, 3}};
  for (Case const& c : cases) {
    mConfig.ParticleInterval = c.interval;
    HobrinMiniGameSmoke smoke(mConfig);
    // The longest run is 0.9 seconds, under the 2 seconds of life, so no puff dies and the live
    // count equals the number released. With 0.25, releases fall on updates 1, 5 and 9.
    for (int i = 0; i < c.updates; ++i) smoke.update(0.1f);
    EXPECT_EQ(Puffs(smoke).size(), c.puffs) << c.interval << " after " << c.updates;
  }
}

TEST_F(HobrinMiniGameSmokeTest, AFullPoolSkipsPuffs) {
  mConfig.ParticleMaxNum = 3;
  HobrinMiniGameSmoke smoke(mConfig);
  // Ten updates last 1 second, half a puff's life, so no slot comes free again and the count stays
  // at the capacity.
  for (int i = 0; i < 10; ++i) smoke.update(0.1f);
  EXPECT_EQ(Puffs(smoke).size(), 3u);
}

TEST_F(HobrinMiniGameSmokeTest, AStillPuffOnlyRisesAndFadesLinearly) {
  mConfig.ParticleInterval = 100.0f;  // one puff
  HobrinMiniGameSmoke smoke(mConfig);
  smoke.mEmitX = 50;
  smoke.mEmitY = 80;
  // The update that releases a puff does not move or fade it yet, so it is read here exactly at
  // the emit point with full alpha.
  smoke.update(0.1f);
  TPS::Particle const born = Puffs(smoke).at(0);
  EXPECT_EQ(born.x, 50.0f);
  EXPECT_EQ(born.y, 80.0f);
  EXPECT_EQ(born.a, 1.0f);
  EXPECT_TRUE(born.vy >= -50.0f && born.vy <= -40.0f) << born.vy;
  for (int step = 1; step <= 10; ++step) {
    smoke.update(0.1f);
    TPS::Particle const p = Puffs(smoke).at(0);
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_LT(p.y, 80.0f);
    EXPECT_EQ(p.halfWidth, 10.0f);
    EXPECT_EQ(p.halfHeight, 10.0f);
    // Each step takes 0.1 / 2 = 0.05 off the alpha, which leaves 0.5 after the tenth.
    EXPECT_NEAR(p.a, 1.0f - step * 0.05f, 1e-5f) << step;
  }
}

TEST_F(HobrinMiniGameSmokeTest, AMovingPuffDriftsGrowsAndStopsGrowingPastTheMaximum) {
  mConfig.ParticleInterval = 100.0f;
  mConfig.ParticleMaxSize = 10.5f;
  HobrinMiniGameSmoke smoke(mConfig);
  smoke.mSpeedX = 90;
  smoke.update(0.1f);
  smoke.update(0.1f);
  TPS::Particle p = Puffs(smoke).at(0);
  // vx 90 - 90 * 1.5 * 0.1 = 76.5; k = 1.7: 10 grows by 10 * 1.7 * 0.1.
  EXPECT_FLOAT_EQ(p.vx, 76.5f);
  // The drag comes before the move: 76.5 * 0.1 = 7.65, where the undamped speed would give 9.
  EXPECT_FLOAT_EQ(p.x, 7.65f);
  // The maximum of 10.5 is compared with the size before the step. 10 is below it, so the whole
  // 1.7 is added and the result is not cut back to 10.5.
  EXPECT_FLOAT_EQ(p.halfWidth, 11.7f);
  smoke.update(0.1f);
  EXPECT_FLOAT_EQ(Puffs(smoke).at(0).halfWidth, 11.7f) << "above the maximum it stays";
}

TEST_F(HobrinMiniGameSmokeTest, APuffWithoutLifeIsClear) {
  for (float life : {0.0f, -1.0f}) {
    mConfig.ParticleTotalLife = life;
    // Both updates release a puff, so finding a single one below proves that the first was freed.
    mConfig.ParticleInterval = 0.0f;
    HobrinMiniGameSmoke smoke(mConfig);
    smoke.update(0.1f);
    smoke.update(0.1f);
    std::vector<TPS::Particle> const puffs = Puffs(smoke);
    ASSERT_EQ(puffs.size(), 1u) << "the older one is freed";
    EXPECT_EQ(puffs[0].a, 0.0f) << life;
  }
}

TEST_F(HobrinMiniGameSmokeTest, EachKindDrawsWithItsTextureAndAMissingOneDrawsNothing) {
  // The empty write only creates the file and yields its path, and WriteTga then fills it.
  WriteTga(mFolder.write("normal.tga", ""), 200, 0, 0);
  WriteTga(mFolder.write("heart.tga", ""), 0, 200, 0);
  mConfig.NormalSmokeTex = mFolder / "normal";  // the extension is found
  mConfig.HeartSmokeTex = mFolder / "heart.tga";
  mConfig.StarSmokeTex = mFolder / "missing";
  mConfig.ParticleInterval = 100.0f;
  struct Case {
    int kind;
    bool shown;
    int r, g;
  };
  Case const cases[] = {{0, true, 200, 0}, {1, true, 0, 200}, {2, true, 0, 0}, {0, false, 0, 0}};
  for (Case const& c : cases) {
    HobrinMiniGameSmoke smoke(mConfig);
    smoke.mEmitX = 100;
    smoke.mEmitY = 60;
    smoke.update(0.1f);
    // Set after the puff was released: the kind is read when drawing, so it also changes puffs
    // already in the air.
    smoke.mKind = c.kind;
    smoke.mShown = c.shown;
    beginTestFrame();
    smoke.render();
    Frame frame;
    // The puff has not moved since its release, so its centre is still the emit point.
    EXPECT_RGB(frame, 100, 60, c.r, c.g, 0);
    EXPECT_RGB(frame, 100, 75, 0, 0, 0);  // outside the 20 x 20 puff
    GLPort::tglDisableClientState_VertexArray();
  }
}

}  // namespace
