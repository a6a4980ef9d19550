#include "ZuliHost/SoundFileStream.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "ZuliHost/AudioMixer.h"
#include "ZuliHost/SoundSamples.h"

namespace ZuliHost {

namespace {

// A block is about five video frames of sound: a frame pays at most one.
const std::size_t kBlockFrames = 4096;

}  // namespace

std::shared_ptr<SoundSamples> SoundFileStream::Open(void* file, int channels, int rate, std::size_t frames) {
  auto stream = std::make_shared<SoundFileStream>(file, channels, rate, frames);
  // The sound owns its stream; the stream writes the sound it belongs to.
  auto sound = std::make_shared<SoundSamples>(stream->MaxFrames(),
                                              [stream](const SoundSamples&, std::size_t n) { stream->Fill(n); });
  stream->mSound = sound.get();
  return sound;
}

SoundFileStream::SoundFileStream(void* file, int channels, int rate, std::size_t frames)
    : mFile(file),
      mChannels(channels),
      mRate(rate),
      mStep(static_cast<double>(rate) / AudioMixer::kRate),
      mFileFrames(frames) {}

SoundFileStream::~SoundFileStream() { CloseFile(); }

void SoundFileStream::CloseFile() {
  if (mFile) sf_close(static_cast<SNDFILE*>(mFile));
  mFile = nullptr;
}

std::size_t SoundFileStream::OutFrames(std::size_t fileFrames) const {
  if (mRate == AudioMixer::kRate || fileFrames == 0) return fileFrames;
  return static_cast<std::size_t>(std::floor((fileFrames - 1) / mStep)) + 1;
}

bool SoundFileStream::ReadMore() {
  const std::size_t want = std::min(kBlockFrames, mFileFrames - mRead);
  if (mEnded || want == 0 || !mFile) {
    mEnded = true;
    return false;
  }
  mBlock.resize(want * static_cast<std::size_t>(mChannels));
  const sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(mFile), mBlock.data(), static_cast<sf_count_t>(want));
  const std::size_t n = got > 0 ? static_cast<std::size_t>(got) : 0;
  // Mono and stereo as they are; more channels are folded into the first two.
  for (std::size_t f = 0; f < n; ++f) {
    const float left = mBlock[f * mChannels];
    mStereo.push_back(left);
    mStereo.push_back(mChannels > 1 ? mBlock[f * mChannels + 1] : left);
  }
  mRead += n;
  // A short read is the file's end, as for a read of it whole.
  if (n < want) mEnded = true;
  return n > 0;
}

void SoundFileStream::Fill(std::size_t frames) {
  SoundSamples& sound = *mSound;
  while (!sound.IsComplete() && sound.Written() < frames) {
    mOut.clear();
    bool last = false;
    while (mOut.size() < kBlockFrames * 2) {
      if (mRate == AudioMixer::kRate) {
        if (mWritten >= mRead && !ReadMore()) {
          last = true;
          break;
        }
        mOut.push_back(mStereo[(mWritten - mFirst) * 2]);
        mOut.push_back(mStereo[(mWritten - mFirst) * 2 + 1]);
      } else {
        const double at = mWritten * mStep;
        const std::size_t i = static_cast<std::size_t>(at);
        // The frame after i is there, or the file has ended.
        while (i + 1 >= mRead && ReadMore()) {
        }
        if (mEnded && mWritten >= OutFrames(mRead)) {
          last = true;
          break;
        }
        const std::size_t j = std::min(i + 1, mRead - 1);
        const float t = static_cast<float>(at - i);
        for (std::size_t c = 0; c < 2; ++c)
          mOut.push_back(mStereo[(i - mFirst) * 2 + c] * (1 - t) + mStereo[(j - mFirst) * 2 + c] * t);
      }
      ++mWritten;
    }
    if (!mOut.empty()) sound.Append(mOut.data(), mOut.size() / 2);
    if (last) {
      CloseFile();
      mStereo.clear();
      sound.Complete(true);
      return;
    }
    // The frames behind the next one's first are passed.
    const std::size_t next = mRate == AudioMixer::kRate ? mWritten : static_cast<std::size_t>(mWritten * mStep);
    const std::size_t passed = std::min(next, mRead) - mFirst;
    mStereo.erase(mStereo.begin(), mStereo.begin() + static_cast<std::ptrdiff_t>(passed * 2));
    mFirst += passed;
  }
}

}  // namespace ZuliHost
