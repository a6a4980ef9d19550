#pragma once
#include <string>
#include <vector>

// One subcommand of storyloom-tool: "storyloom-tool GROUP NAME ARGS...".
// Each command file registers its commands with a static ToolCommand object.
class ToolCommand {
 public:
  typedef int (*Run)(const std::vector<std::string>& args);

  ToolCommand(const char* group, const char* name, const char* usage, Run run);

  const char* Group() const { return mGroup; }
  const char* Name() const { return mName; }
  const char* Usage() const { return mUsage; }
  int Execute(const std::vector<std::string>& args) const { return mRun(args); }

  static const std::vector<const ToolCommand*>& All();
  static const ToolCommand* Find(const std::string& group, const std::string& name);
  // A tool's main: finds "GROUP NAME" in argv and runs it; 2 for a bad command line.
  static int Main(const char* tool, int argc, char** argv);

 private:
  const char* mGroup;
  const char* mName;
  const char* mUsage;
  Run mRun;
};
