/*
 * Drives a title from start to teardown. Initialize reads the configuration, starts the render
 * system, scripts, input and fonts, and calls the title's enter hook last, when all of these
 * exist. In each frame Update runs the current state, ticks the messages, calls the update hook
 * and loads a little ahead; Render then draws the state, the title's own picture and the overlay.
 * Destroy undoes the start and runs once at most. The hooks come from appCallbacks() and are
 * tested for null at every call.
 */
#include "BaseFramework/AppGameManager.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Base/InputMessage.h"
#include "Base/Math/fixed/tMath_Fixed.h"
#include "Base/Math/float/tMath.h"
#include "Base/ScreenSize.h"
#include "Base/sys.h"
#include "BaseFramework/AppCallbacks.h"
#include "BaseFramework/AppMsg.h"
#include "BaseFramework/IGameState.h"
#include "BaseFramework/InputManager.h"
#include "ConfigSystem/ConfigFile.h"
#include "RenderSystem/DefaultFontData.h"
#include "RenderSystem/GLTextureManager.h"
#include "RenderSystem/ImageCache.h"
#include "RenderSystem/RH.h"
#include "RenderSystem/XFontManager.h"
#include "ScriptManager/ScriptManager.h"
#include "TypeInfo/TypeInfoInit.h"

namespace {

const unsigned kStatisticsKeyMask = 0x200;
const unsigned kMinImageCacheMB = 1;
const unsigned kMaxImageCacheMB = 10;
const unsigned kBytesPerMB = 1048576;
const GLfixed kWhite = 65536;  // the overlay's colour -1: opaque white

// The render layers count into the manager's statistics through this.
void AddRenderStat(int type, int amount) {
  // Looks at instance_ first because appGet() would create the manager: a count that arrives when
  // there is none is dropped.
  if (Singleton<AppGameManager, Tag_Singleton_Manual>::instance_) appGet()->GetPerformanceStat().addData(type, amount);
}

}  // namespace

AppGameManager* appGet() { return &Singleton<AppGameManager, Tag_Singleton_Manual>::instance(); }

int BreakErrorHandle(const char* text) {
  if (appCallbacks().error) appCallbacks().error(text, 1);
  return 0;
}

AppGameManager::AppGameManager() = default;

// Destroy does nothing the second time, so an owner may already have called it.
AppGameManager::~AppGameManager() { Destroy(); }

int AppGameManager::Initialize() {
  // This also brings the message service into being, as the daemon is inserted into it at once.
  RegisterMessageDaemon<AppMsg>(32, 50);
  tMath::generateFixedTrigonometricFunctionTable();
  tMath::generateFloatTrigonometricFunctionTable();
  tMath::iRandomSeed(static_cast<unsigned>(sys::getGlobalTime()));
  // Nothing of a title works without its configuration; the load has said
  // why. A tree kept from an earlier Enter in this process still counts.
  if (!gConfigFile.load("Data/config") && !gConfigFile.isLoaded()) return 0;

  gConfigFile.setCurrentPath("Debug");
  bool cacheEnable = false;
  // The cache is left as it is unless the key can be read.
  if (gConfigFile.getProperty_Bool("ImageCacheEnable", cacheEnable)) Imgc_SetEnable(cacheEnable ? 1 : 0);
  unsigned cacheMB = 0;
  // The size is held to 1 to 10 MB: 0 becomes 1048576 bytes and 64 becomes 10485760.
  if (gConfigFile.getProperty_UInt("ImageCacheMaxSizeMB", cacheMB))
    Imgc_SetMaxMemory(std::clamp(cacheMB, kMinImageCacheMB, kMaxImageCacheMB) * kBytesPerMB);

  RH_InitRenderSystem();
  RH_SetPerformanceStatSink(AddRenderStat);
  ScriptManager::instance();
  Singleton<TypeInfoInit, Tag_Singleton_Auto>::instance();
  InputManager::instance();
  XFontManager::instance().loadFont(DefaultFontInitParam(), true);
  InitializeMessageService();

  // The current path is state shared by the users of gConfigFile, so it is set again before these
  // reads instead of relying on the value from above.
  gConfigFile.setCurrentPath("Debug");
  bool showFps = false, showStat = false;
  gConfigFile.getProperty_Bool("ShowFPS", showFps);
  gConfigFile.getProperty_Bool("ShowStat", showStat);
  ShowFPS(showFps ? 1 : 0);
  ShowPerformanceStat(showStat ? 1 : 0);

  // A title that cannot start says why and ends the run.
  if (appCallbacks().enter && appCallbacks().enter() != 0) return 0;
  return 1;
}

