/*
 * Records one mono 16-bit WAV take at a time, paced by the device clock rather than by the sound
 * source. Start opens the file and picks the source: the SDL capture device, a sound file standing
 * in for the microphone, or silence. Sync turns the time since the last call into a number of
 * frames and Append writes them; Pause, Resume and Stop sync first, so each change falls at the
 * right point of the take. Errors gather in mError, which a new take resets.
 */
#include "ZuliHost/AudioCapture.h"

#include <SDL.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ZuliHost/DeviceClock.h"
#include "ZuliHost/DevicePath.h"
#include "ZuliHost/FailedWrites.h"
#include "ZuliHost/QuietStandardError.h"

namespace ZuliHost {

namespace {

const sf_count_t kMaxInputSeconds = 10 * 60;

// The file as mono at the capture rate.
std::vector<float> ReadMono(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  std::vector<float> mono;
  if (!file) {
    std::fprintf(stderr, "microphone: cannot read %s\n", path.c_str());
    return mono;
  }
  // A file outside these bounds leaves the result empty, so the take gets silence. The length cap
  // also bounds the allocation below.
  if (info.channels > 0 && info.channels <= 8 && info.samplerate >= 1000 && info.samplerate <= 192000 &&
      info.frames > 0 && info.frames <= kMaxInputSeconds * info.samplerate) {
    std::vector<float> raw(static_cast<size_t>(info.frames) * info.channels);
    const sf_count_t got = std::max<sf_count_t>(sf_readf_float(file, raw.data(), info.frames), 0);
    const double step = static_cast<double>(info.samplerate) / AudioCapture::kRate;
    // Resamples by picking the frame at or before each position, without interpolation: a step of
    // 2 keeps every second frame, a step of 0.5 uses each twice.
    for (double at = 0; at < got; at += step) {
      const size_t i = static_cast<size_t>(at);
      float sum = 0;
      for (int c = 0; c < info.channels; ++c) sum += raw[i * info.channels + c];
      mono.push_back(sum / info.channels);
    }
  }
  sf_close(file);
  return mono;
}

}  // namespace

bool AudioCapture::CheckSourceFile(const std::string& path, std::string& error) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    error = errno == ENOENT ? "no such file" : std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "is not a file";
    return false;
  }
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = "is not a WAV file";
    return false;
  }
  sf_close(file);
  // libsndfile opens many formats, so a successful open is not proof of WAV; the mask drops the
  // sample encoding and leaves the container type.
  const int major = info.format & SF_FORMAT_TYPEMASK;
  if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
    error = "is not a WAV file";
    return false;
  }
  return true;
}

AudioCapture& AudioCapture::Get() {
  static AudioCapture capture;
  return capture;
}

uint32_t AudioCapture::Start(const std::string& path) {
  // Returns before mError is cleared, so a refused second start does not wipe the error of the
  // running take.
  if (mHandle != 0) return 0;
  mError = 0;
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // A take goes where the recorder names it only through the device
  // folder's jail, and never over what is not a take it could read.
  std::string why;
  if (FailedWrites::Kept(path) || !DevicePath::MayReplace(path, why)) {
    if (!why.empty()) FailedWrites::Refuse(path, why);
    mError = EPERM;
    return 0;
  }
  errno = 0;
  const int fd = DevicePath::Open(path, O_RDWR | O_CREAT | O_TRUNC, 0644, why);
  if (fd < 0) {
    mError = errno != 0 ? errno : EIO;
    // A full disk, a spent quota or a missing folder is reported through mError alone, not
    // recorded as a refusal of the path.
    if (mError != ENOSPC && mError != EDQUOT && mError != ENOENT && !why.empty()) FailedWrites::Refuse(path, why);
    return 0;
  }
  // SF_TRUE hands the descriptor to libsndfile, so sf_close closes it too.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!file) {
    mError = errno != 0 ? errno : EIO;  // the descriptor went with the failed open
    return 0;
  }
  mFile = file;
  mInput.clear();
  mInputAt = 0;
  if (mSource == "sdl") {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      SDL_AudioSpec want{}, have{};
      want.freq = kRate;
      want.format = AUDIO_F32SYS;
      want.channels = 1;
      want.samples = 1024;
      mDevice = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
      if (mDevice)
        SDL_PauseAudioDevice(mDevice, 0);
      else
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  } else if (!mSource.empty()) {
    mInput = ReadMono(mSource);
  }
  // A take of silence reported as a recording would fool whoever listens.
  if (mSource.empty())
    std::fprintf(stderr, "zuli-host: no microphone input (--mic FILE gives one): the take is silence\n");
  else if (mSource == "sdl" && !mDevice)
    std::fprintf(stderr, "zuli-host: the sound card records nothing: the take is silence\n");
  // Handle 0 means no take, so the counter skips it when it wraps.
  mHandle = mNextHandle++;
  if (mNextHandle == 0) mNextHandle = 1;
  mPaused = false;
  mLastUs = DeviceClock::Get().NowUs();
  mRemainder = 0;
  return mHandle;
}

