/*
 * Keeps a CPU copy, GGLState, of the GL ES bindings and client array switches, and drops calls
 * that would set what GL already holds. The same block carries a colour stack: a push or pop
 * changes the stack first and then sends its top entry to GL through applyTop, unless a colour
 * batch is open. The filtering works only while the copy matches GL, so code that binds or deletes
 * names must go through these functions or report the change. All of it is one global state with
 * no locking, so calls belong on the thread that owns the GL context.
 */
#include "RenderSystem/GLPort.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/RH.h"

namespace GLPort {

namespace {
const char kTraceSource[] = "RenderSystem/GLPort";

float toFloat(Fixed value) { return value.toFloat(); }

void applyTop() {
  // Skipping is harmless inside a batch because the stack is still updated, and the outermost
  // tglEndColorBatch sends whatever is on top by then.
  if (GGLState.mColorBatches > 0) return;
  const Color4& c = GGLState.mColorStack.top();
  glColor4x(tMath::FloatToGLFixed(c.x), tMath::FloatToGLFixed(c.y), tMath::FloatToGLFixed(c.z),
            tMath::FloatToGLFixed(c.w));
}

// A full stack keeps its top: the refused push is counted so that its pop
// leaves the real entries alone. Traced once per overflow episode, since a
// deep element tree would otherwise trace every frame.
void refusePush() {
  // The base entry takes one of the 16 places, so the 16th nested push is the first to land here
  // and raises the count from 0 to 1.
  if (GGLState.mColorOverflow++ == 0) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, true, true, false, "[GLPort] Colour stack overflow: more than %d nested colours.\n",
          kColorStackDepth - 1);
  }
  // The colour in force stays that of the last accepted push; the refused colour is dropped.
  applyTop();
}

void pushLoad(const Color4& color) {
  if (!GGLState.mColorStack.pushLoad(color)) return refusePush();
  applyTop();
}

// Pushes a copy of the top with a new alpha.
void pushCopyWithAlpha(float alpha) {
  // The push must come before the write to w: written first, the new alpha would land in the
  // caller's entry and survive the pop.
  if (!GGLState.mColorStack.push()) return refusePush();
  GGLState.mColorStack.top().w = alpha;
  applyTop();
}

// The product is taken in fixed point and only then turned into a float, so the result carries the
// rounding of Fixed arithmetic. It reads the top, so it has to run before the push.
float fixedProductAlpha(Fixed alpha) { return (Fixed(GGLState.mColorStack.top().w) * alpha).toFloat(); }

void pop() {
  // Refused pushes are the innermost ones, so their pops arrive first and are paid off from the
  // count. After 17 pushes on the base entry the count is 2: two pops only lower it, and the third
  // removes a real entry.
  if (GGLState.mColorOverflow > 0) {
    --GGLState.mColorOverflow;
  } else if (!GGLState.mColorStack.pop()) {
    TraceCategoryGuard all(kTraceCategoryAll);
    trace(kTraceSource, __LINE__, true, true, false, "[GLPort] Colour stack underflow: pop without a push.\n");
  }
  applyTop();
}

unsigned setClientState(int32_t& flag, bool on, GLenum array) {
  // Flags start at 0, which matches GL's initial state of disabled client arrays, so a first
  // disable makes no call.
  if ((flag != 0) == on) return 0;
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
  flag = on ? 1 : 0;
  return 1;
}

unsigned bindBuffer(uint32_t& remembered, unsigned buffer, GLenum target) {
  if (remembered == buffer) return 0;
  remembered = buffer;
  glBindBuffer(target, buffer);
  return 1;
}
}  // namespace

GLStateBlock::GLStateBlock() { mColorStack.pushLoad(Color4(1.0f, 1.0f, 1.0f, 1.0f)); }

GLStateBlock GGLState;

void tglPushColor4(float const* rgba) { pushLoad(Color4(rgba[0], rgba[1], rgba[2], rgba[3])); }

void tglPushColor4(float const& r, float const& g, float const& b, float const& a) { pushLoad(Color4(r, g, b, a)); }

void tglPushColor4(Fixed const* rgba) {
  pushLoad(Color4(toFloat(rgba[0]), toFloat(rgba[1]), toFloat(rgba[2]), toFloat(rgba[3])));
}

void tglPushColor4(Fixed const& r, Fixed const& g, Fixed const& b, Fixed const& a) {
  pushLoad(Color4(toFloat(r), toFloat(g), toFloat(b), toFloat(a)));
}

void tglPushColor4MA(float const* rgba) { tglPushColor4MA(rgba[0], rgba[1], rgba[2], rgba[3]); }

void tglPushColor4MA(float const& r, float const& g, float const& b, float const& a) {
  pushLoad(Color4(r, g, b, a * GGLState.mColorStack.top().w));
}

void tglPushColor4MA(Fixed const* rgba) { tglPushColor4MA(rgba[0], rgba[1], rgba[2], rgba[3]); }

void tglPushColor4MA(Fixed const& r, Fixed const& g, Fixed const& b, Fixed const& a) {
  pushLoad(Color4(toFloat(r), toFloat(g), toFloat(b), fixedProductAlpha(a)));
}

// The factor compounds with nesting: 0.5 pushed over a top alpha of 0.5 gives 0.25. tglPushAlpha
// replaces the alpha instead.
void tglPushMulAlpha(float const& alpha) { pushCopyWithAlpha(GGLState.mColorStack.top().w * alpha); }