void AppGameManager::Destroy() {
  if (mDestroyed) return;
  mDestroyed = true;
  // The current state leaves first, then the title's exit hook runs, both while messages and
  // rendering still work.
  IGameManager::Destroy();
  if (appCallbacks().exit) appCallbacks().exit();
  // Reads the pointer instead of calling instance(), which would create a service just to tear it
  // down.
  MessageService* service = MessageService::instance_;
  for (MessagePublisherBase* daemon : mDaemons) {
    // The daemon is taken out of the service before it is deleted, so the service is not left with
    // a pointer to freed memory; its type id must also be read while it is alive.
    if (service) service->removePublisher(daemon->getMessageTypeID());
    delete daemon;
  }
  mDaemons.clear();
  delete MessageService::instance_;
  MessageService::instance_ = nullptr;
  // The sink goes before the render system, so nothing drawn or released during the shutdown is
  // counted into this manager.
  RH_SetPerformanceStatSink(nullptr);
  RH_UninitRenderSystem();
  TypeInfoInit::Clear();
  // The interned names stay: statics of the library keep pointing at them, and
  // the player may be entered again in the same process.
}

int AppGameManager::Update(const float& dt) {
  mFpsTime += dt;
  // Time runs on during a pause but frames do not count, so the shown rate falls to 0.
  if (!mPaused) ++mFpsFrames;
  if (mFpsTime >= 0.5f) {
    // Renewed about twice a second: 30 frames in 0.5 s give 60. Dividing by the time really passed
    // keeps it right when a long frame overshoots the half second.
    mFps = mFpsFrames / mFpsTime;
    mFpsFrames = 0;
    mFpsTime = 0.0f;
  }
  mStatistics.update(dt, mPaused != 0);
  // A pause stops the state, its input, the messages and the title's update hook. The 1 still asks
  // for the frame to be drawn.
  if (mPaused) return 1;
  int result = IGameManager::Update(dt);
  MessageService::instance().tick(dt);
  // With an update hook set, its answer replaces that of the state: 0 or more draws the frame even
  // while states are being switched, and -1 skips it.
  if (appCallbacks().update) result = appCallbacks().update(dt) >= 0 ? 1 : 0;
  // Pictures a scene about to open will load, one a frame, then its fonts.
  const bool textures = Singleton<GLTextureManager, Tag_Singleton_Manual>::instance_ != nullptr;
  if (textures) gxGetTextureManager().DecodeAheadStep();
  // The raw pointers are read so that looking ahead does not create a manager nobody has used yet.
  XFontManager* fonts = Singleton<XFontManager, Tag_Singleton_Manual>::instance_;
  if (fonts && textures && gxGetTextureManager().DecodeAheadPending() == 0) fonts->loadAheadStep();
  sys::addFrameCount();
  return result;
}

void AppGameManager::Render() {
  IGameManager::Render();
  if (appCallbacks().render) appCallbacks().render();
  // Drawn last so that it lies over the state and the title's picture.
  DrawOverlay();
}

