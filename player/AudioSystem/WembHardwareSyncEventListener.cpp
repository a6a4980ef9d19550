/*
 * Routes the audio service's messages to the one-argument Notify that a subclass implements. The
 * constructor subscribes to time and completion events, and the dispatcher picks the cast by event
 * type.
 */
#include "AudioSystem/WembHardwareSyncEventListener.h"

namespace WembSound {

using namespace Morvanta::Zuli;

WembHardwareSyncEventListener::WembHardwareSyncEventListener()
    : IEventListener({kAudioTimeEvent, kAudioCompletedEvent}) {}

int WembHardwareSyncEventListener::Notify(IEventMessage const& message) {
  if (message.GetEventType() == kAudioTimeEvent)
    Notify(static_cast<CAudioMessage const&>(message).GetTimeEvent());
  else if (message.GetEventType() == kAudioCompletedEvent)
    Notify(static_cast<tAudioMsgTimeEvent const*>(nullptr));
  // The result is 1 for ignored events too.
  return 1;
}

}  // namespace WembSound
