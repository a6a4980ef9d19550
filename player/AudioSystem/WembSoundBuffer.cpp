/*
 * Maps the file kind that SoundFileKind finds to a source type. A null path or any other kind
 * gives Unknown, for which the sound bank makes no buffer.
 */
#include "AudioSystem/WembSoundBuffer.h"

#include "SoundFileKind.h"

namespace WembSound {

eSoundSourceType WembSoundBuffer::sourceTypeOf(const char* path) {
  if (!path) return eSoundSourceType_Unknown;
  switch (SoundFileKind::Of(path)) {
    case SoundFileKind::eWav:
      return eSoundSourceType_Wav;
    case SoundFileKind::eOgg:
      return eSoundSourceType_Ogg;
    case SoundFileKind::eMidi:
      return eSoundSourceType_Mid;
    default:
      return eSoundSourceType_Unknown;
  }
}

}  // namespace WembSound
