#pragma once
#include "AudioSystem/WembSoundFXListener.h"
#include "Base/FXMemoryPool_Simple.h"

struct ISSndPlayPayload;

// The engine's one sound listener: every engine sound carries it, so a sound
// is the engine's when its instance names this listener. It turns the sound
// system's callbacks into the sound-state message of the sound's object and
// holds the pool of play-request copies that live while their sounds play.
class ISSndListener : public WembSound::WembSoundFXListener {
 public:
  static constexpr unsigned kPoolCount = 32;

  ISSndListener();
  ~ISSndListener() override = default;

  void Notify(WembSound::WembSoundFXInstance const* instance, WembSound::eSFXCallbackMsgType msg,
              WembSound::WembSoundFXNotifyInfo* info) override;

  // A pooled copy of the request, null when the pool is exhausted.
  ISSndPlayPayload* TakeCopy(ISSndPlayPayload const& payload);
  void ReturnCopy(ISSndPlayPayload* copy);
  unsigned CopiesInUse() const { return mPool.getBlocksInUse(); }

  // The sound-state message to the request's object, when it names one.
  static void SendState(ISSndPlayPayload const& payload, int soundType, int state);

 private:
  FXMemoryPool_Simple mPool;
};

extern ISSndListener GSndListener;
