#include "ZuliHost/AudioMixer.h"

#include <SDL.h>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Morvanta/Zuli/CAudioKio.h"
#include "Morvanta/Zuli/CAudioMessage.h"
#include "TitleFile.h"
#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DeviceStorage.h"
#include "ZuliHost/EventHub.h"
#include "ZuliHost/MidiRenderer.h"
#include "SoundFileKind.h"
#include "ZuliHost/QuietStandardError.h"
#include "ZuliHost/SoundFileStream.h"
#include "ZuliHost/SoundSamples.h"

namespace ZuliHost {

using namespace Morvanta::Zuli;

namespace {

// Longest sound file accepted: a broken header must not make us allocate gigabytes.
const sf_count_t kMaxSeconds = 20 * 60;
// Largest MIDI file read; the device's tunes are a few kilobytes.
const std::streamoff kMaxMidiBytes = 4 << 20;

// The whole of an open file; false when it is longer than `limit`.
bool ReadWhole(int fd, std::streamoff limit, std::string& bytes) {
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size < 0 || size > limit) return false;
  bytes.assign(static_cast<size_t>(size), '\0');
  for (off_t at = 0; at < size;) {
    const ssize_t got = pread(fd, &bytes[static_cast<size_t>(at)], static_cast<size_t>(size - at), at);
    if (got <= 0) return false;
    at += got;
  }
  return true;
}

// A MIDI file, from the descriptor its kind was read through (closed here).
std::shared_ptr<SoundSamples> LoadMidi(int fd) {
  std::string bytes;
  if (fd < 0) return nullptr;
  const bool read = ReadWhole(fd, kMaxMidiBytes, bytes);
  close(fd);
  if (!read) return nullptr;
  return MidiRenderer::Get().Start(bytes, DeviceStorage::Get().SoundFontPath(),
                                   static_cast<size_t>(kMaxSeconds) * AudioMixer::kRate);
}

}  // namespace

AudioMixer& AudioMixer::Get() {
  static AudioMixer mixer;
  return mixer;
}

bool AudioMixer::Open(const std::string& output, std::string& error) {
  Close();
  mLimiter.Reset();
  if (output == "sdl") {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (mDevice == 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(mDevice, 0);
  } else if (!output.empty()) {
    // Through the one atomic writer: replaced on Close, so a crash leaves no half file.
    std::string why;
    if (!mOutput.Open(output, kRate, kChannels, why)) {
      error = "cannot write " + output + ": " + why;
      return false;
    }
  }
  mClockStarted = false;
  mFramesMixed = 0;
  mFrameRemainderUs = 0;
  // Loaded now, off this thread, so that a MIDI sound needs no load in a frame.
  MidiRenderer::Get().Prepare(DeviceStorage::Get().SoundFontPath());
  return true;
}

void AudioMixer::Close(bool keep) {
  Sync();
  StopAll();
  if (mOutput.IsOpen()) mOutput.Close(keep);
  if (mDevice) {
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mDevice = 0;
  }
}

std::shared_ptr<SoundSamples> AudioMixer::Load(const std::string& path) {
  auto cached = mCache.find(path);
  if (cached != mCache.end())
    if (auto samples = cached->second.lock()) return samples;
  if (!TitleFile::Admit(path)) return nullptr;
  // Opened once: its kind is read and it is decoded through one descriptor.
  const SoundFileKind::Opened sound = SoundFileKind::Open(path);
  // The device plays MIDI files on its MIDI channel.
  if (sound.kind == SoundFileKind::eMidi) {
    auto result = LoadMidi(sound.fd);
    if (result)
      mCache[path] = result;
    else
      TitleFile::Report(path, "not a MIDI file the player reads");
    return result;
  }
  // A sound a title names that cannot be played is told once; the page goes
  // on without it.
  SF_INFO info{};
  SNDFILE* file = nullptr;
  if (sound.fd >= 0 && lseek(sound.fd, 0, SEEK_SET) == 0)
    file = sf_open_fd(sound.fd, SFM_READ, &info, SF_TRUE);  // the descriptor goes with the file or its refusal
  else if (sound.fd >= 0)
    close(sound.fd);
  // Refused or not opened: the path tells what the file is.
  if (!file) file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
      TitleFile::Report(path, std::string("not a sound file the player reads (") + sf_strerror(nullptr) + ")");
    else
      TitleFile::Missing(path);
    return nullptr;
  }
  if (!(info.channels > 0 && info.channels <= 8 && info.samplerate >= 1000 && info.samplerate <= 192000)) {
    TitleFile::Report(path, "a sound of " + std::to_string(info.channels) + " channels at " +
                                std::to_string(info.samplerate) + " Hz, which the player does not play");
  } else if (!(info.frames >= 0 && info.frames <= kMaxSeconds * info.samplerate)) {
    TitleFile::Report(path, "longer than " + std::to_string(kMaxSeconds / 60) + " minutes");
  } else if (info.frames == 0) {
    // A file cut after its header would play as silence, unsaid.
    TitleFile::Report(path, "holds no sound: it ends after its header");
  } else {
    // Decoded as it plays: a long voice costs its first frame no more than a short one.
    auto result = SoundFileStream::Open(file, info.channels, info.samplerate, static_cast<size_t>(info.frames));
    mCache[path] = result;
    return result;
  }
  sf_close(file);
  return nullptr;
}

