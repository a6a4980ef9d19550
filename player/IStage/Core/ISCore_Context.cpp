// The lifecycle and plain getters of the engine's facade.
#include <cmath>
#include <cstdlib>

#include "AudioSystem/WembSoundInterface.h"
#include "Base/File.h"
#include "Base/Math/float/tVector.h"
#include "Base/Trace.h"
#include "Base/TraceCategoryGuard.h"
#include "IStage/Core/ISArchiveEngineState.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/Core/IStageContext.h"
#include "IStage/Core/IStageModule.h"
#include "StoryloomConfig/StoryloomConfig.h"

using IStage::g_pIStageContext;

namespace {

// The do/while makes the macro a single statement, and its block ends the category guard's life
// right after the one trace.
#define ISCORE_TRACE(...)                                        \
  do {                                                           \
    TraceCategoryGuard all(kTraceCategoryAll);                   \
    trace(__FILE__, __LINE__, false, false, false, __VA_ARGS__); \
  } while (0)

constexpr char kBookMode272x480[] = "272x480";

// A whole number of milliseconds, never negative.
int WholeMilliseconds(float value) {
  // Written as a negated comparison so that NaN also gives 0.
  if (!(value > 0)) return 0;
  // The literal rounds to 2147483648.0f as a float, so every value that reaches the cast fits an
  // int.
  if (value >= 2147483647.0f) return 2147483647;
  return static_cast<int>(value);
}

// Reads one spread id of a book; a failed lookup gives kISNoSpread whatever the read left in
// value.
int ReadSpreadKey(char const* book, char const* key) {
  int value = IStage::kISNoSpread;
  if (!StoryloomConfig::GetBookParam<int>(value, key, book)) value = IStage::kISNoSpread;
  return value;
}

// What the save file takes from the engine; the context saves as it goes,
// so the state is taken back only after it.
const IStage::ISArchiveEngineState gArchiveEngineState;

// The global pointer stays set during the delete because the archive's questions reach the context
// through it. A second call finds null and does nothing.
void DestroyContext() {
  IStage::IStageContext* context = g_pIStageContext;
  if (!context) return;
  delete context;
  g_pIStageContext = nullptr;
  ArchiveEngineState::Install(nullptr);
}

}  // namespace

// Creates the context but publishes it only once its module has started; a call while a context
// exists fails and leaves that one alone.
int ISCore_Init_Context(void*) {
  if (g_pIStageContext) return IStage::kISFail;
  IStage::IStageContext* context = new IStage::IStageContext;
  WembSound::sndInit();
  context->m_pModule = new IStage::IStageModule;
  std::int32_t const status = context->m_pModule->Init(nullptr);
  if (status < 0) {
    // The engine cannot run without its module; the caller is told instead
    // of the process ending, and nothing of the attempt stays.
    ISCORE_TRACE("[ISCore_Context] init IStageModule failed");
    // The module is deleted and its pointer cleared first, so the context's destructor cannot meet
    // a dead module. The context is then published only because DestroyContext works on the
    // global.
    delete context->m_pModule;
    context->m_pModule = nullptr;
    context->m_bSaveOnDestroy = false;
    g_pIStageContext = context;
    DestroyContext();
    return IStage::kISFail;
  }
  std::string mode;
  StoryloomConfig::GetParam<std::string>(mode, "Root.BookMode");
  // Any text other than the exact constant selects mode 0.
  context->m_nBookMode = mode == kBookMode272x480 ? 1 : 0;
  context->m_LevelingInfo = {0, 0, 0};
  g_pIStageContext = context;
  // Installed after the context is published, since its answers are read from there.
  ArchiveEngineState::Install(&gArchiveEngineState);
  return 0;
}

// Needs a successful ISCore_Init_Context first. On failure the whole context goes, so a retry has
// to start with that call again.
int ISCore_Init_Storyloom(void*) {
  if (!g_pIStageContext) return IStage::kISFail;
  std::int32_t const status = g_pIStageContext->Init_Storyloom_Resource();
  if (status >= 0) return status;
  ISCORE_TRACE("[ISCore_Context] Init_Storyloom_Resource failed");
  // The levels may still be unset: saving now would overwrite the archive's.
  g_pIStageContext->m_bSaveOnDestroy = false;
  DestroyContext();
  return IStage::kISFail;
}

