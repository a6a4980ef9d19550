#include "ToolCommand.h"

namespace {
std::vector<const ToolCommand*>& Registry() {
  static std::vector<const ToolCommand*> commands;
  return commands;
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
