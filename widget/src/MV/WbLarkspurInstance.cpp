/*
 * Runs the recorder's life cycle on top of WbWidgetInstance. Enter creates the MicManager through
 * Init before the base class enters, the frame calls go straight to the base class, and OnPreExit
 * destroys the manager. Suspend and Resume pause and continue an open microphone and carry the
 * clock across the pause in mSuspendOffset. The constructor publishes the object that GetTheApp
 * returns.
 */
#include "MV/WbLarkspurInstance.h"

#include <cstdio>

#include "Base/WbAssert.h"
#include "MicManager.h"
#include "Microphone.h"
#include "Sound/TarsithAudioDevice.h"

namespace {
WbLarkspurInstance* gTheApp = nullptr;

// The manager's microphone when it is open, else null.
Microphone* OpenMicrophone() {
  MicManager* manager = MicManager::sInstancePtr();
  Microphone* mic = manager != nullptr ? manager->GetMicrophone() : nullptr;
  return mic != nullptr && mic->IsValid() ? mic : nullptr;
}
}  // namespace

WbLarkspurInstance* GetTheApp() { return gTheApp; }

WbLarkspurInstance::WbLarkspurInstance(void* params) : WbWidgetInstance(params) { gTheApp = this; }

WbLarkspurInstance::~WbLarkspurInstance() {
  // Only the registered instance clears the pointer, so destroying an older one keeps a newer
  // one's registration.
  if (gTheApp == this) gTheApp = nullptr;
}

int WbLarkspurInstance::Init() {
  SetIsUseOgl(0);
  SetGameManager(MicManager::sCreate());
  puts("End SetGameManager(manager);");
  return 1;
}

int WbLarkspurInstance::Enter() {
  puts("[Larkspur] Enter");
  Init();
  return WbWidgetInstance::Enter();
}

void WbLarkspurInstance::Update() { WbWidgetInstance::Update(); }

void WbLarkspurInstance::Frame(unsigned int ms) { WbWidgetInstance::Frame(ms); }

int WbLarkspurInstance::Frame() {
  WbWidgetInstance::Update();
  return 1;
}

int WbLarkspurInstance::ShutDown() {
  Exit();
  return 1;
}

void WbLarkspurInstance::Exit() {
  WbWidgetInstance::Exit();
  printf("[Larkspur] Exit, exit code %d\n", GetExitCode());
  fflush(stdout);
}

void WbLarkspurInstance::OnPreExit() {
  WB_ASSERT(MicManager::sExists());
  MicManager::sInstance().Destroy();
  MicManager::sDestroy();
}

void WbLarkspurInstance::Suspend() {
  WbWidgetInstance::Suspend();
  if (Microphone* mic = OpenMicrophone()) mic->pauseRecord();
  // Keeps the time already elapsed since mLastTime so that Resume can leave the pause out: with
  // mLastTime 1000 and Now() 1016 the offset is 16, and resuming at 9000 sets mLastTime to 8984.
  mSuspendOffset = Now() - mLastTime;
}

void WbLarkspurInstance::Resume() {
  puts("[TarsithApp] Enter resume");
  // The scenes load their pages relative to the working directory, and Suspend
  // left the launcher's there: enter the title folder again.
  PushWorkingPath();
  mLastTime = Now() - mSuspendOffset;
  if (auto* audio = dynamic_cast<TarsithAudioDevice*>(AudioDevice::sInstancePtr())) audio->resume();
  WB_ASSERT(GetGameManager() != nullptr && "MyManager");
  if (Microphone* mic = OpenMicrophone()) mic->resumeRecord();
}
