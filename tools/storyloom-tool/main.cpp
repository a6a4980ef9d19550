// storyloom-tool: the player's own code over title files, for authors and checks.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "Base/Trace.h"
#include "ToolCommand.h"
#include "ZuliHost/DeviceStorage.h"

namespace {

// The player's code keeps saves and logs in the device's folder, which it
// makes in the working folder when none is set: a check works in the title's
// folder and would leave one there. The tool's device is a scratch folder
// of its own, gone when the command ends.
class ScratchDevice {
 public:
  ScratchDevice() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/storyloom-tool-XXXXXX";
    if (mkdtemp(&pattern[0])) {
      mFolder = pattern;
      ZuliHost::DeviceStorage::Get().Configure(mFolder, 1);
    }
  }
  ~ScratchDevice() {
    std::error_code ec;
    if (!mFolder.empty()) std::filesystem::remove_all(mFolder, ec);
  }
  ScratchDevice(const ScratchDevice&) = delete;
  ScratchDevice& operator=(const ScratchDevice&) = delete;

 private:
  std::string mFolder;
};

}  // namespace

int main(int argc, char** argv) {
  // Standard output is the command's result and standard error its own
  // lines: what the player's code traces on the way is shown only when a
  // leading --trace asks for it, and then beside the result.
  setTraceOutput(stderr);
  ScratchDevice device;
  if (argc > 1 && std::strcmp(argv[1], "--trace") == 0) {
    argv[1] = argv[0];
    return ToolCommand::Main("storyloom-tool", argc - 1, argv + 1);
  }
  setTraceLevel(0);
  return ToolCommand::Main("storyloom-tool", argc, argv);
}
