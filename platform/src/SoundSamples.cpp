/*
 * Holds interleaved stereo samples either as one vector, complete from construction, or as chunks
 * that Append fills up to mMaxFrames. Ready runs the fill callback when too little is written, and
 * At gives out contiguous runs. Chunks stay where they were allocated, so earlier pointers survive
 * growth.
 */
#include "ZuliHost/SoundSamples.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ZuliHost {

SoundSamples::SoundSamples(std::vector<float> interleaved) : mAll(std::move(interleaved)) {
  mWritten.store(mAll.size() / 2, std::memory_order_relaxed);
  mWhole = true;
  mComplete.store(true, std::memory_order_release);
}

// The extra slot leaves room for a partly filled last chunk.
SoundSamples::SoundSamples(std::size_t maxFrames, Fill fill)
    : mMaxFrames(maxFrames),
      mChunks(new std::unique_ptr<float[]>[maxFrames / kChunkFrames + 1]),
      mFill(std::move(fill)) {}

bool SoundSamples::Append(const float* interleaved, std::size_t frames) {
  std::size_t written = mWritten.load(std::memory_order_relaxed);
  // Written frames never exceed mMaxFrames, so the subtraction cannot wrap; a block that does not
  // fit is refused whole.
  if (frames > mMaxFrames - written) return false;
  while (frames > 0) {
    const std::size_t chunk = written / kChunkFrames, at = written % kChunkFrames;
    if (!mChunks[chunk]) mChunks[chunk].reset(new float[kChunkFrames * 2]);
    const std::size_t n = std::min(frames, kChunkFrames - at);
    std::memcpy(mChunks[chunk].get() + at * 2, interleaved, n * 2 * sizeof(float));
    interleaved += n * 2;
    frames -= n;
    written += n;
  }
  // Published only once written: a reader on another thread reads below it.
  mWritten.store(written, std::memory_order_release);
  return true;
}

void SoundSamples::Complete(bool whole) {
  mWhole = whole;
  mComplete.store(true, std::memory_order_release);
}

std::size_t SoundSamples::Ready(std::size_t frames) {
  if (!IsComplete() && Written() < frames && mFill) mFill(*this, frames);
  return Written();
}

const float* SoundSamples::At(std::size_t frame, std::size_t& run) const {
  if (!mChunks) {
    run = mAll.size() / 2 - frame;
    return mAll.data() + frame * 2;
  }
  // The frame must lie below Written(), or the subtraction wraps. With 1000-frame chunks and 2500
  // written, frame 2300 gives min(700, 200) = 200.
  run = std::min(kChunkFrames - frame % kChunkFrames, Written() - frame);
  return mChunks[frame / kChunkFrames].get() + frame % kChunkFrames * 2;
}

}  // namespace ZuliHost
