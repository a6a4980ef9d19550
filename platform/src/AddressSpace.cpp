/*
 * Works out how much address space the process can still map under its RLIMIT_AS soft limit, and
 * lets a caller test a need against it, with a line on stderr when it falls short.
 */
#include "ZuliHost/AddressSpace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

std::size_t AddressSpace::LeftMiB() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  unsigned long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  // What the process has mapped counts against the limit.
  const std::size_t mapped = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounded down to whole MiB. The comparison keeps the unsigned subtraction from wrapping when
  // more is mapped than the limit allows.
  return limit.rlim_cur > mapped ? static_cast<std::size_t>(limit.rlim_cur - mapped) >> 20 : 0;
}

bool AddressSpace::Room(std::size_t mib, const char* who, const char* what) {
  const std::size_t left = LeftMiB();
  if (left >= mib) return true;
  std::fprintf(stderr, "%s: about %zu MiB of address space are left (ulimit -v), less than the %zu MiB %s needs\n", who,
               left, mib, what);
  return false;
}
