#pragma once
#include <EGL/egl.h>

#include <cstdint>
#include <vector>

namespace Morvanta {
namespace Zuli {

// The OpenGL ES 1.1 context of an application with its EGL display and its
// 480 x 272 surface; made current on construction. `layer` is the display
// layer the picture goes to, `depthBits` the least depth-buffer size.
class ZuliOpenGLConfig {
 public:
  static const int kWidth = 480;
  static const int kHeight = 272;

  ZuliOpenGLConfig(int layer, int depthBits);
  ~ZuliOpenGLConfig();
  ZuliOpenGLConfig(const ZuliOpenGLConfig&) = delete;
  ZuliOpenGLConfig& operator=(const ZuliOpenGLConfig&) = delete;

  bool IsValid() const { return mSurface != EGL_NO_SURFACE; }
  EGLDisplay GetDisplay() const { return mDisplay; }
  EGLSurface GetSurface() const { return mSurface; }
  EGLContext GetContext() const { return mContext; }
  EGLNativeDisplayType GetDisplayHandle() const { return EGL_DEFAULT_DISPLAY; }
  int GetLayer() const { return mLayer; }

  bool MakeCurrent() const;
  // Waits until the GL work issued so far is done. Swapping a pbuffer hands
  // nothing to the driver, which then keeps queueing frame after frame.
  void FinishFrame() const;
  // The picture as RGBA rows from the top, kWidth x kHeight; on false the
  // buffer holds nothing of use.
  bool ReadFrame(std::vector<uint8_t>& rgba) const;
  // The application drew nothing new this frame: the surface still holds
  // the picture it showed, and the host need not read it again.
  void KeepFrame() { mKept = true; }
  // Whether the frame since the last call was kept; clears the mark.
  bool TakeKept() {
    const bool kept = mKept;
    mKept = false;
    return kept;
  }

  // Whether the surface still holds the last frame's picture when the next
  // frame starts, so that a frame may keep it or draw only what changed. A
  // window whose swaps may destroy the back buffer would answer false.
  bool KeepsPicture() const { return mKeepsPicture && !sDrawEveryFrame; }
  // Every frame drawn whole, none kept, as on a surface that keeps nothing
  // between frames (the host's --draw-every-frame).
  static void DrawEveryFrame(bool on) { sDrawEveryFrame = on; }

  // The configuration whose picture the device shows: the newest alive.
  static ZuliOpenGLConfig* Current();

 private:
  EGLDisplay mDisplay;
  EGLSurface mSurface;
  EGLContext mContext;
  int mLayer;
  bool mKept = false;
  bool mKeepsPicture = false;
  static bool sDrawEveryFrame;
};

}  // namespace Zuli
}  // namespace Morvanta
