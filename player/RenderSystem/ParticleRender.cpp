/*
 * Turns the live particles of a system into indexed GL triangles in fixed point. render() points
 * the shared registers at the next free slot of three client arrays and lets the callback write
 * one quad there; draw() copies the filled part into the vertex buffers and issues the draw.
 * Callbacks take no arguments, so the global registers are their link to the renderer and two
 * renders must not overlap. Construction already creates GL buffers, so a GL context must be
 * current by then.
 */
#include "RenderSystem/ParticleRender.h"

#include <GLES/gl.h>

#include <vector>

#include "Base/Math/fixed/FixedPoint.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/Particle.h"
#include "RenderSystem/ParticleSystem.h"
#include "RenderSystem/QuadIndices.h"

namespace TPS {

VSRegisters __vs_registers;

namespace {
// 1.0 in 16.16 fixed point.
const int32_t kOne = 65536;
const int32_t texcoord2d_quad[ParticleRender::kTexCoordWords] = {0, 0, kOne, 0, kOne, kOne, 0, kOne};

void createBuffer(unsigned& name, unsigned bytes) {
  glGenBuffers(1, &name);
  GLPort::tglBindVertexBuffer(name);
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
}

// Name 0 means no buffer, so release() can run before the first initialize() or twice in a row.
void deleteBuffer(unsigned& name) {
  if (name) GLPort::tglDeleteBuffers(1, &name);
  name = 0;
}
}  // namespace

// Works from the centre and half sizes: x = 10 with halfWidth = 2 gives left 8 and right 12,
// stored as 524288 and 786432. The corner with the smaller y comes first, which is the upper one
// only while y grows downward.
void vs_particle_main_default() {
  const Particle& p = *__vs_registers.input;
  const int32_t left = tMath::FloatToGLFixed(p.x - p.halfWidth);
  const int32_t right = tMath::FloatToGLFixed(p.x + p.halfWidth);
  const int32_t top = tMath::FloatToGLFixed(p.y - p.halfHeight);
  const int32_t bottom = tMath::FloatToGLFixed(p.y + p.halfHeight);
  const int32_t corners[ParticleRender::kPositionWords] = {left, top, right, top, right, bottom, left, bottom};
  const int32_t colour[4] = {tMath::FloatToGLFixed(p.r), tMath::FloatToGLFixed(p.g), tMath::FloatToGLFixed(p.b),
                             tMath::FloatToGLFixed(p.a)};
  for (unsigned i = 0; i < ParticleRender::kPositionWords; ++i) {
    __vs_registers.positions[i] = corners[i];
    __vs_registers.texCoords[i] = texcoord2d_quad[i];
  }
  // i % 4 repeats red, green, blue, alpha for each vertex: words 0-3, 4-7, 8-11 and 12-15 hold the
  // same colour.
  for (unsigned i = 0; i < ParticleRender::kColourWords; ++i) __vs_registers.colours[i] = colour[i % 4];
}

void vs_ribbon_main_default() {}

ParticleRender::ParticleRender() { initialize(kDefaultCapacity); }

ParticleRender::~ParticleRender() { release(); }

// Old buffers go first, so calling this again resizes without leaking them. A request for 100
// becomes 128 and one for 20000 becomes 16384. The byte sizes count four bytes a word: at 128
// particles, positions take 128 * 8 * 4 = 4096 bytes.
int ParticleRender::initialize(unsigned n) {
  release();
  mCapacity = n < kMinCapacity ? kMinCapacity : n > kMaxCapacity ? kMaxCapacity : n;
  mPositions.reset(new int32_t[mCapacity * kPositionWords]());
  mTexCoords.reset(new int32_t[mCapacity * kTexCoordWords]());
  mColours.reset(new int32_t[mCapacity * kColourWords]());
  createBuffer(mPositionBuffer, mCapacity * kPositionWords * 4);
  createBuffer(mTexCoordBuffer, mCapacity * kTexCoordWords * 4);
  createBuffer(mColourBuffer, mCapacity * kColourWords * 4);
  GLPort::tglBindVertexBuffer(0);

  // The indices never change, so they are uploaded once for a full batch and a smaller batch draws
  // just the front of them. At the largest capacity the last vertex is 16384 * 4 - 1 = 65535, the
  // highest a uint16_t holds.
  std::vector<uint16_t> indices(mCapacity * kIndicesPerParticle);
  fillQuadIndices(indices.data(), mCapacity);
  glGenBuffers(1, &mIndexBuffer);
  GLPort::tglBindIndexBuffer(mIndexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint16_t), indices.data(), GL_STATIC_DRAW);
  GLPort::tglBindIndexBuffer(0);
  return 1;
}

