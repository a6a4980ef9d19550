/*
 * Holds each HUD action back until its cue has stopped, its transition has ended and its delay is
 * zero, then runs it and lets input through again. seqStop and transEnd may come in either order:
 * each sets its mark and calls tryAction, and the call that completes the set runs the action.
 * playSequence halts input and starts the cue, while release gives up whatever is waiting.
 */
#include "HUD/HUDActionInfo.h"

#include "Base/Trace.h"
#include "BaseFramework/AppGameManager.h"
#include "HUD/MiniGameHUD.h"
#include "IStage/Core/ISCore.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/ISSpreadMonitor.h"
#include "IStage/ISSnd.h"
#include "Xui/Core/XUIMessage.h"
#include "Xui/Core/XuiMessaging.h"
#include "Xui/Core/XuiObjectHandles.h"

HUDActionInfo actionInfo;

namespace {
constexpr int kMiniGameRestart = 7;
}  // namespace

bool HUDActionInfo::done(unsigned id) const {
  if (id >= HAT_COUNT) return false;
  return mCueStopped[id] && mTransEnded[id] && mDelay[id] == 0.0f;
}

void HUDActionInfo::run(unsigned id) {
  switch (id) {
    case HAT_LEVEL_1:
    case HAT_LEVEL_2:
    case HAT_LEVEL_3:
      // The action ids serve as level numbers here, so renumbering these enumerators would change
      // the level that is set.
      ISCore_SetPlayerManualLevel(static_cast<int>(id));
      break;
    case HAT_READ_WITH_ME:
      ISCore_SetReadMode(IStage::eReadMode_ReadWithMe, IStage::eReadToMeWish_Record);
      break;
    case HAT_READ_ON_MY_OWN:
      ISCore_SetReadMode(IStage::eReadMode_ReadOnMyOwn, IStage::eReadToMeWish_Record);
      break;
    case HAT_READ_TO_ME:
      ISCore_SetReadMode(IStage::eReadMode_ReadToMe, IStage::eReadToMeWish_Record);
      break;
    case HAT_RECORD: {
      trace(__FILE__, __LINE__, false, false, true, "[HUDActionInfo] Start recording!");
      // The voice switch turns on for a recorder that opens: without one
      // there is no take to play in place of the narration.
      int const started = ISCore_LoadLarkspur();
      if (started > 0)
        ISCore_SetUserRecordEnable(1);
      else
        reportFailure(
            "\"Start recording\": the voice recorder Larkspur %s; nothing is recorded and the voice switch "
            "stays as it was",
            started == 0 ? "is not installed (no Widgets/Larkspur)" : "did not start");
      break;
    }
    case HAT_ENTER_ACTIVITY:
      ISCore_HUDEventNotify(IStage::eHUD_Activity);
      break;
    case HAT_MONITOR_NOTIFY: {
      // The spread may have changed while the voice played: a monitor that
      // is no longer the open spread's may be gone.
      IStage::ISSpreadMonitor* monitor = mMonitor;
      // Emptied before OnNotify runs, so a stored command goes out at most once and a storeNotify
      // made inside that call is not wiped.
      mMonitor = nullptr;
      if (monitor && monitor == static_cast<IStage::ISSpreadMonitor*>(ISCore_GetSpreadMonitor(nullptr))) {
        IStage::ISMonitorNotify notify = mNotify;
        monitor->OnNotify(&notify);
      }
      ISSnd_PlaySequence("UI_HUD_Icon_RepeatButton_RepeatButton", 0, -1, 0, 0, nullptr, 0);
      break;
    }
    case HAT_MINI_GAME_RESTART: {
      _XUIOBJ* scene = ISCore_CurrentScene(IStage::eLayer_MiniGame);
      if (!scene) break;
      XUIMessage message;
      int state = 0;
      ISMessageMiniGameStateChanaged(&message, &state, kMiniGameRestart);
      XuiSendMessage(XuiGetOuter(scene), &message);
      break;
    }
    default:
      break;
  }
}

// For a first restart, transEnd leaves mTransEnded 1 but mCueStopped 0, so nothing runs; the later
// seqStop makes both 1 and the action runs. The marks are reset afterwards, or the next transEnd
// alone would fire the action before its cue had stopped.
void HUDActionInfo::tryAction(unsigned id) {
  if (!done(id)) return;
  run(id);
  appGet()->SetInputHalted(0, 0);
  mInputHalted = false;
  mCueStopped[id] = 0;
  mTransEnded[id] = 0;
  mDelay[id] = 0.0f;
}

void HUDActionInfo::seqStop(unsigned id) {
  if (id >= HAT_COUNT) return;
  mCueStopped[id] = 1;
  tryAction(id);
}

void HUDActionInfo::transEnd(unsigned id) {
  if (id >= HAT_COUNT) return;
  mTransEnded[id] = 1;
  tryAction(id);
}

int HUDActionInfo::playSequence(const char* cue, unsigned id, int package) {
  if (id >= HAT_COUNT) return IStage::kISFail;
  // Halted before the cue starts, since a failed start can run the action inside this very call;
  // halting afterwards would undo tryAction's release and leave input blocked.
  appGet()->SetInputHalted(1, id);
  mInputHalted = true;
  const int result = ISSnd_PlaySequence(cue, id, -1, package, 0, nullptr, 0);
  if (result < 0) {
    IStage::ISSequenceStopEvent stop;
    ISSnd_GetSequenceStopEvent(stop);
    // Without a bound stop event nobody would mark the cue stopped.
    if (stop)
      stop(id);
    else
      seqStop(id);
  }
  return result;
}

void HUDActionInfo::clear() {
  for (unsigned id = 0; id < HAT_COUNT; ++id) {
    mCueStopped[id] = 0;
    mTransEnded[id] = 0;
    mDelay[id] = 0.0f;
  }
}

bool HUDActionInfo::pending() const {
  for (unsigned id = 0; id < HAT_COUNT; ++id)
    if (mCueStopped[id] || mTransEnded[id] || mDelay[id] != 0.0f) return true;
  return false;
}

void HUDActionInfo::release() {
  // Both tests are needed: while a cue is still playing there may be no mark yet, so pending is
  // false although mInputHalted is true.
  if (mInputHalted || pending()) {
    appGet()->SetInputHalted(0, 0);
    mInputHalted = false;
  }
  clear();
}

// There is one slot, so a second call replaces the first. The notify is copied and may be the
// caller's local; the monitor is only borrowed.
void HUDActionInfo::storeNotify(IStage::ISSpreadMonitor* monitor, const IStage::ISMonitorNotify& notify) {
  mMonitor = monitor;
  mNotify = notify;
}
