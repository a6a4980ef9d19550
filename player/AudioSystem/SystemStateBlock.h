#pragma once
#include "AudioSystem/ChannelState.h"
#include "AudioSystem/SFXVolumeFader.h"
#include "AudioSystem/WembSoundFXInstance.h"

namespace WembSound {

// A snapshot of what sounds, taken by WembSoundSystem::capture and brought
// back by apply. Instance copies own their path and request, never a buffer.
struct SystemStateBlock {
  static constexpr int kChannels = 20;
  static constexpr int kInstances = 32;
  static constexpr int kFaders = 4;
  static constexpr unsigned kUserAreaSize = 32;

  // Mask bits: the sound types held (1 << type), then the two options.
  static constexpr unsigned kMaskNormal = 1;
  static constexpr unsigned kMaskMusic = 2;
  static constexpr unsigned kMaskSpeech = 4;
  static constexpr unsigned kMaskAmbient = 8;
  static constexpr unsigned kMaskKeepUserData = 16;
  static constexpr unsigned kMaskFaders = 32;

  unsigned mask = 0;
  ChannelState channels[kChannels];
  WembSoundFXInstance instances[kInstances];
  SFXVolumeFader faders[kFaders];
  unsigned char userArea[kUserAreaSize] = {};
  unsigned userSize = 0;

  static bool selects(unsigned mask, int type) { return type >= 0 && type < kFaders && (mask & (1u << type)); }
};

}  // namespace WembSound
