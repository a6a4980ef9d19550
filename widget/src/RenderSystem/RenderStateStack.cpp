/*
 * Reads the texture environment mode, blending and 2D texturing from OpenGL ES in the constructor
 * and writes them back in the destructor, so nested objects unwind in reverse order. The colour is
 * not read from GL but taken from the shared container. The destructor reads that container, so
 * initialize must come before the first object dies and destory after the last.
 */
#include "RenderSystem/RenderStateStack.h"

#include <GLES/gl.h>

#include <cstddef>

#include "Base/WbAssert.h"

void RenderStateStack::initialize() {
  WB_ASSERT(mpStack == NULL);
  mpStack = new ColorContainer();
}

void RenderStateStack::destory() {
  delete mpStack;
  mpStack = nullptr;
}

RenderStateStack::ColorContainer* RenderStateStack::GetColorContainer() {
  WB_ASSERT(mpStack);
  return mpStack;
}

RenderStateStack::RenderStateStack() {
  GLfixed mode = 0;
  glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  mTexEnvMode = mode;
  if (glIsEnabled(GL_BLEND)) {
    mBlendEnabled = 1;
    GLint value = 0;
    glGetIntegerv(GL_BLEND_DST, &value);
    mBlendDst = value;
    glGetIntegerv(GL_BLEND_SRC, &value);
    mBlendSrc = value;
  }
  mTextureEnabled = glIsEnabled(GL_TEXTURE_2D) ? 1 : 0;
}

RenderStateStack::~RenderStateStack() {
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mTexEnvMode);
  WB_ASSERT(mpStack);
  if (!mpStack->empty()) {
    const Color& c = mpStack->front();
    // GL takes 16.16 fixed point here: 0.5 becomes 32768.
    glColor4x(static_cast<GLfixed>(c.r * 65536.0f), static_cast<GLfixed>(c.g * 65536.0f),
              static_cast<GLfixed>(c.b * 65536.0f), static_cast<GLfixed>(c.a * 65536.0f));
  }
  if (mBlendEnabled) {
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(mBlendSrc), static_cast<GLenum>(mBlendDst));
  } else {
    glDisable(GL_BLEND);
  }
  if (mTextureEnabled)
    glEnable(GL_TEXTURE_2D);
  else
    glDisable(GL_TEXTURE_2D);
}
