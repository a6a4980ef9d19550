#include "ToolCommand.h"

#include <cstdio>

namespace {
std::vector<const ToolCommand*>& Registry() {
  static std::vector<const ToolCommand*> commands;
  return commands;
}

void PrintUsage(const char* tool, FILE* out) {
  std::fprintf(out, "usage: %s GROUP COMMAND ARGS...\n", tool);
  for (const ToolCommand* c : Registry()) std::fprintf(out, "  %s %s %s\n", c->Group(), c->Name(), c->Usage());
}
}  // namespace

ToolCommand::ToolCommand(const char* group, const char* name, const char* usage, Run run)
    : mGroup(group), mName(name), mUsage(usage), mRun(run) {
  Registry().push_back(this);
}

const std::vector<const ToolCommand*>& ToolCommand::All() { return Registry(); }

const ToolCommand* ToolCommand::Find(const std::string& group, const std::string& name) {
  for (const ToolCommand* c : Registry())
    if (group == c->Group() && name == c->Name()) return c;
  return nullptr;
}

int ToolCommand::Main(const char* tool, int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintUsage(tool, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (argc < 3) {
    PrintUsage(tool, stderr);
    return 2;
  }
  const ToolCommand* command = Find(argv[1], argv[2]);
  if (!command) {
    std::fprintf(stderr, "%s: unknown command '%s %s'\n", tool, argv[1], argv[2]);
    PrintUsage(tool, stderr);
    return 2;
  }
  return command->Execute(std::vector<std::string>(argv + 3, argv + argc));
}
