#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZuliHost {

// The device microphone: captures into a WAV file as the device clock runs,
// from the SDL capture device, from a WAV file standing for the microphone
// (--mic), or as silence when neither is there. One capture at a time.
class AudioCapture {
 public:
  static constexpr int kRate = 22050;

  static AudioCapture& Get();

  // Where the sound comes from: a WAV file path, "sdl", or "" for silence.
  void SetSource(const std::string& source) { mSource = source; }
  const std::string& Source() const { return mSource; }
  // True when `path` is a WAV file the capture can read as a microphone;
  // otherwise false with `error` saying why.
  static bool CheckSourceFile(const std::string& path, std::string& error);

  // 0 when a capture is running already or the file cannot be written.
  uint32_t Start(const std::string& path);
  bool Pause(uint32_t handle);
  bool Resume(uint32_t handle);
  // The file is complete when this returns.
  bool Stop(uint32_t handle);
  // Captures what the clock has moved on by since the last call.
  void Sync();
  bool IsCapturing() const { return mHandle != 0; }
  // The errno of what failed writing the file: a Start that could not create
  // it, or a write (or the closing header) of the capture running or last
  // stopped, which then writes no more; 0 when nothing failed.
  int Error() const { return mError; }
  uint32_t Handle() const { return mHandle; }

 private:
  AudioCapture() = default;
  void Append(size_t frames);

  std::string mSource;
  uint32_t mHandle = 0;
  uint32_t mNextHandle = 1;
  bool mPaused = false;
  void* mFile = nullptr;      // SNDFILE*
  std::vector<float> mInput;  // the --mic file, mono at kRate
  size_t mInputAt = 0;
  uint32_t mDevice = 0;  // SDL capture device
  uint64_t mLastUs = 0;
  uint64_t mRemainder = 0;
  int mError = 0;
};

}  // namespace ZuliHost