int ISCore_SetBookName(char const* name) {
  if (!name || !g_pIStageContext) return IStage::kISFail;
  IStage::IStageContext& context = *g_pIStageContext;
  // Setting the current name again succeeds without rereading the configuration.
  if (context.m_sBookName == name) return 0;
  context.m_sBookName = name;
  context.m_nGlossarySpreadId = ReadSpreadKey(name, "GlossarySpread");
  context.m_nRewardSpreadId = ReadSpreadKey(name, "RewardSpread");
  tMath::tVector<float, 2> range(0, 0);
  // The range is optional: without it the call still succeeds and both idle-time globals keep
  // their values.
  if (!StoryloomConfig::GetBookParam<tMath::tVector<float, 2>>(range, "AmbAnimIdleTimeRange", name)) return 0;
  int const minimum = WholeMilliseconds(range.x);
  int maximum = WholeMilliseconds(range.y);
  // Keeps the range from being inverted: 5000 and 3000 become 5000 and 5000. A minimum of 0 needs
  // no correction, because the maximum is never negative.
  if (minimum != 0 && minimum >= maximum) maximum = minimum;
  IStage::GAmbientAnimIdleTimeRangeMin = minimum;
  IStage::GAmbientAnimIdleTimeRangeMax = maximum;
  return 0;
}

int ISCore_Uninit() {
  DestroyContext();
  return 0;
}

// The returned text belongs to the context, so it must not be kept across a change of book name or
// ISCore_Uninit.
char const* ISCore_GetBookName() { return g_pIStageContext ? g_pIStageContext->m_sBookName.c_str() : ""; }
int ISCore_GetBookMode() { return g_pIStageContext ? g_pIStageContext->m_nBookMode : 0; }

_XUIOBJ* ISCore_GetCanvas() {
  return g_pIStageContext && g_pIStageContext->m_pModule ? g_pIStageContext->m_pModule->m_hCanvas : nullptr;
}

void* ISCore_GetSequencer() { return g_pIStageContext ? g_pIStageContext->m_pSequencer : nullptr; }
void* ISCore_GetAudioBank() { return nullptr; }
int ISCore_IsUserRecordEnable() { return g_pIStageContext ? g_pIStageContext->m_bUserRecordEnable : 0; }

// Without a context the setting is dropped, not remembered for a later one.
void ISCore_SetUserRecordEnable(int enable) {
  if (g_pIStageContext) g_pIStageContext->m_bUserRecordEnable = enable;
}

int ISCore_IsReadToMeEnable() { return g_pIStageContext ? g_pIStageContext->m_bReadToMeWish : 0; }

void ISCore_EnableReadToMe(int enable) {
  if (g_pIStageContext) g_pIStageContext->m_bReadToMeWish = enable;
}

int ISCore_IsFileExisted(std::string const& path) { return File::isFileExist(path.c_str()) ? 1 : 0; }
int ISCore_OpenNextSpread() { return IStage::kISFail; }
int ISCore_OpenPrevSpread() { return IStage::kISFail; }
int ISCore_OpenFirstSpread() { return IStage::kISFail; }
int ISCore_UnloadLarkspur() { return 1; }

// The spread id is asked of an ISSpreadMonitor, whereas ISCore_GetPageId needs just the monitor
// interface; each tests its own pointer and gives -1 for null.
int ISCore_GetSpreadIndex() {
  IStage::ISSpreadMonitor* monitor = g_pIStageContext ? g_pIStageContext->SpreadMonitor() : nullptr;
  return monitor ? monitor->GetSpreadId() : -1;
}

int ISCore_GetPageId() {
  IStage::ISSMonitorInterface* monitor = g_pIStageContext ? g_pIStageContext->m_pSpreadMonitor : nullptr;
  return monitor ? monitor->GetPageId() : -1;
}
