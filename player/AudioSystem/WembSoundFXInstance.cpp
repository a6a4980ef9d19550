/*
 * Resets and edits the record of one live sound, whose channel ids sit packed at the front of a
 * fixed array and end at the first -1 or at the array's full length.
 */
#include "AudioSystem/WembSoundFXInstance.h"

namespace WembSound {

void WembSoundFXInstance::reset() {
  fxId = -1;
  buffer = nullptr;
  heapFreeSfxFileName();
  id = -1;
  for (int& channel : channelIds) channel = -1;
  maxDist = minDist = x = y = 0;
  userData = nullptr;
  listener = nullptr;
  channelNum = 0;
  positionChanged = 0;
  is3D = 0;
  loop = 0;
  firstPositionUpdate = 0;
  soundType = 0;
  stopping = 0;
}

void WembSoundFXInstance::heapCopySfxFileName(const char* path, const PlayParams* params) {
  heapFreeSfxFileName();
  if (path) sfxFileName = path;
  if (params) playParams = *params;
}

void WembSoundFXInstance::heapFreeSfxFileName() {
  sfxFileName.reset();
  playParams.reset();
}

int WembSoundFXInstance::channelIdCount() const {
  int count = 0;
  while (count < kMaxChannels && channelIds[count] != -1) ++count;
  return count;
}

// A full list drops the new id. Otherwise the id takes the place of the first -1 and the end mark
// moves one on.
void WembSoundFXInstance::appendChannelId(int useId) {
  const int count = channelIdCount();
  if (count == kMaxChannels) return;
  channelIds[count] = useId;
  if (count + 1 < kMaxChannels) channelIds[count + 1] = -1;
}

// Closes the gap: 5, 7, 9, -1 without position 1 becomes 5, 9, -1.
void WembSoundFXInstance::removeChannelIdAt(int position) {
  for (int i = position; i + 1 < kMaxChannels; ++i) channelIds[i] = channelIds[i + 1];
  channelIds[kMaxChannels - 1] = -1;
}

}  // namespace WembSound
