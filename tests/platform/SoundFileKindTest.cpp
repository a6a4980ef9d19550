#include "SoundFileKind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace {

// The first bytes of each kind, as a real file starts.
const std::string kWavBytes = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
const std::string kOggBytes = std::string("OggS\x00\x02\x00\x00", 8);
const std::string kMidiBytes = std::string("MThd\x00\x00\x00\x06", 8);

TEST(SoundFileKind, TheFirstBytesDecideThenTheExtensionInAnyCase) {
  TempFolder dir;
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
      std::ofstream(path, std::ios::binary) << c.bytes;
    }
    EXPECT_EQ(c.kind, SoundFileKind::Of(path));
  }
}

}  // namespace

namespace {

// The first bytes an open descriptor reads.
std::string Head(int fd) {
  char bytes[4] = {};
  return pread(fd, bytes, sizeof bytes, 0) == 4 ? std::string(bytes, 4) : std::string();
}

TEST(SoundFileKind, TheFileAKindCheckOpenedIsHandedOnOnceAndOnlyWhileUnchanged) {
  TempFolder dir;
  const std::string tune = dir / "tune.mid", voice = dir / "voice.wav";
  std::ofstream(tune, std::ios::binary) << kMidiBytes;
  std::ofstream(voice, std::ios::binary) << kWavBytes;

  ASSERT_EQ(SoundFileKind::Of(tune), SoundFileKind::eMidi);
  EXPECT_EQ(SoundFileKind::TakeOpenFile(voice), -1) << "not the file checked";
  const int fd = SoundFileKind::TakeOpenFile(tune);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Head(fd), "MThd");
  close(fd);
  EXPECT_EQ(SoundFileKind::TakeOpenFile(tune), -1) << "handed on once";

  // Replaced after its check, the file is opened afresh by whoever plays it.
  ASSERT_EQ(SoundFileKind::Of(voice), SoundFileKind::eWav);
  std::ofstream(voice + ".new", std::ios::binary) << kOggBytes;
  std::rename((voice + ".new").c_str(), voice.c_str());
  EXPECT_EQ(SoundFileKind::TakeOpenFile(voice), -1);
  EXPECT_EQ(SoundFileKind::Of(voice), SoundFileKind::eOgg) << "the new file's bytes, not the held one's";
}

}  // namespace
