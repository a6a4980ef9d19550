#pragma once
#include <string>

namespace ZuliHost {

// The one line a failed write of a device file gets on standard error
// ("device: cannot write PATH: No space left on device; the old file
// stays"), told once per file and cause: a save that fails every frame on a
// full device says so once.
class FailedWrites {
 public:
  // `error` is the errno of the failure; false when it was told before, or
  // when the file is one that is not written (Refuse, Keep).
  static bool Report(const std::string& path, int error);
  // A write refused for what stands in its way ("device: not writing PATH:
  // Players/1 is a link ..."), told once per file; the file is then not
  // written for the rest of the run.
  static bool Refuse(const std::string& path, const std::string& why);
  // A file whose reader told that it could not be read and is kept as it
  // stands: no write replaces it for the rest of the run, and none says so again.
  static void Keep(const std::string& path);
  // True for a file refused or kept.
  static bool Kept(const std::string& path);
};

}  // namespace ZuliHost
