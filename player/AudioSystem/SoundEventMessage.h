#pragma once

namespace WembSound {

// What a channel tells its event callback; only the type is filled.
struct SoundEventMessage {
  enum Type {
    kEnded = 4,  // ended or stopped
    kPaused = 5,
    kResumed = 6
  };
  int type = 0;
};

}  // namespace WembSound
