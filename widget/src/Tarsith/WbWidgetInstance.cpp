/*
 * Runs a widget between the application manager, which calls Enter, Update and Exit, and the game
 * manager, which does the work. Enter changes to the title directory, creates the device services,
 * initializes the manager and registers the listeners. Each Update turns the elapsed clock time
 * into one Frame. Exit computes the exit code, lets the derived class clean up, and then takes
 * listeners and services down. The services are globals, nulled as they are deleted, so users of
 * them test for null.
 */
#include "Tarsith/WbWidgetInstance.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "Base/DeviceServices.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "Morvanta/Zuli/CAccelerometerKio.h"
#include "Morvanta/Zuli/CButtonKio.h"
#include "Morvanta/Zuli/CDisplayKio.h"
#include "Morvanta/Zuli/CEventKio.h"
#include "Morvanta/Zuli/CKernelKio.h"
#include "Morvanta/Zuli/CPowerKio.h"
#include "Morvanta/Zuli/CVideoKio.h"
#include "Morvanta/Zuli/ZuliOpenGLConfig.h"
#include "Sound/AudioDevice.h"
#include "Tarsith/GameManager.h"
#include "Tarsith/MyAccelerometerListener.h"
#include "Tarsith/MyBtnEventListener.h"
#include "Tarsith/MyPowerListener.h"
#include "Tarsith/MyTouchEventListener.h"

using namespace Morvanta::Zuli;

// params points to a shared_ptr, not to the JSON object itself; copying it makes this instance a
// co-owner of the launch parameters. Null leaves mParams empty.
WbWidgetInstance::WbWidgetInstance(void* params) {
  smActiveIntance = this;
  if (params) mParams = *static_cast<boost::shared_ptr<QVR::CJSonFile>*>(params);
}

WbWidgetInstance::~WbWidgetInstance() {
  // A newer instance may have taken the static pointer since, so it is cleared only while it still
  // names this one.
  if (smActiveIntance == this) smActiveIntance = nullptr;
}

uint32_t WbWidgetInstance::Now() { return gKernelKio ? gKernelKio->GetElapsedTimeAsMSecs() : 0; }

double WbWidgetInstance::elapseTime() { return static_cast<double>(Now()); }

void WbWidgetInstance::SetGameManager(GameManager* manager) {
  if (manager == nullptr) puts("gameManager is NULL");
  mGameManager = manager;
}

// The working directory belongs to the whole process. An empty title path changes nothing, and a
// failed change is only logged, so relative paths then still resolve against the previous
// directory.
void WbWidgetInstance::PushWorkingPath() {
  const std::string title = CSystemData::Instance()->GetCurrentTitlePath().raw();
  if (!title.empty() && chdir(title.c_str()) != 0) printf("[WbWidgetInstance] cannot enter %s\n", title.c_str());
}

void WbWidgetInstance::PopWorkingPath() {
  if (!mWorkingPath.empty() && chdir(mWorkingPath.c_str()) != 0)
    printf("[WbWidgetInstance] cannot return to %s\n", mWorkingPath.c_str());
}

int WbWidgetInstance::Enter() {
  // The whole path, however long: a truncated one could never be restored.
  if (char* cwd = getcwd(nullptr, 0)) {
    // Saved before PushWorkingPath changes the directory. getcwd allocated the buffer, hence the
    // free after the copy.
    mWorkingPath = cwd;
    std::free(cwd);
  }
  PushWorkingPath();
  gKernelKio = new CKernelKio();
  gPowerKio = new CPowerKio();
  gEventKio = new CEventKio();
  gButtonKio = new CButtonKio();
  gDisplayKio = new CDisplayKio();
  gAccelerometerKio = new CAccelerometerKio();
  gVideoKio = new CVideoKio();
  if (smEnableOgl) InitZuliOpenGL();
  // Runs after the services and the GL state are set up, so the manager can use both while it
  // initializes.
  if (mGameManager) mGameManager->Initialize();
  // A failed registration leaves the clock unstarted, as on the device.
  if (!RegisterListeners()) return 1;
  gIsLowBattery = false;
  // Read after the manager's Initialize, so that loading time does not count towards the first
  // frame's step.
  mLastTime = Now();
  mTimer.start();
  return 1;
}

// Stops at the first refusal and leaves the earlier listeners registered; UnregisterListeners
// removes them at Exit. A device without an accelerometer is no failure: that step is skipped.
bool WbWidgetInstance::RegisterListeners() {
  printf("Register gPowerListener \n");
  if (gEventKio->RegisterEventListener(&gPowerListener, 0) != kNoErr) {
    puts("FAILURE to load event manager!");
    return false;
  }
  printf("Register gEventListerner \n");
  if (gButtonKio->RegisterEventListener(&gEventListerner) != kNoErr) {
    puts("FAILURE to load button server!");
    return false;
  }
  printf("Register gTouchListener \n");
  if (gEventKio->RegisterEventListener(&gTouchListener, 0) != kNoErr) {
    puts("FAILURE to load touch server!");
    return false;
  }
  if (gAccelerometerKio->IsAccelerometerPresent()) {
    printf("Register gAccelerometerListener \n");
    if (gEventKio->RegisterEventListener(&gAccelerometerListener, 0) != kNoErr) {
      puts("FAILURE to load Acclerometer!");
      return false;
    }
    gAccelerometerKio->SetAccelerometerRate(3);
    gAccelerometerKio->SetAccelerometerMode(3);
  }
  return true;
}

