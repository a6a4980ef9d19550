#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZuliHost/OutputLimiter.h"
#include "ZuliHost/SoundFileWriter.h"

namespace Morvanta {
namespace Zuli {
class IEventListener;
}
}  // namespace Morvanta

namespace ZuliHost {

class SoundSamples;

// The device's one sound mixer. It mixes on the application's thread, as far
// as the device clock has moved, into the sound output: an SDL audio device,
// a WAV file, or nowhere. Sounds therefore end on the device clock. Each
// file is decoded once, as it plays (a MIDI file rendered), and shared while
// it plays.
class AudioMixer {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr size_t kMaxVoices = 32;
  // The most sound queued for the speakers ahead of what they play: 100 ms.
  static constexpr size_t kMostAhead = kRate / 10;

  struct Voice {
    std::shared_ptr<SoundSamples> samples;
    size_t frame = 0;  // next frame to play
    int volume = 100;  // 0..100
    int pan = 0;       // -100..100
    int priority = 128;
    bool paused = false;
    bool held = false;  // paused by PauseAll, which holds only the sounds of that moment
    unsigned long loopsLeft = 0;
    const Morvanta::Zuli::IEventListener* listener = nullptr;
    unsigned long flags = 0;
    unsigned long payload = 0;
    uint64_t playedFrames = 0;
    uint64_t nextTimeEventMs = 0;
  };

  static AudioMixer& Get();

  // Where the sound goes: "sdl" for the audio device, a file path for a WAV
  // file, "" for nowhere. Mixing starts at the current device clock.
  bool Open(const std::string& output, std::string& error);
  // A WAV file takes its name only here, whole; a run that never started
  // (`keep` false) leaves none, and no part of one.
  void Close(bool keep = true);

  unsigned long Start(const std::string& path, int volume, int priority, int pan,
                      const Morvanta::Zuli::IEventListener* listener, unsigned long payload, unsigned long flags);
  // Mixes up to the current device clock; ended sounds are removed and their listeners told.
  void Sync();
  Voice* Find(unsigned long id);
  void Stop(unsigned long id);
  void StopAll();
  void SetPaused(bool paused) { mSystemPaused = paused; }
  // Holds every sound playing now; sounds started later play on.
  void HoldAll();
  void ReleaseAll();
  // Position of a sound in its file, in milliseconds (0 for no sound).
  uint32_t PositionMs(unsigned long id);
  // Moves a sound to a position in its file; past its end it ends at the next mix.
  void SeekMs(unsigned long id, uint32_t ms);
  void SetMasterVolume(int volume) { mMasterVolume = volume; }
  int MasterVolume() const { return mMasterVolume; }
  size_t VoiceCount() const { return mVoices.size(); }
  // Has every sound playing decoded (or rendered) to its end, on the calling
  // thread: for benchmarks that time the mixing alone.
  void DecodeAll();
  // Frames mixed since Open (for tests).
  uint64_t FramesMixed() const { return mFramesMixed; }
  // Frames queued for the speakers and not yet played (0 without them).
  size_t FramesAhead() const;

 private:
  AudioMixer() = default;
  std::shared_ptr<SoundSamples> Load(const std::string& path);
  void Mix(size_t frames);
  void Finish(unsigned long id, Voice& voice);

  std::map<unsigned long, Voice> mVoices;
  std::map<std::string, std::weak_ptr<SoundSamples>> mCache;
  unsigned long mNextId = 1;
  int mMasterVolume = 100;
  bool mSystemPaused = false;
  uint64_t mLastUs = 0;
  bool mClockStarted = false;
  uint64_t mFramesMixed = 0;
  uint64_t mFrameRemainderUs = 0;  // microseconds x kRate not yet mixed
  SoundFileWriter mOutput;         // the mix's file, headless
  uint32_t mDevice = 0;            // SDL_AudioDeviceID
  std::vector<float> mMixBuffer;
  OutputLimiter mLimiter{kRate};
};

}  // namespace ZuliHost