unsigned long AudioMixer::Start(const std::string& path, int volume, int priority, int pan,
                                const IEventListener* listener, unsigned long payload, unsigned long flags) {
  Sync();
  auto samples = Load(path);
  if (!samples) return kInvalidAudioId;
  if (mVoices.size() >= kMaxVoices) {
    // Full: the new sound takes the place of the least important one, if any is below it.
    auto lowest = std::min_element(mVoices.begin(), mVoices.end(),
                                   [](const auto& a, const auto& b) { return a.second.priority < b.second.priority; });
    if (lowest->second.priority >= priority) return kInvalidAudioId;
    Stop(lowest->first);
  }
  Voice voice;
  voice.samples = samples;
  voice.volume = std::clamp(volume, 0, 100);
  voice.pan = std::clamp(pan, -100, 100);
  voice.priority = priority;
  voice.listener = listener;
  voice.flags = flags;
  voice.payload = payload;
  if (flags & kAudioFlagLoop) voice.loopsLeft = payload;
  if ((flags & kAudioFlagTimeEvents) && payload > 0) voice.nextTimeEventMs = payload;
  const unsigned long id = mNextId++;
  if (mNextId == kInvalidAudioId) mNextId = 1;
  mVoices[id] = voice;
  return id;
}

AudioMixer::Voice* AudioMixer::Find(unsigned long id) {
  auto it = mVoices.find(id);
  return it == mVoices.end() ? nullptr : &it->second;
}

size_t AudioMixer::FramesAhead() const {
  return mDevice ? SDL_GetQueuedAudioSize(mDevice) / (kChannels * sizeof(float)) : 0;
}

void AudioMixer::Stop(unsigned long id) { mVoices.erase(id); }

void AudioMixer::StopAll() { mVoices.clear(); }

void AudioMixer::DecodeAll() {
  for (auto& entry : mVoices) entry.second.samples->Ready(static_cast<size_t>(-1));
}

void AudioMixer::HoldAll() {
  for (auto& entry : mVoices) entry.second.held = true;
}

void AudioMixer::ReleaseAll() {
  for (auto& entry : mVoices) entry.second.held = false;
}

uint32_t AudioMixer::PositionMs(unsigned long id) {
  const Voice* v = Find(id);
  return v ? static_cast<uint32_t>(v->frame * 1000 / kRate) : 0;
}

void AudioMixer::SeekMs(unsigned long id, uint32_t ms) {
  Voice* v = Find(id);
  if (!v) return;
  // Rounded up, so that the position read back is the one asked for.
  const size_t frame = static_cast<size_t>((static_cast<uint64_t>(ms) * kRate + 999) / 1000);
  v->frame = std::min(frame, v->samples->Ready(frame));
}

void AudioMixer::Finish(unsigned long id, Voice& voice) {
  if (voice.listener && (voice.flags & (kAudioFlagCompletion | kAudioFlagTimeEvents))) {
    tAudioMsgTimeEvent data{id, static_cast<uint32_t>(voice.playedFrames * 1000 / kRate), voice.payload};
    EventHub::Get().PostTo(voice.listener, CAudioMessage(kAudioCompletedEvent, data));
  }
}

