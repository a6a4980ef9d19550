#include "RenderSystem/FrameRecord.h"

#include <GLES/gl.h>

#include <cstring>

FrameRecord::Mode FrameRecord::sMode = FrameRecord::kOff;
uint64_t FrameRecord::sHash = 0;
bool FrameRecord::sCleared = false;
bool FrameRecord::sDepthCleared = false;
bool FrameRecord::sValid = false;
uint64_t FrameRecord::sTextureRevision = 0;

namespace {

const uint64_t kSeed = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t hash, uint64_t word) {
  hash ^= word;
  hash *= 0xFF51AFD7ED558CCDull;
  return hash ^ (hash >> 32);
}

// The switches that change what a draw leaves on the screen.
const GLenum kSwitches[] = {GL_BLEND,       GL_TEXTURE_2D,          GL_ALPHA_TEST,     GL_SCISSOR_TEST,
                            GL_DEPTH_TEST,  GL_CULL_FACE,           GL_COLOR_LOGIC_OP, GL_LIGHTING,
                            GL_FOG,         GL_STENCIL_TEST,        GL_COLOR_MATERIAL, GL_VERTEX_ARRAY,
                            GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_NORMAL_ARRAY};

}  // namespace

void FrameRecord::Begin(Mode mode) {
  sMode = mode;
  sHash = kSeed;
  sCleared = sDepthCleared = false;
  sValid = mode != kOff;
}

uint64_t FrameRecord::End() {
  const bool valid = sValid && sCleared;
  const uint64_t hash = Mix(sHash, sTextureRevision);
  sMode = kOff;
  sValid = false;
  // 0 stands for "no signature": a real one that happens to be 0 moves aside.
  return valid ? (hash != 0 ? hash : 1) : 0;
}

void FrameRecord::Fold(const void* data, size_t bytes) {
  uint64_t hash = Mix(sHash, bytes);
  const unsigned char* at = static_cast<const unsigned char*>(data);
  for (; bytes >= 8; bytes -= 8, at += 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    hash = Mix(hash, word);
  }
  if (bytes > 0) {
    uint64_t word = 0;
    std::memcpy(&word, at, bytes);
    hash = Mix(hash, word);
  }
  sHash = hash;
}

void FrameRecord::FoldState() {
  GLfloat floats[16 * 3 + 4 + 1 + 4 + 1];
  glGetFloatv(GL_MODELVIEW_MATRIX, floats);
  glGetFloatv(GL_PROJECTION_MATRIX, floats + 16);
  glGetFloatv(GL_TEXTURE_MATRIX, floats + 32);
  glGetFloatv(GL_CURRENT_COLOR, floats + 48);
  glGetFloatv(GL_ALPHA_TEST_REF, floats + 52);
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats + 53);
  glGetFloatv(GL_LINE_WIDTH, floats + 57);
  Fold(floats, sizeof floats);

  GLint ints[6 + 4 + 4 + 1 + 4];
  const GLenum single[] = {GL_TEXTURE_BINDING_2D, GL_BLEND_SRC,   GL_BLEND_DST,
                           GL_ALPHA_TEST_FUNC,    GL_SHADE_MODEL, GL_DEPTH_FUNC};
  for (int i = 0; i < 6; ++i) glGetIntegerv(single[i], ints + i);
  glGetIntegerv(GL_VIEWPORT, ints + 6);
  glGetIntegerv(GL_SCISSOR_BOX, ints + 10);
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, ints + 14);
  const GLenum texture[] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T};
  for (int i = 0; i < 4; ++i) glGetTexParameteriv(GL_TEXTURE_2D, texture[i], ints + 15 + i);
  Fold(ints, sizeof ints);

  GLboolean flags[sizeof kSwitches / sizeof kSwitches[0] + 5];
  size_t n = 0;
  for (GLenum which : kSwitches) flags[n++] = glIsEnabled(which);
  glGetBooleanv(GL_COLOR_WRITEMASK, flags + n);
  glGetBooleanv(GL_DEPTH_WRITEMASK, flags + n + 4);
  Fold(flags, sizeof flags);
  // A depth test against what an earlier frame left reads more than this one.
  if (flags[4] && !sDepthCleared) sValid = false;
}

void FrameRecord::Clear(unsigned mask) {
  if (sMode != kOff) {
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    GLboolean write[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, write);
    const bool whole = !glIsEnabled(GL_SCISSOR_TEST) && write[0] && write[1] && write[2] && write[3];
    // Only a frame that starts from a cleared screen is the same picture
    // whenever it draws the same.
    if ((mask & GL_COLOR_BUFFER_BIT) && whole) sCleared = true;
    if (mask & GL_DEPTH_BUFFER_BIT) sDepthCleared = true;
    const uint64_t kClear = 0xC1EA5ull;
    sHash = Mix(Mix(sHash, kClear), mask);
    Fold(colour, sizeof colour);
  }
  if (sMode != kProbe) glClear(mask);
}

bool FrameRecord::Draw(unsigned primitive, unsigned count, const void* a, size_t aBytes, const void* b, size_t bBytes,
                       const void* c, size_t cBytes) {
  if (sMode == kOff) return true;
  if (!sCleared) sValid = false;
  sHash = Mix(Mix(sHash, primitive), count);
  FoldState();
  if (a) Fold(a, aBytes);
  if (b) Fold(b, bBytes);
  if (c) Fold(c, cBytes);
  return sMode != kProbe;
}

bool FrameRecord::DrawUnseen() {
  sValid = false;
  return sMode != kProbe;
}
