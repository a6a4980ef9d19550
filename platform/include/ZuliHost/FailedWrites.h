#pragma once
#include <string>

namespace ZuliHost {

// The one line a failed write of a device file gets on standard error
// ("device: cannot write PATH: No space left on device; the old file
// stays"), told once per file and cause: a save that fails every frame on a
// full device says so once.
class FailedWrites {
 public:
  // `error` is the errno of the failure; false when it was told before.
  static bool Report(const std::string& path, int error);
};

}  // namespace ZuliHost