void AudioMixer::Sync() {
  const uint64_t now = DeviceClock::Get().NowUs();
  if (!mClockStarted) {
    mClockStarted = true;
    mLastUs = now;
    return;
  }
  if (now <= mLastUs) return;
  // Frames due: elapsed x rate, carrying the fraction so no time is lost.
  const uint64_t scaled = (now - mLastUs) * kRate + mFrameRemainderUs;
  mLastUs = now;
  size_t frames = static_cast<size_t>(scaled / 1000000u);
  mFrameRemainderUs = scaled % 1000000u;
  // After a long gap (a debugger stop) do not mix minutes of sound at once.
  frames = std::min<size_t>(frames, kRate * 2);
  if (frames > 0) Mix(frames);
}

void AudioMixer::Mix(size_t frames) {
  if (mVoices.empty() && !mOutput.IsOpen() && !mDevice) {
    mFramesMixed += frames;  // silence to nowhere: only the time passes
    return;
  }
  mMixBuffer.assign(frames * kChannels, 0.0f);
  const float master = mMasterVolume / 100.0f;
  std::vector<unsigned long> ended;
  if (!mSystemPaused) {
    for (auto& entry : mVoices) {
      Voice& v = entry.second;
      if (v.paused || v.held) continue;
      const float gain = master * v.volume / 100.0f;
      const float left = gain * std::min(1.0f, 1.0f - v.pan / 100.0f);
      const float right = gain * std::min(1.0f, 1.0f + v.pan / 100.0f);
      SoundSamples& s = *v.samples;
      size_t out = 0;
      while (out < frames) {
        // Below the sound's end, its frames up to the end of this mix are there.
        const size_t ready = s.Ready(v.frame + (frames - out));
        if (v.frame >= ready) {
          if (v.loopsLeft > 0 && ready > 0) {
            if (v.loopsLeft != kAudioLoopForever) --v.loopsLeft;
            v.frame = 0;
            continue;
          }
          ended.push_back(entry.first);
          break;
        }
        size_t run = 0;
        const float* from = s.At(v.frame, run);
        const size_t n = std::min({frames - out, ready - v.frame, run});
        for (size_t i = 0; i < n; ++i) {
          mMixBuffer[(out + i) * 2] += from[i * 2] * left;
          mMixBuffer[(out + i) * 2 + 1] += from[i * 2 + 1] * right;
        }
        v.frame += n;
        out += n;
        v.playedFrames += n;
      }
      if ((v.flags & kAudioFlagTimeEvents) && v.listener && v.payload > 0) {
        const uint64_t playedMs = v.playedFrames * 1000 / kRate;
        while (v.nextTimeEventMs <= playedMs) {
          tAudioMsgTimeEvent data{entry.first, static_cast<uint32_t>(v.nextTimeEventMs), v.payload};
          EventHub::Get().PostTo(v.listener, CAudioMessage(kAudioTimeEvent, data));
          v.nextTimeEventMs += v.payload;
        }
      }
    }
  }
  for (unsigned long id : ended) {
    Finish(id, mVoices[id]);
    mVoices.erase(id);
  }
  mLimiter.Apply(mMixBuffer.data(), frames);
  if (mOutput.IsOpen()) mOutput.WriteFloat(mMixBuffer.data(), frames);
  if (mDevice) {
    // The speakers play the queue in order, so sound mixed late (after a
    // frame that stalled) would leave all that follows as late, stall upon
    // stall, and the words lit ahead of the voice. Only what still fits in
    // the speakers' lead is queued: the rest should have played during the
    // stall, when the speakers fell silent.
    const size_t queued = FramesAhead();
    const size_t room = queued < kMostAhead ? kMostAhead - queued : 0;
    const size_t keep = std::min(frames, room);
    SDL_QueueAudio(mDevice, mMixBuffer.data() + (frames - keep) * kChannels,
                   static_cast<Uint32>(keep * kChannels * sizeof(float)));
  }
  mFramesMixed += frames;
}

}  // namespace ZuliHost
