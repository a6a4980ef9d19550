/*
 * Brings the rendering singletons up and down, prepares GL for 2D drawing in pixel units and
 * forwards performance figures to an optional sink. Both 2D setups share one projection and leave
 * the modelview matrix current; they differ in whether the previous matrices are saved.
 * Initialising needs a usable GL context, because some of the objects create GL buffers as they
 * are built.
 */
#include "RenderSystem/RH.h"

#include <GLES/gl.h>

#include "Base/Math/fixed/FixedPoint.h"
#include "Base/Singleton.h"
#include "RenderSystem/AnimatedSpriteDataManager.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/GLDynamicRender.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ParticleRender.h"
#include "RenderSystem/RHI.h"
#include "RenderSystem/Render2D.h"
#include "RenderSystem/TDepthGrid.h"
#include "RenderSystem/XFontManager.h"

// The game manager's statistics, while it runs.
namespace {
void (*gPerformanceStatSink)(int, int) = nullptr;
}

void RH_SetPerformanceStatSink(void (*sink)(int type, int amount)) { gPerformanceStatSink = sink; }

void RH_AddPerformanceStat(int type, int amount) {
  // A probe draws nothing: the frame drawn after it counts.
  if (gPerformanceStatSink && FrameRecord::Drawing()) gPerformanceStatSink(type, amount);
}

namespace {
// One unit per pixel, bottom and top swapped against GL's convention: y
// grows downward.
void pixelOrtho(int left, int top, int right, int bottom) {
  // For a 320 pixel high area from top 0, y = 0 lands at +1 in clip space, the upper edge, and y =
  // 320 at -1.
  glOrthox(tMath::FloatToGLFixed(static_cast<float>(left)), tMath::FloatToGLFixed(static_cast<float>(right)),
           tMath::FloatToGLFixed(static_cast<float>(bottom)), tMath::FloatToGLFixed(static_cast<float>(top)),
           tMath::FloatToGLFixed(-1.0f), tMath::FloatToGLFixed(1.0f));
}
}  // namespace

void RH_Set2DMode(int left, int top, int right, int bottom) {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glShadeModel(GL_FLAT);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  pixelOrtho(left, top, right, bottom);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Leaves one extra matrix on both the projection and the modelview stack, which the caller must
// pop. GL ES guarantees a projection stack only two deep, so nesting these calls can overflow it.
// The shade model is left as it was.
void RH_Push2DMode(int left, int top, int right, int bottom) {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  pixelOrtho(left, top, right, bottom);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void RH_ClearScreen() { FrameRecord::Clear(GL_COLOR_BUFFER_BIT); }

namespace {
template <class T>
void createIfMissing() {
  // Tests the pointer itself, so a second initialisation keeps the objects that exist and builds
  // just those that are gone.
  if (!Singleton<T, Tag_Singleton_Manual>::instance_) Singleton<T, Tag_Singleton_Manual>::instance();
}

template <class T>
void destroyIfPresent() {
  delete Singleton<T, Tag_Singleton_Manual>::instance_;
  // Cleared so that a later RH_InitRenderSystem() builds a new object instead of finding a
  // dangling pointer.
  Singleton<T, Tag_Singleton_Manual>::instance_ = nullptr;
}
}  // namespace

int RH_InitRenderSystem() {
  RHI::Init();
  createIfMissing<GLTextureManager>();
  createIfMissing<Render2D>();
  createIfMissing<anim2d::AnimatedSpriteDataManager>();
  createIfMissing<XFontManager>();
  TDepthBuf.create(GScreenWidth, GScreenHeight);
  createIfMissing<GLDynamicRender>();
  Singleton<GLDynamicRender, Tag_Singleton_Manual>::instance().Init();
  createIfMissing<TPS::ParticleRender>();
  return 1;
}

// The GL context must still be current here, as the ParticleRender destructor deletes its buffers.
// Deleting a null instance does nothing, so this may also follow a partial or repeated teardown of
// the singletons.
void RH_UninitRenderSystem() {
  TDepthBuf.destroy();
  destroyIfPresent<Render2D>();
  destroyIfPresent<anim2d::AnimatedSpriteDataManager>();
  destroyIfPresent<XFontManager>();
  destroyIfPresent<GLTextureManager>();
  destroyIfPresent<GLDynamicRender>();
  destroyIfPresent<TPS::ParticleRender>();
}
