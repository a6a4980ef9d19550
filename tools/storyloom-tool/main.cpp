// storyloom-tool: the player's own code over title files, for authors and checks.
#include <cstring>

#include "Base/Trace.h"
#include "ToolCommand.h"

int main(int argc, char** argv) {
  // Standard output is the command's result and standard error its own
  // lines: what the player's code traces on the way is shown only when a
  // leading --trace asks for it, and then beside the result.
  setTraceOutput(stderr);
  if (argc > 1 && std::strcmp(argv[1], "--trace") == 0) {
    argv[1] = argv[0];
    return ToolCommand::Main("storyloom-tool", argc - 1, argv + 1);
  }
  setTraceLevel(0);
  return ToolCommand::Main("storyloom-tool", argc, argv);
}
