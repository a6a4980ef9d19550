#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace ZuliHost {

class SoundSamples;

// A sound file decoded as it plays: its frames are read and brought to the
// mixer's format (stereo at its rate, by linear interpolation) only as a
// reader first asks for them, so that starting a sound costs no frame the
// decode of the whole file. The frames are those of the whole file brought
// to that format at once.
class SoundFileStream {
 public:
  // The sound of `file` (an open SNDFILE*, which it takes) of `frames`
  // frames of `channels` at `rate` Hz, as the file's header says.
  static std::shared_ptr<SoundSamples> Open(void* file, int channels, int rate, std::size_t frames);

  SoundFileStream(void* file, int channels, int rate, std::size_t frames);
  ~SoundFileStream();
  SoundFileStream(const SoundFileStream&) = delete;
  SoundFileStream& operator=(const SoundFileStream&) = delete;

 private:
  // The most frames the sound has in the mixer's format.
  std::size_t MaxFrames() const { return OutFrames(mFileFrames); }
  std::size_t OutFrames(std::size_t fileFrames) const;
  // Writes into the sound until it holds `frames` or is complete.
  void Fill(std::size_t frames);
  // Reads the next block of the file; false at its end.
  bool ReadMore();
  void CloseFile();

  SoundSamples* mSound = nullptr;  // the sound this stream writes, which owns it
  void* mFile;
  int mChannels;
  int mRate;
  double mStep;             // file frames a mixer frame
  std::size_t mFileFrames;  // as the header says; no more are read
  std::size_t mRead = 0;    // file frames read
  bool mEnded = false;
  std::size_t mFirst = 0;      // the file frame mStereo starts at
  std::vector<float> mStereo;  // file frames read and not yet passed, in stereo
  std::size_t mWritten = 0;    // mixer frames written
  std::vector<float> mBlock;   // read and written blocks
  std::vector<float> mOut;
};

}  // namespace ZuliHost
