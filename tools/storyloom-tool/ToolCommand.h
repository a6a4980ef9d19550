#pragma once
#include <string>
#include <vector>

// One subcommand of storyloom-tool: "storyloom-tool GROUP NAME ARGS...".
// Each command file registers its commands with a static ToolCommand object.
class ToolCommand {
 public:
  typedef int (*Run)(const std::vector<std::string>& args);

  // The first `inputs` arguments name files that must exist; Main says "no
  // such file" for a missing one, and "not a file" for a folder, before the
  // command runs.
  ToolCommand(const char* group, const char* name, const char* usage, Run run, unsigned inputs = 0);

  const char* Group() const { return mGroup; }
  const char* Name() const { return mName; }
  const char* Usage() const { return mUsage; }
  int Execute(const std::vector<std::string>& args) const { return mRun(args); }

  static const std::vector<const ToolCommand*>& All();
  static const ToolCommand* Find(const std::string& group, const std::string& name);
  // A tool's main: finds "GROUP NAME" in argv and runs it; 2 for a bad command line.
  static int Main(const char* tool, int argc, char** argv);
  // True when `path` exists; otherwise says "TOOL: no such file: PATH".
  static bool InputExists(const std::string& path);
  // True when `path` is a file; otherwise says why ("no such file", "not a file").
  static bool InputIsFile(const std::string& path);
  // Makes the title folder that `file` lies in (the nearest folder above it
  // that holds Data/config.xml or Data/config.par) the working directory and
  // `file` its path from there, so that the player's readers find the title's
  // other files as they do on the device, whatever folder the tool runs in.
  // Outside a title nothing changes.
  static void EnterTitleOf(std::string& file);

 private:
  const char* mGroup;
  const char* mName;
  const char* mUsage;
  Run mRun;
  unsigned mInputs;
};
