#pragma once
#include <ctime>

// The CPU time of the calling thread in seconds: a frame that another
// process held up does not count the wait, so two sides timed in turn meet
// the same machine even on a shared core.
inline double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
