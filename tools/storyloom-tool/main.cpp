// storyloom-tool: the player's own code over title files, for authors and checks.
#include <cstdio>
#include <string>
#include <vector>

#include "ToolCommand.h"

namespace {

void PrintUsage(FILE* out) {
  std::fputs("usage: storyloom-tool GROUP COMMAND ARGS...\n", out);
  for (const ToolCommand* c : ToolCommand::All()) std::fprintf(out, "  %s %s %s\n", c->Group(), c->Name(), c->Usage());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintUsage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (argc < 3) {
    PrintUsage(stderr);
    return 2;
  }
  const ToolCommand* command = ToolCommand::Find(argv[1], argv[2]);
  if (!command) {
    std::fprintf(stderr, "storyloom-tool: unknown command '%s %s'\n", argv[1], argv[2]);
    PrintUsage(stderr);
    return 2;
  }
  return command->Execute(std::vector<std::string>(argv + 3, argv + argc));
}
