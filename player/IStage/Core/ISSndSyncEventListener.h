#pragma once
#include "AudioSystem/WembHardwareSyncEventListener.h"

// Narration sync over the platform's audio time events. Nothing starts it
// (ISSnd_StartSync returns 0), so story texts time their highlighting by the
// clock; while sync is inactive the listener changes nothing.
class ISSndSyncEventListener : public WembSound::WembHardwareSyncEventListener {
 public:
  using WembSound::WembHardwareSyncEventListener::Notify;
  // A time event, or null for the completion of the narration.
  void Notify(Morvanta::Zuli::tAudioMsgTimeEvent const* event) override;
};

// Never destroyed: at unload the platform's event hub, which a listener's
// destructor reaches, may already be gone.
extern ISSndSyncEventListener& GSndSyncListener;

// The narration-sync words, all 0 while sync is inactive.
extern int GSoundSyncEventRaised;
extern int GSoundSyncSignalTiggered;
extern unsigned GSoundSyncSignalTiggeredTime;
extern int GSoundPlayTime;
extern int GSoundPlayTimeOffset;
extern int GSoundPlayLastTimeOffset;
