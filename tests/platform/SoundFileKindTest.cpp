/*
 * Checks how the kind of a sound file is found: from its first bytes when they are recognised,
 * else from its name's extension in upper or lower case. Cases without bytes name files that are
 * not there, which leaves only the name to go by; the others are written to a temporary folder
 * first. The second test counts the process's open descriptors around the calls to tell a query,
 * which must close what it opened, from Open, which hands a descriptor to its caller.
 */
#include "SoundFileKind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

// The first bytes of each kind, as a real file starts.
const std::string kWavBytes = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
// The length is given because the bytes include zeros; without it the string would end after the
// first 4 of its 8 bytes.
const std::string kOggBytes = std::string("OggS\x00\x02\x00\x00", 8);
const std::string kMidiBytes = std::string("MThd\x00\x00\x00\x06", 8);

TEST(SoundFileKind, TheFirstBytesDecideThenTheExtensionInAnyCase) {
  TempFolder dir;
  // Only the last extension counts, so a.ogg.txt is unknown, and a name that is nothing but a dot
  // and an extension has none.
  struct Case {
    const char* name;
    std::string bytes;  // "": no such file
    SoundFileKind::eKind kind;
  } const cases[] = {
      {"a.wav", "", SoundFileKind::eWav},
      {"a.ogg", "", SoundFileKind::eOgg},
      {"a.mid", "", SoundFileKind::eMidi},
      {"a.wave", "", SoundFileKind::eWav},
      {"a.midi", "", SoundFileKind::eMidi},
      {"a.oga", "", SoundFileKind::eOgg},
      {"Sound/A.WAV", "", SoundFileKind::eWav},
      {"A.MIDI", "", SoundFileKind::eMidi},
      {"a.OgG", "", SoundFileKind::eOgg},
      {"a.mp3", "", SoundFileKind::eUnknown},
      {"a.ogg.txt", "", SoundFileKind::eUnknown},
      {".ogg", "", SoundFileKind::eUnknown},
      {"Sound/.wav", "", SoundFileKind::eUnknown},
      {"xxwav", "", SoundFileKind::eUnknown},
      {"", "", SoundFileKind::eUnknown},
      // By content first, whatever the name says.
      {"wav-named.ogg", kWavBytes, SoundFileKind::eWav},
      {"midi-named.wav", kMidiBytes, SoundFileKind::eMidi},
      {"ogg-named.MID", kOggBytes, SoundFileKind::eOgg},
      {"ogg-without-extension", kOggBytes, SoundFileKind::eOgg},
      // Bytes of no kind, or too few, leave it to the name.
      {"junk.wav", "not a sound", SoundFileKind::eWav},
      {"short.ogg", "RIF", SoundFileKind::eOgg},
      {"riff-not-wave.mid",
       std::string("RIFF\x24\x00\x00\x00"
                   "AVI ",
                   12),
       SoundFileKind::eMidi},
      {"junk.txt", "OggT", SoundFileKind::eUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = c.name;
    if (!c.bytes.empty()) {
      path = dir / c.name;
      // The temporary stream closes at the end of this statement, so the bytes are in the file
      // before it is examined.
      std::ofstream(path, std::ios::binary) << c.bytes;
    }
    EXPECT_EQ(c.kind, SoundFileKind::Of(path));
  }
}

}  // namespace

namespace {

// The first bytes an open descriptor reads.
std::string Head(int fd) {
  // pread takes its own offset, so the result does not depend on where the descriptor's position
  // was left.
  char bytes[4] = {};
  return pread(fd, bytes, sizeof bytes, 0) == 4 ? std::string(bytes, 4) : std::string();
}

// The descriptors this process holds.
size_t OpenFiles() {
  size_t n = 0;
  // The iterator's own descriptor may be listed too, but equally in each count, so comparing
  // counts still works.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(SoundFileKind, AKindCheckLeavesNothingOpenAndOpenHandsOnTheFileItRead) {
  TempFolder dir;
  const std::string tune = dir / "tune.wav", missing = dir / "missing.ogg";
  std::ofstream(tune, std::ios::binary) << kMidiBytes;

  const size_t before = OpenFiles();
  EXPECT_EQ(SoundFileKind::Of(tune), SoundFileKind::eMidi);
  EXPECT_EQ(SoundFileKind::Of(missing), SoundFileKind::eOgg);
  EXPECT_EQ(before, OpenFiles()) << "a query keeps no file open";

  const SoundFileKind::Opened opened = SoundFileKind::Open(tune);
  EXPECT_EQ(opened.kind, SoundFileKind::eMidi);
  ASSERT_GE(opened.fd, 0);
  EXPECT_EQ(Head(opened.fd), "MThd");
  // The descriptor is the caller's to close; left open, it would make the final count one too
  // high.
  close(opened.fd);
  const SoundFileKind::Opened none = SoundFileKind::Open(missing);
  EXPECT_EQ(none.kind, SoundFileKind::eOgg) << "by its name";
  EXPECT_EQ(none.fd, -1);
  // Linux lets a folder be opened for reading, so a successful open alone does not prove a regular
  // file.
  EXPECT_EQ(SoundFileKind::Open(dir.Path()).fd, -1) << "a folder is no sound file";
  EXPECT_EQ(before, OpenFiles());
}

}  // namespace
