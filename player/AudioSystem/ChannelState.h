#pragma once
#include "AudioSystem/PlayParams.h"

namespace WembSound {

// A snapshot of one channel, as a state block keeps it.
struct ChannelState {
  int channelIndex = -1;  // the channel's table index; -1 for an empty slot
  int useId = -1;
  int playType = 0;  // applied
  int volume = 0;
  int priority = 0;
  int pan = 0;
  int paused = 0;  // 1 when the channel is not playing
  int dirty = 0;
  int reserved = 0;
  int loop = 0;
  PlayParams requested;
};

}  // namespace WembSound