void AudioCapture::Append(size_t frames) {
  std::vector<float> block(frames, 0.0f);
  if (mDevice) {
    const Uint32 got = SDL_DequeueAudio(mDevice, block.data(), static_cast<Uint32>(frames * sizeof(float)));
    // The device may have queued less than was asked for; the block shrinks to what came, with no
    // silence added. The file source below instead keeps the zeros past its end.
    block.resize(got / sizeof(float));
  } else if (mInputAt < mInput.size()) {
    const size_t n = std::min(frames, mInput.size() - mInputAt);
    std::copy(mInput.begin() + mInputAt, mInput.begin() + mInputAt + n, block.begin());
    mInputAt += n;
  }
  // A full device fails a write: the file keeps what it holds and takes no more.
  if (block.empty() || mError != 0) return;
  errno = 0;
  if (sf_writef_float(static_cast<SNDFILE*>(mFile), block.data(), static_cast<sf_count_t>(block.size())) !=
      static_cast<sf_count_t>(block.size()))
    mError = errno != 0 ? errno : EIO;
}

void AudioCapture::Sync() {
  if (mHandle == 0) return;
  const uint64_t now = DeviceClock::Get().NowUs();
  if (now <= mLastUs) return;
  // Carries the fraction of a frame in millionths. At 16000 Hz, say, 100 us gives 1600000: one
  // frame now and 600000 kept for the next call. A gap adds at most two seconds of sound; the rest
  // is dropped, as mLastUs has already moved on.
  const uint64_t scaled = (now - mLastUs) * kRate + mRemainder;
  mLastUs = now;
  mRemainder = scaled % 1000000u;
  // A pause stops the recording, not the clock.
  if (!mPaused)
    Append(static_cast<size_t>(std::min<uint64_t>(scaled / 1000000u, kRate * 2)));
  else if (mDevice)
    SDL_ClearQueuedAudio(mDevice);
}

bool AudioCapture::Pause(uint32_t handle) {
  if (handle == 0 || handle != mHandle || mPaused) return false;
  // Must run while mPaused is still false, or the sound since the last sync would be lost.
  Sync();
  mPaused = true;
  return true;
}

bool AudioCapture::Resume(uint32_t handle) {
  if (handle == 0 || handle != mHandle || !mPaused) return false;
  // Must run while mPaused is still true: the paused time is then used up without writing frames,
  // and what the device queued meanwhile is thrown away.
  Sync();
  mPaused = false;
  return true;
}

// True means the take was ended, not that it was written whole; mError tells that and stays
// readable until the next start.
bool AudioCapture::Stop(uint32_t handle) {
  if (handle == 0 || handle != mHandle) return false;
  Sync();
  if (mDevice) {
    SDL_CloseAudioDevice(mDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mDevice = 0;
  }
  // Closing writes the header's lengths, which a full device refuses too.
  errno = 0;
  // An earlier write error is kept, since it came first.
  if (sf_close(static_cast<SNDFILE*>(mFile)) != 0 && mError == 0) mError = errno != 0 ? errno : EIO;
  mFile = nullptr;
  mHandle = 0;
  mInput.clear();
  return true;
}

}  // namespace ZuliHost
