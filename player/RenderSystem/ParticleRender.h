#pragma once
#include <cstdint>
#include <memory>

namespace TPS {

struct Particle;
class ParticleSystem;
class TRibbonEmitter;

// The registers through which the renderer and a vertex callback talk: the
// callback reads `input` and writes four vertices at the three cursors.
struct VSRegisters {
  Particle const* input = nullptr;
  int32_t* positions = nullptr;  // 4 x 2 GL fixed-point words
  int32_t* texCoords = nullptr;  // 4 x 2 GL fixed-point words
  int32_t* colours = nullptr;    // 4 x 4 GL fixed-point words
};

extern VSRegisters __vs_registers;

// The default callback: the particle's quad, corners clockwise from its
// top-left on screen, texture (0, 0) to (1, 1), one colour for all four.
void vs_particle_main_default();
void vs_ribbon_main_default();

// Draws the live particles of a system as textured, coloured quads, streaming
// up to `capacity` particles per indexed draw.
class ParticleRender {
 public:
  static constexpr unsigned kDefaultCapacity = 256;
  static constexpr unsigned kMinCapacity = 128;
  // 16-bit indices reach 65536 vertices, four per particle.
  static constexpr unsigned kMaxCapacity = 16384;
  static constexpr unsigned kVerticesPerParticle = 4;
  static constexpr unsigned kIndicesPerParticle = 6;
  static constexpr unsigned kPositionWords = kVerticesPerParticle * 2;
  static constexpr unsigned kTexCoordWords = kVerticesPerParticle * 2;
  static constexpr unsigned kColourWords = kVerticesPerParticle * 4;

  ParticleRender();
  ~ParticleRender();
  ParticleRender(const ParticleRender&) = delete;
  ParticleRender& operator=(const ParticleRender&) = delete;

  // Capacity n, at least 128 and at most 16384. Returns 1.
  int initialize(unsigned n);
  void release();

  void render(ParticleSystem* system, void (*callback)());
  void render(TRibbonEmitter* ribbon, void (*callback)());

  unsigned getCapacity() const { return mCapacity; }
  unsigned long getDrawCallCount() const { return mDrawCallCount; }
  unsigned long getIndexCount() const { return mIndexCount; }

  // The GL texture name drawn with, set by the caller before each render.
  unsigned mTexture = 0;

 private:
  void draw(unsigned particles);

  unsigned mPositionBuffer = 0;
  unsigned mTexCoordBuffer = 0;
  unsigned mColourBuffer = 0;
  unsigned mIndexBuffer = 0;
  std::unique_ptr<int32_t[]> mPositions;
  std::unique_ptr<int32_t[]> mTexCoords;
  std::unique_ptr<int32_t[]> mColours;
  unsigned mCapacity = 0;
  unsigned long mDrawCallCount = 0;
  unsigned long mIndexCount = 0;
};

}  // namespace TPS
