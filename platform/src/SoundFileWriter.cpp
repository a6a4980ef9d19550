/*
 * Writes 16-bit PCM WAV through libsndfile into a stream from fopenAtomic, which is committed only
 * when Close(true) finds no failure. A short write sets mFailed, which lasts until the next
 * successful Open and makes Close discard the file even if asked to keep it. Reopening or
 * destroying the writer drops an unfinished file.
 */
#include "ZuliHost/SoundFileWriter.h"

#include <sndfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ZuliHost/DevicePath.h"
#include "fopenAtomic.h"

namespace ZuliHost {

SoundFileWriter::~SoundFileWriter() { Close(false); }

bool SoundFileWriter::Open(const std::string& path, int rate, int channels, std::string& why) {
  Close(false);
  // Told before anything is made: the writer would refuse it as well.
  if (!DevicePath::MayReplace(path, why)) return false;
  FILE* stream = fopenAtomic(path.c_str(), "wb");
  if (!stream) {
    why = std::strerror(errno);
    return false;
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // SF_FALSE keeps sf_close from closing the descriptor, which still belongs to the stream and is
  // needed by fcloseAtomic or fabortAtomic afterwards.
  SNDFILE* sound = sf_open_fd(fileno(stream), SFM_WRITE, &info, SF_FALSE);
  if (!sound) {
    why = sf_strerror(nullptr);
    fabortAtomic(stream);
    return false;
  }
  mStream = stream;
  mSound = sound;
  mChannels = channels;
  mFailed = false;
  return true;
}

bool SoundFileWriter::WriteFloat(const float* frames, std::size_t count) {
  if (!mSound) return false;
  const sf_count_t wrote = sf_writef_float(static_cast<SNDFILE*>(mSound), frames, static_cast<sf_count_t>(count));
  if (wrote != static_cast<sf_count_t>(count)) mFailed = true;
  return !mFailed;
}

bool SoundFileWriter::WriteShort(const short* frames, std::size_t count) {
  if (!mSound) return false;
  const sf_count_t wrote = sf_writef_short(static_cast<SNDFILE*>(mSound), frames, static_cast<sf_count_t>(count));
  if (wrote != static_cast<sf_count_t>(count)) mFailed = true;
  return !mFailed;
}

bool SoundFileWriter::Close(bool keep) {
  // With nothing open, discarding succeeds trivially, but keeping fails because there is no file
  // to keep.
  if (!mStream) return !keep;
  // The header's sizes are written on close, into the temporary.
  if (sf_close(static_cast<SNDFILE*>(mSound)) != 0) mFailed = true;
  FILE* stream = static_cast<FILE*>(mStream);
  mStream = nullptr;
  mSound = nullptr;
  if (!keep || mFailed) {
    fabortAtomic(stream);
    return false;
  }
  return fcloseAtomic(stream) == 0;
}

}  // namespace ZuliHost
