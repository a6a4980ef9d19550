/*
 * Runs the player between the platform's calls: Enter builds the services, the GL surface and the
 * listeners and initializes the game manager, Update times and draws a frame, Suspend and Resume
 * enclose a pause, and Exit takes everything down. Times are microseconds from Clock, counted from
 * mTimeBase, which Resume moves forward by the pause. A frame passes from Update through DrawFrame
 * to RecordFrame, and DrawFrame's answer decides whether the buffers are swapped or the picture
 * stays.
 */
#include "Platform/Morvanta/TzApp.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "Base/File.h"
#include "Base/ScreenSize.h"
#include "Base/StillScene.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "Base/sys.h"
#include "BaseFramework/AppGameManager.h"
#include "BaseFramework/InputManager.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "IStage/ISCore_Log.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "Morvanta/Zuli/CAudioKio.h"
#include "Morvanta/Zuli/CButtonKio.h"
#include "Morvanta/Zuli/CCameraKio.h"
#include "Morvanta/Zuli/CEventKio.h"
#include "Morvanta/Zuli/CKernelKio.h"
#include "Morvanta/Zuli/CPowerKio.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "Platform/Morvanta/MyAccelerometerListener.h"
#include "Platform/Morvanta/MyBtnEventListener.h"
#include "Platform/Morvanta/MyPowerListener.h"
#include "QVR/CSystem.h"
#include "RenderSystem/DrawStateWarmer.h"
#include "RenderSystem/RH.h"
#include "TitleFile.h"

using namespace Morvanta::Zuli;

namespace {

TzApp* gTheApp = nullptr;
TzApp::InitHook gInitHook = nullptr;

// The GL configuration the device makes for the player: display layer 4, at
// least 12 bits of depth.
const int kGLLayer = 4;
const int kGLDepthBits = 12;
const GLfixed kAlphaTestReference = 655;  // 0.01 in 16.16
const float kMinFrameSeconds = 0.000001f;

void ReportFailure(const char* message) {
  TraceCategoryGuard guard(kTraceCategoryAll);
  trace(__FILE__, __LINE__, true, false, true, "%s", message);
}

// Empty when getcwd fails, for instance because the path does not fit; PopWorkingPath takes an
// empty saved path as nothing to go back to.
std::string WorkingDirectory() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

// Takes the pointer by reference so that the owner's field ends up null. Clock and
// UnregisterListeners test for that null.
template <class T>
void DeleteAndClear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}

}  // namespace

TzApp* GetTheApp() { return gTheApp; }

void TzApp::SetInitHook(InitHook hook) { gInitHook = hook; }

// The global is set before the hook runs, so the hook can already reach this object through
// GetTheApp. The screen size is written after the hook and replaces a size set there.
TzApp::TzApp(void*) {
  gTheApp = this;
  mTitleSystem = new QVR::CSystem;
  if (gInitHook) gInitHook();
  GScreenWidth = 480;
  GScreenHeight = 272;
}

// Enter gave this object to sys as its clock, so that is taken back before the members go. The
// global is cleared only while it still names this object, which keeps a later one reachable.
TzApp::~TzApp() {
  sys::setAppClock(nullptr);
  if (gTheApp == this) gTheApp = nullptr;
  delete mTitleSystem;
}

// Before Enter and after Exit there is no mKernel, and a temporary kernel object supplies the
// reading.
uint64_t TzApp::Clock() const {
  return mKernel ? mKernel->GetElapsedTimeAsUSecs() : CKernelKio().GetElapsedTimeAsUSecs();
}

// The subtraction is done in 64-bit integers and only the difference becomes a float, so the
// precision is not spent on the raw clock value. A difference of 2500000 gives 2.5.
float TzApp::getTime() { return static_cast<float>(Clock() - mTimeBase) / 1000000.0f; }

unsigned TzApp::getTimeMS() { return static_cast<unsigned>((Clock() - mTimeBase) / 1000u); }

// Both marks take the same reading: getTime starts again near 0 and the next Update measures its
// frame from here.
void TzApp::resetTime() {
  mTimeBase = mLastFrameTime = Clock();
  mFrameDuration = 0.0f;
}

void TzApp::swapBuffers() {
  if (mGLConfig) eglSwapBuffers(mGLConfig->GetDisplay(), mGLConfig->GetSurface());
}

int TzApp::pushApp(const char* path) { return CAppManager::Instance()->PushApp(path ? path : "", nullptr); }

int TzApp::popApp() { return CAppManager::Instance()->PopApp(); }

