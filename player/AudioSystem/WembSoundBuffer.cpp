#include "AudioSystem/WembSoundBuffer.h"

#include <cctype>
#include <cstring>

namespace WembSound {

eSoundSourceType WembSoundBuffer::getSourceTypeFromName(const char* path) {
  // Shorter than "x.wav": no room for a name and an extension.
  const std::size_t kMinLength = 5;
  if (!path) return eSoundSourceType_Unknown;
  const std::size_t length = std::strlen(path);
  if (length < kMinLength) return eSoundSourceType_Unknown;
  char extension[4] = {};
  for (int i = 0; i < 3; ++i)
    extension[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[length - 3 + i])));
  if (std::strcmp(extension, "wav") == 0) return eSoundSourceType_Wav;
  if (std::strcmp(extension, "ogg") == 0) return eSoundSourceType_Ogg;
  if (std::strcmp(extension, "mid") == 0) return eSoundSourceType_Mid;
  return eSoundSourceType_Unknown;
}

}  // namespace WembSound