void ParticleRender::release() {
  mPositions.reset();
  mTexCoords.reset();
  mColours.reset();
  deleteBuffer(mPositionBuffer);
  deleteBuffer(mTexCoordBuffer);
  deleteBuffer(mColourBuffer);
  deleteBuffer(mIndexBuffer);
  mCapacity = 0;
}

void ParticleRender::render(TRibbonEmitter* ribbon, void (*callback)()) {
  static_cast<void>(ribbon);
  static_cast<void>(callback);
}

void ParticleRender::draw(unsigned particles) {
  // With a buffer bound, the null passed to a gl*Pointer call is an offset into that buffer, so
  // each array must be bound before its pointer is set.
  GLPort::tglBindVertexBuffer(mPositionBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, particles * kPositionWords * 4, mPositions.get());
  glVertexPointer(2, GL_FIXED, 0, nullptr);
  GLPort::tglBindVertexBuffer(mTexCoordBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, particles * kTexCoordWords * 4, mTexCoords.get());
  glTexCoordPointer(2, GL_FIXED, 0, nullptr);
  GLPort::tglBindVertexBuffer(mColourBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, particles * kColourWords * 4, mColours.get());
  glColorPointer(4, GL_FIXED, 0, nullptr);
  const unsigned indices = particles * kIndicesPerParticle;
  for (FrameRecord::Passes passes = FrameRecord::Draw(
           GL_TRIANGLES, indices, FrameRecord::kFixedXY, true, mPositions.get(), particles * kPositionWords * 4,
           mTexCoords.get(), particles * kTexCoordWords * 4, mColours.get(), particles * kColourWords * 4);
       passes.Next();)
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_SHORT, nullptr);
  ++mDrawCallCount;
  mIndexCount += indices;
}

void ParticleRender::render(ParticleSystem* system, void (*callback)()) {
  if (!system || !callback || !system->firstLive() || !mCapacity) return;
  __vs_registers.positions = mPositions.get();
  __vs_registers.texCoords = mTexCoords.get();
  __vs_registers.colours = mColours.get();
  GLPort::tglDisableClientState_NormalArray();
  GLPort::tglEnableClientState_VertexArray();
  GLPort::tglEnableClientState_TextureCoordArray();
  GLPort::tglEnableClientState_ColorArray();
  GLPort::tglBindIndexBuffer(mIndexBuffer);
  glBindTexture(GL_TEXTURE_2D, mTexture);
  GLPort::tglTextureBound(mTexture);

  unsigned gathered = 0;
  // Newest first, so where quads overlap the older particle is drawn later.
  for (ParticleSystem::Node* node = system->firstLive(); node; node = ParticleSystem::olderThan(node)) {
    __vs_registers.input = ParticleSystem::particleOf(node);
    callback();
    __vs_registers.positions += kPositionWords;
    __vs_registers.texCoords += kTexCoordWords;
    __vs_registers.colours += kColourWords;
    // A full batch is drawn at once and the cursors rewind, or the next callback would write past
    // the arrays. With capacity 256, 600 particles go out as 256, 256 and 88; with exactly 512,
    // gathered ends at 0 and the final draw is skipped.
    if (++gathered == mCapacity) {
      draw(gathered);
      gathered = 0;
      __vs_registers.positions = mPositions.get();
      __vs_registers.texCoords = mTexCoords.get();
      __vs_registers.colours = mColours.get();
    }
  }
  if (gathered) draw(gathered);

  GLPort::tglDisableClientState_TextureCoordArray();
  GLPort::tglDisableClientState_ColorArray();
  // A buffer left bound would make later gl*Pointer calls with client addresses read them as
  // offsets.
  GLPort::tglBindVertexBuffer(0);
  GLPort::tglBindIndexBuffer(0);
  // GL leaves the current colour undefined after drawing with the colour array enabled, so it is
  // applied again.
  GLPort::tglApplyColor4();
}

}  // namespace TPS