void AppGameManager::DrawOverlay() {
  if (!mShowFps && !mStatistics.isEnabled()) return;
  if (!Singleton<XFontManager, Tag_Singleton_Manual>::instance_) return;
  XFontManager& fonts = XFontManager::instance();
  const XFont* font = fonts.getDefaultFont();
  if (!font) return;  // no default font: no overlay
  XFontManager::begin(0, 0, GScreenWidth, GScreenHeight);
  glColor4x(kWhite, kWhite, kWhite, kWhite);
  // One pixel of space between the lines.
  const int lineHeight = fonts.getFontHeight(font->mSlot) + 1;
  int y = 0;
  char line[256];
  // snprintf returns the length the whole text would have had, which may be more than fits, so it
  // is capped at 255, the characters the buffer holds beside its terminator.
  auto print = [&](int length) {
    fonts.drawSingleLine(font->mSlot, 0, y, line, std::min<int>(length, sizeof line - 1));
    y += lineHeight;
  };
  if (mShowFps) print(std::snprintf(line, sizeof line, "fps:%3.2f", mFps));
  if (mStatistics.isEnabled()) {
    // A name's place here is also the index of its statistic, so the order must match that of
    // PerformanceStat.
    static const char* const kNames[] = {"draw call", "tex swap", "trangles"};
    for (int k = 0; k < 3; ++k)
      print(std::snprintf(line, sizeof line, "[%s] now:%d, max:%d, avg:%d", kNames[k], mStatistics.now(k),
                          mStatistics.max(k), mStatistics.avg(k)));
    // Pixels drawn per screen area: how many times the frame was overdrawn.
    const float area = static_cast<float>(GScreenWidth) * static_cast<float>(GScreenHeight);
    // On an 800 by 480 screen the area is 384000, so 768000 pixels drawn show as 2.000.
    const int px = PerformanceStat::ePixels;
    print(std::snprintf(line, sizeof line, "[%s] now:%.3f, max:%.3f, avg:%.3f", "screen pixels",
                        mStatistics.now(px) / area, mStatistics.max(px) / area, mStatistics.avg(px) / area));
  }
  XFontManager::end();
}

// The title's hook sees the message first and its result is ignored; the state gets the message
// afterwards in any case, the statistics key included.
int AppGameManager::InputMsgHandler(const InputMessage& msg) {
  if (appCallbacks().msgHandle) appCallbacks().msgHandle(msg);
  // ReadInput sends a message for each key bit, so comparing the whole mask is enough. Switching
  // here keeps the figures gathered so far, while ShowPerformanceStat clears them.
  if (msg.type == InputMessage::eKeyDown && msg.a == kStatisticsKeyMask)
    mStatistics.setEnabled(!mStatistics.isEnabled());
  return IGameManager::InputMsgHandler(msg);
}

void AppGameManager::ShowFPS(int on) {
  // Brought to 0 or 1 first, so that 1 followed by 5 counts as no change and does not restart the
  // measurement.
  const int flag = on ? 1 : 0;
  if (flag == mShowFps) return;
  mShowFps = flag;
  if (flag) {
    mFpsFrames = 0;
    mFpsTime = 0.0f;
    mFps = 0.0f;
  }
}

void AppGameManager::ShowPerformanceStat(int on) {
  const bool flag = on != 0;
  if (flag == mStatistics.isEnabled()) return;
  mStatistics.setEnabled(flag);
  if (flag) mStatistics.clear();
}

void AppGameManager::AddTraceMsg(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut off, still terminated.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Keeps the latest ten lines: the eleventh pushes out the oldest.
  if (mTraceLines.size() >= kMaxTraceLines) mTraceLines.erase(mTraceLines.begin());
  mTraceLines.push_back(line);
}

int AppGameManager::ErrorMsgBox(const char* text, int code) {
  if (appCallbacks().error) appCallbacks().error(text, code);
  return 0;
}

void AppGameManager::Resize(int x, int y, int width, int height) {
  if (appCallbacks().resize) appCallbacks().resize(x, y, width, height);
}

void AppGameManager::PowerLow() {
  if (appCallbacks().powerLow) appCallbacks().powerLow();
}

void AppGameManager::SuspendApp() {
  if (appCallbacks().suspend) appCallbacks().suspend();
}

void AppGameManager::ResumeApp() {
  if (appCallbacks().resume) appCallbacks().resume();
}

int AppGameManager::RegisterGameState(IGameState* state) {
  if (!state) return 0;
  // emplace keeps the first entry, so a second state with a taken id gives 0 and changes nothing.
  // The map does not own its states; Destroy does not delete them.
  return mStates.emplace(state->GetStateId(), state).second ? 1 : 0;
}

int AppGameManager::UnregisterGameState(IGameState* state) {
  if (!state) return 0;
  // The id alone decides which entry goes, and 0 means none had it.
  return mStates.erase(state->GetStateId()) ? 1 : 0;
}

int AppGameManager::InitializeMessageService() {
  // The first call to instance() creates the service; when a daemon has been registered before,
  // this changes nothing.
  MessageService::instance();
  return 1;
}
