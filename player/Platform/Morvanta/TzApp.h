#pragma once
#include <cstdint>
#include <string>

#include "Base/IAppClock.h"
#include "CAppInterface.h"
#include "RenderSystem/FrameRecord.h"
#include "RenderSystem/StillFrame.h"

namespace Morvanta {
namespace Zuli {
class CCameraKio;
class ZuliOpenGLConfig;
class CKernelKio;
class CEventKio;
class CPowerKio;
class CButtonKio;
class CAccelerometerKio;
}  // namespace Zuli
}  // namespace Morvanta
namespace QVR {
class CSystem;
}
class MyPowerListener;
class MyBtnEventListener;
class MyAccelerometerListener;
class MicPhoneListener;

// The player as the platform drives it: owns the device services and
// listeners, the GL configuration, the frame clock and the working directory
// while the player runs; everything else goes to the game manager.
class TzApp : public CAppInterface, public IAppClock {
 public:
  // Registers the title's hooks with the game manager; the title sets it
  // before it makes the application object, whose constructor calls it.
  typedef void (*InitHook)();
  static void SetInitHook(InitHook hook);

  explicit TzApp(void* parameter);
  ~TzApp() override;

  int Enter() override;
  void Update() override;
  void Exit() override;
  void Suspend() override;
  void Resume() override;

  float getTime() override;
  unsigned getTimeMS() override;
  void resetTime() override;
  float getElapsedTime() override { return mFrameDuration; }

  void swapBuffers();
  int pushApp(const char* path);
  int popApp();
  void PushWorkingPath();
  void PopWorkingPath();
  bool IsSuspended() const { return mSuspended; }
  bool IsExiting() const { return mExiting; }

 private:
  uint64_t Clock() const;
  int RegisterListeners();
  void UnregisterListeners();
  // Draws the frame unless it shows what the screen does; true when the
  // screen keeps its picture.
  bool DrawFrame(bool render);
  uint64_t RecordFrame(FrameRecord::Mode mode, bool render, const FrameRecord::Change* only = nullptr,
                       size_t hidden = 0, bool again = false);

  Morvanta::Zuli::CCameraKio* mCamera = nullptr;
  Morvanta::Zuli::ZuliOpenGLConfig* mGLConfig = nullptr;
  Morvanta::Zuli::CKernelKio* mKernel = nullptr;
  Morvanta::Zuli::CEventKio* mEvent = nullptr;
  Morvanta::Zuli::CPowerKio* mPower = nullptr;
  Morvanta::Zuli::CButtonKio* mButton = nullptr;
  Morvanta::Zuli::CAccelerometerKio* mAccelerometer = nullptr;
  MyPowerListener* mPowerListener = nullptr;
  MyBtnEventListener* mButtonListener = nullptr;
  MyAccelerometerListener* mAccelerometerListener = nullptr;
  [[maybe_unused]] MicPhoneListener* mMicListener = nullptr;  // never created
  uint64_t mLastFrameTime = 0;
  uint64_t mTimeBase = 0;
  uint64_t mSuspendTime = 0;
  QVR::CSystem* mTitleSystem = nullptr;
  std::string mSavedWorkingPath;
  StillFrame mStill;
  float mFrameDuration = 0.0f;
  bool mSuspended = false;
  bool mExiting = false;
};

// The application object (null before construction and after destruction).
TzApp* GetTheApp();
