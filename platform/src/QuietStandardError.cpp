/*
 * Points a stream's descriptor at /dev/null for the object's lifetime, then restores it. Stdio is
 * flushed before both switches, so buffered text goes where it was headed when written.
 */
#include "ZuliHost/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace ZuliHost {

QuietStandardError::QuietStandardError(Stream stream) : mStream(stream) {
  std::fflush(nullptr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  mSaved = dup(mStream);
  if (mSaved >= 0 && dup2(nowhere, mStream) < 0) {
    close(mSaved);
    mSaved = -1;
  }
  close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (mSaved < 0) return;
  std::fflush(nullptr);
  dup2(mSaved, mStream);
  close(mSaved);
}

}  // namespace ZuliHost