// Needs the services alive, so Exit calls it before deleting them.
void WbWidgetInstance::UnregisterListeners() {
  if (gEventKio) gEventKio->UnregisterEventListener(&gPowerListener);
  if (gButtonKio) gButtonKio->UnregisterEventListener(&gEventListerner);
  if (gEventKio) gEventKio->UnregisterEventListener(&gTouchListener);
  if (gEventKio && gAccelerometerKio && gAccelerometerKio->IsAccelerometerPresent())
    gEventKio->UnregisterEventListener(&gAccelerometerListener);
}

// For example, a last time of 0xFFFFFFF0 and a clock of 0x10 give a step of 0x20, or 32 ms.
void WbWidgetInstance::Update() {
  // Unsigned, so that a wrap of the 32-bit clock still gives the true step.
  const uint32_t step = Now() - mLastTime;
  mLastTime = Now();
  Frame(step);
}

// The manager takes seconds, so a step of 16 ms arrives as 0.016. The finished test comes after
// Render, so the frame in which the game ends is still drawn.
void WbWidgetInstance::Frame(unsigned int ms) {
  if (mGameManager == nullptr) return;
  mGameManager->Update(ms / 1000.0f);
  mGameManager->Render();
  if (smEnableOgl && mGameManager->needRender()) SwapRenderBuffer();
  if (mGameManager->IsGameFinished()) {
    puts("CAppManager::Instance()->PopApp()");
    CAppManager::Instance()->PopApp();
  }
}

int WbWidgetInstance::ComputeExitCode(unsigned char state, bool lowBattery, bool finished) {
  // Tested first, so a low battery overrides even state 0. With state 1 and a good battery, a
  // finished game gives 1 and an unfinished one 3.
  if (lowBattery) return 3;
  switch (state) {
    case 0:
      return 0;
    case 2:
    case 3:
    case 6:
      return 3;
    default:
      return finished ? 1 : 3;
  }
}

void WbWidgetInstance::Exit() {
  if (AudioDevice* audio = AudioDevice::sInstancePtr()) audio->stopAllFirm();
  // Read while the manager is still set: the pointer is dropped below, before OnPreExit, where the
  // derived class destroys the manager.
  const bool finished = mGameManager && mGameManager->IsGameFinished();
  mExitCode = ComputeExitCode(CAppManager::Instance()->GetCurrentState(), gIsLowBattery, finished);
  if (mGameManager) mGameManager->SetExitCode(mExitCode);
  mGameManager = nullptr;
  smActiveIntance = nullptr;
  // The services still exist here, so the derived class can use them during its own cleanup.
  OnPreExit();
  UnregisterListeners();
  delete gPowerKio;
  gPowerKio = nullptr;
  delete gEventKio;
  gEventKio = nullptr;
  delete gButtonKio;
  gButtonKio = nullptr;
  delete gKernelKio;
  gKernelKio = nullptr;
  delete gDisplayKio;
  gDisplayKio = nullptr;
  delete gAccelerometerKio;
  gAccelerometerKio = nullptr;
  delete gVideoKio;
  gVideoKio = nullptr;
  PopWorkingPath();
  if (smEnableOgl) CloseZuliOpenGL();
}

void WbWidgetInstance::Suspend() { PopWorkingPath(); }

void WbWidgetInstance::Resume() {
  PushWorkingPath();
  // Restarts the step from now; otherwise the whole time spent suspended would reach the manager
  // as one huge frame.
  mLastTime = Now();
}

void WbWidgetInstance::SwapRenderBuffer() {
  if (!smEnableOgl || mOpenGLConfig == nullptr) return;
  eglWaitGL();
  eglSwapBuffers(mOpenGLConfig->GetDisplay(), mOpenGLConfig->GetSurface());
}

void WbWidgetInstance::InitZuliOpenGL() {
  assert(mOpenGLConfig != 0 && "mOpenGLConfig != 0");
  if (mOpenGLConfig == nullptr) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The arguments are 16.16 fixed point, so 480 << 16 means 480.0. Giving 272 as bottom and 0 as
  // top puts the origin in the top left corner, with y growing downwards.
  glOrthox(0, 480 << 16, 272 << 16, 0, -(1 << 16), 1 << 16);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LESS);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glClearColorx(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  eglWaitGL();
  eglSwapBuffers(mOpenGLConfig->GetDisplay(), mOpenGLConfig->GetSurface());
  puts("[ZuliOpenGL create]");
}

// Leaves a cleared frame on the surface. The display and surface belong to the config object and
// are not released here.
void WbWidgetInstance::CloseZuliOpenGL() {
  if (mOpenGLConfig == nullptr) return;
  glClearColorx(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  eglWaitGL();
  eglSwapBuffers(mOpenGLConfig->GetDisplay(), mOpenGLConfig->GetSurface());
  puts("[CloseZuliOpenGL]");
}
