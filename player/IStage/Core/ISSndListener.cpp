/*
 * Passes the sound system's callbacks on to the object that asked for the sound. A play request is
 * copied into a fixed pool, the copy hangs on the sound instance as its user data, and a callback
 * reads the receiver and caller id from it. The finished callback gives the block back.
 */
#include "IStage/Core/ISSndListener.h"

#include <new>

#include "AudioSystem/WembSoundFXInstance.h"
#include "IStage/Core/IStageApiSnd.h"
#include "IStage/Core/ISEngineMessages.h"
#include "IStage/Core/IStageApiUI.h"
#include "Xui/Core/XuiMessaging.h"

ISSndListener GSndListener;

// The pool's blocks hold the host's record, whose object pointer may be wider
// than the device's; the record's tag keeps the device's 24.
ISSndListener::ISSndListener() : mPool(sizeof(ISSndPlayPayload), kPoolCount) {}

ISSndPlayPayload* ISSndListener::TakeCopy(ISSndPlayPayload const& payload) {
  void* block = mPool.Malloc();
  return block ? new (block) ISSndPlayPayload(payload) : nullptr;
}

void ISSndListener::ReturnCopy(ISSndPlayPayload* copy) { mPool.Free(copy); }

void ISSndListener::SendState(ISSndPlayPayload const& payload, int soundType, int state) {
  if (!payload.hObj) return;
  IStage::ISSoundStateChanged changed;
  XUIMessage message;
  IStage::ISMessage(&message, IStage::XM_SOUND_STATE_CHANGED, &changed, IStage::kISSoundStateChangedSize);
  // The fields are set after ISMessage, which zeroes the record; the block already points at it.
  changed.mCallerId = payload.dwCallerId;
  changed.mSoundType = soundType;
  changed.mState = state;
  XuiSendMessage(payload.hObj, &message);
}

void ISSndListener::Notify(WembSound::WembSoundFXInstance const* instance, WembSound::eSFXCallbackMsgType msg,
                           WembSound::WembSoundFXNotifyInfo*) {
  if (!instance || !instance->userData) return;
  auto* copy = static_cast<ISSndPlayPayload*>(instance->userData);
  // Narration keeps the reader's idle timer from running out.
  if (instance->soundType == WembSound::eSoundType_Speech) {
    ISCore_UserInteractUICheck();
    ISCore_UserTimerUICheck(IStage::eUITimer_IdleStart);
  }
  SendState(*copy, instance->soundType, msg);
  // Freed only after the send, which still reads the copy; paused and resumed sounds keep theirs.
  if (msg == WembSound::eSFXCallback_Finished) ReturnCopy(copy);
}
