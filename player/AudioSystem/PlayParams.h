#pragma once

namespace WembSound {

// The request for one play; nine ints in this order, as state blocks keep them.
struct PlayParams {
  int playType = 0;      // eSoundPlayType
  int volume = 128;      // 0..255
  int priority = 128;    // 0..255; 255: the channel is never taken over
  int pan = 0;           // -128 left .. 128 right
  int loopCount = 0;     // plays of a repeat
  int soundType = 0;     // eSoundType 0..3
  int is3D = 0;          // starts silent until a listener position is applied
  int restorable = 1;    // 0: not replayed when a captured state is applied
  int hardwareSync = 0;  // time and completion events go to the sync listener
};

}  // namespace WembSound
