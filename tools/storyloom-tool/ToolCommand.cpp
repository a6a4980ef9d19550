#include "ToolCommand.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

namespace {
std::vector<const ToolCommand*>& Registry() {
  static std::vector<const ToolCommand*> commands;
  return commands;
}

const char* gTool = "storyloom-tool";

// Every command, or those of one group when `group` is given.
void PrintUsage(const char* tool, FILE* out, const std::string& group = std::string()) {
  std::fprintf(out, "usage: %s GROUP COMMAND ARGS...\n", tool);
  for (const ToolCommand* c : Registry())
    if (group.empty() || group == c->Group()) std::fprintf(out, "  %s %s %s\n", c->Group(), c->Name(), c->Usage());
}

bool GroupExists(const std::string& group) {
  for (const ToolCommand* c : Registry())
    if (group == c->Group()) return true;
  return false;
}
}  // namespace

ToolCommand::ToolCommand(const char* group, const char* name, const char* usage, Run run, unsigned inputs)
    : mGroup(group), mName(name), mUsage(usage), mRun(run), mInputs(inputs) {
  Registry().push_back(this);
}

bool ToolCommand::InputExists(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return true;
  std::fprintf(stderr, "%s: no such file: %s\n", gTool, path.c_str());
  return false;
}

bool ToolCommand::InputIsFile(const std::string& path) {
  if (!InputExists(path)) return false;
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  std::fprintf(stderr, "%s: not a file: %s\n", gTool, path.c_str());
  return false;
}

void ToolCommand::EnterTitleOf(std::string& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  if (error) return;
  for (fs::path folder = absolute.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "Data/config.xml", error) ||
        fs::is_regular_file(folder / "Data/config.par", error)) {
      fs::current_path(folder, error);
      if (!error) file = absolute.lexically_relative(folder).string();
      return;
    }
    if (folder == folder.root_path()) return;
  }
}

const std::vector<const ToolCommand*>& ToolCommand::All() { return Registry(); }

const ToolCommand* ToolCommand::Find(const std::string& group, const std::string& name) {
  for (const ToolCommand* c : Registry())
    if (group == c->Group() && name == c->Name()) return c;
  return nullptr;
}

int ToolCommand::Main(const char* tool, int argc, char** argv) {
  gTool = tool;
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintUsage(tool, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  const std::string group = argv[1];
  if (!GroupExists(group)) {
    std::fprintf(stderr, "%s: unknown command '%s'\n", tool, group.c_str());
    PrintUsage(tool, stderr);
    return 2;
  }
  if (argc < 3) {
    std::fprintf(stderr, "%s: '%s' needs a command\n", tool, group.c_str());
    PrintUsage(tool, stderr, group);
    return 2;
  }
  const ToolCommand* command = Find(group, argv[2]);
  if (!command) {
    std::fprintf(stderr, "%s: unknown command '%s %s'\n", tool, group.c_str(), argv[2]);
    PrintUsage(tool, stderr, group);
    return 2;
  }
  const std::vector<std::string> args(argv + 3, argv + argc);
  for (unsigned i = 0; i < command->mInputs && i < args.size(); ++i)
    if (!InputIsFile(args[i])) return 1;
  return command->Execute(args);
}
