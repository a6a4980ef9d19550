// storyloom-tool's info commands over a node path from the bytes: the first
// byte picks "race info" or "train info" in The Race Day or "chase info" in
// The Chase, the rest is the node, as an author types it (a name short of its
// full path, a path through a property, dots and bytes of every kind). Each
// runs in its title's folder, as the usage says; what it prints, the listing
// and its one-line refusals, is thrown away.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ToolCommand.h"

namespace {

// Longer nodes only repeat what the key length bound finds.
constexpr std::size_t kMaxNode = 512;

struct InfoCommand {
  const char* group;
  const char* title;
};
const InfoCommand kCommands[] = {{"race", "TheRaceDay"}, {"chase", "TheChase"}, {"train", "TheRaceDay"}};

std::FILE* Nowhere() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > kMaxNode + 1) return 0;
  const InfoCommand& info = kCommands[data[0] % 3];
  const ToolCommand* command = ToolCommand::Find(info.group, "info");
  if (!command || !Nowhere() || chdir((std::string(SAMPLES_DIR) + "/" + info.title).c_str()) != 0) return 0;
  const std::string node(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The sanitizers report on the descriptor, which stays; the commands print
  // through the streams.
  std::FILE* out = stdout;
  std::FILE* err = stderr;
  stdout = stderr = Nowhere();
  command->Execute({"Data/config.xml", node});
  std::fflush(Nowhere());
  stdout = out;
  stderr = err;
  return 0;
}