// The current folder is saved before chdir, since PopWorkingPath needs it for the way back. A
// failed change is only reported; the root path and the title folder are set all the same.
void TzApp::PushWorkingPath() {
  mSavedWorkingPath = WorkingDirectory();
  std::printf("current path is %s\r\n", mSavedWorkingPath.c_str());
  const std::string title = CSystemData::Instance()->GetCurrentTitlePath().raw();
  // A title folder that cannot be entered would make every relative data
  // path resolve somewhere else: say so.
  if (title.empty() || chdir(title.c_str()) != 0) ReportFailure("cannot change to the title folder\n");
  std::printf("set current path to %s\r\n", WorkingDirectory().c_str());
  File::setRootPath(title.c_str());
  // From here on every file the player reads lies in the title folder or,
  // where the platform names it, in the device folder.
  TitleFile::SetTitleFolder(title);
}

// The saved path is kept afterwards, so a second call, as when Exit follows Suspend, changes to
// the same folder again.
void TzApp::PopWorkingPath() {
  if (mSavedWorkingPath.empty()) return;
  TitleFile::SetTitleFolder("");
  if (chdir(mSavedWorkingPath.c_str()) != 0) ReportFailure("cannot change back to the saved folder\n");
  std::printf("resume path to %s \r\n", mSavedWorkingPath.c_str());
}

// Gives 0 when a registration fails, 1 when no accelerometer is present and 2 when its listener is
// registered too; Enter initializes the accelerometer state only on 2. The services must exist,
// which is why Resume tests mPower first.
int TzApp::RegisterListeners() {
  if (mPower->RegisterEventListener(mPowerListener) != kNoErr) {
    ReportFailure("FAILURE to load event manager!\n");
    return 0;
  }
  if (mButton->RegisterEventListener(mButtonListener) != kNoErr) {
    ReportFailure("FAILURE to load button server!\n");
    return 0;
  }
  if (mAccelerometer->IsAccelerometerPresent()) {
    if (mAccelerometer->RegisterEventListener(mAccelerometerListener) != kNoErr) {
      std::printf("FAILURE to load Acclerometer!\n");
      return 0;
    }
    return 2;
  }
  return 1;
}

void TzApp::UnregisterListeners() {
  if (mPower) mPower->UnregisterEventListener(mPowerListener);
  if (mButton) mButton->UnregisterEventListener(mButtonListener);
  if (mAccelerometer) mAccelerometer->UnregisterEventListener(mAccelerometerListener);
}

// The folder changes first, so that relative paths used by the later steps resolve in the title
// folder. A return of 0 deletes nothing made so far; Exit does that.
int TzApp::Enter() {
  PushWorkingPath();
  mKernel = new CKernelKio;
  mPower = new CPowerKio;
  mEvent = new CEventKio;
  mButton = new CButtonKio;
  mCamera = new CCameraKio;
  mPowerListener = new MyPowerListener;
  mButtonListener = new MyBtnEventListener;
  mAccelerometerListener = new MyAccelerometerListener;
  mAccelerometer = new CAccelerometerKio;
  // The base is taken before sys can ask this object for the time; with a base of 0 getTime would
  // return the raw clock value.
  mTimeBase = Clock();
  sys::setAppClock(this);

  mGLConfig = new ZuliOpenGLConfig(kGLLayer, kGLDepthBits);
  // Without a context every frame would draw nothing, unseen.
  if (!mGLConfig->IsValid()) {
    reportFailure("no OpenGL ES context could be made (short of memory, or no usable graphics driver)");
    return 0;
  }
  FrameRecord::SetSurface(ZuliOpenGLConfig::kWidth, ZuliOpenGLConfig::kHeight);
  glClearColorx(0, 0, 0, 65536);
  glEnable(GL_ALPHA_TEST);
  // Fragments with an alpha of about 0.01 or less are dropped, so nearly transparent pixels write
  // neither colour nor depth.
  glAlphaFuncx(GL_GREATER, kAlphaTestReference);

  const int registered = RegisterListeners();
  if (registered == 0) return 0;
  if (registered == 2) InputManager::instance().getAccelerometer().init(mAccelerometer);
  mLastFrameTime = Clock();
  const int initialized = appGet()->Initialize();
  // Before the first frame, so that no frame of play compiles a shader.
  if (initialized) DrawStateWarmer::Warm();
  return initialized;
}

