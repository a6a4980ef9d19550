#include "SoundFileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <mutex>

#include "TitleFile.h"

namespace {

// A RIFF header is 12 bytes: "RIFF", the length, "WAVE".
constexpr std::size_t kHeaderSize = 12;

// The file whose kind was read last, kept open for the play that follows.
struct HeldFile {
  std::string path;
  int fd = -1;
  struct stat info {};
};
std::mutex gHeldMutex;
HeldFile gHeld;

void Drop(HeldFile& held) {
  if (held.fd >= 0) close(held.fd);
  held = HeldFile();
}

// Whether the held file is still what `path` names: the same file, neither
// replaced nor written since it was opened.
bool StillNamed(const HeldFile& held, const std::string& path) {
  struct stat now {};
  return held.fd >= 0 && held.path == path && stat(path.c_str(), &now) == 0 && now.st_dev == held.info.st_dev &&
         now.st_ino == held.info.st_ino && now.st_size == held.info.st_size &&
         now.st_mtim.tv_sec == held.info.st_mtim.tv_sec && now.st_mtim.tv_nsec == held.info.st_mtim.tv_nsec;
}

}  // namespace

SoundFileKind::eKind SoundFileKind::Of(const std::string& path) {
  if (!path.empty() && TitleFile::Admit(path)) {
    std::lock_guard<std::mutex> lock(gHeldMutex);
    if (!StillNamed(gHeld, path)) {
      Drop(gHeld);
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0 && fstat(fd, &gHeld.info) == 0 && S_ISREG(gHeld.info.st_mode)) {
        gHeld.fd = fd;
        gHeld.path = path;
      } else if (fd >= 0) {
        close(fd);
      }
    }
    if (gHeld.fd >= 0) {
      unsigned char header[kHeaderSize] = {};
      const ssize_t got = pread(gHeld.fd, header, sizeof header, 0);
      const eKind kind = OfBytes(header, got > 0 ? static_cast<std::size_t>(got) : 0);
      if (kind != eUnknown) return kind;
    }
  }
  return OfName(path);
}

int SoundFileKind::TakeOpenFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(gHeldMutex);
  if (!StillNamed(gHeld, path)) return -1;
  const int fd = gHeld.fd;
  gHeld = HeldFile();
  return fd;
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
