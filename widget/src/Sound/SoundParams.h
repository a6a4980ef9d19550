#pragma once

// What one play of a sound file is started with; a cue's walk fills it.
struct SoundParams {
  int loopCount = 0;  // 0 once, -1 for ever, n > 0 n more times
  int volume = 100;   // 0..100
  int pan = 0;        // handed to the platform as a signed byte
};
