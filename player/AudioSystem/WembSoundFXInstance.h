#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "AudioSystem/PlayParams.h"
#include "AudioSystem/WembSoundTypes.h"

namespace WembSound {

class WembSoundBuffer;
class WembSoundFXListener;

// One live sound: an effect of the sound list or one file played by name.
// Channels are named by their use ids, so a channel's later use is never
// taken for this instance's own.
class WembSoundFXInstance {
 public:
  static constexpr int kMaxChannels = 10;

  WembSoundFXInstance() { reset(); }

  // Back to a free record; the caller has already returned a pooled buffer.
  void reset();
  void heapCopySfxFileName(const char* path, const PlayParams* params);
  void heapFreeSfxFileName();

  bool isFree() const { return id == -1; }
  // The number of channel ids before the first -1.
  int channelIdCount() const;
  void appendChannelId(int useId);
  void removeChannelIdAt(int position);

  SoundFXID fxId;
  WembSoundBuffer* buffer;  // a play by file name's pooled buffer
  std::optional<std::string> sfxFileName;
  std::optional<PlayParams> playParams;
  SFXInstID id;
  int channelIds[kMaxChannels];
  int16_t maxDist, minDist, x, y;
  void* userData;
  WembSoundFXListener* listener;
  unsigned channelNum : 5;
  unsigned positionChanged : 1;
  unsigned is3D : 1;
  unsigned loop : 1;
  unsigned firstPositionUpdate : 1;
  unsigned soundType : 2;
  unsigned stopping : 1;
};

}  // namespace WembSound
