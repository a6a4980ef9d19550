/*
 * Tells WAV, Ogg and MIDI files apart by their first bytes, and falls back on the name's extension
 * when those settle nothing or the file cannot be opened. Open hands the descriptor back with the
 * kind, and the caller must close it; Of closes it and keeps only the kind.
 */
#include "SoundFileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "TitleFile.h"

namespace {

// A RIFF header is 12 bytes: "RIFF", the length, "WAVE".
constexpr std::size_t kHeaderSize = 12;

}  // namespace

SoundFileKind::Opened SoundFileKind::Open(const std::string& path) {
  Opened opened;
  if (!path.empty() && TitleFile::Admit(path)) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Checking the open descriptor rather than the path ensures that the file tested is the one
    // read.
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      opened.fd = fd;
      unsigned char header[kHeaderSize] = {};
      // pread leaves the offset at 0, so whoever takes the descriptor still reads from the start.
      const ssize_t got = pread(fd, header, sizeof header, 0);
      opened.kind = OfBytes(header, got > 0 ? static_cast<std::size_t>(got) : 0);
    } else if (fd >= 0) {
      close(fd);
    }
  }
  if (opened.kind == eUnknown) opened.kind = OfName(path);
  return opened;
}

SoundFileKind::eKind SoundFileKind::Of(const std::string& path) {
  const Opened opened = Open(path);
  if (opened.fd >= 0) close(opened.fd);
  return opened.kind;
}

SoundFileKind::eKind SoundFileKind::OfBytes(const unsigned char* bytes, std::size_t size) {
  if (!bytes) return eUnknown;
  const auto starts = [&](std::size_t at, const char* magic) {
    const std::size_t length = std::strlen(magic);
    // The size test comes first, so a short header cannot match: "WAVE" at 8 needs all 12 bytes.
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
