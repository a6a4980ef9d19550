#include "GameState/StoryloomApp.h"

#include "Base/Trace.h"
#include "BaseFramework/AppCallbacks.h"
#include "BaseFramework/AppGameManager.h"
#include "BaseFramework/AppInitHook.h"
#include "GameState/StoryloomGameState.h"
#include "ConfigSystem/ConfigFile.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISCoreLaterParts.h"
#include "IStage/ISCore_Log.h"
#include "Platform/Morvanta/TzApp.h"
#include "StoryloomConfig.h"
#include "UserArchive/TitleArchiver.h"

// The title's game state, from the Enter hook to the Exit hook.
StoryloomGameState* g_pGameStates = nullptr;

namespace Storyloom {

// The scene demo drives the framework itself; the engine stays off then.
bool SceneDemoConfigured() {
  std::string demo;
  return gConfigFile.getProperty_String("Debug.SceneDemo", demo) && !demo.empty();
}

long Enter() {
  LoadTitleArchive(*GetTitleArchiver());
  g_pGameStates = new StoryloomGameState;
  if (!SceneDemoConfigured()) ISCore_Init_Context(nullptr);
  appGet()->LaunchGameState(g_pGameStates);
  ApplyTraceLevel();
  ISCore_CreateLogging();
  ISCore_LogTitleStart();
  return 0;
}

long Exit() {
  ISCore_LogTitleExit();
  ISCore_DestroyLogging();
  if (g_pGameStates) {
    delete g_pGameStates;
    g_pGameStates = nullptr;
  }
  return 0;
}

void ApplyTraceLevel() {
  unsigned level = 0;
  if (StoryloomConfig::GetParam<unsigned int>(level, "Debug.TraceLevel")) setTraceLevel(level);
}

long Update(const float&) { return 0; }
long Render() { return 0; }
long MsgHandle(const InputMessage&) { return 0; }
long Error(const char*, int) { return 0; }
long Resize(int, int, int width, int height) {
  ISCore_Resize(width, height);
  return 0;
}
long PowerLow() {
  ISCore_SaveAll();
  return 0;
}
long SuspendApp() { return 0; }
long ResumeApp() {
  ISCore_ResumeAmbientAudio();
  return 0;
}

}  // namespace Storyloom

void appInitHook() {
  appSetEnterCallback(Storyloom::Enter);
  appSetExitCallback(Storyloom::Exit);
  appSetUpdateCallback(Storyloom::Update);
  appSetRenderCallback(Storyloom::Render);
  appSetMsgHandleCallback(Storyloom::MsgHandle);
  appSetErrorCallback(Storyloom::Error);
  appSetResizeCallback(Storyloom::Resize);
  appPowerLowCallback(Storyloom::PowerLow);
  appSuspendCallback(Storyloom::SuspendApp);
  appResumeCallback(Storyloom::ResumeApp);
}

extern "C" __attribute__((visibility("default"))) CAppInterfacePtr CreateApp(void* parameter) {
  TzApp* app = new TzApp(parameter);
  try {
    return CAppInterfacePtr(app);
  } catch (...) {
    delete app;
    throw;
  }
}
