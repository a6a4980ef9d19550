// storyloom-tool: the player's own code over title files, for authors and checks.
#include "Base/Trace.h"
#include "ToolCommand.h"

int main(int argc, char** argv) {
  // Standard output is the command's result; what the player's code traces
  // on the way goes beside it.
  setTraceOutput(stderr);
  return ToolCommand::Main("storyloom-tool", argc, argv);
}