void tglPushMulAlpha(Fixed const& alpha) { pushCopyWithAlpha(fixedProductAlpha(alpha)); }

void tglPushAlpha(float const& alpha) { pushCopyWithAlpha(alpha); }

void tglPushAlpha(Fixed const& alpha) { pushCopyWithAlpha(toFloat(alpha)); }

void tglPopColor4() { pop(); }

void tglPopAlpha() { pop(); }

void tglApplyColor4() { applyTop(); }

void tglBeginColorBatch() { ++GGLState.mColorBatches; }

void tglEndColorBatch() {
  // An end without a begin is ignored and the count stays at 0. With two batches open, the first
  // end only lowers the count to 1 and sends nothing.
  if (GGLState.mColorBatches > 0 && --GGLState.mColorBatches == 0) applyTop();
}

// The pointer leads into the stack entry itself, with the other components read on from x. Copy
// the values if they must outlast later pushes and pops.
float const* tglGetColor4() { return &GGLState.mColorStack.top().x; }

float const* tglGetColor4f() { return tglGetColor4(); }

float tglGetAlpha() { return GGLState.mColorStack.top().w; }

float tglGetAlphaf() { return tglGetAlpha(); }

Fixed tglGetAlphax() { return Fixed(tglGetAlpha()); }

Fixed const* tglGetColor4x() {
  static Fixed sColor[4];
  const Color4& c = GGLState.mColorStack.top();
  sColor[0] = Fixed(c.x);
  sColor[1] = Fixed(c.y);
  sColor[2] = Fixed(c.z);
  sColor[3] = Fixed(c.w);
  return sColor;
}

unsigned tglBindTexture(unsigned texture, unsigned target) {
  // Only the name is compared, so a repeated name is skipped whatever target is passed. The swap
  // statistic below therefore counts real binds only.
  if (GGLState.mBoundTexture == texture) return 0;
  GGLState.mBoundTexture = texture;
  RH_AddPerformanceStat(kRenderStatTextureSwaps, 1);
  glBindTexture(target, texture);
  return 1;
}

unsigned tglBindVertexBuffer(unsigned buffer) {
  return bindBuffer(GGLState.mBoundVertexBuffer, buffer, GL_ARRAY_BUFFER);
}

unsigned tglBindIndexBuffer(unsigned buffer) {
  return bindBuffer(GGLState.mBoundIndexBuffer, buffer, GL_ELEMENT_ARRAY_BUFFER);
}

unsigned tglEnableClientState_VertexArray() { return setClientState(GGLState.mVertexArrayOn, true, GL_VERTEX_ARRAY); }
unsigned tglEnableClientState_NormalArray() { return setClientState(GGLState.mNormalArrayOn, true, GL_NORMAL_ARRAY); }
unsigned tglEnableClientState_TextureCoordArray() {
  return setClientState(GGLState.mTexCoordArrayOn, true, GL_TEXTURE_COORD_ARRAY);
}
unsigned tglEnableClientState_ColorArray() { return setClientState(GGLState.mColorArrayOn, true, GL_COLOR_ARRAY); }
unsigned tglDisableClientState_VertexArray() { return setClientState(GGLState.mVertexArrayOn, false, GL_VERTEX_ARRAY); }
unsigned tglDisableClientState_NormalArray() { return setClientState(GGLState.mNormalArrayOn, false, GL_NORMAL_ARRAY); }
unsigned tglDisableClientState_TextureCoordArray() {
  return setClientState(GGLState.mTexCoordArrayOn, false, GL_TEXTURE_COORD_ARRAY);
}
unsigned tglDisableClientState_ColorArray() { return setClientState(GGLState.mColorArrayOn, false, GL_COLOR_ARRAY); }

void tglTextureBound(unsigned texture) { GGLState.mBoundTexture = texture; }

void tglDeleteTextures(int count, unsigned const* textures) {
  if (count <= 0 || !textures) return;
  // Forgetting the name matters because GL can reuse it: with the old value left in the copy,
  // binding the new texture would be skipped as redundant.
  for (int i = 0; i < count; ++i)
    if (textures[i] == GGLState.mBoundTexture) GGLState.mBoundTexture = 0;
  glDeleteTextures(count, textures);
  // A name made again later holds other pixels.
  for (int i = 0; i < count; ++i) FrameRecord::TextureGiven(textures[i], false);
}

void tglDeleteBuffers(int count, unsigned const* buffers) {
  if (count <= 0 || !buffers) return;
  for (int i = 0; i < count; ++i) {
    if (buffers[i] == GGLState.mBoundVertexBuffer) GGLState.mBoundVertexBuffer = 0;
    if (buffers[i] == GGLState.mBoundIndexBuffer) GGLState.mBoundIndexBuffer = 0;
  }
  glDeleteBuffers(count, buffers);
}

// Presents through the platform's GL configuration; the application object
// does the same with its own.
void tglSwapBuffers() {
  const Morvanta::Zuli::ZuliOpenGLConfig* gl = Morvanta::Zuli::ZuliOpenGLConfig::Current();
  // Without a current, valid configuration there is no surface to present, and the call does
  // nothing.
  if (gl && gl->IsValid()) eglSwapBuffers(gl->GetDisplay(), gl->GetSurface());
}

}  // namespace GLPort
