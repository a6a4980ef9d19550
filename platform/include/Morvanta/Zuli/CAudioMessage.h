#pragma once
#include "Morvanta/Zuli/IEventMessage.h"

namespace Morvanta {
namespace Zuli {

// Time events arrive every `payload` milliseconds of play for a sound started
// with the time-event flag; `time` is how long the sound has played.
struct tAudioMsgTimeEvent {
  unsigned long audioId;
  uint32_t time;
  unsigned long payload;
};

// kAudioTimeEvent or kAudioCompletedEvent of one sound.
class CAudioMessage : public IEventMessage {
 public:
  CAudioMessage(tEventType type, const tAudioMsgTimeEvent& data) : IEventMessage(type), mData(data) {}
  const tAudioMsgTimeEvent& GetAudioMsgData() const { return mData; }
  const tAudioMsgTimeEvent* GetTimeEvent() const { return &mData; }
  IEventMessage* Clone() const override { return new CAudioMessage(*this); }

 private:
  tAudioMsgTimeEvent mData;
};

}  // namespace Zuli
}  // namespace Morvanta