void TzApp::Update() {
  const uint64_t now = Clock();
  mFrameDuration = static_cast<float>(now - mLastFrameTime) / 1000000.0f;
  mLastFrameTime = now;
  // Two calls within one microsecond update and draw nothing, which also keeps a zero time step
  // from the game manager.
  if (mFrameDuration <= kMinFrameSeconds) return;
  // Stays false when the frame throws, so the cleared screen is swapped in.
  bool kept = false;
  try {
    // The update runs before any drawing; its zero result makes RecordFrame clear the screen in
    // place of calling Render.
    kept = DrawFrame(appGet()->Update(mFrameDuration) != 0);
  } catch (...) {
    // A failing frame shows a cleared screen; the next frame runs normally.
    mStill.Forget();
    FrameRecord::Forget();
    StillScene::Forget();
    RH_ClearScreen();
  }
  if (kept) {
    if (mGLConfig) mGLConfig->KeepFrame();
  } else {
    swapBuffers();
  }
}

bool TzApp::DrawFrame(bool render) {
  // One walk is one pass over the frame's drawing; mStill.Draw receives it as a callback with the
  // update already done, so a pass does not advance the game.
  const auto walk = [this, render](FrameRecord::Mode mode, const FrameRecord::Change* only, size_t hidden, bool again) {
    return RecordFrame(mode, render, only, hidden, again);
  };
  // A surface that may not hold the last picture is drawn whole every frame.
  if (!mGLConfig || !mGLConfig->KeepsPicture()) {
    walk(FrameRecord::kDraw, nullptr, 0, false);
    FrameRecord::Forget();
    return false;
  }
  // On a mostly still screen the clock, the sound and the timelines ran in
  // the update, and the drawing draws only where the picture changed.
  return mStill.Draw(walk, render);
}

uint64_t TzApp::RecordFrame(FrameRecord::Mode mode, bool render, const FrameRecord::Change* only, size_t hidden,
                            bool again) {
  FrameRecord::Begin(mode, only, hidden, again);
  StillScene::WalkBegin();
  try {
    if (render) {
      appGet()->Render();
    } else {
      StillScene::Untracked();
      RH_ClearScreen();
    }
  } catch (...) {
    // Begin needs its End even when Render throws; the exception then goes on to Update, which
    // drops the records.
    FrameRecord::End();
    throw;
  }
  return FrameRecord::End();
}

void TzApp::Suspend() {
  std::printf("Enter suspend\r\n");
  appGet()->SuspendApp();
  PopWorkingPath();
  // Set before the listeners are removed, so a button or touch event that arrives in between is
  // dropped. mSuspendTime holds the start of the pause until Resume turns it into a length.
  mSuspended = true;
  mSuspendTime = Clock();
  UnregisterListeners();
}

void TzApp::Resume() {
  std::printf("Enter resume\r\n");
  PushWorkingPath();
  const uint64_t now = Clock();
  mSuspendTime = now - mSuspendTime;  // the length of the pause
  // With a base of 2 s, a pause from 10 s to 14 s moves the base to 6 s, and getTime gives 8 s on
  // both sides of it.
  mTimeBase += mSuspendTime;
  mLastFrameTime = now;
  mSuspended = false;
  // What was remembered of the picture before the pause no longer counts, so the next frame does
  // not build on it.
  mStill.Forget();
  FrameRecord::Forget();
  StillScene::Forget();
  if (!mPower || RegisterListeners() == 0) return;
  appGet()->ResumeApp();
}

void TzApp::Exit() {
  mExiting = true;
  const unsigned char state = CAppManager::Instance()->GetCurrentState();
  ISCore_LogSetTitleExitReason(state >= 1 && state <= 6 ? eTitleExitRestarted : eTitleExitNone);
  UnregisterListeners();
  {
    CAudioKio audio(nullptr);
    audio.StopAllAudio();
  }
  // A reference to the singleton's own pointer, so that deleting the manager also clears it. The
  // manager goes while the services and the GL configuration still exist for its destructor.
  AppGameManager*& manager = Singleton<AppGameManager, Tag_Singleton_Manual>::instance_;
  DeleteAndClear(manager);
  CAppManager::Instance()->EnableInactivity(true);
  // The listeners were unregistered above, so no service is left to call one that is deleted here.
  DeleteAndClear(mPowerListener);
  DeleteAndClear(mButtonListener);
  DeleteAndClear(mAccelerometerListener);
  DeleteAndClear(mKernel);
  DeleteAndClear(mPower);
  DeleteAndClear(mEvent);
  DeleteAndClear(mButton);
  DeleteAndClear(mAccelerometer);
  DeleteAndClear(mGLConfig);
  DeleteAndClear(mCamera);
  PopWorkingPath();
}
