/*
 * Provides the common starting state, the textures and the error capture used by the rendering
 * tests. Textures and colour go through the GL state port so that its record agrees with the
 * context.
 */
#include "RenderTestSupport.h"

#include "Base/Trace.h"
#include "RenderSystem/GLPort.h"
#include "RenderSystem/RH.h"

namespace {
bool recordError(const char* text) {
  // The hook is a plain function with no object attached, so messages go to a static list and one
  // capture should live at a time.
  ErrorTraceCapture::sMessages.push_back(text);
  return true;
}
}  // namespace

void beginTestFrame() {
  testGL().MakeCurrent();
  glViewport(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  RH_ClearScreen();
  RH_Set2DMode(0, 0, Morvanta::Zuli::ZuliOpenGLConfig::kWidth, Morvanta::Zuli::ZuliOpenGLConfig::kHeight);
  // Texture and vertex colour are multiplied, which the expected pixel colours rely on.
  glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  GLPort::tglApplyColor4();
}

unsigned makeSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const uint8_t texels[16] = {r, g, b, a, r, g, b, a, r, g, b, a, r, g, b, a};
  GLuint name = 0;
  glGenTextures(1, &name);
  GLPort::tglBindTexture(name, GL_TEXTURE_2D);
  // GL's default minifying filter needs mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  return name;
}

std::vector<std::string> ErrorTraceCapture::sMessages;

ErrorTraceCapture::ErrorTraceCapture() {
  sMessages.clear();
  registerErrorFunc(recordError);
}

ErrorTraceCapture::~ErrorTraceCapture() { registerErrorFunc(nullptr); }

int ErrorTraceCapture::count(const std::string& text) const {
  int n = 0;
  // Counts messages that contain the text, each once.
  for (const std::string& m : sMessages) n += m.find(text) != std::string::npos ? 1 : 0;
  return n;
}
