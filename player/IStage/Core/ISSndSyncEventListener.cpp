#include "IStage/Core/ISSndSyncEventListener.h"

#include "Base/sys.h"

ISSndSyncEventListener& GSndSyncListener = *new ISSndSyncEventListener;

int GSoundSyncEventRaised = 0;
int GSoundSyncSignalTiggered = 0;
unsigned GSoundSyncSignalTiggeredTime = 0;
int GSoundPlayTime = 0;
int GSoundPlayTimeOffset = 0;
int GSoundPlayLastTimeOffset = 0;

void ISSndSyncEventListener::Notify(Morvanta::Zuli::tAudioMsgTimeEvent const* event) {
  if (!GSoundSyncEventRaised) return;
  const unsigned now = sys::getGlobalTimeMS();
  GSoundSyncSignalTiggered = 1;
  if (event) {
    GSoundPlayTime = GSoundPlayTimeOffset + static_cast<int>(event->time);
    GSoundSyncSignalTiggeredTime = now;
  } else {
    // The completion carries no time: the play time runs on by the clock
    // from the last time event.
    GSoundPlayTime = GSoundPlayTime - static_cast<int>(GSoundSyncSignalTiggeredTime) + static_cast<int>(now);
    GSoundPlayLastTimeOffset = GSoundPlayTime;
  }
}
