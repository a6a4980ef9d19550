#pragma once
#include <cstddef>
#include <string>

namespace ZuliHost {

// A 16-bit PCM WAV file written through the one atomic writer (fopenAtomic):
// the target is replaced only by Close(true), and only when nothing but a
// regular file this process can read stood there. Every sound the system
// and its tools write (the mix of --audio-out and of the render commands, a
// narration) goes through it.
class SoundFileWriter {
 public:
  SoundFileWriter() = default;
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // False with `why` ("it is not a regular file", "No such file or directory").
  bool Open(const std::string& path, int rate, int channels, std::string& why);
  bool IsOpen() const { return mSound != nullptr; }
  bool WriteFloat(const float* frames, std::size_t count);
  bool WriteShort(const short* frames, std::size_t count);
  // Makes the file the target (`keep`), or drops it and leaves the target
  // as it was. False when keeping failed; the target is then as it was.
  bool Close(bool keep);

 private:
  void* mStream = nullptr;  // FILE*
  void* mSound = nullptr;   // SNDFILE*
  int mChannels = 1;
  bool mFailed = false;
};

}  // namespace ZuliHost
