/*
 * Checks the particle pool, its adjusters and emitters, the random helpers, the default vertex
 * callback and the batched renderer. Particles are taken from the pool with Malloc and filled in
 * by hand, then aged by update or drawn by render. The pool and emitter tests use small doubles
 * that count calls and report deletion. The batching test draws into the shared GL context and
 * reads pixels back, so it needs beginTestFrame first.
 */
#include <gtest/gtest.h>

#include "Base/Singleton.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/ParticleRender.h"
#include "RenderSystem/ParticleSystem.h"
#include "RenderTestSupport.h"

namespace {

struct CountingAdjuster : TPS::ParticleAdjusterBase {
  int calls = 0;
  void adjust(TPS::Particle* particle, float const& dt) override {
    ++calls;
    particle->life -= dt;
  }
};

struct ScriptedEmitter : TPS::ParticleEmiterBase {
  // The optional flag belongs to the test and is set in the destructor, so a deletion can still be
  // seen once the emitter is gone.
  explicit ScriptedEmitter(int stayFor, bool* deleted = nullptr) : remaining(stayFor), deletedFlag(deleted) {}
  ~ScriptedEmitter() override {
    if (deletedFlag) *deletedFlag = true;
  }
  bool update(float const&) override {
    ++calls;
    // A stayFor of 1 leaves on the first update (0 > 0 is false); 2 stays for one update and
    // leaves on the second.
    return --remaining > 0;
  }
  int remaining;
  int calls = 0;
  bool* deletedFlag;
};

TPS::Particle* spawn(TPS::ParticleSystem& system, float life) {
  TPS::Particle* p = static_cast<TPS::Particle*>(system.Malloc());
  // Overwrites the whole slot, since a reused one may hold an old particle. A full pool gives
  // null, which is passed on to the caller.
  if (p) *p = TPS::Particle{0, 0, 0, 0, 1, 1, 1, 1, 1, 1, life, life};
  return p;
}

TEST(ParticleSystem, PoolRefusesBeyondItsSizeAndReusesFreedParticles) {
  TPS::ParticleSystem system(3);
  TPS::Particle* a = spawn(system, 1.0f);
  TPS::Particle* b = spawn(system, 0.0f);
  TPS::Particle* c = spawn(system, 1.0f);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(system.Malloc(), nullptr);

  CountingAdjuster adjuster;
  system.mAdjusters.push_back(&adjuster);
  system.update(0.25f);
  EXPECT_EQ(adjuster.calls, 2);  // the particle of life 0 was freed, not adjusted
  EXPECT_EQ(system.getUsedCount(), 2u);
  EXPECT_EQ(system.mLastTimeStep, 0.25f);
  // The slot freed by the update is the one handed out again, which brings the pool back to three
  // used before the reset.
  EXPECT_EQ(system.Malloc(), b);

  system.reset();
  EXPECT_EQ(system.getUsedCount(), 0u);
  EXPECT_EQ(system.mAdjusters.size(), 1u);
  // The adjuster is declared after the system and so is destroyed first; clearing the list keeps
  // the system from holding a dead pointer.
  system.mAdjusters.clear();
}

TEST(ParticleSystem, EmittersLeaveWhenTheyReturnFalse) {
  bool keptDeleted = false;
  bool ownedDeleted = false;
  ScriptedEmitter kept(1, &keptDeleted);
  ScriptedEmitter* owned = new ScriptedEmitter(2, &ownedDeleted);
  owned->mAutoDelete = true;
  {
    TPS::ParticleSystem system(4);
    system.mEmitters.push_back(&kept);
    system.mEmitters.push_back(owned);
    system.update(0.1f);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_EQ(system.mEmitters.size(), 1u);  // removed on that same update
    EXPECT_FALSE(keptDeleted);
    system.update(0.1f);
    EXPECT_EQ(kept.calls, 1);
    EXPECT_TRUE(ownedDeleted);
    EXPECT_TRUE(system.mEmitters.empty());

    owned = new ScriptedEmitter(100, &ownedDeleted);
    owned->mAutoDelete = true;
    // The first owned emitter has already set this flag, so it is cleared before the second one is
    // watched.
    ownedDeleted = false;
    system.mEmitters.push_back(owned);
  }
  EXPECT_TRUE(ownedDeleted);  // dropped with the system
}

TEST(ParticleSystem, RandomHelpersStayInTheirRanges) {
  for (int i = 0; i < 100; ++i) {
    const tMath::tVector<float, 2> v = TPS::getRandomVector();
    EXPECT_TRUE(v.x >= -1.0f && v.x <= 1.0f && v.y >= -1.0f && v.y <= 1.0f);
    const tMath::tVector<float, 4> c = TPS::getRandomColor(0.5f, 0.75f);
    EXPECT_TRUE(c.x >= 0.0f && c.x <= 1.0f && c.w >= 0.5f && c.w <= 0.75f);
  }
}

TEST(ParticleRender, DefaultCallbackWritesTheQuadInFixedPoint) {
  const TPS::Particle p{100, 50, 0, 0, 1, 0.5f, 0, 1, 10, 10, 1, 1};
  int32_t positions[8], texCoords[8], colours[16];
  // The callback takes no arguments: it reads the particle and writes its four corners through
  // these shared registers.
  TPS::__vs_registers.input = &p;
  TPS::__vs_registers.positions = positions;
  TPS::__vs_registers.texCoords = texCoords;
  TPS::__vs_registers.colours = colours;
  TPS::vs_particle_main_default();
  const int32_t corners[8] = {90, 40, 110, 40, 110, 60, 90, 60};
  // Centre (100, 50) with half-sizes of 10 gives x from 90 to 110 and y from 40 to 60; in 16.16
  // fixed point 90 becomes 5898240.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(positions[i], corners[i] * 65536) << i;
  EXPECT_EQ(texCoords[2], 65536);
  EXPECT_EQ(texCoords[3], 0);
  EXPECT_EQ(colours[1], 32768);
  // Each corner has four colour components, so index 13 is the green of the fourth corner, 0.5 *
  // 65536 = 32768.
  EXPECT_EQ(colours[13], 32768);
}

TEST(ParticleRender, CapacityHasAFloor) {
  TPS::ParticleRender renderer;
  EXPECT_EQ(renderer.getCapacity(), TPS::ParticleRender::kDefaultCapacity);
  renderer.initialize(50);
  EXPECT_EQ(renderer.getCapacity(), TPS::ParticleRender::kMinCapacity);
}

TEST(ParticleRender, ThreeHundredParticlesDrawInTwoBatches) {
  beginTestFrame();
  const unsigned white = makeSolidTexture(255, 255, 255);
  TPS::ParticleSystem system(300);
  for (int k = 0; k < 300; ++k) {
    TPS::Particle* p = spawn(system, 1.0f);
    ASSERT_NE(p, nullptr);
    p->x = 10.0f + 4.0f * (k % 100);  // 2 x 2 squares, 100 to a row
    p->y = 10.0f + 4.0f * (k / 100);
    p->halfWidth = p->halfHeight = 1.0f;
    p->g = p->b = 0.0f;
  }
  TPS::ParticleRender& renderer = Singleton<TPS::ParticleRender, Tag_Singleton_Manual>::instance();
  renderer.mTexture = white;
  // The renderer is shared and its counters keep running, so the test compares differences.
  const unsigned long draws = renderer.getDrawCallCount();
  const unsigned long indices = renderer.getIndexCount();
  renderer.render(&system, TPS::vs_particle_main_default);
  // Newest first: 256 particles (1536 indices), then the 44 oldest (264).
  EXPECT_EQ(renderer.getDrawCallCount() - draws, 2u);
  EXPECT_EQ(renderer.getIndexCount() - indices, 1536u + 264u);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

  Frame frame;
  EXPECT_RGB(frame, 10, 10, 255, 0, 0);   // the oldest, in the second draw
  // Particle 299 sits at x = 10 + 4 * 99 = 406 and y = 10 + 4 * 2 = 18.
  EXPECT_RGB(frame, 406, 18, 255, 0, 0);  // the newest
  EXPECT_RGB(frame, 12, 10, 0, 0, 0);     // the gap between squares
  // Rendering leaves the vertex array enabled, as checked above; it is switched off through the
  // port so that the port's record matches GL.
  GLPort::tglDisableClientState_VertexArray();

  TPS::ParticleSystem empty(4);
  renderer.render(&empty, TPS::vs_particle_main_default);
  EXPECT_EQ(renderer.getDrawCallCount() - draws, 2u);
  GLPort::tglDeleteTextures(1, &white);
}

}  // namespace
