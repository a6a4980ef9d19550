#include "ZuliHost/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace ZuliHost {

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  mSaved = dup(STDERR_FILENO);
  if (mSaved >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
    close(mSaved);
    mSaved = -1;
  }
  close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (mSaved < 0) return;
  std::fflush(stderr);
  dup2(mSaved, STDERR_FILENO);
  close(mSaved);
}

}  // namespace ZuliHost
