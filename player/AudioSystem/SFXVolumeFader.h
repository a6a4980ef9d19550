#pragma once

namespace WembSound {

// The global volume of one sound type and its running linear fade.
struct SFXVolumeFader {
  int volume = 255;   // the type's set volume, 0..255
  int current = 255;  // the level applied to the type's channels now
  int target = 0;
  int start = 0;
  int duration = 100;   // ms
  int remaining = 100;  // ms
  int fading = 0;
  int stopAtEnd = 0;  // stop every instance of the type when the fade ends
};

}  // namespace WembSound
