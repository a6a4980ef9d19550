#pragma once
#include <cstdint>

#include "Base/Math/fixed/Fixed.h"
#include "Base/Math/float/tVector.h"
#include "RenderSystem/tVectorStack.h"

// The player's layer over the GL ES state changed most often: a shadow of
// bindings and client arrays that filters redundant calls, and the colour
// stack whose top entry is always GL's current colour.
namespace GLPort {

const int kColorStackDepth = 16;

typedef tMath::tVector<float, 4> Color4;

struct GLStateBlock {
  int32_t mVertexArrayOn = 0;
  int32_t mNormalArrayOn = 0;
  int32_t mTexCoordArrayOn = 0;
  int32_t mColorArrayOn = 0;
  uint32_t mBoundVertexBuffer = 0;
  uint32_t mBoundIndexBuffer = 0;
  uint32_t mBoundTexture = 0;  // the target is not remembered
  tMath::tVectorStack<Color4, kColorStackDepth> mColorStack;
  // Pushes refused while the stack was full; their pops only re-apply the
  // top, so pushes and pops stay paired however deep callers nest.
  int32_t mColorOverflow = 0;
  // Open colour batches (see tglBeginColorBatch): while any is open the
  // stack is kept but not sent to GL.
  int32_t mColorBatches = 0;

  // Opaque white as the base entry, which is never popped.
  GLStateBlock();
};

extern GLStateBlock GGLState;

// Colour stack, push side: each pushes one entry and applies the new top.
void tglPushColor4(float const* rgba);
void tglPushColor4(float const& r, float const& g, float const& b, float const& a);
void tglPushColor4(Fixed const* rgba);
void tglPushColor4(Fixed const& r, Fixed const& g, Fixed const& b, Fixed const& a);
// The given colour with alpha multiplied by the current alpha.
void tglPushColor4MA(float const* rgba);
void tglPushColor4MA(float const& r, float const& g, float const& b, float const& a);
void tglPushColor4MA(Fixed const* rgba);
void tglPushColor4MA(Fixed const& r, Fixed const& g, Fixed const& b, Fixed const& a);
void tglPushMulAlpha(float const& alpha);
void tglPushMulAlpha(Fixed const& alpha);
void tglPushAlpha(float const& alpha);
void tglPushAlpha(Fixed const& alpha);

// Pop side: pop and apply the new top.
void tglPopColor4();
void tglPopAlpha();
// Sends the top entry to GL again: a draw with a colour array leaves GL's
// current colour undefined.
void tglApplyColor4();

// Between the two, pushes and pops keep the stack without sending it to GL,
// for drawing into a batch with per-vertex colours, which never reads GL's
// current colour. The last end sends the top. They nest.
void tglBeginColorBatch();
void tglEndColorBatch();

// Read side: nothing pushed or applied.
float const* tglGetColor4();
float const* tglGetColor4f();
float tglGetAlpha();
float tglGetAlphaf();
Fixed tglGetAlphax();
// One static array, refilled on every call.
Fixed const* tglGetColor4x();

// Each returns 1 when it called GL, 0 when the shadow already held the state.
unsigned tglBindTexture(unsigned texture, unsigned target);
unsigned tglBindVertexBuffer(unsigned buffer);
unsigned tglBindIndexBuffer(unsigned buffer);
unsigned tglEnableClientState_VertexArray();
unsigned tglEnableClientState_NormalArray();
unsigned tglEnableClientState_TextureCoordArray();
unsigned tglEnableClientState_ColorArray();
unsigned tglDisableClientState_VertexArray();
unsigned tglDisableClientState_NormalArray();
unsigned tglDisableClientState_TextureCoordArray();
unsigned tglDisableClientState_ColorArray();

// Code that binds a texture with GL directly reports it here, so a later
// tglBindTexture of another name is not skipped by a stale shadow.
void tglTextureBound(unsigned texture);
// Deletes texture names with GL. GL unbinds a deleted bound name, and
// glGenTextures may hand the same name out again, so the shadow forgets it.
void tglDeleteTextures(int count, unsigned const* textures);
// The same for buffer names and the two remembered buffer bindings.
void tglDeleteBuffers(int count, unsigned const* buffers);

void tglSwapBuffers();

}  // namespace GLPort
