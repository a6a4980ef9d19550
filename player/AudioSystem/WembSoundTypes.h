#pragma once

// Shared value types of the sound system: ids, result codes, sound types and
// the listener message codes.

namespace WembSound {

// Instance ids handed out by the sound system; -1 names no instance.
typedef int SFXInstID;
// Index of an effect in the loaded sound list; -1 names none.
typedef int SoundFXID;

enum HSndErr {
  kHSndPartOk = 1,  // some samples of a blend effect failed to start
  kHSndOk = 0,
  kHSndFail = -1,
  kHSndErrParams = -2,
  kHSndEmptyPointer = -3,
  kHSndNoFreeChannels = -4
};

enum eSoundType : int {
  eSoundType_Any = -1,  // lookups only
  eSoundType_Normal = 0,
  eSoundType_Music = 1,
  eSoundType_Speech = 2,
  eSoundType_Ambient = 3
};

enum eSoundPlayType : int { eSoundPlayType_Once = 0, eSoundPlayType_Loop = 1, eSoundPlayType_Repeat = 2 };

enum eSFXCallbackMsgType : int {
  eSFXCallback_Started = 1,
  eSFXCallback_Finished = 2,  // ended by itself or stopped
  eSFXCallback_Paused = 3,
  eSFXCallback_Resumed = 4
};

// What a buffer holds, told by its file name; also the hardware type of the
// channel that can play it.
enum eSoundSourceType : int {
  eSoundSourceType_Unknown = 0,
  eSoundSourceType_Ogg = 1,
  eSoundSourceType_Wav = 2,
  eSoundSourceType_Mid = 3
};

enum eSoundChannelHardwareType : int {
  eSoundChannelHardwareType_Stream = 1,  // compressed (ogg)
  eSoundChannelHardwareType_Sample = 2,  // sampled (wav)
  eSoundChannelHardwareType_Midi = 3
};

// The text of a result code; "unknown error" for codes outside HSndErr.
char const* SndErrorString(int code);

// One flag byte: for eSFXCallback_Finished, 1 = stopped on request.
struct WembSoundFXNotifyInfo {
  unsigned char stoppedOnRequest = 0;
};

}  // namespace WembSound
