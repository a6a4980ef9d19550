#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace ZuliHost {

// A sound's frames in the mixer's format (interleaved stereo at its rate):
// whole from the start, or written block by block by a renderer, often on a
// thread of its own, while the mixer already plays the first ones. A reader
// asking for frames not yet written has the renderer write them first, on
// the reader's thread, so every reader meets the same frames in the same
// place whatever the threads did.
class SoundSamples {
 public:
  // A whole sound.
  explicit SoundSamples(std::vector<float> interleaved);
  // A sound written later, of at most `maxFrames`; `fill(sound, frames)`
  // writes on the caller's thread until `frames` are written or the sound
  // is complete.
  using Fill = std::function<void(const SoundSamples&, std::size_t)>;
  SoundSamples(std::size_t maxFrames, Fill fill);
  SoundSamples(const SoundSamples&) = delete;
  SoundSamples& operator=(const SoundSamples&) = delete;

  // The writer's side: false, nothing written, past `maxFrames`.
  bool Append(const float* interleaved, std::size_t frames);
  // No frame comes after these; `whole` says whether the sound was rendered to its end.
  void Complete(bool whole);

  // The frames a reader may read: at least `frames` unless the sound is
  // complete with fewer, all of them then.
  std::size_t Ready(std::size_t frames);
  // Frame `frame` (below Ready) and how many follow it in one run of memory.
  const float* At(std::size_t frame, std::size_t& run) const;
  bool IsComplete() const { return mComplete.load(std::memory_order_acquire); }
  bool IsWhole() const { return mWhole; }
  std::size_t Written() const { return mWritten.load(std::memory_order_acquire); }

 private:
  static constexpr std::size_t kChunkFrames = 16384;

  std::vector<float> mAll;  // a whole sound's frames
  std::size_t mMaxFrames = 0;
  std::unique_ptr<std::unique_ptr<float[]>[]> mChunks;  // a written sound's, kChunkFrames each
  Fill mFill;
  std::atomic<std::size_t> mWritten{0};
  std::atomic<bool> mComplete{false};
  bool mWhole = false;  // written only before mComplete is set
};

}  // namespace ZuliHost
