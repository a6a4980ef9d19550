#pragma once
#include <cstdint>

// The scene framework's object handle; the sequencer only passes it on.
struct _XUIOBJ;

namespace IStage {

// Messages a cue's owner receives.
constexpr uint32_t XM_SEQUENCER_STATE_CHANGED = 0x800006C;
constexpr uint32_t XM_SEQUENCE_EVENT = 0x8000070;
// Payload sizes as the device's message blocks give them.
constexpr uint32_t kSequencerStateChangedSize = 16;
constexpr uint32_t kSequenceEventSize = 12;

// States 0 stopped, 1 playing, 2 paused; flag 1 when the sound system
// reported the pause or resume. Owners take the caller id as their channel.
struct ISSequencerStateChanged {
  unsigned long callerId;
  int oldState;
  int newState;
  int flag;
};

enum eSequenceEventCode {
  eSequenceEvent_SoundStarted = 0,
  eSequenceEvent_SoundEnded = 1,
  eSequenceEvent_Paused = 2,
  eSequenceEvent_Resumed = 3
};

struct ISSequenceEvent {
  int code;
  int reserved0;
  int reserved1;
};

// Delivers one message to an owner synchronously; the scene framework
// installs its message send here when it starts. Without one, owner messages
// go nowhere.
typedef int (*ISSequencerMessageSender)(_XUIOBJ* owner, uint32_t messageId, void* data, uint32_t dataSize);
void ISSnd_SetSequencerMessageSender(ISSequencerMessageSender sender);
ISSequencerMessageSender ISSnd_GetSequencerMessageSender();

}  // namespace IStage
