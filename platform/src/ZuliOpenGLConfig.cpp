#include "Morvanta/Zuli/ZuliOpenGLConfig.h"

#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ZuliHost/AddressSpace.h"

namespace Morvanta {
namespace Zuli {

namespace {

// One EGL display for the process. Mesa's surfaceless platform needs no
// window system, so the same code runs headless and under a display; the host
// shows the picture in its window.
struct EglDevice {
  EGLDisplay display = EGL_NO_DISPLAY;
  int users = 0;
  std::vector<ZuliOpenGLConfig*> configs;  // oldest first
};

EglDevice& Device() {
  static EglDevice device;
  return device;
}

// The address space Mesa's software driver maps as it starts (measured with
// Mesa 22.3 on x86-64): 200 MiB to load and initialise it, then for each
// context 30 MiB and 17 MiB for each of its rendering threads, one a core
// (LP_NUM_THREADS when set) up to 32. Short of it the driver's start
// crashes instead of failing, so it is asked for first, with a margin.
const std::size_t kDriverMiB = 240;
const std::size_t kContextMiB = 40;
const std::size_t kRenderThreadMiB = 17;

std::size_t ContextMiB() {
  std::size_t threads = std::thread::hardware_concurrency();
  if (const char* set = std::getenv("LP_NUM_THREADS")) threads = std::strtoul(set, nullptr, 10);
  return kContextMiB + kRenderThreadMiB * std::min<std::size_t>(std::max<std::size_t>(threads, 1), 32);
}

EGLDisplay AcquireDisplay() {
  EglDevice& device = Device();
  if (device.display == EGL_NO_DISPLAY) {
    if (!AddressSpace::Room(kDriverMiB + ContextMiB(), "ZuliOpenGLConfig", "the display's driver"))
      return EGL_NO_DISPLAY;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
      std::fprintf(stderr, "ZuliOpenGLConfig: no EGL display (0x%x)\n", eglGetError());
      return EGL_NO_DISPLAY;
    }
    device.display = display;
  }
  ++device.users;
  return device.display;
}

// The display stays initialised for the life of the process: terminating it
// unloads the driver, and a later application would pay for loading it again.
void ReleaseDisplay() {
  EglDevice& device = Device();
  if (--device.users == 0) eglMakeCurrent(device.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace

bool ZuliOpenGLConfig::sDrawEveryFrame = false;

ZuliOpenGLConfig::ZuliOpenGLConfig(int layer, int depthBits)
    : mDisplay(AcquireDisplay()), mSurface(EGL_NO_SURFACE), mContext(EGL_NO_CONTEXT), mLayer(layer) {
  if (mDisplay == EGL_NO_DISPLAY) return;
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     std::max(0, depthBits),
                                     EGL_STENCIL_SIZE,
                                     0,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(mDisplay, configAttributes, &config, 1, &count) || count < 1) {
    std::fprintf(stderr, "ZuliOpenGLConfig: no OpenGL ES 1 configuration (0x%x)\n", eglGetError());
    return;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  if (!AddressSpace::Room(ContextMiB(), "ZuliOpenGLConfig", "a display context")) return;
  const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
  mContext = eglCreateContext(mDisplay, config, EGL_NO_CONTEXT, contextAttributes);
  const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(mDisplay, config, surfaceAttributes);
  if (mContext == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) {
    std::fprintf(stderr, "ZuliOpenGLConfig: cannot create the context or surface (0x%x)\n", eglGetError());
    if (surface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, surface);
    return;
  }
  mSurface = surface;
  // Swapping a pbuffer does nothing (EGL), so the next frame finds the last
  // one's picture, whatever its EGL_SWAP_BEHAVIOR says (Mesa reports
  // EGL_BUFFER_DESTROYED, which is about a window's back buffer).
  mKeepsPicture = true;
  MakeCurrent();
  glViewport(0, 0, kWidth, kHeight);
  Device().configs.push_back(this);
}

ZuliOpenGLConfig::~ZuliOpenGLConfig() {
  EglDevice& device = Device();
  device.configs.erase(std::remove(device.configs.begin(), device.configs.end(), this), device.configs.end());
  if (mDisplay == EGL_NO_DISPLAY) return;
  eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (mSurface != EGL_NO_SURFACE) eglDestroySurface(mDisplay, mSurface);
  if (mContext != EGL_NO_CONTEXT) eglDestroyContext(mDisplay, mContext);
  // The application below takes the screen back.
  if (!device.configs.empty()) device.configs.back()->MakeCurrent();
  ReleaseDisplay();
}

bool ZuliOpenGLConfig::MakeCurrent() const {
  return IsValid() && eglMakeCurrent(mDisplay, mSurface, mSurface, mContext) == EGL_TRUE;
}

void ZuliOpenGLConfig::FinishFrame() const {
  if (!IsValid() || (eglGetCurrentContext() != mContext && !MakeCurrent())) return;
  glFinish();
}

bool ZuliOpenGLConfig::ReadFrame(std::vector<uint8_t>& rgba) const {
  if (!IsValid() || eglGetCurrentContext() != mContext) {
    if (!MakeCurrent()) return false;
  }
  glFinish();
  // Read into the caller's buffer and turned over in place: the host reads
  // every captured frame, and a fresh picture-sized buffer each time was a
  // mapping of its own under the sanitizers, faulted in page by page.
  const size_t stride = static_cast<size_t>(kWidth) * 4;
  rgba.resize(stride * kHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  for (int y = 0; y < kHeight / 2; ++y) {
    uint8_t* top = &rgba[static_cast<size_t>(y) * stride];
    std::swap_ranges(top, top + stride, &rgba[static_cast<size_t>(kHeight - 1 - y) * stride]);
  }
  return true;
}

ZuliOpenGLConfig* ZuliOpenGLConfig::Current() {
  EglDevice& device = Device();
  return device.configs.empty() ? nullptr : device.configs.back();
}

}  // namespace Zuli
}  // namespace Morvanta
