#include "SoundFileKind.h"

#include <cctype>
#include <cstring>
#include <fstream>

#include "TitleFile.h"

namespace {

// A RIFF header is 12 bytes: "RIFF", the length, "WAVE".
constexpr std::size_t kHeaderSize = 12;

}  // namespace

SoundFileKind::eKind SoundFileKind::Of(const std::string& path) {
  if (!path.empty() && TitleFile::Admit(path)) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[kHeaderSize] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const eKind kind = OfBytes(header, static_cast<std::size_t>(in.gcount()));
    if (kind != eUnknown) return kind;
  }
  return OfName(path);
}

SoundFileKind::eKind SoundFileKind::OfBytes(const unsigned char* bytes, std::size_t size) {
  if (!bytes) return eUnknown;
  const auto starts = [&](std::size_t at, const char* magic) {
    const std::size_t length = std::strlen(magic);
    return size >= at + length && std::memcmp(bytes + at, magic, length) == 0;
  };
  if (starts(0, "RIFF") && starts(8, "WAVE")) return eWav;
  if (starts(0, "OggS")) return eOgg;
  if (starts(0, "MThd")) return eMidi;
  return eUnknown;
}

SoundFileKind::eKind SoundFileKind::OfName(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // The dot must follow a name: ".ogg" and "Sound/.ogg" have none.
  if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot <= slash + 1)) return eUnknown;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "wav" || extension == "wave") return eWav;
  if (extension == "ogg" || extension == "oga") return eOgg;
  if (extension == "mid" || extension == "midi") return eMidi;
  return eUnknown;
}
